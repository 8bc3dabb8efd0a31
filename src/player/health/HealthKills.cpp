/*
 * Settles a death: finds who is behind the damage, pays for the kill and the assists, and shows
 * the result. ReportKill drives it where damage is dealt, and empties the contribution map last
 * because the assists are read from it. From a server the results travel as messages to single
 * owners and as Rpc calls to the clients; offline the same code calls the showing methods
 * directly. NotifyKill is where both ways meet, and from there the ragdoll and the revenge marks
 * follow.
 */
#include "combat/weapons/WeaponManager.h"
#include "core/Constants.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "engine/net/NetworkConnection.h"
#include "hud/FeedbackMessages.h"
#include "match/MatchEvents.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/health/Owner.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "player/view/Ragdoll.h"

using namespace Engine;
using namespace Constants::NetworkMessages;

namespace {

constexpr int KillPoints = 100;
// Paid on top of KillPoints, so a direct headshot brings 105.
constexpr int HeadShotPoints = 5;
constexpr int AssistPoints = 50;
/// An assist takes more than this share of the victim's maximum health.
constexpr float AssistShare = 0.5f;
constexpr float RevengeBannerDelay = 1;

UniqueId IdOf(const std::shared_ptr<BaseItem>& item) {
    return item ? item->GetUniqueId() : UniqueId::Empty;
}

uint32_t ObjectIdOf(Ref<PlayerController> player) {
    // Zero stands for no player in the kill message.
    return player ? player->NetworkObjectId() : 0;
}

bool IsLocalPlayerId(uint32_t objectId) {
    const Ref<PlayerController> player = MatchManager::GetPlayerById(objectId);
    return player && player->IsLocalPlayer();
}

UniqueId ParseItemId(std::string_view text) {
    // Text that does not parse counts as no item, so a bad id in a message is not an error here.
    return UniqueId::TryParse(text).value_or(UniqueId::Empty);
}

} // namespace

// ---- Where damage is dealt ----

Health::Attribution Health::Attribute(IdentityRef attacker) const {
    Attribution by;
    if (_player) by.victimHero = IdOf(_player->CharacterItem());
    if (!attacker) return by;

    // An Owner is looked for first, so what a player left or launched is credited to that player.
    // Such a kill stays indirect, which rules out the headshot bonus.
    if (const Ref<Owner> owner = attacker->GetComponent<Owner>()) {
        by.identity = owner->OwnerId();
        by.player = owner->OwnerPlayer();
        by.shownItem = by.recordedItem = owner->DataId();
        // Only the shown item falls back to the hero; the recorded one stays empty.
        if (by.player && by.shownItem == UniqueId::Empty) by.shownItem = IdOf(by.player->CharacterItem());
        return by;
    }
    by.identity = attacker;
    by.player = attacker->GetComponent<PlayerController>();
    // An attacker that is neither owned nor a player keeps its identity, but without a player no
    // kill is paid.
    if (!by.player) return by;
    by.direct = true;
    by.recordedItem = IdOf(by.player->GetWeaponManager()->CurrentWeapon());
    by.shownItem = by.player->IsUsingUltimate() ? IdOf(by.player->CharacterItem()) : by.recordedItem;
    // During an ultimate the two items differ: the hero is shown, and the weapon in hand is
    // recorded.
    return by;
}

void Health::ReportKill(const Attribution& by, WhoDidMsg message, bool headShot) {
    PlayerRef assist;
    // A deployable has no _player, so destroying one pays neither kill nor assists.
    if (_player && by.player && GameModeController::MatchCountsDeathOf(_player)) {
        AwardKill(by, headShot);
        assist = AwardAssists(by.identity);
    }
    // ApplyDamage leaves this field empty; the victim's client turns it back into an item.
    message.dataId = by.shownItem.ToString();
    // An owner with a connection is told by message. Otherwise the event is raised here, for an
    // offline human or an unowned deployable, but not for a bot.
    if (const ConnectionPtr& connection = Identity()->OwnerConnection())
        connection->Send(EliminatedMsgId, message);
    else if (!_player || !_player->IsBot())
        // As the message names it: the player behind what killed, so that every screen names the same killer.
        PerformNotifyEliminated(by.identity ? &by.identity->GetObject() : nullptr, by.shownItem);
    if (_player) SendKillInfo(by, assist);
    // Has to stay after AwardAssists, since it empties the map that the assists are counted from.
    NotifyContributedDamage();
}

