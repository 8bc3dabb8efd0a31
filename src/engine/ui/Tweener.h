#pragma once
#include "base/Enum.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

enum class TweenStyle { Once, Loop, PingPong };
ENUM_NAMES(TweenStyle, Once, Loop, PingPong)

/// `Overshoot` passes the end a little and settles back.
enum class Ease { Linear, In, Out, InOut, Overshoot };
ENUM_NAMES(Ease, Linear, In, Out, InOut, Overshoot)

/// Animates one value of its object from a start to an end. It runs while it is enabled, so enabling it starts it, and
/// it disables itself at the end of a play of style `Once`, before raising `onFinished`.
class Tweener : public Component {
    ENGINE_COMPONENT(Tweener)

public:
    SceneEvent<> onFinished;

    /// Sets the direction and goes on from where it stands.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Plays forward from the start.
    void Replay();
    /// Jumps to where the current direction begins and waits for the delay again.
    void ResetToBeginning();
    /// Jump to factor 0 or 1, whatever the direction, without starting.
    void SetToStart() { JumpTo(0); }
    void SetToEnd() { JumpTo(1); }
    /// Applies the value at a factor between 0 and 1, leaving the play where it is.
    void Sample(float factor, bool isFinished);

    float Factor() const { return _factor; }
    bool IsForward() const { return _forward; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }
    TweenStyle Style() const { return _repeat; }
    void SetStyle(TweenStyle style) { _repeat = style; }
    /// A number by which a window picks its tweeners.
    int Group() const { return _group; }

protected:
    /// Applies the value. The factor is eased, and may pass 1 on the way.
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    void OnStarted() override;
    void OnFrame() override;

private:
    void JumpTo(float factor);

    TweenStyle _repeat = TweenStyle::Once;
    Ease _ease = Ease::Out;
    float _duration = 0.2f;
    float _delay = 0;
    int _group = 0;
    /// Follows the time scale.
    bool _scaledTime = false;

    float _factor = 0;
    bool _forward = true;
    float _waited = 0;
};

/// A tweener between two values of one type.
template <class Value> class TweenerOf : public Tweener {
public:
    Value from{};
    Value to{};

protected:
    virtual Value Current() const = 0;
    virtual void Apply(Value value) = 0;
    void OnUpdate(float factor, bool) override { Apply(from * (1 - factor) + to * factor); }
};

/// The anchored position of a rectangle, or else the object's local position.
class TweenPosition final : public TweenerOf<Vector3> {
    ENGINE_COMPONENT(TweenPosition)
    Vector3 Current() const override;
    void Apply(Vector3 value) override;
};

/// A rectangle's displacement from wherever its anchors or its layout put it.
class TweenShift final : public TweenerOf<Vector2> {
    ENGINE_COMPONENT(TweenShift)
    Vector2 Current() const override;
    void Apply(Vector2 value) override;
};

class TweenSize final : public TweenerOf<Vector2> {
    ENGINE_COMPONENT(TweenSize)
    Vector2 Current() const override;
    void Apply(Vector2 value) override;
};

class TweenScale final : public TweenerOf<Vector3> {
    ENGINE_COMPONENT(TweenScale)
    Vector3 Current() const override;
    void Apply(Vector3 value) override;
};

/// Euler angles in degrees; z turns a rectangle anticlockwise.
class TweenRotation final : public TweenerOf<Vector3> {
    ENGINE_COMPONENT(TweenRotation)
    Vector3 Current() const override;
    void Apply(Vector3 value) override;
};

/// The alpha of the object's `AlphaGroup`, which is added when there is none.
class TweenAlpha final : public TweenerOf<float> {
    ENGINE_COMPONENT(TweenAlpha)
    float Current() const override;
    void Apply(float value) override;
};

/// The colour of the object's graphic.
class TweenColor final : public TweenerOf<Color> {
    ENGINE_COMPONENT(TweenColor)
    Color Current() const override;
    void Apply(Color value) override;
};

} // namespace Engine
