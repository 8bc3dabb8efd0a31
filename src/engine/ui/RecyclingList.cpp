/*
 * Gives a scroll view's content the length of all its rows while only those in sight have cells.
 * `Refresh` does the work: when a reload is due it turns every cell into a spare, measures the
 * rows and sets the content's length, and then it matches the cells to the scroll offset. The
 * source gets its cells through `TakeAnyCell`, which prefers spares, so a cell that leaves the
 * view can return as another row in the same refresh.
 */
#include "engine/ui/RecyclingList.h"

#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <ranges>

namespace Engine {
namespace {

std::vector<Ref<RecyclingList>> enabledLists;

} // namespace

DESCRIBE(ListCell)
DESCRIBE(RecyclingList, FIELDS(_spacing, _padding), OPTIONAL(_whenEmpty), METHODS(ReloadInPlace))

void RecyclingList::OnCreated() {
    _view = GetComponent<ScrollView>();
}

void RecyclingList::OnEnabled() {
    UiElement::OnEnabled();
    enabledLists.emplace_back(this);
}

void RecyclingList::OnDisabled() {
    UiElement::OnDisabled();
    std::erase(enabledLists, this);
}

void RecyclingList::SetSource(Ref<IListSource> source) {
    _source = source;
    _reloadDue = true;
    // Makes the due reload scroll to the start; the source isn't asked anything yet.
    _factorDue = 0;
}

// The factor stays due along with the reload if the list can't refresh now.
void RecyclingList::Reload(float factor) {
    _factorDue = Math::Clamp01(factor);
    ReloadInPlace();
}

void RecyclingList::ReloadInPlace() {
    _reloadDue = true;
    Refresh();
}

float RecyclingList::ScrollPosition() const {
    return _view->Offset();
}

void RecyclingList::SetScrollPosition(float position) {
    // Carries out a due reload first, as the position is limited by the content's length.
    Refresh();
    _view->SetOffset(position);
}

float RecyclingList::ViewSize() const {
    return Along(_view->Viewport().Size(), _view->GetAxis());
}

void RecyclingList::RefreshAll() {
    // Goes through a copy, because a source may enable or disable lists while its cells are
    // filled.
    for (const Ref<RecyclingList> list : std::vector(enabledLists)) {
        if (list) Guarded(list->GetObject(), [&] { list->Refresh(); });
    }
}

void RecyclingList::Refresh() {
    // A source may ask for a reload while it fills a cell; that one waits for the next frame.
    if (_refreshing || !_view || !IsActiveAndEnabled()) return;
    _refreshing = true;
    const ScopeExit done{[this] { _refreshing = false; }};
    // Cleared before the source is asked, so that a reload requested meanwhile stays due.
    if (std::exchange(_reloadDue, false)) {
        // Rows A, B, C become spares as C, B, A. `TakeAnyCell` searches from the back, so with one
        // template each row gets its old cell again.
        for (const Ref<ListCell> cell : std::exchange(_visible, {}) | std::views::reverse) Recycle(cell);
        GetRect().LayOutNow();
        MeasureRows();
        // Needs the new content length: a factor of 0.5 with content of 1000 in a view of 400
        // gives an offset of 300.
        if (const auto factor = std::exchange(_factorDue, std::nullopt)) _view->SetOffset(*factor * _view->MaxOffset());
    }
    ShowRowsInSight();
    // Hidden only now, so that a cell which is taken again at once is not switched off and on.
    for (const Ref<ListCell> cell : std::vector(_spare)) {
        if (cell) cell->GetObject().SetActive(false);
    }
}

void RecyclingList::MeasureRows() {
    const bool vertical = _view->GetAxis() == Axis::Vertical;
    const int count = _source ? _source->GetNumberOfCells(*this) : 0;
    _rows.clear();
    // With padding of 10 at both ends, spacing of 5 and rows of 40 and 60, the rows start at 10
    // and 55 and the content is 125 long.
    float end = vertical ? _padding.top : _padding.left;
    for (int index = 0; index < count; ++index) {
        const Row row{index > 0 ? end + _spacing : end, _source->GetCellViewSize(*this, index)};
        _rows.push_back(row);
        end = row.start + row.length;
    }
    _view->Content().SetLength(_view->GetAxis(), end + (vertical ? _padding.bottom : _padding.right));
    // Without a source it stays hidden, since nothing is known to be empty.
    if (_whenEmpty) _whenEmpty->SetActive(_source && count == 0);
}

void RecyclingList::ShowRowsInSight() {
    const float from = _view->Offset();
    const float to = from + ViewSize();
    // A binary search, which relies on starts and ends that never decrease from row to row.
    const auto countWhile = [this](auto test) {
        return static_cast<int>(std::ranges::partition_point(_rows, test) - _rows.begin());
    };
    // For rows of 50 without gaps and a view from 100 to 300, `first` is 2 and `end` is 6; rows
    // that merely touch an edge are left out.
    const int first = countWhile([from](const Row& row) { return row.start + row.length <= from; });
    // Without a source the range is empty, so all cells are recycled and no row is made.
    const int end = _source ? countWhile([to](const Row& row) { return row.start < to; }) : first;

    std::erase_if(_visible, [&](Ref<ListCell> cell) {
        const bool gone = !cell || cell->_dataIndex < first || cell->_dataIndex >= end;
        if (gone) Recycle(cell);
        return gone;
    });
    for (int index = first; index < end; ++index) {
        const size_t place = index - first;
        // The cells left are in row order, so a different row at this place means that this one is
        // missing and belongs here.
        if (place < _visible.size() && _visible[place]->_dataIndex == index) continue;
        const Ref<ListCell> cell = MakeRow(index);
        _visible.insert(_visible.begin() + static_cast<ptrdiff_t>(place), cell);
        cell->GetObject().SetSiblingIndex(static_cast<int>(place));
    }
}

Ref<ListCell> RecyclingList::MakeRow(int dataIndex) {
    const Row row = _rows.at(dataIndex);
    const Ref<ListCell> cell = _source->GetCellView(*this, dataIndex, dataIndex);
    cell->_dataIndex = dataIndex;
    LayoutRect& rect = LayoutRect::Of(cell->GetObject());
    if (_view->GetAxis() == Axis::Vertical) {
        // Hung from the top edge with y pointing up, so a row at 55 of length 60 reaches from -115
        // to -55.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetLowerLeftOffset({_padding.left, -row.start - row.length});
        rect.SetUpperRightOffset({-_padding.right, -row.start});
    } else {
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 1});
        rect.SetLowerLeftOffset({row.start, _padding.bottom});
        rect.SetUpperRightOffset({row.start + row.length, -_padding.top});
    }
    return cell;
}

Ref<ListCell> RecyclingList::TakeAnyCell(Ref<ListCell> cellTemplate) {
    const auto matches = [&](Ref<ListCell> spare) { return spare && spare->_madeFrom == cellTemplate; };
    Ref<ListCell> cell;
    if (const auto spare = std::find_if(_spare.rbegin(), _spare.rend(), matches); spare != _spare.rend()) {
        cell = *spare;
        // A reverse iterator's base is one element further on, hence the step before converting.
        _spare.erase(std::next(spare).base());
    } else {
        cell = Instantiate(cellTemplate, _view->Content().GetObject());
        cell->_madeFrom = cellTemplate;
    }
    // A cell recycled during this refresh is still active, so this changes nothing for it.
    cell->GetObject().SetActive(true);
    return cell;
}

void RecyclingList::Recycle(Ref<ListCell> cell) {
    if (cell) _spare.push_back(cell);
}

} // namespace Engine
