/*
 * Turns a target string into scene objects, or into items of the immediate-mode interface, and
 * judges whether a player could see and press them. A target that starts with a slash is resolved
 * step by step, each step filtering what lies below the matches of the one before; any other
 * target is compared with the text of visible labels. Both ways work on flat lists gathered depth
 * first, parents before children, and the filters keep that order because indices and the skipping
 * of nested scopes count on it. Nothing is kept between calls, so an answer holds only for the
 * scene as it stands.
 */
#include "engine/control/Targets.h"

#include "base/Text.h"
#include "base/TypeInfo.h"
#include "engine/control/Members.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Control.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"

#include <algorithm>
#include <fnmatch.h>

namespace Engine::Targets {
namespace {

using Objects = std::vector<Ref<SceneObject>>;

constexpr std::string_view TextSeparator = " > ";
/// Metres: a camera sits in the solids that reach this close to it, such as its player's body.
constexpr float EyeRadius = 0.01f;

/// `*` stands for any run of characters; nothing else is special.
bool Matches(std::string_view pattern, const std::string& text) {
    // `fnmatch` gives the backslash, `?` and `[` a meaning, so each gets a backslash in front:
    // `a?` becomes `a\?`. The backslash itself has to go first, or it would double the ones added
    // for the other two.
    std::string escaped(pattern);
    for (const char* special : {"\\", "?", "["}) escaped = Text::Replace(escaped, special, std::string("\\") + special);
    return fnmatch(escaped.c_str(), text.c_str(), 0) == 0;
}

void Gather(SceneObject& object, Inactive inactive, Objects& found) {
    // Returning here leaves out the whole subtree, not just this object.
    if (inactive == Inactive::Skip && !object.ActiveInHierarchy()) return;
    found.push_back(object);
    for (SceneObject* child : object.ChildList()) Gather(*child, inactive, found);
}

Objects Everything(Inactive inactive) {
    Objects all;
    for (const Ref<Scene> scene : Scenes::All())
        for (const Ref<SceneObject> root : scene->Roots()) Gather(*root, inactive, all);
    return all;
}

Objects Below(const Objects& scopes, Inactive inactive) {
    Objects below;
    const SceneObject* lastScope = nullptr;
    for (const Ref<SceneObject> scope : scopes) {
        // A scope's descendants follow it in the list, and its own gathering already covers them.
        // With scopes A, A/B and C, B is passed over and C is searched next; without this, what
        // lies below B would be listed twice.
        if (lastScope && scope->IsInside(*lastScope)) continue;
        lastScope = scope.Get();
        // Only the children are gathered, at any depth, so a step never matches the scope that it
        // starts from.
        for (SceneObject* child : scope->ChildList()) Gather(*child, inactive, below);
    }
    return below;
}

/// What stands in a step's brackets: "2" picks the third, "IsLocalPlayer=true" those whose member reads so.
Objects Narrow(Objects objects, const TypeInfo* type, const std::string& filter) {
    const size_t equals = filter.find('=');
    if (equals == std::string::npos) {
        // The index counts from zero over all candidates that are left, not per parent. One past
        // the end gives an empty list, but a filter that does not start with a number makes
        // `stoul` throw.
        const size_t index = std::stoul(filter);
        return index < objects.size() ? Objects{objects[index]} : Objects{};
    }
    std::erase_if(objects, [&](Ref<SceneObject> object) {
        // The member is read from the component that the step names, or from the object itself
        // when the name is no type or the object matched by its name alone. Values that are not
        // text are compared in their JSON form.
        const Ref<Object> component = type ? object->GetComponent(*type) : nullptr;
        const Json value = Members::Read(component ? *component : *object, filter.substr(0, equals));
        return !Matches(filter.substr(equals + 1), value.IsText() ? value.AsText() : value.ToString());
    });
    return objects;
}

// `Door[Open=true][0]` splits into `Door`, `Open=true` and `0`. The filters run from left to
// right, so the index picks the first of the doors that are open.
Objects ApplyStep(Objects candidates, const std::string& step) {
    const std::vector<std::string> parts = Text::Split(Text::Replace(step, "]", ""), '[');
    const TypeInfo* type = TypeInfo::Find(parts[0]);
    std::erase_if(candidates, [&](Ref<SceneObject> object) {
        return !Matches(parts[0], object->Name()) && !(type && object->GetComponent(*type));
    });
    for (const std::string& filter : std::span(parts).subspan(1)) candidates = Narrow(candidates, type, filter);
    return candidates;
}

Objects FindByPath(std::string_view path, Inactive inactive) {
    // Unset means that no step has run yet, so the first step searches every object, not only
    // roots. A step that matches nothing leaves an empty list instead, and the search stays empty
    // rather than starting over.
    std::optional<Objects> found;
    for (const std::string& step : Text::Split(path.substr(1), '/'))
        found = ApplyStep(found ? Below(*found, inactive) : Everything(inactive), step);
    return *found;
}

/// Empty unless it is a label that can be seen.
std::string VisibleText(SceneObject& object) {
    const Ref<Label> label = object.GetComponent<Label>();
    return label && label->IsShown() && IsVisible(object) ? Text::Replace(label->PlainText(), "\n", " ") : "";
}

Objects FindByText(Objects candidates, std::string_view text) {
    const std::string pattern = Text::ToUpper(text);
    std::erase_if(candidates, [&](Ref<SceneObject> object) {
        const std::string shown = Text::Trim(VisibleText(*object));
        // The pattern has to fit the whole trimmed text, whatever the case. Objects without
        // visible text go first, since `*` would match them too.
        return shown.empty() || !Matches(pattern, Text::ToUpper(shown));
    });
    return candidates;
}

bool IsFadedOut(SceneObject& object) {
    const auto elements = object.GetComponents<UiElement>();
    // An object without interface elements of its own never counts as faded out, and a single
    // element that is shown is enough to keep it from that.
    return !elements.empty() &&
           std::ranges::none_of(elements, [](Ref<UiElement> element) { return element->IsShown(); });
}

bool IsInView(SceneObject& object) {
    const auto point = ScreenPoint(object);
    // The left and bottom edges belong to the screen, the right and top ones do not: at a width of
    // 800, x = 0 is in view and x = 800 is not.
    if (!point || point->x < 0 || point->y < 0 || point->x >= Screen::Width() || point->y >= Screen::Height())
        return false;
    return std::ranges::all_of(object.GetComponentsInParents<Mask>(), [&](Ref<Mask> mask) {
        return !mask->Enabled() || mask->GetRect().ContainsScreenPoint(*point);
    });
}

} // namespace

Objects Find(std::string_view target, Inactive inactive) {
    // Text search passes over inactive objects whatever the caller asked for.
    if (!target.starts_with('/')) return FindByText(Everything(Inactive::Skip), target);
    const size_t separator = target.find(TextSeparator);
    Objects found = FindByPath(target.substr(0, separator), inactive);
    if (separator == std::string_view::npos) return found;

    // For `/Shop > Buy*` the path gives the scopes and the text is then sought inside them.
    // Filtering one list of all objects keeps scene order and lists a label once, even when it
    // sits in several scopes.
    Objects inside = Everything(Inactive::Skip);
    std::erase_if(inside, [&](Ref<SceneObject> object) {
        return std::ranges::none_of(found, [&](Ref<SceneObject> scope) { return object->IsInside(*scope); });
    });
    return FindByText(inside, target.substr(separator + TextSeparator.size()));
}

std::vector<Gui::Item> FindGuiItems(std::string_view target) {
    std::vector<Gui::Item> found;
    if (target.starts_with('/')) return found;
    const std::string pattern = Text::ToUpper(target);
    for (const Gui::Item& item : Gui::LastFrameItems())
        if (!Text::IsBlank(item.text) && Matches(pattern, Text::ToUpper(Text::Trim(item.text)))) found.push_back(item);
    return found;
}

std::vector<std::string> VisibleTexts(Ref<SceneObject> scope) {
    std::vector<std::string> texts;
    // Immediate-mode items belong to no scene object, so they are listed only when no scope is
    // given, ahead of the labels.
    if (!scope)
        for (const Gui::Item& item : Gui::LastFrameItems())
            if (!Text::IsBlank(item.text)) texts.push_back(item.text);
    for (const Ref<SceneObject> object : Everything(Inactive::Skip)) {
        if (scope && !object->IsInside(*scope)) continue;
        if (std::string text = VisibleText(*object); !Text::IsBlank(text)) texts.push_back(std::move(text));
    }
    return texts;
}

std::optional<Vector2> ScreenPoint(SceneObject& object) {
    if (const Ref<LayoutRect> rect = object.GetComponent<LayoutRect>()) return rect->ScreenBounds().Center();
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera, `Vector3::Back` stands for a point behind it, so the depth test below
    // answers nothing in that case too.
    const Vector3 point = camera ? camera->WorldToScreen(object.Position()) : Vector3::Back;
    return point.z > 0 ? std::optional(point.Xy()) : std::nullopt;
}

bool IsVisible(SceneObject& object) {
    return object.ActiveInHierarchy() && !IsFadedOut(object) && IsInView(object);
}

std::string Obstacle(SceneObject& object) {
    if (IsFadedOut(object)) return "is faded out";
    // This must come before the hit test: an object in view is known to have a screen point, which
    // is dereferenced below.
    if (!IsInView(object)) return "is off screen";

    const Ref<Control> control = object.GetComponentInParents<Control>();
    if (control && !control->IsUsable()) return "is disabled";
    const Ref<SceneObject> hit = Pointer::TopHitAt(*ScreenPoint(object));
    // Inside a control, the hit must lead to that same control or lie within the object. Outside
    // one, it is also enough that nothing is hit or that the object lies within what is hit.
    if (control) {
        if (hit && hit->GetComponentInParents<Control>() == control) return "";
        if (hit && hit->IsInside(object)) return "";
    } else if (!hit || hit->IsInside(object) || object.IsInside(*hit)) {
        return "";
    }
    // No hit can only get here for an object inside a control.
    return hit ? "is covered by " + hit->Path() : "takes no presses";
}

std::string HiddenBy(SceneObject& object) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || object.GetComponent<LayoutRect>()) return "";
    const Vector3 eye = camera->GetObject().Position(), line = object.Position() - eye;
    const auto around = Physics::Overlapping(eye, EyeRadius, LayerMask::All, Triggers::Ignore);
    const Ref<SceneObject> seen = object.Root();
    for (const RayHit& hit : Physics::CastRayThrough(eye, line, line.Length(), LayerMask::All, Triggers::Ignore)) {
        if (std::ranges::find(around, hit.collider) != around.end()) continue;
        const SceneObject& solid = hit.collider->GetObject();
        // The first solid that counts settles it: when it belongs to the object's own tree,
        // whatever lies farther along the ray is not looked at.
        return solid.IsInside(*seen) ? "" : solid.Path();
    }
    return "";
}

} // namespace Engine::Targets
