/*
 * Scrolls a content rectangle along one axis within its parent. The offset isn't stored but read
 * from where the content lies, and drags, the wheel and code all change it through `MoveTo`. A
 * drag moves the content at once, while the wheel only adds to a distance that `Coast` spends over
 * later frames, together with the speed left by a drag and the spring back from beyond an end.
 * `OnLateFrame` then measures the movement, whatever caused it, to learn the drag's speed, update
 * the thumb and hint, and raise `onScrolled`.
 */
#include "engine/ui/ScrollView.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"
#include "engine/ui/Groups.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

constexpr float WheelStep = 140;
/// Shares of a second's worth: the higher, the sooner the movement is over.
constexpr float WheelRate = 22;
constexpr float FrictionRate = 3;
constexpr float SpringRate = 14;
constexpr float BrakeRate = 30;
constexpr float SpeedSmoothingRate = 20;
/// The share of a drag beyond an end that the content follows.
constexpr float Give = 0.35f;
constexpr float RestingSpeed = 8;
constexpr float RestingDistance = 0.5f;
constexpr float ShortestThumb = 0.08f;
/// How far beside the thumb a press still takes hold of it.
constexpr float ThumbReach = 10;
/// How far from the far end the hint that more lies there starts to fade.
constexpr float MoreAheadFade = 48;

// The share of what remains to be covered in this time. At a rate of 14, 0.05 seconds cover about
// half, and two frames of 0.025 seconds come to the same.
float Approach(float rate, float seconds) {
    return 1 - std::exp(-rate * seconds);
}

} // namespace

DESCRIBE(ScrollView, FIELDS(_content, _axis, _inertia, onScrolled, onDragBegan, onDragEnded),
         OPTIONAL(_thumb, _moreAhead), PROPERTIES(NormalizedPosition), METHODS(SetNormalizedPosition))

LayoutRect& ScrollView::Content() const {
    return *_content;
}

LayoutRect& ScrollView::Viewport() const {
    return Require(_content->ParentRect());
}

float ScrollView::Offset() const {
    const Rect view = Viewport().Box();
    const Rect content = _content->Box();
    const Vector2 at = _content->GetObject().LocalPosition().Xy() - _content->Shift();
    // The content moves up as a vertical offset grows and left as a horizontal one does.
    return _axis == Axis::Vertical ? at.y + content.Max().y - view.Max().y : view.x - (at.x + content.x);
}

float ScrollView::MaxOffset() const {
    return std::max(0.0f, Along(_content->Size() - Viewport().Size(), _axis));
}

float ScrollView::Limited(float offset) const {
    const float excess = Along(_content->Size() - Viewport().Size(), _axis);
    if (excess >= 0) return Math::Clamp(offset, 0.0f, excess);
    // Content shorter than the view has one resting place, set by its pivot. With 100 to spare on
    // a vertical axis, a pivot of 1 gives 0, the top, and 0.5 gives -50, the middle.
    return excess * (_axis == Axis::Vertical ? 1 - _content->Pivot().y : _content->Pivot().x);
}

// Doesn't limit the offset, so that drags and coasting can go beyond an end.
void ScrollView::MoveTo(float offset) {
    Vector2 position = _content->AnchoredPosition();
    Along(position, _axis) += (offset - Offset()) * Forward();
    _content->SetAnchoredPosition(position);
}

void ScrollView::SetOffset(float offset) {
    StopMoving();
    // The limits are taken from the content's size, which must be up to date.
    _content->LayOutNow();
    MoveTo(Limited(offset));
}

float ScrollView::NormalizedPosition() const {
    const float scrolled = MaxOffset() > 0 ? Offset() / MaxOffset() : 0;
    // Vertically 1 is the top: an offset of 75 out of 300 gives 0.75, and 0.25 on a horizontal
    // axis.
    return _axis == Axis::Vertical ? 1 - scrolled : scrolled;
}

void ScrollView::SetNormalizedPosition(float position) {
    // `MaxOffset` is read before `SetOffset` does its own layout.
    _content->LayOutNow();
    SetOffset((_axis == Axis::Vertical ? 1 - position : position) * MaxOffset());
}

void ScrollView::StopMoving() {
    _speed = 0;
    _wheelDistance = 0;
}

bool ScrollView::WantsDrag(Vector2 direction) const {
    // An exact diagonal counts as vertical.
    return (std::fabs(direction.y) >= std::fabs(direction.x)) == (_axis == Axis::Vertical);
}

float ScrollView::PointerOffset(Vector2 screenPoint) const {
    return Along(Viewport().ScreenToLocal(screenPoint).value_or(Vector2{}), _axis) * Forward();
}

