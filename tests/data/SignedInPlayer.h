#pragma once
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/user/PrivateProfile.h"
#include "support/EngineTest.h"

inline UniqueId Id(std::string_view key) {
    return ContentKey::IdOf(key);
}

/// Changes a definition's calibration record for the rest of the test.
template <class Asset, class Change> void Recalibrate(Asset& asset, Change change) {
    auto record = asset.Info();
    change(record);
    asset.ReceiveData(std::move(record));
}

/// Notes the requests and analytics events of the player model, and answers every opening at once with `chestReward`.
struct RecordingServices final : PlayerServices {
    std::shared_ptr<User::PrivateProfile> SignedInPlayer() const override { return player; }
    Framework::TaskPtrOf<bool> StartUnlockingChestSlot(int slot) override;
    OpeningTask UnlockChestSlot(int, int, OnOpened onOpened) override { return Open("openearly", onOpened); }
    OpeningTask OpenChestSlot(int, OnOpened onOpened) override { return Open("open", onOpened); }
    OpeningTask OpenPendingChest(std::shared_ptr<PendingChest>, OnOpened onOpened) override {
        return Open("openpending", onOpened);
    }
    OpeningTask OpenDailyChest(OnOpened onOpened) override { return Open("opendaily", onOpened); }
    OpeningTask OpenFreeChest(OnOpened onOpened) override { return Open("openfree", onOpened); }
    void VisualizeItem(UniqueId) override { requests.emplace_back("visualize"); }
    void SoftCurrencyVar(int delta, int balance) override {
        events.push_back(fmt::format("soft {} to {}", delta, balance));
    }
    void HardCurrencyVar(int delta, int balance) override {
        events.push_back(fmt::format("hard {} to {}", delta, balance));
    }

    OpeningTask Open(const char* route, const OnOpened& onOpened);

    std::shared_ptr<User::PrivateProfile> player;
    std::shared_ptr<Reward> chestReward;
    std::vector<std::string> requests, events;
};

/// The shipped calibration, a stopped clock, and a player built from a login answer: 1000 coins, 100 gems, and one
/// loadout of the starter items.
class SignedInPlayer {
public:
    SignedInPlayer();
    ~SignedInPlayer();

    static std::shared_ptr<User::PrivateProfile> LogIn();
    template <class Change> static void ChangeRules(Change change) {
        Recalibrate(GameCatalog::Get().GetGameData(), change);
    }
    template <class Item> std::shared_ptr<Item> Owned(std::string_view key) const {
        return player->Inventory().GetItem<Item>(Id(key));
    }
    static void Wait(double seconds) { Clock::Advance(TimeSpan::FromSeconds(seconds)); }

    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    std::shared_ptr<User::PrivateProfile> player;
};

struct PlayerTest : testing::Test, SignedInPlayer {};
