/*
 * Divides a rectangle's room among its children, giving each a start and a length along one axis.
 * `PreferredSize` tells how much room the children would like; `ArrangeChildren` hands out the
 * room there is through `LayoutRect::Place`, which records the result until the child itself
 * settles. Both collect the children afresh with `Items`. Arranging reads the owner's stored box,
 * so the owner must have been applied for that axis first, which `LayoutRect::Settle` sees to.
 */
#include "engine/ui/Layouts.h"

#include "base/Fields.h"
#include "engine/ui/LayoutRect.h"

#include <algorithm>
#include <numeric>

namespace Engine {
namespace {

template <class T> void Change(const Component& owner, T& field, T value) {
    field = value;
    LayoutRect::InvalidateLayout(owner.GetObject());
}

// The test also guards an empty list, where `count - 1` would wrap around to a huge number.
float Gaps(size_t count, float spacing) {
    return count > 1 ? spacing * static_cast<float>(count - 1) : 0;
}

float Sum(const std::vector<float>& lengths) {
    return std::accumulate(lengths.begin(), lengths.end(), 0.0f);
}

} // namespace

DESCRIBE(Layout, FIELDS(_padding, _align))
DESCRIBE(LineLayout, FIELDS(_spacing, _stretch, _reverse), PROPERTIES(Spacing))
DESCRIBE(RowLayout)
DESCRIBE(ColumnLayout)
DESCRIBE(GridLayout, FIELDS(_cell, _spacing, _columns, _rows, _shrink))

std::vector<LayoutRect*> Layout::Items() const {
    std::vector<LayoutRect*> items;
    for (const SceneObject* child : GetObject().ChildList()) {
        LayoutRect* rect = child->ActiveSelf() ? LayoutRect::On(*child) : nullptr;
        if (rect && !rect->Floating()) items.push_back(rect);
    }
    return items;
}

// Negative when the padding is larger than the box.
float Layout::Room(Axis axis) const {
    return Along(GetRect().SettledBox().Size() - _padding.Total(), axis);
}

// The alignment splits what is left over: with a left padding of 10, a room of 300 and a length of
// 100, centring starts at 10 + 200 * 0.5 = 110. If the length exceeds the room, the same sum
// spreads the excess, half to each side when centred.
float Layout::AlignedStart(Axis axis, float length) const {
    return Along(_padding.LowerLeft(), axis) + (Room(axis) - length) * Along(PointOf(_align), axis);
}

// ---- Rows and columns ----

float LineLayout::PreferredSize(Axis axis) const {
    const std::vector<LayoutRect*> items = Items();
    // Along the line the sizes and gaps add up; across it the largest child decides.
    float size = axis == _direction ? Gaps(items.size(), _spacing) : 0;
    for (const LayoutRect* item : items) {
        size = axis == _direction ? size + item->WantedSize(axis) : std::max(size, item->WantedSize(axis));
    }
    return size + Along(Padding().Total(), axis);
}

void LineLayout::ArrangeChildren(Axis axis) {
    if (axis == _direction)
        ArrangeAlong();
    else
        ArrangeAcross(axis);
}

// Growing children start from their minimum and share spare room by `Grow`: 120 left over for
// shares of 1 and 2 adds 40 and 80. When room is lacking, children give way in proportion to their
// slack: in a row 300 wide, two that want 200 each with minimums of 50 and 150 have slacks of 150
// and 50, give up half of each, and end at 125 and 175.
std::vector<float> LineLayout::Lengths(const std::vector<LayoutRect*>& items) const {
    std::vector<float> lengths;
    std::vector<float> slack;
    float shares = 0;
    for (const LayoutRect* item : items) {
        const float least = Along(item->MinSize(), _direction);
        const bool grows = item->Grow() > 0;
        lengths.push_back(grows ? least : item->WantedSize(_direction));
        // In a column nothing gives way, so children that are too tall together run past the room.
        const bool givesWay = _direction == Axis::Horizontal && !item->HasFixedSize(_direction);
        slack.push_back(givesWay ? lengths.back() - least : 0);
        shares += item->Grow();
    }
    const float spare = Room(_direction) - Gaps(items.size(), _spacing) - Sum(lengths);
    const float allSlack = Sum(slack);
    for (size_t i = 0; i < items.size(); ++i) {
        if (spare > 0 && shares > 0) lengths[i] += spare * items[i]->Grow() / shares;
        // The cap of 1 keeps each child at its minimum or above, even if the line then overflows.
        if (spare < 0 && allSlack > 0) lengths[i] -= slack[i] * std::min(1.0f, -spare / allSlack);
    }
    return lengths;
}

void LineLayout::ArrangeAlong() {
    // Positions grow upwards, so a column is placed from its last child to its first.
    std::vector<LayoutRect*> items = Items();
    if (_reverse != (_direction == Axis::Vertical)) std::ranges::reverse(items);
    const std::vector<float> lengths = Lengths(items);
    float start = AlignedStart(_direction, Sum(lengths) + Gaps(items.size(), _spacing));
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->Place(_direction, start, lengths[i]);
        start += lengths[i] + _spacing;
    }
}

