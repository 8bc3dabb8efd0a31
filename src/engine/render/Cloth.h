#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// A rectangle of cloth hung by its left edge, which follows the object: a grid of points held apart by their rest
/// lengths, swung by the object's moves, gravity and a gusting wind. In the object's rest space it spans x from 0 to
/// `size.x` and y from `size.y` / 2 down to -`size.y` / 2; `notch` cuts a swallowtail into its free edge.
/// It draws both faces with its material, and an `emblem` diamond on them, which may glow.
class Cloth final : public Renderer {
    ENGINE_COMPONENT(Cloth)

public:
    /// Lays the cloth out flat at rest where the object is now, so that a jump of the object does not swing it.
    void Reset();
    /// Moves the cloth on by `seconds`, in steps of its own. The frame does this by itself, with the effects, once
    /// everything has moved: so a program that never draws moves no cloth.
    void Simulate(float seconds);
    /// Where the point of row `row` (0 at the top) and column `column` (0 at the pinned edge) is in the world.
    Vector3 Point(int column, int row) const;
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }

    void Submit(const View& view, DrawList& list) override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    Bounds MeasureBounds() const override;

private:
    struct Link {
        int a, b;
        float rest;
    };

    int Index(int column, int row) const { return row * _columns + column; }
    Vector3 RestPoint(int column, int row) const;
    /// The object's scale, which the rest lengths follow.
    float Scale() const;
    void Step(float seconds);
    void Pin();
    void Relax(float scale);
    Vector3 Wind(int column, int row) const;
    /// The cloth's normal at a point, from its neighbours.
    Vector3 NormalAt(int column, int row) const;
    Vector3 SurfacePoint(float u, float v) const;
    void Build();

    Vector2 _size{0.62f, 0.78f};
    float _notch = 0.2f;
    int _columns = 9, _rows = 7;
    /// In metres a second squared: the wind's pull, and how far its gusts swing it about that.
    Vector3 _wind{1.6f, 0, 0.9f};
    float _gusts = 0.6f;
    /// How strongly the cloth ripples where the wind catches it, across its face.
    float _flutter = 0.5f;
    float _gravity = 3.5f;
    /// The share of its speed that the cloth keeps each step.
    float _damping = 0.06f;
    Color _color = Color::White;
    /// How much the material's tint colours the cloth and the emblem, from 0 to 1.
    float _tint = 1, _emblemTint = 0.3f;
    /// The emblem's size as a share of the cloth's height; none at 0.
    float _emblem = 0.3f;
    float _emblemGlow = 0.5f;

    std::vector<Vector3> _points, _previous;
    std::vector<Link> _links;
    float _time = 0, _pending = 0;
    bool _laidOut = false;
    Mesh _mesh;
};

} // namespace Engine
