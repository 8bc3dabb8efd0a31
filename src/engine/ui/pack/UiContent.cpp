/*
 * Expands short interface notations into mappings keyed by component name, and checks sprites and
 * labels. The expanders for layouts, images and text pass through `Carrying`, which pairs the
 * component with an empty `LayoutRect`; `ExpandRect` instead works out the rectangle's fields
 * itself. The two check functions return their value as it came or throw a `JsonError` that
 * carries the offending element. The functions keep no state between calls, and the macros at the
 * end tie them to their names.
 */
#include "engine/pack/Pack.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Font.h"

#include <algorithm>

// The interface's shorthands and content checks. docs/interface.md describes them.

namespace Engine {
namespace {

struct Anchors {
    Vector2 min, max;
};

// Y grows upwards, so 1 is the top. An axis whose min and max are equal is pinned to that line,
// and one where they differ stretches: "fill-top" runs from 0 to 1 across and stays at 1 in
// height.
constexpr std::pair<std::string_view, Anchors> NamedAnchors[] = {
    {"top-left", {{0, 1}, {0, 1}}},           {"top", {{0.5f, 1}, {0.5f, 1}}},
    {"top-right", {{1, 1}, {1, 1}}},          {"left", {{0, 0.5f}, {0, 0.5f}}},
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"right", {{1, 0.5f}, {1, 0.5f}}},
    {"bottom-left", {{0, 0}, {0, 0}}},        {"bottom", {{0.5f, 0}, {0.5f, 0}}},
    {"bottom-right", {{1, 0}, {1, 0}}},       {"fill", {{0, 0}, {1, 1}}},
    {"fill-top", {{0, 1}, {1, 1}}},           {"fill-bottom", {{0, 0}, {1, 0}}},
    {"fill-left", {{0, 0}, {0, 1}}},          {"fill-right", {{1, 0}, {1, 1}}},
    {"fill-width", {{0, 0.5f}, {1, 0.5f}}},   {"fill-height", {{0.5f, 0}, {0.5f, 1}}},
};
constexpr std::string_view RectKeys[] = {"anchor", "pivot", "at",   "size", "width",   "height",
                                         "inset",  "min",   "grow", "fit",  "floating"};

Anchors ReadAnchors(const Json& anchor) {
    if (anchor.IsText()) {
        for (const auto& [name, anchors] : NamedAnchors) {
            if (name == anchor.AsText()) return anchors;
        }
        throw JsonError("unknown anchor '" + anchor.AsText() + "'", anchor);
    }
    // Two numbers are one point for both corners, so the rectangle stretches along neither axis;
    // otherwise four are read, in the order left, bottom, right, top.
    if (anchor.Size() == 2) return {FromJson<Vector2>(anchor), FromJson<Vector2>(anchor)};
    const auto [left, bottom, right, top] = FromJson<Vector4>(anchor);
    return {{left, bottom}, {right, top}};
}

/// Turns the brief forms, a name or a size, into the mapping.
Json AsRectMapping(const Json& value) {
    if (value.IsText()) return Json::Object({{"anchor", value}});
    // What is neither text nor an object counts as a size, which `ExpandRect` then reads as a
    // `Vector2`.
    if (!value.IsObject()) return Json::Object({{"size", value}});
    // A misspelt key would otherwise have no effect and go unnoticed, so a new key has to be added
    // to `RectKeys` as well.
    for (const auto& [key, member] : value.Members()) {
        if (std::ranges::count(RectKeys, key) == 0) throw JsonError("a rect has no '" + key + "'", member);
    }
    return value;
}

Json ExpandRect(PackContext&, const Json& value) {
    const Json rect = AsRectMapping(value);
    // `width` and `height` are read after `size` and replace its parts.
    Vector2 size = rect.Contains("size") ? FromJson<Vector2>(rect["size"]) : Vector2{};
    if (rect.Contains("width")) size.x = FromJson<float>(rect["width"]);
    if (rect.Contains("height")) size.y = FromJson<float>(rect["height"]);

    // Without an anchor it is centred along each axis that has a size, and stretches along the others.
    const Vector2 centred{size.x > 0 ? 0.5f : 0, size.y > 0 ? 0.5f : 0};
    // A width of 200 without a height gives `centred` (0.5, 0), hence anchors from (0.5, 0) to
    // (0.5, 1): centred across, stretched upwards.
    const Anchors anchors =
        rect.Contains("anchor") ? ReadAnchors(rect["anchor"]) : Anchors{centred, Vector2::One - centred};
    const Insets inset = rect.Contains("inset") ? FromJson<Insets>(rect["inset"]) : Insets{};
    Vector2 position = rect.Contains("at") ? FromJson<Vector2>(rect["at"]) : Vector2{};
    Vector2 pivot;
    for (int axis = 0; axis < 2; ++axis) {
        const bool stretches = anchors.min[axis] != anchors.max[axis];
        pivot[axis] = stretches ? 0.5f : anchors.min[axis];
        // A pivot takes the same names and forms as an anchor, but just its min counts: "top"
        // gives (0.5, 1).
        if (rect.Contains("pivot")) pivot[axis] = ReadAnchors(rect["pivot"]).min[axis];
        // The size of a stretching axis is relative to the span between its anchors, so the insets
        // replace any width or height given for it.
        if (stretches) size[axis] = -inset.Total()[axis];
        // Pivot 0 moves in by the lower left inset, pivot 1 back by the upper right one. Stretched
        // over 100 with insets of 10 and 20, the size is -30 and the position -5: 70 wide around
        // 45, from 10 to 80.
        position[axis] += Math::Lerp(inset.LowerLeft()[axis], -inset.UpperRight()[axis], pivot[axis]);
    }

    Json fields = Json::Object({{"anchorMin", ToJson(anchors.min)},
                                {"anchorMax", ToJson(anchors.max)},
                                {"pivot", ToJson(pivot)},
                                {"position", ToJson(position)},
                                {"size", ToJson(size)}});
    if (rect.Contains("min")) fields.Set("minSize", rect["min"]);
    // These are copied unread, and just when present, so an absent one stays out of `LayoutRect`.
    for (const char* key : {"grow", "fit", "floating"}) {
        if (rect.Contains(key)) fields.Set(key, rect[key]);
    }
    return Json::Object({{"LayoutRect", fields}});
}

/// A component's fields, or just the value of its main one. Every such object gets a rectangle.
Json Carrying(const char* component, const char* mainField, const Json& value) {
    // With "spacing" as the main field, a bare 8 becomes {"spacing": 8}, while an object is used
    // as the component's fields unchanged.
    return Json::Object(
        {{"LayoutRect", Json::Object()}, {component, value.IsObject() ? value : Json::Object({{mainField, value}})}});
}

Json ExpandRow(PackContext&, const Json& value) {
    return Carrying("RowLayout", "spacing", value);
}

Json ExpandColumn(PackContext&, const Json& value) {
    return Carrying("ColumnLayout", "spacing", value);
}

Json ExpandGrid(PackContext&, const Json& value) {
    return Carrying("GridLayout", "cell", value);
}

Json ExpandPanel(PackContext&, const Json& value) {
    return Carrying("Image", "style", value);
}

Json ExpandLabel(PackContext&, const Json& value) {
    return Carrying("Label", "style", value);
}

Json ExpandText(PackContext&, const Json& value) {
    // Just a bare number is turned into text; an object's own `text` member passes as it is.
    return Carrying("Label", "text", value.IsNumber() ? Json(value.ToString()) : value);
}

/// A name in the icon font, or the path of a sprite. Without either the object is hidden: a widget's optional icon.
Json ExpandIcon(PackContext&, const Json& value) {
    Json image = value.IsObject() ? value : Json::Object({{"name", value}});
    const Json name = image.Take("name");
    image.Set("spriteOnly", true);
    if (name.IsNull()) {
        Json hidden = Carrying("Image", "sprite", image);
        // `active` stands beside the components, and the image keeps its other fields.
        hidden.Set("active", false);
        return hidden;
    }
    // The slash alone decides: "ui/close" is a path, "close" an icon.
    const bool isPath = name.AsText().find('/') != std::string::npos;
    Json sprite = isPath ? name : Json::Object({{"icon", name}});
    // The wrapper around an icon is a new value, so it takes over the origin of the name it was
    // made from.
    sprite.SetOrigin(name.Origin());
    image.Set("sprite", sprite);
    return Carrying("Image", "sprite", image);
}

void CheckShape(const SpriteShape& shape, const Json& where) {
    try {
        // The outline is dropped: the call is made for the exceptions it may throw, which are
        // rethrown with the place in the content.
        shape.ToOutline(Vector2::One);
    } catch (const std::exception& error) {
        throw JsonError(error.what(), where);
    }
}

Json CheckSprite(PackContext& context, const Json& sprite) {
    // A sprite's own `icon` is wrapped in a shape so that it passes the same check as the entries
    // of `shapes`.
    if (const Json& icon = sprite["icon"]; icon.IsText()) CheckShape({.icon = icon.AsText()}, icon);
    if (!sprite["shapes"].IsArray()) return sprite;
    for (const Json& shape : sprite["shapes"].Items()) CheckShape(context.Read<SpriteShape>(shape), shape);
    return sprite;
}

Json CheckLabel(PackContext&, const Json& label) {
    for (const char* key : {"font", "boldFont"}) {
        const Json& name = label[key];
        // A font that is left out, or is not text, passes without a lookup.
        if (name.IsText() && !Font::Find(name.AsText()))
            throw JsonError("the font '" + name.AsText() + "' is not installed", name);
    }
    return label;
}

} // namespace

PACK_SHORTHAND("rect", ExpandRect);
PACK_SHORTHAND("row", ExpandRow);
PACK_SHORTHAND("column", ExpandColumn);
PACK_SHORTHAND("grid", ExpandGrid);
PACK_SHORTHAND("panel", ExpandPanel);
PACK_SHORTHAND("label", ExpandLabel);
PACK_SHORTHAND("text", ExpandText);
PACK_SHORTHAND("icon", ExpandIcon);
PACK_VALUE_RULE(Sprite, CheckSprite);
PACK_VALUE_RULE(Label, CheckLabel);

} // namespace Engine
