#include "engine/math/Matrix4.h"

#include <bit>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>

Matrix4 Matrix4::Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const auto [x, y, z, w] = rotation;
    return {{Vector4{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0} * scale.x,
             Vector4{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0} * scale.y,
             Vector4{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0} * scale.z,
             Vector4::From(position, 1)}};
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    // All four rows of a column at once, each summed in the same order as a column times a vector: a matrix of a
    // scene's tree is worked out for every moved object each frame.
    using Lanes = float __attribute__((ext_vector_type(4)));
    const auto lanes = [](const Vector4& column) { return std::bit_cast<Lanes>(column); };
    const Lanes c0 = lanes(columns[0]), c1 = lanes(columns[1]), c2 = lanes(columns[2]), c3 = lanes(columns[3]);
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        const Vector4& v = other.columns[i];
        product.columns[i] = std::bit_cast<Vector4>(c0 * v.x + c1 * v.y + c2 * v.z + c3 * v.w);
    }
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
