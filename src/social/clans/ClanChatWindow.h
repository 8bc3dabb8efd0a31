/*
 * Declares the clan screen, which shows the player's clan, the clan search and the clan chest
 * behind three tabs, along with the tab button and search row it uses. The window is the data
 * source of its own recycling lists, so what it keeps about the clan, its members, the search
 * results and the chest is the data behind their rows. Work that waits for the server is declared
 * as private routines, next to plain methods for user actions. Squad handling and the message
 * cooldown share the same window state.
 */
#pragma once
#include "base/DateTime.h"
#include "base/Event.h"
#include "core/UniqueId.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/TabButton.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"
#include "server/api/Responses.h"

#include <memory>
#include <optional>

namespace Clan {
struct ClanProfile;
struct ClanChestMember;
struct Membership;
struct PlayerStatusResponse;
struct Squad;
} // namespace Clan
namespace Framework {
// Naming the template is enough here, because this header uses it just inside a shared_ptr
// parameter.
template <class TResult> class TaskOf;
}
namespace Engine {
class InputField;
class Slider;
} // namespace Engine
class ChestData;
class ClanBadge;
class ClanMemberItem;
class IClanSquadRows;
class MessageClan;

/// The clan screen's tabs.
enum class ClanTabs { Clan = 0, Search = 1, Chest = 2 };
// Repeats the names of the enum above, so a tab added there has to be added here as well.
ENUM_NAMES(ClanTabs, Clan, Search, Chest)

/// One of the two looks of a clan screen tab: it hides itself when told that it is selected.
class ClanTabButton final : public TabButton<ClanTabs> {
    ENGINE_COMPONENT(ClanTabButton)

public:
    void Selected(bool selected) override;
};

/// A clan in the search results.
class SearchClanItem final : public Engine::ListCell {
    ENGINE_COMPONENT(SearchClanItem)

public:
    // Carries the clan's id and not its record, which is also what
    // ClanChatWindow::SearchedClanSelected takes.
    Event<UniqueId> EventClanSelected;

    // The parameter is a type nested in the response, and a nested type cannot be forward
    // declared. This is why the header includes the full responses header.
    void Setup(const HandlerResponses::SerachClansResponse::Clan& clan);
    void OpenClan();

private:
    Ref<Engine::Label> _name, _membersCount, _trophies;
    Ref<ClanBadge> _clanBadge;
    UniqueId _clanId;
};

/// The clan screen: the player's clan with its members, the search for clans, and the weekly clan chest.
class ClanChatWindow final : public WindowBase, public Engine::IListSource, public ITabListener<ClanTabs> {
    ENGINE_COMPONENT(ClanChatWindow)

public:
    using ClanTabs = ::ClanTabs;

    /// One row of the chest list: a contributor, a member who did not take part, or a heading.
    struct ClanChestParticipationgListItem {
        // Null unless the maker of the row sets it, so code that reads a row should look at the
        // heading flags before using the member. The two heading flags correspond to the arguments
        // of the heading overload of ClanMemberItem::Setup.
        std::shared_ptr<Clan::ClanChestMember> member;
        bool participating = false, paricipatingHeader = false, notParicipatingHeader = false;
    };

    void SelectTab(ClanTabs tab) override;
    /// The header's back button.
    void GoBack();

    // Ways in for other screens: the clan screen itself, and the profile popup on another player's profile.
    void ShowScreen();
    void OpenProfile(UniqueId publicId);
    ClanTabs CurrentTab() const { return _currentTab; }
    void Refresh();

    // One source answers for the member, search and chest lists, and the `list` argument is what
    // tells the three apart. The count given here bounds the dataIndex of the two calls below, so
    // both have to read the same container as this one for a given list.
    int GetNumberOfCells(Engine::RecyclingList& list) override;
    float GetCellViewSize(Engine::RecyclingList& list, int dataIndex) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;

