/*
 * Separate small layout components for notched screens, grids, paged scrolling and tiled or graded
 * pictures. The notch helpers record the authored placement when created, shift it for an
 * orientation and restore it on rollback. The grid recounts its cells when its size changes.
 * Paging must be set up before its other calls act; buttons and swipes then choose a destination,
 * and the frame glides the content there.
 */
#include "presentation/shell/LayoutHelpers.h"

#include "engine/math/Curve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

ENUM_NAMES(ScreenOrientation, Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight)
DESCRIBE(IphoneXLayoutBase)
DESCRIBE(IphoneXOrientedLayout)
DESCRIBE(NotchPadding, FIELDS(_affectedOrientation, _left, _top, _right, _bottom))
DESCRIBE(IphoneXpadding, FIELDS(_paddings))
DESCRIBE(IphoneXscaling, FIELDS(_offset))
DESCRIBE(IphoneXspacing, FIELDS(_affectedOrientation, _offset))
DESCRIBE(DynamicGridSize)
DESCRIBE(HorizontalScrollPaging, FIELDS(_scrollRect), PROPERTIES(CurrentPageIndex, TotalPages),
         METHODS(SetupPages, GoToPreviousPage, GoToNextPage))
DESCRIBE(UVImageScaler, FIELDS(_canvas, _image), METHODS(SetUVRect))
DESCRIBE(TileDecal, FIELDS(_canvas, _tileImage, _decalObj, rows, columns), METHODS(SetGrid))
DESCRIBE(GradientBlock, FIELDS(_gradientEffect))
DESCRIBE(GradientUIBar, FIELDS(_uiBlock, _content), PROPERTIES(Blocks))

// ---- Notches ----

void IphoneXpadding::OnCreated() {
    _rectTransform = GetComponent<LayoutRect>();
    if (!_rectTransform) return;
    // Taken before any padding is applied, because the rollback restores exactly these values.
    const Vector2 lowerLeft = _rectTransform->LowerLeftOffset(), upperRight = _rectTransform->UpperRightOffset();
    _initialLeft = lowerLeft.x;
    _initialBottom = lowerLeft.y;
    _initialRight = upperRight.x;
    _initialTop = upperRight.y;
}

void IphoneXpadding::OffsetOrientation(ScreenOrientation orientation) {
    const auto padding = std::ranges::find(_paddings, orientation, &Padding::_affectedOrientation);
    // An orientation without an entry changes nothing.
    if (padding == _paddings.end() || !_rectTransform) return;
    // The padding is added to the present offsets, so two calls without a rollback between them
    // add up: 40 at the left becomes 80.
    _rectTransform->SetLowerLeftOffset(_rectTransform->LowerLeftOffset() + Vector2{padding->_left, padding->_bottom});
    // The upper right corner is subtracted from, so that positive padding moves all four edges
    // inwards.
    _rectTransform->SetUpperRightOffset(_rectTransform->UpperRightOffset() - Vector2{padding->_right, padding->_top});
    _currentOrientation = orientation;
}

void IphoneXpadding::RollBackOffsetOrientation(ScreenOrientation) {
    if (!_rectTransform) return;
    // Sets the recorded values outright, so one call undoes any number of offsets.
    _rectTransform->SetLowerLeftOffset({_initialLeft, _initialBottom});
    _rectTransform->SetUpperRightOffset({_initialRight, _initialTop});
}

void IphoneXscaling::OnCreated() {
    _rectTransform = GetComponent<LayoutRect>();
}

void IphoneXspacing::OnCreated() {
    _rectTransform = GetComponent<LayoutRect>();
    if (_rectTransform) _initialX = _rectTransform->AnchoredPosition().x;
}

void IphoneXspacing::OffsetOrientation(ScreenOrientation orientation) {
    if (!_rectTransform) return;
    // Counted from the recorded x, so repeating the call does not shift it further. The present y
    // is kept.
    _rectTransform->SetAnchoredPosition({_initialX + _offset, _rectTransform->AnchoredPosition().y});
    _currentOrientation = orientation;
}

void IphoneXspacing::RollBackOffsetOrientation(ScreenOrientation) {
    if (_rectTransform) _rectTransform->SetAnchoredPosition({_initialX, _rectTransform->AnchoredPosition().y});
}

// ---- The grid ----

