#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// What a header needs in order to say that a type has a field table. The table itself is written in the `.cpp`,
// with base/Fields.h.

class Json;
struct TypeInfo;

template <class T> struct TypeTag {};

/// Goes first in a class or struct whose `.cpp` has a `DESCRIBE`. It leaves the access level as it is.
/// The second friend lets a derived type find its nearest described base by overload resolution.
// NOLINTBEGIN(bugprone-macro-parentheses): a type's name, which cannot stand in parentheses
#define DESCRIBED(Type)                                                                                                \
    friend const TypeInfo& DescribeType(TypeTag<Type>);                                                                \
    template <class Asker>                                                                                             \
        requires(!std::is_same_v<Asker, Type>)                                                                         \
    friend Type* NearestDescribed(Type*, TypeTag<Asker>);
// NOLINTEND(bugprone-macro-parentheses)

template <class T>
concept Described = requires { DescribeType(TypeTag<T>{}); };

/// The table of a described type, for headers that do not need all of `TypeOf`.
template <class T> const TypeInfo& RecordType() {
    static_assert(Described<T>, "the type needs DESCRIBED or ENGINE_COMPONENT");
    return DescribeType(TypeTag<T>{});
}

/// Specialise this to give a small value type a JSON form of its own:
///     template <> struct ValueCodec<UniqueId> { static Json Write(const UniqueId&); static UniqueId Read(const Json&);
///     };
template <class T> struct ValueCodec;

#define DECLARE_VALUE_CODEC(Type)                                                                                      \
    template <> struct ValueCodec<Type> {                                                                              \
        static Json Write(const Type& value);                                                                          \
        static Type Read(const Json& json);                                                                            \
    }

// Applies `action` to each of up to some hundreds of arguments.
#define FOR_EACH(action, ...) __VA_OPT__(FOR_EACH_SCAN_4(FOR_EACH_STEP(action, __VA_ARGS__)))
#define FOR_EACH_STEP(action, first, ...) action(first) __VA_OPT__(FOR_EACH_AGAIN FOR_EACH_CALL(action, __VA_ARGS__))
#define FOR_EACH_AGAIN() FOR_EACH_STEP
#define FOR_EACH_CALL ()
#define FOR_EACH_SCAN_4(...) FOR_EACH_SCAN_3(FOR_EACH_SCAN_3(FOR_EACH_SCAN_3(__VA_ARGS__)))
#define FOR_EACH_SCAN_3(...) FOR_EACH_SCAN_2(FOR_EACH_SCAN_2(FOR_EACH_SCAN_2(FOR_EACH_SCAN_2(__VA_ARGS__))))
#define FOR_EACH_SCAN_2(...) FOR_EACH_SCAN_1(FOR_EACH_SCAN_1(FOR_EACH_SCAN_1(FOR_EACH_SCAN_1(__VA_ARGS__))))
#define FOR_EACH_SCAN_1(...) FOR_EACH_SCAN_0(FOR_EACH_SCAN_0(FOR_EACH_SCAN_0(FOR_EACH_SCAN_0(__VA_ARGS__))))
#define FOR_EACH_SCAN_0(...) __VA_ARGS__

#define JOIN_TOKENS(a, b) JOIN_TOKENS_NOW(a, b)
#define JOIN_TOKENS_NOW(a, b) a##b
