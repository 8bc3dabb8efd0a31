#pragma once
// Moved: include "data/user/QuestList.h" instead.
#include "data/user/QuestList.h"
