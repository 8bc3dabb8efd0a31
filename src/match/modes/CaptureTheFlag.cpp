/*
 * Runs the rules of capture the flag: it creates one flag per team, rewards players for what the
 * flags report, and scores a capture. Initialize pairs each flag with its own base and the
 * enemy's, then the flags call back through FlagStolen, FlagRecovered and ValidateFlagCapture.
 * Clients look the spawned flags up in the scene instead, and OnFrame then passes their state to
 * the HUD.
 */
#include "match/modes/CaptureTheFlag.h"

#include "base/Fields.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/Scenes.h"
#include "match/MatchHud.h"
#include "match/TeamUtils.h"
#include "match/markers/FlagSpawn.h"
#include "match/modes/FlagObjective.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(CaptureTheFlag, FIELDS(_flagTemplate), PROPERTIES(FlagA, FlagB))

namespace {

constexpr int StealPoints = 50;
constexpr int RecoverPoints = 100;
constexpr int CapturePoints = 200;

} // namespace

void CaptureTheFlag::Initialize() {
    for (const Ref<FlagSpawn> spawn : Scenes::FindComponents<FlagSpawn>())
        (spawn->GetTeam() == Team::A ? _flagSpawnA : _flagSpawnB) = spawn;
    // Both bases must be known by now, because each flag takes the other team's base as its
    // objective.
    _flagA = CreateFlag(*_flagSpawnA, *_flagSpawnB);
    _flagB = CreateFlag(*_flagSpawnB, *_flagSpawnA);
}

Ref<FlagObjective> CaptureTheFlag::CreateFlag(FlagSpawn& home, FlagSpawn& objective) {
    const Ref<FlagObjective> flag =
        Instantiate(_flagTemplate, home.GetObject().Position(), home.GetObject().Rotation());
    // Init precedes the network spawn, so the flag already has its bases and its mode when it is
    // spawned.
    flag->Init(home, objective, *this);
    NetworkServer::Main().Spawn(flag->GetObject());
    return flag;
}

bool CaptureTheFlag::IsHolder(const PlayerController& player) const {
    // A player can only be the holder of the other team's flag. That flag may still be empty on a
    // client, which then answers false.
    const Ref<FlagObjective> enemyFlag = FlagOf(TeamUtils::GetEnemy(player.GetTeam()));
    return enemyFlag && enemyFlag->Holder() == &player;
}

void CaptureTheFlag::FlagStolen(PlayerController& player) {
    Feedback_ShowMessage(FeedbackMessage::CTF_Stolen, FeedbackAnimation::Level_1, player);
    AwardPoints(player, FeedbackMessage::CTF_Stolen, StealPoints);
}

void CaptureTheFlag::FlagRecovered(PlayerController& player) {
    Feedback_ShowMessage(FeedbackMessage::CTF_Recovered, FeedbackAnimation::Level_1, player);
    AwardPoints(player, FeedbackMessage::CTF_Recovered, RecoverPoints);
}

void CaptureTheFlag::ValidateFlagCapture(Team team) {
    // The argument is the team that owns the carried flag, so the point goes to its enemy.
    const Team capturing = TeamUtils::GetEnemy(team);
    if (!MatchRunning()) return;
    // A capture needs the capturing team's own flag at home. If B brings A's flag in while B's
    // flag is away, nothing is scored and A's flag is told that a recovery is needed.
    if (!FlagOf(capturing)->InSpawn()) return FlagOf(team)->NeedToRecoverFlag();

    // The holder is read and rewarded before the flag is told of its capture. The carrier gets 200
    // points, the team's score rises by 1.
    PlayerController& carrier = *FlagOf(team)->Holder();
    Feedback_ShowMessage(FeedbackMessage::CTF_Captured, FeedbackAnimation::Level_3, carrier);
    AwardPoints(carrier, FeedbackMessage::CTF_Captured, CapturePoints);
    FlagOf(team)->FlagCaptured();
    AddScore(capturing, 1);
}

void CaptureTheFlag::OnFrame() {
    // Flags may arrive on different frames, so the search repeats until both are found.
    if (IsClient() && (!_flagA || !_flagB))
        for (const Ref<FlagObjective> flag : Scenes::FindComponents<FlagObjective>())
            (flag->GetTeam() == Team::A ? _flagA : _flagB) = flag;
    if (IsServer() || !_flagA || !_flagB) return;

    const FlagObjective& own = *FlagOf(LocalPlayerTeam());
    const FlagObjective& enemy = *FlagOf(TeamUtils::GetEnemy(LocalPlayerTeam()));
    // Each side's entry pairs its own flag being home with the other side's flag being captured;
    // the second call mirrors the first.
    MatchHud::SetFlags(true, own.InSpawn(), enemy.Captured());
    MatchHud::SetFlags(false, enemy.InSpawn(), own.Captured());
}
