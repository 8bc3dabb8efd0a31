/*
 * Drives a game client against a test back end through login, a changed calibration file, the quit
 * prompt and three interruptions: a killed server, maintenance and a demanded update. Steps change
 * the back end first and then wait for the client to show it, so their order matters. The client
 * must recover from the first two interruptions while running; after the update prompt it is
 * restarted.
 */
#include "base/Files.h"
#include "core/utils/Hashes.h"
#include "data/Calibration.h"
#include "support/DrivenGame.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace {

constexpr double MaintenanceRetrySeconds = 30;

// Searches subfolders too and takes the first entry of that name; nullopt means that none exists.
std::optional<std::filesystem::file_time_type> WrittenAt(const std::filesystem::path& folder, const std::string& name) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name) return entry.last_write_time();
    return std::nullopt;
}

} // namespace

TEST(Journey, Login) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder()});
    game.Screenshot("splash");
    ReachHome(game, backend);
    const std::string players = backend.Admin("players");
    EXPECT_EQ(std::ranges::count(players, '-'), 4) << "one id was expected in: " << players;

    // The extra space leaves the JSON's meaning alone but changes its SHA-1, the name under which
    // the client's copy is looked up.
    const std::string changed = Calibration::Files().front().PackagedText() + " ";
    Files::WriteAtomically(backend.DataFolder() / "calibration" / "game.json", changed);
    backend.Restart();
    game.Restart();
    WaitForHome(game);
    const auto downloadedAt = WrittenAt(game.DataFolder(), Utils::CalculateSha1Hash(changed));
    ASSERT_TRUE(downloadedAt);

    // The content is unchanged this time, so an equal write time shows that the copy was kept and
    // not written again.
    game.Restart();
    WaitForHome(game);
    EXPECT_TRUE(WrittenAt(game.DataFolder(), Utils::CalculateSha1Hash(changed)) == downloadedAt);

    game.Press(Engine::Key::Escape);
    game.Locate("Yes");
    game.Screenshot("quit");
    game.Click("No");
    game.WaitUntilGone("Quit the game?");
}

TEST(Journey, Reconnect) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder()});
    ReachHome(game, backend);

    backend.Process().Kill();
    game.WaitFor("Can't reach the server");
    game.Screenshot("no-server");
    backend.Restart();
    game.WaitUntilGone("Can't reach the server");
    game.WaitForValue("App.IsPlayerAuthenticated", true);

    backend.Admin("mode maintenance");
    game.WaitFor("Maintenance");
    game.Play(0.5);
    game.Screenshot("maintenance");
    backend.Admin("mode open");
    game.WaitForValue("App.IsPlayerAuthenticated", true, 2 * MaintenanceRetrySeconds);
    game.WaitUntilGone("Reconnecting");
    EXPECT_FALSE(game.Shows("Maintenance"));

    backend.Admin("mode update-needed");
    game.Locate("Update");
    game.Screenshot("update");
    backend.Admin("mode open");
    game.Restart();
    WaitForHome(game);
}
