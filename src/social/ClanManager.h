#pragma once
#include "core/AppState.h"
#include "core/tasks/Task.h"
#include "engine/scene/Component.h"
#include "server/api/ClanRecords.h"

class MetagameHandlerClient;
namespace User {
class PrivateProfile;
}

/// Keeps the player's clan, its members and its squads, and applies the game server's clan and squad pushes outside
/// matches. It is a component of the application object, beside the game-server client, event hub and state machine.
class ClanManager final : public Engine::Component {
    ENGINE_COMPONENT(ClanManager)

public:
    using SquadPtr = std::shared_ptr<Clan::Squad>;
    using ProfilePtr = std::shared_ptr<Clan::ClanProfile>;

    /// A squad push raises one of these, by what changed; a new squad with the player in it raises the first two.
    Event<SquadPtr> EventSquadCreated, EventJoinedSquad, EventLeftSquad;
    Event<SquadPtr> EventSquadChangedGameMode, EventSquadStatus, EventGenericSquadUpdate;
    /// A refresh dropped the squad with this id.
    Event<UniqueId> EventRemoveSquad;
    Event<> EventUpdateLocalPlayerSquad;
    Event<const HandlerResponses::FindMatchResponse&> EventSquadBattle;
    Event<> EventClanChanged;
    Event<const Clan::PlayerStatusResponse&> EventPlayerStatusChanged;

    /// Null when the player is in none.
    const SquadPtr& LocalPlayerSquad() const { return _localPlayerSquad; }
    void SetLocalPlayerSquad(SquadPtr squad);
    /// In order of arrival.
    const std::vector<SquadPtr>& Squads() const { return _squads; }

    /// The one last filled in, or null. Leaving the clan does not clear it or its members.
    const ProfilePtr& ClanProfile() const { return _clanProfile; }
    /// With the owner, by descending trophies.
    const std::vector<Clan::Membership>& ClanMembers() const { return _clanMembers; }
    /// Those who are online and not in a match, as they are now.
    std::vector<Clan::Membership> ClanMembersOnline() const;
    int ClanMembersCount() const { return static_cast<int>(_clanMembers.size()); }
    int ClanMembersOnlineCount() const { return static_cast<int>(ClanMembersOnline().size()); }

    /// Asks for the player's own clan.
    Framework::TaskPtrOf<ProfilePtr> GetClanInfoTask() const;
    /// Fills in that answer when it comes.
    void FillClanInfo();
    /// For the player's own clan this also brings the player's seniority up to date.
    void FillClanInfo(ProfilePtr clanProfile);
    void UpdatePlayerStatus(const Clan::PlayerStatusResponse& change);

    void OnStarted() override;

private:
    using PushHandler = void (ClanManager::*)(User::PrivateProfile& player, const Json& body);

    MetagameHandlerClient& Client() const;
    void OnSync();
    void OnEnterState(Constants::AppState state);
    void OnClanChanged();
    void RegisterPushes();
    void UnregisterPushes() const;
    void Register(const char* route, PushHandler handler);

    void ReceiveMessage(User::PrivateProfile& player, const Json& body);
    void ReceiveInvite(User::PrivateProfile& player, const Json& body);
    void Promote(User::PrivateProfile& player, const Json& body);
    void BecomeCommander(User::PrivateProfile& player, const Json& body);
    void LoseMembership(User::PrivateProfile& player, const Json& body);
    void ChangePlayerStatus(User::PrivateProfile& player, const Json& body);
    void StartSquadBattle(User::PrivateProfile& player, const Json& body);
    void UpdateSquad(User::PrivateProfile& player, const Json& body);

    void AnnounceChange(const Clan::Squad& before, const SquadPtr& squad, bool hasPlayer);
    bool IsLocal(const Clan::Squad& squad) const;
    void RefreshSquads();
    void ReplaceSquads(const std::vector<SquadPtr>& squads, UniqueId playerId);
    void FillMembers(ProfilePtr clanProfile);
    const Clan::Membership* FindMember(UniqueId publicId) const;

    SquadPtr _localPlayerSquad;
    std::vector<SquadPtr> _squads;
    ProfilePtr _clanProfile;
    std::vector<Clan::Membership> _clanMembers;
};
