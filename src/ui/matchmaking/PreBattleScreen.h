/*
 * Declares one screen component whose parts share a single set of state: loadout cards, mode line,
 * squad panel, battle button and the way into a match. Public methods serve button presses, popup
 * callbacks and squad or connection events, while the private ones redraw parts of the screen or
 * run as coroutines. Setup is the common entry for redrawing, and the small event handlers forward
 * to it. The flags near the end decide whether Setup runs, whether it builds or just redraws, and
 * whether a squad request may start.
 */
#pragma once
#include "core/UniqueId.h"
#include "core/tasks/Task.h"
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

// Names are enough here, because the class uses these types through handles, pointers, references
// or function parameters. Code that looks inside them needs their own headers.
class BaseItem;
class CharacterDataItem;
class ConsumableDataItem;
class GameModes;
class GameModeData;
class GameRewardData;
class LoadoutMenuItem;
class LoadoutSquadMember;
class MapSceneData;
class PreBattleSquadItem;
class WeaponDataItem;
namespace AssetSystem {
class BundlesLoadTask;
}
namespace Clan {
struct PlayerStatusResponse;
struct Squad;
} // namespace Clan
namespace HandlerResponses {
struct FindMatchResponse;
struct Response;
} // namespace HandlerResponses
namespace User {
// An enum class declared this way has int as its underlying type and can be passed by value before
// its values are known. The full definition must keep that type.
enum class LoadoutSlots;
}

/// The screen before a battle: the loadouts, the mode, the squad, and the battle button, which runs its checks and
/// its advice and then finds, prepares and joins a match.
class PreBattleScreen final : public WindowBase {
    ENGINE_COMPONENT(PreBattleScreen)

public:
    // Preference keys under which the two advice counters are stored. Changing a key would lose
    // the values already saved under it.
    static constexpr const char* AdviceCountdownKey = "AdvicePopupCountdown";
    static constexpr const char* AdviceDismissCountKey = "AdvicePopupDismissCount";
    // Caps the stored count, and with it the wait: at the default interval of 4 the longest
    // countdown is (24 + 1) * 4 = 100 presses.
    static constexpr int MaxAdviceDismissCount = 24;
    static constexpr float SearchSeconds = 10;
    static constexpr float LeastSearchSeconds = 0.3f;
    static constexpr double LongestDownloadSeconds = 60;

    /// What a battle-anyway press leaves: presses that search at once, and the new dismiss count.
    struct AdviceCounters {
        int countdown = 0, dismissCount = 0;
        // Works from its arguments alone and stores nothing; BattleAnyway reads and writes the
        // preferences around it.
        static AdviceCounters AfterBattleAnyway(int dismissCount, int interval);
    };

    void Setup();
    void Refresh() { Setup(); }
    void OnUpdateLocalPlayerSquad() { Setup(); }

    // The handler of the battle button for a player who is not a squad follower. A follower's
    // button gets SetReady or no handler instead.
    void Play();
    // Skips the checks in Play, so callers must have made them or have the player's confirmation.
    void StartGame();
    void BattleAnyway();
    void ShowChangeModePopUp();
    void PlayTutorialBattle();
    void GoToStore();

    void GoToChests(int chestIndex);
    void GoToBetterWeapon(const std::shared_ptr<WeaponDataItem>& weaker,
                          const std::shared_ptr<WeaponDataItem>& stronger);
    void GoToNewWeapon(const std::shared_ptr<WeaponDataItem>& weapon);
    void GoToChar(std::shared_ptr<CharacterDataItem> character);
    void GoToConsumable(const std::shared_ptr<ConsumableDataItem>& consumable);

    // The squad panel.
    void CreateSquad();
    void LeaveSquad();
    void JoinClan();
    void ShowSquadsTip();
    void SetReady();
    // The leader is the first member of the squad, so the order of the member list carries
    // meaning.
    bool IsSquadLeader() const;
    /// In a squad, but not its leader: the leader searches for everybody.
    bool IsSquadFollower() const;
    bool ShowSquadNotReadyWarning() const;
    bool PendingSquadRequest() const { return _pendingSquadRequest; }
    void SetPendingSquadRequest(bool pending);

    // The way into a match.
    void Cancel();
    // Also reached from UpdateSquadOnList, when the player's own squad has been given a battle.
    void OnReceiveRoom(const HandlerResponses::FindMatchResponse& response);
    void CancelDownloadMap();
    void ConnectToBattleServer(const HandlerResponses::FindMatchResponse& response);
    void OnClientConnected();
    void OnConnectionError();
    bool IsSearching() const;
    /// The loadout that the automatic fill works on.
    int NewLoadoutIndex() const { return _newLoadoutIndex; }

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void RefreshState() override { Setup(); }

private:
    void RegisterEvents();
    void UnregisterEvents();
    // These handlers ignore their arguments, because Setup reads the current profile and squad
    // again. Their parameter lists must still match the events they are added to.
    void OnLevelChanged(int, Ref<GameRewardData>) { Setup(); }
    void OnSquadEvent(const std::shared_ptr<Clan::Squad>&) { Setup(); }
    void OnSquadRemoved(UniqueId) { Setup(); }

    Ref<Engine::SceneObject> InstantiateItem(Ref<Engine::SceneObject> original, Ref<Engine::SceneObject> parent) const;
    void SetupLoadOut();
    // Appends a card, so the index has to be the next free one.
    void AddLoadoutCard(int index);
    void LoadoutChanged(int index);
    void FlashFeedback(int loadoutIndex, User::LoadoutSlots slot);
    void ShowLoadoutInventory(std::shared_ptr<BaseItem> item, int index, User::LoadoutSlots slot, bool highlight);
    void NewLoadoutPurchased(int loadoutIndex);
    void AutoFillLoadout();
    Routine AutoLoadoutTask();
    void CheckTutorial();
    Routine FlashUnlocked();

