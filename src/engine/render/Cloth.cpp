/*
 * Simulates a cloth held along one edge and draws it with an optional emblem. The cloth is a grid
 * of world-space points, stored row by row, with column 0 pinned to the object. Once enabled, a
 * cloth is in a shared list that `SimulateCloths` walks, handing each the frame's time, which
 * `Simulate` cuts into fixed steps. A step moves the free points by their momentum, gravity and
 * wind, puts the pinned edge where the object now is, then pulls the links back to length.
 * `Submit` only reads the points, building a fresh mesh from them.
 */
#include "engine/render/Cloth.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace Engine {

DESCRIBE(Cloth,
         FIELDS(_size, _notch, _columns, _rows, _wind, _gusts, _flutter, _gravity, _damping, _color, _tint, _emblemTint,
                _emblem, _emblemGlow),
         METHODS(Reset))

namespace {

// Steps have a fixed length, because damping and the stiffness of the links act per step and would
// otherwise change with the frame rate.
constexpr float StepSeconds = 1.0f / 60;
/// A slow frame moves the cloth on by no more than this, so that it never falls behind for good.
constexpr int MostStepsAFrame = 4;
// Each pass over the links leaves less stretch; more passes make a stiffer cloth at a higher cost.
constexpr int Iterations = 4;
/// A pinned edge that moves further than this in one step has jumped, and the cloth is laid out again there.
constexpr float JumpMetres = 2.5f;
/// Below this the object is shrunk away, and there is nothing to hang or draw.
constexpr float LeastScale = 1e-3f;
/// How far the emblem stands off the cloth, as a share of the cloth's height, so that the faces do not fight.
constexpr float EmblemLift = 0.012f;

// Shares outside 0 to 1 are clamped before scaling, so the cast cannot wrap round; 0.5 becomes
// 128.
uint8_t Byte(float share) {
    return static_cast<uint8_t>(std::lround(Math::Clamp01(share) * 255));
}

// Made at the first call, so it is ready however early that comes.
std::vector<Ref<Cloth>>& EnabledCloths() {
    static std::vector<Ref<Cloth>> cloths;
    return cloths;
}

void SimulateCloths() {
    std::erase_if(EnabledCloths(), [](const Ref<Cloth>& cloth) { return !cloth; });
    // Walks a copy, so that a cloth enabled or disabled meanwhile does not upset the loop. A fault
    // in one cloth is logged and the others still move.
    for (const Ref<Cloth>& cloth : std::vector(EnabledCloths())) {
        try {
            if (cloth) cloth->Simulate(Time::Delta());
        } catch (...) {
            Log::Fault("Cloth");
        }
    }
}

ENGINE_SYSTEM(Effects, SimulateCloths)

} // namespace

Vector3 Cloth::RestPoint(int column, int row) const {
    const float across = static_cast<float>(column) / static_cast<float>(_columns - 1);
    const float down = static_cast<float>(row) / static_cast<float>(_rows - 1);
    float x = _size.x * across;
    // The swallowtail: the free edge runs in towards its middle.
    if (column == _columns - 1) x -= _notch * _size.x * (1 - std::abs(2 * down - 1));
    return {x, _size.y * (0.5f - down), 0};
}

// Measured along the object's x axis alone and applied to every link, so it describes an evenly
// scaled object.
float Cloth::Scale() const {
    return GetObject().LocalToWorld().TransformVector(Vector3::Right).Length();
}

Vector3 Cloth::Point(int column, int row) const {
    return _points.at(static_cast<size_t>(Index(column, row)));
}

// Makes the points and the links between neighbours. Rest lengths are in the object's own units,
// and `Relax` scales them, so a change of scale needs no rebuilding. A grid of 3 by 2 gets 4 links
// across, 3 down and 4 diagonals.
void Cloth::Build() {
    _columns = std::max(_columns, 2);
    _rows = std::max(_rows, 2);
    _points.assign(static_cast<size_t>(_columns * _rows), {});
    _links.clear();
    const auto link = [this](int a, int b) {
        // An index is split back into its column (the remainder) and row (the quotient).
        const Vector3 from = RestPoint(a % _columns, a / _columns), to = RestPoint(b % _columns, b / _columns);
        _links.push_back({a, b, Vector3::Distance(from, to)});
    };
    for (int row = 0; row < _rows; ++row)
        for (int column = 0; column < _columns; ++column) {
            const bool right = column + 1 < _columns, below = row + 1 < _rows;
            if (right) link(Index(column, row), Index(column + 1, row));
            if (below) link(Index(column, row), Index(column, row + 1));
            // The diagonals keep it from folding up like a trellis.
            if (right && below) link(Index(column, row), Index(column + 1, row + 1));
            if (right && below) link(Index(column + 1, row), Index(column, row + 1));
        }
}

