/*
 * Runs a shooting range without a match. Number keys turn the camera to a target, and Space casts
 * a ray along its view and plays the impact for the material it meets. Shoot also keeps the names
 * of that material and of the sound played, for tools to read. Further keys switch blood on or off
 * and step the quality tier, so the same impact can be compared under different settings.
 */
#include "devtools/HitRange.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "core/GameSettings.h"
#include "engine/audio/Sound.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "presentation/effects/FXManager.h"
#include "presentation/quality/QualityDataConfig.h"

using namespace Engine;

DESCRIBE(HitRange, FIELDS(_camera, _impacts, _targets), PROPERTIES(LastMaterial, LastSound), METHODS(Aim, Shoot))

namespace {
constexpr float Reach = 60;
/// A range opened by itself has no application object to load the player's settings.
constexpr std::string_view RangeSettings = R"({"bloodEnabled": true, "musicVolume": 1, "sfxVolume": 1})";
} // namespace

void HitRange::OnStarted() {
    // Settings that are loaded already are kept. OnFrame uses the settings without a test, so they
    // have to exist from here on.
    if (!GameSettings::Data()) GameSettings::Load(RangeSettings);
}

void HitRange::Aim(int target) {
    // A key without a target does nothing: with three targets, the fourth key passes 3 and ends
    // here.
    if (target < 0 || target >= std::ssize(_targets)) return;
    SceneObject& eye = _camera->GetObject();
    eye.SetRotation(Quaternion::LookRotation(_targets[target]->Position() - eye.Position()));
}

void HitRange::Shoot() {
    SceneObject& eye = _camera->GetObject();
    const std::optional<RayHit> hit = Physics::CastRay(eye.Position(), eye.Forward(), Reach);
    // A miss leaves the material and sound of the previous hit in place.
    if (!hit) return;
    const FXHitMaterial material = FXManager::MaterialOfTag(hit->collider->GetObject().Tag());
    // Has to come before the impact, so that the last post read below belongs to this hit. If the
    // impact posts no sound, the name becomes empty instead of staying at the previous one.
    Sound::ForgetPosts();
    _impacts->Hit(hit->point, hit->normal, material);
    _lastMaterial = std::string(EnumName(material));
    _lastSound = Sound::RecentPosts().empty() ? "" : Sound::RecentPosts().back().clip;
}

void HitRange::OnFrame() {
    for (int target = 0; const Key key : {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4}) {
        if (Input::WasPressed(key)) Aim(target);
        ++target;
    }
    if (Input::WasPressed(Key::Space)) Shoot();
    if (Input::WasPressed(Key::B)) GameSettings::Data()->SetBloodEnabled(!GameSettings::Data()->BloodEnabled());
    using Ombrial::GFX::QualityDataConfig;
    const int tier = QualityDataConfig::GetCurrentQualityTier();
    // Both steps start from the tier read above and stay within the range: at tier 0, Minus sets 0
    // again.
    if (Input::WasPressed(Key::Minus)) QualityDataConfig::ChangeQualityUnsafe(std::max(tier - 1, 0));
    if (Input::WasPressed(Key::Equals))
        QualityDataConfig::ChangeQualityUnsafe(std::min(tier + 1, QualityDataConfig::GetMaxQualityTier()));
}
