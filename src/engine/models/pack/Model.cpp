/*
 * Turns a model's solids into meshes whose vertices carry baked shade, lamp light and glow. The
 * builder's constructor bevels the pieces and gathers the solids that may darken or cover others,
 * so it must have seen the whole model before any mesh is made. `Build` then takes piece indices,
 * cuts their faces into convex cells, drops the buried ones and adds triangles. A single model is
 * built in one call; scenery is built patch by patch from one builder, so that pieces in different
 * patches still shade each other.
 */
#include "engine/models/pack/Model.h"

#include "base/Fields.h"
#include "engine/models/pack/Surroundings.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace Engine::Modelling {

DESCRIBE(Paint, FIELDS(color, glow, tint))
DESCRIBE(Shade, FIELDS(strength, reach, cell, floor, lamps))
DESCRIBE(Model::Point, FIELDS(parent, at, turn, mirror))

namespace {

/// Bevels are painted lighter, as if worn, which outlines a shape in any light.
constexpr float BevelHighlight = 0.1f;
/// Shade takes less blue than red, so that corners look cool rather than dirty.
constexpr Color ShadeAbsorption{1, 0.96f, 0.84f, 0};
/// Shade is measured this share of the reach inside a face's rim, clear of the faces that meet it there.
constexpr float RimShare = 0.03f;

// Clamping comes before the cast, so that a value above 1 becomes 255 instead of wrapping round;
// 0.2 becomes 51.
uint8_t ToByte(float share) {
    return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(share) * 255));
}

/// In scenery, trims and paint thinner than this darken nothing: the cells of a wall are too large to show it.
constexpr float ThinnestObstacle = 0.13f;
/// A face of scenery counts as covered by a solid that lies this close against it.
constexpr float FlushGap = 0.004f;
/// A face of scenery is left uncut when its cells' colours, from 0 to 255, differ by no more than this.
constexpr int EvenShade = 5;

// Keeps a reference to the model, which must outlive it and stay unchanged while it works.
class MeshBuilder {
public:
    enum class Kind { Model, Scenery };

    MeshBuilder(const Model& model, Kind kind)
        : _model(model),
          _isScenery(kind == Kind::Scenery),
          _bones(model.Bones()),
          _surroundings(model.shade.reach, model.shade.floor),
          _nearby(_surroundings) {
        for (const Model::Piece& piece : _model.pieces) {
            // Pushed for every piece, thin or not shown, because `Build` uses one index for both
            // `_bevelled` and the model's pieces.
            _bevelled.push_back(piece.solid.Bevelled(piece.bevel));
            if (!_isScenery)
                _surroundings.Add(_bevelled.back(), GroupOf(piece));
            else if (!IsThin(piece))
                _surroundings.Add(piece.solid, GroupOf(piece));
        }
    }

    MeshData Build(const std::vector<size_t>& pieces) {
        for (const size_t i : pieces) {
            if (!_model.Shows(_model.pieces[i].part)) continue;
            // Must be set before the faces are added, since `IsHidden` and `MakeVertex` both read
            // it.
            _nearby = _surroundings.Around(_bevelled[i].GetBounds());
            for (const Solid::Face& face : _bevelled[i].faces) {
                if (_isScenery)
                    AddSceneryFace(_model.pieces[i], _bevelled[i].Outline(face), face.isBevel);
                else
                    AddFace(_model.pieces[i], _bevelled[i].Outline(face), face.isBevel, _model.shade.cell);
            }
        }
        // The order must be that of `_bones`, because `MakeVertex` stores positions in that list
        // as bone indices.
        for (const Model::Point* bone : _bones) _mesh.bindPoses.push_back(_model.RestPose(*bone).Inverse());
        // Leaves an empty mesh behind, so that the next patch starts its indices from 0.
        return std::exchange(_mesh, {});
    }

private:
    static bool IsThin(const Model::Piece& piece) {
        const Vector3 size = piece.solid.GetBounds().Size();
        // The smallest side decides: a board of 4 by 3 by 0.1 is thin.
        return std::min({size.x, size.y, size.z}) < ThinnestObstacle;
    }

    int GroupOf(const Model::Piece& piece) {
        // A pair seen before keeps its number; a new one gets the count so far, so the first is 0
        // and the second 1.
        return _groups.try_emplace({piece.bone, piece.part}, static_cast<int>(_groups.size())).first->second;
    }

