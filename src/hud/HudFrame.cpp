/*
 * Brings the HUD up to date from the state of the match, by polling it instead of waiting for
 * events. OnFrame drives the ultimate, score, clock, reload, shot delay and team place.
 * PlaceObjectiveIndicator is a separate entry, for after the cameras have moved: it projects the
 * zone onto the canvas, pushes the marker to the border if it is out of view and then steps it off
 * other HUD parts. Both entries do nothing once the match has ended, so the last values stay on
 * screen. Several updates compare with what is already shown and touch the UI only on a change.
 */
#include "hud/Hud.h"

#include "app/App.h"
#include "combat/ultimates/Ultimate.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "core/TutorialSteps.h"
#include "core/localization/LocalizationManager.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "hud/CombatWidgets.h"
#include "hud/EndScreens.h"
#include "hud/Prematch.h"
#include "hud/ScreenMarkerLayer.h"
#include "hud/SpawnScreen.h"
#include "match/manager/MatchManager.h"
#include "match/modes/CaptureTheFlag.h"
#include "match/modes/ConquestController.h"
#include "match/modes/DominationController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "presentation/shell/UITweenerGroup.h"
#include "presentation/shell/UiKit.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>

using namespace Engine;
namespace Steps = Constants::TutorialSteps;

namespace {

/// So many inputs that the server has not answered mean a poor connection.
constexpr int PoorConnectionInputs = 100;
/// Added to the marker's width, with the border, to keep it inside the screen.
constexpr float IndicatorMargin = 20;
/// Units kept between the objective's marker and what it steps off.
constexpr float KeepClearGap = 8;
/// Steps the marker takes at most to come clear of several parts in turn.
constexpr int KeepClearSteps = 4;
/// Units two boxes may share, for the rounding of their edges.
constexpr float RoundingSlack = 0.5f;

/// A screen box in the units of a canvas, from its centre.
std::optional<Rect> InCanvas(const LayoutRect& canvas, const Rect& screen) {
    // Either corner can fail to convert, and then there is no box. The two are sorted again by Min
    // and Max, so the result holds even if the conversion swaps which corner is the lower one.
    const std::optional<Vector2> a = canvas.ScreenToLocal(screen.Min()), b = canvas.ScreenToLocal(screen.Max());
    if (!a || !b) return std::nullopt;
    return Rect::FromMinMax(Vector2::Min(*a, *b), Vector2::Max(*a, *b));
}

Rect Moved(const Rect& rect, Vector2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

Rect Grown(const Rect& rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

/// Less a little for rounding, so that a box moved off an area by the gap is clear of it.
bool Crowds(const Rect& box, const Rect& area) {
    // Grows the box by 8 - 0.5 = 7.5 units a side: a neighbour 8 units away is clear, one 7 units
    // away is not.
    return Grown(box, KeepClearGap - RoundingSlack).Overlaps(area);
}

// Fades the marker near the centre, where it would cover the view: up to 75 units away the alpha
// is 0.25, at 100 it is 0.5, and from 130 on it stays at 0.8.
float GroupAlphaAt(Vector2 position) {
    return std::clamp(position.Length() * 0.01f - 0.75f, 0.0f, 0.55f) + 0.25f;
}

int Truncate(float value) {
    return static_cast<int>(value);
}

} // namespace

// Both parts drop the fraction: 125.9 gives 125 whole seconds, so 2 minutes and 125 % 60 = 5,
// padded to "2:05".
std::string Hud::MatchTimeText(float secondsLeft) {
    const int whole = Truncate(secondsLeft);
    return fmt::format("{}:{:02}", Truncate(secondsLeft / 60), whole % 60);
}

// Follows the slope k to the top or bottom edge first and falls back to a side edge if that lands
// too far out. With h = (100, 50), the point (300, 30) has k = 0.1 and meets the top at x = 500,
// so the result is (100, 10). Only the direction of p counts, not its length, so a point inside
// the box is pushed out to the border too.
Vector2 Hud::LimitBounds(Vector2 p, Vector2 h) {
    // No fast maths: a point straight above or below the centre divides by zero here, and that is what places it.
    const float k = p.y / p.x;
    const float y = p.y < 0 ? -h.y : h.y;
    const float x = y / k;
    if (x < -h.x) return {-h.x, k * -h.x};
    if (x > h.x) return {h.x, k * h.x};
    return {x, y};
}

void Hud::OnFrame() {
    if (MatchManager::HasMatchEnded()) return;
    if (_ultimateManager) UpdateUltimate();
    if (_objective && _player) UpdateScore();

    // The ranking shows while Tab is held. Releasing it plays the tween backwards, and nothing
    // here deactivates the object afterwards.
    if (Input::WasPressed(Key::Tab) && _ranking) {
        _ranking->GetObject().SetActive(true);
        if (const auto group = _ranking->GetComponent<UITweenerGroup>()) group->Play();
    }
    if (Input::WasReleased(Key::Tab) && _ranking)
        if (const auto group = _ranking->GetComponent<UITweenerGroup>()) group->PlayBackward();

    // Has to run before the scope check below, which reads the _isReloading that it sets.
    UpdateReload();
    UpdateShotDelay();
    if (_scopeImage->ActiveSelf() && _player && (_isReloading || !_player->IsAlive()))
        if (const auto input = InputManager::Instance()) input->ToggleScope();

    // The spawn screen hides the feedback group through its alpha, and the alpha is written only
    // when it differs.
    if (const float feedback = IsShown(_spawnUI) ? 0 : 1; _feedback->Alpha() != feedback) _feedback->SetAlpha(feedback);
    if (_player) {
        UpdateTeamPlace();
        // The limit itself still passes: 100 unanswered inputs show nothing, 101 show the warning,
        // and a dead player does not get it.
        _poorConnectionPopUp->SetActive(_player->SendPackagesCount() > PoorConnectionInputs && _player->IsAlive() &&
                                        !MatchManager::HasMatchEnded());
    }
    _topBarPlayersHud->Refresh();
}

// ---- Ultimate ----

void Hud::UpdateUltimate() {
    // The image itself remembers last frame's fill, so it must be read before the new value is
    // set.
    const float previous = _coolDownTimer->FillAmount();
    // An ultimate with no cooldown time counts as full, which also avoids dividing by zero.
    const float fill = _ultimateManager->UltimateCoolDownTime() > 0
                           ? _ultimateManager->UltimateCoolDownTimer() / _ultimateManager->UltimateCoolDownTime()
                           : 1;
    _coolDownTimer->SetFillAmount(fill);
    // Plays the ready effect only on the frame that fills the bar: going from 0.98 to 1 starts it,
    // staying at 1 does not.
    if (previous < fill && fill >= 1) {
        _ultReady->ResetToBeginning();
        _ultReady->SetEnabled(true);
    }

    const bool canActivate = _ultimateManager->CanActivate(), using_ = _ultimateManager->UsingUltimate();
    // Acts only when the button is still hidden, so the tutorial is offered once for each time the
    // button appears, not every frame.
    if (canActivate && !_ultimateButton->ActiveSelf()) {
        _ultimateButton->SetActive(true);
        _ultimateDuration->GetObject().SetActive(false);
        OfferUltimateTutorial();
    } else if (!canActivate && !using_) {
        // Still charging: neither ready nor in use, so the skin icon comes back and the button,
        // hint and countdown go.
        if (_ultimateButton->ActiveSelf()) _ultimateButton->SetActive(false);
        SetShown(_useUltimateTutorial, false);
        if (!_skinIcon->GetObject().ActiveSelf()) _skinIcon->GetObject().SetActive(true);
        if (_ultimateDuration->GetObject().ActiveSelf()) _ultimateDuration->GetObject().SetActive(false);
    }
    if (!using_) return;

    _ultimateButton->SetActive(false);
    const auto character = _player ? _player->CharacterItem() : nullptr;
    const Ref<Ultimate> ultimate = _ultimateManager->GetUltimate();
    if (character && ultimate) {
        const float duration = character->CurrentAttributes().duration;
        // Rounded up, so 5 seconds of duration with 1.2 gone shows 4. The label stays at 0 until a
        // full second past the end, when the value becomes -1 and hides it.
        const int remaining = static_cast<int>(std::ceil(duration - (Time::Now() - ultimate->StartedTime())));
        SetNumber(_ultimateDuration, remaining);
        _ultimateDuration->GetObject().SetActive(remaining >= 0);
    }
    _skinIcon->GetObject().SetActive(false);
    SetShown(_useUltimateTutorial, false);
    // Reached every frame while the ultimate is in use; the finished step makes the later calls
    // return early.
    CompleteUltimateTip();
}

// Depends on the BattleUltimate step, which is not the one that CompleteUltimateTip finishes.
void Hud::OfferUltimateTutorial() {
    const auto player = App::PrivateUser();
    if (player && !player->Tutorial().IsStepFinished(Steps::BattleUltimate)) SetShown(_useUltimateTutorial, true);
}

void Hud::CompleteUltimateTip() {
    const auto player = App::PrivateUser();
    if (!player || player->Tutorial().IsStepFinished(Steps::BattleTipUltimate)) return;
    SetShown(_useUltimateTutorial, false);
    player->Tutorial().FinishTutorialStep(Steps::BattleTipUltimate, true);
}

// ---- Score, clock and objective ----

void Hud::UpdateScore() {
    _teamScore = {_objective->ScoreTeamA(), _objective->ScoreTeamB()};
    const Team local = _player->UserProfile()->UserTeam();
    // The local player's team is put on the left: with A at 3 and B at 5, a player of team B sees
    // 5 and 3.
    const int left = Truncate(local == Team::A ? _teamScore.x : _teamScore.y);
    const int right = Truncate(local == Team::A ? _teamScore.y : _teamScore.x);
    float weight = 0;
    bool playerInArea = false;
    // The sign is turned for the local team, and the two modes differ: a domination weight of 0.5
    // becomes -0.5 for team A, while a conquest timer of 4 becomes -4 for team B. Other modes
    // leave the weight at 0.
    if (const auto domination = _objective.As<DominationController>()) {
        weight = local == Team::A ? -domination->DominationWeight() : domination->DominationWeight();
        playerInArea = domination->IslocalPlayerDominating();
    } else if (const auto conquest = _objective.As<ConquestController>()) {
        weight = local == Team::B ? -conquest->ConquestTimer() : conquest->ConquestTimer();
    } else if (const auto flags = _objective.As<CaptureTheFlag>()) {
        playerInArea = flags->IsHolder(*_player);
    }
    _scoreHud->UpdateScore(left, right, weight, _objective->CurrentMatchTime(), playerInArea,
                           _objective->TargetScore());
    const float secondsLeft = _objective->CurrentMatchTime();
    // The second number is the total of whole seconds, not the remainder: 65.9 and 65.2 both give
    // {1, 65}, so the text is left alone between them. The exchange stores the new pair and
    // compares the old one in a single step.
    const std::pair shown{Truncate(secondsLeft / 60), Truncate(secondsLeft)};
    if (std::exchange(_matchTimeShown, shown) != shown) _matchTime->SetText(MatchTimeText(secondsLeft));
}

// Turns the way to the target into the camera's own axes and drops the height, so ahead is up on
// the screen and straight behind is down. The caller must have made sure that there is a main
// camera.
Vector2 Hud::ObjectiveDirection(Vector3 worldPos) const {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 v = camera->GetObject().InverseTransformDirection(worldPos - camera->GetObject().Position());
    return Vector2{v.x, v.z}.Normalized();
}

// These checks are what lets UpdateObjectiveIndicator use the player and the objective without
// testing them, and the mode test below means that a zone which is not domination is conquest.
void Hud::PlaceObjectiveIndicator() {
    if (!IsActiveAndEnabled() || !_objective || !_player || MatchManager::HasMatchEnded()) return;
    // A zone has a marker; the flags of capture the flag have markers of their own, over the world.
    if (_objective.As<DominationController>() || _objective.As<ConquestController>()) UpdateObjectiveIndicator();
}

void Hud::UpdateObjectiveIndicator() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || MatchManager::HasMatchEnded()) return;
    // The spawn screen is a choice to make first: the way to the zone shows once the player is in.
    if (IsShown(_spawnUI)) {
        _objectiveIndicator->GetObject().SetActive(false);
        _objectiveIndicatorTopBar->GetObject().SetActive(false);
        return;
    }
    const Team local = _player->UserProfile()->UserTeam();
    const auto domination = _objective.As<DominationController>();
    const auto conquest = _objective.As<ConquestController>();
    // Inside the zone there is nothing left to point at. Conquest, just below, shows its progress
    // in the top bar instead.
    if (domination && domination->IslocalPlayerDominating()) return _objectiveIndicator->GetObject().SetActive(false);
    if (conquest && conquest->IslocalPlayerInsideArea()) {
        _objectiveIndicator->GetObject().SetActive(false);
        _objectiveIndicatorTopBar->GetObject().SetActive(true);
        _objectiveIndicatorTopBar->SetConquest(conquest->ConquestTimer() / conquest->ConquestTime(),
                                               conquest->ConqueredByTeam(), local);
        _objectiveIndicatorTopBar->ResetDirection();
        // True only while the local team is taking a zone that it does not hold yet.
        _objectiveIndicatorTopBar->ShowCapturing(conquest->ConqueredByTeam() != local &&
                                                 conquest->TeamConquering() == local);
        return;
    }
    _objectiveIndicatorTopBar->ShowCapturing(false);
    _objectiveIndicatorTopBar->GetObject().SetActive(false);
    _objectiveIndicator->GetObject().SetActive(true);

