#pragma once
#include "engine/assets/DataAsset.h"

namespace Vexlo::Modules {

/// The base of a module's configuration asset.
class ModuleData : public Engine::DataAsset {
    DESCRIBED(ModuleData)

public:
    /// The resource named by the short name of `T` and "_Android", else by the name alone. Empty when there is neither.
    template <class T> static Ref<T> Load() { return LoadOfType(RecordType<T>()).template As<T>(); }

    /// The same, loaded once and kept while it exists. Throws when there is none.
    template <class T> static T& Held() {
        static Ref<T> held;
        if (!held) held = Load<T>();
        return *held;
    }

private:
    static Ref<Engine::Object> LoadOfType(const TypeInfo& type);
};

} // namespace Vexlo::Modules
