// Each process of the game dies at the worst moment, as a crash or a power cut would end it: the client in the middle
// of a purchase, the back end in the middle of a chest opening and just after a purchase, the match server in the
// middle of a match and the chat broker in the middle of a chat. What was confirmed stays, nothing is paid twice, the
// player gets back to the home screen, and no process is left behind. The back end is its test build, which holds a
// request just before or just after its commit, so that a death lands on each side of it.
#include "base/Files.h"
#include "base/Text.h"
#include "core/UniqueId.h"
#include "core/networking/SecureNetworking.h"
#include "core/services/RemoteConfigData.h"
#include "engine/system/UserFolders.h"
#include "platform/TokenStore.h"
#include "platform/backend/BackendFolder.h"
#include "server/api/Routes.h"
#include "server/calibration/MetagameDataConfig.h"
#include "support/DrivenGame.h"
#include "support/EngineTest.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

#include <csignal>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr double ReconnectDeadline = 90;

struct ProcessInfo {
    int id, parent;
    char state;
    std::string command;
};

std::vector<ProcessInfo> AllProcesses() {
    std::vector<ProcessInfo> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        const auto stat = Files::TryRead(entry.path() / "stat");
        // The name of the program is in brackets, and may hold spaces and brackets of its own.
        const size_t nameEnd = stat ? stat->rfind(')') : std::string::npos;
        if (nameEnd == std::string::npos || nameEnd + 4 > stat->size()) continue;
        const std::vector<std::string> fields = Text::Split(stat->substr(nameEnd + 2), ' ');
        std::string command = Files::TryRead(entry.path() / "cmdline").value_or("");
        std::ranges::replace(command, '\0', ' ');
        all.push_back({std::stoi(name), std::stoi(fields.at(1)), fields.at(0).at(0), command});
    }
    return all;
}

/// The processes that descend from this one, at any depth.
std::vector<ProcessInfo> Descendants(int ancestor) {
    const std::vector<ProcessInfo> all = AllProcesses();
    std::vector<ProcessInfo> found;
    std::set<int> family{ancestor};
    for (bool grew = true; grew;) {
        grew = false;
        for (const ProcessInfo& process : all)
            if (family.contains(process.parent) && family.insert(process.id).second) {
                found.push_back(process);
                grew = true;
            }
    }
    return found;
}

/// A descendant whose command holds the text, once one runs.
int WaitForDescendant(int ancestor, std::string_view program, const std::set<int>& besides = {}) {
    for (auto deadline = std::chrono::steady_clock::now() + 120s; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
        std::vector<int> matching;
        for (const ProcessInfo& process : Descendants(ancestor))
            if (process.command.find(program) != std::string::npos && process.state != 'Z' &&
                !besides.contains(process.id))
                matching.push_back(process.id);
        if (!matching.empty()) return matching.front();
    }
    ADD_FAILURE() << "no " << program << " runs below process " << ancestor;
    return 0;
}

void Remember(std::set<int>& seen, int ancestor) {
    seen.insert(ancestor);
    for (const ProcessInfo& process : Descendants(ancestor)) seen.insert(process.id);
}

/// Those of the processes that still run, once each has had some seconds to end.
std::vector<std::string> Survivors(const std::set<int>& seen) {
    std::vector<std::string> alive;
    for (auto deadline = std::chrono::steady_clock::now() + 30s;; std::this_thread::sleep_for(100ms)) {
        alive.clear();
        for (const ProcessInfo& process : AllProcesses())
            if (seen.contains(process.id) && process.state != 'Z')
                alive.push_back(std::to_string(process.id) + " " + process.command);
        if (alive.empty() || std::chrono::steady_clock::now() > deadline) return alive;
    }
}

/// The player's access token, which is also the chat broker's password, read from the client's data folder as the
/// client itself reads it.
std::string AccessToken(const DrivenGame& game, const TestBackend& backend) {
    Engine::UserFolders::Use(game.DataFolder());
    Platform::BackendFolder::Join(backend.PublicFolder());
    return Platform::TokenStore::Read().value_or("");
}

/// Every secret that the run used, in each form that a log could show it in.
std::vector<std::string> Secrets(const std::string& token) {
    using Vexlo::Modules::RemoteConfigModule::RemoteConfigData;
    const auto& access = RemoteConfigData::Data().Access;
    std::vector<std::string> secrets{token, Vexlo::Modules::SecureNetworkingData::Data().clientCertificatePassword,
                                     MetagameDataConfig::Data().CachePassword(), access.productionPassword,
                                     access.stagingPassword};
    if (const auto id = UniqueId::TryParse(token)) secrets.push_back(Text::Replace(id->ToString(), "-", ""));
    std::erase_if(secrets, [](const std::string& secret) { return secret.size() < 6; });
    return secrets;
}

