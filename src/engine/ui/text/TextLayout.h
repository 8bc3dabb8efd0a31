#pragma once
#include "engine/ui/text/Markup.h"

#include <limits>

namespace Engine {

class Font;

struct TextFormat {
    const Font* font = nullptr;
    const Font* boldFont = nullptr;
    float size = 0;
    float letterSpacing = 0; ///< In ems.
    float lineSpacing = 1;   ///< Factor on the usual line height.
};

/// A text shaped once, which can then be broken into lines at any width. Lengths are in the units of the font size
/// and do not depend on the screen, so a headless process measures exactly what a player sees.
class TextLayout {
public:
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    struct Glyph {
        const Font* font = nullptr;
        uint32_t id = 0;
        uint32_t character = 0;
        float size = 0;
        float advance = 0;
        float offsetX = 0;
        float offsetY = 0;
        bool rightToLeft = false;
    };

    struct Line {
        size_t begin = 0; ///< Glyph range, without the blanks at which the line broke.
        size_t end = 0;
        float width = 0;
        float height = 0;
        float baseline = 0; ///< Below the line's top; it centres capitals in the line.
    };

    TextLayout() = default;
    TextLayout(StyledText text, const TextFormat& format);

    const std::u32string& Characters() const { return _text.characters; }
    const TextStyle& StyleOf(const Glyph& glyph) const { return _text.styles[_text.styleOf[glyph.character]]; }

    /// Breaks at line feeds, and between words (within one if need be) to stay inside `width`. Never empty.
    std::vector<Line> Lines(float width) const;
    /// The glyphs of a line from left to right.
    std::vector<Glyph> GlyphsOf(const Line& line) const;
    /// The same, cut short with "…" so that they take no more than `width`.
    std::vector<Glyph> ShortenedGlyphsOf(Line line, float width) const;
    size_t FirstCharacterOf(const Line& line) const {
        return line.begin < _glyphs.size() ? _glyphs[line.begin].character : _text.characters.size();
    }
    float WidestWord() const;
    /// The distance from the start of an unbroken text to the given character.
    float OffsetOf(size_t character) const;

    static float Width(const std::vector<Line>& lines);
    static float Height(const std::vector<Line>& lines);

private:
    void ShapeRun(size_t begin, size_t end, const Font& font, bool rightToLeft);
    char32_t CharacterOf(size_t glyph) const { return _text.characters[_glyphs[glyph].character]; }
    Line MakeLine(size_t begin, size_t end) const;

    StyledText _text;
    TextFormat _format;
    std::vector<Glyph> _glyphs;
};

} // namespace Engine
