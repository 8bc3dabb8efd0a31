#pragma once
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

class ChestDataItem;

/// The home screen's way to the quests: the quest crate and its points, with an attention look when something can be
/// claimed or opened. It stays locked until the first battles of the tutorial are done.
class QuestHomeButton final : public Engine::Component {
    ENGINE_COMPONENT(QuestHomeButton)

public:
    void Setup(bool isActive, const std::shared_ptr<ChestDataItem>& questChest);
    /// The button: the quest popup, drawn from the profile.
    void OpenQuests();
    /// Locked from the start until the first tutorial battles are over, when a player has no quests yet and the quest
    /// manager has nothing to set the button up with.
    void OnEnabled() override;

private:
    Ref<Engine::SceneObject> _buttonActive, _buttonInactive;
    Ref<Engine::Button> _clickArea;
    Ref<Engine::Label> _questChestProgress;
    Ref<Engine::Image> _questChest;
    Ref<Engine::SceneObject> _locked;
};

/// Asks before a quest is skipped, free or for gems.
class SkipConfirmationPopup final : public PopupWindow {
    ENGINE_COMPONENT(SkipConfirmationPopup)

public:
    void Setup(int cost, std::function<void()> onConfirm, std::function<void()> onDismiss);
    void Confirm();
    void Deny();

private:
    Ref<Engine::Label> _content, _hardCostText;
    Ref<LocalizationKey> _freeSkipKey, _paidSkipKey;
    Ref<Engine::SceneObject> _yesSceneObject, _cancelSceneObject, _paidSkipSceneObject;
    std::function<void()> _onDismiss, _onConfirm;
};
