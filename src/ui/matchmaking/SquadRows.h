#pragma once
#include "core/UniqueId.h"
#include "presentation/shell/UiTypes.h"

class WeaponDataItem;
namespace Clan {
struct Squad;
struct SquadMember;
} // namespace Clan

/// One place of the player's squad: a member with name, trophies, rank and ready mark, or a place that waits.
class LoadoutSquadMember final : public Engine::Component {
    ENGINE_COMPONENT(LoadoutSquadMember)

public:
    static constexpr const char* Idle = "idle";

    /// Null for a free place.
    void Setup(const Clan::SquadMember* member, bool isLeader);
    /// Anything but "idle" counts as ready.
    void SetReadyStatus(const std::string& status);

private:
    Ref<Engine::SceneObject> _squadMemberGroup, _waitingForPlayerGroup;
    Ref<Engine::Label> _playerNameLabel;
    Color _playerNameColor = Color::White, _friendNameColor = Color::White;
    Ref<Engine::Label> _trophyAmountLabel;
    Ref<Engine::SceneObject> _squadLeaderObject;
    Ref<Engine::Image> _rankImage;
    Ref<Engine::SceneObject> _readyGroup, _notReadyGroup;
};

/// A weapon of a loadout in one row: picture, name, category and power, each where the row has it.
class LoadoutWeaponItem final : public Engine::Component {
    ENGINE_COMPONENT(LoadoutWeaponItem)

public:
    void Setup(const std::shared_ptr<WeaponDataItem>& weapon);

private:
    Ref<Engine::Image> _thumbActive;
    Ref<Engine::Label> _nameActive, _categoryActive, _powerActive;
};

/// A squad of the player's clan, with a dot for each place and a button to join it.
class PreBattleSquadItem final : public Engine::Component {
    ENGINE_COMPONENT(PreBattleSquadItem)

public:
    static constexpr int FullSquad = 4;
    static constexpr const char* OutOfMatch = "offgame";
    static constexpr const char* JoinRefused = "ZRV-500";

    void Setup(const Clan::Squad& squad);
    void JoinSquad();
    UniqueId SquadId() const { return _squadId; }

private:
    Routine JoinSquadRoutine();

    Ref<Engine::Label> _squadTitle;
    Ref<LocalizationKey> _squadTitleKey;
    std::vector<Ref<Engine::Image>> _members;
    Color _emptyColor = Color::Grey, _filledColor = Color::White;
    Ref<Engine::Button> _join;
    Ref<Engine::Label> _full;
    Ref<Engine::SceneObject> _inBattleLabel, _joinButtonFrame;
    Ref<Engine::Image> _bg;
    Color _bgActiveColor = Color::White, _bgDisabledColor = Color::Grey;
    Ref<LocalizationKey> _joinSquadErrorTitle, _joinSquadErrorDescription;
    UniqueId _squadId;
};
