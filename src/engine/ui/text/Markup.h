#pragma once
#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// What the tags around a character say about it.
struct TextStyle {
    std::optional<Color> color;
    float size = 0; ///< 0: the label's own size.
    bool bold = false;
    bool italic = false;
};

/// A text without its tags, and the style of each of its characters.
struct StyledText {
    std::u32string characters;
    std::vector<TextStyle> styles{TextStyle{}};
    std::vector<uint32_t> styleOf; ///< Index into `styles`, one for each character.

    static StyledText Plain(std::u32string_view text);
    /// Reads `<b>`, `<i>`, `<size=N>` and `<color=name or #RRGGBB[AA]>` with their closing tags, and `<lt>` for a
    /// plain "<". Anything else in angle brackets is ordinary text.
    static StyledText FromMarkup(std::u32string_view text);
};

/// A text that shows as it stands inside markup, whatever brackets it holds: for what players wrote.
std::string EscapeMarkup(std::string_view text);

} // namespace Engine
