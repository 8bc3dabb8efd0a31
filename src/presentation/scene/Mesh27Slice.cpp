/*
 * Deforms a mesh by moving its vertices against two planes per axis, which come from the corners
 * of a box multiplied by slice factors. The static functions work on plain mesh data and leave
 * their source alone; the member functions feed them the component's fields and keep or wrap the
 * results. While the application is playing, the component destroys itself on start.
 */
#include "presentation/scene/Mesh27Slice.h"

#include "base/Fields.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/system/Application.h"

using namespace Engine;

DESCRIBE(Mesh27Slice,
         FIELDS(refreshModel, uniformScale, meshScale, sliceMin, sliceMax, bounds, boundsExtra, autoAdjustCollider,
                showSlices, debug),
         OPTIONAL(originalMesh, meshFilter))

MeshData Mesh27Slice::Deform(const MeshData& source, const Bounds& bounds, const Settings& settings) {
    MeshData deformed = source;
    // The product is taken per axis: a maximum of 4 with a slice factor of 0.5 puts the upper
    // plane at 2. Scaling runs about the mesh's own origin, not the centre of the box.
    const Vector3 lower = bounds.Min() * settings.sliceMin, upper = bounds.Max() * settings.sliceMax;
    for (Vertex& vertex : deformed.vertices) {
        Vector3& v = vertex.position;
        for (int axis = 0; axis < 3; ++axis) {
            const float grow = settings.meshScale[axis] - 1;
            // Outside a plane a vertex shifts as far as the plane does, so the band keeps its
            // thickness and meets the middle one without a gap. With the plane at 2 and a scale of
            // 3, a vertex at 2 goes to 6 and one at 2.5 to 6.5.
            if (v[axis] > upper[axis])
                v[axis] += grow * upper[axis];
            else if (v[axis] < lower[axis])
                v[axis] += grow * lower[axis];
            else
                v[axis] *= settings.meshScale[axis];
        }
        // Comes after the slicing, so it enlarges the outer bands too.
        v = v * settings.uniformScale;
    }
    return deformed;
}

std::vector<Vector3> Mesh27Slice::Weights(const MeshData& source, const Settings& settings) {
    // The planes follow the bounds measured from the source here, while Deform takes the bounds it
    // is given.
    const Bounds own = source.MeasureBounds();
    const Vector3 lower = own.Min() * settings.sliceMin, upper = own.Max() * settings.sliceMax;
    std::vector<Vector3> weights;
    for (const Vertex& vertex : source.vertices) {
        Vector3 weight;
        for (int axis = 0; axis < 3; ++axis) {
            const float v = vertex.position[axis];
            // Both ends are tested before the division, so planes that coincide never lead to a
            // division by zero.
            weight[axis] = v >= upper[axis]   ? 1
                           : v <= lower[axis] ? 0
                                              : (v - lower[axis]) / (upper[axis] - lower[axis]);
        }
        weights.push_back(weight);
    }
    return weights;
}

Ref<Mesh> Mesh27Slice::applyScale() {
    const Ref<Mesh> deformed = CreateAsset<Mesh>();
    deformed->SetData(Deform(originalMesh->Data(), bounds, Current()));
    deformed->SetName(originalMesh->Name() + "_deformed");
    // The collider is fitted to the bounds of the finished mesh, so this has to follow SetData.
    if (const Ref<BoxCollider> collider = GetComponent<BoxCollider>(); collider && autoAdjustCollider) {
        collider->SetSize(deformed->GetBounds().Size());
        collider->SetCenter(deformed->GetBounds().center);
    }
    return deformed;
}

void Mesh27Slice::refreshWeights() {
    vertWeights = Weights(originalMesh->Data(), Current());
}

void Mesh27Slice::OnStarted() {
    if (Application::IsPlaying()) Destroy(this);
}
