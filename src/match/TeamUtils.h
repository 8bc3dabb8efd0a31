#pragma once
#include "core/Team.h"

namespace TeamUtils {

/// A for any team but A.
constexpr Team GetEnemy(Team team) {
    return team == Team::A ? Team::B : Team::A;
}

constexpr std::string_view GetCode(Team team) {
    return team == Team::A ? "A" : team == Team::B ? "B" : "N";
}

constexpr Team FromCode(std::string_view code) {
    return code == "A" ? Team::A : code == "B" ? Team::B : Team::None;
}

} // namespace TeamUtils
