#pragma once
#include "base/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Shapes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"

namespace Utils {

/// No offset, no rotation and a scale of one.
void ResetLocal(Engine::SceneObject& object);

/// A copy under `parent`, at that local pose.
Ref<Engine::SceneObject> Instantiate(Ref<Engine::SceneObject> original, Vector3 position, Quaternion rotation,
                                     Ref<Engine::SceneObject> parent);
/// A copy under `parent`, with `ResetLocal` applied.
Ref<Engine::SceneObject> Instantiate(Ref<Engine::SceneObject> original, Ref<Engine::SceneObject> parent);

inline std::string GetObjectPath(const Engine::SceneObject& object) {
    return object.Path();
}

/// Logs a problem in content, with where to find it.
void LogError(const Engine::SceneObject& object, std::string_view message, const Engine::Component* component = nullptr,
              std::string_view fieldName = {});

/// Marks a point in the world with three lines, for `duration` seconds.
void DrawCross(Vector3 position, float size, Color color, float duration);

/// The world-space box around the renderers on and below `object`; with a mask that is not empty, those of its layers.
Bounds GetBounds(const Engine::SceneObject& object, LayerMask layers = {});

/// The `T` of each object that is tagged with the type's name.
template <class T> std::vector<Ref<T>> FindTypeTagList() {
    std::vector<Ref<T>> found;
    for (const auto object : Engine::Scenes::FindAllWithTag(RecordType<T>().name))
        found.push_back(object->template GetComponent<T>());
    return found;
}

template <class T> Ref<T> FindTypeTag() {
    const auto object = Engine::Scenes::FindWithTag(RecordType<T>().name);
    return object ? object->template GetComponent<T>() : nullptr;
}

/// On an object or component, or the nearest ancestor.
template <class T, class From> Ref<T> GetComponentUpwards(const From& from) {
    return from.template GetComponentInParents<T>();
}

} // namespace Utils

namespace ExtensionMethods {

/// Does nothing when the object's activity in the hierarchy is as wanted already.
inline void SetActiveSmart(Engine::SceneObject& object, bool active) {
    if (object.ActiveInHierarchy() != active) object.SetActive(active);
}

} // namespace ExtensionMethods
