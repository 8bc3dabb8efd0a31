#pragma once
#include "base/Event.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

class ClanBadge;
class CollectibleItemData;
class LoadoutMenuItem;
class PlayerController;
namespace Engine {
class PointerArea;
}
namespace User {
struct Loadout;
}

/// Names who eliminated the local player, and with what.
class KillerPanelController final : public Engine::Component {
    ENGINE_COMPONENT(KillerPanelController)

public:
    void Setup(Ref<PlayerController> killedBy, Ref<CollectibleItemData> itemData);

private:
    Ref<Engine::Label> _killerName;
    Ref<ClanBadge> _killerClanBadge;
    Ref<Engine::Label> _killerClanName;
    Ref<LocalizationKey> _noClanKey;
    Ref<Engine::SceneObject> _weaponGroup, _silencer;
    Ref<Engine::Label> _weaponName, _weaponLevel;
    Ref<Engine::Image> _weaponThumb;
    Ref<Engine::SceneObject> _characterGroup;
    Ref<Engine::Label> _characterName, _characterLevel;
    Ref<Engine::Image> _characterThumb;
    Ref<Engine::SceneObject> _powerUpGroup;
    Ref<Engine::Label> _powerUpName, _playerLevel;
    Ref<Engine::Image> _powerUpThumb;
};

/// One loadout on the spawn screen, with the wait before it may be used again.
class LoadoutSpawnItem final : public Engine::Component {
    ENGINE_COMPONENT(LoadoutSpawnItem)

public:
    Event<Ref<LoadoutSpawnItem>> EventSelected;

    void Setup(std::shared_ptr<User::Loadout> loadout, int loadoutIndex, bool ready);
    void UpdateWaitingState(bool state, float timer, float fullTime);
    void SetupGetMoreLoadouts(bool enable);
    /// Rings the loadout that goes in by itself: at the deploy, or at the respawn once its wait is over.
    void ShowChosen(bool chosen);
    void Selected();
    void MarkNotFound() {}
    const std::shared_ptr<User::Loadout>& GetLoadout() const { return _loadout; }
    bool Waiting() const { return _waitPanel->ActiveSelf(); }

    void OnStarted() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    Ref<LoadoutMenuItem> _loadoutItem;
    Ref<Engine::SceneObject> _waitPanel;
    Ref<Engine::Label> _waitTime;
    Ref<Engine::Image> _waitFill;
    Ref<Engine::Label> _respawnNowHardCost, _currentHard;
    Ref<Engine::SceneObject> _getMoreLoadoutsPanel, _hint;
    Ref<Engine::SceneObject> _chosen;

    std::shared_ptr<User::Loadout> _loadout;
    float _showHintTimer = 0;
    bool _showingHint = false, _isTutorialMatch = false;
};

/// Shown while the local player is out: the loadouts to come back with, and who eliminated them.
class SpawnScreen final : public Engine::Component {
    ENGINE_COMPONENT(SpawnScreen)

public:
    void Init(Ref<PlayerController> player);
    void SetEliminatedBy(Ref<PlayerController> player, Ref<CollectibleItemData> data);
    void LoadoutSelected(Ref<LoadoutSpawnItem> card);
    void SpawnNow(const std::shared_ptr<User::Loadout>& loadout);
    void CheckLoadoutChanged(bool) {}

    void OnStarted() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    int IndexOf(const std::shared_ptr<User::Loadout>& loadout) const;
    Routine Reveal(float delay);
    void OnMatchEnded(const struct MatchEndInfoMessage&);
    void ShowAutoDeploy(const std::shared_ptr<User::Loadout>& current);

    Ref<Engine::SceneObject> _loadoutSpawnItemTemplate, _loadoutPanel, _loadoutContent, _content, _blockPanel;
    Ref<KillerPanelController> _killedByPanel;
    /// Over the scoreboard's button, which it opens while the match runs.
    Ref<Engine::PointerArea> _rankingButton;
    Ref<Engine::ScrollView> _scroll;
    Ref<Engine::Label> _autoDeploy;
    Ref<LocalizationKey> _autoDeployKey;

    Ref<PlayerController> _player;
    std::vector<Ref<LoadoutSpawnItem>> _loadouts;
};
