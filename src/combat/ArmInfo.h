#pragma once
#include "data/items/CharacterData.h"
#include "engine/math/Quaternion.h"

namespace Engine {
class AnimatorGraph;
class Camera;
} // namespace Engine

/// How the first-person arms of one build of hero hold a weapon or a consumable.
struct ArmInfo {
    DESCRIBED(ArmInfo)

    /// Throws `KeyNotFound` when the list has none for that build.
    static const ArmInfo& Find(const std::vector<ArmInfo>& infos, CharacterData::Category category);
    /// Gives the camera this field of view and these clip planes.
    void ApplyLens(Engine::Camera& camera) const;

    CharacterData::Category category = CharacterData::Category::regular;
    Ref<Engine::AnimatorGraph> controller;
    Vector3 armPosition;
    Quaternion armRotation;
    float fov = 45;
    float near = 0.01f;
    float far = 3;
    /// For consumables only.
    bool isLeftHand = false;
};
