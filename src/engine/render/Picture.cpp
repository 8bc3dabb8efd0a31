/*
 * Converts between PNG or JPEG bytes and pixels in memory. Both directions pass through one row
 * flip, since files and memory order their rows oppositely. Decoding answers with an empty
 * optional on bad input, while saving builds on encoding and throws.
 */
#include "engine/render/Picture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stb_image.h>
#include <stb_image_write.h>
#include <utility>

namespace Engine {
namespace {

constexpr int Channels = 4;
constexpr int LargestSide = 8192;

/// Image files hold the top row first.
Picture UpsideDown(const Picture& picture) {
    Picture result(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(&picture.At(0, y), picture.width, &result.At(0, picture.height - 1 - y));
    return result;
}

} // namespace

// The cast comes before the multiplication, so 50000 by 50000 is counted in size_t rather than
// overflowing int.
Picture::Picture(int width, int height, Pixel fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

std::optional<Picture> Picture::Decode(std::span<const std::uint8_t> bytes) {
    const bool isPng = bytes.size() > 2 && bytes[0] == 0x89 && bytes[1] == 'P';
    const bool isJpeg = bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    // stb takes the length as an int, so longer input is refused before the cast below.
    if ((!isPng && !isJpeg) || !std::in_range<int>(bytes.size())) return std::nullopt;

    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) return std::nullopt;
    // Checked from the header alone, before any pixels are allocated: 8192 by 8192 already takes
    // 256 MiB.
    if (width > LargestSide || height > LargestSide) return std::nullopt;
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, Channels), stbi_image_free);
    if (!decoded) return std::nullopt;

    Picture picture(width, height);
    // The loader was asked for four channels, so the sizes match even when `channels` reports 3.
    std::memcpy(picture.pixels.data(), decoded.get(), picture.pixels.size() * Channels);
    return UpsideDown(picture);
}

std::vector<std::uint8_t> Picture::EncodePng() const {
    const auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
        bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    std::vector<std::uint8_t> bytes;
    stbi_write_png_to_func(append, &bytes, width, height, Channels, UpsideDown(*this).pixels.data(), width * Channels);
    return bytes;
}

void Picture::SavePng(const std::filesystem::path& file) const {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // Encoded before the stream opens, because opening empties an existing file.
    const auto bytes = EncodePng();
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    // Buffered bytes may fail only here; a failed open also ends up here.
    if (!stream.flush()) throw std::runtime_error("Cannot write " + file.string());
}

} // namespace Engine
