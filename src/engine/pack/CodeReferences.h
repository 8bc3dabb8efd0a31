#pragma once
#include <filesystem>
#include <set>
#include <string>

namespace Engine {

/// The text literals of the game's code, to tell which content the code loads by name.
class CodeReferences {
public:
    /// Reads every `.h` and `.cpp` under `folder`; none when it does not exist.
    explicit CodeReferences(const std::filesystem::path& folder);

    /// A text that code may join to a literal, as the name fields that content fills in.
    void Add(std::string text) { _literals.insert(std::move(text)); }

    /// True when a literal is `path`, or two literals joined make it ("shaders/" + "Hidden/Blur").
    bool Names(const std::string& path) const;

private:
    void Read(const std::string& code);

    std::set<std::string, std::less<>> _literals;
};

} // namespace Engine
