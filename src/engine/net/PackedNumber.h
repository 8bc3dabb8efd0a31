#pragma once
#include <cstdint>

/// The limits of the variable-length unsigned form. Its first byte is the value itself, or says how many follow.
namespace Engine::PackedNumber {

constexpr uint32_t OneByteMax = 240;
constexpr uint32_t TwoBytesMax = 2287;
constexpr uint32_t ThreeBytesMax = TwoBytesMax + 0x10000;
constexpr uint32_t FourBytesMax = 0xFFFFFF;

constexpr uint8_t TwoBytesFirstMark = 241;
constexpr uint8_t ThreeBytesMark = 249;
constexpr uint8_t FourBytesMark = 250;
constexpr uint8_t FiveBytesMark = 251;

} // namespace Engine::PackedNumber
