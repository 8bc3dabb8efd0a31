/*
 * Manages the storage of a JSON value and the checked access to it. `_kind` tells which union
 * member is live; text, bytes, arrays and objects own a heap object through it. Construction,
 * copying, moving and destruction must therefore keep kind and pointer in step. Typed accessors
 * test the kind through Expect, while Find, operator[] and Take answer a missing key or a
 * non-object with a null pointer or null value.
 */
#include "base/Json.h"

#include "base/Error.h"

#include <algorithm>
#include <cmath>

namespace {

const char* NameOf(Json::Kind kind) {
    // Indexed by the value of Kind, so the order must match the enumeration.
    constexpr const char* Names[] = {"null",   "true or false", "a whole number", "a number",
                                     "a text", "bytes",         "a list",         "an object"};
    return Names[static_cast<int>(kind)];
}

} // namespace

Json::Json(std::string text) : _kind(Kind::Text), _value{.text = new std::string(std::move(text))} {}

Json Json::Array(std::vector<Json> items) {
    Json json;
    // The kind is set after the allocation: if that throws, the value is still null and the
    // destructor frees nothing.
    json._value.items = new std::vector<Json>(std::move(items));
    json._kind = Kind::Array;
    return json;
}

Json Json::Object(std::initializer_list<Member> members) {
    Json json;
    json._value.members = new std::vector<Member>(members);
    json._kind = Kind::Object;
    return json;
}

Json Json::Bytes(std::string bytes) {
    Json json(std::move(bytes));
    json._kind = Kind::Bytes;
    return json;
}

Json::Json(const Json& other)
    : _kind(other._kind), _single(other._single), _origin(other._origin), _value(other._value) {
    if (IsText() || IsBytes())
        _value.text = new std::string(*other._value.text);
    else if (IsArray())
        _value.items = new std::vector<Json>(*other._value.items);
    else if (IsObject())
        _value.members = new std::vector<Member>(*other._value.members);
}

Json::Json(Json&& other) noexcept
    : _kind(std::exchange(other._kind, Kind::Null)),
      _single(other._single),
      _origin(other._origin),
      _value(other._value) {}

// The parameter is already a separate value, so the swap cannot fail and the old content is freed
// with `other`. Assigning a copy of one's own child works, since it is made before the parent lets
// go.
Json& Json::operator=(Json other) noexcept {
    std::swap(_kind, other._kind);
    std::swap(_single, other._single);
    std::swap(_origin, other._origin);
    std::swap(_value, other._value);
    return *this;
}

Json::~Json() {
    if (IsText() || IsBytes())
        delete _value.text;
    else if (IsArray())
        delete _value.items;
    else if (IsObject())
        delete _value.members;
}

void Json::Expect(Kind kind) const {
    if (_kind != kind)
        throw Error(ErrorKind::InvalidCast, std::string("expected ") + NameOf(kind) + ", found " + NameOf(_kind));
}

bool Json::AsBool() const {
    Expect(Kind::Bool);
    return _value.integer != 0;
}

int Json::AsInt() const {
    // Going through AsInt64 gives reals the same rounding: 2.5 becomes 2 and 3.5 becomes 4.
    const int64_t value = AsInt64();
    if (!std::in_range<int>(value)) throw Error(ErrorKind::Overflow, "the number is out of range");
    return static_cast<int>(value);
}

int64_t Json::AsInt64() const {
    if (IsInteger()) return _value.integer;
    const double rounded = std::nearbyint(AsDouble());
    // Converting a double outside the range of int64_t is undefined, so it is refused first. The
    // negated comparison also catches NaN, which fails every ordering test.
    if (!(std::fabs(rounded) < 0x1p63)) throw Error(ErrorKind::Overflow, "the number is out of range");
    return static_cast<int64_t>(rounded);
}

double Json::AsDouble() const {
    if (IsInteger()) return static_cast<double>(_value.integer);
    Expect(Kind::Real);
    return _value.real;
}