    const LayoutRect& canvas = *_canvasRect;
    LayoutRect& marker = *_objectiveIndicatorRect;
    const Vector3 target = _objective->GetObject().Position() + Vector3::Up * _objectiveIndicatorHeight;
    const Vector3 s = camera->WorldToScreen(target);
    // The marker's position is its centre, so half of its width plus the margins is kept free at
    // each edge. On a canvas of 1000 x 600, a marker of 60 with a border of 20 gives w = 100 and
    // limits of (450, 250). The width serves for the vertical limit as well.
    const float w = marker.Width() + IndicatorMargin + _objectiveIndicatorBorder;
    const Vector2 h{(canvas.Width() - w) * 0.5f, (canvas.Height() - w) * 0.5f};
    Vector2 position;
    // A positive depth means that the target is in front of the camera, where its projected point
    // can be used.
    if (s.z > 0) {
        // If the screen point cannot be converted, the marker falls back to the centre.
        const Vector2 local2 = canvas.ScreenToLocal({s.x, s.y}).value_or(Vector2{});
        if (std::abs(local2.x) <= h.x && std::abs(local2.y) <= h.y) {
            _objectiveIndicator->ResetDirection();
            position = local2;
        } else {
            position = LimitBounds(local2, h);
            _objectiveIndicator->SetDirection(ObjectiveDirection(target));
        }
    } else {
        // The projection of a point behind the camera is no guide to where it lies, so the flat
        // direction places the marker instead.
        const Vector2 d = ObjectiveDirection(target);
        // The length given here does not affect the result, since LimitBounds uses only the
        // direction; a target straight behind ends at the middle of the bottom edge.
        position = LimitBounds(d * canvas.Width() * 1.5f, h);
        _objectiveIndicator->SetDirection(d);
    }
    // Comes after the bounds and gets the same limits, so stepping aside cannot take the marker
    // off the screen. The alpha below then follows the final place.
    position = ClearOfHud(position, h);
    marker.SetAnchoredPosition(position);
    if (const auto group = _objectiveIndicator->canvasGroup()) group->SetAlpha(GroupAlphaAt(position));

