#pragma once
#include "engine/math/Quaternion.h"

/// Multiplies column vectors; stored by columns, as the graphics library wants it. The identity by default.
struct Matrix4 {
    Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /// Scales, then rotates, then moves.
    static Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale = Vector3::One);
    /// `parent * Compose(position, rotation, scale)`, to the bit, without the composed matrix in between.
    static Matrix4 ComposeUnder(const Matrix4& parent, Vector3 position, Quaternion rotation,
                                Vector3 scale = Vector3::One);
    /// Projections look down -z and give depths from -1 to 1.
    static Matrix4 Perspective(float verticalDegrees, float aspect, float near, float far);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float near, float far);

    float& operator()(int row, int column) { return columns[column][row]; }
    float operator()(int row, int column) const { return columns[column][row]; }
    Vector4 Row(int row) const { return {columns[0][row], columns[1][row], columns[2][row], columns[3][row]}; }
    const float* Data() const { return &columns[0].x; }
    Vector3 Translation() const { return columns[3].Xyz(); }

    /// All zeros when there is none.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const { return {{Row(0), Row(1), Row(2), Row(3)}}; }
    float Determinant() const;

    Vector3 TransformPoint(Vector3 point) const { return TransformVector(point) + Translation(); }
    Vector3 TransformVector(Vector3 vector) const {
        return columns[0].Xyz() * vector.x + columns[1].Xyz() * vector.y + columns[2].Xyz() * vector.z;
    }

    Vector4 operator*(Vector4 v) const {
        return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z + columns[3] * v.w;
    }
    /// Each column is `*this * other.columns[i]`, to the bit.
    Matrix4 operator*(const Matrix4& other) const;
    bool operator==(const Matrix4&) const = default;
};

DECLARE_VALUE_CODEC(Matrix4);
