#pragma once
#include "engine/animation/AnimatedValue.h"
#include "engine/math/Curve.h"
#include "presentation/shell/UiTypes.h"

/// Values of each kind that an animated member may have; only the one of the member's kind is used.
struct AnimatorValues {
    DESCRIBED(AnimatorValues)
    float Value = 0;
    Vector2 Vector2Value;
    Vector3 Vector3Value;
    Color ColorValue = Color::White;
};

/// One member that the animator drives along its curve.
struct AnimatorCurve {
    DESCRIBED(AnimatorCurve)
    enum class VariableType { Float = 0, Vector2 = 1, Vector3 = 2, Color = 3 };

    /// The plain type name of a component on the animator's own object, and one of its members.
    std::string ComponentName;
    std::string Parameter;
    Curve Curve = Curve::Linear();
    AnimatorValues From, To;

    /// Found at the first frame; empty when the component or the member is missing.
    std::optional<Engine::AnimatedValue> Member;
    VariableType Type = VariableType::Float;
};

/// Drives named members of the other components of its object (a fill amount, a colour, a size) from one value to
/// another along curves, over a shared time from 0 to 1: once, looping or back and forth.
class ComponentAnimator final : public Engine::Component {
    ENGINE_COMPONENT(ComponentAnimator)

public:
    enum class PlayType { Once = 0, Loop = 1, PingPong = 2 };
    using AnimCurve = AnimatorCurve;

    void PlayForward();
    void PlayBackward();
    float Time() const { return _time; }
    /// Applies every curve at once, playing or not.
    void SetTime(float time);
    void Refresh();
    /// Logs what `ComponentName` and `Parameter` may name.
    void GetParameterList() const;

    float Speed = 1;

    void OnEnabled() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void Resolve(AnimCurve& curve) const;

    std::vector<AnimCurve> _curves;
    PlayType _playMode = PlayType::Once;
    bool _playOnEnable = true;
    int _playDirection = 0;
    float _time = 0;
    bool _resolved = false;
};
