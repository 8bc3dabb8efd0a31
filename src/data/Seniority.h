#pragma once
#include "base/Enum.h"

/// A member's standing in a clan.
enum class Seniority { undefined = 0, member = 1, seniorMember = 2, advisor = 3, viceCommander = 4, commander = 5 };
ENUM_NAMES(Seniority, undefined, member, seniorMember, advisor, viceCommander, commander)
