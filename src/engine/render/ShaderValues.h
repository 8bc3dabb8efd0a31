#pragma once
#include "base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"

#include <span>
#include <vector>

namespace Engine {

class Texture;

/// The name of a shader's value or keyword. Text converts to it; keep one in a constant to save the look-up.
class ShaderName {
public:
    ShaderName(std::string_view text);
    ShaderName(const char* text) : ShaderName(std::string_view(text)) {}
    ShaderName(const std::string& text) : ShaderName(std::string_view(text)) {}

    const std::string& Text() const;
    int Id() const { return _id; }
    /// "HAS_X" for the texture "_X", and "_XTiling", each made once.
    ShaderName TextureKeyword() const;
    ShaderName TilingName() const;
    bool operator==(const ShaderName&) const = default;

private:
    explicit ShaderName(int id) : _id(id) {}

    int _id;
};

/// Values that materials and renderers across the engine set every frame.
namespace ShaderNames {
inline const ShaderName MainTexture = "_MainTex", Tint = "_Tint", MainColor = "_Color";
} // namespace ShaderNames

/// Named values and keywords for shaders. A draw takes each from the first that has it: the renderer's overrides, the
/// material (which starts with the shader's defaults), `Shader::Globals()`. What nobody set is zero, the identity or
/// white.
///
/// Stamps let a shader keep what it found: a value's stamp is new at each change and travels with copies, so that two
/// values of one stamp hold the same numbers. Setting a value to the very numbers or texture that it holds is no
/// change, and keeps its stamp, so that what is set again each frame unchanged costs the programs that draw no compare.
/// Sets with the same names in the same places and the same keywords in the same order share a layout, for which a
/// shader keeps what it found. Layouts are numbered from `EmptyLayout` up, in the order in which they are first made.
/// A set's version, like a value's stamp, is new at each change of it and travels with copies, so that two sets of one
/// version hold the same values and keywords.
class ShaderValues {
public:
    struct Value {
        ShaderName name;
        Vector4 vector;
        /// Matrices and arrays.
        std::vector<float> array;
        Ref<Texture> texture;
    };

    /// The layout of every empty set; neither a layout nor a value's stamp is 0.
    static constexpr uint64_t EmptyLayout = 1;

    ShaderValues() = default;
    ShaderValues(const ShaderValues&) = default;
    ShaderValues& operator=(const ShaderValues&) = default;
    /// The one moved from is left empty.
    ShaderValues(ShaderValues&& other) noexcept;
    ShaderValues& operator=(ShaderValues&& other) noexcept;

    bool Has(ShaderName name) const { return Find(name) != nullptr; }
    bool IsEmpty() const { return _values.empty() && _keywords.empty(); }
    void Clear();

    float GetFloat(ShaderName name) const { return GetVector(name).x; }
    Vector4 GetVector(ShaderName name) const;
    Color GetColor(ShaderName name) const;

    void SetFloat(ShaderName name, float value) { SetVector(name, {value}); }
    void SetInt(ShaderName name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(ShaderName name, Vector4 value);
    void SetColor(ShaderName name, Color value) { SetVector(name, value.ToVector()); }
    void SetMatrix(ShaderName name, const Matrix4& value) { SetMatrices(name, {&value, 1}); }
    /// An array may be shorter than the shader's.
    void SetFloats(ShaderName name, std::span<const float> values);
    void SetVectors(ShaderName name, std::span<const Vector4> values);
    void SetMatrices(ShaderName name, std::span<const Matrix4> values);
    /// The same for the value at `index` (see `IndexOf`), for a holder that knows where its set keeps each value.
    void SetFloatsAt(int index, std::span<const float> values);
    void SetMatricesAt(int index, std::span<const Matrix4> values);
    /// While "_X" has a texture, the keyword HAS_X is on.
    void SetTexture(ShaderName name, Ref<Texture> texture);

    /// The scale and offset of the texture "_X" are the vector "_XTiling".
    Vector2 TextureScale(ShaderName texture = "_MainTex") const;
    Vector2 TextureOffset(ShaderName texture = "_MainTex") const;
    void SetTextureScale(Vector2 scale, ShaderName texture = "_MainTex");
    void SetTextureOffset(Vector2 offset, ShaderName texture = "_MainTex");

    /// A keyword is on for a draw when any of its sources has it on.
    bool HasKeyword(ShaderName keyword) const;
    void SetKeyword(ShaderName keyword, bool on);

    const Value* Find(ShaderName name) const;
    /// Where `Find` would find it, or -1.
    int IndexOf(ShaderName name) const;
    const Value& At(int index) const { return _values[index]; }
    /// The stamp of the value at `index`, kept apart so that a draw reads the stamps of a set from a line or two.
    uint64_t StampAt(int index) const { return _stamps[index]; }
    uint64_t Layout() const { return _layout; }
    /// 0 for a set that has never changed, which is empty.
    uint64_t Version() const { return _version; }
    /// Takes over those of the other's values that are not set here.
    void AddMissing(const ShaderValues& other);

private:
    /// The value at `index` (-1 to add one) with a new stamp, for the caller to change.
    Value& Changed(ShaderName name, int index);
    void NewLayout();
    Vector4 Tiling(ShaderName texture) const;

    // What a draw reads of each of its sets comes first, in one line of the cache.
    uint64_t _layout = EmptyLayout;
    uint64_t _version = 0;
    /// The values' stamps and names, each kept apart so that a draw or a search reads a line or two of them.
    std::vector<uint64_t> _stamps;
    std::vector<Value> _values;
    std::vector<ShaderName> _names;
    std::vector<ShaderName> _keywords;
};

} // namespace Engine
