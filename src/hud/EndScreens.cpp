/*
 * Fills the ranking table, live during a match and once more from the end message, and stages the
 * podium. A live GameRanking polls the match every frame, sorts each team and hands the players to
 * its rows; the final one is filled by a single call to FillMatchEnd. Each row subscribes to the
 * death and respawn events of the player it shows and must let go of them before it changes player
 * or is destroyed. VictoryScreen::Setup hides every podium place, so SetPlayer has to come after
 * it.
 */
#include "hud/EndScreens.h"

#include "app/App.h"
#include "base/Log.h"
#include "combat/weapons/RemoteWeapon.h"
#include "core/utils/SceneUtils.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/GameInfo.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestData.h"
#include "data/items/ChestDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "hud/Hud.h"
#include "hud/InGameScreens.h"
#include "hud/PlayerNames.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/view/PlayerModel.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/UiKit.h"

#include <algorithm>

using namespace Engine;

// Names under OPTIONAL may be left unset, so the code below tests several of them before use, such
// as _revengeIcon, _chestIcon and _animator. Those under FIELDS are used without a check.
DESCRIBE(PlayerRankingMatchItem,
         FIELDS(_bg, _deadBg, _clanFlag, _rankThumb, _trophyDeltaObj, _trophyDelta, _name, _clanName, _noClan, _kd,
                _score, _textsToColor, _localPlayerColor, _defaultColor, _deadColor, _youKey, _unnamedKey),
         OPTIONAL(_localPlayerBg, _revengeIcon))
DESCRIBE(GameRanking,
         FIELDS(_victoryPanel, _defeatPanel, _tiePanel, _playerRankingAlly, _playerRankingEnemy, _allyPanel,
                _enemyPanel, _allyScore, _enemyScore, _isFinal),
         OPTIONAL(_playerTrophyCount, _playerScore, _playerSoft, _trophiesReward, _trophiesRewardDefeat,
                  _trophyLabelAlly, _trophyLabelEnemy, _playerScoreDefeat, _playerTrophiesDefeat, _playerScoreTie,
                  _hasChestGroup, _noChestGroup, _hasCurrencyGroup, _noCurrencyGroup, _vipDoubleSoft,
                  _softDoubleRewardText, _chestIcon, _chestName),
         PROPERTIES(AllyScore, EnemyScore), METHODS(GoToMenu))
DESCRIBE(VictoryScreen::RankedPlayer,
         FIELDS(sceneObject, characterTemplateSlot, clanBadge, playerName, clanName, score))
DESCRIBE(VictoryScreen,
         FIELDS(rankedPlayers, _playerKey, _noClanKey, _unnamedKey, _canvasBanner, _canvasPlayers, _victoryBanner,
                _defeatBanner, _tieBanner, _fanfare, _stage),
         OPTIONAL(_animator), METHODS(AnimationFinished, DisableAnimator))

namespace {

bool IsLocalPlayer(const PlayerController& player) {
    return player.IsLocalHuman();
}

/// Best first: score, then kills, then fewer deaths; equals keep the team's order.
MatchManager::Players Ordered(MatchManager::Players players) {
    // Players without a profile go first, because the comparison below dereferences the profiles
    // of both sides.
    std::erase_if(players, [](const Ref<PlayerController>& player) { return !player || !player->UserProfile(); });
    // For example, 10 points with 2 kills stands before 8 points with 9 kills; at equal points and
    // kills, 3 deaths stand before 5.
    std::ranges::stable_sort(players, [](const Ref<PlayerController>& a, const Ref<PlayerController>& b) {
        const auto &x = *a->UserProfile(), &y = *b->UserProfile();
        if (x.score != y.score) return x.score > y.score;
        if (x.kills != y.kills) return x.kills > y.kills;
        return x.deaths < y.deaths;
    });
    return players;
}

// A missing profile and an empty clan name are treated alike: the badge is set up with null and
// the label gets the localized "no clan" text.
void ShowClan(const Ref<ClanBadge>& badge, const Ref<Label>& name, const User::PublicProfile* profile,
              const Ref<LocalizationKey>& noClan) {
    const bool hasClan = profile && !profile->clanName.empty();
    badge->Setup(hasClan ? profile->clanBadge : nullptr);
    SetText(name, hasClan ? profile->clanName : noClan->GetLocalized());
}

} // namespace