    if (domination) {
        const float weight = domination->DominationWeight();
        // Positive means that the zone leans to the local team: a weight of -0.4 is 0.4 for team A
        // and shows as an ally's.
        const float forUs = local == Team::B ? weight : -weight;
        if (forUs < 0) _objectiveIndicator->SetEnemy();
        if (forUs > 0) _objectiveIndicator->SetAlly();
        if (forUs == 0) _objectiveIndicator->SetNeutral();
    } else {
        _objectiveIndicator->SetConquest(conquest->ConquestTimer() / conquest->ConquestTime(),
                                         conquest->ConqueredByTeam(), local);
    }
}

// Gathers the boxes for KeptClear, all in canvas units. Without drawn bounds for the marker, or if
// they do not convert, the position comes back unchanged.
Vector2 Hud::ClearOfHud(Vector2 position, Vector2 limits) const {
    const LayoutRect& canvas = *_canvasRect;
    SceneObject& marker = _objectiveIndicator->GetObject();
    const std::optional<Rect> drawn = ScreenMarkerLayer::DrawnBounds(marker);
    const std::optional<Rect> settled = drawn ? InCanvas(canvas, *drawn) : std::nullopt;
    if (!settled) return position;
    // Reuses the member's storage: clearing it keeps the capacity, so a normal frame need not
    // allocate.
    std::vector<Rect>& areas = _clearAreas;
    areas.clear();
    _keptClear.Begin();
    // The index doubles as the key of the kept bounds, so an empty entry is passed over without
    // shifting the slots after it.
    for (size_t slot = 0; slot < _objectiveKeepClear.size(); ++slot) {
        const Ref<SceneObject>& part = _objectiveKeepClear[slot];
        if (const std::optional<Rect> screen = part ? _keptClear.Shown(slot, *part) : std::nullopt)
            if (const std::optional<Rect> area = InCanvas(canvas, *screen)) areas.push_back(*area);
    }
    // What the marker draws, around its anchor: the layout has put it where it was last frame.
    return KeptClear(position, Moved(*settled, -_objectiveIndicatorRect->AnchoredPosition()), areas, limits);
}

