#pragma once
#include "engine/ui/UiElement.h"

#include <vector>

namespace Engine {

class RecyclingList;
class ScrollView;

/// The base of the component on the root of a row template.
class ListCell : public Component {
    ENGINE_COMPONENT(ListCell)

public:
    /// The row that it shows.
    int DataIndex() const { return _dataIndex; }

private:
    friend class RecyclingList;

    int _dataIndex = 0;
    Ref<ListCell> _madeFrom;
};

/// Tells a list what to show. The implementing class also derives from `Tracked`, as every component does.
class IListSource {
public:
    virtual ~IListSource() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    /// Along the list's axis, in layout units.
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    /// Takes a cell with `list.TakeCell(template)` and fills it. `cellIndex` equals `dataIndex`.
    virtual Ref<ListCell> GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

/// Shows a list of any length in the scroll view of its object, with cells only for the rows in sight.
/// A hidden list asks its source nothing; it catches up when it is shown.
class RecyclingList final : public UiElement {
    ENGINE_COMPONENT(RecyclingList)

public:
    Ref<IListSource> Source() const { return _source; }
    /// The list reloads from its start before it is next drawn. An empty source clears it.
    void SetSource(Ref<IListSource> source);
    /// Asks for everything anew and scrolls to `factor`: 0 is the start, 1 the end.
    void Reload(float factor = 0);
    /// The same, leaving the content's anchored position as it is.
    void ReloadInPlace();
    /// A spare cell that was made from this template, or a new one.
    template <class Cell> Ref<Cell> TakeCell(Ref<Cell> cellTemplate) {
        return Ref<Cell>::FromHandle(TakeAnyCell(cellTemplate).GetHandle());
    }

    /// Empty until the list's object has first been active.
    Ref<ScrollView> GetScrollView() const { return _view; }
    /// The cells in sight, in row order.
    const std::vector<Ref<ListCell>>& VisibleCells() const { return _visible; }
    /// The scroll position at which a row's leading edge is at the start of the view.
    float PositionOfCell(int dataIndex) const { return _rows.at(dataIndex).start; }
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    /// The length of the view along the list's axis.
    float ViewSize() const;
    float Spacing() const { return _spacing; }
    Insets Padding() const { return _padding; }

    /// Brings the cells of every enabled list up to date. Called once a frame, between two layout passes.
    static void RefreshAll();

private:
    struct Row {
        float start;
        float length;
    };

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    Ref<ListCell> TakeAnyCell(Ref<ListCell> cellTemplate);
    void Refresh();
    void MeasureRows();
    void ShowRowsInSight();
    Ref<ListCell> MakeRow(int dataIndex);
    void Recycle(Ref<ListCell> cell);

    float _spacing = 0;
    Insets _padding;
    /// Active while the source has no rows, to say why.
    Ref<SceneObject> _whenEmpty;

    Ref<ScrollView> _view;
    Ref<IListSource> _source;
    std::vector<Row> _rows;
    std::vector<Ref<ListCell>> _visible;
    std::vector<Ref<ListCell>> _spare;
    bool _reloadDue = false;
    std::optional<float> _factorDue;
    bool _refreshing = false;
};

} // namespace Engine
