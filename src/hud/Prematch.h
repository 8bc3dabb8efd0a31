#pragma once
#include "core/UniqueId.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

class CharacterDataItem;
class ClanBadge;
class PlayerController;
class WeaponDataItem;

/// A player's card before the match: hero, level, name and clan.
class PlayerStatsPreview final : public Engine::Component {
    ENGINE_COMPONENT(PlayerStatsPreview)

public:
    void UpdateUI(Ref<PlayerController> player, int rankingPos);
    void UpdateUINoPlayer();
    void ChangeCharacter(const std::shared_ptr<CharacterDataItem>& characterItem);
    /// Also refills the card while it shows the silhouette.
    void ChangeCharacterEvent(const std::shared_ptr<CharacterDataItem>& characterItem);
    void ChangePrimaryWeapon(const std::shared_ptr<WeaponDataItem>& weapon);
    void SetLocalPlayerSilhoutte();
    void SetPlayerAliveState(bool alive);

    void OnDestroyed() override;

private:
    void Follow(Ref<PlayerController> player);
    void OnDied(Ref<PlayerController>) { SetPlayerAliveState(false); }
    void OnRespawn() { SetPlayerAliveState(true); }

    /// On a final screen the dead are not greyed.
    bool _isFinalScreen = false;
    Ref<Engine::Label> _ranking;
    Ref<Engine::Image> _playerThumb, _playerThumbBig;
    Ref<Engine::Label> _playerLevel, _characterName;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::Label> _name, _clanName;
    Ref<LocalizationKey> _noClan;
    /// What a player who has chosen no name is called: the local one, and any other.
    Ref<LocalizationKey> _youKey, _unnamedKey;
    Ref<Engine::Image> _weapon, _weaponThumb, _rank;
    Ref<Engine::Label> _kills, _deaths, _score, _trophies, _trophiesDelta;
    Color _localPlayerBgColor, _regularPlayerBgColor;
    Ref<Engine::Image> _playerBg;
    std::vector<Ref<Engine::Image>> _imagesToBw;
    Ref<Engine::Material> _bw;
    std::vector<Ref<Engine::Graphic>> _imagesToGray;
    Color _alive, _dead;
    Ref<Engine::SceneObject> _waitingPanel, _infoPanel;
    Ref<Engine::Sprite> _silhouette;

    Ref<PlayerController> _player;
    int _rankingPos = -1;
};

/// Covers the HUD until the match starts: a waiting text, the cards of the local team, then the countdown.
class Prematch final : public Engine::Component {
    ENGINE_COMPONENT(Prematch)

public:
    /// From 0 or less it shows the HUD at once.
    void CountDownStart(int startFrom);
    /// Once the local player is in the arena: the cards and the ground under them go, and what is left of the wait
    /// and the countdown runs over the arena.
    void DisableAllies();
    void ActiveStateMessage(bool shown);
    void UpdateUI();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnPlayerEntered(Ref<PlayerController> player);
    void OnPlayerLeft(Ref<PlayerController> player);
    void OnLocalPlayerSet(Ref<PlayerController>) { UpdateUI(); }
    Routine CountDown(int from);

    Ref<Engine::Label> _state, _countDown;
    std::vector<Ref<PlayerStatsPreview>> _allies;
    Ref<Engine::SceneObject> _hud, _ground;
    Ref<LocalizationKey> _waiting, _startsIn;
};

/// One player's card on the HUD's top bar.
class InGameTopBarCardController final : public Engine::Component {
    ENGINE_COMPONENT(InGameTopBarCardController)

public:
    void Refresh(Ref<PlayerController> player);
    void InitUltimateCountdown(float time);
    void StartUltimate();
    void EndUltimate();
    Ref<PlayerController> Player() const { return _player; }

    void OnFrame() override;

private:
    Ref<Engine::AlphaGroup> _rootCanvasGroup;
    Ref<Engine::SceneObject> _ultimateBg, _ultimateCountdownGFX, _ultimateActiveGFX;
    Ref<Engine::Image> _characterIcon;
    Ref<Engine::Label> _characterLevelLabel, _ultimateCountdownLabel;
    Ref<Engine::SceneObject> _localPlayerTag;

    Ref<PlayerController> _player;
    float _timer = 0, _lastAlpha = -1;
    int _lastCharacterLevel = -1;
    UniqueId _lastCharacterId;
};

/// The top bar: the local team on the left, the other on the right.
class TopBarPlayersHud final : public Engine::Component {
    ENGINE_COMPONENT(TopBarPlayersHud)

public:
    void Refresh();
    Ref<InGameTopBarCardController> GetCardController(uint32_t ownerId) const;
    void InitUltimateCountdown(float time, uint32_t ownerId);
    void StartUltimate(uint32_t ownerId);
    void EndUltimate(uint32_t ownerId);

private:
    std::vector<Ref<InGameTopBarCardController>> _leftTeamPlayers, _rightTeamPlayers;
};
