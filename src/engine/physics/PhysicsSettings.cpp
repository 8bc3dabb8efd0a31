/*
 * Lists the gravity and the layer collisions as the settings' fields.
 */
#include "engine/physics/PhysicsSettings.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(PhysicsSettings, FIELDS(gravity, collisions))

} // namespace Engine
