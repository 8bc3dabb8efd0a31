#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A JSON value. Objects keep their keys in order. Copies are deep. Asking for the wrong kind throws `InvalidCast`.
/// Records and game types convert through `ToJson` and `FromJson` (base/JsonMapping.h).
class Json {
public:
    /// `Bytes` exists in packed content only; as text it is written as an array of numbers.
    enum class Kind : uint8_t { Null, Bool, Integer, Real, Text, Bytes, Array, Object };
    using Member = std::pair<std::string, Json>;

    /// Deeper documents are refused, so that outside text cannot exhaust the stack.
    static constexpr int MaxDepth = 100;

    Json() = default;
    Json(std::nullptr_t) {}
    template <std::same_as<bool> Bool> Json(Bool value) : _kind(Kind::Bool), _value{.integer = value} {}
    template <std::integral Integer>
        requires(!std::same_as<Integer, bool>)
    Json(Integer value) : _kind(Kind::Integer), _value{.integer = static_cast<int64_t>(value)} {}
    /// Written with 7 significant digits.
    Json(float value) : _kind(Kind::Real), _single(true), _value{.real = value} {}
    Json(double value) : _kind(Kind::Real), _value{.real = value} {}
    Json(std::string text);
    Json(std::string_view text) : Json(std::string(text)) {}
    Json(const char* text) : Json(std::string(text)) {}

    static Json Array(std::vector<Json> items = {});
    static Json Object(std::initializer_list<Member> members = {});
    static Json Bytes(std::string bytes);

    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    /// Throws `Format`.
    static Json Parse(std::string_view text);
    static std::optional<Json> TryParse(std::string_view text);
    /// Compact text. Invalid UTF-8 becomes U+FFFD; NaN and infinity become null.
    std::string ToString() const;
    /// The same, at the end of `out`.
    void AppendText(std::string& out) const;
    /// A text as `ToString` writes it, quotes included.
    static void AppendQuoted(std::string& out, std::string_view text);

    /// The compact form of packed content. `FromBinary` throws `Format` for damaged bytes.
    std::string ToBinary() const;
    static Json FromBinary(std::string_view bytes);

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsBool() const { return _kind == Kind::Bool; }
    bool IsInteger() const { return _kind == Kind::Integer; }
    bool IsNumber() const { return _kind == Kind::Integer || _kind == Kind::Real; }
    bool IsText() const { return _kind == Kind::Text; }
    bool IsBytes() const { return _kind == Kind::Bytes; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }

    bool AsBool() const;
    /// A real rounds half to even. Out of range throws `Overflow`.
    int AsInt() const;
    int64_t AsInt64() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    double AsDouble() const;
    const std::string& AsText() const;
    const std::string& AsBytes() const;

    /// Items or members; 0 for any other kind.
    size_t Size() const;

    std::vector<Json>& Items();
    const std::vector<Json>& Items() const;
    /// Throws `OutOfRange`.
    const Json& At(size_t index) const;
    /// Appends; null becomes an array first.
    Json& Add(Json item);

    std::vector<Member>& Members();
    const std::vector<Member>& Members() const;
    /// Null when the key is absent or this is no object.
    Json* Find(std::string_view key);
    const Json* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// Throws `KeyNotFound`.
    const Json& At(std::string_view key) const;
    /// The null value when the key is absent or this is no object. Never inserts.
    const Json& operator[](std::string_view key) const;
    /// Adds, or replaces in place; null becomes an object first.
    Json& Set(std::string_view key, Json value);
    /// Removes a member and returns it; null when absent.
    Json Take(std::string_view key);

    /// Numbers compare by value, and the order of keys does not matter.
    bool operator==(const Json& other) const;

    /// Where in content the value was written, for error messages; 0 when unknown. Copies keep it.
    uint32_t Origin() const { return _origin; }
    void SetOrigin(uint32_t origin) { _origin = origin; }

private:
    void Expect(Kind kind) const;

    Kind _kind = Kind::Null;
    bool _single = false;
    uint32_t _origin = 0;
    union {
        int64_t integer;
        double real;
        std::string* text;
        std::vector<Json>* items;
        std::vector<Member>* members;
    } _value{};
};
