/*
 * Turns the mouse and touches into calls on the handler components of interface objects.
 * `DeliverInterfaceInput` first lets `FollowMouse` deal with hovering and the wheel, then passes
 * each touch to `Follow`, which begins, moves and ends its entry in `presses`. A target is found
 * by collecting the elements under the point across the canvases, taking the topmost and climbing
 * its parents to the nearest object with an enabled handler of the wanted kind. Presses and the
 * hovered object are kept between runs, so that a release or an exit reaches the object that had
 * the press or the enter.
 */
#include "engine/ui/Pointer.h"

#include "base/Fields.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRect.h"

#include <algorithm>
#include <map>

namespace Engine {
namespace {

/// How far a pointer moves before its press becomes a drag, as a share of the screen's height.
constexpr float DragThreshold = 0.012f;

/// A pointer that is down.
struct Press {
    // Travel is measured from here and not from the previous frame, so a slow movement still adds
    // up to a drag.
    Vector2 startedAt;
    // A drag looks for its handler from here, wherever the pointer has got to by then.
    Ref<SceneObject> hit;
    // Null when nothing there takes presses, and again once a drag on another object has taken the
    // press over.
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragged;
};

// By finger id. An entry lasts from the touch that began it to the first one that is no longer
// down.
std::map<int, Press> presses;
Ref<SceneObject> hovered;

/// Where the mouse was when it was last looked under; unset to look again. What lies under a pointer that stays still
/// changes only with a layout about it, a scroll, or the hovered object going.
std::optional<std::optional<Vector2>> lastHoverCheck;

// Starts with the object itself and ends as null when no ancestor passes. One enabled handler that
// passes the test is enough.
template <class Handler, class Test> Ref<SceneObject> NearestWith(Ref<SceneObject> object, Test test) {
    for (; object; object = object->Parent()) {
        bool found = false;
        ForEachEnabled<Handler>(*object, [&](Handler& handler) { found |= test(handler); });
        if (found) break;
    }
    return object;
}

template <class Handler> Ref<SceneObject> NearestWith(Ref<SceneObject> object) {
    return NearestWith<Handler>(object, [](Handler&) { return true; });
}

// Does nothing for a null object, so callers needn't check their target. Each handler is checked
// just before its call, because an earlier one may have destroyed or disabled it.
template <class Handler, class... Parameters, class... Arguments>
void Send(Ref<SceneObject> object, void (Handler::*method)(Parameters...), const Arguments&... arguments) {
    if (!object) return;
    for (const Ref<Handler> handler : object->GetComponents<Handler>()) {
        if (!handler || !handler.template As<Component>()->IsActiveAndEnabled()) continue;
        Guarded(*object, [&] { ((*handler).*method)(arguments...); });
    }
}

void Begin(const PointerEvent& event) {
    const Ref<SceneObject> hit = Pointer::TopHitAt(event.position);
    const Ref<SceneObject> pressed = NearestWith<IPressHandler>(hit);
    presses[event.fingerId] = {event.position, hit, pressed};
    // A press on empty space also ends editing, as `pressed` is null then. The field is finished
    // before the new target hears of the press.
    if (const Ref<InputField> field = InputField::Focused(); field && pressed != &field->GetObject())
        field->EndEditing();
    Send(pressed, &IPressHandler::OnPointerDown, event);
}

void Move(Press& press, const PointerEvent& event) {
    const Vector2 travel = event.position - press.startedAt;
    // On a screen 1000 pixels high the drag starts beyond 12 pixels. If no handler wants it,
    // `dragged` stays null and the next movement asks again with the longer travel.
    if (!press.dragged && travel.Length() > DragThreshold * static_cast<float>(Screen::Height())) {
        press.dragged =
            NearestWith<IDragHandler>(press.hit, [&](IDragHandler& drag) { return drag.WantsDrag(travel); });
        // An object that takes both the press and the drag keeps its press until the release. Any
        // other loses it here, and the null left behind keeps `End` from sending a second
        // `OnPointerUp`.
        if (press.dragged && press.dragged != press.pressed) {
            Send(std::exchange(press.pressed, nullptr), &IPressHandler::OnPointerUp, event);
        }
        Send(press.dragged, &IDragHandler::OnDragBegan, event);
    }
    if (event.delta != Vector2::Zero) Send(press.dragged, &IDragHandler::OnDrag, event);
}

void End(const Press& press, const PointerEvent& event, bool cancelled) {
    // Settled before `OnPointerUp` is sent, since a handler may move or hide what lies under the
    // pointer.
    const bool clicked =
        !cancelled && !press.dragged && press.pressed == NearestWith<IPressHandler>(Pointer::TopHitAt(event.position));
    Send(press.pressed, &IPressHandler::OnPointerUp, event);
    if (clicked) Send(press.pressed, &IPressHandler::OnPointerClick, event);
    Send(press.dragged, &IDragHandler::OnDragEnded, event);
}

void Follow(const Touch& touch) {
    PointerEvent event{touch.fingerId, touch.position, touch.delta, touch.position};
    if (touch.phase == TouchPhase::Began) return Begin(event);
    const auto found = presses.find(touch.fingerId);
    // A touch without an entry, such as one still held after a reset, is ignored until it begins
    // anew.
    if (found == presses.end()) return;
    event.pressPosition = found->second.startedAt;
    Move(found->second, event);
    // The last touch has been through `Move` as well, so its movement isn't lost. The entry leaves
    // the map before the handlers run.
    if (!touch.IsDown()) End(presses.extract(found).mapped(), event, touch.phase == TouchPhase::Canceled);
}

void FollowMouse() {
    // A mouse that has never moved is nowhere, which spares a process without one the search.
    const bool hasMouse = Input::DeviceInUse() == InputDevice::KeyboardAndMouse && Input::IsCursorVisible() &&
                          Input::MousePosition() != Vector2::Zero;
    const std::optional<Vector2> mouse = hasMouse ? std::optional(Input::MousePosition()) : std::nullopt;
    const bool laidOutThere = Canvas::TakeLaidOutAt(mouse.value_or(Vector2::Zero)) && mouse;
    // A set handle with a null reference means that the hovered object was destroyed; with nothing
    // hovered the handle is empty.
    const bool hoveredWent = hovered.GetHandle() != Handle{} && (!hovered || !hovered->ActiveInHierarchy());
    // The exchange stands first so that the position is stored whichever condition holds.
    if (std::exchange(lastHoverCheck, mouse) != mouse || laidOutThere || hoveredWent) {
        const Ref<SceneObject> hit = hasMouse ? Pointer::TopHitAt(Input::MousePosition()) : nullptr;
        if (const Ref<SceneObject> now = NearestWith<IPressHandler>(hit); now != hovered) {
            // `hovered` is replaced before either handler runs, and the exit goes out before the
            // enter.
            Send(std::exchange(hovered, now), &IPressHandler::OnPointerExit);
            Send(now, &IPressHandler::OnPointerEnter);
        }
    }
    if (Input::Wheel() == Vector2::Zero) return;
    // The scroll moves what lies under the pointer.
    lastHoverCheck.reset();
    Send(NearestWith<IWheelHandler>(Pointer::TopHitAt(Input::MousePosition())), &IWheelHandler::OnWheel,
         Input::Wheel());
}

void DeliverInterfaceInput() {
    FollowMouse();
    for (const Touch& touch : Input::TouchesOrMouse()) Follow(touch);
    Button::ReadKeys();
}

void AddHits(const Canvas& canvas, Vector2 screenPoint, std::vector<Ref<SceneObject>>& hits) {
    const std::optional<Vector2> point = Canvas::RootOf(canvas.GetObject())->GetRect().ScreenToLocal(screenPoint);
    if (!point) return;
    WalkCanvas(canvas, [&](UiElement& element, const ElementPlace& place) {
        const Inherited& inherited = place.inherited;
        if (!element.StopsPointer() || !inherited.takesPointer || !place.bounds.Contains(*point)) return;
        if (inherited.clip && !inherited.clip->Contains(*point)) return;
        // An object's elements follow each other in the walk, so comparing with the last hit is
        // enough to list it once.
        if (!hits.empty() && hits.back() == &element.GetObject()) return;
        if (element.GetRect().ContainsScreenPoint(screenPoint)) hits.emplace_back(element.GetObject());
    });
}

} // namespace

ENGINE_SYSTEM(Interface, DeliverInterfaceInput)
ENGINE_ON_RESET([] {
    presses.clear();
    lastHoverCheck.reset();
})

DESCRIBE(PointerArea, FIELDS(onPress, onRelease, onClick, onEnter, onExit, onDrag, onDragBegan, onDragEnded, _drags))

std::vector<Ref<SceneObject>> Pointer::HitsAt(Vector2 screenPoint) {
    std::vector<Ref<SceneObject>> hits;
    for (const Ref<Canvas> canvas : Canvas::InOrder()) AddHits(*canvas, screenPoint, hits);
    // The walk meets what is drawn later after what it covers, so the reverse puts the topmost
    // first.
    std::ranges::reverse(hits);
    return hits;
}

Ref<SceneObject> Pointer::TopHitAt(Vector2 screenPoint) {
    const std::vector<Ref<SceneObject>> hits = HitsAt(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace Engine
