/*
 * Reads a JSON document into a model's flat lists of points, pieces, blockers and lamps. Points,
 * shade and parts come first, from the document merged with its includes, because shapes are then
 * hung on points by name. After that the entries are walked recursively: each gets its own copy of
 * what its group hands down, overrides some of it, and places its body and inner shapes once per
 * repeat and again for a mirror. The fingerprint grows along the way from the entries' text and
 * the colours of visible pieces. Checks that need the complete model run last, and mistakes throw
 * `JsonError`.
 */
#include "engine/models/pack/Model.h"

#include "engine/models/pack/ShapeSource.h"
#include "engine/pack/Pack.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace Engine::Modelling {
namespace {

/// Includes or palette names nested deeper than this go round in a circle.
constexpr int DeepestNesting = 24;

// Merges one level deep: {a: 1, b: 2} under {b: 3} gives {a: 1, b: 3}, while a nested mapping is
// replaced whole.
Json Overlaid(Json below, const Json& above) {
    if (above.IsNull()) return below;
    if (!above.IsObject()) throw JsonError("expected a mapping", above);
    for (const auto& [key, value] : above.Members()) below.Set(key, value);
    return below;
}

// Only the start of a name counts: "LeftArm" becomes "RightArm", but "ArmLeft" stays.
std::string OtherSide(const std::string& name) {
    constexpr std::string_view Left = "Left", Right = "Right";
    if (name.starts_with(Left)) return std::string(Right) + name.substr(Left.size());
    return name.starts_with(Right) ? std::string(Left) + name.substr(Right.size()) : name;
}

Matrix4 Flip(Axis axis) {
    Vector3 scale = Vector3::One;
    scale[static_cast<int>(axis)] = -1;
    return Matrix4::Compose({}, {}, scale);
}

/// From -1 to 1, with no pattern from one number to the next.
float Scatter(size_t number) {
    // Unsigned products wrap by definition, so a number gives the same result on every run. The
    // lowest byte is then spread over the range: 0 gives -1 and 255 gives 1.
    auto bits = static_cast<uint32_t>(number) * 0x9E3779B9u;
    bits = (bits ^ bits >> 15) * 0x85EBCA6Bu;
    return static_cast<float>((bits ^ bits >> 13) & 0xFF) / 127.5f - 1;
}

/// What a group hands down to its shapes.
struct Surround {
    Matrix4 matrix;
    // Set within an odd number of mirrors across x, where left and right bones change places.
    bool otherSide = false;
    Json palette;
    Json color;
    float bevel = 0, vary = 0;
    std::string bone, surface;
    int layer = 0;
    bool hidden = false;
    std::string part = MainPart;
    // Also the starting depth for includes, so that a file which contains itself through its
    // shapes is caught too.
    int depth = 0;
};

// Good for one `Read`, which moves the model out.
class ModelReader {
public:
    explicit ModelReader(PackContext& context) : _context(context) {}

    Model Read(const Json& document) {
        const auto whole = _context.Read<ShapeSource>(WithIncludes(document, 0));
        if (!whole.points.IsNull()) ReadPoints(whole.points);
        if (!whole.shade.IsNull()) _model.shade = _context.Read<Shade>(whole.shade);
        if (_model.shade.reach <= 0) throw JsonError("the shade's reach must be above 0", whole.shade);
        _model.parts = whole.parts;
        // Passes the document as written, not the merged one: `ReadEntry` merges it itself and
        // must still tell the entry's own palette from an included one.
        ReadEntry(document, {});
        CheckWhole(document);
        return std::move(_model);
    }

private:
    /// The entry laid over the files that it includes: shapes add up; palettes, points and shades merge by key.
    Json WithIncludes(Json entry, int depth) {
        if (!entry.IsObject()) throw JsonError("expected a shape", entry);
        if (depth > DeepestNesting) throw JsonError("this model includes itself", entry);
        for (const char* key : {"asset", "fragment"}) entry.Take(key);
        const Json includes = entry.Take("include");
        if (includes.IsNull()) return entry;

        Json merged = Json::Object();
        merged.SetOrigin(entry.Origin());
        for (const Json& path : includes.IsArray() ? includes.Items() : std::vector<Json>{includes})
            Merge(merged, WithIncludes(_context.Source(FromJson<std::string>(path), path), depth + 1));
        // The entry goes last so that it wins over its includes, among which later ones win over
        // earlier.
        Merge(merged, entry);
        return merged;
    }

