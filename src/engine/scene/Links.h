#pragma once
#include "base/Ref.h"

#include <functional>

struct TypeInfo;

namespace Engine {

/// Whether a value of this type can hold a reference or a binding.
bool HoldsLinks(const TypeInfo& type);

/// Visits every reference in a described value, those of its bindings included.
void ForEachLink(const TypeInfo& type, void* value, const std::function<void(Handle&)>& visit);

/// Gives a freshly copied value its own copy of each shared record in it that holds links.
void UnshareLinks(const TypeInfo& type, void* value);

} // namespace Engine
