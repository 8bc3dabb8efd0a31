#pragma once
#include "base/Enum.h"
#include "base/OrderedMap.h"
#include "core/storage/SaveEncoding.h"

#include <memory>

namespace Vexlo::Core {

enum class SaveValueType { Invalid = 0, Object = 1, Array = 2, String = 3, Number = 4, Bool = 5 };

/// A node of a save document. An empty pointer is "no value", and is not written.
class SaveValue : public IBinarizable {
public:
    using Ptr = std::shared_ptr<SaveValue>;

    virtual SaveValueType GetSaveValueType() const = 0;
    /// A new empty value; none for a type that has no class.
    static Ptr Instantiate(SaveValueType type);

    static Ptr From(std::string text);
    static Ptr From(const char* text) { return From(std::string(text)); }
    static Ptr From(double number);
    static Ptr From(int number) { return From(static_cast<double>(number)); }
    static Ptr From(int64_t number) { return From(static_cast<double>(number)); }
    static Ptr From(bool flag);

    /// No value, or one of another type, gives the empty text, 0 or false. Integers are cut toward zero.
    static std::string ToText(const Ptr& value);
    static float ToFloat(const Ptr& value);
    static int ToInt(const Ptr& value);
    static int64_t ToInt64(const Ptr& value);
    static bool ToBool(const Ptr& value);
};

template <class T, SaveValueType Type>
class SaveLeaf final : public SaveValue {
public:
    explicit SaveLeaf(T value = {}) : Value(std::move(value)) {}

    SaveValueType GetSaveValueType() const override { return Type; }

    void WriteBinary(SaveWriter& writer, KeyStore*) const override {
        if constexpr (Type == SaveValueType::String) writer.WriteText(Value);
        if constexpr (Type == SaveValueType::Number) writer.WriteDouble(Value);
        if constexpr (Type == SaveValueType::Bool) writer.WriteByte(Value);
    }

    void ReadBinary(SaveReader& reader, KeyStore*) override {
        if constexpr (Type == SaveValueType::String) Value = reader.ReadText();
        if constexpr (Type == SaveValueType::Number) Value = reader.ReadDouble();
        if constexpr (Type == SaveValueType::Bool) Value = reader.ReadByte() != 0;
    }

    T Value;
};

using SaveString = SaveLeaf<std::string, SaveValueType::String>;
using SaveNumber = SaveLeaf<double, SaveValueType::Number>;
using SaveBool = SaveLeaf<bool, SaveValueType::Bool>;

/// Values by key, in the order in which the keys were first set.
class SaveObject final : public SaveValue {
public:
    /// A text, or an enumerator standing for its name.
    struct Key {
        Key(std::string text) : text(std::move(text)) {}
        Key(const char* text) : text(text) {}
        template <class E>
            requires std::is_enum_v<E>
        Key(E value) : text(EnumName(value)) {}

        std::string text;
    };

    Ptr Get(const Key& key, const Ptr& defaultValue = nullptr) const;
    void Set(const Key& key, Ptr value);
    bool Has(const Key& key) const;
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    std::string ToBase64String() const;
    /// None for the empty text.
    static std::shared_ptr<SaveObject> FromBase64String(std::string_view text);

    SaveValueType GetSaveValueType() const override { return SaveValueType::Object; }
    void WriteBinary(SaveWriter& writer, KeyStore* keyStore) const override;
    void ReadBinary(SaveReader& reader, KeyStore* keyStore) override;

private:
    OrderedMap<std::string, Ptr> _items;
};

class SaveArray final : public SaveValue {
public:
    void Add(Ptr value) { _items.push_back(std::move(value)); }
    const Ptr& At(size_t position) const { return _items.at(position); }
    void Set(size_t position, Ptr value) { _items.at(position) = std::move(value); }
    int Count() const { return static_cast<int>(_items.size()); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    SaveValueType GetSaveValueType() const override { return SaveValueType::Array; }
    void WriteBinary(SaveWriter& writer, KeyStore* keyStore) const override;
    void ReadBinary(SaveReader& reader, KeyStore* keyStore) override;

private:
    std::vector<Ptr> _items;
};

} // namespace Vexlo::Core
