/*
 * Describes the head bob's values and copies them between instances.
 */
#include "player/view/HeadBob.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"

DESCRIBE(HeadBob, OPTIONAL(MainCamera, WeaponCamera),
         FIELDS(BobFrequency, BobHeight, BobSwayAngle, BobSideMovement, heightSpeedMultiplier, strideSpeedLengthen,
                StrafeSwayAngle, StrafeSwaySpeed, jumpLandMove, jumpLandTilt))

void HeadBob::CopyHeadBobValues(const HeadBob& other) {
    // Copying the whole and then putting the own cameras back also covers fields added later.
    HeadBob values = other;
    values.MainCamera = MainCamera;
    values.WeaponCamera = WeaponCamera;
    *this = values;
}