// Searches greedily: it takes the first area that the box crowds, tries the four ways off it and
// returns at once if one clears every area. Otherwise it makes the shortest move that stays within
// the limits and looks again from there.
Vector2 Hud::KeptClear(Vector2 position, const Rect& shape, std::span<const Rect> areas, Vector2 limits) {
    const auto inside = [&](Vector2 p) { return std::abs(p.x) <= limits.x && std::abs(p.y) <= limits.y; };
    const auto isClear = [&](const Rect& box) {
        return std::ranges::none_of(areas, [&](const Rect& area) { return Crowds(box, area); });
    };
    // Kept because a failed search returns the original place, not a halfway one that still crowds
    // something.
    const Vector2 start = position;
    for (int step = 0; step < KeepClearSteps; ++step) {
        const Rect box = Moved(shape, position);
        // Takes the first hit in list order, not the nearest, so the order of the areas can change
        // the path.
        const auto hit = std::ranges::find_if(areas, [&](const Rect& area) { return Crowds(box, area); });
        if (hit == areas.end()) return position;
        // The shortest way off it, up, down, left or right, that stays in bounds; the first that clears everything.
        std::array<Vector2, 4> ways{Vector2{0, hit->Max().y + KeepClearGap - box.Min().y},
                                    Vector2{0, hit->Min().y - KeepClearGap - box.Max().y},
                                    Vector2{hit->Min().x - KeepClearGap - box.Max().x, 0},
                                    Vector2{hit->Max().x + KeepClearGap - box.Min().x, 0}};
        // Shortest first, so the first way accepted below is also the smallest move. For a box
        // from x = -30 to 30 and an area from 20 to 100, the way left is 20 - 8 - 30 = -18,
        // against 138 to the right.
        std::ranges::sort(ways, {}, [](Vector2 way) { return way.Length(); });
        std::optional<Vector2> next;
        for (const Vector2 way : ways) {
            // Tests the anchor alone; the marker's size is already taken off the limits that
            // UpdateObjectiveIndicator passes.
            if (!inside(position + way)) continue;
            if (isClear(Moved(box, way))) return position + way;
            // Remembers only the shortest way within bounds, as the start of the next step if none
            // clears everything.
            if (!next) next = position + way;
        }
        // Each way leads out of bounds, so further steps would find the same.
        if (!next) break;
        position = *next;
    }
    // Also reached when the steps run out; the last place is known to crowd an area, so it needs
    // no further test.
    return start;
}

