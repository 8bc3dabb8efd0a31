/*
 * Fills a recycling list with the countries in name order and marks the one whose code was set.
 * The list asks for the row count, row height and rows, and a click travels from the row's event
 * through ItemClicked to EventFlagSelected. The code has to be set before the picker is enabled
 * for the list to open near the marked row.
 */
#include "social/clans/SelectCountry.h"

#include "app/App.h"
#include "data/GameData.h"
#include "engine/ui/ScrollView.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(CountryListItem, FIELDS(_countryName, _selected), METHODS(ItemSelected))
DESCRIBE(CountryTabButton)
DESCRIBE(SelectCountry, FIELDS(_item, _list))

void CountryListItem::Setup(Ref<FlagData> data, bool selected) {
    _data = data;
    SetText(_countryName, Text::ToUpper(data->DisplayName()));
    SetShown(_selected, selected);
}

void CountryListItem::ItemSelected() {
    if (EventItemClicked.Count() > 0) EventItemClicked.Raise(_data);
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonGeneral();
}

void SelectCountry::OnCreated() {
    _list->SetSource(Ref<IListSource>(this));
    _countries = App::GetGameData().Countries();
    // Null entries must go first, as the sort and the later lookups dereference every entry.
    std::erase(_countries, Ref<FlagData>());
    std::ranges::stable_sort(_countries, [](const Ref<FlagData>& a, const Ref<FlagData>& b) {
        return Text::Collate(a->DisplayName(), b->DisplayName()) < 0;
    });
}

void SelectCountry::OnEnabled() {
    const auto marked = std::ranges::find(_countries, _code, &FlagData::Code);
    // With 200 countries and the mark at index 10, the list starts at 7 / 200 = 0.035. With no
    // match, -1 leads to -4 / 200, below the range.
    const int index = marked == _countries.end() ? -1 : static_cast<int>(marked - _countries.begin());
    // The marked country shows about three rows below the top; the list clamps what lies outside its range.
    if (_list->GetScrollView() && !_countries.empty())
        _list->Reload(static_cast<float>(index - 3) / static_cast<float>(_countries.size()));
}

int SelectCountry::GetNumberOfCells(RecyclingList&) {
    return static_cast<int>(_countries.size());
}

float SelectCountry::GetCellViewSize(RecyclingList&, int) {
    return Require(LayoutRect::On(_item->GetObject())).WantedSize(Axis::Vertical);
}

Ref<ListCell> SelectCountry::GetCellView(RecyclingList& list, int dataIndex, int) {
    const Ref<CountryListItem> row = list.TakeCell(_item);
    const Ref<FlagData> country = _countries.at(dataIndex);
    row->Setup(country, country->Code() == _code);
    row->GetObject().SetLocalScale(Vector3::One);
    row->GetObject().SetActive(true);
    // A reused row may still hold the handler from its last use, and one click would then be
    // reported twice.
    row->EventItemClicked.Clear();
    row->EventItemClicked.Add(this, &SelectCountry::ItemClicked);
    return row;
}

void SelectCountry::ItemClicked(Ref<FlagData> data) {
    if (EventFlagSelected.Count() > 0) EventFlagSelected.Raise(data);
}