const std::string& Json::AsText() const {
    Expect(Kind::Text);
    return *_value.text;
}

const std::string& Json::AsBytes() const {
    Expect(Kind::Bytes);
    return *_value.text;
}

size_t Json::Size() const {
    return IsArray() ? _value.items->size() : IsObject() ? _value.members->size() : 0;
}

std::vector<Json>& Json::Items() {
    Expect(Kind::Array);
    return *_value.items;
}

const std::vector<Json>& Json::Items() const {
    // The shared body changes nothing, and the result is const again on return.
    return const_cast<Json*>(this)->Items();
}

const Json& Json::At(size_t index) const {
    if (index >= Items().size()) throw Error(ErrorKind::OutOfRange, "the list has no item " + std::to_string(index));
    return Items()[index];
}

Json& Json::Add(Json item) {
    if (IsNull()) {
        _value.items = new std::vector<Json>;
        _kind = Kind::Array;
    }
    // The reference holds until the list next grows or is changed. On a value that is neither null
    // nor an array, Items throws.
    return Items().emplace_back(std::move(item));
}

std::vector<Json::Member>& Json::Members() {
    Expect(Kind::Object);
    return *_value.members;
}

const std::vector<Json::Member>& Json::Members() const {
    return const_cast<Json*>(this)->Members();
}

// A linear search that returns the first match. The pointer becomes stale when Set adds a member
// or Take removes one.
Json* Json::Find(std::string_view key) {
    if (!IsObject()) return nullptr;
    const auto member = std::ranges::find(Members(), key, &Member::first);
    return member == Members().end() ? nullptr : &member->second;
}

const Json* Json::Find(std::string_view key) const {
    return const_cast<Json*>(this)->Find(key);
}

const Json& Json::At(std::string_view key) const {
    Expect(Kind::Object);
    if (const Json* value = Find(key)) return *value;
    throw Error(ErrorKind::KeyNotFound, "'" + std::string(key) + "' is missing");
}

const Json& Json::operator[](std::string_view key) const {
    // One shared null serves every miss, so a chain such as json["a"]["b"] gives null instead of
    // throwing when "a" is absent.
    static const Json null;
    const Json* value = Find(key);
    return value ? *value : null;
}

Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) {
        _value.members = new std::vector<Member>;
        _kind = Kind::Object;
    }
    // Assigning into the existing member keeps the key's place in the order.
    if (Json* existing = Find(key)) return *existing = std::move(value);
    return Members().emplace_back(std::string(key), std::move(value)).second;
}

Json Json::Take(std::string_view key) {
    if (!IsObject()) return {};
    const auto member = std::ranges::find(Members(), key, &Member::first);
    if (member == Members().end()) return {};
    // The value must be moved out before erase destroys the member or shifts later ones over it.
    Json value = std::move(member->second);
    Members().erase(member);
    return value;
}

bool Json::operator==(const Json& other) const {
    // Different kinds can be equal only as numbers: integer 1 equals real 1.0, but a text never
    // equals bytes of the same content. Origin and the float mark play no part.
    if (_kind != other._kind) return IsNumber() && other.IsNumber() && AsDouble() == other.AsDouble();
    switch (_kind) {
    case Kind::Null: return true;
    case Kind::Bool:
    case Kind::Integer: return _value.integer == other._value.integer;
    case Kind::Real: return _value.real == other._value.real;
    case Kind::Text:
    case Kind::Bytes: return *_value.text == *other._value.text;
    case Kind::Array: return Items() == other.Items();
    case Kind::Object:
        // With equal sizes, finding each member in the other object is enough, whatever the order.
        return Size() == other.Size() && std::ranges::all_of(Members(), [&](const Member& member) {
                   const Json* counterpart = other.Find(member.first);
                   return counterpart && *counterpart == member.second;
               });
    }
    return false;
}