// ---- Reload, shot delay, place ----

void Hud::UpdateReload() {
    // Without a weapon manager this counts as not reloading.
    _isReloading = _weaponManager && _weaponManager->Reloading();
    _reloadIcon->SetActive(_isReloading);
    _reloadImage->GetObject().SetActive(!_isReloading);
    _cancelReloadImage->GetObject().SetActive(_isReloading);
    // From here on things are only hidden; the end of a reload does not bring the crosshair or the
    // range mark back in this method.
    if (!_isReloading) return;
    _notAtRange->SetActive(false);
    SetCrosshairShown(false);
    if (_scopeImage->ActiveSelf())
        if (const auto input = InputManager::Instance()) input->ToggleScope();
}

void Hud::UpdateShotDelay() {
    const auto input = InputManager::Instance();
    const float timer = input ? input->ShootDelayTimer() : 0;
    // _delayImage stands for both images in these tests, so the two must be switched together.
    if (timer > 0 && !_delayImage->ActiveSelf()) {
        _delayImage->SetActive(true);
        _delayFillScope->GetObject().SetActive(true);
    } else if (!(timer > 0) && _delayImage->ActiveSelf()) {
        _delayImage->SetActive(false);
        _delayFillScope->GetObject().SetActive(false);
    }
    const auto weapon = _weaponManager ? _weaponManager->CurrentWeapon() : nullptr;
    if (timer > 0 && weapon) {
        // The part of the weapon's delay that the timer holds: 0.3 of a delay of 0.6 fills both
        // images by half.
        const float fill = timer / weapon->CurrentAttributes().shotDelay;
        _delayFill->SetFillAmount(fill);
        _delayFillScope->SetFillAmount(fill);
    }
}

