/*
 * Splits a text with tags into bare characters and, for each, an index into a list of styles.
 * FromMarkup walks the text from the front: LeadingTag cuts out what may be a tag, OpenTags
 * decides whether it is one and tracks what is open, and each accepted tag appends the style that
 * holds from there on. Whatever is refused stays in the text as written.
 */
#include "engine/ui/text/Markup.h"

#include <charconv>

namespace Engine {
namespace {

// In characters, both brackets included: a ">" further away does not end a tag.
constexpr size_t LongestTag = 24;
constexpr float LargestSize = 500;

/// The tags that are open at a point of the text.
class OpenTags {
public:
    /// False when `tag` (the lower-case text between the brackets) is not markup.
    bool Apply(std::string_view tag) {
        // The raised depth is never zero, so it also serves as the answer true.
        if (tag == "b" || tag == "i") return ++(tag == "b" ? _bold : _italic);
        if (tag == "/b") return Close(_bold);
        if (tag == "/i") return Close(_italic);
        if (tag == "/size") return Close(_sizes);
        if (tag == "/color") return Close(_colors);
        if (tag.starts_with("size=")) return OpenSize(ValueOf(tag));
        if (tag.starts_with("color=")) return OpenColor(ValueOf(tag));
        return false;
    }

    TextStyle Style() const {
        return {.color = _colors.empty() ? std::nullopt : std::optional(_colors.back()),
                .size = _sizes.empty() ? 0 : _sizes.back(),
                .bold = _bold > 0,
                .italic = _italic > 0};
    }

private:
    static std::string_view ValueOf(std::string_view tag) {
        const std::string_view value = tag.substr(tag.find('=') + 1);
        const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        return quoted ? value.substr(1, value.size() - 2) : value;
    }

    // Lowers the depth only when something is open. A stray "</b>" thus gives false and stays
    // visible as text.
    static bool Close(int& depth) { return depth > 0 && depth-- > 0; }

    template <class T> static bool Close(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    bool OpenSize(std::string_view value) {
        float size = 0;
        // The whole value must be a number: "12px" stops at the "p" and is refused. Writing !(size
        // > 0) refuses NaN along with zero and negative sizes, and a number too large for a float
        // leaves `size` at 0.
        if (std::from_chars(value.begin(), value.end(), size).ptr != value.end() || !(size > 0)) return false;
        _sizes.push_back(std::min(size, LargestSize));
        return true;
    }

    bool OpenColor(std::string_view value) {
        const std::optional<Color> color = Color::TryParse(value);
        if (color) _colors.push_back(*color);
        return color.has_value();
    }

    std::vector<Color> _colors;
    std::vector<float> _sizes;
    int _bold = 0;
    int _italic = 0;
};

/// The lower-case inside of the angle brackets that `text` starts with; empty when it starts with none.
std::string LeadingTag(std::u32string_view text) {
    if (!text.starts_with(U'<')) return {};
    const size_t end = text.substr(0, LongestTag).find(U'>');
    if (end == text.npos) return {};
    std::string tag;
    for (const char32_t character : text.substr(1, end - 1)) {
        // Each character gives exactly one byte, so the tag's size plus the two brackets is the
        // length that FromMarkup has to skip.
        tag += character < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(character))) : '?';
    }
    return tag;
}

} // namespace

StyledText StyledText::Plain(std::u32string_view text) {
    return {.characters = std::u32string(text), .styleOf = std::vector<uint32_t>(text.size(), 0)};
}

StyledText StyledText::FromMarkup(std::u32string_view text) {
    StyledText styled;
    OpenTags open;
    while (!text.empty()) {
        if (const std::string tag = LeadingTag(text); tag == "lt") {
            styled.characters += U'<';
            // The last style is the current one; the list starts with the plain style, so the
            // index is valid before any tag.
            styled.styleOf.push_back(static_cast<uint32_t>(styled.styles.size() - 1));
            text.remove_prefix(tag.size() + 2);
        } else if (!tag.empty() && open.Apply(tag)) {
            // "a<b>c</b>d" gives the characters "acd", three styles and the indices 0, 1, 2.
            styled.styles.push_back(open.Style());
            text.remove_prefix(tag.size() + 2);
        } else {
            styled.characters += text.front();
            styled.styleOf.push_back(static_cast<uint32_t>(styled.styles.size() - 1));
            // Only one character is passed over, so in "<<b>x" the second bracket still opens a
            // tag.
            text.remove_prefix(1);
        }
    }
    return styled;
}

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        // A ">" needs no escape, since it means nothing without a "<" before it.
        if (character == '<')
            escaped += "<lt>";
        else
            escaped += character;
    }
    return escaped;
}

} // namespace Engine
