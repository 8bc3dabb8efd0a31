/*
 * Loads a canvas from a YAML snippet and plays mouse and key input to it, so that a test can find
 * objects by name and check their boxes. Show comes first, because the lookups and Click go
 * through the root it sets. Each input helper posts its event and then steps frames before it
 * returns.
 */
#pragma once
#include "engine/assets/Resources.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutRect.h"
#include "support/EngineTest.h"

/// A canvas on a 1920x1080 screen, where a unit is a pixel, and a mouse to work it with.
class UiTest : public testing::Test {
protected:
    ~UiTest() override { Engine::Screen::SetSize(1280, 720); }

    /// `children` is a YAML list.
    void Show(const std::string& children) {
        Engine::Screen::SetSize(1920, 1080);
        UseContent({{"screen.yaml", "name: Root\nlayer: 5\nCanvas: {}\nchildren:\n" + children}});
        root = Engine::Instantiate(Engine::Resources::Load<Engine::SceneObject>("screen"));
        StepFrames();
    }

    Ref<Engine::SceneObject> Named(std::string_view name) { return root->FindDescendant(name); }
    template <class T> Ref<T> Get(std::string_view name) { return Named(name)->GetComponent<T>(); }
    Rect BoundsOf(std::string_view name) { return Get<Engine::LayoutRect>(name)->ScreenBounds(); }

    void MoveTo(Vector2 point) {
        Engine::InputQueue::PostMouseMove(point, point - Engine::Input::MousePosition());
        StepFrames();
    }
    void SetButton(bool down) {
        Engine::InputQueue::PostMouseButton(Engine::MouseButton::Left, down);
        StepFrames();
    }
    void Drag(Vector2 from, Vector2 to) {
        MoveTo(from);
        SetButton(true);
        // Moves in quarters with the button held: a drag from x 0 to 100 stops at 25, 50, 75 and
        // 100.
        for (const float part : {0.25f, 0.5f, 0.75f, 1.0f}) MoveTo(Vector2::Lerp(from, to, part));
        SetButton(false);
    }
    void Click(std::string_view name) { Drag(BoundsOf(name).Center(), BoundsOf(name).Center()); }
    void SetKey(Engine::Key key, bool down) {
        Engine::InputQueue::PostKey(key, down);
        StepFrames();
    }

    Ref<Engine::SceneObject> root;
};

MATCHER_P4(IsBox, x, y, width, height, "") {
    *result_listener << fmt::format("which is [{}, {}, {}, {}]", arg.x, arg.y, arg.width, arg.height);
    // The limit is on the length of the difference, not on each coordinate: 0.04 off in both x and
    // y gives about 0.057 and fails.
    return (arg.Min() - Vector2(x, y)).Length() < 0.05f && (arg.Size() - Vector2(width, height)).Length() < 0.05f;
}