int DynamicGridSize::CellsThatFit(float length, float cell, float spacing) {
    // Each cell is counted with its spacing: length 430 with cells of 100 and spacing 10 gives 430
    // / 110 = 3.9, so 3. A sum of 0 or less gives 0 instead of a division by zero.
    return cell + spacing > 0 ? static_cast<int>(length / (cell + spacing)) : 0;
}

void DynamicGridSize::OnCreated() {
    grid = GetComponent<GridLayout>();
    fitter = GetComponent<LayoutRect>();
    initialized = grid && fitter;
}

void DynamicGridSize::OnLateFrame() {
    if (initialized && fitter->Size() != _lastSize) CalculateGridSize();
}

void DynamicGridSize::CalculateGridSize() {
    if (!initialized) return;
    // Stored before the grid changes. If the new count alters the fitted side, the next late frame
    // sees another size and counts once more, from an unchanged free side.
    _lastSize = fitter->Size();
    // The count comes from the side that is not fitted: a fitted height leaves the width to decide
    // the columns.
    if (fitter->GetFit() == Fit::Height)
        grid->SetColumns(CellsThatFit(_lastSize.x, grid->Cell().x, grid->Spacing().x));
    else if (fitter->GetFit() == Fit::Width)
        grid->SetRows(CellsThatFit(_lastSize.y, grid->Cell().y, grid->Spacing().y));
}

// ---- Pages ----

void HorizontalScrollPaging::SetupPages() {
    // Laid out first, so that the page positions and widths read later match the present content.
    if (const Ref<LayoutRect> own = GetComponent<LayoutRect>()) own->LayOutNow();
    if (!_scrollRect) _scrollRect = GetComponent<ScrollView>();
    if (!_scrollRect) return;
    _scrollContentRectTransform = _scrollRect->Content();
    _scrollContentTransform = _scrollContentRectTransform->GetObject();
    _scrollContentRectTransform->SetAnchoredPosition({0, 0});
    _currentPageIndex = 0;
    _lerping = false;
    _childRectTransforms.clear();
    // Every child of the content counts as a page. The list is a snapshot, so pages added or
    // removed later need another set-up.
    for (const Ref<SceneObject> page : _scrollContentTransform->Children())
        _childRectTransforms.push_back(page->GetComponent<LayoutRect>());
    _totalPages = static_cast<int>(_childRectTransforms.size());
    _initialized = true;
}

float HorizontalScrollPaging::GetPageOffset(int pageIndex) const {
    // The content moves opposite to the page: a page at x = 800 is shown with the content at -800.
    // An index outside the list throws.
    return -_childRectTransforms.at(static_cast<size_t>(pageIndex))->AnchoredPosition().x;
}

void HorizontalScrollPaging::GoToPage(int pageIndex, bool lerp) {
    // No pages must stop here, because the clamp below would get the range 0 to -1.
    if (!_initialized || _totalPages == 0) return;
    // With three pages, a request for page 7 goes to page 2.
    _currentPageIndex = std::clamp(pageIndex, 0, _totalPages - 1);
    _lerpDestinationX = GetPageOffset(_currentPageIndex);
    _lerping = lerp;
    if (!lerp) _scrollContentRectTransform->SetAnchoredPosition({_lerpDestinationX, 0});
}

void HorizontalScrollPaging::OnFrame() {
    if (!_initialized || !_lerping) return;
    // Each frame covers the share `GlideFactor` of what is left, so the glide slows down as it
    // nears the page and is ended once less than 1 away.
    const float x = std::lerp(_scrollContentRectTransform->AnchoredPosition().x, _lerpDestinationX, GlideFactor);
    _scrollContentRectTransform->SetAnchoredPosition({x, 0});
    if (std::abs(x - _lerpDestinationX) < 1) _lerping = false;
}

void HorizontalScrollPaging::OnBeginDrag(const PointerEvent& event) {
    if (!_initialized) return;
    // Stops a running glide, which would otherwise pull the content against the drag.
    _lerping = false;
    _startDragX = event.position.x;
}

void HorizontalScrollPaging::OnEndDrag(const PointerEvent& event) {
    if (!_initialized) return;
    // Positive when the pointer moved left, which asks for the next page: from 500 to 380 gives
    // 120. On the first or last page a swipe outwards keeps the destination.
    const float swiped = _startDragX - event.position.x;
    if (swiped > SwipePixels && _currentPageIndex + 1 < _totalPages)
        _lerpDestinationX = GetPageOffset(++_currentPageIndex);
    else if (swiped < -SwipePixels && _currentPageIndex > 0)
        _lerpDestinationX = GetPageOffset(--_currentPageIndex);
    // A short drag glides back to where it was.
    _lerping = true;
}

