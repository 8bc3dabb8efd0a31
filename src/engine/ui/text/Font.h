#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;

namespace Engine {

class Outline;

/// One glyph of a shaped run. Lengths are in ems.
struct ShapedGlyph {
    uint32_t id = 0;
    uint32_t character = 0; ///< Index of the first character that the glyph stands for.
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// A font file installed on the system. Fonts are opened on first use and stay open.
class Font {
public:
    static constexpr std::string_view DefaultName = "Inter-Medium";
    static constexpr std::string_view IconsName = "MaterialIcons-Regular";

    /// The font whose file is called `name` (without folder and extension); null when it is not installed.
    static const Font* Find(std::string_view name);
    /// As Find, but throws when the font is not installed.
    static const Font& Get(std::string_view name);

    Font(const std::string& path, uint16_t id);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    uint16_t Id() const { return _id; }
    /// Height of a capital letter, in ems.
    float CapHeight() const { return _capHeight; }
    bool Has(char32_t character) const;
    /// This font when it has the character, else the first fallback font that does.
    const Font& FontFor(char32_t character) const;

    /// Shapes a run of one script. Glyphs come in reading order.
    std::vector<ShapedGlyph> Shape(std::u32string_view text) const;
    /// The glyph that an icon font draws for a name such as "refresh"; 0 when there is none.
    uint32_t GlyphNamed(std::string_view name) const;
    /// The glyph's contours in ems, y up, with the origin on the baseline.
    Outline GlyphOutline(uint32_t glyph) const;

private:
    hb_font_t* _font = nullptr;
    uint16_t _id = 0;
    float _emsPerUnit = 0;
    float _capHeight = 0;
};

/// The writing system of a character as an opaque number; 0 for spaces, digits, marks and other shared characters.
uint32_t ScriptOf(char32_t character);
bool IsRightToLeft(uint32_t script);

} // namespace Engine
