/*
 * Fills a log card from a player's hero and side, then counts its seconds down each frame until
 * the ultimate's end fades and destroys it. Init comes first: it sets the timer, without which
 * OnFrame does nothing.
 */
#include "hud/LogUltimate.h"

#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/UiKit.h"

#include <cmath>

using namespace Engine;

DESCRIBE(LogUltimate,
         FIELDS(_icon, _overlay, _background, _teammateColor, _enemyColor, _localColor, _delayTime, _tweenAlpha),
         PROPERTIES(OwnerId))

namespace {

constexpr float FadeSeconds = 1;
constexpr Color TeammateBackground{98 / 255.0f, 156 / 255.0f, 241 / 255.0f, 1};

} // namespace

void LogUltimate::Init(float time, uint32_t ownerId) {
    _ownerId = ownerId;
    _timer = time;
    _player = MatchManager::GetPlayerById(ownerId);
    // A missing player also ends up as a null character, so one check covers both.
    const auto character = _player ? _player->CharacterItem() : nullptr;
    if (!character) {
        // Nobody to count down for: keep the card's empty look.
        _timer = 0;
        _delayTime->SetText("");
        return;
    }
    _icon->SetSprite(character->Data()->Icon());
    const Ref<PlayerController> local = MatchManager::Instance()->LocalPlayer();
    const bool mySide = local && _player->GetTeam() == local->GetTeam();
    // With no local player the card takes the enemy look.
    if (!mySide) {
        _overlay->SetSprite(_enemyColor);
        _background->SetColor(Color::Red);
    } else if (_player->IsLocalHuman()) {
        _overlay->SetSprite(_localColor);
        _background->SetColor(Color::White);
    } else {
        _overlay->SetSprite(_teammateColor);
        _background->SetColor(TeammateBackground);
    }
}

void LogUltimate::OnFrame() {
    if (!(_timer > 0)) return;
    _timer -= Time::Delta();
    // Rounded up, so 2.3 shows 3. The frame that reaches 0 clears the text, and later frames stop
    // at the guard.
    _delayTime->SetText(_timer > 0 ? ToText(static_cast<int>(std::ceil(_timer))) : "");
}

void LogUltimate::StartUltimate() {
    _delayTime->GetObject().SetActive(false);
    _overlay->GetObject().SetActive(true);
}

void LogUltimate::UltimateEnded() {
    _tweenAlpha->SetEnabled(true);
    // An active card stays for FadeSeconds after the tween is switched on, then goes.
    if (GetObject().ActiveSelf()) CallAfter(FadeSeconds, &LogUltimate::Remove);
}

void LogUltimate::Remove() {
    Destroy(GetObject());
}
