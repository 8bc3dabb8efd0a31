#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine
class StorePackData;
class StoreItemPackData;

/// The button of a bundle of items: its picture, title, price and the first item's amount.
class StoreItemButton final : public Engine::Component {
    ENGINE_COMPONENT(StoreItemButton)

public:
    Event<Ref<StoreItemPackData>> OnButtonClicked;

    void Set(Ref<StoreItemPackData> itemPackData);
    void OnClick() { OnButtonClicked.Raise(_storeItemPackData); }

    /// "12 500": a blank before the last three digits of a number of more than three.
    static std::string AmountText(int amount);

private:
    Ref<Engine::Label> _title;
    Ref<Engine::Image> _picture;
    std::vector<Ref<Engine::Image>> _frames;
    Ref<Engine::SceneObject> _softGroup, _hardGroup, _iapGroup;
    std::vector<Ref<Engine::Label>> _costValues;
    Ref<Engine::Label> _rewardValue;
    Ref<StoreItemPackData> _storeItemPackData;
};
