#pragma once
// Moved: include "match/FeedbackMessage.h" instead.
#include "match/FeedbackMessage.h"
