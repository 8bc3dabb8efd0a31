/*
 * Joins two sources into one thing that can be bought. The asset's own fields say how a pack looks
 * and which category it is in, while its price and reward come from the `PackInfo` record that it
 * receives. The purchasing code sees only the `IBuyable` side.
 */
#pragma once
#include "data/Definition.h"
#include "data/InjectReceiver.h"
#include "data/rewards/Reward.h"
#include "data/store/Purchasing.h"

/// A pack's calibration record.
struct PackInfo {
    DESCRIBED(PackInfo)
    Purchasing::BuyableInfo buyInfo;
    Reward reward;
};

/// Something that the store sells: currency, a chest, a skin, a subscription, or the contents of an offer.
class StorePackData final : public Definition,
                            public Purchasing::IBuyable,
                            public ITitled,
                            public InjectReceiver<PackInfo> {
    DESCRIBED(StorePackData)

public:
    using PackInfo = ::PackInfo;
    enum class PackCategory { Soft, Hard, Chest, Offer, NameChange, Subscription, Loadout, SubmissionTest, WeaponSkin };

    // Answers for `IBuyable` with the definition's id; the qualified call keeps it from calling
    // itself.
    UniqueId GetUniqueId() const override { return Definition::GetUniqueId(); }
    ProfileChanges Rewards() const override { return Info().reward.Rewards(); }
    // The price is not copied: the reference leads into the record and is good only as long as
    // that is.
    const Purchasing::BuyableInfo& BuyInfo() const override { return Info().buyInfo; }

    PackCategory Category() const { return _category; }
    std::string Title() const override { return Localized(_titleKey); }
    std::string Description() const { return Localized(_descriptionKey); }
    Ref<Engine::Sprite> Picture() const { return _picture; }
    Ref<Engine::SceneObject> PictureModel() const { return _pictureModel; }
    /// Which fly-in plays when it is bought.
    int UIRewardAnimationIndex() const { return _uiRewardAnimationIndex; }

private:
    // Described as optional, like the pictures, so a pack may come without them.
    Ref<Vexlo::Modules::LocalizationKey> _titleKey, _descriptionKey;
    Ref<Engine::Sprite> _picture;
    Ref<Engine::SceneObject> _pictureModel;
    // A pack with no category set counts as `Soft`.
    PackCategory _category = PackCategory::Soft;
    int _uiRewardAnimationIndex = 0;
};

ENUM_NAMES(StorePackData::PackCategory, Soft, Hard, Chest, Offer, NameChange, Subscription, Loadout, SubmissionTest,
           WeaponSkin)
