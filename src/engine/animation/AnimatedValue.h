#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

struct FieldInfo;
struct PropertyInfo;

namespace Engine {

/// Something that tracks can drive: part of an object's pose, its activity, or a member of one of its components.
/// Whatever its type, it is read and written as four floats; a rotation as its quaternion.
class AnimatedValue {
public:
    /// Empty when the object, component or member is missing, or of a type that cannot be blended.
    static std::optional<AnimatedValue> Find(SceneObject& root, const AnimationTrack& track);
    /// `member` as in a track.
    static std::optional<AnimatedValue> Of(SceneObject& object, std::string_view member);

    Ref<SceneObject> GetObject() const { return _object; }
    bool IsRotation() const;

    Vector4 Read() const;
    /// Does nothing once the target is destroyed.
    void Write(Vector4 value) const;
    /// Whether this is the position of the object whose rotation `other` is.
    bool PairsWith(const AnimatedValue& other) const {
        return _kind == Kind::Position && other._kind == Kind::Rotation && _object == other._object;
    }
    /// Writes this position and the rotation that it pairs with in one change of pose, with the same result as
    /// writing them one after the other.
    void WriteWithRotation(Vector4 position, Vector4 rotation) const;

    bool operator==(const AnimatedValue&) const = default;

private:
    enum class Kind { Position, Rotation, Scale, Active, Member };
    struct Conversion;

    static const Conversion* ConversionOf(const TypeInfo& type);
    bool FindMember(std::string_view typeName, std::string_view name);
    void WriteMember(Vector4 value) const;

    Ref<SceneObject> _object;
    Kind _kind = Kind::Member;
    Ref<Component> _component;
    const PropertyInfo* _property = nullptr;
    const FieldInfo* _field = nullptr;
    const Conversion* _conversion = nullptr;
};

} // namespace Engine
