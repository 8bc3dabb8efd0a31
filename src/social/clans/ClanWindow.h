#pragma once
#include "base/DateTime.h"
#include "base/Event.h"
#include "core/UniqueId.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

namespace Clan {
struct ClanProfile;
struct Membership;
enum class PlayerStatus;
} // namespace Clan
class ClanBadge;
class LeagueBadgeController;

/// A clan's member as a row: on the clan page, and in the clan chest's list of contributions.
class ClanMemberItem final : public Engine::ListCell {
    ENGINE_COMPONENT(ClanMemberItem)

public:
    Event<UniqueId> EventProfileSelected;

    void Setup(const Clan::Membership& membership, int position);
    /// A contribution to the clan chest.
    void Setup(const std::string& name, int kills, int position, UniqueId publicId);
    /// The heading of those who took part, or of those who did not.
    void Setup(bool participatingHeader, bool notParticipatingHeader);
    void SetStatus(Clan::PlayerStatus status, DateTime lastLogin);
    /// Bound to the row's button.
    void OpenProfile() { EventProfileSelected.Raise(_playerPublicId); }

private:
    void Highlight(UniqueId publicId);

    Ref<Engine::SceneObject> _selfHighlight, _backGround;
    Ref<Engine::Label> _position;
    Color _colorOnline, _colorOffline, _colorIngame;
    Ref<Engine::Image> _rank;
    Ref<Engine::Label> _name, _clanMembership;
    Ref<LeagueBadgeController> _leagueBadge;
    Ref<Engine::Label> _trophies;
    Ref<Engine::SceneObject> _noPrizeWarning;
    Ref<Engine::Label> _playerStatus;
    Ref<LocalizationKey> _onlineText, _offlineText, _ingameText;
    Ref<Engine::Image> _statusIndicator;
    Ref<Engine::SceneObject> _member, _participatingHeader, _notParticipatingHeader;
    Ref<Engine::Button> _button;

    UniqueId _playerPublicId;
};

/// One clan's page in the profile popup: what it is, who is in it, and what the player may do about it.
class ClanWindow final : public Engine::Component, public Engine::IListSource {
    ENGINE_COMPONENT(ClanWindow)

public:
    Event<UniqueId> EventProfileSelected;

    void Open(std::shared_ptr<Clan::ClanProfile> clan);
    void Close();
    const std::shared_ptr<Clan::ClanProfile>& ShownClan() const { return _clan; }
    void RefreshMessageButton();

    int GetNumberOfCells(Engine::RecyclingList& list) override;
    float GetCellViewSize(Engine::RecyclingList& list, int dataIndex) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;

    void SettingsButton();
    void LeaveClanConfirmation();
    void LeaveClan();
    void JoinClan();
    void MessageClan();

    void OnFrame() override;

private:
    void ShowButtons();
    bool MayJoin() const;
    void ProfileSelected(UniqueId publicId) { EventProfileSelected.Raise(publicId); }
    void ShowCooldown();
    Routine Leave();
    Routine Join();

    Ref<Engine::SceneObject> _panel;
    Ref<Engine::Label> _clanName;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::Label> _clanScore, _description, _minimumTrophies, _clanType;
    Ref<LocalizationKey> _clanTypeOpen, _clanTypeClosed, _clanTypeInviteOnly;
    Ref<Engine::Label> _country, _membersCount;
    Ref<ClanMemberItem> _listItem;
    Ref<Engine::RecyclingList> _list;
    Ref<Engine::SceneObject> _settingsButton;
    Ref<Engine::Button> _messageButton;
    Ref<Engine::Label> _messageCooldown;
    Ref<LocalizationKey> _messageCooldownKey;
    Ref<Engine::SceneObject> _leaveButton, _joinButton;
    Ref<LocalizationKey> _confirmLeaveClanTitleKey, _confirmLeaveClanBodyKey;

    std::shared_ptr<Clan::ClanProfile> _clan;
    DateTime _lastSentMessageDate;
    bool _isInclanMessageCooldown = false;
    std::vector<Clan::Membership> _members;
};

/// The localised name of a clan's type.
std::string ClanTypeText(const Clan::ClanProfile& clan, const Ref<LocalizationKey>& open,
                         const Ref<LocalizationKey>& closed, const Ref<LocalizationKey>& inviteOnly);
/// A copy of the roster with the owner as commander unless listed, by trophies, highest first.
std::vector<Clan::Membership> OrderedMembers(const Clan::ClanProfile& clan);
