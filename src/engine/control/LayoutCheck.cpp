/*
 * Building a Survey walks the canvases once and sorts what shows into two lists: the texts and
 * controls to be judged, and the covers that can hide them. Entries in both carry a number from
 * one counter, so a higher number means drawn later. Faults then judges each text and control by
 * itself, and after that in pairs, asking the covers before anything is reported. The walk must be
 * complete before the first judgement, because a cover comes after what it hides.
 */
#include "engine/control/LayoutCheck.h"

#include "base/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Control.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Tweener.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine::LayoutCheck {
namespace {

/// Pixels: rounding and anti-aliasing, not a fault.
constexpr float Slack = 1.5f;

/// A text or a control as it shows, in screen pixels, in the order in which it is drawn.
struct Shown {
    Ref<SceneObject> object;
    const Label* label = nullptr;
    const Control* control = nullptr;
    /// It may lie over others.
    bool covers = false;
    /// A tweener carries it, as a screen that slides in or a line of points that rises: it is where it is only for now.
    bool moving = false;
    /// Its text's box or its rectangle, cut by the masks above it.
    Rect box;
    bool inWorld = false;
    // Comparable with `Cover::order`. Numbers may have gaps here, since elements that are neither
    // text nor control take one too.
    int order = 0;
};

/// Something that stops the pointer or is an opaque box, and so hides what was drawn before it below its whole
/// rectangle.
struct Cover {
    Ref<SceneObject> object;
    Rect box;
    int order = 0;
};

// Both sides must exceed the slack: a common strip of 1.5 by 40 pixels counts as nothing, one of 2
// by 40 as an area.
bool HasArea(const Rect& box) {
    return box.width > Slack && box.height > Slack;
}

// Each edge may stick out by the slack: against an outer box that ends at 100, an inner one ending
// at 101.5 is still held, one ending at 102 is not.
bool Holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack && inner.Max().x <= outer.Max().x + Slack &&
           inner.Max().y <= outer.Max().y + Slack;
}

// A caption lies on its button by design, so a pair in which one is inside the other is judged
// neither as an overlap nor as a cover.
bool IsRelated(const SceneObject& a, const SceneObject& b) {
    return a.IsInside(b) || b.IsInside(a);
}

Rect Masked(const SceneObject& object, Rect box) {
    for (const Ref<Mask> mask : object.GetComponentsInParents<Mask>())
        if (mask->Enabled()) box = box.Intersection(mask->GetRect().ScreenBounds());
    return box;
}

// The element's own alpha is multiplied by what it inherits: a solid box of alpha 1 in a group
// faded to 0.9 lets things show through and is no cover.
bool IsOpaqueBox(const UiElement& element, float alpha) {
    constexpr float Opaque = 0.95f;
    const auto* image = dynamic_cast<const Image*>(&element);
    return image && image->IsSolidBox() && image->GetColor().a * alpha >= Opaque;
}

bool IsMoving(const SceneObject& object) {
    return std::ranges::any_of(object.GetComponentsInParents<Tweener>(), [](Ref<Tweener> tweener) {
        // Alpha and colour tweens change the look but not the place, so they exempt nothing. Any
        // other kind of tweener counts as movement while it is active.
        const bool moves =
            !dynamic_cast<const TweenAlpha*>(tweener.Get()) && !dynamic_cast<const TweenColor*>(tweener.Get());
        return moves && tweener->IsActiveAndEnabled();
    });
}

bool IsBehindCamera(const SceneObject& object) {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera nothing in the world can be seen, so everything there counts as behind
    // it.
    return !camera || camera->WorldToScreen(object.Position()).z <= 0;
}

std::string Describe(const Shown& shown) {
    if (shown.label) return fmt::format("{} \"{}\"", shown.object->Path(), shown.label->PlainText());
    return shown.object->Path();
}

class Survey {
public:
    Survey() {
        for (const Ref<Canvas> canvas : Canvas::InOrder()) {
            const bool inWorld = canvas->Mode() == CanvasMode::World;
            WalkCanvas(
                *canvas, [&](UiElement& element, const ElementPlace& place) { Note(element, place, inWorld); },
                FadedParts::Skip);
        }
    }

