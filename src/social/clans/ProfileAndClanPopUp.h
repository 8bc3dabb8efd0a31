#pragma once
#include "core/UniqueId.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

#include <memory>
#include <vector>

namespace Clan {
struct ClanProfile;
}
namespace User {
struct PublicProfile;
}
class ClanWindow;
class PlayerProfileWindow;

/// The one popup that shows a player's profile, the player's own clan inbox or a clan's page, and walks between
/// them: from a profile to its clan, from a clan to a member, and back.
class ProfileAndClanPopUp final : public PopupWindow {
    ENGINE_COMPONENT(ProfileAndClanPopUp)

public:
    enum class ProfileAndClanPopUpState { None = 0, Profile = 1, Clan = 2 };
    using State = ProfileAndClanPopUpState;
    using ProfilePtr = std::shared_ptr<User::PublicProfile>;
    using ClanPtr = std::shared_ptr<Clan::ClanProfile>;

    void ShowProfile(UniqueId profileId);
    void ShowProfile(ProfilePtr profile);
    void ShowInbox(ProfilePtr profile);
    void ShowClan(UniqueId clanId);
    void ShowClan(ClanPtr clanProfile);
    void SetClanDirty() { _clanDirty = true; }
    void BackToLastWindow();
    void CheckBackState();
    void ShowFeedback(const std::string& text);
    void DisableFeedbackObject();
    void RefreshMessageButton();

    State CurrentState() const { return _currentState; }
    State LastState() const { return _lastState; }
    bool IsLoading() const;
    size_t VisitedCount() const { return _profilesVisited ? _profilesVisited->size() : 0; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Enter(State state);
    void SetLoading(bool loading);
    void ShowTitle(const Ref<LocalizationKey>& key);
    /// Shows a profile that is at hand, on its profile tab or on its clan inbox.
    void OpenPlayerWindow(ProfilePtr profile, bool profileTab);
    Routine ShowProfileRoutine(UniqueId profileId, int fetch);
    Routine ShowClanRoutine(UniqueId clanId, int fetch);

    Ref<PlayerProfileWindow> _playerProfileWindow;
    Ref<ClanWindow> _clanWindow;
    Ref<Engine::SceneObject> _backButton;
    Ref<LocalizationKey> _clanTitle, _playerProfileTitle;
    Ref<Engine::Label> _title;
    Ref<Engine::SceneObject> _loading;
    Ref<Engine::Label> _feedback;
    Ref<Engine::Tweener> _feedbackTweenPosition, _feedbackTweenAlpha;

    std::optional<std::vector<ProfilePtr>> _profilesVisited;
    UniqueId _loadedClanId;
    ClanPtr _clanProfile;
    ProfilePtr _currentProfile;
    bool _clanDirty = false;
    State _currentState = State::None, _lastState = State::None;
    /// Numbers the fetches, so that an answer overtaken by a later show is dropped.
    int _fetch = 0;
};