void Health::AwardKill(const Attribution& by, bool headShot) {
    PlayerController& killer = *by.player;
    NetworkUserProfile& profile = *killer.UserProfile();
    if (by.direct && headShot) {
        Feedback_ShowMessage(killer, FeedbackMessage::Kill_Headshot, FeedbackAnimation::Level_1);
        Feedback_EarnPoints(killer, FeedbackMessage::Kill_Headshot, HeadShotPoints);
        profile.score += HeadShotPoints;
    }
    Feedback_EarnPoints(killer, FeedbackMessage::Kill_Enemy, KillPoints);
    // The flag belongs to the victim, this object, not to the killer.
    if (_registerKill) Feedback_RegisterKill(killer);
    profile.score += KillPoints;
    ++profile.kills;
    // The profile gets the recorded item, not the one shown in the kill line.
    profile.AddToPlayerKillFeed(IdOf(killer.CharacterItem()), by.victimHero, by.recordedItem, headShot);
}

/// Pays all who qualify, and names the last.
Health::PlayerRef Health::AwardAssists(IdentityRef killer) {
    PlayerRef named;
    for (const auto& [contributor, damage] : _contributedDamage) {
        // With a maximum of 100, exactly 50 damage earns nothing and 51 does. The totals run over
        // the whole life, so with healing in between several helpers can pass the mark.
        if (!contributor || contributor == killer || damage <= AssistShare * _maxHealth) continue;
        const PlayerRef helper = contributor->GetComponent<PlayerController>();
        if (!helper) continue;
        helper->UserProfile()->score += AssistPoints;
        Feedback_EarnPoints(*helper, FeedbackMessage::Kill_Assist, AssistPoints);
        named = helper;
    }
    return named;
}

void Health::SendKillInfo(const Attribution& by, PlayerRef assist) {
    // None tells NotifyKill that no killer's side is known, and it then derives one from the
    // victim.
    const Team team = by.player ? by.player->GetTeam() : Team::None;
    if (IsOffline()) return NotifyKill(by.player, _player, assist, team, by.shownItem);
    CallClients<&Health::RpcNotifyKill>(ObjectIdOf(by.player), NetworkObjectId(), team, by.shownItem.ToString(),
                                        ObjectIdOf(assist));
}

void Health::NotifyContributedDamage() {
    // Emptied before the loop, so the next life starts without old contributors and a handler that
    // reaches back cannot disturb the iteration.
    const auto contributions = std::exchange(_contributedDamage, {});
    const bool isOfflineBot = IsOffline() && _player && _player->IsBot();
    // The killer is still among the contributors and hears of the elimination like the helpers.
    for (const IdentityRef contributor : contributions.Keys()) {
        if (!contributor) continue;
        // Contributors without a connection are told through their own Health, and only when an
        // offline bot died.
        if (const ConnectionPtr& connection = contributor->OwnerConnection())
            connection->Send(EliminationMsgId, WhoDidMsg{.whoId = {NetworkObjectId()}});
        else if (const Ref<Health> health = contributor->GetComponent<Health>(); health && isOfflineBot)
            health->OnElimination.Raise(GetObject());
    }
}

// ---- Banners and points, for one player's screen ----

void Health::Feedback_ShowMessage(PlayerController& recipient, FeedbackMessage message,
                                  FeedbackAnimation animationType) {
    // Online the call goes out with the recipient's id, and each client compares it with its own
    // player. The two methods below work the same way.
    if (recipient.IsLocalPlayerSinglePlayer())
        FeedbackMessages::ShowMessage(message, animationType);
    else
        CallClients<&Health::RpcFeedback_ShowMessage>(message, animationType, recipient.NetworkObjectId());
}

void Health::Feedback_EarnPoints(PlayerController& recipient, FeedbackMessage message, int quantity) {
    if (recipient.IsLocalPlayerSinglePlayer())
        FeedbackMessages::EarnPoints(message, quantity);
    else
        CallClients<&Health::RpcFeedback_EarnPoints>(message, quantity, recipient.NetworkObjectId());
}

void Health::Feedback_RegisterKill(PlayerController& recipient) {
    if (recipient.IsLocalPlayerSinglePlayer())
        FeedbackMessages::RegisterKill();
    else
        CallClients<&Health::RpcFeedback_RegisterKill>(recipient.NetworkObjectId());
}

void Health::RpcFeedback_ShowMessage(FeedbackMessage message, FeedbackAnimation animationType, uint32_t playerId) {
    // This runs on the victim's Health, so the recipient has to be recognised by id and not by
    // this object.
    if (IsLocalPlayerId(playerId)) FeedbackMessages::ShowMessage(message, animationType);
}

