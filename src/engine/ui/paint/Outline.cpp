/*
 * Builds outlines from path text or simple shapes and has FreeType turn them into 8-bit coverage.
 * The builders go through `MoveTo`, `LineTo`, `CurveTo` and `Close`; the last three work on the
 * newest contour, so a `MoveTo` has to come first. `Fill` and `Stroke` convert the contours to a
 * temporary `Native` and render it, and `Grow` lays the two results over each other. The FreeType
 * library is the state that all rendering shares.
 */
#include "engine/ui/paint/Outline.h"

#include <charconv>
#include <fmt/core.h>
#include <ft2build.h>
#include <memory>
#include <numbers>
#include <stdexcept>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace Engine {
namespace {

constexpr float FixedOne = 64; // the rasteriser counts in 1/64 pixel
/// How far along its tangent a control point lies for a curve to follow a quarter circle.
constexpr float QuarterCircleHandle = 0.5522847f;

// Created at first use and released at exit. If the start throws, the static stays uninitialised
// and the next call tries again.
FT_Library Rasteriser() {
    static const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) throw std::runtime_error("The font rasteriser did not start");
        return std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>(created, FT_Done_FreeType);
    }();
    return library.get();
}

// Rounds to the nearest 1/64: 1.5 pixels become 96.
FT_Vector ToFixed(Vector2 point) {
    return {std::lround(point.x * FixedOne), std::lround(point.y * FixedOne)};
}

class PathReader {
public:
    explicit PathReader(std::string_view path) : _rest(path) {}

    bool AtEnd() {
        // When just separators are left the search returns `npos`, which `min` cuts to the
        // remaining length.
        _rest.remove_prefix(std::min(_rest.find_first_not_of(" ,\n\t"), _rest.size()));
        return _rest.empty();
    }

    /// The next command letter, or `repeated` when more numbers follow.
    char Command(char repeated) {
        // `front` needs text, so `AtEnd` must have returned false just before. The cast is needed
        // because `isalpha` is undefined for negative values.
        if (!std::isalpha(static_cast<unsigned char>(_rest.front()))) return repeated;
        const char command = _rest.front();
        _rest.remove_prefix(1);
        return command;
    }

    float Number() {
        // Called for its skipping alone. `from_chars` then stops at the first character that
        // cannot continue the number, so "10-5" reads as 10 and -5; it takes no leading plus sign.
        AtEnd();
        float number = 0;
        const auto [end, error] = std::from_chars(_rest.data(), _rest.data() + _rest.size(), number);
        if (error != std::errc{}) throw std::invalid_argument(fmt::format("A path lacks a number at \"{}\"", _rest));
        _rest.remove_prefix(end - _rest.data());
        return number;
    }

    // Braces evaluate from left to right, so x is read before y; the arguments of an ordinary
    // function call have no such order.
    Vector2 Point() { return Vector2{Number(), Number()}; }

private:
    std::string_view _rest;
};

} // namespace

/// An outline in the rasteriser's own form.
class Outline::Native {
public:
    explicit Native(const std::vector<Contour>& contours) {
        for (const Contour& contour : contours) {
            for (const Point& point : contour.points) {
                _points.push_back(ToFixed(point.at));
                // Control points come in pairs between two points on the curve, which is the order
                // FreeType expects of cubic tags.
                _tags.push_back(point.isControl ? FT_CURVE_TAG_CUBIC : FT_CURVE_TAG_ON);
            }
            // The index of the contour's last point, not one past it.
            _ends.push_back(static_cast<End>(_points.size() - 1));
        }
    }