    // The clan tab.
    void GetClanInfo();
    void SelectedProfile(UniqueId publicId);
    void ViewClanInfo();
    void SettingsButton();
    void LeaveClan();
    void LeaveClanConfirmation();
    // Inside this class the method's name hides the global popup class of the same name, so the
    // class has to be written as ::MessageClan.
    void MessageClan();
    void RefreshMessageButton();

    // The search tab.
    void SearchClanButton();
    void Search(const std::string& searchTerm);
    void SearchClan();
    void CreateClan();
    void SearchedClanSelected(UniqueId clanId);

    // The chest tab.
    DateTime StartContributionDateTime() const;
    DateTime EndContributionDateTime() const;
    void CheckRefreshChest();
    void RefreshChest();
    void ShowChestInfo();
    void OpenChest();

    // Squads in the clan chat.
    void JoinSquad(const std::shared_ptr<Clan::Squad>& squad);

    // Null means that no chest list is held, which differs from a list with no rows. The pointer
    // leads into the window's own optional, so it must not be kept across a change of
    // _chestMembers.
    const std::vector<ClanChestParticipationgListItem>* ChestMembers() const {
        return _chestMembers ? &*_chestMembers : nullptr;
    }
    int CurrentChestLevel() const { return _currentChestLevel; }
    bool ClanNeedsUpdating() const { return _clanNeedUpdating; }

protected:
    void Init() override;
    void Finish() override;
    void Show() override;
    void RefreshState() override;

    void OnStarted() override;
    void OnFrame() override;

private:
    bool InClan() const;
    bool RankAllowed() const;
    void ShowNoClan(bool hideLoading);
    void ShowLockLabel();
    void SetTabButtons(ClanTabs tab);
    void UpdateClanNext();
    void ClanChanged();
    void UpdatePlayerStatus(const Clan::PlayerStatusResponse& status);
    std::string ClanTypeToString(const Clan::ClanProfile& clan) const;
    void ReloadList(const Ref<Engine::RecyclingList>& list);

    void SetUpClanChat();
    // A Routine can suspend while a request is under way, as ClanWindow's Leave and Join do. The
    // clan, the tab or the player's membership may have changed by the time it resumes, so check
    // again whatever was read before the wait.
    Routine ClanInfoRoutine();
    void FillHeader();
    void LoadCooldown();
    void TickCooldown();
    Routine LeaveRoutine();

    void SetUpSearch();
    Routine SuggestClans();
    // A coroutine stores a reference parameter as a reference, not as a copy. The string passed in
    // therefore has to outlive the routine, or be copied before its first suspension.
    Routine SearchClanTerm(const std::string& searchTerm);
    /// The clans of a search or suggestion, on the search page.
    Routine
    ShowFoundClans(std::shared_ptr<Framework::TaskOf<std::shared_ptr<HandlerResponses::SerachClansResponse>>> request);

    void SetUpClanChest();
    void FillChest();
    void ShowStartCountdown(bool start);
    void TickChestCountdown();
    // Writing `class` here also declares ChestDataItem, in the global namespace, so no separate
    // forward declaration is needed.
    std::shared_ptr<class ChestDataItem> ChestItem() const;
    Routine OpenClanChest();

    void CreatedSquad(const std::shared_ptr<Clan::Squad>& squad);
    void JoinedSquad(std::shared_ptr<Clan::Squad> squad);
    void LeftSquad(const std::shared_ptr<Clan::Squad>& squad);
    void ChangeSquadMode(std::shared_ptr<Clan::Squad> squad);
    void FoundSquadMatch(const HandlerResponses::FindMatchResponse& match);
    void RemoveSquad(UniqueId squadId);
    Routine JoinSquadRoutine(UniqueId squadId);
    IClanSquadRows* SquadRows() const;

