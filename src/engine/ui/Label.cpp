/*
 * Lays out text in stages that share one cached Typeset. Shaped turns the characters into a layout
 * at full size, FittedTo finds the scale and the lines for a given room, and Build makes quads of
 * them and remembers the atlas pictures. The caret and the text box are worked out from the same
 * fit, so they agree with what is drawn. Forget discards everything; a change to the text or its
 * format that did not lead there would leave the old layout showing.
 */
#include "engine/ui/Label.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/paint/Atlas.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <ranges>

namespace Engine {
namespace {

// Slack in units, so that a rectangle of exactly the preferred size does not shrink or shorten its
// text over a rounding error.
constexpr float Tolerance = 0.5f;
constexpr float ItalicLean = 0.2f;

using Line = TextLayout::Line;
using Glyph = TextLayout::Glyph;

/// The pen position of a glyph at `at`, in pixels, with its baseline on a row of pixels.
Vector2 PenOf(Vector2 at, float pixelsPerUnit) {
    // Only y is rounded; x keeps its fraction, for which the picture is looked up.
    return {at.x * pixelsPerUnit, std::round(at.y * pixelsPerUnit)};
}

/// Adds a glyph's picture whose pen position is `at`.
void AddGlyph(UiMesh& mesh, const Atlas::Patch& patch, Vector2 at, float pixelsPerUnit, float lean, Color color) {
    // Some glyphs, such as a space, have nothing to draw.
    if (patch.min == patch.max) return;
    const Vector2 pen = PenOf(at, pixelsPerUnit);
    // A pen at 12.3 puts the quad at 12, because the picture was looked up for the remaining 0.3.
    const Vector2 origin{std::floor(pen.x), pen.y};
    mesh.AddQuad((origin + patch.min) / pixelsPerUnit, (origin + patch.max) / pixelsPerUnit, patch.uvMin, patch.uvMax,
                 color);
    // The lean turns about the baseline: 10 units above it move 2 to the right at a lean of 0.2,
    // and parts below it move left. Just the quad added last is touched.
    for (UiVertex& vertex : mesh.Vertices().last(UiMesh::QuadSize))
        vertex.position.x += (vertex.position.y - at.y) * lean;
}

} // namespace

/// The shaped text, and how it was last fitted into a rectangle.
struct Label::Typeset {
    TextLayout layout;
    float unbrokenWidth = 0;

    // The room that the fields below were worked out for; empty until the first fit.
    std::optional<Vector2> room;
    /// Below 1 when it had to shrink. The lines are measured before this is applied.
    float scale = 1;
    std::vector<Line> lines;
    // Remembered so that Build can shorten the last line kept, even when that line is not too wide
    // itself.
    bool droppedLines = false;

    /// What the glyphs were last looked up for in the atlas, and what it gave for each, in the order they were
    /// added: a label built again for a colour alone adds the same pictures at the same places.
    struct PatchesFor {
        Rect box;
        float pixelsPerUnit = 0;
        uint32_t atlasGeneration = 0;
        Alignment align = Alignment::Left;
        bool shadow = false;
        bool operator==(const PatchesFor&) const = default;
    };
    std::optional<PatchesFor> patchesFor;
    std::vector<Atlas::Patch> patches;

