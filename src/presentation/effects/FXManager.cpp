/*
 * Shows an impact in three steps: blood materials are swapped or squirted, a pooled effect is
 * placed along the surface's normal, and the sound is played from the manager's own object. The
 * lookup table is built in OnCreated, which has to run before the first hit.
 */
#include "presentation/effects/FXManager.h"

#include "base/Fields.h"
#include "core/GameSettings.h"
#include "core/pools/SceneSceneObjectPool.h"
#include "presentation/audio/ArenaAudioPlayer.h"
#include "presentation/effects/BloodSystem.h"

DESCRIBE(FXManager::HitEffect, FIELDS(material, hitEffect, _destroyParticleAfter))
DESCRIBE(FXManager, FIELDS(_hitEffects, _disableSound))

FXHitMaterial FXManager::MaterialOfTag(std::string_view tag) {
    return TryParseEnum<FXHitMaterial>(tag).value_or(FXHitMaterial::Untagged);
}

void FXManager::OnCreated() {
    _hitEffectsDict.clear();
    for (const HitEffect& entry : _hitEffects) _hitEffectsDict.try_emplace(entry.material, entry);
}

void FXManager::Hit(Vector3 position, Vector3 hitNormal, FXHitMaterial material) {
    GetObject().SetPosition(position);
    PlayParticle(position, hitNormal, material);
    // PlayParticle changes only its own copy of `material`, so the sound follows the real material
    // even when blood is switched off.
    if (!_disableSound) ArenaAudioPlayer::PlayBulletImpact(material, GetObject());
}

void FXManager::PlayParticle(Vector3 position, Vector3 hitNormal, FXHitMaterial material) const {
    using enum FXHitMaterial;
    const bool isBloody = material == Blood || material == HitLocalPlayer || material == HeadShot;
    // This has to come before the squirt: with blood off, all three bloody materials become Metal,
    // throw no droplets and show the metal effect.
    if (isBloody && !GameSettings::Data()->BloodEnabled()) material = Metal;
    if (material == Blood || material == HitLocalPlayer) BloodSystem::Squirt(position, -hitNormal);

    const auto entry = _hitEffectsDict.find(material);
    // A hit on the local player ends with the squirt, even if the table has an entry for it.
    if (material == HitLocalPlayer || entry == _hitEffectsDict.end()) return;
    Framework::SceneObjectPool& pool = Framework::SceneSceneObjectPool::Pool();
    const auto effect = pool.Instantiate(entry->second.hitEffect, position, Quaternion::FromTo(Vector3::Up, hitNormal));
    pool.Destroy(effect, entry->second._destroyParticleAfter);
}
