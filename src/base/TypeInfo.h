#pragma once
#include "base/Json.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class Tracked;
struct Handle;
struct TypeInfo;

/// Types refer to each other through functions, so that a type may contain itself.
using TypeGetter = const TypeInfo& (*)();

struct FieldInfo {
    /// The name in content and JSON: the member's, less one leading underscore.
    std::string_view name;
    std::string_view memberName;
    size_t offset = 0;
    TypeGetter type = nullptr;
    /// Content may leave the references in it unset.
    bool optional = false;
    /// Declared by a base class.
    bool inherited = false;
    /// Hints for tools, from `MARKED`.
    std::vector<std::string_view> markers;

    void* In(void* object) const { return static_cast<char*>(object) + offset; }
    const void* In(const void* object) const { return static_cast<const char*>(object) + offset; }
};

/// A getter `X()` and, if there is one, its `SetX()`. Animation and tools use these; they are not stored.
struct PropertyInfo {
    std::string_view name;
    TypeGetter type = nullptr;
    void (*get)(void* self, void* value) = nullptr;
    void (*set)(void* self, const void* value) = nullptr;
    /// From the start of the object to the class that declares the property.
    size_t offset = 0;

    void Get(void* object, void* value) const { get(static_cast<char*>(object) + offset, value); }
    void Set(void* object, const void* value) const { set(static_cast<char*>(object) + offset, value); }
};

/// A method that content can call by name.
struct MethodInfo {
    struct Parameter {
        /// Of a pointer to the parameter's plain type, which may be incomplete.
        const std::type_info* id;
        /// Null when content cannot write a constant of this type.
        TypeGetter type;
    };

    std::string_view name;
    std::vector<Parameter> parameters;
    void (*invoke)(void* self, void* const* arguments) = nullptr;
    size_t offset = 0;

    void Invoke(void* object, void* const* arguments) const { invoke(static_cast<char*>(object) + offset, arguments); }
};

/// What is known of a type at run time. Get one with `TypeOf<T>()` (base/Fields.h).
struct TypeInfo {
    enum class Kind {
        Bool,
        Integer,
        Real,
        Text,
        Enum,
        /// A value with a JSON form of its own (`ValueCodec`): dates, ids, vectors.
        Value,
        Record,
        List,
        Map,
        /// `std::optional` or `std::shared_ptr`.
        Nullable,
        /// `Ref<T>`; its bytes begin with a `Handle`, and `point` sets one.
        Reference,
        /// `SceneEvent<...>`.
        Bindings,
    };
    struct Enumerator {
        std::string_view name;
        int64_t value;
    };

    Kind kind = Kind::Record;
    /// Without and with the namespaces, which are joined by dots: "Region", "Vexlo.Region".
    std::string name, fullName;
    const std::type_info* id = nullptr;
    size_t size = 0;
    bool isSigned = false;

    /// Null when the type has no default constructor, or cannot be assigned.
    void* (*create)() = nullptr;
    void (*destroy)(void* value) = nullptr;
    void (*assign)(void* to, const void* from) = nullptr;

    // Value
    Json (*toJson)(const void* value) = nullptr;
    void (*fromJson)(void* value, const Json& json) = nullptr;

    // Enum
    std::vector<Enumerator> enumerators;

    // Record. Inherited fields come first; inherited properties and methods last.
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
    /// Set for records that derive from `Tracked`.
    Tracked* (*asTracked)(void* value) = nullptr;
    /// What `T::Traits<T>()` returns, if it exists; the engine keeps there which hooks a component has.
    uint32_t traits = 0;
    /// A component that code adds and content need not carry.
    bool addedByCode = false;

    // List, Map, Nullable; for a Reference the target's type, or null when that is an interface.
    TypeGetter element = nullptr;
    TypeGetter key = nullptr;
    size_t (*count)(const void* container) = nullptr;
    /// Makes a list this long, a nullable empty (0) or freshly filled (1), or a map empty (0).
    void (*resize)(void* container, size_t count) = nullptr;
    void* (*at)(void* container, size_t index) = nullptr;
    const void* (*keyAt)(const void* map, size_t index) = nullptr;
    void* (*findOrAdd)(void* map, const void* key) = nullptr;
    /// A list of fixed length, or a nullable whose copies share their value.
    bool fixedSize = false, shared = false;

    // Reference
    bool (*accepts)(Tracked& target) = nullptr;
    /// Points a reference, or makes one in storage of its size, at a handle's target, which `accepts` has allowed.
    void (*point)(void* reference, const Handle& target) = nullptr;

    // Bindings: the arguments that the event passes.
    std::vector<const std::type_info*> arguments;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view name) const;
    const PropertyInfo* FindProperty(std::string_view name) const;
    /// A new default value. Throws `NotSupported` when the type has none.
    std::shared_ptr<void> MakeValue() const;

    /// For the kinds Integer and Enum. `WriteInteger` throws `Overflow` when the number does not fit.
    int64_t ReadInteger(const void* value) const;
    void WriteInteger(void* value, int64_t number) const;

    /// A record type by its full name, or by its plain name when only one has it; else null.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& id);
    static const std::vector<const TypeInfo*>& AllRecords();
};
