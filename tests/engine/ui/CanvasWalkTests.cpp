/*
 * Checks WalkCanvas against a plain recursive reading of the same tree, so that a walk giving
 * stale results fails. Walked and ReadWalk each turn a canvas into a list of visits, and the tests
 * compare such lists in order. One test changes a single tree step by step and compares before and
 * after each change; the other changes the tree from inside a walk's own callback.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using UiWalk = UiTest;

namespace {

/// An element met by a walk, and where it lay.
struct Visit {
    const UiElement* element;
    Rect box;
    Vector3 offset;

    // The box must match exactly, while the offset has a tolerance, as ReadWalk gets it through an
    // inverse matrix, which brings rounding.
    bool operator==(const Visit& other) const {
        return element == other.element && box == other.box && (offset - other.offset).Length() < 0.001f;
    }
};

// GoogleTest finds this by its name and prints visits with it when lists differ. Box and offset
// are not printed, so lists that differ only in place look alike in the message.
void PrintTo(const Visit& visit, std::ostream* out) {
    *out << visit.element->GetObject().Path() << " " << visit.element->Type().name;
}

std::vector<Visit> Walked(const Canvas& canvas) {
    std::vector<Visit> visits;
    WalkCanvas(canvas, [&](UiElement& element, const ElementPlace& place) {
        visits.push_back({&element, place.box, place.toCanvas.Translation()});
    });
    return visits;
}

/// The same walk, read from the tree as it is now.
void ReadWalk(const SceneObject& object, const SceneObject& root, Rect box, std::vector<Visit>& visits) {
    // An object without a rectangle passes on its parent's box. The box is a copy, so siblings do
    // not see each other's.
    if (const LayoutRect* rect = LayoutRect::On(object)) box = rect->SettledBox();
    const Vector3 offset = (root.LocalToWorld().Inverse() * object.LocalToWorld()).Translation();
    for (const Ref<UiElement> element : object.GetComponents<UiElement>())
        if (element->Enabled()) visits.push_back({element.Get(), box, offset});
    // An inactive child hides its whole subtree, while a disabled element drops out alone. A child
    // with a Canvas of its own ends the walk there: once C gets one, C, B and F are no longer met.
    for (const SceneObject* child : object.ChildList())
        if (child->ActiveSelf() && !child->GetComponent<Canvas>()) ReadWalk(*child, root, box, visits);
}

std::vector<Visit> ReadWalk(const Canvas& canvas) {
    std::vector<Visit> visits;
    ReadWalk(canvas.GetObject(), canvas.GetObject(), {}, visits);
    return visits;
}

} // namespace

// A walk after the tree changed meets what is there now, although the canvas was walked before.
TEST_F(UiWalk, MeetsWhatTheTreeHoldsAfterEachChange) {
    Show(R"(
  - {name: A, rect: {size: [400, 300]}, Image: {}, children: [{name: B, rect: {at: [50, 0], size: [80, 80]}, Image: {}}]}
  - {name: C, rect: {at: [-300, 0], size: [100, 100]}, Image: {}, Label: {text: Hi}}
  - {name: D, rect: {size: [60, 60]}, Image: {}}
)");
    const Canvas& canvas = *root->GetComponent<Canvas>();
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"an image added to an object", [&] { Named("B")->AddComponent<Image>(); }},
        {"a child added", [&] { SceneObject::Create("E", Named("A"))->AddComponent<Image>(); }},
        {"an element disabled", [&] { Get<Image>("C")->SetEnabled(false); }},
        {"an element enabled", [&] { Get<Image>("C")->SetEnabled(true); }},
        {"an object deactivated", [&] { Named("A")->SetActive(false); }},
        {"an object activated", [&] { Named("A")->SetActive(true); }},
        {"a component destroyed", [&] { DestroyNow(Get<Label>("C")); }},
        {"an object destroyed", [&] { DestroyNow(Named("E")); }},
        {"a child moved first", [&] { Named("D")->MoveToFirst(); }},
        {"an object given another parent", [&] { Named("B")->SetParent(Named("C"), Keep::LocalPose); }},
        {"a rectangle moved", [&] { Get<LayoutRect>("B")->SetAnchoredPosition({-20, 30}); }},
        {"a rectangle resized", [&] { Get<LayoutRect>("C")->SetSize({120, 40}); }},
        {"an object rotated", [&] { Named("D")->SetLocalEulerAngles({0, 0, 30}); }},
        {"an object replaced by a copy of itself",
         [&] {
             const Ref<SceneObject> d = Named("D");
             const Ref<SceneObject> copy = Instantiate(d, root);
             DestroyNow(d);
             copy->SetName("D");
         }},
        {"a child added deep and a shallow one removed",
         [&] {
             // One element comes and one goes, so the total is the same as before; a check by
             // count alone would miss it.
             SceneObject::Create("F", Named("B"))->AddComponent<Label>();
             DestroyNow(Named("D"));
         }},
        {"a canvas added below", [&] { Named("C")->AddComponent<Canvas>(); }},
        {"the canvas below removed", [&] { DestroyNow(Get<Canvas>("C")); }},
        {"a group added", [&] { Named("A")->AddComponent<AlphaGroup>()->SetAlpha(0.5f); }},
    };
    // The cases share one tree and build on each other, E being destroyed only after it was added,
    // so their order matters. The first comparison walks the canvas just before the change and
    // ends the test if the walk is already off.
    for (const auto& [change, make] : cases) {
        SCOPED_TRACE(change);
        ASSERT_EQ(Walked(canvas), ReadWalk(canvas));
        make();
        StepFrames();
        EXPECT_EQ(Walked(canvas), ReadWalk(canvas));
    }
}

// A walk started from within another, after the tree changed, meets the tree as it is; the outer walk goes on with
// what it met at its start.
TEST_F(UiWalk, AWalkWithinAWalkMeetsTheTreeAsItIsThen) {
    Show("- {name: A, rect: {size: [100, 100]}, Image: {}}\n- {name: B, rect: {size: [100, 100]}, Image: {}}");
    const Canvas& canvas = *root->GetComponent<Canvas>();
    const std::vector<Visit> before = ReadWalk(canvas);
    std::vector<Visit> outer, inner;
    WalkCanvas(canvas, [&](UiElement& element, const ElementPlace& place) {
        outer.push_back({&element, place.box, place.toCanvas.Translation()});
        // Only A's one image gets past this, so the label is added once, while B is still to come
        // in the outer walk.
        if (&element.GetObject() != Named("A").Get()) return;
        Named("B")->AddComponent<Label>();
        inner = Walked(canvas);
    });
    EXPECT_EQ(outer, before);
    EXPECT_EQ(inner, ReadWalk(canvas));
    EXPECT_EQ(inner.size(), before.size() + 1);
    EXPECT_EQ(Walked(canvas), ReadWalk(canvas));
}
