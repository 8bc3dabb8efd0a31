#pragma once
#include "engine/scene/Object.h"

#include <memory>

namespace Engine {

/// A stored record: a mesh, a clip, a table of the game's. Loading fills its described fields, and all who ask for it
/// share the one instance. One made in code is owned either by its maker or, through `CreateAsset`, by the engine.
class DataAsset : public Object {
    DESCRIBED(DataAsset)

public:
    /// The last part of its path.
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// After its fields are set. Where assets refer to each other in a circle, the other may not be ready yet.
    virtual void OnEnabled() {}
    /// Before it is unloaded or destroyed.
    virtual void OnDisabled() {}

    enum Trait : uint32_t { OnlyDrawn = 1 };

    /// A type that declares `static constexpr bool ForDrawing = true` serves drawing alone: in a program that never
    /// draws, content's links to it stay unset, and it is never loaded through them.
    template <class T> static constexpr uint32_t Traits() {
        return requires { requires T::ForDrawing; } ? OnlyDrawn : 0u;
    }

private:
    void DestroySelf() override;

    std::string _name;
};

/// Enables an asset and hands it to the engine, which keeps it until it is given to `Destroy`.
void AdoptAsset(std::unique_ptr<DataAsset> asset);

template <class T> Ref<T> CreateAsset() {
    auto asset = std::make_unique<T>();
    const Ref<T> created = *asset;
    AdoptAsset(std::move(asset));
    return created;
}

/// Text or bytes that the content compiler stored as they are.
class TextAsset final : public DataAsset {
    DESCRIBED(TextAsset)

public:
    std::string text;
};

} // namespace Engine