    void SetupBattleButton();
    void SetupGameModeInfo(Ref<GameModeData> mode);
    /// The mode's short title and picture, and nothing chosen.
    void ShowModeLine(const GameModeData& mode);
    void ShowTutorialBattleMode();
    // True means a popup has taken over the press; false leaves it to the caller to start the
    // game.
    bool ShowAdvice();
    Routine FindMatch();
    // The response is taken by value because a coroutine keeps its parameters across waits,
    // whereas a reference could outlive the object it names.
    Routine PrepareBattle(HandlerResponses::FindMatchResponse response);
    Routine DownloadMap(Ref<MapSceneData> map);
    void OnBattleReady(const HandlerResponses::FindMatchResponse& response, Ref<MapSceneData> map, bool ready);
    void StopSearchTimer();
    Routine SearchTimer();

    void SetupSquad();
    void SetupSquadMembers(const Clan::Squad& squad);
    // Expects a button whose handlers have already been cleared, as SetupBattleButton does before
    // calling it.
    void SetupMemberBattleButton(const Clan::Squad& squad);
    void UpdateSquadMembersStatus();
    Routine CreateSquadTask();
    Routine LeaveSquadTask();
    Routine SetReadyRoutine();
    void SetOnlinePlayers();
    Routine SetOnlinePlayersRoutine();
    void ShowOnlinePlayersCount();
    void UpdatePlayerStatus(const Clan::PlayerStatusResponse&);
    void UpdateSquadOnList(const HandlerResponses::FindMatchResponse& response);

    // The base unit of the advice countdown. Following an advice waits this many presses, while
    // dismissing one waits a growing multiple of it.
    int ADVICE_POPUP_BATTLE_INTERVAL = 4;
    Ref<Engine::SceneObject> _squadMemberTemplate, _squadContent, _playersOnlineContent;
    Ref<Engine::Button> _battleButton;
    Ref<Engine::SceneObject> _battleButtonHighlightContainer;
    // The position tween is held by its base type and converted where its end point is set; with
    // another kind of tween that step is skipped.
    Ref<Engine::Tweener> _battleButtonHighlightTweenPosition, _battleButtonHighlightTweenScale;
    Ref<Engine::SceneObject> _squadLockedGroup, _squadJoinClanGroup, _squadCreateGroup, _squadActiveGroup,
        _squadLoadingGroup, _squadCreateEmpty, _squadCreateSquadList;
    Ref<Engine::SceneObject> _squadItem;
    Ref<Engine::LayoutRect> _squadListContent;
    Ref<Engine::Label> _squadLockedInfoLabel, _squadMembersLabel, _battleButtonLabel, _playersOnlineLabel;
    Ref<LocalizationKey> _battleKey, _waitingSquadLeaderKey, _playerReadyKey, _squadLockedInfoKey, _membersOnlineKey;
    InfoPopupData _squadsInfoPopup;
    Ref<GameModes> _gameModes;
    Ref<LocalizationKey> _mapDownloadNeededTitle, _couldNotFindMatch, _couldNotConnect;
    Ref<LocalizationKey> _refundError, _refundCannotJoinBattle, _refundCannotJoinSquad;
    Ref<LocalizationKey> _squadMemberNotReadyTitleKey, _squadMemberNotReadyContentKey;
    Ref<Engine::SceneObject> _loadoutItemTemplate;
    Ref<Engine::LayoutRect> _loadoutsContent;
    InfoPopupData _autoFillPopUp;
    Ref<Engine::Label> _selectedModeTitle;
    Ref<Engine::Image> _selectedModeThumb;
    Ref<Engine::Button> _changeModeButton;
    Ref<Engine::SceneObject> _tutorialBlocker, _gradientMask, _battleTutorialBlocker, _battleTutorialButton,
        _battleTutorialHand, _buyLoadoutTutorialHand;
    Ref<Engine::SceneObject> _loadingPanel;
    Ref<Engine::ScrollView> _loadoutsScrollRect;
    Ref<Engine::SceneObject> _rankedUnlockedFlash;
    Ref<LocalizationKey> _rankedModeUnlockedKey;

    // True from the first full Setup until UnregisterEvents. It stands for both the event handlers
    // and the loadout cards being in place.
    bool _initialized = false;
    // While this is set, Setup returns at once and events leave the screen as it is.
    bool _enteringMatch = false;
    bool _requestCanceled = false;
    // Shared by creating and leaving a squad, so one cannot start while the other is waiting. Set
    // it through SetPendingSquadRequest, which keeps the loading group in step.
    bool _pendingSquadRequest = false;
    // One row per team place, created once and then reused, unlike _squadItems, which is rebuilt
    // when the clan's squads are listed.
    std::vector<Ref<LoadoutSquadMember>> _squadMembersList;
    std::vector<Ref<PreBattleSquadItem>> _squadItems;
    std::shared_ptr<Framework::Task> _findMatchTask;
    std::shared_ptr<AssetSystem::BundlesLoadTask> _scenesDownloadTask;
    // A card's position is its loadout index. Below the loadout limit, the last card is the one
    // for buying.
    std::vector<Ref<LoadoutMenuItem>> _loadouts;
    // Set before AutoLoadoutTask starts, which copies it at once.
    int _newLoadoutIndex = 0;
    RoutineHandle _searchTimer, _onlinePlayersRoutine;
};