    // A room of zero width sets no limit.
    bool IsTooWide(const Line& line) const { return room->x > 0 && line.width * scale > room->x + Tolerance; }
    bool IsTooHigh() const {
        // A single line does not count as too high, so dropping lines stops while one is left.
        return room->y > 0 && lines.size() > 1 && TextLayout::Height(lines) * scale > room->y + Tolerance;
    }
    float Top(const Rect& box, Alignment align) const {
        const float height = TextLayout::Height(lines) * scale;
        // The spare height is shared out by the alignment: a text 20 high in a box of 100 with a
        // share of 0.5 has 40 below it, so its top is at 60.
        return box.y + (box.height - height) * PointOf(align).y + height;
    }
    float Left(const Rect& box, Alignment align, float width) const {
        return box.x + (box.width - width * scale) * PointOf(align).x;
    }
};

DESCRIBE(Label,
         FIELDS(_text, _font, _boldFont, _size, _minSize, _align, _wrap, _overflow, _markup, _upperCase, _letterSpacing,
                _lineSpacing, _shadowColor, _shadowOffset, _outlineColor, _outline),
         PROPERTIES(Text, FontSize), METHODS(SetText))

Label::Label() = default;
Label::~Label() = default;

void Label::Forget() {
    _typeset.reset();
    Invalidate();
    // Text is fitted into its rectangle when it is painted; only a rectangle that takes its size from it moves.
    if (IsActiveAndEnabled() && GetRect().ShapesLayout()) LayoutRect::InvalidateLayout(GetObject());
}

Label::Typeset& Label::Shaped() const {
    // The reference handed out is good until Forget destroys the typeset.
    if (_typeset) return *_typeset;
    const std::u32string characters = ::Text::Decode(_upperCase ? ::Text::ToUpper(_text) : _text);
    const Font& font = Font::Get(_font.empty() ? Font::DefaultName : _font);
    // Without a bold font of its own, bold text uses the regular one.
    const TextFormat format{&font, _boldFont.empty() ? &font : &Font::Get(_boldFont), _size, _letterSpacing,
                            _lineSpacing};
    _typeset = std::make_unique<Typeset>();
    _typeset->layout = TextLayout(_markup ? StyledText::FromMarkup(characters) : StyledText::Plain(characters), format);
    _typeset->unbrokenWidth = TextLayout::Width(_typeset->layout.Lines(TextLayout::Unlimited));
    return *_typeset;
}

Label::Typeset& Label::FittedTo(Vector2 room) const {
    Typeset& set = Shaped();
    if (set.room == room) return set;
    set.room = room;
    // The remembered pictures belong to the old lines and scale.
    set.patchesFor.reset();
    const bool wraps = _wrap && room.x > 0;
    // Wrapped lines can be too wide only through a word that cannot be broken, so the widest word
    // is what has to fit.
    const float widest = wraps ? set.layout.WidestWord() : set.unbrokenWidth;
    const float smallest = _overflow ? _size : Math::Clamp(_minSize, 1.0f, _size);
    // From 20 with a least size of 17.5 it tries 20, 19, 18 and 17.5, and takes the first that
    // fits. The last is taken even if it does not fit.
    for (float size = _size;; size = std::max(smallest, size - 1)) {
        set.scale = _size > 0 ? size / _size : 1;
        // The layout is measured at full size, so the room grows instead: 100 units at a scale of
        // 0.5 hold 200 units of unscaled text.
        set.lines = set.layout.Lines(wraps ? room.x / set.scale : TextLayout::Unlimited);
        if (size <= smallest || (!set.IsTooWide({.width = widest}) && !set.IsTooHigh())) break;
    }
    // Noted before the lines go, since afterwards the rest may fit and the loss would not show.
    set.droppedLines = !_overflow && set.IsTooHigh();
    while (!_overflow && set.IsTooHigh()) set.lines.pop_back();
    return set;
}

std::string Label::PlainText() const {
    return ::Text::Encode(Shaped().layout.Characters());
}

float Label::PreferredWidth() const {
    return Shaped().unbrokenWidth;
}

float Label::PreferredHeight() const {
    const float width = GetRect().Width();
    // Measured at full size, whatever scale the text was fitted with, and for the present width,
    // so the width has to be settled before the height is asked for.
    return TextLayout::Height(Shaped().layout.Lines(_wrap && width > 0 ? width : TextLayout::Unlimited));
}

float Label::PreferredSize(Axis axis) const {
    return axis == Axis::Horizontal ? PreferredWidth() : PreferredHeight();
}

int Label::LineCount() const {
    const float width = GetRect().Width();
    return static_cast<int>(Shaped().layout.Lines(_wrap && width > 0 ? width : TextLayout::Unlimited).size());
}

bool Label::IsCutShort() const {
    const Typeset& set = FittedTo(GetRect().Size());
    return !_overflow && (set.droppedLines || set.IsTooWide({.width = TextLayout::Width(set.lines)}));
}

Rect Label::TextBox() const {
    const Rect box = GetRect().Box();
    const Typeset& set = FittedTo(box.Size());
    const float widest = TextLayout::Width(set.lines) * set.scale;
    const float width = _overflow ? widest : std::min(widest, box.width);
    const float height = TextLayout::Height(set.lines) * set.scale;
    const float top = set.Top(box, _align);
    // Left applies the scale itself, so the width, already scaled, is divided by it first.
    return {set.Left(box, _align, width / set.scale), top - height, width, height};
}

Rect Label::CaretAt(size_t character) const {
    const Rect box = GetRect().Box();
    const Typeset& set = FittedTo(box.Size());
    float top = set.Top(box, _align);
    size_t index = 0;
    // Finds the last line that starts at or before the character; a position at a line break
    // therefore belongs to the later line.
    for (; index + 1 < set.lines.size() && set.layout.FirstCharacterOf(set.lines[index + 1]) <= character; ++index) {
        top -= set.lines[index].height * set.scale;
    }
    const Line& line = set.lines[index];
    // Offsets run on through the whole text, so the line's own start is taken off: 250 less 200 is
    // 50 into the line.
    const float offset = set.layout.OffsetOf(character) - set.layout.OffsetOf(set.layout.FirstCharacterOf(line));
    const float height = line.height * set.scale;
    return {set.Left(box, _align, line.width) + offset * set.scale, top - height, 0, height};
}

size_t Label::CharacterAt(Vector2 point) const {
    const auto distance = [&](size_t character) {
        const Vector2 offset = CaretAt(character).Center() - point;
        // Pairs compare height first, so the nearest line wins and the sideways distance decides
        // within it.
        return std::pair(std::fabs(offset.y), std::fabs(offset.x));
    };
    // One more than the characters, for the caret behind the last.
    return std::ranges::min(std::views::iota(size_t{0}, Shaped().layout.Characters().size() + 1), {}, distance);
}

void Label::Build(Layers& layers, const Rect& box, float pixelsPerUnit) {
    Typeset& set = FittedTo(box.Size());
    // The generation is read before any lookup, so a restart of the atlas during this build shows
    // as a difference at the end. The shadow counts because it asks for one more picture per
    // glyph.
    const Typeset::PatchesFor wanted{.box = box,
                                     .pixelsPerUnit = pixelsPerUnit,
                                     .atlasGeneration = Atlas::Shared().Generation(),
                                     .align = _align,
                                     .shadow = _shadowColor.a > 0};
    const bool known = set.patchesFor == wanted;
    if (!known) set.patches.clear();
    size_t nextPatch = 0;
    const auto patchOf = [&](const Glyph& glyph, Vector2 at, float outline) {
        // Pictures are read back by position, so `add` must ask in the order in which they were
        // stored: shadow, outline, body.
        if (known) return set.patches.at(nextPatch++);
        const float penX = PenOf(at, pixelsPerUnit).x;
        return set.patches.emplace_back(Atlas::Shared().Glyph(*glyph.font, glyph.id, glyph.size * pixelsPerUnit,
                                                              penX - std::floor(penX), outline * pixelsPerUnit));
    };

    const Color color = GetColor();
    // Gathered apart and put behind the bodies after the last shadow: an outline then covers
    // neighbouring shadows but not the letter before it.
    UiMesh outlines;
    const auto add = [&](const Glyph& glyph, Vector2 at) {
        const TextStyle& style = set.layout.StyleOf(glyph);
        const float lean = style.italic ? ItalicLean : 0;
        // Colours of their own still fade with the label's alpha.
        const auto faded = [&](Color own) { return own.WithAlpha(own.a * color.a); };
        if (wanted.shadow) {
            const Vector2 shadowAt = at + _shadowOffset;
            AddGlyph(layers.behind, patchOf(glyph, shadowAt, _outline), shadowAt, pixelsPerUnit, lean,
                     faded(_shadowColor));
        }
        if (_outline > 0)
            AddGlyph(outlines, patchOf(glyph, at, _outline), at, pixelsPerUnit, lean, faded(_outlineColor));
        AddGlyph(layers.body, patchOf(glyph, at, 0), at, pixelsPerUnit, lean,
                 style.color ? faded(*style.color) : color);
    };

    float top = set.Top(box, _align);
    for (const Line& line : set.lines) {
        const bool cut = !_overflow && (set.IsTooWide(line) || (set.droppedLines && &line == &set.lines.back()));
        const std::vector<Glyph> glyphs =
            cut ? set.layout.ShortenedGlyphsOf(line, box.width / set.scale) : set.layout.GlyphsOf(line);
        // Summed from the glyphs, because a shortened line no longer has the width of `line`, and
        // alignment needs the real one.
        float width = 0;
        for (const Glyph& glyph : glyphs) width += glyph.advance;
        Vector2 pen{set.Left(box, _align, width), top - line.baseline * set.scale};
        for (Glyph glyph : glyphs) {
            // The glyph is a copy, scaled before the lookup so that the atlas is asked for the
            // size really drawn.
            glyph.size *= set.scale;
            add(glyph, pen + Vector2{glyph.offsetX, glyph.offsetY} * set.scale);
            pen.x += glyph.advance * set.scale;
        }
        // Y points up, so the next line starts lower.
        top -= line.height * set.scale;
    }
    layers.behind.Append(outlines);
    // Pictures added while the atlas started again lie in two generations: the next build looks them all up again.
    if (Atlas::Shared().Generation() == wanted.atlasGeneration)
        set.patchesFor = wanted;
    else
        set.patchesFor.reset();
}

} // namespace Engine
