/*
 * Turns a track's target path and member name into a handle on one value of a scene object, then
 * moves that value in and out as a Vector4. Once the object is found, the member's name decides
 * the kind; a name with a dot is looked up on a component as a property or a field. Pose kinds go
 * straight to the object, while members go through function pointers from a shared table, chosen
 * once when the value is resolved.
 */
#include "engine/animation/AnimatedValue.h"

#include "base/TypeInfo.h"
#include "engine/math/Color.h"

#include <algorithm>

namespace Engine {
namespace {

Vector4 Widen(bool value) {
    return {value ? 1.0f : 0.0f};
}
Vector4 Widen(int value) {
    return {static_cast<float>(value)};
}
Vector4 Widen(float value) {
    return {value};
}
Vector4 Widen(Vector2 value) {
    return {value.x, value.y};
}
Vector4 Widen(Vector3 value) {
    return Vector4::From(value, 0);
}
Vector4 Widen(Vector4 value) {
    return value;
}
Vector4 Widen(Color value) {
    return value.ToVector();
}
Vector4 Widen(Quaternion value) {
    return {value.x, value.y, value.z, value.w};
}

// Blended floats seldom land on a storable value, so a bool switches at the halfway point (0.49 is
// false, 0.5 is true), an int rounds (2.6 becomes 3) and a quaternion is normalised, since mixing
// components changes its length. Vector4 and Color take the last branch.
template <class T> T Narrow(Vector4 value) {
    if constexpr (std::is_same_v<T, bool>)
        return value.x >= 0.5f;
    else if constexpr (std::is_same_v<T, int>)
        return Math::RoundToInt(value.x);
    else if constexpr (std::is_same_v<T, float>)
        return value.x;
    else if constexpr (std::is_same_v<T, Vector2>)
        return {value.x, value.y};
    else if constexpr (std::is_same_v<T, Vector3>)
        return value.Xyz();
    else if constexpr (std::is_same_v<T, Quaternion>)
        return Quaternion{value.x, value.y, value.z, value.w}.Normalized();
    else
        return {value.x, value.y, value.z, value.w};
}

// A path from the root wins over a name found deeper. If "Arm/Hand" fails as a path, "Arm" is
// searched for among the descendants and "Hand" is looked up from there; without a slash the
// descendant itself is the result, or null.
Ref<SceneObject> FindTarget(SceneObject& root, std::string_view path) {
    if (path == ".") return root;
    if (const Ref<SceneObject> child = root.Find(path)) return child;
    const size_t slash = path.find('/');
    const Ref<SceneObject> first = root.FindDescendant(path.substr(0, slash));
    return first && slash != std::string_view::npos ? first->Find(path.substr(slash + 1)) : first;
}

} // namespace

/// Reads and writes a member of one type.
struct AnimatedValue::Conversion {
    const std::type_info* type;
    Vector4 (*read)(const AnimatedValue& value, void* component);
    void (*write)(const AnimatedValue& value, void* component, Vector4 wide);
    /// What reading would give after this was written.
    Vector4 (*rounded)(Vector4 wide);

