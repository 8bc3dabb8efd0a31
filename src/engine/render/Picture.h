#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

/// An RGBA image in memory, bottom row first.
struct Picture {
    using Pixel = std::array<std::uint8_t, 4>;

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Picture() = default;
    Picture(int width, int height, Pixel fill = {});

    /// Reads a PNG or JPEG file's bytes; nothing when they are damaged or the image is unreasonably large.
    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> EncodePng() const;
    /// Creates the file's folder too. Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

    Pixel& At(int x, int y) { return pixels.at(static_cast<std::size_t>(y) * width + x); }
    const Pixel& At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

} // namespace Engine
