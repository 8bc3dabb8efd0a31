/*
 * Plays values of other components along curves over one shared time. Each curve's names are
 * resolved once into a member that can be written, at the start or at the first refresh, whichever
 * comes first. Every playing frame then writes all curves for the present time, moves the time by
 * speed and direction, and handles the end according to the play mode. A direction of 0 means
 * standing still.
 */
#include "presentation/shell/ComponentAnimator.h"

#include "base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;
using Kind = AnimatorCurve::VariableType;

DESCRIBE(AnimatorValues, FIELDS(Value, Vector2Value, Vector3Value, ColorValue))
DESCRIBE(AnimatorCurve, FIELDS(ComponentName, Parameter, Curve, From, To))
DESCRIBE(ComponentAnimator, FIELDS(_curves, Speed, _playMode, _playOnEnable, _playDirection), PROPERTIES(Time),
         METHODS(PlayForward, PlayBackward, Refresh, GetParameterList))
ENUM_NAMES(ComponentAnimator::PlayType, Once, Loop, PingPong)

namespace {

// Whole numbers are animated as floats. A type without a kind gives nothing, and Resolve then
// rejects the member.
std::optional<Kind> KindOf(const TypeInfo& type) {
    if (*type.id == typeid(float) || *type.id == typeid(int)) return Kind::Float;
    if (*type.id == typeid(Vector2)) return Kind::Vector2;
    if (*type.id == typeid(Vector3)) return Kind::Vector3;
    if (*type.id == typeid(Color)) return Kind::Color;
    return std::nullopt;
}

// Packs any kind into four numbers, with zeros in the places that the kind does not use, so that a
// single write call serves them all.
Vector4 Blend(const AnimatorCurve& curve, float factor) {
    const AnimatorValues &from = curve.From, &to = curve.To;
    switch (curve.Type) {
    case Kind::Float: return {std::lerp(from.Value, to.Value, factor), 0, 0, 0};
    case Kind::Vector2: {
        const Vector2 value = Vector2::Lerp(from.Vector2Value, to.Vector2Value, factor);
        return {value.x, value.y, 0, 0};
    }
    case Kind::Vector3: return Vector4::From(Vector3::Lerp(from.Vector3Value, to.Vector3Value, factor), 0);
    case Kind::Color: {
        const Color value = Color::Lerp(from.ColorValue, to.ColorValue, factor);
        return {value.r, value.g, value.b, value.a};
    }
    }
    return {};
}

} // namespace

// Only sets the state; the values at the start are written by the next frame.
void ComponentAnimator::PlayForward() {
    _playDirection = 1;
    _time = 0;
}

void ComponentAnimator::PlayBackward() {
    _playDirection = -1;
    _time = 1;
}

void ComponentAnimator::SetTime(float time) {
    // The direction stays, so a running animation goes on from the new time.
    _time = time;
    Refresh();
}

void ComponentAnimator::OnEnabled() {
    // With this off, the stored `_playDirection` stands, and 0 waits for a play call.
    if (_playOnEnable) PlayForward();
}

void ComponentAnimator::OnStarted() {
    // The flag is set before resolving, so the names are looked up once even if Refresh came
    // first.
    if (std::exchange(_resolved, true)) return;
    for (AnimCurve& curve : _curves) Resolve(curve);
}

void ComponentAnimator::Resolve(AnimCurve& curve) const {
    const std::vector<Ref<Component>> components = GetObject().GetComponents<Component>();
    // The first component with the name wins when the object has several of one type.
    const auto component = std::ranges::find_if(
        components, [&](const Ref<Component>& any) { return any->Type().name == curve.ComponentName; });
    if (component == components.end()) return Log::Error("Could not find {}", curve.ComponentName);

    const TypeInfo& type = (*component)->Type();
    const FieldInfo* field = type.FindField(curve.Parameter);
    // A field goes before a property of the same name, and a property counts only if it can be
    // set.
    const PropertyInfo* property = field ? nullptr : type.FindProperty(curve.Parameter);
    const std::optional<Kind> kind = field                       ? KindOf(field->type())
                                     : property && property->set ? KindOf(property->type())
                                                                 : std::nullopt;
    std::string member = type.fullName + "." + curve.Parameter;
    if (kind) curve.Member = AnimatedValue::Of(GetObject(), member);
    // A curve that fails is logged and keeps an empty `Member`, which Refresh skips; the other
    // curves still play.
    if (!kind || !curve.Member) return Log::Error("Could not find field {}", curve.Parameter);
    curve.Type = *kind;
}

void ComponentAnimator::Refresh() {
    if (!_resolved) OnStarted();
    // The curve's result is held within 0 and 1, so a curve that overshoots to 1.2 stops at `To`.
    for (const AnimCurve& curve : _curves)
        if (curve.Member) curve.Member->Write(Blend(curve, std::clamp(curve.Curve.Evaluate(_time), 0.0f, 1.0f)));
}

void ComponentAnimator::OnFrame() {
    if (_playDirection == 0) return;
    // Values are applied before the time moves on.
    Refresh();
    // A full run takes 1 / Speed seconds: at speed 2 it lasts half a second.
    _time += Speed * static_cast<float>(_playDirection) * Engine::Time::Delta();
    // The direction is part of the test so that a ping-pong run turned at 1.05 is not turned again
    // at 1.04 on its way back.
    const bool ended = (_playDirection > 0 && _time > 1) || (_playDirection < 0 && _time < 0);
    if (!ended) return;
    switch (_playMode) {
    case PlayType::Once: _playDirection = 0; break;
    case PlayType::Loop: _time = _playDirection > 0 ? 0.0f : 1.0f; break;
    case PlayType::PingPong: _playDirection = -_playDirection; break;
    }
}

void ComponentAnimator::GetParameterList() const {
    // Lists every field and property, including those whose type KindOf turns down.
    for (const Ref<Component> component : GetObject().GetComponents<Component>()) {
        std::string text = std::string(component->Type().name) + ":\n";
        for (const FieldInfo& field : component->Type().fields)
            text += fmt::format("{}:{}\n", field.name, field.type().name);
        for (const PropertyInfo& property : component->Type().properties)
            text += fmt::format("{}:{}\n", property.name, property.type().name);
        Log::Info("{}", text);
    }
}