float ScrollView::DragRatioAt(Vector2 screenPoint) const {
    if (!_thumb || !_thumb->GetObject().ActiveSelf()) return 1;
    const Rect thumb = _thumb->Box();
    const Vector2 reach = Vector2::One * ThumbReach;
    const std::optional<Vector2> point = _thumb->ScreenToLocal(screenPoint);
    if (!point || !Rect::FromMinMax(thumb.Min() - reach, thumb.Max() + reach).Contains(*point)) return 1;
    // Negative, as the thumb and the content move opposite ways. Content of 1000 in a view of 400,
    // with a thumb of 160 on a track of 400, gives -600 / 240 = -2.5. The lower bound of 1 avoids
    // dividing by zero when the thumb fills its track.
    return -MaxOffset() / std::max(1.0f, Along(_thumb->ParentRect()->Size() - thumb.Size(), _axis));
}

void ScrollView::OnDragBegan(const PointerEvent& event) {
    StopMoving();
    _dragging = true;
    _dragRatio = DragRatioAt(event.pressPosition);
    // Uses the pointer's place before this frame's movement, so the content doesn't jump by the
    // travel that it took to start the drag.
    _dragOrigin = Offset() - PointerOffset(event.position - event.delta) * _dragRatio;
    onDragBegan.Raise();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!_dragging) return;
    const float wanted = _dragOrigin + PointerOffset(event.position) * _dragRatio;
    // Dragged to 100 before the start, the content follows to -35. The thumb stops at the end.
    MoveTo(Math::Lerp(Limited(wanted), wanted, _dragRatio > 0 ? Give : 0));
}

void ScrollView::OnDragEnded(const PointerEvent&) {
    if (!_inertia || _dragRatio < 0) _speed = 0;
    // Disabling the view has already cleared the flag, and then no end is raised.
    if (std::exchange(_dragging, false)) onDragEnded.Raise();
}

void ScrollView::OnWheel(Vector2 notches) {
    _speed = 0;
    // Notches add up while earlier ones are still being spent; one of y = -1 adds 140 towards the
    // end.
    _wheelDistance += (notches.x - notches.y) * WheelStep;
}

void ScrollView::OnDisabled() {
    UiElement::OnDisabled();
    _dragging = false;
    StopMoving();
}

void ScrollView::OnLateFrame() {
    const float seconds = Time::UnscaledDelta();
    if (!_dragging) Coast(seconds);
    const Vector2 position = _content->AnchoredPosition();
    const float moved = Along(position - std::exchange(_lastPosition, position), _axis) * Forward();
    // Smoothed over frames, so that one uneven frame doesn't decide the speed at release.
    if (_dragging && seconds > 0) _speed = Math::Lerp(_speed, moved / seconds, Approach(SpeedSmoothingRate, seconds));
    ShowThumb();
    ShowMoreAhead();
    // The thumb and the hint are updated before this, as they also depend on sizes that change
    // without any scrolling.
    if (moved == 0) return;
    const float normalized = NormalizedPosition();
    onScrolled.Raise(_axis == Axis::Vertical ? Vector2{0, normalized} : Vector2{normalized, 0});
}

void ScrollView::Coast(float seconds) {
    const float before = Offset();
    float offset = before + _speed * seconds;
    if (_wheelDistance != 0) {
        // The last half unit is taken whole, since shares alone would never use the distance up.
        const bool lastStep = std::fabs(_wheelDistance) < RestingDistance;
        const float step = _wheelDistance * (lastStep ? 1 : Approach(WheelRate, seconds));
        _wheelDistance -= step;
        // The wheel stops at the ends, where coasting may run past them.
        offset = Limited(offset + step);
    }
    const float beyond = offset - Limited(offset);
    offset -= beyond * (std::fabs(beyond) < RestingDistance ? 1 : Approach(SpringRate, seconds));
    // Beyond an end the speed dies ten times as fast, leaving the spring to bring the content
    // back.
    _speed -= _speed * Approach(beyond == 0 ? FrictionRate : BrakeRate, seconds);
    if (std::fabs(_speed) < RestingSpeed) _speed = 0;
    if (offset != before) MoveTo(offset);
}

void ScrollView::ShowThumb() {
    if (!_thumb) return;
    const bool scrolls = MaxOffset() > RestingDistance;
    _thumb->GetObject().SetActive(scrolls);
    if (!scrolls) return;
    const float share = std::max(ShortestThumb, Along(Viewport().Size(), _axis) / Along(_content->Size(), _axis));
    Vector2 min = _thumb->AnchorMin();
    Vector2 max = _thumb->AnchorMax();
    // A view of 400 on content of 1000 gives a share of 0.4; halfway, the thumb spans 0.3 to 0.7.
    // The clamp keeps it on its track while the content is pulled beyond an end.
    Along(min, _axis) = Math::Clamp01(NormalizedPosition()) * (1 - share);
    Along(max, _axis) = Along(min, _axis) + share;
    _thumb->SetAnchorMin(min);
    _thumb->SetAnchorMax(max);
}

void ScrollView::ShowMoreAhead() {
    if (!_moreAhead) return;
    const float ahead = MaxOffset() > RestingDistance ? MaxOffset() - Offset() : 0;
    // Full while 48 or more lies ahead, half at 24, and gone at the end.
    _moreAhead->SetAlpha(Math::Clamp01(ahead / MoreAheadFade));
}

} // namespace Engine
