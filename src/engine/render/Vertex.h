#pragma once
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>

namespace Engine {

/// The one vertex layout of meshes, particles and the interface. It has no padding, so it can be stored as bytes.
struct Vertex {
    Vector3 position;
    Vector3 normal = Vector3::Up;
    /// As `Color::Packed` gives it.
    uint32_t color = 0xFFFFFFFF;
    Vector2 uv;
    Vector2 uv2;
    /// The share of each of `bones`. A mesh whose vertices all follow their first bone alone is skinned faster.
    Vector4 weights{1, 0, 0, 0};
    std::array<uint8_t, 4> bones{};
    /// From 0, lit by the scene, to 255, shining by itself.
    uint8_t glow = 0;
    /// How much the material's "_Tint" multiplies the colour, from 0 to 255.
    uint8_t tint = 255;
    uint16_t spare = 0;
};

} // namespace Engine
