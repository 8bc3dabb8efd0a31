#pragma once
#include "engine/ui/UiElement.h"

#include <vector>

namespace Engine {

/// Places the active children of its object that have a rectangle and do not float.
class Layout : public UiElement {
    ENGINE_COMPONENT(Layout)

public:
    Insets Padding() const { return _padding; }
    /// Where the children gather when they do not fill the room.
    Alignment Align() const { return _align; }

    /// Sizes and places the children along one axis.
    virtual void ArrangeChildren(Axis axis) = 0;

protected:
    std::vector<LayoutRect*> Items() const;
    /// The length inside the padding.
    float Room(Axis axis) const;
    /// Where something of this length starts when it is aligned inside the padding.
    float AlignedStart(Axis axis, float length) const;

    Alignment _align = Alignment::TopLeft;

private:
    Insets _padding;
};

/// Children one after another, each with its fixed size or that of its contents. Those with `grow` share what is left.
class LineLayout : public Layout {
    ENGINE_COMPONENT(LineLayout)

public:
    float Spacing() const { return _spacing; }
    /// Whether children that neither have a fixed size nor fit their contents span the line's breadth.
    bool Stretch() const { return _stretch; }

    float PreferredSize(Axis axis) const override;
    void ArrangeChildren(Axis axis) override;

protected:
    explicit LineLayout(Axis direction) : _direction(direction) {}

private:
    std::vector<float> Lengths(const std::vector<LayoutRect*>& items) const;
    void ArrangeAlong();
    void ArrangeAcross(Axis axis);

    const Axis _direction;
    float _spacing = 0;
    bool _stretch = true;
    /// Lays the last child out first.
    bool _reverse = false;
};

/// Left to right. When it is too narrow, the children without a fixed width give way.
class RowLayout final : public LineLayout {
    ENGINE_COMPONENT(RowLayout)

public:
    RowLayout() : LineLayout(Axis::Horizontal) { _align = Alignment::Left; }
};

/// Top to bottom.
class ColumnLayout final : public LineLayout {
    ENGINE_COMPONENT(ColumnLayout)

public:
    ColumnLayout() : LineLayout(Axis::Vertical) { _align = Alignment::Top; }
};

/// Cells of one size, filled row by row from the top left; column by column when `rows` is set.
/// With neither count set, as many columns as fit. With `shrink`, the cells keep their shape but grow smaller, as
/// little as they must, when the children would not all fit the grid's rectangle.
class GridLayout final : public Layout {
    ENGINE_COMPONENT(GridLayout)

public:
    /// A width of zero shares the grid's width among its columns.
    Vector2 Cell() const { return _cell; }
    Vector2 Spacing() const { return _spacing; }
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    /// Each fixes that count, at 1 or more, and frees the other.
    void SetColumns(int columns);
    void SetRows(int rows);

    float PreferredSize(Axis axis) const override;
    void ArrangeChildren(Axis axis) override;

private:
    /// The cell and the number of columns that the children are laid out with.
    struct Fitting {
        Vector2 cell;
        int columns = 0;
    };
    Fitting FittingOf(int items) const;
    int CountAlong(Axis axis, int items) const;

    Vector2 _cell{100, 100};
    Vector2 _spacing;
    int _columns = 0;
    int _rows = 0;
    bool _shrink = false;
};

} // namespace Engine