    void AddSceneryFace(const Model::Piece& piece, const Polygon& face, bool isBevel) {
        const auto isAboveFloor = [&](Vector3 point) { return point.y > *_model.shade.floor + FlushGap; };
        // Drops side and bottom faces that lie wholly at or under the floor. Faces within 60
        // degrees of straight up stay. The lambda reads `floor` only after the first test has
        // found one.
        if (_model.shade.floor && Normal(face).y < 0.5f && std::ranges::none_of(face, isAboveFloor)) return;

        const size_t firstVertex = _mesh.vertices.size(), firstIndex = _mesh.indices.size();
        const bool cut = !isBevel && !IsThin(piece);
        AddFace(piece, face, isBevel, cut ? _model.shade.cell : 0);
        if (!cut || !IsEvenlyShaded(firstVertex)) return;
        // The face has to be built in cells first, because only their colours tell whether cuts
        // were needed. Its vertices and indices are the last in the mesh, so shortening both lists
        // removes just this face.
        _mesh.vertices.resize(firstVertex);
        _mesh.indices.resize(firstIndex);
        AddFace(piece, face, isBevel, 0);
    }

    bool IsEvenlyShaded(size_t firstVertex) const {
        const auto vertices = std::span(_mesh.vertices).subspan(firstVertex);
        // A face whose cells were all hidden has added nothing, and false stops the caller from
        // building it again uncut.
        if (vertices.empty()) return false;
        const auto brightness = [](const Vertex& vertex) {
            return static_cast<int>(vertex.color >> 8 & 0xFF) + vertex.glow;
        };
        const auto [darkest, lightest] = std::ranges::minmax_element(vertices, {}, brightness);
        // Values of 120 and 125 still count as even, 120 and 126 do not.
        return brightness(*lightest) - brightness(*darkest) <= EvenShade;
    }

    bool IsHidden(const Model::Piece& piece, Polygon cell) {
        if (_isScenery) {
            // Lifts the cell off its face and draws its corners inwards, so that a solid lying
            // flush against it counts as covering it. Centre and normal are taken before any
            // corner moves.
            const Vector3 centre = Centre(cell), lift = Normal(cell) * FlushGap;
            for (Vector3& corner : cell) corner = Vector3::MoveTowards(corner, centre, FlushGap) + lift;
        }
        return _nearby.Buries(cell, GroupOf(piece));
    }

    void AddFace(const Model::Piece& piece, const Polygon& face, bool isBevel, float cellSize) {
        const size_t firstVertex = _mesh.vertices.size();
        const auto indexOf = [&](Vector3 position) {
            // The search starts at this face's first vertex: corners are shared between its cells
            // but not with other faces, which need their own normals.
            size_t index = firstVertex;
            while (index < _mesh.vertices.size() && !_mesh.vertices[index].position.IsNear(position)) ++index;
            if (index == _mesh.vertices.size()) _mesh.vertices.push_back(MakeVertex(piece, face, position, isBevel));
            return static_cast<uint32_t>(index);
        };
        for (const Polygon& convex : ConvexPieces(face)) {
            for (const Polygon& cell : cellSize > 0 ? CutByGrid(convex, cellSize) : std::vector<Polygon>{convex}) {
                // Tested before any vertex is made, so that hidden cells leave none behind.
                if (IsHidden(piece, cell)) continue;
                // A fan around corner 0, which needs a convex cell: five corners give 0 1 2, 0 2 3
                // and 0 3 4.
                for (size_t i = 2; i < cell.size(); ++i)
                    _mesh.indices.insert(_mesh.indices.end(),
                                         {indexOf(cell[0]), indexOf(cell[i - 1]), indexOf(cell[i])});
            }
        }
    }

