#pragma once
#include "engine/input/Key.h"
#include "engine/ui/Control.h"

#include <functional>
#include <string>

namespace Engine {

class Label;

/// A text that the player edits after clicking it. Return, Escape or a press elsewhere ends the editing.
class InputField : public Control {
    ENGINE_COMPONENT(InputField)

public:
    /// Gets the text so far, the caret and a typed character; returns the character to insert, or 0 to drop it.
    using Validator = std::function<char32_t(const std::string& text, int caret, char32_t typed)>;

    /// Raised at once on every real change, by the player or by code.
    SceneEvent<std::string> onChanged;
    /// Raised however the editing ends; `onSubmit` follows it when that was by Return.
    SceneEvent<std::string> onEndEdit, onSubmit;

    /// The field that has the keyboard, if any.
    static Ref<InputField> Focused();

    const std::string& Text() const { return _text; }
    /// Cuts the text to the character limit. The validator sees only what is typed.
    void SetText(const std::string& text);
    /// In UTF-16 units; 0 for no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetValidator(Validator validator) { _validator = std::move(validator); }

    bool IsFocused() const;
    void Focus();
    void EndEditing();

    void OnPointerDown(const PointerEvent& event) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    void Type(char32_t typed);
    void Stroke(Key key);
    void Erase(size_t character);
    void Show();
    void ShowCaret();

    std::string _text;
    int _characterLimit = 0;
    /// Its parent's rectangle is the window through which the text is seen.
    Ref<Label> _label;
    Ref<Label> _placeholder;
    /// A child of the label, anchored at its pivot.
    Ref<LayoutRect> _caret;
    Ref<SceneObject> _whenFocused;

    Validator _validator;
    size_t _caretIndex = 0;
    float _blinkSeconds = 0;
};

} // namespace Engine
