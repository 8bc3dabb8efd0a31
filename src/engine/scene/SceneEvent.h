#pragma once
#include "base/Event.h"
#include "engine/scene/Object.h"

#include <typeinfo>

struct MethodInfo;

namespace Engine {

/// A call that content wrote: a method of an object, with a constant, the event's own arguments, or none.
struct Binding {
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    /// One of these is the argument, when content gave one.
    std::shared_ptr<void> constant;
    std::optional<Handle> reference;
};

/// The part of a `SceneEvent` that content fills and template copies carry over.
class Bindings {
public:
    std::vector<Binding> bindings;

protected:
    void CallBindings(void* const* arguments) const;
};

} // namespace Engine

/// An event that content can bind too. Bindings are called first; `Clear` leaves them.
template <class... Args> class SceneEvent : public Engine::Bindings, public Event<Args...> {
public:
    void Raise(Args... arguments) const {
        void* const pointers[] = {const_cast<void*>(static_cast<const void*>(std::addressof(arguments)))..., nullptr};
        CallBindings(pointers);
        this->RaiseWith(pointers);
    }

    static std::vector<const std::type_info*> BoundArguments() { return {&typeid(std::remove_cvref_t<Args>*)...}; }
};
