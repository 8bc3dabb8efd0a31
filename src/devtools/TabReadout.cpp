/*
 * Both SelectTab overloads pass through one template, which marks the matching tab and writes the
 * choice to the label.
 */
#include "devtools/TabReadout.h"

#include "base/Enum.h"
#include "base/Fields.h"
#include "engine/ui/Label.h"
#include "store/ui/PacksTabButton.h"

DESCRIBE(TabReadout, FIELDS(_readout), PROPERTIES(Chosen))

template <class Tab, class Value> void TabReadout::Choose(Value value, std::string text) {
    // Visits only tabs of the given type, so choosing a region leaves the marked pack tab alone,
    // while the text is shared and replaced.
    for (const Ref<Tab>& tab : GetObject().GetComponentsInChildren<Tab>()) tab->Selected(tab->Category() == value);
    _chosen = std::move(text);
    _readout->SetText(_chosen);
}

void TabReadout::SelectTab(StorePackData::PackCategory category) {
    Choose<PacksTabButton>(category, "Packs: " + EnumName(category));
}

void TabReadout::SelectTab(RankSwitch::Region region) {
    Choose<RankingRegionTabButton>(region, "Rankings: " + EnumName(region));
}
