#pragma once
#include "base/Enum.h"
#include "base/Event.h"
#include "core/UniqueId.h"
#include "presentation/shell/TabButton.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

namespace User {
struct PublicProfile;
}
namespace Engine {
class Slider;
}
class ClanBadge;
class InboxController;
class LeagueBadgeController;
class LoadoutMenuItem;

/// The profile page's tabs: the player's profile, and their own clan inbox.
enum class ProfileTab { Profile = 0, Inbox = 1 };
ENUM_NAMES(ProfileTab, Profile, Inbox)

/// One look of a profile tab's button: shown exactly while it is told it is not selected.
class TabPlayerProfile final : public TabButton<ProfileTab> {
    ENGINE_COMPONENT(TabPlayerProfile)

public:
    void Selected(bool selected) override;
};

/// A player's profile in the profile popup: name, rank, clan, trophies, seasons, statistics and loadouts, with the
/// clan actions that the local player may take on that player, and the own inbox as a second tab.
class PlayerProfileWindow final : public Engine::Component, public ITabListener<ProfileTab> {
    ENGINE_COMPONENT(PlayerProfileWindow)

public:
    using ProfileTab = ::ProfileTab;

    Event<UniqueId> EventClanSelected;
    /// A promotion, demotion or kick has changed the clan.
    Event<> ClanDirty;
    Event<std::string> EventFeedback;

    void Open(std::shared_ptr<User::PublicProfile> profile, bool isProfileTab);
    void Close();
    void SelectTab(ProfileTab tab) override;
    ProfileTab CurrentTab() const { return _currentTab; }
    const std::shared_ptr<User::PublicProfile>& Shown() const { return _profile; }

    void VisitClan() { EventClanSelected.Raise(_clanId); }
    void InviteVisitClan(UniqueId clanId) { EventClanSelected.Raise(clanId); }
    void FindClan();
    void EditName();
    void InvitePlayer();
    void PromotePlayer();
    void DemotePlayer();
    void KickPlayer();
    void KickPlayerConfirmation();
    void SetLoadoouts(int start);
    void SetLoadoouts1() { SetLoadoouts(0); }
    void SetLoadoouts4() { SetLoadoouts(3); }
    void NickChanged(const std::string& nick);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    bool IsOwn() const;
    void ShowRank();
    void ShowClan();
    void ShowClanActions();
    void ShowRankActions();
    void ShowSeasons();
    void ShowStatistics();
    void ShowLoadouts();
    void Feedback(const Ref<LocalizationKey>& key);
    Routine InvitePlayerTask();
    Routine PromotePlayerTask() { return ChangeSeniority(true); }
    Routine DemotePlayerTask() { return ChangeSeniority(false); }
    Routine ChangeSeniority(bool promote);
    Routine KickPlayerTask();

    Ref<Engine::SceneObject> _panel;
    Ref<Engine::ScrollView> _scrollRect;
    Ref<Engine::SceneObject> _profilePanel;
    Ref<Engine::Label> _playerName;
    Ref<Engine::SceneObject> _editName;
    Ref<Engine::Label> _reachMinLvlClanLabel;
    Ref<Engine::Image> _currentRank, _nextRank;
    Ref<Engine::Label> _playerScore;
    Ref<Engine::Slider> _scoreSlider;
    Ref<Engine::Label> _clanName, _clanRank;
    Ref<LocalizationKey> _noClanKey, _reachMinLvlClanKey, _newPlayerNick, _confirmKickClanMemberTitleKey,
        _confirmKickClanMemberBodyKey, _kickKey, _promoteKey, _demoteKey, _mailboxFull, _inviteSent, _reachTrophiesKey;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::Label> _trophies;
    Ref<LeagueBadgeController> _leagueBadge;
    Ref<Engine::Label> _leagueLabel;
    Ref<Engine::Button> _visit, _find, _invite, _promote, _demote, _kick;
    Ref<Engine::SceneObject> _leaguePanel;
    Ref<Engine::LayoutRect> _leaguePanelTransform;
    Ref<Engine::SceneObject> _currentSeasonPanel, _blockedCurrentSeasonPanel, _reachTrophiesPart1, _reachTrophiesImage,
        _reachTrophiesPart2, _playMatchToStartSeasonPanel, _lastSeasonPanel, _bestSeasonPanel;
    float _smallHeight = 360, _bigHeight = 640;
    Ref<Engine::Label> _reachTrophies, _seasonHighest, _currentSeasonEndsIn, _lastSeasonTrophies, _bestSeasonTrophies;
    Ref<LeagueBadgeController> _currentSeasonLeagueBadge, _lastSeasonLeagueBadge, _bestSeasonLeagueBadge;
    Ref<Engine::SceneObject> _statsPanel;
    Ref<Engine::Label> _killsStat, _deathsStat, _matchesStat, _scoreStat, _victoriesStat, _losesStat;
    Ref<Engine::SceneObject> _loadoutPanel;
    Ref<Engine::Label> _tab1Text, _tab2Text;
    Ref<Engine::SceneObject> _tab2;
    std::vector<Ref<LoadoutMenuItem>> _loadoutItems;
    Ref<Engine::Toggle> _tab1Toggle, _tab2Toggle;
    Ref<Engine::SceneObject> _playerLevelPanel;
    /// The own account's links and reset, on the own profile's first tab.
    Ref<Engine::SceneObject> _tabsPanel, _inboxPanel, _inboxAlertIcon;
    Ref<InboxController> _inboxController;
    Ref<Engine::LayoutRect> _viewportTransform;
    /// The viewport's top edge below the page's: room for the tab bar on the own profile.
    float _ownViewportTop = -200, _otherViewportTop = -40;
    std::vector<Ref<TabPlayerProfile>> _listTabButtonsSelected, _listTabButtonsNotSelected;

    UniqueId _clanId;
    ProfileTab _currentTab = ProfileTab::Profile;
    std::shared_ptr<User::PublicProfile> _profile;
};
