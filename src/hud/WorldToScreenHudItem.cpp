/*
 * Describes four fields of the item to the field system and gives its four setters bodies that
 * hold nothing but NOT_BUILT with the method's own name, their arguments left unnamed.
 */
#include "hud/WorldToScreenHudItem.h"

#include "base/Fields.h"
#include "base/NotBuilt.h"

DESCRIBE(WorldToScreenHudItem, FIELDS(_visual, _minDistance, _maxDistance, _minScale))

void WorldToScreenHudItem::SetTarget(Ref<Engine::SceneObject>, bool) {
    NOT_BUILT("WorldToScreenHudItem::SetTarget");
}

void WorldToScreenHudItem::SetOffset(Vector3) {
    NOT_BUILT("WorldToScreenHudItem::SetOffset");
}

void WorldToScreenHudItem::SetObserver(Ref<Engine::SceneObject>) {
    NOT_BUILT("WorldToScreenHudItem::SetObserver");
}

void WorldToScreenHudItem::SetVisibleThroughWalls(bool) {
    NOT_BUILT("WorldToScreenHudItem::SetVisibleThroughWalls");
}
