#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The number that stands for the name of an animator's parameter, state or tag. Case matters.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char letter : name) hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    return static_cast<int>(hash);
}

/// A name or its `AnimatorHash`: whatever takes one takes either.
struct AnimatorKey {
    constexpr AnimatorKey(int hash) : hash(hash) {}
    constexpr AnimatorKey(const char* name) : hash(AnimatorHash(name)) {}
    constexpr AnimatorKey(const std::string& name) : hash(AnimatorHash(name)) {}
    constexpr bool operator==(const AnimatorKey&) const = default;

    int hash;
};

/// A name that a graph gives in its text, hashed once when it is read, so that following the graph hashes nothing.
class AnimatorName {
public:
    AnimatorName() = default;
    AnimatorName(std::string text) : _text(std::move(text)), _hash(AnimatorHash(_text)) {}
    AnimatorName(const char* text) : AnimatorName(std::string(text)) {}

    const std::string& Text() const { return _text; }
    bool IsEmpty() const { return _text.empty(); }
    int Hash() const { return _hash; }
    operator AnimatorKey() const { return _hash; }

private:
    std::string _text;
    int _hash = AnimatorHash("");
};

} // namespace Engine
