/*
 * Copies vectors, rotations and poses between the engine's types and Bullet's component by
 * component, with no change of axes or units.
 */
#pragma once
#include "engine/math/Quaternion.h"

#include <LinearMath/btTransform.h>

/// The inside of the physics service. Nothing outside engine/physics includes this folder.
namespace Engine::Bullet {

inline btVector3 ToBullet(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}
inline btQuaternion ToBullet(Quaternion rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}
// Bullet's constructor takes the rotation first. The result carries no scale, so a caller that
// needs one applies it apart.
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}
inline Quaternion FromBullet(const btQuaternion& rotation) {
    return {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
}

} // namespace Engine::Bullet