    static void Merge(Json& merged, const Json& layer) {
        for (const auto& [key, value] : layer.Members()) {
            Json* before = merged.Find(key);
            // Appends only when an earlier layer has shapes; the first list is simply set.
            if (before && key == "shapes" && value.IsArray()) {
                for (const Json& shape : value.Items()) before->Add(shape);
            } else {
                merged.Set(key, before && before->IsObject() ? Overlaid(*before, value) : value);
            }
        }
    }

    void ReadPoints(const Json& points) {
        if (!points.IsObject()) throw JsonError("expected points by name", points);
        for (const auto& [name, written] : points.Members()) {
            auto point = _context.Read<Model::Point>(written);
            point.name = name;
            AddPoint(point, written);
            // A mirror across x keeps turns about x and reverses the others: (10, 20, 30) becomes
            // (10, -20, -30). The twin hangs on the parent's other side, which must already be
            // listed.
            if (point.mirror)
                AddPoint({OtherSide(name), OtherSide(point.parent), point.at * Vector3{-1, 1, 1},
                          point.turn * Vector3{1, -1, -1}},
                         written);
        }
    }

    void AddPoint(const Model::Point& point, const Json& where) {
        if (_model.FindPoint(point.name)) throw JsonError("there are two points named '" + point.name + "'", where);
        // Demanding the parent first also rules out circles, which would keep `RestPose` from
        // ending.
        if (!point.parent.empty() && !_model.FindPoint(point.parent))
            throw JsonError("no point '" + point.parent + "' comes before this one", where);
        _model.points.push_back(point);
    }

    void ReadEntry(const Json& written, Surround surround) {
        // Raises the depth in this call's copy only, so siblings do not add to each other's.
        const Json entry = WithIncludes(written, ++surround.depth);
        // Taken after merging, so that a change in an included file alters the fingerprint too.
        _model.fingerprint += entry.ToString();
        const auto shape = _context.Read<ShapeSource>(entry);
        // An included file's colours are defaults: whoever includes it may repaint it.
        surround.palette = Overlaid(Overlaid(shape.palette, surround.palette), written["palette"]);
        if (!shape.color.IsNull()) surround.color = shape.color;
        if (!shape.part.empty()) surround.part = shape.part;
        surround.bevel = shape.bevel.value_or(surround.bevel);
        surround.vary = shape.vary.value_or(surround.vary);
        if (!shape.solid.empty()) surround.surface = shape.solid;
        surround.layer = shape.layer.value_or(surround.layer);
        // An entry can hide what is inside it, but nothing inside can show itself again.
        surround.hidden |= shape.hidden;

        Place(shape, entry, surround);
        if (!shape.mirror) return;
        // The flip stands on the right, so it acts in the entry's own space before the group's
        // matrix.
        surround.matrix = surround.matrix * Flip(*shape.mirror);
        // A second mirror across x switches the names back.
        surround.otherSide ^= shape.mirror == Axis::x;
        Place(shape, entry, surround);
    }

    void Place(const ShapeSource& shape, const Json& where, Surround surround) {
        if (!shape.bone.empty()) MoveToBone(shape.bone, where, surround);
        const std::optional<Solid> body = shape.Body(where);
        if (!body && shape.shapes.empty()) throw JsonError("this entry has no shape", where);

        // Taken after `MoveToBone`, which may have replaced the matrix.
        const Matrix4 group = surround.matrix;
        const Matrix4 own = Matrix4::Compose(shape.at, Quaternion::Euler(shape.turn), shape.scale);
        for (int copy = 0; copy < shape.repeat.count; ++copy) {
            const auto times = static_cast<float>(copy);
            // Starts from `group` for each copy, so that steps do not pile up: a step of (2, 0, 0)
            // and a count of 3 place copies at 0, 2 and 4. Read from the right, the shape's own
            // pose applies first, then the repeat, then the group.
            surround.matrix =
                group * Matrix4::Compose(shape.repeat.step * times, Quaternion::Euler(shape.repeat.turn * times)) * own;
            if (body) AddPiece(*body, shape.shine, where, surround);
            for (const Json& inner : shape.shapes) ReadEntry(inner, surround);
        }
    }

