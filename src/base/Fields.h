/*
 * Turns the macros in a type's `.cpp` into a TypeInfo table that describes its fields, properties
 * and methods at run time. DESCRIBE defines DescribeType, whose static local is built on the first
 * call: BeginRecord creates the table and inherits from the nearest base, the listed macros add to
 * it, and EndRecord finishes it. A static variable also registers a getter for the table under the
 * type's typeid. Member types get their tables from TypeOf, which picks a kind from the shape of
 * the C++ type. They are referred to by getter, so types that contain each other can be built in
 * any order.
 */
#pragma once
#include "base/Described.h"
#include "base/Enum.h"
#include "base/Ref.h"
#include "base/TypeInfo.h"

#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

// Field tables. In the type's `.cpp`, inside its namespace:
//
//     DESCRIBE(AmmoCounter, FIELDS(_label, _flashSeconds), OPTIONAL(_icon), METHODS(Flash, Hide))
//
// FIELDS(a, b)            stored members. Content must set every reference in them.
// OPTIONAL(a, b)          stored members whose references content may leave unset.
// FIELD_AS(a, "name")     a stored member under another name, such as a keyword.
// MARKED("Hint", a, b)    attaches a hint for tools to members listed before. "ForDrawing" marks what only drawing
//                         reads, such as a model that a menu shows: a program that never draws does not read them.
// PROPERTIES(A, B)        `A()` and, if it exists, `SetA()`: for animation, journeys and tools. Not stored.
// METHODS(A, B)           what content and animation events may call. They may be private.
// OVERLOAD(A, int)        one of several methods of that name, by its parameter types.
// ADDED_BY_CODE           a component that no scene or template needs to carry.
//
// The nearest described base is found by itself. A member may be a number, bool, string, named enumeration, described
// record, `Json`, `ValueCodec` type, `Ref`, `SceneEvent`, or a vector, array, map, optional or shared_ptr of those
// (but no `vector<bool>`). The `.cpp` includes the header of every referenced type.

#define DESCRIBE(Type, ...)                                                                                            \
    const TypeInfo& DescribeType(TypeTag<Type>) {                                                                      \
        using Self = Type;                                                                                             \
        static const TypeInfo& info = []() -> const TypeInfo& {                                                        \
            TypeInfo& table = ::FieldTables::BeginRecord<Self>();                                                      \
            __VA_ARGS__;                                                                                               \
            return ::FieldTables::EndRecord(table);                                                                    \
        }();                                                                                                           \
        return info;                                                                                                   \
    }                                                                                                                  \
    static const bool JOIN_TOKENS(described, __COUNTER__) =                                                            \
        ::FieldTables::Register(typeid(Type), []() -> const TypeInfo& { return DescribeType(TypeTag<Type>{}); });

