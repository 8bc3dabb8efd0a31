/*
 * Walk follows the names of a path from one Place to the next by means of the type tables. Read
 * turns the last place into Json, whereas Write and Call stop one name short and act on the owner
 * through that name. Incoming Json is first matched to the member's or parameter's type, with
 * ReferenceReader looking up what references name. A Place holds bare addresses, some of them into
 * its own copies, so it has to outlive every use of its address.
 */
#include "engine/control/Members.h"

#include "base/JsonMapping.h"
#include "base/Text.h"
#include "engine/assets/AssetStore.h"
#include "engine/control/Targets.h"
#include "engine/scene/Component.h"

#include <fmt/core.h>

namespace Engine::Members {
namespace {

using Kind = TypeInfo::Kind;

/// A value and its type. Without an address it is the null at the end of an empty reference.
struct Place {
    const TypeInfo* type = nullptr;
    void* address = nullptr;
    /// Set when the value is a whole object, component or asset.
    Object* object = nullptr;
    /// Keeps the values that properties gave on the way here.
    std::vector<std::shared_ptr<void>> copies;

    // Leaves the copies alone, because the new address may lie inside one of them.
    void MoveTo(const TypeInfo& newType, void* newAddress) {
        type = &newType;
        address = newAddress;
        object = nullptr;
    }

    void MoveTo(Object* target) {
        // For a null target only the address is cleared and the type stays, which marks the end of
        // an empty reference. Otherwise the other overload resets the object, so it can be set
        // only afterwards.
        address = nullptr;
        if (target) MoveTo(target->Type(), target->Address());
        object = target;
    }
};

Error NoSuchMember(const Place& place, std::string_view name) {
    return Error(ErrorKind::KeyNotFound, fmt::format("{} has no described member '{}'", place.type->name, name));
}

// The nullable is opened first, so one that holds a reference is followed through both steps. An
// empty one leaves no address, and the second step is skipped.
void FollowLinks(Place& place) {
    if (place.address && place.type->kind == Kind::Nullable)
        place.MoveTo(place.type->element(),
                     place.type->count(place.address) ? place.type->at(place.address, 0) : nullptr);
    if (place.address && place.type->kind == Kind::Reference)
        place.MoveTo(dynamic_cast<Object*>(static_cast<Handle*>(place.address)->Get()));
}

std::string KeyText(const Place& map, size_t index) {
    const Json key = ToJson(map.type->key(), map.type->keyAt(map.address, index));
    // A text key is compared bare, any other key by its Json text, so the name "3" finds the
    // number key 3.
    return key.IsText() ? key.AsText() : key.ToString();
}

// Names are compared as text, so in a list "0" finds the first item while "00" and "-1" find none.
// A name that is not there leaves an empty place and does not throw, unlike an unknown member of a
// record.
void EnterContainer(Place& place, const std::string& name) {
    const TypeInfo& type = *place.type;
    for (size_t index = 0; index < type.count(place.address); ++index)
        if (name == (type.kind == Kind::Map ? KeyText(place, index) : std::to_string(index)))
            return place.MoveTo(type.element(), type.at(place.address, index));
    place.address = nullptr;
}

// Fields come before properties, and properties before component types, so a member hides a
// component type of the same name.
void EnterRecord(Place& place, const std::string& name) {
    if (const FieldInfo* field = place.type->FindField(name))
        return place.MoveTo(field->type(), field->In(place.address));
    if (const PropertyInfo* property = place.type->FindProperty(name)) {
        // The getter fills a fresh value, which the copies keep alive while later names reach into
        // it. It must run before the move, as it needs the owner's address.
        void* value = place.copies.emplace_back(property->type().MakeValue()).get();
        property->Get(place.address, value);
        return place.MoveTo(property->type(), value);
    }
    const auto* component = dynamic_cast<Component*>(place.object);
    // From a component the search goes through its scene object, so a path can step across to a
    // neighbouring component. A plain record has no object, and an unknown name in it throws.
    const auto* object = component ? &component->GetObject() : dynamic_cast<SceneObject*>(place.object);
    const TypeInfo* componentType = TypeInfo::Find(name);
    if (!object || !componentType) throw NoSuchMember(place, name);
    place.MoveTo(object->GetComponent(*componentType).Get());
}

Place Walk(Object& start, std::span<const std::string> names) {
    Place place;
    place.MoveTo(&start);
    for (const std::string& name : names) {
        // The names after an empty reference are not looked at, so misspelt ones there go
        // unnoticed.
        if (!place.address) break;
        if (place.type->kind == Kind::List || place.type->kind == Kind::Map)
            EnterContainer(place, name);
        else
            EnterRecord(place, name);
        // Done after each name, the last one included, so the next step starts from the target and
        // not from the link to it.
        FollowLinks(place);
    }
    return place;
}

/// What holds the path's last member, and that member's name.
std::pair<Place, std::string> WalkToOwner(Object& start, std::string_view path) {
    // For "slots.0.icon" the walk covers "slots" and "0", and "icon" is handed back. A single name
    // leaves the start itself as the owner.
    const std::vector<std::string> names = Text::Split(path, '.');
    Place owner = Walk(start, std::span(names).first(names.size() - 1));
    if (!owner.address) throw Error(ErrorKind::EmptyReference, fmt::format("'{}' leads to nothing", path));
    return {std::move(owner), names.back()};
}

/// Reads a reference as `Read` describes one: the path of a scene object, whose component of the reference's type is
/// meant when it has one, or an asset's name; null empties it.
class ReferenceReader final : public JsonReader {
    void ReadLink(const TypeInfo& type, void* value, const Json& json) override {
        if (type.kind != Kind::Reference) throw Error(ErrorKind::InvalidCast, "a binding cannot be written");
        type.point(value, Resolve(type, json).GetHandle());
    }

