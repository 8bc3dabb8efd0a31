#pragma once
#include "base/Described.h"
#include "base/Ref.h"

namespace Engine {

/// What scene objects, components and assets share: they can be referred to, named and destroyed.
class Object : public Tracked {
    DESCRIBED(Object)

public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& Name() const = 0;
    /// The field table of the most derived type that has one.
    const TypeInfo& Type() const;
    /// The address that the offsets of `Type()` count from.
    void* Address();

protected:
    friend class Lifecycle;
    friend void Destroy(Ref<Object> object, float delay);
    friend void DestroyNow(Ref<Object> object);

    virtual void DestroySelf() = 0;

private:
    mutable const TypeInfo* _type = nullptr;
};

/// Destroys an object with its children, one component, or an asset: at the end of this frame, or of the one in which
/// `delay` scaled seconds have passed. Until then it works as before. Harmless for an empty reference.
void Destroy(Ref<Object> object, float delay = 0);
/// The hooks run inside the call. Memory is freed at the end of the frame, so a hook may destroy its own object.
void DestroyNow(Ref<Object> object);

} // namespace Engine