void Cloth::Reset() {
    if (_links.empty()) Build();
    const Matrix4& pose = GetObject().LocalToWorld();
    for (int row = 0; row < _rows; ++row)
        for (int column = 0; column < _columns; ++column)
            _points[static_cast<size_t>(Index(column, row))] = pose.TransformPoint(RestPoint(column, row));
    // Speed is the difference between the two sets of points, so equal sets start the cloth at
    // rest.
    _previous = _points;
    _pending = 0;
    _laidOut = true;
    ForgetBounds();
}

void Cloth::OnEnabled() {
    Renderer::OnEnabled();
    EnabledCloths().push_back(Ref(this));
    Reset();
}

void Cloth::OnDisabled() {
    Renderer::OnDisabled();
    std::erase(EnabledCloths(), Ref(this));
}

// Time too short for a whole step waits in `_pending`: 0.04 s makes two steps and leaves about
// 0.007 s. Negative time counts as none.
void Cloth::Simulate(float seconds) {
    if (!_laidOut) Reset();
    _pending = std::min(_pending + std::max(seconds, 0.0f), StepSeconds * MostStepsAFrame);
    for (; _pending >= StepSeconds; _pending -= StepSeconds) Step(StepSeconds);
    // The points have moved, so a box measured from them earlier no longer fits.
    ForgetBounds();
}

Vector3 Cloth::Wind(int column, int row) const {
    // Two slow swells and a quicker ripple that runs out along the cloth from the pole.
    const float gust = 1 + _gusts * (0.6f * std::sin(_time * 1.3f) + 0.4f * std::sin(_time * 3.1f + 1.7f));
    const float along = static_cast<float>(column) / static_cast<float>(_columns - 1);
    const float ripple = std::sin(_time * 7.5f - along * 5 + static_cast<float>(row) * 0.6f);
    // The ripple pushes along the cloth's normal, grows from nothing at the pole to its full
    // strength at the free edge, and dies with the wind.
    return _wind * gust + NormalAt(column, row) * (ripple * _flutter * along * _wind.Length());
}

void Cloth::Pin() {
    const Matrix4& pose = GetObject().LocalToWorld();
    for (int row = 0; row < _rows; ++row) {
        const auto index = static_cast<size_t>(Index(0, row));
        // Both sets are written, so the edge carries no speed of its own.
        _points[index] = _previous[index] = pose.TransformPoint(RestPoint(0, row));
    }
}

// Moves the ends of each link towards its rest length, whether stretched or squeezed. A free link
// of rest 1 that is 1.2 long moves each end by 0.1; with one end pinned, the other moves the whole
// 0.2. `_previous` is left alone, so the next step sees these shifts as speed.
void Cloth::Relax(float scale) {
    for (int pass = 0; pass < Iterations; ++pass)
        for (const Link& link : _links) {
            Vector3& a = _points[static_cast<size_t>(link.a)];
            Vector3& b = _points[static_cast<size_t>(link.b)];
            const Vector3 apart = b - a;
            const float length = apart.Length();
            // Ends in the same place give no direction to push in, and the division below would be
            // by zero.
            if (length <= 0) continue;
            const Vector3 correction = apart * ((length - link.rest * scale) / length);
            // The pinned edge stays where the object holds it.
            const bool aPinned = link.a % _columns == 0, bPinned = link.b % _columns == 0;
            if (aPinned && bPinned) continue;
            if (aPinned)
                b -= correction;
            else if (bPinned)
                a += correction;
            else {
                a += correction * 0.5f;
                b -= correction * 0.5f;
            }
        }
}

void Cloth::Step(float seconds) {
    const float scale = Scale();
    if (scale < LeastScale) return;
    const Vector3 pinned = GetObject().LocalToWorld().TransformPoint(RestPoint(0, 0));
    // Compares the corner's new place with where the last step left it, so this must come before
    // anything moves.
    if (Vector3::Distance(pinned, _points.front()) > JumpMetres) return Reset();

    _time += seconds;
    const Vector3 gravity = Vector3::Down * _gravity;
    for (int row = 0; row < _rows; ++row)
        for (int column = 1; column < _columns; ++column) {
            const auto index = static_cast<size_t>(Index(column, row));
            const Vector3 now = _points[index];
            const Vector3 pull = gravity + Wind(column, row);
            // Verlet integration: the last movement, less its damped share, plus the pull times
            // the step squared. From rest, a pull of 9.8 moves a point about 2.7 mm in one step.
            // `_previous` may take `now` only after this line has read it.
            _points[index] = now + (now - _previous[index]) * (1 - _damping) + pull * (seconds * seconds);
            _previous[index] = now;
        }
    // Pinned first, so that the links pull the cloth towards the edge's new place and not its old
    // one.
    Pin();
    Relax(scale);
}

// Taken from the neighbours on either side; at the border the point itself stands in for the
// missing one. Lying flat, across is +x and down is -y, so the normal is the object's -z.
Vector3 Cloth::NormalAt(int column, int row) const {
    const Vector3 across = Point(std::min(column + 1, _columns - 1), row) - Point(std::max(column - 1, 0), row);
    const Vector3 down = Point(column, std::min(row + 1, _rows - 1)) - Point(column, std::max(row - 1, 0));
    return Vector3::Cross(across, down).Normalized();
}

