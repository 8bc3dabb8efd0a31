#pragma once
#include "engine/math/Vector.h"

#include <cstdint>

/// Channels from 0 to 1, as written in content and shown on screen (no gamma conversion). Black by default.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static const Color White, Black, Clear, Grey, Red, Green, Blue, Yellow, Cyan, Magenta;

    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", or a plain name such as "red".
    static std::optional<Color> TryParse(std::string_view text);

    /// Upper-case digits without the "#".
    std::string ToHexRgb() const;
    std::string ToHexRgba() const;
    /// Red in the lowest byte.
    uint32_t Packed() const;
    /// The reverse of `Packed`.
    static constexpr Color Unpacked(uint32_t packed) {
        return FromBytes(packed & 0xFF, packed >> 8 & 0xFF, packed >> 16 & 0xFF, packed >> 24 & 0xFF);
    }
    constexpr Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }

    // All four channels take part.
    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1, 1, 1}, Color::Black{0, 0, 0}, Color::Clear{0, 0, 0, 0},
    Color::Grey{0.5f, 0.5f, 0.5f}, Color::Red{1, 0, 0}, Color::Green{0, 1, 0}, Color::Blue{0, 0, 1},
    Color::Yellow{1, 0.92f, 0.016f}, Color::Cyan{0, 1, 1}, Color::Magenta{1, 0, 1};

DECLARE_VALUE_CODEC(Color);
