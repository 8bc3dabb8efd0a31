/*
 * Calls the methods that content bound to an event, in list order, passing over empty targets.
 */
#include "engine/scene/SceneEvent.h"

#include "base/TypeInfo.h"

#include <cstddef>

namespace Engine {

void Bindings::CallBindings(void* const* arguments) const {
    for (Binding binding : bindings) {
        if (!binding.target) continue;
        void* written = binding.constant.get();
        alignas(Ref<Tracked>) std::byte reference[sizeof(Ref<Tracked>)];
        if (binding.reference) {
            binding.method->parameters[0].type().point(reference, *binding.reference);
            written = reference;
        }
        // `&written` serves as an argument list of one; without a constant or reference, the
        // event's own arguments go through.
        binding.method->Invoke(binding.target->Address(), written ? &written : arguments);
    }
}

} // namespace Engine