// ---- Rows ----

void PlayerRankingMatchItem::OnDestroyed() {
    // The player may outlive the row, so its events must not keep pointing here.
    Follow(nullptr);
}

// Moves the row's event subscriptions from the old player to the new one. Removing first leaves
// exactly one subscription even if the same player is passed again; null only unsubscribes.
void PlayerRankingMatchItem::Follow(Ref<PlayerController> player) {
    if (_player) {
        _player->OnDied.Remove(this, &PlayerRankingMatchItem::OnDied);
        _player->OnRespawn.Remove(this, &PlayerRankingMatchItem::OnRespawn);
    }
    _player = player;
    if (!_player) return;
    _player->OnDied.Add(this, &PlayerRankingMatchItem::OnDied);
    _player->OnRespawn.Add(this, &PlayerRankingMatchItem::OnRespawn);
}

// False while the row follows nobody.
bool PlayerRankingMatchItem::IsLocal() const {
    return _player && IsLocalPlayer(*_player);
}

// Shows one player's current numbers in this row. It may be called every frame: the event
// subscriptions and the backgrounds are touched only when the player changes, the texts and
// colours each time.
void PlayerRankingMatchItem::UpdateUI(Ref<PlayerController> player, int rankingPos, bool isFinalScreen, bool isRanked) {
    if (!App::IsValid()) return;
    _isFinalScreen = isFinalScreen;
    _isRanked = isRanked;
    _rankingPos = rankingPos;
    // The order matters: SetPlayerAliveState reads _isFinalScreen, set above, and asks IsLocal,
    // which looks at the player that Follow has just stored.
    if (player != _player) {
        Follow(player);
        if (player) SetPlayerAliveState(player->IsAlive());
    }
    // With no player or no profile the widgets keep what they last showed; hiding the row is up to
    // the table.
    if (!player || !player->UserProfile()) return;

    const NetworkUserProfile& profile = *player->UserProfile();
    const User::PublicProfile* publicProfile = profile.publicProfile.get();
    _name->SetText(ShownNick(*player, *_youKey, *_unnamedKey));
    ShowClan(_clanFlag, _clanName, publicProfile, _noClan);
    _kd->SetText(ToText(profile.kills) + "/" + ToText(profile.deaths));
    SetNumber(_score, profile.score);
    const auto& sprites = App::GetGameData().RankingSprites();
    // A rank outside the sprite list leaves the thumbnail as it was. With five sprites, ranks 0 to
    // 4 are accepted.
    if (publicProfile && publicProfile->rank >= 0 && publicProfile->rank < std::ssize(sprites))
        _rankThumb->SetSprite(sprites[static_cast<size_t>(publicProfile->rank)]);
    SetNumber(_trophyDelta, profile.trophyDelta);
    // The number is written in any case, but is seen only on the final screen of a ranked match.
    _trophyDeltaObj->SetActive(isFinalScreen && isRanked);

    // Death outranks being local: a dead local player gets the dead colour during play, and the
    // local colour again on the final screen, where nobody is greyed out.
    const bool bright = player->IsAlive() || isFinalScreen;
    const Color color = !bright ? _deadColor : IsLocal() ? _localPlayerColor : _defaultColor;
    for (const Ref<Label> text : _textsToColor) text->SetColor(color);
    // Marks the player who last killed the local one. The empty check keeps a local player who has
    // no killer yet from matching a profile with an empty id.
    if (_revengeIcon) {
        const Ref<PlayerController> local = MatchManager::Instance()->LocalPlayer();
        _revengeIcon->SetActive(local && !local->LastKilledBy().empty() && local->LastKilledBy() == profile.UserId());
    }
}

