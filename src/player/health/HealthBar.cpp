#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/view/HeadBobController.h"
#include "presentation/shell/WorldToScreenHudItem.h"

using namespace Engine;

namespace {

constexpr float EnemyBarSeconds = 1;

} // namespace

void Health::SetUpBar() {
    if (!_hudItem || !MatchManager::IsValid()) return;
    SetObserver(MatchManager::Instance()->LocalPlayer());
    MatchManager::Instance()->EventLocalPlayerSet.Add(this, &Health::SetObserver);
    // What a resting bar follows besides its own health.
    _hudItem->VisibilityChanged.Add(this, &Health::WakeBar);
    if (_player) _player->TakenOver.Add(this, &Health::WakeBar);
    _hudItem->SetOffset(Vector3::Up * _offset);
    ShowHealthOnBar();
}

/// The marker moves into the HUD, so it does not go with this object by itself.
void Health::OnDestroyed() {
    if (_hudItem) Destroy(_hudItem->GetObject());
}

void Health::OnFrame() {
    if (IsServer()) return IdleHooks(HasFrame);
    if (_alwaysVisible || !_isEnemy) {
        // Shown while it lives, and then at rest until its life, its marker or the hands at the controls change.
        ShowBar(IsAlive());
        return IdleHooks(HasFrame);
    }
    // An enemy's bar hides a while after it was shown; then only showing it again, or a change of side, wakes this.
    if (_hideDelay <= 0) return IdleHooks(HasFrame);
    _hideDelay = IsAlive() ? std::max(_hideDelay - Time::Delta(), 0.0f) : 0;
    if (_hideDelay == 0) ShowBar(false);
}

void Health::ShowBar(bool shown) {
    // The local human's own would float over the camera.
    if (_player && _player->IsLocalHuman()) shown = false;
    if (!_hudItem || _hudItem->IsVisible() == shown) return;
    if (shown)
        _hudItem->Show();
    else
        _hudItem->Hide();
}

void Health::ShowEnemyBar() {
    if (!_isEnemy || !IsAlive()) return;
    ShowBar(true);
    _hideDelay = EnemyBarSeconds;
    WakeHooks(HasFrame);
}

void Health::SetAlwaysVisible(bool always) {
    _alwaysVisible = always;
    WakeHooks(HasFrame);
    ShowBar(always && IsAlive());
}

void Health::ShowHealthOnBar() {
    if (_slider) _slider->SetValue(_currentHealth / _maxHealth);
}

void Health::SetIsEnemy(bool isEnemy) {
    _isEnemy = isEnemy;
    WakeHooks(HasFrame);
    const Color color = isEnemy ? _enemyColor : _allyColor;
    if (_healthBar) _healthBar->SetColor(color);
    if (_nickname) _nickname->SetColor(color);
    if (_barBg) _barBg->SetColor(isEnemy ? _enemyColorBG : _allyColorBG);
    if (isEnemy) ShowBar(false);
}

void Health::SetNick(const std::string& nick) {
    if (_nickname) _nickname->SetText(nick);
}

void Health::SetRank(int rank) {
    if (!_rankIcon) return;
    const auto& badges = GameCatalog::Get().GetGameData().RankingSprites();
    _rankIcon->SetSprite(rank >= 0 && rank < std::ssize(badges) ? badges.at(rank) : nullptr);
}

void Health::SetEquipment(Ref<Sprite> weapon) {
    if (!_weapon || !_player || _player->GetTeam() != MatchManager::Instance()->LocalPlayerTeam()) return;
    _weapon->SetSprite(weapon);
    _weapon->GetObject().SetActive(true);
}

void Health::SetRevengeIcon(bool shown) {
    if (_revengeIcon) _revengeIcon->GetObject().SetActive(shown);
}

void Health::SetObserver(PlayerRef observer) {
    if (_hudItem && observer) _hudItem->SetObserver(observer->FpsCamera()->GetObject());
}

void Health::SetOwnerVisual(Ref<SceneObject> visual) {
    if (_hudItem) _hudItem->SetTarget(visual, false);
}
