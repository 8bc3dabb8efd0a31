#pragma once
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/PopupWindow.h"

namespace Engine {
class Label;
}

// The popups that only say or ask something. Fill each with `Setup`, after `PopupManager::ShowScreen`.

/// A text alone.
class PopupDialog : public PopupWindow {
    ENGINE_COMPONENT(PopupDialog)

public:
    void Setup(const std::string& text, bool shouldTapToClose);

private:
    Ref<Engine::Label> _content;
    Ref<Engine::SceneObject> _tapToCloseArea;
    Ref<Engine::SceneObject> _tapToCloseLabel;
};

/// A second dialog, for failures on the way into a match.
class ConnectionPopup final : public PopupDialog {
    ENGINE_COMPONENT(ConnectionPopup)
};

class ErrorPopup final : public PopupWindow {
    ENGINE_COMPONENT(ErrorPopup)

public:
    void Setup(const std::string& title, const std::string& content);

private:
    Ref<Engine::Label> _title;
    Ref<Engine::Label> _content;
};

class InfoPopup : public PopupWindow {
    ENGINE_COMPONENT(InfoPopup)

public:
    /// With the default button label.
    void Setup(const InfoPopupData& data, std::function<void()> onDismiss = nullptr);
    /// An empty `buttonLabel` leaves the label as it is.
    void Setup(const std::string& title, const std::string& content, const std::string& buttonLabel = {},
               std::function<void()> onDismiss = nullptr);

    void OnCreated() override { ShowDefaultButtonLabel(); }

protected:
    void OnHide() override;

private:
    void ShowDefaultButtonLabel();

    Ref<Engine::Label> _title;
    Ref<Engine::Label> _content;
    Ref<Engine::Label> _buttonLabel;
    Ref<LocalizationKey> _defaultButtonLabelKey;
    std::function<void()> _onDismiss;
};

/// The same with more room.
class InfoPopupBig final : public InfoPopup {
    ENGINE_COMPONENT(InfoPopupBig)
};

/// Ends in exactly one of its callbacks: `onConfirm` as it starts to close, or `onDismiss` once it has closed.
class ConfirmationPopup final : public PopupWindow {
    ENGINE_COMPONENT(ConfirmationPopup)

public:
    /// The buttons say No and Yes, or else Cancel and OK.
    void Setup(const std::string& title, const std::string& content, bool yesNo, std::function<void()> onConfirm,
               std::function<void()> onDismiss = nullptr);
    void Setup(const InfoPopupData& data, bool yesNo, std::function<void()> onConfirm,
               std::function<void()> onDismiss = nullptr);

    void Confirm();
    void Deny() { Back(); }

protected:
    void OnHide() override;

private:
    Ref<Engine::Label> _title, _content, _leftButton, _rightButton;
    Ref<LocalizationKey> _yes, _no, _ok, _cancel;
    std::function<void()> _onConfirm, _onDismiss;
    bool _confirmed = false;
};