// Chooses one of three backgrounds: dead, local or ordinary. On the final screen everyone counts
// as alive. The colour rule must stay the same as in UpdateUI, which recolours the same labels.
void PlayerRankingMatchItem::SetPlayerAliveState(bool alive) {
    alive = alive || _isFinalScreen;
    _bg->SetActive(alive && !IsLocal());
    SetShown(_localPlayerBg, alive && IsLocal());
    _deadBg->SetActive(!alive);
    const Color color = !alive ? _deadColor : IsLocal() ? _localPlayerColor : _defaultColor;
    for (const Ref<Label> text : _textsToColor) text->SetColor(color);
}

// ---- Tables ----

void GameRanking::OnCreated() {
    _initializedPositions = true;
    EnsureRows();
}

// Makes the row count of both sides match the team size, or 4 without a match manager. Rows are
// rebuilt only when a count differs, so calling this on every refresh is cheap.
void GameRanking::EnsureRows() {
    // The final ranking is filled while it is still hidden, and so perhaps before it was ever created.
    const int n = MatchManager::IsValid() ? MatchManager::Instance()->PlayersPerTeam() : 4;
    if (std::ssize(_allies) != n || std::ssize(_enemies) != n) CreatePlayerRankingItems(n);
}

// Replaces all rows of both sides. The old objects are destroyed before the lists are cleared,
// since the lists are what leads to them.
void GameRanking::CreatePlayerRankingItems(int playersPerTeam) {
    for (const auto& row : _allies)
        if (row) Destroy(Ref<SceneObject>(&row->GetObject()));
    for (const auto& row : _enemies)
        if (row) Destroy(Ref<SceneObject>(&row->GetObject()));
    _allies.clear();
    _enemies.clear();
    for (int i = 0; i < playersPerTeam; ++i) {
        _allies.push_back(Instantiate(_playerRankingAlly, _allyPanel)->GetComponent<PlayerRankingMatchItem>());
        _enemies.push_back(Instantiate(_playerRankingEnemy, _enemyPanel)->GetComponent<PlayerRankingMatchItem>());
    }
    // Switched on explicitly, so that the rows show even if the templates are kept inactive.
    for (const auto& row : _allies) row->GetObject().SetActive(true);
    for (const auto& row : _enemies) row->GetObject().SetActive(true);
}

void GameRanking::OnFrame() {
    // The final table is left alone, because a refresh would overwrite what FillMatchEnd wrote.
    // The live one stops updating once the match has ended.
    if (!_isFinal && MultiplayerManager::Instance() && !MatchManager::HasMatchEnded()) Refresh();
}

void GameRanking::Refresh() {
    const auto& profile = MatchManager::Instance()->LocalProfile();
    if (!profile) return;
    EnsureRows();
    // The live score comes from the HUD, team A in x and team B in y; without a HUD a default
    // vector stands in.
    const Ref<Hud> hud = InGameScreens::Instance() ? InGameScreens::Instance()->GetScreen<Hud>() : Hud::Instance();
    const Vector2 live = hud ? hud->GetScore() : Vector2{};
    const int a = static_cast<int>(live.x), b = static_cast<int>(live.y);
    const Team local = profile->UserTeam();
    // Despite their names, these hold the local side's score and the other side's. For a local
    // player in team B at A 2, B 5, _scoreTeamA becomes 5 and _scoreTeamB 2.
    _scoreTeamA = local == Team::A ? a : b;
    _scoreTeamB = local == Team::A ? b : a;
    // Strictly ahead: on a level score the allies are numbered after the enemies.
    const bool winning = local == Team::A ? b < a : local == Team::B && a < b;
    SetNumber(_allyScore, _scoreTeamA);
    SetNumber(_enemyScore, _scoreTeamB);

    const auto allies = Ordered(MatchManager::GetPlayersByTeam(local));
    const auto enemies = Ordered(MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(local)));
    const int allyRows = static_cast<int>(_allies.size()), enemyRows = static_cast<int>(_enemies.size());
    for (int i = 0; i < std::ssize(allies); ++i) {
        if (i >= allyRows) {
            Log::Error("Error: More than three allies");
            continue;
        }
        // Positions run through both teams, the leading side first. With four rows a side and the
        // allies behind, the second ally (i = 1) gets position 1 + 4 = 5, while the enemies get 0
        // to 3.
        _allies[static_cast<size_t>(i)]->UpdateUI(allies[static_cast<size_t>(i)], winning ? i : i + enemyRows, false,
                                                  false);
    }
    for (int i = 0; i < std::ssize(enemies); ++i) {
        if (i >= enemyRows) {
            Log::Error("Error: More than three enemies");
            continue;
        }
        _enemies[static_cast<size_t>(i)]->UpdateUI(enemies[static_cast<size_t>(i)], winning ? i + allyRows : i, false,
                                                   false);
    }
    // Rows beyond the number of players are hidden, and those in use are shown again below, since
    // an earlier refresh with fewer players may have hidden them.
    for (int i = std::ssize(allies); i < allyRows; ++i) _allies[static_cast<size_t>(i)]->GetObject().SetActive(false);
    for (int i = std::ssize(enemies); i < enemyRows; ++i)
        _enemies[static_cast<size_t>(i)]->GetObject().SetActive(false);
    for (int i = 0; i < std::min<int>(std::ssize(allies), allyRows); ++i)
        _allies[static_cast<size_t>(i)]->GetObject().SetActive(true);
    for (int i = 0; i < std::min<int>(std::ssize(enemies), enemyRows); ++i)
        _enemies[static_cast<size_t>(i)]->GetObject().SetActive(true);
}