void LineLayout::ArrangeAcross(Axis axis) {
    for (LayoutRect* item : Items()) {
        const bool fixed = item->HasFixedSize(axis);
        const bool stretches = _stretch && !fixed && !item->Fits(axis);
        float length = stretches ? Room(axis) : item->WantedSize(axis);
        // Width is held to the room but height is not. A fixed size is exempt, and the minimum,
        // applied last, wins over the room.
        if (!fixed && axis == Axis::Horizontal) length = std::min(length, Room(axis));
        length = std::max(length, Along(item->MinSize(), axis));
        item->Place(axis, AlignedStart(axis, length), length);
    }
}

// ---- Grids ----

void GridLayout::SetColumns(int columns) {
    // Layout runs later, so the other count can still be cleared after the request.
    Change(*this, _columns, std::max(1, columns));
    _rows = 0;
}

void GridLayout::SetRows(int rows) {
    Change(*this, _rows, std::max(1, rows));
    _columns = 0;
}

GridLayout::Fitting GridLayout::FittingOf(int items) const {
    // One spacing is added to the room because n cells have only n - 1 gaps: a room of 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps a rounding error
    // from losing a column that just fits.
    const int fitting = Math::FloorToInt((Room(Axis::Horizontal) + _spacing.x) / (_cell.x + _spacing.x) + 0.001f);
    Fitting plain{_cell, _columns > 0 ? _columns : std::max(1, fitting)};
    if (!_shrink || _rows > 0 || _cell.x <= 0 || _cell.y <= 0 || items == 0) return plain;
    // The column count whose cells, as large as both the width and the height allow, are the largest.
    Fitting best{{}, 0};
    float bestScale = -1;
    // A fixed column count is the only one tried. Otherwise, six cells of 100 by 100 without gaps
    // in a room of 240 by 200 scale to 0.67 in two columns, 0.8 in three and 0.6 in four, so three
    // columns of 80 by 80 win. Gaps keep their size.
    for (int columns = _columns > 0 ? _columns : 1; columns <= (_columns > 0 ? _columns : items); ++columns) {
        const int rows = (items + columns - 1) / columns;
        const float across = (Room(Axis::Horizontal) - Gaps(static_cast<size_t>(columns), _spacing.x)) /
                             (static_cast<float>(columns) * _cell.x);
        const float down =
            (Room(Axis::Vertical) - Gaps(static_cast<size_t>(rows), _spacing.y)) / (static_cast<float>(rows) * _cell.y);
        const float scale = std::min({1.0f, across, down});
        if (scale > bestScale) bestScale = scale, best = {_cell * std::max(scale, 0.0f), columns};
    }
    // If some count fits at full size, so does the plain grid: it has at least as many columns,
    // and so no more rows.
    return bestScale >= 1 ? plain : best;
}

int GridLayout::CountAlong(Axis axis, int items) const {
    // Rounds up, so that a last line that is only partly filled counts: 7 items at 3 per line make
    // 3 lines.
    const auto linesOf = [items](int perLine) { return (items + perLine - 1) / perLine; };
    if (_rows > 0) return axis == Axis::Vertical ? _rows : linesOf(_rows);
    const int columns = FittingOf(items).columns;
    return axis == Axis::Horizontal ? columns : linesOf(columns);
}

float GridLayout::PreferredSize(Axis axis) const {
    const int items = static_cast<int>(Items().size());
    // The wish for width must not depend on the present width, so a grid with neither count set
    // asks for all its children side by side.
    const bool wantsOneRow = axis == Axis::Horizontal && _columns == 0 && _rows == 0;
    const int count = std::min(items, wantsOneRow ? items : CountAlong(axis, items));
    return static_cast<float>(count) * Along(_cell, axis) + Gaps(count, Along(_spacing, axis)) +
           Along(Padding().Total(), axis);
}

void GridLayout::ArrangeChildren(Axis axis) {
    const std::vector<LayoutRect*> items = Items();
    const int itemCount = static_cast<int>(items.size());
    if (itemCount == 0) return;
    const int lines = CountAlong(axis, itemCount);
    // Only lines that hold children are aligned: two children in a grid of five columns are
    // centred as a pair.
    const int used = std::min(lines, itemCount);
    const float spacing = Along(_spacing, axis);
    const Vector2 fitted = FittingOf(itemCount).cell;
    // A cell without a length on this axis shares the room among all lines, even empty ones: a
    // room of 320 with three columns and gaps of 10 gives (320 - 20) / 3 = 100.
    const float cell =
        Along(fitted, axis) > 0 ? Along(fitted, axis) : (Room(axis) - Gaps(lines, spacing)) / static_cast<float>(lines);
    const float start = AlignedStart(axis, static_cast<float>(used) * cell + Gaps(used, spacing));

    const Axis filledFirst = _rows > 0 ? Axis::Vertical : Axis::Horizontal;
    const int perLine = CountAlong(filledFirst, itemCount);
    for (int i = 0; i < itemCount; ++i) {
        const int index = axis == filledFirst ? i % perLine : i / perLine;
        // Positions grow upwards but rows count from the top, so the vertical index is turned
        // round: of three rows, row 0 lands at place 2.
        const int fromStart = axis == Axis::Vertical ? used - 1 - index : index;
        items[i]->Place(axis, start + static_cast<float>(fromStart) * (cell + spacing), cell);
    }
}

} // namespace Engine
