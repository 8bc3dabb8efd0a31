/*
 * Turns match events into lines on the HUD log. Joins, leaves and kills are packed into entries
 * and handed to `ShowLog`, which sorts them into a queue of text messages and a queue of kills.
 * One coroutine, `ShowLines`, drains both by instantiating a widget for each entry under the same
 * anchor. The flag `_loopingMessages` ties the two together: while it is set, new entries are only
 * queued and the running loop picks them up.
 */
#include "hud/Hud.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/TutorialSteps.h"
#include "data/items/ItemData.h"
#include "data/user/PrivateProfile.h"
#include "hud/CombatWidgets.h"
#include "hud/PlayerNames.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/UiKit.h"

// The match log: join and leave lines, and the kill feed.

using namespace Engine;

namespace {

// The last two conditions let both callers dereference `player->UserProfile()` without a check of
// their own. With no app or no private profile the answer is false, so nothing is logged.
bool ShowsJoinsAndLeaves(const Ref<PlayerController>& player) {
    const auto profile = App::IsValid() ? App::PrivateUser() : nullptr;
    return profile && profile->Tutorial().IsStepFinished(Constants::TutorialSteps::BattleReal) && player &&
           player->UserProfile();
}

} // namespace

std::string Hud::ShownName(Ref<PlayerController> player) const {
    return player ? ShownNick(*player, *_youKey, *_unnamedKey) : "";
}

void Hud::ShowKillFeed(const std::string& whoKill, const std::string& whoDied, Team team, UniqueId dataId,
                       const std::string& assist) {
    auto entry = std::make_shared<LogKillInfo>();
    // An item that is found gives its own icon. The no-killer icon needs both an empty killer name
    // and the empty id; in other cases the entry keeps the weapon it was constructed with.
    if (const Ref<CollectibleItemData> item = App::FindCollectible(dataId))
        entry->weapon = item->InGameIcon();
    else if (whoKill.empty() && dataId == UniqueId::Empty)
        entry->weapon = _noKillerIcon;
    entry->who = whoKill;
    entry->target = whoDied;
    entry->team = team;
    entry->assist = assist;
    ShowLog(std::move(entry));
}

void Hud::OnPlayerEntered(Ref<PlayerController> player) {
    if (ShowsJoinsAndLeaves(player)) UserJoin(player->UserProfile()->UserNick(), player->GetTeam());
}

void Hud::OnPlayerLeft(Ref<PlayerController> player) {
    if (ShowsJoinsAndLeaves(player)) UserLeft(player->UserProfile()->UserNick());
}

void Hud::UserJoin(const std::string& name, Team team) {
    // The line's colour depends on the local player's team, so there is no join line until
    // `_player` is set.
    if (!_player || MatchManager::IsSinglePlayer()) return;
    auto line = std::make_shared<LogMessages>();
    line->message = name + " joined!";
    line->color = team == _player->GetTeam() ? _enterFriend : _enterEnemy;
    ShowLog(std::move(line));
}

void Hud::UserLeft(const std::string& name) {
    auto line = std::make_shared<LogMessages>();
    line->message = name + " left!";
    line->color = _playerLeft;
    ShowLog(std::move(line));
}

void Hud::ShowLog(std::shared_ptr<LogMessages> message) {
    // A failed cast leaves `message` untouched, so the else branch can still move it into the text
    // queue.
    if (auto kill = std::dynamic_pointer_cast<LogKillInfo>(message))
        _logKillList.push_back(std::move(kill));
    else
        _logMessagesList.push_back(std::move(message));
    if (!_loopingMessages) StartRoutine(ShowLines());
}

/// One line a frame, messages before kills, until both queues are empty: a message that comes while the kills are
/// being shown is not left behind.
Routine Hud::ShowLines() {
    // Leaving before the flag is set keeps the queued entries, and the next `ShowLog` starts the
    // routine again.
    if (!_player) co_return;
    _loopingMessages = true;
    // Clears the flag however the coroutine ends, even if it is destroyed while suspended. If the
    // flag stayed set, `ShowLog` would never start another loop.
    const ScopeExit idle{[this] { _loopingMessages = false; }};
    while (!_logMessagesList.empty() || !_logKillList.empty()) {
        if (!_logMessagesList.empty()) {
            const Ref<SceneObject> line = Instantiate(_logMessage, _logAnchor);
            const Ref<Label> label = line->GetComponentInChildren<Label>(Inactive::Include);
            label->SetText(_logMessagesList.front()->message);
            label->SetColor(_logMessagesList.front()->color);
            _logMessagesList.pop_front();
        } else {
            // The shared pointer keeps the entry alive after the pop; the branch above reads
            // through `front()` and so has to pop last.
            const std::shared_ptr<LogKillInfo> entry = _logKillList.front();
            _logKillList.pop_front();
            const Ref<SceneObject> line = Instantiate(_logKill, _logAnchor);
            line->GetComponentInChildren<LogKill>(Inactive::Include)
                ->Init(entry->who, entry->weapon, entry->target, entry->team == _player->GetTeam(), entry->assist);
        }
        co_await NextFrame{};
    }
}
