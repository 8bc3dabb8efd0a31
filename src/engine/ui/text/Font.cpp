/*
 * Finds font files in the system's font folders, opens them by file name and turns text into
 * positioned glyphs and glyph contours through HarfBuzz. Find keeps one shared table of fonts for
 * the whole process, and Get, FontFor and the text layout go through it. HarfBuzz answers in the
 * font's own units, so the constructor derives one factor, _emsPerUnit, and every length that
 * leaves a Font has been multiplied by it. Shape hands its glyphs over in reading order, which the
 * line breaking in TextLayout builds on.
 */
#include "engine/ui/text/Font.h"

#include "engine/ui/paint/Outline.h"

#include <array>
#include <filesystem>
#include <fmt/core.h>
#include <hb-ot.h>
#include <hb.h>
#include <map>
#include <memory>

namespace Engine {
namespace {

constexpr std::array FontFolders = {"/usr/share/fonts", "/usr/local/share/fonts"};
constexpr std::array<std::string_view, 3> FallbackNames = {Font::DefaultName, "DejaVuSans", "DroidSansFallbackFull"};
// Stands in for the measured height when a font has no "H" or gives no extents for it, as an icon
// font may.
constexpr float UsualCapHeight = 0.7f;

struct InstalledFont {
    std::string path;
    std::unique_ptr<Font> opened;
};
using InstalledFonts = std::map<std::string, InstalledFont, std::less<>>;

InstalledFonts ListInstalledFonts() {
    namespace fs = std::filesystem;
    InstalledFonts fonts;
    for (const char* folder : FontFolders) {
        // Passing an error code makes a folder that does not exist an empty range; without it the
        // iterator would throw.
        std::error_code missingFolder;
        for (const fs::path& file :
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, missingFolder)) {
            // The key is the file name without its extension. try_emplace keeps the first entry,
            // so of two files with the same stem the one met first wins, and the folders are
            // searched in the order of FontFolders.
            if (file.extension() == ".ttf" || file.extension() == ".otf") fonts.try_emplace(file.stem(), file);
        }
    }
    return fonts;
}

using Buffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

// HarfBuzz calls these functions with the Outline that GlyphOutline passes as draw data. No
// function is set for quadratic curves: HarfBuzz then turns them into cubic ones, which arrive at
// CurveTo.
hb_draw_funcs_t* MakeOutlinePen() {
    hb_draw_funcs_t* pen = hb_draw_funcs_create();
    using State = hb_draw_state_t;
    hb_draw_funcs_set_move_to_func(
        pen,
        [](hb_draw_funcs_t*, void* outline, State*, float x, float y, void*) {
            static_cast<Outline*>(outline)->MoveTo({x, y});
        },
        nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(
        pen,
        [](hb_draw_funcs_t*, void* outline, State*, float x, float y, void*) {
            static_cast<Outline*>(outline)->LineTo({x, y});
        },
        nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(
        pen,
        [](hb_draw_funcs_t*, void* outline, State*, float x1, float y1, float x2, float y2, float x, float y, void*) {
            static_cast<Outline*>(outline)->CurveTo({x1, y1}, {x2, y2}, {x, y});
        },
        nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(
        pen, [](hb_draw_funcs_t*, void* outline, State*, void*) { static_cast<Outline*>(outline)->Close(); }, nullptr,
        nullptr);
    return pen;
}

} // namespace

const Font* Font::Find(std::string_view name) {
    // Listed once, on the first call, so a font installed while the program runs is not found
    // until the next start.
    static InstalledFonts fonts = ListInstalledFonts();
    static uint16_t openedCount = 0;
    const auto found = fonts.find(name);
    if (found == fonts.end()) return nullptr;
    InstalledFont& font = found->second;
    // Ids count up from 1 in the order of opening, so they can differ from one run of the program
    // to the next.
    if (!font.opened) font.opened = std::make_unique<Font>(font.path, ++openedCount);
    return font.opened.get();
}

const Font& Font::Get(std::string_view name) {
    if (const Font* font = Find(name)) return *font;
    throw std::runtime_error(fmt::format("The font \"{}\" is not installed", name));
}

Font::Font(const std::string& path, uint16_t id) : _id(id) {
    hb_blob_t* file = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(file, 0);
    _font = hb_font_create(face);
    _emsPerUnit = 1.0f / static_cast<float>(hb_face_get_upem(face));
    // The font holds a reference to the face and the face one to the file, so these calls give up
    // only the constructor's own references.
    hb_face_destroy(face);
    hb_blob_destroy(file);

    hb_codepoint_t capital = 0;
    hb_glyph_extents_t extents{};
    const bool measured =
        hb_font_get_nominal_glyph(_font, 'H', &capital) && hb_font_get_glyph_extents(_font, capital, &extents);
    // For example, 2048 units to the em and a capital 1434 units high give about 0.7.
    _capHeight = measured ? static_cast<float>(extents.y_bearing) * _emsPerUnit : UsualCapHeight;
}

Font::~Font() {
    hb_font_destroy(_font);
}

bool Font::Has(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(_font, character, &glyph);
}

const Font& Font::FontFor(char32_t character) const {
    // Control characters such as the line feed have no glyph to look for, so they stay with this
    // font.
    if (character < U' ' || Has(character)) return *this;
    for (const std::string_view name : FallbackNames) {
        const Font* fallback = Find(name);
        if (fallback && fallback->Has(character)) return *fallback;
    }
    // No font has the character, so this one draws its glyph for missing characters.
    return *this;
}

std::vector<ShapedGlyph> Font::Shape(std::u32string_view text) const {
    // One buffer serves the calls of all fonts, which saves an allocation for each run; calls must
    // therefore not overlap.
    static const Buffer reused(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_t* buffer = reused.get();
    // This also forgets the direction and script of the previous text, so that they are guessed
    // afresh below.
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_font, buffer, nullptr, 0);
    // HarfBuzz returns a right-to-left run from left to right as drawn. Reversed, its character
    // indices rise again.
    if (hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL) hb_buffer_reverse(buffer);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const auto ems = [this](hb_position_t units) { return static_cast<float>(units) * _emsPerUnit; };
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs[i] = {infos[i].codepoint, infos[i].cluster, ems(positions[i].x_advance), ems(positions[i].x_offset),
                     ems(positions[i].y_offset)};
    }
    return glyphs;
}

uint32_t Font::GlyphNamed(std::string_view name) const {
    // Icon fonts spell their names as ligatures.
    const std::vector<ShapedGlyph> glyphs = Shape(std::u32string(name.begin(), name.end()));
    // A name of one letter would also give one glyph, namely the letter itself, hence the test of
    // the length. "refresh" counts only when its seven letters have merged into one.
    return name.size() > 1 && glyphs.size() == 1 ? glyphs.front().id : 0;
}

Outline Font::GlyphOutline(uint32_t glyph) const {
    static const std::unique_ptr<hb_draw_funcs_t, decltype(&hb_draw_funcs_destroy)> pen(MakeOutlinePen(),
                                                                                        hb_draw_funcs_destroy);
    Outline outline;
    hb_font_get_glyph_shape(_font, glyph, pen.get(), &outline);
    outline.Transform({_emsPerUnit, _emsPerUnit}, {0, 0});
    return outline;
}

uint32_t ScriptOf(char32_t character) {
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), character);
    const bool shared = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
    return shared ? 0 : script;
}

bool IsRightToLeft(uint32_t script) {
    return script != 0 && hb_script_get_horizontal_direction(static_cast<hb_script_t>(script)) == HB_DIRECTION_RTL;
}

} // namespace Engine