    // The list is moved out at the end, so a Survey can give its answer only once.
    std::vector<std::string> Faults() {
        for (const Shown& shown : _shown) {
            if (shown.label) CheckText(shown);
            // A canvas in the world may run past the screen's edge as the view changes. Its texts
            // are still checked for being cut short or raw.
            if (!shown.inWorld && !shown.moving) CheckPlace(shown);
        }
        // Starting the second index after the first takes each pair once and never an element with
        // itself: four entries make six pairs.
        for (size_t first = 0; first < _shown.size(); ++first)
            for (size_t second = first + 1; second < _shown.size(); ++second)
                CheckOverlap(_shown[first], _shown[second]);
        return std::move(_faults);
    }

private:
    void Note(UiElement& element, const ElementPlace& place, bool inWorld) {
        if (place.inherited.alpha <= 0 || !element.IsShown()) return;
        SceneObject& object = element.GetObject();
        // Taken before the filters below, so that an element entered as both cover and control has
        // the same number in both lists.
        const int order = _order++;
        if (!inWorld && (element.StopsPointer() || IsOpaqueBox(element, place.inherited.alpha)))
            _covers.push_back({object, Masked(object, element.GetRect().ScreenBounds()), order});

        const auto* label = dynamic_cast<const Label*>(&element);
        // A control that lets the pointer through, such as a bar that only shows, is a picture.
        const auto* control = dynamic_cast<const Control*>(&element);
        if (control && !control->StopsPointer()) control = nullptr;
        if (!label && !control) return;
        if (label && ::Text::IsBlank(label->Text())) return;
        if (inWorld && IsBehindCamera(object)) return;
        const LayoutRect& rect = element.GetRect();
        // A label is measured by its text's box, not its rectangle, so empty room around the words
        // does not count as an overlap.
        const Rect box = Masked(object, label ? rect.ScreenBoundsOf(label->TextBox()) : rect.ScreenBounds());
        const bool covers = object.GetComponentInParents<CoversOnPurpose>() != nullptr;
        if (HasArea(box)) _shown.push_back({object, label, control, covers, IsMoving(object), box, inWorld, order});
    }

    bool IsCovered(const Shown& shown) const {
        if (shown.inWorld) return false;
        return std::ranges::any_of(_covers, [&](const Cover& cover) {
            // One cover has to hold the whole box; two that hide half each do not count. A cover
            // numbered 7 can hide entry 4, but not entry 7 or 9.
            return cover.order > shown.order && !IsRelated(*cover.object, *shown.object) && Holds(cover.box, shown.box);
        });
    }

    void CheckText(const Shown& shown) {
        if (IsCovered(shown)) return;
        if (shown.label->IsCutShort()) Add("{} is cut short", Describe(shown));
        if (IsRawText(shown.label->Text())) Add("{} is a raw key or placeholder", Describe(shown));
    }

    void CheckPlace(const Shown& shown) {
        if (IsCovered(shown)) return;
        const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        if (!Holds(screen, shown.box)) Add("{} reaches off the screen", Describe(shown));
        if (!shown.control || shown.label) return;
        const Canvas* canvas = Canvas::RootOf(*shown.object);
        // The full rectangle is measured here, not the masked box, so a button half scrolled out
        // of view is not called low. Dividing by the scale gives layout units: 44 pixels at a
        // scale of 2 are 22 units.
        const float height = shown.control->GetRect().ScreenBounds().height / (canvas ? canvas->ScaleFactor() : 1);
        if (height < LeastButtonHeight - 0.5f) Add("{} is {:.0f} units high", Describe(shown), height);
    }

    void CheckOverlap(const Shown& first, const Shown& second) {
        if (first.inWorld != second.inWorld || first.covers || second.covers || first.moving || second.moving ||
            IsRelated(*first.object, *second.object))
            return;
        const Rect common = first.box.Intersection(second.box);
        // The covers are asked last, since that searches the whole list and most pairs are
        // expected to drop out on the simpler tests.
        if (!HasArea(common) || IsCovered(first) || IsCovered(second)) return;
        Add("{} overlaps {}", Describe(first), Describe(second));
    }

    template <class... Args> void Add(fmt::format_string<Args...> format, Args&&... args) {
        _faults.push_back(fmt::format(format, std::forward<Args>(args)...));
    }

    std::vector<Shown> _shown;
    std::vector<Cover> _covers;
    std::vector<std::string> _faults;
    int _order = 0;
};

bool IsKeyWord(std::string_view word) {
    // The test for emptiness is needed because all_of is true for an empty word.
    return !word.empty() && std::ranges::all_of(word, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace

std::vector<std::string> Faults() {
    return Survey().Faults();
}

bool IsRawText(const std::string& text) {
    const std::string trimmed = ::Text::Trim(text);
    const std::vector<std::string> words = ::Text::Split(trimmed, '.');
    // More than one word means that there was a dot, so the trimmed text has a first character to
    // look at. "store.buy" is a key; "3.5" is not, as it starts with a digit.
    const bool isKey =
        words.size() > 1 && trimmed.front() >= 'a' && trimmed.front() <= 'z' && std::ranges::all_of(words, IsKeyWord);
    const auto has = [&](std::string_view part) { return trimmed.find(part) != std::string::npos; };
    // The closing brace is sought from the opening one on, so "{0} coins" is a placeholder and "}
    // {" is not.
    const size_t open = trimmed.find('{');
    const bool hasPlaceholder = open != std::string::npos && trimmed.find('}', open) != std::string::npos;
    return isKey || hasPlaceholder || has("NOT_BUILT") || has("TODO") || has("???") || has("<text>") ||
           has("<localized>");
}

} // namespace Engine::LayoutCheck
