#pragma once
#include "data/store/StorePackData.h"
#include "progression/leagues/Rankings.h"

/// Listens to the pack-category and ranking-region tabs under it, which no screen listens to, and says which was
/// chosen last; each group marks its chosen tab.
class TabReadout final : public Engine::Component,
                         public ITabListener<StorePackData::PackCategory>,
                         public ITabListener<RankSwitch::Region> {
    ENGINE_COMPONENT(TabReadout)

public:
    void SelectTab(StorePackData::PackCategory category) override;
    void SelectTab(RankSwitch::Region region) override;
    const std::string& Chosen() const { return _chosen; }

private:
    template <class Tab, class Value> void Choose(Value value, std::string text);

    Ref<Engine::Label> _readout;
    std::string _chosen;
};