// Fills the final table and the local player's rewards from the end message. Without a local
// profile nothing changes, because the sides cannot be told apart.
void GameRanking::FillMatchEnd(const MatchEndInfoMessage& end) {
    MatchManager& matches = *MatchManager::Instance();
    const auto& profile = matches.LocalProfile();
    if (!profile) return;
    EnsureRows();
    // By the mode of play, not by its entry: the casual rotation lists conquest too, ahead of the ranked entry.
    const Ref<GameModeData> rankedMode = matches.RankedMode();
    const bool ranked = rankedMode && matches.CurrentGameMode() == rankedMode->GetGameMode();
    for (const Ref<SceneObject> look : {_trophiesReward, _trophiesRewardDefeat, _trophyLabelAlly, _trophyLabelEnemy})
        SetShown(look, ranked);
    _initializedPositions = true;

    const Team local = profile->UserTeam();
    const bool tie = end.victoriousTeam == Team::None;
    // Turns winner and loser back into teams A and B. If B wins 3 to 1, a is 1 and b is 3. In a
    // tie neither team matches, so both take defeatedTeamScore.
    const int a = static_cast<int>(end.victoriousTeam == Team::A ? end.victoriousTeamScore : end.defeatedTeamScore);
    const int b = static_cast<int>(end.victoriousTeam == Team::B ? end.victoriousTeamScore : end.defeatedTeamScore);
    _victoryPanel->SetActive(!tie && local == end.victoriousTeam);
    _defeatPanel->SetActive(!tie && local != end.victoriousTeam);
    _tiePanel->SetActive(tie);
    _scoreTeamA = local == Team::A ? a : b;
    _scoreTeamB = local == Team::A ? b : a;
    SetNumber(_allyScore, _scoreTeamA);
    SetNumber(_enemyScore, _scoreTeamB);

    // All rows start hidden, and only those that receive a player below are shown again.
    for (const auto& row : _allies) row->GetObject().SetActive(false);
    for (const auto& row : _enemies) row->GetObject().SetActive(false);
    size_t nextAlly = 0, nextEnemy = 0;
    Ref<PlayerController> localPlayer;
    bool localHasVip = false;
    const MatchManager::Players everyone = MatchManager::GetAllPlayers();
    // The index in the message is the overall position, while each side counts its own rows. For
    // the order ally, enemy, ally, the allies' rows 0 and 1 get positions 0 and 2, and the
    // enemies' row 0 gets position 1. An entry with no matching player uses up no row, but its
    // position stays skipped.
    for (size_t i = 0; i < end.ranking.size(); ++i) {
        const auto& element = end.ranking[i];
        const Ref<PlayerController> found = FindRanked(everyone, element.userId);
        if (!found) continue;
        NetworkUserProfile& match = *found->UserProfile();
        // The message's final values replace the live ones in the profile before UpdateUI, which
        // reads its numbers from there.
        match.trophyDelta = element.trophiesDelta;
        match.score = element.score;
        match.kills = element.kills;
        match.deaths = element.deaths;
        if (found->IsLocalHuman()) {
            localPlayer = found;
            localHasVip = element.hasVip;
        }
        const bool ally = found->GetTeam() == local;
        auto& rows = ally ? _allies : _enemies;
        size_t& next = ally ? nextAlly : nextEnemy;
        // Checked only after the profile and the local player have been recorded, so a side with
        // no row left still gets those.
        if (next >= rows.size()) continue;
        rows[next]->GetObject().SetActive(true);
        rows[next++]->UpdateUI(found, static_cast<int>(i), true, ranked);
    }

    // The rewards belong to the local player; if the ranking does not contain them, the reward
    // widgets stay as they are.
    if (!localPlayer) return;
    const MatchEndPlayerInfo& mine = end.matchEndPlayerInfo;
    if (_playerTrophyCount) {
        SetNumber(_playerTrophyCount, mine.receivedTrophies);
        SetNumber(_playerTrophiesDefeat, mine.receivedTrophies);
    }
    if (_playerScore) {
        SetNumber(_playerScore, mine.receivedScore);
        SetNumber(_playerScoreDefeat, mine.receivedScore);
        SetNumber(_playerScoreTie, mine.receivedScore);
    }
    if (!mine.winner) {
        // Only a winner earns coins or a chest: the others see neither, rather than an icon without an amount.
        for (const Ref<SceneObject>& reward : {_hasCurrencyGroup, _noCurrencyGroup, _vipDoubleSoft,
                                               _softDoubleRewardText, _hasChestGroup, _noChestGroup})
            SetShown(reward, false);
        return;
    }
    if (_playerSoft) {
        SetNumber(_playerSoft, mine.receivedVictorySoft);
        SetShown(_hasCurrencyGroup, !mine.reachedVictorySoftDailyLimit);
        SetShown(_noCurrencyGroup, mine.reachedVictorySoftDailyLimit);
        // With the feature on, exactly one of the two is shown, by the VIP flag in the local
        // player's ranking entry; with it off, neither is.
        const bool vip = GameCatalog::Rules().featureToggle.vipEnabled;
        SetShown(_vipDoubleSoft, vip && !localHasVip);
        SetShown(_softDoubleRewardText, vip && localHasVip);
    }
    if (_chestIcon && _chestName) {
        SetShown(_hasChestGroup, mine.receivedChest != nullptr);
        SetShown(_noChestGroup, mine.receivedChest == nullptr);
        if (mine.receivedChest) {
            _chestIcon->SetSprite(mine.receivedChest->Data()->Icon());
            _chestName->SetText(Text::ToUpper(mine.receivedChest->Title()));
        }
    }
}

