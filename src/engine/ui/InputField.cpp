/*
 * Edits a text through the keyboard. The variable `focused` is shared by all fields, so one at
 * most is being edited; each late frame it takes the typed characters, then the key strokes, and
 * places the caret last. The caret index counts decoded characters, not bytes, which is why the
 * text is decoded for each edit. Edits end in SetText, which updates the label and raises
 * onChanged.
 */
#include "engine/ui/InputField.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

constexpr float BlinkPeriod = 1;
/// Room kept between the caret and the right edge of the window.
constexpr float CaretMargin = 4;

Ref<InputField> focused;

} // namespace

DESCRIBE(InputField, FIELDS(_text, _characterLimit, _label, _caret, onChanged, onEndEdit, onSubmit),
         OPTIONAL(_placeholder, _whenFocused), PROPERTIES(Text), METHODS(SetText, Focus, EndEditing))

Ref<InputField> InputField::Focused() {
    return focused;
}

bool InputField::IsFocused() const {
    return focused == this;
}

void InputField::SetText(const std::string& text) {
    const std::string limited = _characterLimit > 0 ? ::Text::Utf16Prefix(text, _characterLimit) : text;
    // This also ends the recursion when a handler of onChanged sets the same text again.
    if (limited == _text) return;
    _text = limited;
    // A shorter text must not leave the caret beyond its end, where the next insertion would fail.
    _caretIndex = std::min(_caretIndex, ::Text::Decode(_text).size());
    Show();
    onChanged.Raise(_text);
}

void InputField::Focus() {
    if (IsFocused() || !IsUsable()) return;
    // The old field must end before `focused` moves on: EndEditing does nothing in a field without
    // focus, and onEndEdit would not be raised.
    if (focused) focused->EndEditing();
    focused = this;
    _caretIndex = ::Text::Decode(_text).size();
    _blinkSeconds = 0;
    Show();
}

void InputField::EndEditing() {
    if (!IsFocused()) return;
    // Cleared first, because Show hides the caret only in a field without focus.
    focused = nullptr;
    Show();
    onEndEdit.Raise(_text);
}

void InputField::OnPointerDown(const PointerEvent& event) {
    Focus();
    const std::optional<Vector2> point = _label->GetRect().ScreenToLocal(event.position);
    // Focus has put the caret at the end; a press that hits a point moves it to the nearest
    // character.
    if (IsFocused() && point) _caretIndex = _label->CharacterAt(*point);
}

void InputField::OnDisabled() {
    Control::OnDisabled();
    if (IsFocused()) focused = nullptr;
}

void InputField::OnEnabled() {
    Control::OnEnabled();
    Show();
}

void InputField::OnLateFrame() {
    if (IsFocused() && !IsUsable()) EndEditing();
    if (!IsFocused()) return;
    _blinkSeconds += Time::UnscaledDelta();
    // Characters go in before the keys, so a Return in the same frame submits them too.
    for (const char32_t typed : ::Text::Decode(Input::TypedText())) Type(typed);
    for (const Key key : Input::KeyStrokes()) {
        // Asked again for each key, as Return, Escape or a handler may have ended the editing.
        if (IsFocused()) Stroke(key);
    }
    if (IsFocused()) ShowCaret();
}

void InputField::Type(char32_t typed) {
    if (::Text::IsControl(typed)) return;
    if (_validator) typed = _validator(_text, static_cast<int>(_caretIndex), typed);
    if (typed == 0) return;
    const std::string text = ::Text::Encode(::Text::Decode(_text).insert(_caretIndex, 1, typed));
    // Refused whole: SetText would instead cut the end of the text when something is typed in its
    // middle.
    if (_characterLimit > 0 && ::Text::Utf16Length(text) > _characterLimit) return;
    // Moved before SetText, so that its clamp still applies if a handler shortens the text.
    ++_caretIndex;
    _blinkSeconds = 0;
    SetText(text);
}

void InputField::Stroke(Key key) {
    const size_t length = ::Text::Decode(_text).size();
    _blinkSeconds = 0;
    switch (key) {
    // The comparison counts as 1 or 0, so the unsigned index cannot wrap below zero.
    case Key::Left: _caretIndex -= _caretIndex > 0; break;
    case Key::Right: _caretIndex += _caretIndex < length; break;
    case Key::Home: _caretIndex = 0; break;
    case Key::End: _caretIndex = length; break;
    case Key::Delete: Erase(_caretIndex); break;
    case Key::Backspace:
        // With the caret at 2 in "abc" it steps to 1 and erases the b there.
        if (_caretIndex > 0) Erase(--_caretIndex);
        break;
    case Key::Escape: EndEditing(); break;
    case Key::Return: {
        // Copied first, since a handler of onEndEdit may change the text.
        const std::string entered = _text;
        EndEditing();
        onSubmit.Raise(entered);
        break;
    }
    default: break;
    }
}

void InputField::Erase(size_t character) {
    SetText(::Text::Encode(::Text::Decode(_text).erase(character, 1)));
}

void InputField::Show() {
    // What the player types must appear as typed, even if it looks like markup.
    _label->SetMarkup(false);
    _label->SetText(_text);
    if (_placeholder) _placeholder->SetEnabled(_text.empty());
    if (_whenFocused) _whenFocused->SetActive(IsFocused());
    if (IsFocused()) return;
    _caret->GetObject().SetActive(false);
    _label->GetRect().SetShift({});
}

void InputField::ShowCaret() {
    const Rect caret = _label->CaretAt(_caretIndex);
    _caret->GetObject().SetActive(Math::Repeat(_blinkSeconds, BlinkPeriod) < BlinkPeriod / 2);
    _caret->SetHeight(caret.height);
    _caret->SetAnchoredPosition(caret.Center());

    // The text slides just far enough to keep the caret in the window.
    LayoutRect& text = _label->GetRect();
    const Rect window = text.Box();
    const float right = window.Max().x - CaretMargin;
    // The shift that brings the end of the text to the right limit: an end at 300 and a limit of
    // 100 give -200. An older shift of -250 is pulled back to that, so erasing leaves no gap.
    const float furthest = std::min(0.0f, right - _label->CaretAt(::Text::Decode(_text).size()).x);
    const float x = Math::Clamp(std::max(text.Shift().x, furthest), window.x - caret.x, right - caret.x);
    const bool overflows = _label->PreferredHeight() > window.height && _label->Wrap();
    const float y = overflows ? Math::Clamp(text.Shift().y, window.y - caret.y, window.Max().y - caret.Max().y) : 0;
    text.SetShift({std::min(x, 0.0f), y});
}

} // namespace Engine