    Vertex MakeVertex(const Model::Piece& piece, const Polygon& face, Vector3 position, bool isBevel) const {
        Vertex vertex{position, Normal(face)};
        Color color = piece.paint.color;
        if (isBevel) color = Color::Lerp(color, Color::White.WithAlpha(color.a), BevelHighlight);
        // Glow weakens shade: a strength of 0.5 and a glow of 0.4 leave 0.3, and a full glow
        // leaves none.
        if (const float strength = _model.shade.strength * (1 - piece.paint.glow); strength > 0) {
            Vector3 sample = Vector3::MoveTowards(position, Centre(face), _model.shade.reach * RimShare);
            // Scenery shades by unbevelled solids, inside which a bevel lies.
            if (_isScenery && isBevel) sample += vertex.normal * piece.bevel;
            color = color * (Color::White - ShadeAbsorption * (strength * _nearby.Occlusion(sample, vertex.normal)));
        }
        float glow = piece.paint.glow;
        // Shapes that glow by themselves take no lamp light. This must come before packing, as it
        // changes both colour and glow.
        if (glow == 0 && _model.shade.lamps > 0) LightByLamps(vertex, color, glow);
        vertex.color = color.Packed();
        vertex.glow = ToByte(glow);
        vertex.tint = ToByte(piece.paint.tint);
        // The reader lets no piece go without a bone once there are bones, so the search finds
        // one.
        if (!_bones.empty())
            vertex.bones[0] =
                static_cast<uint8_t>(std::ranges::find(_bones, piece.bone, &Model::Point::name) - _bones.begin());
        return vertex;
    }

    /// A lit spot glows, so that it stays bright however dark the scene is.
    void LightByLamps(const Vertex& vertex, Color& color, float& glow) const {
        for (const Model::Lamp& lamp : _model.lamps) {
            const Vector3 toLamp = lamp.at - vertex.position;
            const float nearness = 1 - toLamp.Length() / lamp.reach;
            if (nearness <= 0) continue;
            const float facing = Vector3::Dot(vertex.normal, toLamp.Normalized());
            // Faces turned away clamp to 0. Each lamp takes a share of what is left, so glow
            // cannot pass 1: 0.6 followed by half of the remaining 0.4 gives 0.8.
            const float share = Math::Clamp01(nearness * facing * _model.shade.lamps) * (1 - glow);
            color = Color::Lerp(color, color * lamp.color, share);
            glow += share;
        }
    }

    const Model& _model;
    bool _isScenery;
    std::vector<const Model::Point*> _bones;
    std::vector<Solid> _bevelled;
    // Must be declared before `_nearby`, which is initialised from it.
    Surroundings _surroundings;
    /// What is near the piece being built.
    Surroundings _nearby;
    std::map<std::pair<std::string, std::string>, int> _groups;
    MeshData _mesh;
};

} // namespace

bool Model::Shows(const std::string& part) const {
    return parts.empty() || std::ranges::count(parts, part) > 0;
}

const Model::Point* Model::FindPoint(const std::string& name) const {
    // The pointer leads into `points` and does not survive the list growing.
    const auto found = std::ranges::find(points, name, &Point::name);
    return found == points.end() ? nullptr : &*found;
}

Matrix4 Model::RestPose(const Point& point) const {
    const Matrix4 local = Matrix4::Compose(point.at, Quaternion::Euler(point.turn));
    // Climbs to the root, with the parent on the left so that the local pose applies first. The
    // reader accepts only parents that come earlier, so this ends.
    const Point* parent = FindPoint(point.parent);
    return parent ? RestPose(*parent) * local : local;
}

std::vector<const Model::Point*> Model::Bones() const {
    std::vector<const Point*> bones;
    for (const Point& point : points) {
        if (std::ranges::count(pieces, point.name, &Piece::bone) > 0) bones.push_back(&point);
    }
    return bones;
}

MeshData Model::BuildMesh() const {
    std::vector<size_t> all(pieces.size());
    std::iota(all.begin(), all.end(), 0);
    return MeshBuilder(*this, MeshBuilder::Kind::Model).Build(all);
}

std::vector<std::vector<size_t>> Model::Patches(float size) const {
    std::map<std::pair<int, int>, std::vector<size_t>> squares;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Vector3 place = pieces[i].solid.GetBounds().center / size;
        // Rounding down keeps squares equal across zero: with a size of 10, x of -3 falls in
        // square -1 and 3 in square 0.
        squares[{Math::FloorToInt(place.x), Math::FloorToInt(place.z)}].push_back(i);
    }
    std::vector<std::vector<size_t>> patches;
    patches.reserve(squares.size());
    for (auto& [square, members] : squares) patches.push_back(std::move(members));
    return patches;
}

std::vector<MeshData> Model::BuildPatches(float size) const {
    MeshBuilder builder(*this, MeshBuilder::Kind::Scenery);
    std::vector<MeshData> meshes;
    // Meshes come in the order of `Patches`, so the same index fits both results.
    for (const std::vector<size_t>& patch : Patches(size)) meshes.push_back(builder.Build(patch));
    return meshes;
}

} // namespace Engine::Modelling
