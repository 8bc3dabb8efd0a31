#include "engine/models/pack/Model.h"

#include "base/Fields.h"
#include "engine/models/pack/Surroundings.h"
#include "engine/render/Mesh.h"

namespace Engine::Modelling {

DESCRIBE(Paint, FIELDS(color, glow, tint))
DESCRIBE(Shade, FIELDS(strength, reach, cell, floor))
DESCRIBE(Model::Point, FIELDS(parent, at, turn, mirror))

namespace {

/// Bevels are painted lighter, as if worn, which outlines a shape in any light.
constexpr float BevelHighlight = 0.1f;
/// Shade takes less blue than red, so that corners look cool rather than dirty.
constexpr Color ShadeAbsorption{1, 0.96f, 0.84f, 0};
/// Shade is measured this share of the reach inside a face's rim, clear of the faces that meet it there.
constexpr float RimShare = 0.03f;

uint8_t ToByte(float share) {
    return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(share) * 255));
}

class MeshBuilder {
public:
    explicit MeshBuilder(const Model& model)
        : _model(model), _bones(model.Bones()), _surroundings(model.shade.reach, model.shade.floor) {}

    MeshData Build() {
        std::vector<Solid> bevelled;
        for (const Model::Piece& piece : _model.pieces) {
            bevelled.push_back(piece.solid.Bevelled(piece.bevel));
            _surroundings.Add(bevelled.back(), GroupOf(piece));
        }
        for (size_t i = 0; i < bevelled.size(); ++i) {
            if (!_model.Shows(_model.pieces[i].part)) continue;
            for (const Solid::Face& face : bevelled[i].faces)
                AddFace(_model.pieces[i], bevelled[i].Outline(face), face.isBevel);
        }
        for (const Model::Point* bone : _bones) _mesh.bindPoses.push_back(_model.RestPose(*bone).Inverse());
        return std::move(_mesh);
    }

private:
    int GroupOf(const Model::Piece& piece) {
        return _groups.try_emplace({piece.bone, piece.part}, static_cast<int>(_groups.size())).first->second;
    }

    void AddFace(const Model::Piece& piece, const Polygon& face, bool isBevel) {
        const size_t firstVertex = _mesh.vertices.size();
        const auto indexOf = [&](Vector3 position) {
            size_t index = firstVertex;
            while (index < _mesh.vertices.size() && !_mesh.vertices[index].position.IsNear(position)) ++index;
            if (index == _mesh.vertices.size()) _mesh.vertices.push_back(MakeVertex(piece, face, position, isBevel));
            return static_cast<uint32_t>(index);
        };
        for (const Polygon& convex : ConvexPieces(face)) {
            for (const Polygon& cell :
                 _model.shade.cell > 0 ? CutByGrid(convex, _model.shade.cell) : std::vector<Polygon>{convex}) {
                if (_surroundings.Buries(cell, GroupOf(piece))) continue;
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
        if (const float strength = _model.shade.strength * (1 - piece.paint.glow); strength > 0) {
            const Vector3 sample = Vector3::MoveTowards(position, Centre(face), _model.shade.reach * RimShare);
            color =
                color * (Color::White - ShadeAbsorption * (strength * _surroundings.Occlusion(sample, vertex.normal)));
        }
        vertex.color = color.Packed();
        vertex.glow = ToByte(piece.paint.glow);
        vertex.tint = ToByte(piece.paint.tint);
        if (!_bones.empty())
            vertex.bones[0] =
                static_cast<uint8_t>(std::ranges::find(_bones, piece.bone, &Model::Point::name) - _bones.begin());
        return vertex;
    }

    const Model& _model;
    std::vector<const Model::Point*> _bones;
    Surroundings _surroundings;
    std::map<std::pair<std::string, std::string>, int> _groups;
    MeshData _mesh;
};

} // namespace

bool Model::Shows(const std::string& part) const {
    return parts.empty() || std::ranges::count(parts, part) > 0;
}

const Model::Point* Model::FindPoint(const std::string& name) const {
    const auto found = std::ranges::find(points, name, &Point::name);
    return found == points.end() ? nullptr : &*found;
}

Matrix4 Model::RestPose(const Point& point) const {
    const Matrix4 local = Matrix4::Compose(point.at, Quaternion::Euler(point.turn));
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
    return MeshBuilder(*this).Build();
}

} // namespace Engine::Modelling
