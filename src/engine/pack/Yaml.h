#pragma once
#include "base/Json.h"

namespace Engine {

/// A `Json::Origin`: the number of a content file (from 1) and a line in it.
struct Origin {
    static constexpr int LineBits = 18;

    uint32_t file = 0, line = 0;

    static Origin Of(uint32_t packed) { return {packed >> LineBits, packed & ((1u << LineBits) - 1)}; }
    static Origin Of(const Json& json) { return Of(json.Origin()); }
    uint32_t Packed() const { return file << LineBits | line; }
};

/// Reads one YAML document, giving every value its origin. Throws `JsonError`, also for a key written twice.
Json ParseYaml(const std::string& text, uint32_t file);

/// Gives this origin to every part of a value that has none, as when code made it.
void FillOrigin(Json& json, uint32_t origin);

/// Objects merge key by key; anything else replaces.
void Merge(Json& base, const Json& over);

} // namespace Engine
