#pragma once
#include "base/Event.h"
#include "data/FlagData.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/TabButton.h"
#include "presentation/shell/UiTypes.h"

/// A row of the country picker.
class CountryListItem final : public Engine::ListCell {
    ENGINE_COMPONENT(CountryListItem)

public:
    Event<Ref<FlagData>> EventItemClicked;

    void Setup(Ref<FlagData> data, bool selected);
    /// Bound to the row's button.
    void ItemSelected();

private:
    Ref<Engine::Label> _countryName;
    Ref<Engine::Image> _selected;
    Ref<FlagData> _data;
};

/// A continent's tab over the country list.
class CountryTabButton final : public TabButton<FlagData::Continent> {
    ENGINE_COMPONENT(CountryTabButton)
};

/// Every country, by name, with the one whose code is `Code` marked. It never closes itself.
class SelectCountry final : public Engine::Component,
                            public Engine::IListSource,
                            public ITabListener<FlagData::Continent> {
    ENGINE_COMPONENT(SelectCountry)

public:
    Event<Ref<FlagData>> EventFlagSelected;

    const std::string& Code() const { return _code; }
    void SetCode(std::string code) { _code = std::move(code); }
    const std::vector<Ref<FlagData>>& Countries() const { return _countries; }

    int GetNumberOfCells(Engine::RecyclingList& list) override;
    float GetCellViewSize(Engine::RecyclingList& list, int dataIndex) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;
    /// Every country stays listed, whichever continent is chosen.
    void SelectTab(FlagData::Continent) override {}
    void ItemClicked(Ref<FlagData> data);

    void OnCreated() override;
    void OnEnabled() override;

private:
    Ref<CountryListItem> _item;
    Ref<Engine::RecyclingList> _list;
    std::vector<Ref<FlagData>> _countries;
    std::string _code;
};