    // The window and its tabs.
    Ref<Engine::SceneObject> _clanPanel, _searchPanel, _chestPanel, _loadingPanel, _noClanPanel, _lockedPanel,
        _needToJoinClanLabel;
    Ref<Engine::Label> _minLevel;
    Ref<LocalizationKey> _minLevelKey;
    std::vector<Ref<ClanTabButton>> _listTabButtonsSelected, _listTabButtonsNotSelected;
    Ref<Engine::Component> _messagesController;
    Ref<Engine::RecyclingList> _memberList, _searchList, _chestList;
    // Both are rows of the same class: ClanMemberItem has one Setup for members, one for chest
    // contributions and one for headings.
    Ref<ClanMemberItem> _listItemMember, _chestContributionMembers;
    Ref<SearchClanItem> _listItem;

    // The clan tab.
    Ref<Engine::Label> _clanName, _clanTrophies;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::Label> _description, _minimumTrophies, _clanType;
    Ref<LocalizationKey> _clanTypeOpen, _clanTypeClosed, _clanTypeInviteOnly;
    Ref<Engine::Label> _country, _membersCount;
    Ref<Engine::SceneObject> _clanInfo, _memberListObject;
    Ref<Engine::SceneObject> _settingsButton, _leaveButton;
    Ref<Engine::Button> _messageButton;
    Ref<Engine::Label> _messageCooldown;
    Ref<LocalizationKey> _messageCooldownKey, _confirmLeaveClanTitleKey, _confirmLeaveClanBodyKey;

    // The search tab.
    Ref<Engine::InputField> _searchField;
    Ref<Engine::SceneObject> _newClanSearchPanel;

    // The chest tab.
    Ref<Engine::SceneObject> _chestContributionPanel, _chestWaitingPanel, _chestRewardPanel;
    Ref<Engine::Slider> _currentContributionSlider;
    Ref<Engine::Label> _currentContribution, _chestLevel, _totalContribution;
    Ref<LocalizationKey> _chestLevelKey, _totalKillsKey;
    Ref<Engine::Label> _endsIn, _startsIn;
    Ref<Engine::SceneObject> _endsInObject, _startsInObject;
    Ref<Engine::Label> _resultsLabel;
    Ref<LocalizationKey> _currentresultsKey, _lastResultsKey;
    Ref<Engine::SceneObject> _noPrizeWarning, _openChestButton;
    Ref<ChestData> _clanChestData;
    Ref<Engine::Label> _chestLevelInClanWindow, _chestLevelInLastClanWindow, _chestContributionInClanWindow;
    Ref<Engine::Slider> _chestCurrentContributionSliderInClanWindow;
    Ref<Engine::Label> _chestEndsInClanWindow, _chestStartsInClanWindow;
    Ref<Engine::SceneObject> _chestEndsInClanWindowObject, _chestStartsInClanWindowObject;
    Ref<LocalizationKey> _chestRewardTitleKey, _chestRewardKey;

    // Squads.
    Ref<LocalizationKey> _joinSquadErrorTitle, _joinSquadErrorDescription;
    Ref<LocalizationKey> _squadNotificationTitleKey, _squadNotificationMessageKey, _squadNotificationActionLabel;

    ClanTabs _currentTab = ClanTabs::Clan;
    bool _clanNeedUpdating = true;
    // Null until a clan is held, so check it before use.
    std::shared_ptr<Clan::ClanProfile> _clan;
    // The optional keeps "no member list held" apart from a list without members.
    std::optional<std::vector<Clan::Membership>> _members;
    // Held by value, so the found clans outlive the response they came in.
    std::vector<HandlerResponses::SerachClansResponse::Clan> _searchedClans;
    std::optional<std::vector<ClanChestParticipationgListItem>> _chestMembers;
    // Starts at -1, which tells "no level known yet" from level 0.
    int _currentChestLevel = -1;
    DateTime _contributionStartInDate, _contributionEndsInDate;
    DateTime _lastSentMessageDate;
    // ClanWindow keeps the same pair of fields. There the flag is worked out from the date with
    // ClanRules::CooldownLeft, and the two have to be refreshed together.
    bool _isInclanMessageCooldown = false;
    RoutineHandle _suggestClans;
    Ref<::MessageClan> _messageClan;
    /// At most one clan fetch at a time.
    bool _fetchingClan = false;
};