int HorizontalScrollPaging::GetClosestPage() const {
    const float x = _scrollContentRectTransform ? _scrollContentRectTransform->AnchoredPosition().x : 0;
    float edge = 0;
    for (int page = 0; page < _totalPages; ++page) {
        const float width = _childRectTransforms[page]->Width();
        // `edge` is the content position that shows this page, and the page is closest until half
        // its width has passed. With pages 800 wide and x = -500, page 0 fails at -400 and page 1
        // passes at -1200.
        if (x >= edge - width / 2) return page;
        edge -= width;
    }
    // Beyond the last page the last one counts; without pages the result is 0.
    return std::max(_totalPages - 1, 0);
}

// ---- Pictures ----

void UVImageScaler::SetUVRect() {
    const Vector2 reference = _canvas->ReferenceSize();
    const LayoutRect& rect = *_image->GetComponent<LayoutRect>();
    const auto perReference = [reference](Vector2 value) {
        return Vector2{value.x / reference.x, value.y / reference.y};
    };
    const Vector2 position = perReference(rect.AnchoredPosition());
    Vector2 size = perReference(rect.Size());
    // Scaling both sides together keeps the proportions: a rectangle of the full reference size,
    // (1, 1), has length 1.41 and becomes about (0.71, 0.71).
    if (size.Length() > 1) size = size.Normalized();
    _image->SetUvRect({position.x, position.y, size.x, size.y});
}

void TileDecal::SetGrid() {
    // Decals of an earlier call go first, so calling again replaces the grid. This also happens
    // when the checks below then end the call.
    for (const Ref<SceneObject> decal : _decals) DestroyNow(Ref<Object>(decal));
    _decals.clear();
    const float scale = _canvas->ScaleFactor();
    // Tile and screen are both multiplied by the canvas scale to be comparable; the positions
    // below are divided by it again.
    const Vector2 tile = _tileImage->NaturalSize() * scale;
    const Vector2 screen = _canvas->GetComponent<LayoutRect>()->Size() * scale;
    // Keeps the divisions below from a zero tile size, row count or column count.
    if (tile.x <= 0 || tile.y <= 0 || rows <= 0 || columns <= 0) return;
    const int across = static_cast<int>(screen.x / tile.x), down = static_cast<int>(screen.y / tile.y);
    // Whole tiles from one decal to the next, so that decals stay aligned with the tiling.
    const int stepAcross = across / columns, stepDown = down / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Ref<SceneObject> decal = Instantiate(_decalObj, Placement{.parent = GetObject(), .active = true});
            // Half a step in, then a step per column: 12 tiles across in 3 columns give a step of
            // 4 and decals at tiles 2, 6 and 10.
            decal->GetComponent<LayoutRect>()->SetAnchoredPosition(
                {tile.x * static_cast<float>(stepAcross / 2 + stepAcross * column) / scale,
                 tile.y * static_cast<float>(stepDown / 2 + stepDown * row) / scale});
            _decals.push_back(decal);
        }
}

void GradientBlock::SetUp(Color left, Color right) {
    _gradientEffect->SetColor(Color::White);
    _gradientEffect->SetGradient({left, right}, Axis::Horizontal);
}

void GradientUIBar::SetUpGradient(const Gradient& gradient) {
    // Blocks left from an earlier gradient would make the bar twice as long.
    for (const Ref<GradientBlock>& block : _blocks)
        if (block) Destroy(Ref<Object>(block->GetObject()));
    _blocks.clear();
    // One block spans each pair of neighbouring keys, so three keys make two blocks. Adding 1 to
    // the index, not subtracting it from the unsigned size, makes an empty gradient give no
    // blocks.
    for (size_t key = 0; key + 1 < gradient.keys.size(); ++key) {
        const Ref<GradientBlock> block = Instantiate(_uiBlock, _content);
        // Switched on explicitly, so the template itself may be kept inactive.
        block->GetObject().SetActive(true);
        block->SetUp(gradient.keys[key].color, gradient.keys[key + 1].color);
        _blocks.push_back(block);
    }
}
