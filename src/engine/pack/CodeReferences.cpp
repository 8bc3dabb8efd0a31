/*
 * Scans C++ sources for text literals, without preprocessing them, and tells whether a path is one
 * of these texts or two of them joined. The constructor fills the set and `Names` judges by what
 * the set holds at that moment.
 */
#include "engine/pack/CodeReferences.h"

#include "base/Files.h"

namespace Engine {

CodeReferences::CodeReferences(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
        if (file.path().extension() == ".cpp" || file.path().extension() == ".h") Read(Files::Read(file.path()));
}

void CodeReferences::Read(const std::string& code) {
    // Comments, raw texts and character literals may hold a lone quote; a plain literal never spans lines.
    for (size_t at = 0; at < code.size(); ++at) {
        if (code.compare(at, 2, "//") == 0) {
            at = code.find('\n', at);
        } else if (code.compare(at, 2, "/*") == 0) {
            at = code.find("*/", at + 2);
        } else if (code.compare(at, 2, "R\"") == 0) {
            const size_t open = code.find('(', at);
            if (open == std::string::npos) return;
            // Ends at its own delimiter: `R"x(` is closed by `)x"`. The text inside is skipped,
            // not kept.
            const std::string end = ")" + code.substr(at + 2, open - at - 2) + "\"";
            at = code.find(end, open);
            if (at != std::string::npos) at += end.size() - 1;
        } else if (code[at] == '\'') {
            at = code.find('\'', at + (code[at + 1] == '\\' ? 3 : 2));
        } else if (code[at] == '"') {
            std::string literal;
            // The character after a backslash is taken as it stands, so `\"` does not end the
            // literal.
            for (++at; at < code.size() && code[at] != '"' && code[at] != '\n'; ++at)
                literal += code[at] == '\\' && at + 1 < code.size() ? code[++at] : code[at];
            if (!literal.empty()) _literals.insert(std::move(literal));
        }
        // An unclosed part leaves `npos`, which `++at` would wrap to 0, starting the scan over
        // without end.
        if (at == std::string::npos) return;
    }
}

bool CodeReferences::Names(const std::string& path) const {
    if (_literals.contains(path)) return true;
    // Both parts hold at least one character: "a/b" is tried as "a" + "/b", then as "a/" + "b".
    for (size_t split = 1; split < path.size(); ++split)
        if (_literals.contains(std::string_view(path).substr(0, split)) &&
            _literals.contains(std::string_view(path).substr(split)))
            return true;
    return false;
}

} // namespace Engine