    static Ref<Object> Resolve(const TypeInfo& type, const Json& json) {
        if (json.IsNull()) return nullptr;
        const std::string& name = json.AsText();
        Ref<Object> target;
        if (name.starts_with('/')) {
            const auto found = Targets::Find(name);
            if (found.empty()) throw Error(ErrorKind::KeyNotFound, fmt::format("nothing matches '{}'", name));
            target = found.front();
            // The scene object stays the target if no component fits; if several fit, the last in
            // the list is taken.
            for (Component* component : found.front()->ComponentList())
                if (type.accepts(*component)) target = component;
        } else if (!(target = AssetStore::Load(name))) {
            throw Error(ErrorKind::KeyNotFound, fmt::format("there is no asset '{}'", name));
        }
        // Tested for scene objects, components and assets alike, before the caller stores the
        // handle.
        if (!type.accepts(*target)) throw Error(ErrorKind::InvalidCast, fmt::format("'{}' is of another type", name));
        return target;
    }
};

// The value is complete before anyone receives it, so Json that cannot be read throws before a
// setter or method runs.
std::shared_ptr<void> ValueFrom(const TypeInfo& type, const Json& json) {
    const std::shared_ptr<void> value = type.MakeValue();
    ReferenceReader().Read(type, value.get(), json);
    return value;
}

// Takes its place by value because following links changes it. List items arrive here unfollowed,
// straight from their slots.
Json Describe(Place place) {
    FollowLinks(place);
    if (!place.address) return nullptr;
    if (const auto* component = dynamic_cast<Component*>(place.object)) return component->GetObject().Path();
    if (const auto* object = dynamic_cast<SceneObject*>(place.object)) return object->Path();
    if (place.object) return place.object->Name();
    if (place.type->kind != Kind::List) return ToJson(*place.type, place.address);

    Json items = Json::Array();
    // Items are described one by one so that references among them read as paths or names, nested
    // lists included.
    for (size_t index = 0; index < place.type->count(place.address); ++index)
        items.Add(Describe({&place.type->element(), place.type->at(place.address, index)}));
    return items;
}

} // namespace

Json Read(Object& start, std::string_view path) {
    return Describe(Walk(start, Text::Split(path, '.')));
}

void Write(Object& start, std::string_view path, const Json& value) {
    const auto [owner, name] = WalkToOwner(start, path);
    // A property without a setter is passed over, and the name is then tried as a field.
    if (const PropertyInfo* property = owner.type->FindProperty(name); property && property->set)
        return property->Set(owner.address, ValueFrom(property->type(), value).get());
    const FieldInfo* field = owner.type->FindField(name);
    if (!field) throw NoSuchMember(owner, name);
    ReferenceReader().Read(field->type(), field->In(owner.address), value);
    // The owner is told only once the new value is in place, so that it can act on it.
    if (auto* component = dynamic_cast<Component*>(owner.object))
        component->OnFieldsChanged();
    else if (auto* object = dynamic_cast<SceneObject*>(owner.object))
        object->TakeUpWrittenField(name);
}

void Call(Object& start, std::string_view path, const Json& arguments) {
    const auto [owner, name] = WalkToOwner(start, path);
    for (const MethodInfo& method : owner.type->methods) {
        // Overloads are told apart by their number of parameters alone; the first that fits is
        // called.
        if (method.name != name || method.parameters.size() != arguments.Size()) continue;
        std::vector<std::shared_ptr<void>> values;
        std::vector<void*> addresses;
        for (const MethodInfo::Parameter& parameter : method.parameters) {
            // The size before the push is the index of the current parameter: 0 for the first, 1
            // for the second.
            values.push_back(ValueFrom(Require(parameter.type)(), arguments.At(values.size())));
            // This is the address of the value itself, not of its shared pointer, so it stays
            // valid when the vector grows.
            addresses.push_back(values.back().get());
        }
        return method.Invoke(owner.address, addresses.data());
    }
    throw NoSuchMember(owner, name);
}

} // namespace Engine::Members