void Health::RpcFeedback_EarnPoints(FeedbackMessage message, int quantity, uint32_t playerId) {
    if (IsLocalPlayerId(playerId)) FeedbackMessages::EarnPoints(message, quantity);
}

void Health::RpcFeedback_RegisterKill(uint32_t playerId) {
    if (IsLocalPlayerId(playerId)) FeedbackMessages::RegisterKill();
}

// ---- Where a kill is shown ----

void Health::NotifyElimination(const WhoDidMsg& message) {
    OnElimination.Raise(FindOnClient(message.whoId.value));
}

void Health::NotifyEliminated(const WhoDidMsg& message) {
    PerformNotifyEliminated(FindOnClient(message.whoId.value), ParseItemId(message.dataId));
}

void Health::PerformNotifyEliminated(Ref<SceneObject> killer, UniqueId itemId) {
    const Ref<CollectibleItemData> item = GameCatalog::Get().FindCollectible(itemId);
    Analytics::MatchDeath(killer, item);
    OnEliminated.Raise(killer, item);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a message's arguments are values, as the match sends them
void Health::RpcNotifyKill(uint32_t whoKill, uint32_t whoDied, Team killerTeam, std::string dataId,
                           uint32_t killerAssistId) {
    // The killer or the assist may come back empty, as after a fall; NotifyKill has to cope with
    // that.
    NotifyKill(MatchManager::GetPlayerById(whoKill), MatchManager::GetPlayerById(whoDied),
               MatchManager::GetPlayerById(killerAssistId), killerTeam, ParseItemId(dataId));
}

void Health::NotifyKill(PlayerRef killer, PlayerRef killed, PlayerRef assist, Team team, UniqueId item) {
    Analytics::MatchKill(killer, killed, item.ToString());
    // A line is coloured by the killer's side; with no killer's side (a fall), the victim still reads as ally or enemy.
    if (team == Team::None && killed) team = TeamUtils::GetEnemy(killed->GetTeam());
    if (GameModeController::MatchCountsDeathOf(killed)) KillReported.Raise(killer, killed, team, item, assist);
    // After a fall the line above is still reported, but there is no push for a ragdoll and nobody
    // to take revenge on.
    if (!killer || !killed) return;

    // This is the weapon held now, which need not be the item that killed. Its force pushes the
    // body away from the killer.
    if (const auto weapon = killer->GetWeaponManager()->CurrentWeapon()) {
        const Vector3 away = (killed->GetObject().Position() - killer->GetObject().Position()).Normalized();
        StartRoutine(DropRagdoll(killed, away * weapon->Data()->RagdollForce()));
    }
    CheckRevenge(*killer, *killed);
}

Routine Health::DropRagdoll(PlayerRef killed, Vector3 force) {
    while (_delayNotify) co_await NextFrame{};
    // Looked up only after the wait, because the player may have gone in the meantime.
    const Ref<PlayerModel> model = killed ? killed->GetPerspectiveControl()->GetPlayerModel() : nullptr;
    if (model && model->GetRagdoll()) model->GetRagdoll()->Activate(true, HumanBone::Chest, force);
}

// If A kills B, B remembers A. When B then kills A, the ids match and it is a revenge; B's memory
// is cleared, so killing A once more is not. A now remembers B and may avenge itself in turn.
void Health::CheckRevenge(PlayerController& killer, PlayerController& killed) {
    killed.SetLastKilledBy(killer.UserProfile()->UserId());
    if (killed.IsLocalHuman()) {
        // Clearing the whole enemy team first leaves the icon on the latest killer alone.
        for (const PlayerRef enemy : MatchManager::GetPlayersByTeamList(TeamUtils::GetEnemy(killed.GetTeam())))
            if (enemy) enemy->GetHealth()->SetRevengeIcon(false);
        killer.GetHealth()->SetRevengeIcon(true);
    }
    if (killed.UserProfile()->UserId() != killer.LastKilledBy()) return;

    killer.Revenge(killed);
    killer.SetLastKilledBy("");
    // The memory above is kept for any player, but icon and banner concern just the human at this
    // screen.
    if (!killer.IsLocalHuman()) return;
    killed.GetHealth()->SetRevengeIcon(false);
    // A banner still pending on this Health is dropped, so two quick revenges on the same player
    // do not show two.
    delayedRevengeRoutine.Stop();
    delayedRevengeRoutine = StartRoutine(ShowRevengeDelayed());
}

Routine Health::ShowRevengeDelayed() {
    co_await Seconds{RevengeBannerDelay};
    FeedbackMessages::ShowMessage(FeedbackMessage::Kill_Revenge, FeedbackAnimation::Revenge);
}
