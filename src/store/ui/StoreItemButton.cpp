/*
 * Fills a button from a bundle of items and remembers the bundle, which OnClick then passes to the
 * listeners. The first item alone decides the amount and the colours.
 */
#include "store/ui/StoreItemButton.h"

#include "data/items/ItemData.h"
#include "presentation/shell/UiKit.h"
#include "store/StoreItemPackData.h"

using namespace Engine;

DESCRIBE(StoreItemButton,
         FIELDS(_title, _picture, _frames, _softGroup, _hardGroup, _iapGroup, _costValues, _rewardValue),
         OPTIONAL(_storeItemPackData), METHODS(OnClick, Set))

std::string StoreItemButton::AmountText(int amount) {
    constexpr size_t GroupDigits = 3;
    std::string text = ToText(amount);
    // Only one blank is inserted: 950 stays as it is, 12500 becomes "12 500" and 1234567 becomes
    // "1234 567".
    if (text.size() > GroupDigits) text.insert(text.size() - GroupDigits, " ");
    return text;
}

void StoreItemButton::Set(Ref<StoreItemPackData> itemPackData) {
    for (const auto& group : {_softGroup, _hardGroup, _iapGroup}) group->SetActive(false);
    // Bundles of items are free, so their price reads 0 in coins.
    _softGroup->SetActive(true);
    const std::string price = ToText(StoreItemPackData::SoftCurrencyCost);
    for (const Ref<Label>& cost : _costValues) cost->SetText(price);

    // The bundle must hold at least one item.
    const StoreItemPackData::PackItem& first = itemPackData->Items().at(0);
    _rewardValue->SetText(AmountText(first.amount));
    // A single item needs no number, so an amount of 1 is hidden.
    SetShown(_rewardValue, first.amount > 1);
    // Other kinds of item leave the colours of the label and the frames untouched.
    if (const auto currency = first.item.As<CurrencyItemData>()) {
        _rewardValue->SetColor(currency->UiColor());
        for (const Ref<Image>& frame : _frames) frame->SetColor(currency->UiColor());
    }
    SetShown(_picture, itemPackData->Picture() != nullptr);
    if (itemPackData->Picture()) _picture->SetSprite(itemPackData->Picture());
    _title->SetText(itemPackData->Title());

    _storeItemPackData = itemPackData;
    if (const Ref<SceneObject> model = itemPackData->PictureModel())
        Instantiate(model, Placement{.parent = Ref(&GetObject()), .active = true});
}
