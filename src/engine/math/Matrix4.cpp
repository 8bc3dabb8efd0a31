#include "engine/math/Matrix4.h"

#include <bit>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>

namespace {

// A matrix of a scene's tree is worked out for every moved object each frame, so its columns are worked out four rows
// at a time. Each row goes through the same operations, on the same operands in the same order, as the formula
// written one value at a time, so the results are the same to the bit (where one is NaN, the other is a NaN too).
using Lanes = float __attribute__((ext_vector_type(4)));

Lanes LanesOf(const Vector4& column) {
    return std::bit_cast<Lanes>(column);
}

/// Rows 0 to 2 of `a * b + c * d`, or of `a * b - c * d` in the rows marked to subtract.
template <bool Subtract0, bool Subtract1, bool Subtract2> Lanes SumsOfProducts(Lanes a, Lanes b, Lanes c, Lanes d) {
    const Lanes sum = a * b + c * d, difference = a * b - c * d;
    return __builtin_shufflevector(sum, difference, Subtract0 ? 4 : 0, Subtract1 ? 5 : 1, Subtract2 ? 6 : 2, 3);
}

/// `2 * sums` in each row but `Diagonal`, which is `1 - 2 * sums`, and `0` in the last; then all four times `scale`.
template <int Diagonal> Lanes TurnedColumn(Lanes sums, float scale) {
    const Lanes twice = 2 * sums, fromOne = 1 - twice, zero = {0, 0, 0, 0};
    const Lanes column =
        __builtin_shufflevector(twice, fromOne, Diagonal == 0 ? 4 : 0, Diagonal == 1 ? 5 : 1, Diagonal == 2 ? 6 : 2, 3);
    return __builtin_shufflevector(column, zero, 0, 1, 2, 4) * scale;
}

enum Axis { X, Y, Z, W };

/// Three of a quaternion's parts as rows 0 to 2.
template <Axis Row0, Axis Row1, Axis Row2> Lanes Parts(Lanes q) {
    return __builtin_shufflevector(q, q, Row0, Row1, Row2, X);
}

struct Composed {
    Lanes columns[4];
};

/// `Compose`'s columns: (1 - 2(yy + zz), 2(xy + wz), 2(xz - wy), 0) sx, (2(xy - wz), 1 - 2(xx + zz), 2(yz + wx), 0) sy,
/// (2(xz + wy), 2(yz - wx), 1 - 2(xx + yy), 0) sz and (position, 1).
Composed ComposedColumns(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Lanes q = {rotation.x, rotation.y, rotation.z, rotation.w};
    const Lanes sums0 =
        SumsOfProducts<false, false, true>(Parts<Y, X, X>(q), Parts<Y, Y, Z>(q), Parts<Z, W, W>(q), Parts<Z, Z, Y>(q));
    const Lanes sums1 =
        SumsOfProducts<true, false, false>(Parts<X, X, Y>(q), Parts<Y, X, Z>(q), Parts<W, Z, W>(q), Parts<Z, Z, X>(q));
    const Lanes sums2 =
        SumsOfProducts<false, true, false>(Parts<X, Y, X>(q), Parts<Z, Z, X>(q), Parts<W, W, Y>(q), Parts<Y, X, Y>(q));
    return {{TurnedColumn<0>(sums0, scale.x), TurnedColumn<1>(sums1, scale.y), TurnedColumn<2>(sums2, scale.z),
             Lanes{position.x, position.y, position.z, 1}}};
}

/// `parent * column`, summed in the same order as a column times a vector.
Lanes Times(const Lanes (&parent)[4], Lanes column) {
    return parent[0] * column.x + parent[1] * column.y + parent[2] * column.z + parent[3] * column.w;
}

} // namespace

Matrix4 Matrix4::Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Composed composed = ComposedColumns(position, rotation, scale);
    Matrix4 matrix;
    for (int i = 0; i < 4; ++i) matrix.columns[i] = std::bit_cast<Vector4>(composed.columns[i]);
    return matrix;
}

Matrix4 Matrix4::ComposeUnder(const Matrix4& parent, Vector3 position, Quaternion rotation, Vector3 scale) {
    const Lanes columns[4] = {LanesOf(parent.columns[0]), LanesOf(parent.columns[1]), LanesOf(parent.columns[2]),
                              LanesOf(parent.columns[3])};
    const Composed composed = ComposedColumns(position, rotation, scale);
    Matrix4 product;
    for (int i = 0; i < 4; ++i) product.columns[i] = std::bit_cast<Vector4>(Times(columns, composed.columns[i]));
    return product;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    const Lanes own[4] = {LanesOf(columns[0]), LanesOf(columns[1]), LanesOf(columns[2]), LanesOf(columns[3])};
    Matrix4 product;
    for (int i = 0; i < 4; ++i) product.columns[i] = std::bit_cast<Vector4>(Times(own, LanesOf(other.columns[i])));
    return product;
}

Matrix4 Matrix4::Perspective(float verticalDegrees, float aspect, float near, float far) {
    return std::bit_cast<Matrix4>(glm::perspectiveRH_NO(verticalDegrees * Math::DegreesToRadians, aspect, near, far));
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    return std::bit_cast<Matrix4>(glm::orthoRH_NO(left, right, bottom, top, near, far));
}

Matrix4 Matrix4::Inverse() const {
    if (Determinant() == 0) return {{{}, {}, {}, {}}};
    return std::bit_cast<Matrix4>(glm::inverse(std::bit_cast<glm::mat4>(*this)));
}

float Matrix4::Determinant() const {
    return glm::determinant(std::bit_cast<glm::mat4>(*this));
}