void Hud::UpdateTeamPlace() {
    _scores.clear();
    const auto& profile = _player->UserProfile();
    // Teammates whose profile or public profile is not there yet are left out, so they take no
    // place in the order.
    for (const Ref<PlayerController> mate : MatchManager::GetPlayersByTeamList(profile->UserTeam()))
        if (mate && mate->UserProfile() && mate->UserProfile()->publicProfile)
            _scores.emplace_back(mate->UserProfile()->publicProfile->publicId, mate->UserProfile()->score);
    // Highest score first, and equal scores keep the order of the team list instead of swapping at
    // random. They do not share a place: scores of 7, 5 and 5 give places 1, 2 and 3.
    std::ranges::stable_sort(_scores, std::greater{}, &std::pair<UniqueId, int>::second);

    const UniqueId me = profile->publicProfile ? profile->publicProfile->publicId : UniqueId::Empty;
    const auto found = std::ranges::find(_scores, me, &std::pair<UniqueId, int>::first);
    // The place is 0 if the local player is not in the list, for instance without a public
    // profile.
    _teamPlace = found == _scores.end() ? 0 : static_cast<int>(found - _scores.begin()) + 1;
    const std::string& language = Vexlo::Modules::LocalizationManager::CurrentLanguage();
    // The language is compared too, because the ordinal suffix is translated and would otherwise
    // stay in the old language until the place changed.
    if (_teamPlaceShown.first == _teamPlace && _teamPlaceShown.second == language) return;
    _teamPlaceShown = {_teamPlace, language};
    // Any place other than 1, 2 or 3 takes the last key, and that includes 0.
    const Ref<LocalizationKey> suffix = _teamPlace == 1   ? _ordinalFirst
                                        : _teamPlace == 2 ? _ordinalSecond
                                        : _teamPlace == 3 ? _ordinalThird
                                                          : _ordinalFourthAndMore;
    _currentRank->SetText(ToText(_teamPlace) + suffix->GetLocalized());
}
