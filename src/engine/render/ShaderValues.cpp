/*
 * Keeps named values and keywords in small parallel arrays, with numbers that tell a reader
 * cheaply what has changed. Names become ids in one table, so sets compare integers instead of
 * text. A setter first compares with what is held; only a difference reaches Changed, which draws
 * a new stamp, and a new name or a switched keyword also reaches NewLayout. The name table, the
 * stamp counter and the layout table are shared by all sets and used without a lock.
 */
#include "engine/render/ShaderValues.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace Engine {
namespace {

struct NameTable {
    /// A deque, because the keys of `ids` point into it.
    std::deque<std::string> texts;
    // An id is an index into `texts`. Nothing is removed from either, so ids and the references
    // that Text returns stay good while the table lives.
    std::unordered_map<std::string_view, int> ids;
    /// By a name's id, the ids of the names made from it, or -1 until asked for.
    std::vector<int> textureKeywords, tilings;
};

// Built at the first call, because constants such as ShaderNames::Tint are made during static
// initialisation, perhaps before this file's own statics.
NameTable& Names() {
    static NameTable names;
    return names;
}

} // namespace

ShaderName::ShaderName(std::string_view text) {
    NameTable& names = Names();
    if (const auto known = names.ids.find(text); known != names.ids.end()) {
        _id = known->second;
        return;
    }
    _id = static_cast<int>(names.texts.size());
    // The key must view the table's copy, as the caller's text may be gone after this call.
    names.ids.emplace(names.texts.emplace_back(text), _id);
}

const std::string& ShaderName::Text() const {
    return Names().texts[_id];
}

namespace {

/// Where the id of a name made from the name `id` is kept; -1 until it is made.
int& MadeFrom(std::vector<int>& made, int id) {
    if (made.size() <= static_cast<size_t>(id)) made.resize(id + 1, -1);
    return made[id];
}

} // namespace

ShaderName ShaderName::TextureKeyword() const {
    int& made = MadeFrom(Names().textureKeywords, _id);
    // Making the name grows `texts` and `ids` but not the vector that `made` refers into, so the
    // reference still holds when the id is stored. '_MainTex' gives 'HAS_MainTex'.
    if (made < 0) made = ShaderName("HAS" + Text())._id;
    return ShaderName(made);
}

ShaderName ShaderName::TilingName() const {
    int& made = MadeFrom(Names().tilings, _id);
    if (made < 0) made = ShaderName(Text() + "Tiling")._id;
    return ShaderName(made);
}

namespace {

/// Stamps of values: none is used twice.
uint64_t NewStamp() {
    static uint64_t last = 0;
    // The first stamp is 1, which leaves 0 to mean a set that never changed.
    return ++last;
}

/// Compared as the bytes that a program would be sent, so that a real change always gets a new stamp.
bool SameBytes(const Vector4& held, const Vector4& value) {
    // By bytes, 0 and -0 differ though == calls them equal, and a NaN set again with the same bits
    // is no change.
    return std::memcmp(&held, &value, sizeof value) == 0;
}

bool SameBytes(std::span<const float> held, std::span<const float> values) {
    return held.size() == values.size() &&
           (values.empty() || std::memcmp(held.data(), values.data(), values.size_bytes()) == 0);
}

/// Each layout met so far, by its names and keywords, with its stamp.
std::unordered_map<std::string, uint64_t>& Layouts() {
    static std::unordered_map<std::string, uint64_t> layouts;
    return layouts;
}

} // namespace

void ShaderValues::NewLayout() {
    if (_values.empty() && _keywords.empty()) {
        _layout = EmptyLayout;
        return;
    }
    // The ids of the names, then those of the keywords after a mark that no id takes. Sets whose values are set anew
    // each frame meet the same layouts again, so the key's room is kept and copied only for a new one.
    static std::string key;
    key.clear();
    const auto add = [](int id) { key.append(reinterpret_cast<const char*>(&id), sizeof id); };
    for (const ShaderName name : _names) add(name.Id());
    // Without the mark, names {3, 5} with no keyword and name {3} with keyword 5 would share a
    // key, and so a layout.
    add(-1);
    for (const ShaderName keyword : _keywords) add(keyword.Id());
    auto known = Layouts().find(key);
    // The size is read before the entry goes in, so the first layout gets 1 + 0 + 1 = 2. Entries
    // are never erased, so no number comes twice.
    if (known == Layouts().end()) known = Layouts().emplace(key, EmptyLayout + Layouts().size() + 1).first;
    _layout = known->second;
}

ShaderValues::ShaderValues(ShaderValues&& other) noexcept
    : _layout(other._layout),
      _version(other._version),
      _stamps(std::move(other._stamps)),
      _values(std::move(other._values)),
      _names(std::move(other._names)),
      _keywords(std::move(other._keywords)) {
    // Moving only copies the two numbers, so without this the other set, its vectors moved out,
    // would still claim the old layout and version.
    other.Clear();
}

ShaderValues& ShaderValues::operator=(ShaderValues&& other) noexcept {
    // Without this test a set moved onto itself would be cleared below.
    if (this == &other) return *this;
    _layout = other._layout;
    _version = other._version;
    _stamps = std::move(other._stamps);
    _values = std::move(other._values);
    _names = std::move(other._names);
    _keywords = std::move(other._keywords);
    other.Clear();
    return *this;
}

