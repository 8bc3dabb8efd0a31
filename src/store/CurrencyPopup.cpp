/*
 * Picks up to two neighbouring packs from the catalogue and fills the popup's three list entries
 * with them. Setup sets the heading, asks Propose for the packs, and shows or hides each entry by
 * what came back. Propose compares packs through AmountOf, so the category decides which currency
 * counts.
 */
#include "store/CurrencyPopup.h"

#include "base/Fields.h"
#include "data/GameCatalog.h"
#include "presentation/shell/UiKit.h"
#include "store/ui/PackListItem.h"

using PackCategory = StorePackData::PackCategory;

DESCRIBE(CurrencyPopup, FIELDS(_minimumPack, _bestPack, _badPack, _title, _softTitle, _hardTitle, _softIcon, _hardIcon))

int CurrencyPopup::AmountOf(const StorePackData& pack, PackCategory category) {
    const Reward& reward = pack.Info().reward;
    return category == PackCategory::Hard ? reward.Hard() : reward.Soft();
}

CurrencyPopup::Proposal CurrencyPopup::Propose(PackCategory category, int minCost) {
    std::vector<Ref<StorePackData>> packs;
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs())
        if (pack->Category() == category && pack->BuyInfo().IsIap()) packs.push_back(pack);
    // This has to come before size() - 1 is used, which would wrap round for an empty list.
    if (packs.empty()) return {};

    // The smallest that covers the shortfall; the largest when none does. An earlier pack wins a tie.
    size_t selected = packs.size() - 1;
    // With packs of 100, 500 and 1200 and a shortfall of 300, the search starts from 1200 and
    // settles on 500, so 500 and 1200 are proposed. A shortfall of 2000 leaves 1200 selected, and
    // it goes out alone as `best`.
    for (size_t index = 0; index < packs.size(); ++index) {
        const int amount = AmountOf(*packs[index], category);
        if (amount >= minCost && amount < AmountOf(*packs[selected], category)) selected = index;
    }
    if (selected == packs.size() - 1) return {nullptr, packs[selected]};
    return {packs[selected], packs[selected + 1]};
}

void CurrencyPopup::Setup(PackCategory category, int minCost) {
    if (category == PackCategory::Hard || category == PackCategory::Soft) {
        const bool hard = category == PackCategory::Hard;
        _title->SetText((hard ? _hardTitle : _softTitle)->GetLocalized());
        _hardIcon->SetActive(hard);
        _softIcon->SetActive(!hard);
    }
    const Proposal proposal = Propose(category, minCost);
    // Without any pack to propose, the popup says only what is missing.
    SetShown(_minimumPack, proposal.minimum != nullptr);
    SetShown(_bestPack, proposal.best != nullptr);
    // Both entries show the same pack, and only the flag given to their Setup differs.
    SetShown(_badPack, proposal.best != nullptr);
    if (proposal.minimum) _minimumPack->Setup(proposal.minimum, false);
    if (!proposal.best) return;
    _bestPack->Setup(proposal.best, false);
    _badPack->Setup(proposal.best, true);
}