    void MoveToBone(const std::string& name, const Json& where, Surround& surround) const {
        surround.bone = surround.otherSide ? OtherSide(name) : name;
        const Model::Point* point = _model.FindPoint(surround.bone);
        if (!point) throw JsonError("the model has no point '" + surround.bone + "'", where);
        // Replaces the group's matrix, so shapes are measured from the bone. The twin point is
        // turned but not mirrored, hence the flip.
        surround.matrix = _model.RestPose(*point) * (surround.otherSide ? Flip(Axis::x) : Matrix4{});
    }

    void AddPiece(Solid solid, float shine, const Json& where, const Surround& surround) {
        solid.Transform(surround.matrix);
        // Comes before the hidden test, so that a hidden shape can still block; it then needs no
        // colour.
        if (!surround.surface.empty()) _model.blockers.push_back({solid.points, surround.surface, surround.layer});
        if (surround.hidden) return;

        if (surround.color.IsNull()) throw JsonError("this shape has no color", where);
        Paint paint = ReadPaint(surround.color, surround.palette, 0);
        // The piece's number picks its variation, so adding a shape earlier changes those after
        // it. With a `vary` of 0.1 the brightness runs from 0.9 to 1.1, and alpha is put back as
        // it was.
        paint.color = (paint.color * (1 + surround.vary * Scatter(_model.pieces.size()))).WithAlpha(paint.color.a);
        _model.fingerprint += paint.color.ToHexRgba();
        if (shine > 0) _model.lamps.push_back({Centre(solid.points), paint.color, shine});
        _model.pieces.push_back({std::move(solid), paint, surround.bevel, surround.bone, surround.part});
    }

    // Takes a palette name, a plain colour, or a mapping that adds a finish to another paint.
    // Names may lead to further names, so the depth limit ends circles.
    Paint ReadPaint(const Json& written, const Json& palette, int depth) {
        if (depth > DeepestNesting) throw JsonError("this colour names itself", written);
        if (written.IsText() && palette.Contains(written.AsText()))
            return ReadPaint(palette[written.AsText()], palette, depth + 1);
        if (!written.IsObject()) return {FromJson<Color>(_context.ResolveColor(written))};

        Json finish = written;
        const Paint base = finish.Contains("color") ? ReadPaint(finish.Take("color"), palette, depth + 1) : Paint{};
        const auto own = _context.Read<Paint>(finish);
        // Asks whether the key was written, not whether it is above 0, so that a glow of 0 can
        // switch off an inherited one.
        return {base.color, finish.Contains("glow") ? own.glow : base.glow,
                finish.Contains("tint") ? own.tint : base.tint};
    }

    void CheckWhole(const Json& where) const {
        for (const std::string& part : _model.parts) {
            if (std::ranges::count(_model.pieces, part, &Model::Piece::part) == 0)
                throw JsonError("no shape belongs to the part '" + part + "'", where);
        }
        const size_t bones = _model.Bones().size();
        if (bones > MeshData::MostBones) throw JsonError("this model has too many bones", where);
        // Without this, `MakeVertex` would find no bone for such a piece and store an index one
        // past the last.
        if (bones > 0 && std::ranges::count(_model.pieces, "", &Model::Piece::bone) > 0)
            throw JsonError("once a shape has a bone, every shape needs one", where);
    }

    PackContext& _context;
    Model _model;
};

} // namespace

Model Model::Read(PackContext& context, const Json& document) {
    return ModelReader(context).Read(document);
}

} // namespace Engine::Modelling
