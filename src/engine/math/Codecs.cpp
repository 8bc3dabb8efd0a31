// The forms in which content and JSON write the maths types.

#include "base/JsonMapping.h"
#include "engine/math/Curve.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Shapes.h"

#include <algorithm>
#include <bit>

namespace {

// Treats a type as a plain row of floats. `bit_cast` compiles only when the sizes agree and the
// type is trivially copyable, but the order of the numbers in JSON is the order of the members, so
// moving a member changes the format.
template <class T> using FloatsOf = std::array<float, sizeof(T) / sizeof(float)>;

template <class T> Json WriteFloats(const T& value) {
    return ToJson(std::bit_cast<FloatsOf<T>>(value));
}

template <class T> T ReadFloats(const Json& json) {
    return std::bit_cast<T>(FromJson<FloatsOf<T>>(json));
}

template <class T> T ReadVector(const Json& json) {
    // A single number fills every component: 2 is read as (2, 2, 2) for a `Vector3`.
    if (!json.IsNumber()) return ReadFloats<T>(json);
    FloatsOf<T> components;
    components.fill(json.AsFloat());
    return std::bit_cast<T>(components);
}

Curve NamedCurve(const Json& name) {
    if (name == "linear") return Curve::Linear();
    // Each key holds a time, a value and two slopes. This curve leaves (0, 0) flat and arrives at
    // (1, 1) with slope 2; `ease-out` is the reverse.
    if (name == "ease-in") return {{{0, 0, 0, 0}, {1, 1, 2, 2}}};
    if (name == "ease-out") return {{{0, 0, 2, 2}, {1, 1, 0, 0}}};
    if (name == "ease-in-out") return Curve::EaseInOut();
    throw JsonError("'" + name.AsText() + "' is not a curve", name);
}

template <class Keys> void RequireOrder(const Keys& keys, const Json& json) {
    // Keys may share a time; only a step back in time is refused.
    if (!std::ranges::is_sorted(keys, {}, &Keys::value_type::time))
        throw JsonError("the keys are not in order of time", json);
}

} // namespace

Json ValueCodec<Vector2>::Write(const Vector2& value) {
    return WriteFloats(value);
}
Vector2 ValueCodec<Vector2>::Read(const Json& json) {
    return ReadVector<Vector2>(json);
}
Json ValueCodec<Vector3>::Write(const Vector3& value) {
    return WriteFloats(value);
}
Vector3 ValueCodec<Vector3>::Read(const Json& json) {
    return ReadVector<Vector3>(json);
}
Json ValueCodec<Vector4>::Write(const Vector4& value) {
    return WriteFloats(value);
}
Vector4 ValueCodec<Vector4>::Read(const Json& json) {
    return ReadVector<Vector4>(json);
}
Json ValueCodec<Rect>::Write(const Rect& value) {
    return WriteFloats(value);
}
Rect ValueCodec<Rect>::Read(const Json& json) {
    return ReadFloats<Rect>(json);
}
Json ValueCodec<Matrix4>::Write(const Matrix4& value) {
    return WriteFloats(value);
}
Matrix4 ValueCodec<Matrix4>::Read(const Json& json) {
    return ReadFloats<Matrix4>(json);
}

Json ValueCodec<Quaternion>::Write(const Quaternion& value) {
    return WriteFloats(value);
}

Quaternion ValueCodec<Quaternion>::Read(const Json& json) {
    // Four numbers are the components as they stand, which is the form that `Write` gives.
    // Anything else is read as three Euler angles.
    return json.Size() == 4 ? ReadFloats<Quaternion>(json) : Quaternion::Euler(ReadFloats<Vector3>(json));
}

Json ValueCodec<Color>::Write(const Color& value) {
    return WriteFloats(value);
}

Color ValueCodec<Color>::Read(const Json& json) {
    if (json.IsText()) {
        if (const auto color = Color::TryParse(json.AsText())) return *color;
        throw JsonError("'" + json.AsText() + "' is not a colour", json);
    }
    // Three numbers leave the alpha to the default of `Color`; any other count has to match all
    // its floats.
    if (json.Size() != 3) return ReadFloats<Color>(json);
    const auto [r, g, b] = ReadFloats<Vector3>(json);
    return {r, g, b};
}

Json ValueCodec<Curve>::Write(const Curve& value) {
    Json keys = Json::Array();
    for (const Curve::Key& key : value.keys) keys.Add(WriteFloats(key));
    return keys;
}

Curve ValueCodec<Curve>::Read(const Json& json) {
    if (json.IsNumber()) return Curve::Constant(json.AsFloat());
    if (json.IsText()) return NamedCurve(json);

    Curve curve;
    // A key of two numbers gives only time and value, and gets its slopes below. A full key brings
    // its own.
    const auto isPoint = [&](size_t index) { return json.At(index).Size() == 2; };
    for (const Json& key : json.Items())
        curve.keys.push_back(key.Size() == 2 ? Curve::Key{key.At(0).AsFloat(), key.At(1).AsFloat()}
                                             : ReadFloats<Curve::Key>(key));
    // Checked before the slopes are worked out, so that no time difference below is negative.
    RequireOrder(curve.keys, json);
    for (size_t i = 1; i < curve.keys.size(); ++i) {
        Curve::Key &from = curve.keys[i - 1], &to = curve.keys[i];
        // Points are joined by straight lines: for [0, 0], [2, 4] and [3, 4] the slopes are 2 and
        // 0, so the middle key comes in with 2 and leaves with 0. Two keys at the same time get 0
        // instead of a division by zero.
        const float slope = to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
        // Only the side of a point that faces this segment is set, so a full key next to it keeps
        // its slopes.
        if (isPoint(i - 1)) from.outSlope = slope;
        if (isPoint(i)) to.inSlope = slope;
    }
    return curve;
}

Json ValueCodec<Gradient>::Write(const Gradient& value) {
    Json keys = Json::Array();
    for (const Gradient::Key& key : value.keys) keys.Add(Json::Array({key.time, ToJson(key.color)}));
    return keys;
}

Gradient ValueCodec<Gradient>::Read(const Json& json) {
    // A lone colour text becomes a gradient with one key, at time 0.
    if (json.IsText()) return {{{0, FromJson<Color>(json)}}};
    Gradient gradient;
    // The colour of a key goes through the `Color` codec, so it may be text, three numbers or the
    // full row.
    for (const Json& key : json.Items()) gradient.keys.push_back({key.At(0).AsFloat(), FromJson<Color>(key.At(1))});
    RequireOrder(gradient.keys, json);
    return gradient;
}