/// The logs of every process of the run: the clients', the back ends', the match servers' and the broker's.
std::vector<std::string> LeakedSecrets(const std::vector<std::string>& secrets) {
    std::vector<std::string> leaks;
    for (const std::filesystem::path& root : {TestFolder(), ShotsFolder()})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().string().find(".log") == std::string::npos) continue;
            const std::string log = Files::Read(entry.path());
            for (const std::string& secret : secrets)
                if (log.find(secret) != std::string::npos)
                    leaks.push_back(entry.path().filename().string() + " holds a secret of length " +
                                    std::to_string(secret.size()));
        }
    return leaks;
}

int Gems(const TestBackend& backend) {
    const std::string wallet = backend.Admin("wallet all");
    return std::stoi(wallet.substr(wallet.find("hard ") + 5));
}

void DismissOffers(DrivenGame& game) {
    game.Play(1.5);
    while (game.Shows("/OfferPopup/Window")) {
        game.Click("/OfferPopup/Window/Top/Close");
        game.Play(1);
    }
}

void BackHome(DrivenGame& game, double deadline = ReconnectDeadline) {
    game.WaitForValue("AppStateManager.CurrentState", "Home", deadline);
    game.WaitUntilGone("Connecting", deadline);
    DismissOffers(game);
}

/// From home, through the store, to the device's own confirmation of the first pack of gems. Gives the gems in it.
int AskForGems(DrivenGame& game) {
    const std::string pack = "/PackScreen/Content/Scroll/Viewport/Content/Gems/Rows/PackRow";
    game.Click("/TopBar/Content/Balances/Gems");
    game.WaitFor("/PackScreen/Content");
    game.ScrollTo("/PackScreen/Content/Scroll", pack);
    std::string reward = game.TextOf(pack + "/Reward");
    std::erase_if(reward, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    game.Click(pack);
    game.WaitFor("TEST PURCHASE");
    return std::stoi(reward);
}

/// Long enough for a process to be killed while a request is held, and short enough not to hold up the journey.
constexpr std::chrono::milliseconds Held = 5s;
/// What the rules make opening a steel chest that has not begun to unlock cost: its unlock time of 10,800 seconds at
/// 360 seconds a gem, and the coins that it holds in the first league.
constexpr int SteelChestPrice = 30, SteelChestLeastCoins = 60, SteelChestMostCoins = 90;

int Coins(const TestBackend& backend) {
    const std::string wallet = backend.Admin("wallet all");
    return std::stoi(wallet.substr(wallet.find("soft ") + 5));
}

/// Kills the back end, starts it again and waits until the client has its home screen back.
void RestartBackendUnder(DrivenGame& game, TestBackend& backend, std::set<int>& seen) {
    backend.Process().Kill();
    backend.Restart();
    Remember(seen, backend.Process().Id());
    game.WaitUntil(
        "the game to settle",
        [&] {
            return game.Read<std::string>("AppStateManager.CurrentState") == "Home" && !game.Shows("Connecting") &&
                   !game.Shows("Can't reach the server");
        },
        ReconnectDeadline);
    game.Restart();
    BackHome(game);
}

void KillProcess(int id) {
    ASSERT_GT(id, 0);
    ASSERT_EQ(kill(id, SIGKILL), 0);
}

} // namespace