// Looks for the exact user id among all players first, and only then for the public id contained
// in it, so an exact match wins even if a player earlier in the list shares the public id.
Ref<PlayerController> GameRanking::FindRanked(const MatchManager::Players& players, const std::string& userId) {
    const auto first = [&](auto same) {
        const auto at = std::ranges::find_if(players, [&](const Ref<PlayerController>& player) {
            return player && player->UserProfile() && same(*player->UserProfile());
        });
        return at == players.end() ? Ref<PlayerController>{} : *at;
    };
    if (const auto found = first([&](const NetworkUserProfile& p) { return p.UserId() == userId; })) return found;
    const std::string publicId = NetworkUserProfile::PublicIdIn(userId);
    // Without this, an empty id would match the first player whose public id is empty too.
    if (publicId.empty()) return nullptr;
    return first([&](const NetworkUserProfile& p) { return p.UserPublicRemoteId() == publicId; });
}

void GameRanking::GoToMenu() {
    // In a network session the manager ends the match on the way out; otherwise the menu is loaded
    // directly.
    if (const auto network = MultiplayerManager::Instance())
        network->EndMatchAndBackToMenu();
    else
        App::LoadMenu();
}

// ---- Podium ----

void VictoryScreen::Setup(bool victory, bool tie) {
    _stage->SetActive(true);
    _canvasBanner->SetEnabled(true);
    _canvasPlayers->SetEnabled(true);
    // A tie takes precedence over the victory flag, here and in the banners below, so exactly one
    // banner is shown.
    if (_animator) _animator->SetTrigger(tie ? "tie" : victory ? "victory" : "defeat");
    _victoryBanner->SetActive(victory && !tie);
    _defeatBanner->SetActive(!victory && !tie);
    _tieBanner->SetActive(tie);
    // Places stay hidden until SetPlayer fills them, so a team smaller than the podium leaves the
    // rest empty.
    for (const RankedPlayer& place : rankedPlayers) place.sceneObject->SetActive(false);
    _fanfare->GetObject().SetActive(true);
    _fanfare->Replay();
}