const ShaderValues::Value* ShaderValues::Find(ShaderName name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &_values[index];
}

int ShaderValues::IndexOf(ShaderName name) const {
    const auto found = std::ranges::find(_names, name);
    return found == _names.end() ? -1 : static_cast<int>(found - _names.begin());
}

// Keeps `_stamps`, `_names` and `_values` equally long and in one order, which every index relies
// on. The reference holds only until the next value is added, as the vector may then move.
ShaderValues::Value& ShaderValues::Changed(ShaderName name, int index) {
    _version = NewStamp();
    if (index < 0) {
        _stamps.push_back(_version);
        _names.push_back(name);
        Value& added = _values.emplace_back(name);
        NewLayout();
        return added;
    }
    _stamps[index] = _version;
    return _values[index];
}

// Keywords are left alone. An added value keeps its stamp, since its contents are the same, but
// this set gets a new version and layout.
void ShaderValues::AddMissing(const ShaderValues& other) {
    const size_t had = _values.size();
    for (size_t index = 0; index < other._values.size(); ++index) {
        if (Has(other._values[index].name)) continue;
        _values.push_back(other._values[index]);
        _names.push_back(other._names[index]);
        _stamps.push_back(other._stamps[index]);
    }
    if (_values.size() == had) return;
    _version = NewStamp();
    NewLayout();
}

void ShaderValues::Clear() {
    if (_version != 0) _version = NewStamp();
    _values.clear();
    _names.clear();
    _stamps.clear();
    _keywords.clear();
    _layout = EmptyLayout;
}

Vector4 ShaderValues::GetVector(ShaderName name) const {
    const Value* value = Find(name);
    return value ? value->vector : Vector4{};
}

Color ShaderValues::GetColor(ShaderName name) const {
    const Vector4 vector = GetVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

void ShaderValues::SetVector(ShaderName name, Vector4 vector) {
    const int index = IndexOf(name);
    // A value last set as an array is changed even if its vector matches, because the array still
    // has to be emptied.
    if (index >= 0 && _values[index].array.empty() && SameBytes(_values[index].vector, vector)) return;
    Value& value = Changed(name, index);
    value.vector = vector;
    value.array.clear();
}

void ShaderValues::SetFloats(ShaderName name, std::span<const float> values) {
    if (const int index = IndexOf(name); index >= 0)
        SetFloatsAt(index, values);
    else
        Changed(name, index).array.assign(values.begin(), values.end());
}

void ShaderValues::SetFloatsAt(int index, std::span<const float> values) {
    // `at` throws for an index outside the set, -1 included.
    if (SameBytes(std::span<const float>(_values.at(index).array), values)) return;
    Changed(_names[index], index).array.assign(values.begin(), values.end());
}

void ShaderValues::SetMatricesAt(int index, std::span<const Matrix4> values) {
    SetFloatsAt(index, {reinterpret_cast<const float*>(values.data()), values.size() * 16});
}

void ShaderValues::SetVectors(ShaderName name, std::span<const Vector4> values) {
    SetFloats(name, {reinterpret_cast<const float*>(values.data()), values.size() * 4});
}

void ShaderValues::SetMatrices(ShaderName name, std::span<const Matrix4> values) {
    SetFloats(name, {reinterpret_cast<const float*>(values.data()), values.size() * 16});
}

// An empty texture keeps its entry, so Has stays true while the keyword goes off.
void ShaderValues::SetTexture(ShaderName name, Ref<Texture> texture) {
    if (const int index = IndexOf(name); index < 0 || _values[index].texture != texture)
        Changed(name, index).texture = texture;
    SetKeyword(name.TextureKeyword(), static_cast<bool>(texture));
}

Vector4 ShaderValues::Tiling(ShaderName texture) const {
    const Value* value = Find(texture.TilingName());
    return value ? value->vector : Vector4{1, 1, 0, 0};
}

Vector2 ShaderValues::TextureScale(ShaderName texture) const {
    return Tiling(texture).Xyz().Xy();
}

Vector2 ShaderValues::TextureOffset(ShaderName texture) const {
    const Vector4 tiling = Tiling(texture);
    return {tiling.z, tiling.w};
}

void ShaderValues::SetTextureScale(Vector2 scale, ShaderName texture) {
    // Scale and offset share one vector, so the other half is read first and written back: scale
    // (2, 2) on an unset texture stores (2, 2, 0, 0).
    const Vector2 offset = TextureOffset(texture);
    SetVector(texture.TilingName(), {scale.x, scale.y, offset.x, offset.y});
}

void ShaderValues::SetTextureOffset(Vector2 offset, ShaderName texture) {
    const Vector2 scale = TextureScale(texture);
    SetVector(texture.TilingName(), {scale.x, scale.y, offset.x, offset.y});
}

bool ShaderValues::HasKeyword(ShaderName keyword) const {
    return std::ranges::find(_keywords, keyword) != _keywords.end();
}

// Keywords keep the order in which they were switched on, and that order is part of the layout: A
// then B is not B then A.
void ShaderValues::SetKeyword(ShaderName keyword, bool on) {
    if (HasKeyword(keyword) == on) return;
    if (on)
        _keywords.push_back(keyword);
    else
        std::erase(_keywords, keyword);
    _version = NewStamp();
    NewLayout();
}

} // namespace Engine
