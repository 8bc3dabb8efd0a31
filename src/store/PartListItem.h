/*
 * Declares a scene component for one weapon part, with an event that tells listeners when it is
 * selected.
 */
#pragma once
#include "base/Event.h"
#include "base/NotBuilt.h"
#include "data/items/ItemKinds.h"
#include "engine/scene/Component.h"

class WeaponDataItem;

/// One part of a weapon in the armoury's parts panel.
class PartListItem final : public Engine::Component {
    ENGINE_COMPONENT(PartListItem)

public:
    // Carries the item itself, so one listener can serve several items and tell them apart.
    Event<Ref<PartListItem>> EventItemSelected;

    void Setup(const std::shared_ptr<WeaponDataItem>&, WeaponPartIdentifier) { NOT_BUILT("PartListItem::Setup"); }
    void Selected(bool) { NOT_BUILT("PartListItem::Selected"); }
    WeaponPartIdentifier Current() const {
        NOT_BUILT("PartListItem::Current");
        return WeaponPartIdentifier::unknown;
    }
};
