#pragma once
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

namespace Engine {
class InputField;
}
class ClanBadge;
class NameChanger;

/// Where the player chooses a nickname, or changes it: free up to the game data's number of changes, then bought.
class SetNamePopup final : public PopupWindow {
    ENGINE_COMPONENT(SetNamePopup)

public:
    enum class Validation { Valid = 0, TooSmall = 1, Empty = 2 };
    static constexpr int MaxLength = 16, MinLength = 3;

    static Validation IsNameValid(const std::string& name);
    void OnNickChanged();
    std::string PreSelectName() const;
    void OnConfirm();
    void BuyClick();
    void Cancel();
    void OnRandomizeNick();

    void OnStarted() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    Validation ShowValidation();
    Routine BuyNameChange();
    void FinishSetName();

    Ref<Engine::InputField> _nickInput;
    Ref<Engine::SceneObject> _confirmButton, _buyButton, _cancelButton, _nameTooSmallLabel, _nameRequired, _enterName,
        _warningNameChange;
    Ref<Engine::Label> _buyButtonLabel;
    /// The game's word for a player, which starts a proposed name in the player's language.
    Ref<LocalizationKey> _playerWord;
    bool _showedWarning = false;
    std::shared_ptr<NameChanger> _nameChanger;
};

/// The player's nickname and clan, as the menus show them.
class NickView final : public Engine::Component {
    ENGINE_COMPONENT(NickView)

public:
    void SetNick(const std::string& nick);
    void SetClan();
    void Refresh();
    void UserOnNickNameChanged(const std::string& newName) { SetNick(newName); }

    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    Ref<Engine::Label> _nickInput, _clanName;
    Ref<LocalizationKey> _newPlayerNick, _noClanKey;
    Ref<Engine::SceneObject> _clanBadgeTemplate, _clanBadgePivot;
    Ref<ClanBadge> _clanBadge;
    bool _subscribed = false;
};
