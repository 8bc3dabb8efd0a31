#pragma once
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class CharacterData;
class ChestDataItem;
class PendingChest;

/// The home window: a hero on the stage, the chest area, the battle and quests buttons, and the checks made each
/// time the player comes home (tutorial, name, pending chests, a league promotion).
class HomeScreen final : public WindowBase {
    ENGINE_COMPONENT(HomeScreen)

public:
    static constexpr const char* AskNotificationSaveKey = "AskNotification";
    static constexpr const char* AskNotificationNotSetValue = "NOT-SET";
    static constexpr const char* AskNotificationSetValue = "SET";
    static constexpr int AskAgainHours = 8;
    static constexpr float LeagueUpDelay = 0.8f;

    void OpenPreBattle();
    void OpenQuests();

    void SetHomeCharacter();
    void UpdateSpawnedCharacter();
    void ClearCharacterPreview();
    void CheckTutorialIndicator();
    void CheckPendingChests();
    void CheckPendingLeagueUp();
    void OnChestSlotChanged(const std::shared_ptr<ChestDataItem>&) {}

    /// Asks the device for leave to notify, once; a stored date and count postpone the question.
    Routine CheckAskNotification();

protected:
    void Init() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void RefreshState() override;

private:
    void PlacePreview(const CharacterData& character);
    Routine DisplayLeagueUp(int league);
    Routine OpenPendingChest(std::shared_ptr<PendingChest> pending, std::shared_ptr<ChestDataItem> chestItem);
    void DisplayAskNotificationDialog(int previousCount);

    Ref<Engine::SceneObject> _topPlayersHome;
    Ref<Engine::SceneObject> _tutorialBattle, _tutorialBlocker, _tutorialBlockerMenu, _fullScreenBlocker;
    Ref<Engine::SceneObject> _freeAndVictoryChests;
    InfoPopupData _askNotification;
    Ref<Engine::SceneObject> _homeSceneCharacterPivot;
    Ref<Engine::Label> _heroName, _heroFaction;
    Ref<LocalizationKey> _pendingCrateKey, _pendingCratePurchasedDescriptionKey, _pendingCrateRegularDescriptionKey,
        _pendingCrateOpenNowKey;
};
