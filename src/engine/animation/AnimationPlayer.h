#pragma once
#include "base/Enum.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

struct MethodInfo;

namespace Engine {

class PoseMixer;

/// `WhenDrawn` keeps states and events going, but moves nothing in a program that does not draw.
enum class Posing { Always, WhenDrawn };
ENUM_NAMES(Posing, Always, WhenDrawn)

/// What the animator, the clip player and the timeline player share. Each advances between `OnFrame` and
/// `OnLateFrame`. Disabling one freezes it and leaves its values to code; deactivating its object also rewinds it.
class AnimationPlayer : public Component {
    ENGINE_COMPONENT(AnimationPlayer)

public:
    AnimationPlayer();
    ~AnimationPlayer() override;

    /// 1 by default.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetPosing(Posing posing) { _posing = posing; }

    /// Advances, poses and sends the events now, enabled or not. `Update(0)` only takes due transitions and poses.
    void Update(float seconds);

    /// Every clip that it may play.
    virtual std::vector<Ref<AnimationClip>> Clips() const = 0;
    /// The method of `receiver` that an event would call, or null.
    static const MethodInfo* FindEventMethod(const Component& receiver, const AnimationEvent& event);

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    PoseMixer& Mixer() { return *_mixer; }

    virtual void Advance(float seconds, std::vector<AnimationEvent>& events) = 0;
    virtual void Pose() = 0;
    /// The object was deactivated.
    virtual void OnPutAway() = 0;

private:
    friend void UpdateAnimationPlayers();

    void Send(const AnimationEvent& event);
    void PutAway();

    float _speed = 1;
    Posing _posing = Posing::Always;
    bool _unscaledTime = false;

    std::unique_ptr<PoseMixer> _mixer;
    bool _listed = false;
    bool _inUse = false;
};

} // namespace Engine