    template <class T> static Conversion For() {
        return {&typeid(T),
                [](const AnimatedValue& value, void* component) {
                    // `Get` fills this through an untyped pointer, so T must be the member's exact
                    // type; `ConversionOf` sees to that by matching type ids.
                    T narrow{};
                    if (value._property)
                        value._property->Get(component, &narrow);
                    else
                        narrow = *static_cast<T*>(value._field->In(component));
                    return Widen(narrow);
                },
                [](const AnimatedValue& value, void* component, Vector4 wide) {
                    const T narrow = Narrow<T>(wide);
                    if (value._property)
                        value._property->Set(component, &narrow);
                    else
                        *static_cast<T*>(value._field->In(component)) = narrow;
                },
                [](Vector4 wide) { return Widen(Narrow<T>(wide)); }};
    }
};

const AnimatedValue::Conversion* AnimatedValue::ConversionOf(const TypeInfo& type) {
    // Built on the first call and kept for the whole run, so values can hold pointers into it and
    // compare them by address. A new type needs an entry here, a `Widen` overload and a fitting
    // branch in `Narrow`.
    static const std::array All{Conversion::For<bool>(),    Conversion::For<int>(),       Conversion::For<float>(),
                                Conversion::For<Vector2>(), Conversion::For<Vector3>(),   Conversion::For<Vector4>(),
                                Conversion::For<Color>(),   Conversion::For<Quaternion>()};
    const auto found = std::ranges::find_if(All, [&](const Conversion& each) { return *each.type == *type.id; });
    return found == All.end() ? nullptr : &*found;
}

std::optional<AnimatedValue> AnimatedValue::Find(SceneObject& root, const AnimationTrack& track) {
    const Ref<SceneObject> object = FindTarget(root, track.target);
    return object ? Of(*object, track.member) : std::nullopt;
}

std::optional<AnimatedValue> AnimatedValue::Of(SceneObject& object, std::string_view member) {
    AnimatedValue value;
    // Set before `FindMember` runs, which gets the component through it.
    value._object = object;
    // Splitting at the last dot lets a type name hold dots itself: "A.B.speed" gives "A.B" and
    // "speed".
    const size_t dot = member.rfind('.');
    // Both names give the same kind, so the result no longer tells an offset from a position.
    if (member == "position" || member == "offset")
        value._kind = Kind::Position;
    else if (member == "rotation")
        value._kind = Kind::Rotation;
    else if (member == "scale")
        value._kind = Kind::Scale;
    else if (member == "active")
        value._kind = Kind::Active;
    else if (dot == std::string_view::npos || !value.FindMember(member.substr(0, dot), member.substr(dot + 1)))
        return std::nullopt;
    return value;
}

bool AnimatedValue::FindMember(std::string_view typeName, std::string_view name) {
    const TypeInfo* type = TypeInfo::Find(typeName);
    _component = type ? _object->GetComponent(*type) : nullptr;
    // An empty name, as in "Door.", has to stop here because its first character is used below.
    if (!_component || name.empty()) return false;

    // A setter comes before the field of that name, because it tells the component of the change.
    std::string capitalised(name);
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const PropertyInfo* property = _component->Type().FindProperty(capitalised);
    if (property && property->set)
        _property = property;
    else
        _field = _component->Type().FindField(name);
    // At most one of the two is set. A type that the table lacks leaves the conversion null, and
    // the lookup fails.
    if (_property || _field) _conversion = ConversionOf(_property ? _property->type() : _field->type());
    return _conversion != nullptr;
}

bool AnimatedValue::IsRotation() const {
    return _kind == Kind::Rotation || (_conversion && *_conversion->type == typeid(Quaternion));
}

Vector4 AnimatedValue::Read() const {
    switch (_kind) {
    case Kind::Position: return Widen(_object->LocalPosition());
    case Kind::Rotation: return Widen(_object->LocalRotation());
    case Kind::Scale: return Widen(_object->LocalScale());
    case Kind::Active: return Widen(_object->ActiveSelf());
    case Kind::Member: return _conversion->read(*this, _component->Address());
    }
    return {};
}

void AnimatedValue::Write(Vector4 value) const {
    SceneObject* object = _object.Get();
    if (!object) return;
    switch (_kind) {
    case Kind::Position: return object->SetLocalPosition(value.Xyz());
    case Kind::Rotation: return object->SetLocalRotation(Narrow<Quaternion>(value));
    case Kind::Scale: return object->SetLocalScale(value.Xyz());
    case Kind::Active: return object->SetActive(Narrow<bool>(value));
    case Kind::Member: return WriteMember(value);
    }
}

// The kinds are not checked here, so the caller must have established `PairsWith` first.
void AnimatedValue::WriteWithRotation(Vector4 position, Vector4 rotation) const {
    if (SceneObject* object = _object.Get()) object->SetLocalPoseParts(position.Xyz(), Narrow<Quaternion>(rotation));
}

// Compares against the rounded value because the member cannot hold the blend itself. An int
// member at 3 given 3.2 rounds to 3 and is left alone; compared directly, 3.2 would differ from 3
// in every pass and be written again each time.
void AnimatedValue::WriteMember(Vector4 value) const {
    // An interface element that is told of a change lays itself out again, so a held pose must stay silent.
    if (!_component || Read() == _conversion->rounded(value)) return;
    _conversion->write(*this, _component->Address(), value);
    // Writing a field goes past any setter, so the component has to be told separately.
    if (_field) _component->OnFieldsChanged();
}

} // namespace Engine