void VictoryScreen::PlayTutorialVictory() {
    GetObject().SetActive(true);
    // Set before Setup fires the trigger, so that the animator has the flag by the time it handles
    // the trigger.
    if (_animator) _animator->SetBool("tutorial", true);
    Setup(true, false);
}

// Fills one podium place, with teamRank counted from 0; ranks beyond the podium are ignored.
// Without a player or profile the place is still shown, but with no hero and blank texts.
void VictoryScreen::SetPlayer(int teamRank, Ref<PlayerController> player, int score) {
    if (teamRank < 0 || teamRank >= std::ssize(rankedPlayers)) return;
    const RankedPlayer& place = rankedPlayers[static_cast<size_t>(teamRank)];
    place.sceneObject->SetActive(true);
    // The slot may still hold the hero of an earlier call, who would otherwise stand inside the
    // new one.
    for (const Ref<SceneObject> previous : place.characterTemplateSlot->Children()) DestroyNow(previous);
    const auto profile = player ? player->UserProfile() : nullptr;
    if (!profile) {
        place.clanBadge->Setup(nullptr);
        for (const Ref<Label> text : {place.playerName, place.clanName, place.score}) text->SetText("");
        return;
    }
    PoseHero(place, *player);
    place.playerName->SetText(ShownNick(*player, *_playerKey, *_unnamedKey));
    ShowClan(place.clanBadge, place.clanName, profile->publicProfile.get(), _noClanKey);
    SetNumber(place.score, score);
}

// Puts the player's character into the slot and the primary weapon into its hand. Each missing
// piece ends the work there, leaving what has been built so far. The player must have a profile,
// which SetPlayer checks before calling.
void VictoryScreen::PoseHero(const RankedPlayer& place, const PlayerController& player) {
    const auto& character = player.CharacterItem();
    if (!character) return;
    const Ref<SceneObject> body = Utils::Instantiate(character->Data()->SkinTemplate(), place.characterTemplateSlot);
    // The templates bring their own layers, so the whole body takes this screen's. The weapon is
    // attached later and needs the same call of its own.
    body->SetLayerRecursively(GetObject().Layer());
    _model = body->GetComponent<PlayerModel>();
    const auto weapon = player.PrimaryWeapon();
    if (!_model || !weapon) return;
    const Ref<SceneObject> held = Utils::Instantiate(weapon->RemoteWeaponTemplate(), _model->Hand());
    held->SetLayerRecursively(GetObject().Layer());
    const Ref<RemoteWeapon> remote = held->GetComponent<RemoteWeapon>();
    if (!remote) return;
    // Only a weapon that offers a slot for the left hand changes the hand's IK.
    if (remote->LeftHandSlot()) _model->SetLeftHandIk(remote->LeftHandSlot());
    const auto& publicProfile = player.UserProfile()->publicProfile;
    // Without a public profile the player counts as having no VIP.
    remote->SetSilencer(publicProfile && publicProfile->hasVip);
}

void VictoryScreen::DisableAnimator() {
    StartRoutine(DisableAnimatorLater());
}

Routine VictoryScreen::DisableAnimatorLater() {
    // The model is looked up only after two frames have passed, so a hero posed in the meantime is
    // the one whose animator stops.
    co_await NextFrame{};
    co_await NextFrame{};
    if (_model)
        if (const auto animator = _model->GetComponent<Animator>()) animator->SetEnabled(false);
}
