#pragma once
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace Engine {

/// Text in a rectangle. A text that is too large first shrinks, down to `minSize`, and is then cut short with "…".
/// Markup is `<b>`, `<i>`, `<size=N>` and `<color=#RRGGBB>`; turn it off for anything that a player wrote.
class Label final : public Graphic {
    ENGINE_COMPONENT(Label)

public:
    Label();
    ~Label() override;

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text) { Reshape(_text, text); }
    /// As the player reads it: without markup, and in capitals if the label asks for them.
    std::string PlainText() const;
    float FontSize() const { return _size; }
    Alignment Align() const { return _align; }
    void SetAlign(Alignment align) { Change(_align, align); }
    bool Markup() const { return _markup; }
    void SetMarkup(bool markup) { Reshape(_markup, markup); }
    bool Wrap() const { return _wrap; }
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color) { Change(_shadowColor, color); }

    // Measurements are right at once, also on a hidden label and without a display.

    /// Of the longest line when nothing wraps.
    float PreferredWidth() const;
    /// At the rectangle's present width, and at full size.
    float PreferredHeight() const;
    int LineCount() const;
    /// Whether some of the text is not shown.
    bool IsCutShort() const;
    /// The part of the rectangle that the text, as fitted, takes, in the label's own space. Spilt text reaches past it.
    Rect TextBox() const;
    /// A box of no width before the given character of the plain text, in the label's own space.
    Rect CaretAt(size_t character) const;
    /// The caret position nearest to a point in the label's own space.
    size_t CharacterAt(Vector2 point) const;

    float PreferredSize(Axis axis) const override;
    bool SnapsEdges() const override { return false; }
    void OnFieldsChanged() override { Forget(); }

private:
    struct Typeset;

    template <class T> void Reshape(T& field, const T& value) {
        if (Change(field, value)) Forget();
    }
    void Forget();
    Typeset& Shaped() const;
    Typeset& FittedTo(Vector2 size) const;
    void Build(Layers& layers, const Rect& box, float pixelsPerUnit) override;

    std::string _text;
    /// Names of installed font files. Characters that they lack come from the fallback fonts.
    std::string _font;
    std::string _boldFont;
    float _size = 28;
    /// At `size` or above: never shrinks.
    float _minSize = 22;
    Alignment _align = Alignment::Left;
    bool _wrap = false;
    /// Lets the text spill over the rectangle instead of shrinking or being cut.
    bool _overflow = false;
    bool _markup = true;
    bool _upperCase = false;
    /// In ems.
    float _letterSpacing = 0;
    float _lineSpacing = 1;
    Color _shadowColor = Color::Clear;
    Vector2 _shadowOffset{0, -2};
    Color _outlineColor = Color::Black;
    float _outline = 0;

    mutable std::unique_ptr<Typeset> _typeset;
};

} // namespace Engine
