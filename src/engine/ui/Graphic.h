#pragma once
#include "engine/ui/PaintedGraphic.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class Material;
class Texture;

/// Something drawn in a rectangle. Graphics that follow each other with one texture and material share a draw call;
/// boxes, sprites, icons and text all use the same texture.
class Graphic : public UiElement {
    ENGINE_COMPONENT(Graphic)

public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { Change(_color, color); }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor({_color.r, _color.g, _color.b, alpha}); }
    /// Colours spread evenly along the axis, tinted by the colour; empty for none.
    void SetGradient(const std::vector<Color>& colors, Axis axis) {
        Change(_gradientAxis, axis);
        Change(_gradient, colors);
    }
    /// Empty for the default. `materials/ui-grey` drains the colour.
    Ref<Material> GetMaterial() const { return _material; }
    void SetMaterial(Ref<Material> material) {
        if (_material != material) NoteLookChange();
        _material = material;
    }
    /// Whether it stops the pointer. Controls do so by themselves.
    bool Hit() const { return _hit; }
    void SetHit(bool hit) { _hit = hit; }
    bool StopsPointer() const override { return _hit; }

    /// Has the mesh built again before it is next drawn.
    void Invalidate() {
        _built.reset();
        _painted.given.conditions = 0;
        NoteLookChange();
    }
    /// Has the mesh finished again before it is next drawn, from what it was built as before `Finish`: for a change
    /// that only `Finish` reads. A graphic that keeps nothing of the kind is built again whole.
    void Refinish() {
        if (!KeepsUnfinished()) return Invalidate();
        _refinish = true;
        _painted.given.conditions = 0;
        NoteLookChange();
    }
    /// The mesh for a canvas with this many pixels to the unit, in which the graphic is magnified by `scale`.
    const UiMesh& MeshAt(float pixelsPerUnit, float scale = 1);
    /// The same, for a painter that has already read the settled box of the graphic's rectangle and `OwnTexture`.
    const UiMesh& MeshAt(const Rect& box, const Texture* ownTexture, float pixelsPerUnit, float scale);
    /// Whether the scale that the mesh was last asked for rests, so that asking again for it changes nothing.
    bool ScaleRests() const { return _lastScale == _sharpFor; }
    /// False once the graphic has asked to be built again.
    bool IsBuilt() const { return _built.has_value(); }
    /// Counts the builds of the mesh, so that what is made from it knows when to be made again.
    uint32_t Builds() const { return _builds; }
    /// What its canvas last painted of it; only the painter reads and writes it.
    PaintedGraphic& Painted() { return _painted; }
    /// Whether drawing may stretch it by a part of a pixel to sharpen its edges.
    virtual bool SnapsEdges() const { return true; }
    /// Null for the texture that all built-in shapes share.
    virtual Texture* OwnTexture() const { return nullptr; }

    void OnFieldsChanged() override { Invalidate(); }

protected:
    /// Gradients and mesh modifiers apply to the body, not to the shadow behind it or the border before it.
    struct Layers {
        UiMesh behind;
        UiMesh body;
        UiMesh before;
    };
    virtual void Build(Layers& layers, const Rect& box, float pixelsPerUnit) = 0;
    /// Last changes to the whole mesh.
    virtual void Finish(UiMesh&, const Rect& /*box*/) {}
    /// Whether the mesh as it was before `Finish` is kept, for changes through `ChangeFinish`.
    virtual bool KeepsUnfinished() const { return false; }

    /// Sets a field that the mesh depends on; true when it changed.
    template <class T> bool Change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        Invalidate();
        return true;
    }
    /// The same for a field that only `Finish` reads.
    template <class T> bool ChangeFinish(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        Refinish();
        return true;
    }

private:
    struct BuiltFor {
        Rect box;
        float pixelsPerUnit;
        uint32_t atlasGeneration;
        const Texture* texture;
        bool operator==(const BuiltFor&) const = default;
    };
    void Shade(UiMesh& body) const;
    /// Builds the mesh as it is before `Finish` into `whole`.
    void BuildWhole(const Rect& box, float pixelsPerUnit, UiMesh& whole);

    // What painting reads of every graphic on every frame comes first, together and from the start of a line of the
    // cache, so that a graphic that is painted as it was touches three lines; what only building the mesh reads
    // follows.
    alignas(64) Ref<Material> _material;
    float _lastScale = 1;
    /// The magnification that the mesh was last made sharp for, and the resting scale that gave it.
    float _sharpScale = 1;
    float _sharpFor = 1;
    uint32_t _builds = 0;
    PaintedGraphic _painted;
    std::optional<BuiltFor> _built;
    /// Set by `Refinish`: the mesh is to be finished again from `_unfinished`, which `KeepsUnfinished` keeps.
    bool _refinish = false;
    UiMesh _unfinished;

    Color _color = Color::White;
    /// Two colours that multiply `color`: from top to bottom, or from left to right.
    std::vector<Color> _gradient;
    Axis _gradientAxis = Axis::Vertical;
    bool _hit = false;
    UiMesh _mesh;
};

/// Rewrites the mesh of the graphics on its object each time they build it. Enabling or disabling it rebuilds them.
class MeshModifier : public UiElement {
    ENGINE_COMPONENT(MeshModifier)

public:
    virtual void ModifyMesh(std::span<UiVertex> vertices) = 0;
    void InvalidateGraphics();

    void OnFieldsChanged() override { InvalidateGraphics(); }
    void OnEnabled() override { InvalidateGraphics(); }
    void OnDisabled() override { InvalidateGraphics(); }
};

} // namespace Engine
