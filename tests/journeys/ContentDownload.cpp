/*
 * Downloads a bundle from the test back end through the download scene, in the background from
 * home, and ahead of a match. HasCachedBundle looks in the game's data folder to tell whether the
 * bundle was kept. The first two journeys begin with a damaged bundle, see it refused, then remove
 * the damaged file so that the same running game can fetch a good one.
 */
#include "support/DrivenGame.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace fs = std::filesystem;

namespace {

bool HasCachedBundle(const DrivenGame& game) {
    // The stem drops one extension, so a file at any depth counts if its name without that is the
    // built bundle's file name.
    return std::ranges::any_of(fs::recursive_directory_iterator(game.DataFolder()),
                               [](const fs::path& file) { return file.stem() == BuiltBundle().filename(); });
}

} // namespace

TEST(Journey, ContentDownload) {
    const TestBackend backend;
    const fs::path damaged = DamageBundle(backend);
    DrivenGame game({.scene = "Download", .backend = backend.PublicFolder()});
    game.Click("Download");
    game.WaitFor("The download failed. Check your connection and try again.");
    game.WaitForLog("CRC mismatch");
    game.WaitUntilGone("Cancel");
    game.Screenshot("damaged");
    EXPECT_FALSE(HasCachedBundle(game));

    fs::remove(damaged);
    game.Click("Download");
    game.WaitForValue("/DownloadAssetScreen/Bar:Slider.Value", 1);
    game.Play(0.5);
    game.Screenshot("progress");
    game.WaitFor("Downloaded");

    // With the bundle damaged again, a fresh download would fail, so "Already here" after the
    // restart means that the kept copy was used.
    DamageBundle(backend);
    game.Restart();
    game.Click("Download");
    game.WaitFor("Already here");
}

TEST(Journey, BackgroundDownload) {
    const TestBackend backend;
    const fs::path damaged = DamageBundle(backend);
    DrivenGame game({.backend = backend.PublicFolder(), .picture = DrivenGame::Picture::None});
    ReachHome(game, backend);
    game.WaitForLog("Error downloading background bundle: relay");

    fs::remove(damaged);
    game.WaitUntil("the arena is cached", [&] { return HasCachedBundle(game); }, 90);
}

TEST(Journey, MatchOnTheDownloadedArena) {
    const QuickMatches quick(1, 60);
    const TestBackend backend(1);
    DrivenGame game(OnlinePlayer(backend));
    ReachHome(game, backend);
    game.WaitUntil("the arena is cached", [&] { return HasCachedBundle(game); });
    BattleTogether(backend, {&game}, GameMode::TeamDeathMatch, "relay");
}