Vector3 Cloth::SurfacePoint(float u, float v) const {
    const float x = u * static_cast<float>(_columns - 1), y = v * static_cast<float>(_rows - 1);
    // Stops at the last whole cell, so u = 1 falls in it with s = 1 and reads no column past the
    // end. With 5 columns, u = 0.55 gives x = 2.2: column 2 and s = 0.2.
    const int column = std::min(static_cast<int>(x), _columns - 2), row = std::min(static_cast<int>(y), _rows - 2);
    const float s = x - static_cast<float>(column), t = y - static_cast<float>(row);
    const Vector3 top = Vector3::LerpUnclamped(Point(column, row), Point(column + 1, row), s);
    const Vector3 bottom = Vector3::LerpUnclamped(Point(column, row + 1), Point(column + 1, row + 1), s);
    return Vector3::LerpUnclamped(top, bottom, t);
}

Bounds Cloth::MeasureBounds() const {
    // Before the first `Build` there are no points, and `front` needs one.
    if (_points.empty()) return Bounds{GetObject().Position()};
    Vector3 min = _points.front(), max = _points.front();
    for (const Vector3 point : _points) {
        min = Vector3::Min(min, point);
        max = Vector3::Max(max, point);
    }
    return Bounds::FromMinMax(min, max);
}

void Cloth::Submit(const View& view, DrawList& list) {
    if (!_laidOut || Scale() < LeastScale) return;
    MeshData& data = _mesh.EditWithOwnIndices();
    data.Clear();
    const uint32_t clothColor = _color.Packed();
    // Each face has vertices of its own, so that each is lit from its side.
    for (const float side : {1.0f, -1.0f}) {
        // Indices count from the start of the whole mesh, so each face adds where its own vertices
        // begin: 0 and then 20 for a grid of 5 by 4.
        const auto first = static_cast<uint32_t>(data.vertices.size());
        for (int row = 0; row < _rows; ++row)
            for (int column = 0; column < _columns; ++column)
                data.vertices.push_back({.position = Point(column, row),
                                         .normal = NormalAt(column, row) * side,
                                         .color = clothColor,
                                         .uv = {static_cast<float>(column) / static_cast<float>(_columns - 1),
                                                static_cast<float>(row) / static_cast<float>(_rows - 1)},
                                         .tint = Byte(_tint)});
        for (int row = 0; row + 1 < _rows; ++row)
            for (int column = 0; column + 1 < _columns; ++column) {
                const uint32_t topLeft = first + static_cast<uint32_t>(Index(column, row));
                const uint32_t topRight = topLeft + 1, bottomLeft = topLeft + static_cast<uint32_t>(_columns);
                const uint32_t bottomRight = bottomLeft + 1;
                // The second face lists its corners in the opposite order, so that its triangles
                // face the other way.
                if (side > 0)
                    data.indices.insert(data.indices.end(),
                                        {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
                else
                    data.indices.insert(data.indices.end(),
                                        {topLeft, bottomRight, topRight, topLeft, bottomLeft, bottomRight});
            }
    }
    if (_emblem > 0) {
        // A diamond a little nearer the fly than the middle, on both faces.
        const float halfAcross = _emblem * _size.y / _size.x / 2, halfDown = _emblem / 2;
        // `_emblem` is a share of the height, and the half width is converted to a share of the
        // width to keep the diamond even. On a cloth 3 by 2, an emblem of 0.5 gives 0.167 across
        // and 0.25 down, both half a unit.
        const float u = 0.55f, v = 0.5f;
        const std::array<Vector2, 4> corners{
            {{u, v - halfDown}, {u + halfAcross, v}, {u, v + halfDown}, {u - halfAcross, v}}};
        // One normal from the middle of the grid serves the whole emblem, so all its corners are
        // lifted in the same direction.
        const Vector3 normal = NormalAt((_columns - 1) / 2, (_rows - 1) / 2);
        const float lift = EmblemLift * _size.y * Scale();
        for (const float side : {1.0f, -1.0f}) {
            const auto first = static_cast<uint32_t>(data.vertices.size());
            for (const Vector2 corner : corners)
                data.vertices.push_back({.position = SurfacePoint(corner.x, corner.y) + normal * (lift * side),
                                         .normal = normal * side,
                                         .color = Color::White.Packed(),
                                         .uv = corner,
                                         .glow = Byte(_emblemGlow),
                                         .tint = Byte(_emblemTint)});
            if (side > 0)
                data.indices.insert(data.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            else
                data.indices.insert(data.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
    }
    // The draw item points at `_mesh`, so the mesh has to stay in place until it is drawn.
    SubmitWithMaterials({.mesh = &_mesh}, view, list);
}

} // namespace Engine
