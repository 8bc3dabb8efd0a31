#pragma once
#include "core/UniqueId.h"
#include "engine/scene/Component.h"

class BaseItem;
class MetagameHandlerClient;

namespace Purchasing {
class Order;
}
namespace User {
class PrivateProfile;
enum class LoadoutSlots;
} // namespace User

/// Tells the game server of each change that the menus make to the profile. It never waits for an answer, and in
/// offline play it sends nothing.
class MetagameServerSync final : public Engine::Component {
    ENGINE_COMPONENT(MetagameServerSync)

public:
    /// After every login.
    void Initialize(Ref<MetagameHandlerClient> client, std::shared_ptr<User::PrivateProfile> profile);

    void OnStarted() override;

private:
    bool IsOnline() const;
    void NicknameChange(const std::string& nickname);
    void OrderStateChange(const Purchasing::Order& order);
    void SendPurchase(const Purchasing::Order& order);
    void ItemEquipped(const BaseItem& item);
    void FinishedTutorialStep(UniqueId step);
    void ItemEquippedInLoadout(const BaseItem& item, int loadout, User::LoadoutSlots slot, int swappedWithLoadout);

    Ref<MetagameHandlerClient> _metagameClient;
    std::shared_ptr<User::PrivateProfile> _profile;
};