TEST(Journey, Crash) {
    const QuickMatches quick(1, 240);
    std::set<int> seen;
    std::string token;
    {
        TestBackend backend(1, {}, true);
        DrivenGame game({.backend = backend.PublicFolder(), .realTime = true});
        ReachHome(game, backend);
        DismissOffers(game);
        Remember(seen, backend.Process().Id());

        // The client dies as the player pays, while the payment service signs her receipt: nothing was delivered.
        const int before = Gems(backend);
        int pack = 0;
        const auto payAndDieDuring = [&](std::string_view route) {
            pack = AskForGems(game);
            backend.HoldAtCommit(route, Held);
            game.Click("PAY");
            backend.WaitUntilHeld(route, "before");
            Remember(seen, game.ProcessId());
            game.Kill();
            game.Restart();
            BackHome(game);
        };
        payAndDieDuring(MetagameRoutes::PayRoute);
        EXPECT_EQ(Gems(backend), before) << "gems were delivered without a receipt";

        // It dies again while the back end delivers the gems: they arrive, once, though the client never heard.
        payAndDieDuring(MetagameRoutes::DeliverPurchaseRoute);
        const int afterCrash = Gems(backend);
        EXPECT_EQ(afterCrash, before + pack);
        game.Screenshot("after-client-crash");

        // Paying again brings one pack more, exactly once. The back end dies as soon as it has confirmed; the gems
        // stay.
        AskForGems(game);
        game.Click("PAY");
        game.WaitUntil("the gems to arrive", [&] { return Gems(backend) == afterCrash + pack; });
        backend.Process().Kill();
        game.WaitFor("Can't reach the server", ReconnectDeadline);
        backend.Restart();
        Remember(seen, backend.Process().Id());
        game.WaitUntilGone("Can't reach the server", ReconnectDeadline);
        EXPECT_EQ(Gems(backend), afterCrash + pack);
        game.Restart();
        BackHome(game);
        EXPECT_EQ(Gems(backend), afterCrash + pack) << "a purchase was delivered twice";

        // The back end dies as it opens a chest early, before the opening is committed: neither the chest nor the
        // gems have gone.
        game.Quit();
        backend.Admin("grant all chest/steel 1");
        game.Restart();
        BackHome(game);
        game.WaitForValue("/Slot0:BoxSlot.Look", "Idle");
        const int gemsBeforeOpening = Gems(backend), coinsBeforeOpening = Coins(backend);
        const auto openEarly = [&](std::string_view moment) {
            backend.HoldAtCommit(MetagameRoutes::UnlockChestSlotRoute, Held);
            game.Click("/Slot0");
            game.Click("/BoxInfoPopup/OpenNow");
            backend.WaitUntilHeld(MetagameRoutes::UnlockChestSlotRoute, moment);
            RestartBackendUnder(game, backend, seen);
        };
        openEarly("before");
        EXPECT_EQ(game.Read<std::string>("/Slot0:BoxSlot.Look"), "Idle");
        EXPECT_EQ(Gems(backend), gemsBeforeOpening);
        EXPECT_EQ(Coins(backend), coinsBeforeOpening);
        game.Screenshot("after-back-end-crash");

        // It dies again just after the commit, before it answers: the chest is opened and paid for, once.
        openEarly("after");
        EXPECT_EQ(game.Read<std::string>("/Slot0:BoxSlot.Look"), "Empty");
        EXPECT_EQ(Gems(backend), gemsBeforeOpening - SteelChestPrice);
        EXPECT_THAT(Coins(backend) - coinsBeforeOpening,
                    testing::AllOf(testing::Ge(SteelChestLeastCoins), testing::Le(SteelChestMostCoins)));
        game.Screenshot("after-back-end-crash-committed");

        // The match server dies in the middle of a match: the player is sent home, and the back end starts another.
        Remember(seen, backend.Process().Id());
        const int matchServer = WaitForDescendant(backend.Process().Id(), "gravik-match-server");
        BattleFromHome(game);
        Deploy(game);
        game.Play(2);
        game.Screenshot("in-match");
        KillProcess(matchServer);
        BackHome(game, 120);
        game.Screenshot("after-match-server-crash");
        const int nextMatchServer = WaitForDescendant(backend.Process().Id(), "gravik-match-server", {matchServer});
        EXPECT_NE(nextMatchServer, matchServer);

        // The chat broker dies while the chat is open: the back end starts it again and the chat reconnects.
        game.Click("/TopBar/Chat");
        game.WaitFor("Chat rules");
        game.Click("/InfoPopupBig/Ok");
        game.WaitForValue("ChatController.IsConnected", true, ReconnectDeadline);
        const int broker = WaitForDescendant(backend.Process().Id(), "mosquitto");
        KillProcess(broker);
        game.WaitForValue("ChatController.IsConnected", false, ReconnectDeadline);
        WaitForDescendant(backend.Process().Id(), "mosquitto", {broker});
        game.WaitForValue("ChatController.IsConnected", true, ReconnectDeadline);
        game.WaitUntilGone("/ChatPopup/Reconnecting", ReconnectDeadline);
        game.Screenshot("after-broker-crash");

        Remember(seen, backend.Process().Id());
        Remember(seen, game.ProcessId());
        token = AccessToken(game, backend);
    }

    // A client that runs its own back end takes it, and all that it started, with it when it is killed.
    {
        DrivenGame own({.name = "own"});
        own.WaitForLog("Profile Loaded", ReconnectDeadline);
        WaitForDescendant(own.ProcessId(), "mosquitto");
        WaitForDescendant(own.ProcessId(), "gravik-match-server");
        Remember(seen, own.ProcessId());
        EXPECT_GE(seen.size(), 8u);
        own.Kill();
    }
    const std::vector<std::string> left = Survivors(seen);
    EXPECT_TRUE(left.empty()) << "left behind:\n" << Text::Join(left, "\n");

    // No log of the whole run, crashes included, shows a token or a password.
    ASSERT_TRUE(UniqueId::TryParse(token)) << "the client kept no token";
    const std::vector<std::string> leaks = LeakedSecrets(Secrets(token));
    EXPECT_TRUE(leaks.empty()) << Text::Join(leaks, "\n");
}
