/*
 * Turns styled text into glyphs once and then breaks, measures and orders them at any width
 * without shaping again. The constructor cuts the text into runs of one font, style and script,
 * and ShapeRun appends each run's glyphs to _glyphs in reading order. Lines yields index ranges
 * into that list, which GlyphsOf and ShortenedGlyphsOf turn into glyphs in drawing order. A
 * glyph's `character` links it back to the text, for its style and for the breaking rules.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/Font.h"

#include <algorithm>
#include <functional>

namespace Engine {
namespace {

constexpr float LineHeightInEms = 1.2f;
/// Lets a text fit the width that was measured for it, whatever the rounding on the way.
constexpr float FitTolerance = 0.01f;

// The line feed is left out on purpose: Lines and WidestWord treat it as a break of its own.
bool IsBlank(char32_t character) {
    return character == U' ' || character == U'\t' || character == U'\r' || character == U'\u3000';
}

// The first range also takes in kana and CJK punctuation. Hangul syllables lie outside both, so
// Korean breaks at its spaces.
bool IsIdeograph(char32_t character) {
    return (character >= 0x2E80 && character <= 0x9FFF) || (character >= 0xF900 && character <= 0xFAFF);
}

bool CanBreakAfter(char32_t character) {
    return IsBlank(character) || IsIdeograph(character);
}

} // namespace

TextLayout::TextLayout(StyledText text, const TextFormat& format) : _text(std::move(text)), _format(format) {
    const std::u32string& characters = _text.characters;
    const auto fontAt = [&](size_t i) {
        return &(_text.styles[_text.styleOf[i]].bold ? format.boldFont : format.font)->FontFor(characters[i]);
    };
    // A run is as long as font, style and script stay the same. Numbers end a right-to-left run.
    for (size_t begin = 0, end = 0; begin < characters.size(); begin = end) {
        const Font* font = fontAt(begin);
        uint32_t script = 0;
        // The first character passes every test, because `script` is still 0 and the font is its
        // own, so a run is never empty and the outer loop moves on.
        for (; end < characters.size() && _text.styleOf[end] == _text.styleOf[begin]; ++end) {
            const char32_t character = characters[end];
            const uint32_t own = ScriptOf(character);
            // A space between two right-to-left words stays in their run even when another font
            // would supply it; otherwise each word would become a run of its own.
            const bool joinsRightToLeft = IsRightToLeft(script) && character == U' ';
            // Digits at the start of a run have no script yet: a Latin letter after them joins,
            // while a Hebrew one turns the direction and starts a new run.
            const bool turns =
                end > begin && (own != 0 ? IsRightToLeft(own) != IsRightToLeft(script)
                                         : IsRightToLeft(script) && character >= U'0' && character <= U'9');
            if (turns || (own != 0 && script != 0 && own != script) || (fontAt(end) != font && !joinsRightToLeft))
                break;
            if (own != 0) script = own;
        }
        ShapeRun(begin, end, *font, IsRightToLeft(script));
    }
}

void TextLayout::ShapeRun(size_t begin, size_t end, const Font& font, bool rightToLeft) {
    const float styledSize = _text.styles[_text.styleOf[begin]].size;
    const float size = styledSize > 0 ? styledSize : _format.size;
    std::u32string run = _text.characters.substr(begin, end - begin);
    // Shaping sees spaces in place of control characters. _text keeps the real ones, which is
    // where Lines finds its line feeds.
    std::ranges::replace_if(run, [](char32_t character) { return character < U' '; }, U' ');
    for (const ShapedGlyph& shaped : font.Shape(run)) {
        // Glyphs without an advance, such as combining marks, get no letter spacing, so they stay
        // on their base. An advance of 0.5 with a spacing of 0.05 at size 20 becomes 11.
        _glyphs.push_back({.font = &font,
                           .id = shaped.id,
                           .character = static_cast<uint32_t>(begin + shaped.character),
                           .size = size,
                           .advance = (shaped.advance + (shaped.advance > 0 ? _format.letterSpacing : 0)) * size,
                           .offsetX = shaped.offsetX * size,
                           .offsetY = shaped.offsetY * size,
                           .rightToLeft = rightToLeft});
    }
}

TextLayout::Line TextLayout::MakeLine(size_t begin, size_t end) const {
    Line line{.begin = begin, .end = end};
    // An empty line has no glyph to take a size from, so the format's size gives it its height.
    float size = begin == end ? _format.size : 0;
    for (size_t i = begin; i < end; ++i) {
        line.width += _glyphs[i].advance;
        size = std::max(size, _glyphs[i].size);
    }
    line.height = size * LineHeightInEms * _format.lineSpacing;
    // At size 20 with a line spacing of 1 and capitals of 0.7 ems, the height is 24 and the
    // baseline lies at 19. The capitals then reach from 5 to 19, with 5 left above and below.
    line.baseline = (line.height + size * _format.font->CapHeight()) / 2;
    return line;
}

std::vector<TextLayout::Line> TextLayout::Lines(float width) const {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastBreak = 0;
    float used = 0;
    for (size_t i = 0; i < _glyphs.size();) {
        const char32_t character = CharacterOf(i);
        // The first glyph of a line is accepted however wide it is, or the loop would never
        // advance. Blanks may stick out, since they are trimmed at the break.
        const bool overflows = i > begin && !IsBlank(character) && used + _glyphs[i].advance > width + FitTolerance;
        if (character == U'\n') {
            lines.push_back(MakeLine(begin, i));
            begin = ++i;
            used = 0;
        } else if (overflows) {
            // Goes back to the last place for a break and measures the rest again on the next
            // line. Without one in this line, the word is cut here. With advances of 10 and a
            // width of 50, "aaa bbb" overflows at the second "b" and goes back to the first.
            if (lastBreak > begin) i = lastBreak;
            size_t end = i;
            while (end > begin && IsBlank(CharacterOf(end - 1))) --end;
            lines.push_back(MakeLine(begin, end));
            begin = i;
            used = 0;
        } else {
            used += _glyphs[i++].advance;
            if (CanBreakAfter(character)) lastBreak = i;
        }
    }
    // Added even when it holds nothing, so an empty text has one line and a final line feed opens
    // another.
    lines.push_back(MakeLine(begin, _glyphs.size()));
    return lines;
}

std::vector<TextLayout::Glyph> TextLayout::GlyphsOf(const Line& line) const {
    std::vector<Glyph> glyphs(_glyphs.begin() + line.begin, _glyphs.begin() + line.end);
    for (auto run = glyphs.begin(); run != glyphs.end();) {
        // Neighbouring right-to-left runs, say in two styles, are reversed as one stretch, so that
        // the first of them ends up rightmost.
        run = std::find_if(run, glyphs.end(), std::mem_fn(&Glyph::rightToLeft));
        const auto end = std::find_if_not(run, glyphs.end(), std::mem_fn(&Glyph::rightToLeft));
        std::reverse(run, end);
        run = end;
    }
    return glyphs;
}

std::vector<TextLayout::Glyph> TextLayout::ShortenedGlyphsOf(Line line, float width) const {
    if (line.begin == line.end) return {};
    const Glyph& last = _glyphs[line.end - 1];
    const Font& font = _format.font->FontFor(U'…');
    const ShapedGlyph dots = font.Shape(U"…").front();
    // Taking over the last glyph's character and size gives the dots the style of the text they
    // replace.
    const Glyph ellipsis{.font = &font,
                         .id = dots.id,
                         .character = last.character,
                         .size = last.size,
                         .advance = dots.advance * last.size};
    // Blanks before the dots go too. When no glyph leaves room for the dots, they are returned
    // alone.
    while (line.end > line.begin && (line.width + ellipsis.advance > width || IsBlank(CharacterOf(line.end - 1)))) {
        line.width -= _glyphs[--line.end].advance;
    }
    // The dots are added after the reordering, so they stand at the right end whatever the text's
    // direction.
    std::vector<Glyph> glyphs = GlyphsOf(line);
    glyphs.push_back(ellipsis);
    return glyphs;
}

float TextLayout::WidestWord() const {
    float widest = 0;
    float word = 0;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const char32_t character = CharacterOf(i);
        word = CanBreakAfter(character) || character == U'\n' ? 0 : word + _glyphs[i].advance;
        widest = std::max(widest, word);
    }
    return widest;
}

float TextLayout::OffsetOf(size_t character) const {
    float offset = 0;
    for (size_t i = 0; i < _glyphs.size() && _glyphs[i].character < character; ++i) {
        // A ligature's width is shared evenly among its characters.
        const size_t first = _glyphs[i].character;
        const size_t next = i + 1 < _glyphs.size() ? _glyphs[i + 1].character : _text.characters.size();
        // The middle one of three characters in a ligature 30 wide lies at 10. Glyphs that share a
        // character have `next` equal to `first` and take the branch for 1, which keeps the
        // divisor above zero.
        const float share =
            next > character ? static_cast<float>(character - first) / static_cast<float>(next - first) : 1;
        offset += _glyphs[i].advance * share;
    }
    return offset;
}

float TextLayout::Width(const std::vector<Line>& lines) {
    // The list must not be empty, which holds for whatever Lines returns.
    return std::ranges::max(lines, {}, &Line::width).width;
}

float TextLayout::Height(const std::vector<Line>& lines) {
    float height = 0;
    for (const Line& line : lines) height += line.height;
    return height;
}

} // namespace Engine