// Each entry expands to a call followed by a comma, and the closing void() completes the comma
// expression: FIELDS(_a, _b) becomes (AddField(...), AddField(...), void()). The sections of a
// DESCRIBE are joined by the same operator, so they run from left to right.
#define FIELDS(...) (FOR_EACH(TABLE_FIELD, __VA_ARGS__) void())
#define OPTIONAL(...) (FOR_EACH(TABLE_OPTIONAL_FIELD, __VA_ARGS__) void())
#define FIELD_AS(member, name)                                                                                         \
    ::FieldTables::AddField(table, #member, offsetof(Self, member), &TypeOf<decltype(Self::member)>, false, name)
#define MARKED(marker, ...) ::FieldTables::Mark(table, marker, {FOR_EACH(TABLE_NAME, __VA_ARGS__)})
#define PROPERTIES(...) (FOR_EACH(TABLE_PROPERTY, __VA_ARGS__) void())
#define METHODS(...) (FOR_EACH(TABLE_METHOD, __VA_ARGS__) void())
// The cast selects the overload and accepts only a non-const member function that returns void.
#define OVERLOAD(method, ...)                                                                                          \
    ::FieldTables::AddMethod<Self, static_cast<void (Self::*)(__VA_ARGS__)>(&Self::method)>(table, #method)
#define ADDED_BY_CODE void(table.addedByCode = true)

#define TABLE_NAME(member) #member,
#define TABLE_FIELD(member)                                                                                            \
    ::FieldTables::AddField(table, #member, offsetof(Self, member), &TypeOf<decltype(Self::member)>, false),
#define TABLE_OPTIONAL_FIELD(member)                                                                                   \
    ::FieldTables::AddField(table, #member, offsetof(Self, member), &TypeOf<decltype(Self::member)>, true),
#define TABLE_METHOD(method) ::FieldTables::AddMethod<Self, &Self::method>(table, #method),
// The setter is a generic lambda whose return type names the call, so a type without the Set
// method makes it uncallable instead of failing to compile, and AddProperty can test for that.
#define TABLE_PROPERTY(name)                                                                                           \
    ::FieldTables::AddProperty<Self>(                                                                                  \
        table, #name, [](Self& self) { return self.name(); },                                                          \
        [](auto& self, const auto& value) -> decltype(void(self.Set##name(value))) { self.Set##name(value); }),

// Declared here so that HasCodec holds for them wherever this header is included; a codec has to
// be declared before TypeOf is first used with its type.
class DateTime;
class TimeSpan;
DECLARE_VALUE_CODEC(DateTime);
DECLARE_VALUE_CODEC(TimeSpan);
DECLARE_VALUE_CODEC(Json);

template <class T> const TypeInfo& TypeOf();

namespace FieldTables {

bool Register(const std::type_info& id, TypeGetter table);
/// Types live as long as the program.
TypeInfo& NewType(TypeInfo::Kind kind, const std::type_info& id, size_t size);
void Inherit(TypeInfo& table, const TypeInfo& base, size_t offset);
void AddField(TypeInfo& table, const char* member, size_t offset, TypeGetter type, bool optional,
              const char* name = nullptr);
void AddMethod(TypeInfo& table, const char* name, std::initializer_list<MethodInfo::Parameter> parameters,
               void (*invoke)(void*, void* const*));
void Mark(TypeInfo& table, const char* marker, std::initializer_list<const char*> members);
const TypeInfo& EndRecord(TypeInfo& table);

template <class T> constexpr bool IsRef = false;
template <class T> constexpr bool IsRef<Ref<T>> = true;
template <class T> constexpr bool IsShared = false;
template <class T> constexpr bool IsShared<std::shared_ptr<T>> = true;
template <class T> constexpr bool IsOptional = false;
template <class T> constexpr bool IsOptional<std::optional<T>> = true;
// The primary ValueCodec has no definition, so sizeof is valid only for a type that has a
// specialisation.
template <class T>
concept HasCodec = requires { sizeof(ValueCodec<T>); };
template <class T>
concept IsEvent = requires { T::BoundArguments(); };

template <class T> TypeInfo& NewType(TypeInfo::Kind kind) {
    TypeInfo& type = NewType(kind, typeid(T), sizeof(T));
    // A type without a default constructor gets neither create nor destroy. A value made by create
    // has to go back to destroy of the same type.
    if constexpr (std::is_default_constructible_v<T>) {
        type.create = []() -> void* { return new T(); };
        type.destroy = [](void* value) { std::default_delete<T>()(static_cast<T*>(value)); };
    }
    // Records are copied field by field, which leaves their other members alone.
    if constexpr (!Described<T>)
        type.assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    return type;
}

template <class T> TypeInfo& BeginRecord() {
    TypeInfo& table = NewType<T>(TypeInfo::Kind::Record);
    // The pointer has to be to a T exactly: the cast shifts it when Tracked is not at the start of
    // T.
    if constexpr (std::is_base_of_v<Tracked, T>)
        table.asTracked = [](void* value) -> Tracked* { return static_cast<T*>(value); };
    if constexpr (requires { T::template Traits<T>(); }) table.traits = T::template Traits<T>();
    // A described type declares a NearestDescribed for its own pointer and bars itself as the
    // asker. Overload resolution therefore considers T's bases only and prefers the most derived
    // one: with C from B from A, C finds B. Without a described base, or with two equally near,
    // the test fails and nothing is inherited.
    if constexpr (requires(T* self) { NearestDescribed(self, TypeTag<T>{}); }) {
        using Base = std::remove_pointer_t<decltype(NearestDescribed(std::declval<T*>(), TypeTag<T>{}))>;
        // The cast is done on a made-up address to measure where the base lies, and nothing is
        // read through it. Null would not do, as it stays null in a cast. A base 16 bytes into T
        // gives 4112, and less 4096 that is 16.
        constexpr uintptr_t anyAddress = 4096;
        const auto base = reinterpret_cast<uintptr_t>(static_cast<Base*>(reinterpret_cast<T*>(anyAddress)));
        // RecordType builds the base's table first if need be, so the order in which `.cpp` files
        // are initialised does not matter.
        Inherit(table, RecordType<Base>(), base - anyAddress);
    }
    return table;
}

// A parameter type outside these groups gets null rather than the address of TypeOf, since naming
// that would instantiate MakeType and stop the build for a type it cannot describe. The method can
// still be listed.
template <class T> constexpr TypeGetter ConstantType() {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || NamedEnum<T> || HasCodec<T> || IsRef<T>)
        return &TypeOf<T>;
    else
        return nullptr;
}

// Method is a template argument, so the lambda captures nothing and converts to a plain function
// pointer. For a method that takes (int, const std::string&), arguments[0] must point to an int
// and arguments[1] to a std::string; the stored typeids tell a caller so. They are typeids of
// pointers, which also work for incomplete types. Any result is dropped.
template <class Self, auto Method, class... Args> void AddMethodOf(TypeInfo& table, const char* name) {
    AddMethod(table, name, {{&typeid(std::remove_cvref_t<Args>*), ConstantType<std::remove_cvref_t<Args>>()}...},
              [](void* self, [[maybe_unused]] void* const* arguments) {
                  [&]<size_t... Index>(std::index_sequence<Index...>) {
                      (static_cast<Self*>(self)->*Method)(
                          *static_cast<std::remove_cvref_t<Args>*>(arguments[Index])...);
                  }(std::index_sequence_for<Args...>{});
              });
}

template <class Self, auto Method, class Result, class Class, class... Args>
void AddMethodLike(TypeInfo& table, const char* name, Result (Class::*)(Args...)) {
    AddMethodOf<Self, Method, Args...>(table, name);
}
template <class Self, auto Method, class Result, class Class, class... Args>
void AddMethodLike(TypeInfo& table, const char* name, Result (Class::*)(Args...) const) {
    AddMethodOf<Self, Method, Args...>(table, name);
}
// Method goes in twice: as a template argument for the call, and as a value from which
// AddMethodLike deduces the parameter types.
template <class Self, auto Method> void AddMethod(TypeInfo& table, const char* name) {
    AddMethodLike<Self, Method>(table, name, Method);
}

template <class Self, class Get, class Set> void AddProperty(TypeInfo& table, const char* name, Get, Set) {
    using Value = std::invoke_result_t<Get, Self&>;
    PropertyInfo property{name, &TypeOf<Value>};
    // `value` must already hold a constructed Value, since this assigns to it.
    property.get = [](void* self, void* value) { *static_cast<Value*>(value) = Get{}(*static_cast<Self*>(self)); };
    if constexpr (std::is_invocable_v<Set, Self&, const Value&>)
        property.set = [](void* self, const void* value) {
            Set{}(*static_cast<Self*>(self), *static_cast<const Value*>(value));
        };
    // Goes in front of what is there, so PROPERTIES(A, B) leaves B before A, and both before any
    // that Inherit added.
    table.properties.insert(table.properties.begin(), property);
}

template <class T> TypeInfo& ListType() {
    TypeInfo& type = NewType<T>(TypeInfo::Kind::List);
    type.element = &TypeOf<typename T::value_type>;
    type.count = [](const void* list) { return static_cast<const T*>(list)->size(); };
    type.at = [](void* list, size_t index) -> void* { return &(*static_cast<T*>(list))[index]; };
    if constexpr (requires(T list) { list.resize(0); })
        type.resize = [](void* list, size_t count) { static_cast<T*>(list)->resize(count); };
    else
        type.fixedSize = true;
    return type;
}

template <class T> TypeInfo& MapType() {
    using Key = typename T::key_type;
    TypeInfo& type = NewType<T>(TypeInfo::Kind::Map);
    type.key = &TypeOf<Key>;
    type.element = &TypeOf<typename T::mapped_type>;
    type.count = [](const void* map) { return static_cast<const T*>(map)->size(); };
    // A map cannot grow without keys, so any count, even 5, just clears it; entries are then added
    // by findOrAdd.
    type.resize = [](void* map, size_t) { static_cast<T*>(map)->clear(); };
    // Steps from the start on each call, which takes linear time in a std::map. This and keyAt
    // agree on an index as long as the map does not change between them.
    type.at = [](void* map, size_t index) -> void* { return &std::next(static_cast<T*>(map)->begin(), index)->second; };
    type.keyAt = [](const void* map, size_t index) -> const void* {
        return &std::next(static_cast<const T*>(map)->begin(), index)->first;
    };
    type.findOrAdd = [](void* map, const void* key) -> void* {
        if constexpr (requires(T any, Key name) { any.FindOrAdd(name); })
            return &static_cast<T*>(map)->FindOrAdd(*static_cast<const Key*>(key));
        else
            return &(*static_cast<T*>(map))[*static_cast<const Key*>(key)];
    };
    return type;
}

template <class T> TypeInfo& NullableType() {
    using Value = std::remove_cvref_t<decltype(*std::declval<T>())>;
    TypeInfo& type = NewType<T>(TypeInfo::Kind::Nullable);
    type.element = &TypeOf<Value>;
    type.shared = IsShared<T>;
    // The holder is seen as a list of at most one element, which must exist before `at` is called.
    type.count = [](const void* holder) -> size_t { return *static_cast<const T*>(holder) ? 1 : 0; };
    type.at = [](void* holder, size_t) -> void* { return const_cast<Value*>(&**static_cast<T*>(holder)); };
    // Any count but 0 puts a new default value in place, even over an existing one. For a
    // shared_ptr that makes a new object, and other owners keep the old one.
    type.resize = [](void* holder, size_t count) {
        T& nullable = *static_cast<T*>(holder);
        if (count == 0)
            nullable.reset();
        else if constexpr (IsOptional<T>)
            nullable.emplace(Value());
        else if constexpr (std::is_default_constructible_v<Value>)
            nullable = std::make_shared<Value>();
        else
            throw Error(ErrorKind::NotSupported, TypeOf<Value>().fullName + " has no default constructor");
    };
    return type;
}

template <class T> TypeInfo& ReferenceType(TypeTag<Ref<T>>) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): fails on an incomplete type
    static_assert(sizeof(T) > 0, "include the header of every type that a described field refers to");
    TypeInfo& type = NewType<Ref<T>>(TypeInfo::Kind::Reference);
    if constexpr (Described<T>) type.element = &RecordType<T>;
    type.accepts = [](Tracked& target) { return dynamic_cast<T*>(&target) != nullptr; };
    type.point = [](void* reference, const Handle& target) { new (reference) Ref<T>(Ref<T>::FromHandle(target)); };
    return type;
}

// The order of the tests matters, because some types fit several. A std::string and a std::map
// with integer keys also have an index operator and a size, so both are caught before lists. A
// codec wins over an enumeration's names or a container's shape.
template <class T> const TypeInfo& MakeType() {
    using Kind = TypeInfo::Kind;
    if constexpr (std::is_arithmetic_v<T>) {
        // bool is an integral type as well, so it is tested first.
        TypeInfo& type = NewType<T>(std::is_same_v<T, bool> ? Kind::Bool
                                    : std::is_integral_v<T> ? Kind::Integer
                                                            : Kind::Real);
        type.isSigned = std::is_signed_v<T>;
        return type;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return NewType<T>(Kind::Text);
    } else if constexpr (HasCodec<T>) {
        TypeInfo& type = NewType<T>(Kind::Value);
        type.toJson = [](const void* value) { return ValueCodec<T>::Write(*static_cast<const T*>(value)); };
        type.fromJson = [](void* value, const Json& json) { *static_cast<T*>(value) = ValueCodec<T>::Read(json); };
        return type;
    } else if constexpr (NamedEnum<T>) {
        TypeInfo& type = NewType<T>(Kind::Enum);
        type.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
        for (const auto& entry : EnumTable<T>)
            type.enumerators.push_back({entry.name, static_cast<int64_t>(entry.value)});
        return type;
    } else if constexpr (IsRef<T>) {
        return ReferenceType(TypeTag<T>{});
    } else if constexpr (IsEvent<T>) {
        TypeInfo& type = NewType<T>(Kind::Bindings);
        type.arguments = T::BoundArguments();
        return type;
    } else if constexpr (IsShared<T> || IsOptional<T>) {
        return NullableType<T>();
    } else if constexpr (requires { typename T::mapped_type; }) {
        return MapType<T>();
    } else if constexpr (requires(T list) { list[0], list.size(); }) {
        return ListType<T>();
    } else {
        // The condition depends on T, so that it fails only when a type reaches this branch.
        static_assert(sizeof(T) == 0, "this type needs DESCRIBED, ENUM_NAMES or a ValueCodec, and its header included");
    }
}

} // namespace FieldTables

template <class T> const TypeInfo& TypeOf() {
    if constexpr (Described<T>) {
        return DescribeType(TypeTag<T>{});
    } else {
        // Built once for each T, on the first call. Described types go to the DescribeType in
        // their `.cpp` instead, so their headers need only DESCRIBED.
        static const TypeInfo& type = FieldTables::MakeType<T>();
        return type;
    }
}