    // Traces the contours with a round pen and keeps the border that results. The counts are known
    // only after tracing, and the arrays must have their full size before the export writes into
    // them.
    Native(const std::vector<Contour>& contours, float penRadius) {
        FT_Stroker pen = nullptr;
        FT_Stroker_New(Rasteriser(), &pen);
        FT_Stroker_Set(pen, std::lround(penRadius * FixedOne), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        for (const Contour& contour : contours) Trace(pen, contour);
        FT_UInt pointCount = 0;
        FT_UInt contourCount = 0;
        FT_Stroker_GetCounts(pen, &pointCount, &contourCount);
        _points.resize(pointCount);
        _tags.resize(pointCount);
        _ends.resize(contourCount);
        // Both counts start at zero because the export appends behind the points already counted.
        FT_Outline empty{0, 0, _points.data(), _tags.data(), _ends.data(), 0};
        FT_Stroker_Export(pen, &empty);
        FT_Stroker_Done(pen);
    }

    Coverage Render() {
        if (_points.empty()) return {};
        FT_Outline outline{static_cast<End>(_ends.size()),
                           static_cast<End>(_points.size()),
                           _points.data(),
                           _tags.data(),
                           _ends.data(),
                           0};
        FT_BBox box{};
        FT_Outline_Get_CBox(&outline, &box);
        Coverage coverage;
        // The box is widened to whole pixels: from -10 to 100 in 1/64 pixel gives left -1 and
        // width 3. `FixedOne` is a float, so the division keeps the fraction that `floor` and
        // `ceil` need.
        coverage.left = static_cast<int>(std::floor(box.xMin / FixedOne));
        coverage.bottom = static_cast<int>(std::floor(box.yMin / FixedOne));
        coverage.width = static_cast<int>(std::ceil(box.xMax / FixedOne)) - coverage.left;
        coverage.height = static_cast<int>(std::ceil(box.yMax / FixedOne)) - coverage.bottom;
        coverage.values.resize(static_cast<size_t>(coverage.width) * coverage.height);

        // Moves the outline's lower left pixel to the bitmap's origin. This changes `_points`
        // themselves, so a second `Render` would report left and bottom as 0.
        FT_Outline_Translate(&outline, -std::lround(coverage.left * FixedOne),
                             -std::lround(coverage.bottom * FixedOne));
        // The negative pitch makes the first row in memory the lowest one, the row order that
        // `Bitmap` has. FreeType writes straight into `coverage.values`.
        FT_Bitmap bitmap{.rows = static_cast<unsigned>(coverage.height),
                         .width = static_cast<unsigned>(coverage.width),
                         .pitch = -coverage.width,
                         .buffer = coverage.values.data(),
                         .num_grays = 256,
                         .pixel_mode = FT_PIXEL_MODE_GRAY};
        FT_Outline_Get_Bitmap(Rasteriser(), &outline, &bitmap);
        return coverage;
    }

private:
    using End = std::remove_pointer_t<decltype(FT_Outline::contours)>;
    using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;

    static void Trace(FT_Stroker pen, const Contour& contour) {
        // A lone point has no segment to trace and leaves no mark.
        if (contour.points.size() < 2) return;
        std::vector<FT_Vector> points;
        points.reserve(contour.points.size());
        for (const Point& point : contour.points) points.push_back(ToFixed(point.at));
        // The last argument says whether the path is open: an open one gets round caps, a closed
        // one is joined at its start.
        FT_Stroker_BeginSubPath(pen, &points[0], !contour.closed);
        // A curve takes three points, two controls and its end, so `i` stands on the first point
        // of a segment each time. A control point without its partner and end would make this read
        // past the array.
        for (size_t i = 1; i < points.size(); i += contour.points[i].isControl ? 3 : 1) {
            if (contour.points[i].isControl)
                FT_Stroker_CubicTo(pen, &points[i], &points[i + 1], &points[i + 2]);
            else
                FT_Stroker_LineTo(pen, &points[i]);
        }
        FT_Stroker_EndSubPath(pen);
    }

    std::vector<FT_Vector> _points;
    std::vector<Tag> _tags;
    std::vector<End> _ends;
};

Outline Outline::FromPath(std::string_view path) {
    Outline outline;
    PathReader reader(path);
    Vector2 pen{0, 0};
    // '?' means that no command can be repeated. Numbers at the very start fail for want of an M,
    // and numbers after Z as an unknown command.
    for (char command = '?'; !reader.AtEnd();) {
        command = reader.Command(command);
        const bool relative = std::islower(command);
        // Taken once per command, so all points of a relative curve count from where the curve
        // begins.
        const Vector2 origin = relative ? pen : Vector2{0, 0};
        const char kind = static_cast<char>(std::toupper(command));
        if (kind != 'M' && outline._contours.empty()) throw std::invalid_argument("A path must begin with M");
        switch (kind) {
        case 'M':
            outline.MoveTo(pen = origin + reader.Point());
            // Further pairs after a move are lines: "M0 0 10 0 10 10z" is a triangle.
            command = relative ? 'l' : 'L';
            break;
        case 'L': outline.LineTo(pen = origin + reader.Point()); break;
        case 'H': outline.LineTo(pen = Vector2{origin.x + reader.Number(), pen.y}); break;
        case 'V': outline.LineTo(pen = Vector2{pen.x, origin.y + reader.Number()}); break;
        case 'Q': {
            const Vector2 control = origin + reader.Point();
            const Vector2 end = origin + reader.Point();
            // A quadratic curve equals a cubic one whose controls lie two thirds of the way to its
            // single control. From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2). `pen`
            // changes afterwards because the formula needs the old one.
            outline.CurveTo(pen + (control - pen) * (2.0f / 3), end + (control - end) * (2.0f / 3), end);
            pen = end;
            break;
        }
        case 'C': {
            // Read into locals first, as the order in which a call's arguments are evaluated is
            // unspecified.
            const Vector2 control1 = origin + reader.Point();
            const Vector2 control2 = origin + reader.Point();
            outline.CurveTo(control1, control2, pen = origin + reader.Point());
            break;
        }
        case 'Z':
            outline.Close();
            // A relative move that follows counts from the start of the closed contour.
            pen = outline._contours.back().points.front().at;
            command = '?';
            break;
        default: throw std::invalid_argument(fmt::format("A path has the unknown command '{}'", command));
        }
    }
    return outline;
}

Outline Outline::Ellipse(Vector2 center, Vector2 radii) {
    // With radius 1 the box from -1 to 1 is a circle, which the scaling then stretches to the
    // radii.
    Outline outline = RoundedBox({-1, -1}, {1, 1}, 1);
    outline.Transform(radii, center);
    return outline;
}

Outline Outline::RoundedBox(Vector2 min, Vector2 max, float radius) {
    Outline outline;
    const auto corner = [&](Vector2 at, Vector2 incoming, Vector2 outgoing) {
        // The handles are measured back from the square corner: a radius of 10 puts them 4.48 away
        // from it. The radius must not exceed half the shorter side, or the straight edges run
        // backwards.
        const float toHandle = radius * (1 - QuarterCircleHandle);
        outline.LineTo(at - incoming * radius);
        outline.CurveTo(at - incoming * toHandle, at + outgoing * toHandle, at + outgoing * radius);
    };
    // Starts after the first corner's arc, so the last call to `corner` ends on this point.
    outline.MoveTo({min.x + radius, min.y});
    corner({max.x, min.y}, {1, 0}, {0, 1});
    corner(max, {0, 1}, {-1, 0});
    corner({min.x, max.y}, {-1, 0}, {0, -1});
    corner(min, {0, -1}, {1, 0});
    outline.Close();
    return outline;
}

Outline Outline::Star(Vector2 center, int points, float outer, float inner) {
    Outline outline;
    // Without an inner radius this is a plain polygon. Otherwise outer and inner corners
    // alternate: 5 points give 10 corners, 36 degrees apart, with the odd ones inside.
    const int corners = inner > 0 ? points * 2 : points;
    outline.MoveTo({center.x, center.y - outer});
    for (int i = 1; i < corners; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
        const float radius = inner > 0 && i % 2 == 1 ? inner : outer;
        outline.LineTo(center + Vector2{std::sin(angle), -std::cos(angle)} * radius);
    }
    outline.Close();
    return outline;
}

void Outline::MoveTo(Vector2 point) {
    _contours.push_back({.points = {{point}}});
}

void Outline::LineTo(Vector2 point) {
    _contours.back().points.push_back({point});
}

void Outline::CurveTo(Vector2 control1, Vector2 control2, Vector2 point) {
    std::vector<Point>& points = _contours.back().points;
    points.insert(points.end(), {{control1, true}, {control2, true}, {point}});
}

void Outline::Close() {
    // Matters to strokes alone: a fill treats each contour as closed.
    _contours.back().closed = true;
}

void Outline::Transform(Vector2 scale, Vector2 offset) {
    for (Contour& contour : _contours) {
        for (Point& point : contour.points) point.at = Vector2{point.at.x * scale.x, point.at.y * scale.y} + offset;
    }
}

Coverage Outline::Fill() const {
    return Native(_contours).Render();
}

Coverage Outline::Stroke(float width) const {
    // The pen's radius is half the width, so the line lies evenly on both sides of the outline.
    return Native(_contours, width / 2).Render();
}

Coverage Outline::Grow(float distance) const {
    return Grow(distance, Fill());
}

Coverage Outline::Grow(float distance, const Coverage& inside) const {
    // Half of the stroke falls inside, so it has to be twice as wide: a distance of 3 needs a
    // width of 6.
    Coverage grown = Stroke(distance * 2);
    for (int y = 0; y < inside.height; ++y) {
        for (int x = 0; x < inside.width; ++x) {
            // The two pictures have their own origins: with `inside.left` 2 and `grown.left` -1,
            // column 0 lands in column 3.
            const int column = x + inside.left - grown.left;
            const int row = y + inside.bottom - grown.bottom;
            if (column < 0 || column >= grown.width || row < 0 || row >= grown.height) continue;
            uint8_t& value = grown.values[row * grown.width + column];
            // Stroke and inside overlap along the edge, so the larger value is kept; a sum could
            // overflow the byte.
            value = std::max(value, inside.values[y * inside.width + x]);
        }
    }
    return grown;
}

} // namespace Engine
