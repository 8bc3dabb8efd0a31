#pragma once
// Moved: include "server/api/ClanRecords.h" instead.
#include "server/api/ClanRecords.h"
