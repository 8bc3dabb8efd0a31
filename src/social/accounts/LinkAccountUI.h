#pragma once
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"
#include "social/accounts/LinkAccount.h"
#include "ui/settings/SettingsPopup.h"

class FacebookLinkAccount;
class GooglePlayLinkAccount;
class GameCenterLinkAccount;
namespace Engine {
class InputField;
}

namespace Account {
/// Where a block may be shown.
enum class RuntimePlatform { Android = 0, IPhonePlayer = 1 };
} // namespace Account

/// A service's block in the settings: log in, link the account, switch to the linked one, or log out.
class LinkAccountUIBlockBase : public Engine::Component {
    ENGINE_COMPONENT(LinkAccountUIBlockBase)

public:
    void Login();
    void Logout();
    void LinkUser();
    void LoadLinkedUser();
    void AcceptLoadLinkedUser();
    Account::LinkAccountCore* Adapter() const { return _linkPlatform; }

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

protected:
    /// Makes the adapter on first use.
    virtual Account::LinkAccountCore* GetLinkPlatform() = 0;

private:
    void OnStateChange(Account::LinkState state);
    void OnLinkFail(Account::LinkFail cause);
    void Setup(const Account::Profile& profile);

    std::vector<Account::RuntimePlatform> _supportedPlatforms;
    SettingsPopup::SocialPlatform _socialPlatform = SettingsPopup::SocialPlatform::Facebook;
    Ref<Engine::Label> _userName, _userLevel;
    Ref<Engine::Image> _rankBadge;
    Ref<Engine::Label> _rankName;
    Ref<Engine::SceneObject> _login, _linked, _empty, _processing;
    Ref<Engine::Button> _loadAccountButton;

    Account::LinkAccountCore* _linkPlatform = nullptr;
    /// Held so that a destroyed adapter is noticed.
    Ref<Engine::Component> _adapter;
};

template <class T> class LinkAccountUIBlock : public LinkAccountUIBlockBase {
protected:
    Account::LinkAccountCore* GetLinkPlatform() override { return T::AccountInstance().operator->(); }
};

class FacebookUIBlock final : public LinkAccountUIBlock<FacebookLinkAccount> {
    ENGINE_COMPONENT(FacebookUIBlock)
};
class GooglePlayUIBlock final : public LinkAccountUIBlock<GooglePlayLinkAccount> {
    ENGINE_COMPONENT(GooglePlayUIBlock)
};
class GameCenterUIBlock final : public LinkAccountUIBlock<GameCenterLinkAccount> {
    ENGINE_COMPONENT(GameCenterUIBlock)
};

/// Asks to confirm the switch to the linked game account.
class LinkedAccountPopup final : public PopupWindow {
    ENGINE_COMPONENT(LinkedAccountPopup)

public:
    void SetButton(SettingsPopup::SocialPlatform socialPlatform, SettingsPopup::LinkedAccountMessage message);
    void Action();

    void OnCreated() override;

private:
    Ref<Engine::Button> _yesButton;
    Ref<Engine::SceneObject> _fbSocialBlock, _gPSocialBlock, _gCSocialBlock;
    Ref<Engine::SceneObject> _msgFound, _msgOverride;
    SettingsPopup::SocialPlatform _socialNetwork = SettingsPopup::SocialPlatform::Facebook;
};

/// Tells why a link was refused.
class LinkedAccountErrorPopup final : public PopupWindow {
    ENGINE_COMPONENT(LinkedAccountErrorPopup)

public:
    void SetButton(SettingsPopup::LinkedAccountErrorMessage message);

private:
    Ref<Engine::SceneObject> _msgSocial, _msgGame;
};

/// Makes the social-network and games-service adapters and lends them the player model.
class AccountPlatformLoader final : public Engine::Component, public Account::ProfileOperation {
    ENGINE_COMPONENT(AccountPlatformLoader)

public:
    Framework::TaskPtrOf<Account::Profile> RetrivePlayerProfile(UniqueId publicId) override;
    void RetriveLocalPlayerProfile(std::optional<Account::Profile>& profile) override;
    void OnAccountSynced() override;
    void ChangeCurrentPlayer(UniqueId acessToken) override;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    RoutineOf<Account::Profile> LoadProfile(UniqueId publicId);
};

/// The test dialog of the sign-in services on this device: it says plainly that no real service is involved.
class SignInTestDialog final : public PopupWindow {
    ENGINE_COMPONENT(SignInTestDialog)

public:
    /// Makes the sign-in services of this device ask through this dialog.
    static void UseForSignIn();
    void Ask(const std::string& service, std::function<void(const std::string&)> answer);
    void SignIn();
    void Decline();

    void OnCreated() override;

protected:
    void OnHide() override;

private:
    void Answer(const std::string& name);

    Ref<Engine::Label> _service;
    Ref<Engine::InputField> _name;
    std::function<void(const std::string&)> _answer;
};

/// Holding the control for five seconds asks whether to leave this game account on this device.
class ResetAccount final : public Engine::Component {
    ENGINE_COMPONENT(ResetAccount)

public:
    static constexpr float ShowTime = 5.0f;

    void StartCountDown();
    void EndCountDown() { _countDown = false; }
    void ShowResetPopup();
    bool CountingDown() const { return _countDown; }

    void OnFrame() override;

private:
    InfoPopupData _askReset;
    bool _countDown = false;
    float _timer = 0;
};

/// Reports the achievements of the ranks reached to the games service.
class AchievementManager final : public Engine::Component {
    ENGINE_COMPONENT(AchievementManager)

public:
    struct RankAchievement {
        DESCRIBED(RankAchievement)
        int _unlockedRank = 0;
        std::string _IdGameCenter, _IdGooglePlay; // NOLINT(readability-identifier-naming): the design's names

        int UnlockedRank() const { return _unlockedRank; }
        const std::string& AchievementId() const { return _IdGooglePlay; }
    };

    void OnRankChanged(int currentRank, Ref<class GameRewardData> reward);
    void SortRanks();
    const std::vector<RankAchievement>& RankAchievements() const { return _rankAchievements; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::vector<RankAchievement> _rankAchievements;
};
