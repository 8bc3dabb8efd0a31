/*
 * Finds an object's description by its dynamic type, and passes destruction on to `Lifecycle` or
 * `DestroySelf`.
 */
#include "engine/scene/Object.h"

#include "base/Fields.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

DESCRIBE(Object, PROPERTIES(Name))

const TypeInfo& Object::Type() const {
    if (!_type) _type = TypeInfo::Find(typeid(*this));
    // A type without a description is treated as a plain `Object`, and looked up again at the next
    // call.
    return _type ? *_type : RecordType<Object>();
}

void* Object::Address() {
    return Type().base ? dynamic_cast<void*>(this) : this;
}

void Destroy(Ref<Object> object, float delay) {
    if (object) Lifecycle::DestroyLater(object, delay);
}

void DestroyNow(Ref<Object> object) {
    if (object) object->DestroySelf();
}

} // namespace Engine
