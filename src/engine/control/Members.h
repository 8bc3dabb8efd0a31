#pragma once
#include "base/Json.h"
#include "base/Ref.h"

namespace Engine {

class Object;

/// Reaches into objects by their field tables. A member path is names joined by dots, each a field, a property, an
/// index, a key or, on a scene object, a component's type: "Health.CurrentHealth", "slots.0.icon.Name".
/// An unknown name throws.
namespace Members {

/// Null when the path leads through an empty reference. A reference reads as its target's path or name.
Json Read(Object& start, std::string_view path);
/// A reference is written as a scene object's path (its component, when the reference is to one) or an asset's name.
void Write(Object& start, std::string_view path, const Json& value);
/// The last name is a method's.
void Call(Object& start, std::string_view path, const Json& arguments);

} // namespace Members
} // namespace Engine
