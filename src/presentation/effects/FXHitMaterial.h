#pragma once
#include "base/Enum.h"

/// What a shot hit. The names are also the tags of surfaces, and the numbers go over the wire.
enum class FXHitMaterial : int32_t {
    Untagged = 0,
    Blood = 1,
    Metal = 3,
    Concrete = 4,
    Wood = 5,
    HitLocalPlayer = 6,
    Sand = 7,
    HeadShot = 8,
    Snow = 9,
    Water = 10,
};
ENUM_NAMES(FXHitMaterial, Untagged, Blood, Metal, Concrete, Wood, HitLocalPlayer, Sand, HeadShot, Snow, Water)
