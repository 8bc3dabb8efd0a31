/*
 * Picks the arm pose that matches a hero's build from a list and applies its lens values to a
 * camera.
 */
#include "combat/ArmInfo.h"

#include "base/Fields.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/render/Camera.h"

#include <algorithm>

DESCRIBE(ArmInfo, FIELDS(category, controller, armPosition, armRotation, fov, near, far, isLeftHand))

const ArmInfo& ArmInfo::Find(const std::vector<ArmInfo>& infos, CharacterData::Category category) {
    // The first match wins, so a second entry for the same category would have no effect.
    const auto found = std::ranges::find(infos, category, &ArmInfo::category);
    if (found == infos.end()) throw Error(ErrorKind::KeyNotFound, "no arm pose for this build of hero");
    return *found;
}

void ArmInfo::ApplyLens(Engine::Camera& camera) const {
    camera.SetFieldOfView(fov);
    camera.SetNearPlane(near);
    camera.SetFarPlane(far);
}
