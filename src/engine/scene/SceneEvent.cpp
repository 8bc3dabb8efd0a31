#include "engine/scene/SceneEvent.h"

#include "base/TypeInfo.h"

namespace Engine {

void Bindings::CallBindings(void* const* arguments) const {
    for (Binding binding : bindings) {
        if (!binding.target) continue;
        void* const written = binding.reference ? &*binding.reference : binding.constant.get();
        binding.method->Invoke(binding.target->Address(), written ? &written : arguments);
    }
}

} // namespace Engine
