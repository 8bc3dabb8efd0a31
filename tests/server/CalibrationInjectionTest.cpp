/*
 * Checks how game files get from the servers into the running game, using a scripted game server
 * that gives hashes and a test web server that gives file contents. The fixture first answers with
 * the checksums of the packaged files, so an injection finds nothing to download until Publish
 * changes the entry for "game". From then on the hash decides what is fetched, what is cached and
 * which stored name is accepted.
 */
#include "base/Files.h"
#include "base/Text.h"
#include "data/Calibration.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "engine/assets/Preferences.h"
#include "engine/system/UserFolders.h"
#include "server/ConnectedClient.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/calibration/MetagameDataConfig.h"
#include "server/calibration/MetagameInjector.h"

using namespace testing;

namespace {

struct CalibrationInjection : ConnectedClient {
    void SetUp() override {
        ConnectedClient::SetUp();
        for (const Calibration::File& file : Calibration::Files()) {
            // The keys are the names the client sends as fileName, since the responder below looks
            // them up with at(), which throws for a name not seeded here.
            hashes[std::string(file.name)] = MetagameDataConfig::GetChecksum(file.PackagedText());
        }
        server.respond = [this](const Json& request) {
            return Json::Object({{"hash", hashes.at(request["body"]["fileName"].AsText())}});
        };
    }

    /// Makes the servers offer a game file with this many chest slots, and gives its hash.
    std::string Publish(int slots) {
        Json game = Json::Parse(Calibration::Files().front().PackagedText());
        game.Find("chest")->Set("numberOfSlots", slots);
        // The checksum is taken over the same ToString text that is served. The one assignment
        // changes both the hash the server reports and the path of the file, so the two agree.
        const std::string hash = hashes["game"] = MetagameDataConfig::GetChecksum(game.ToString());
        web.Serve("/calibration/" + hash, game.ToString());
        return hash;
    }

    Framework::TaskPtr Inject(bool builtinOnly = false) {
        return Finished(app->GetComponent<MetagameInjector>()->StartInjection(builtinOnly));
    }
    int SlotsAfterInjection() {
        EXPECT_EQ(Inject()->ErrorMessage(), "");
        return GameCatalog::Rules().chest.numberOfSlots;
    }

    TestWebServer web;
    std::map<std::string, std::string> hashes;
};

TEST_F(CalibrationInjection, CurrentPackagedFilesCostNoDownload) {
    EXPECT_FALSE(Inject(true)->IsFaulted());
    EXPECT_THAT(server.requests, IsEmpty());
    EXPECT_FALSE(Inject()->IsFaulted());
    // A builtin-only injection asks the server nothing, so these requests all come from the
    // second, full injection.
    EXPECT_THAT(server.requests, SizeIs(11));
    EXPECT_THAT(web.Requests(), IsEmpty());
}

TEST_F(CalibrationInjection, AChangedFileIsDownloadedOnceAndReplacesTheCachedOne) {
    const auto cached = Engine::UserFolders::Cache() / Publish(7);
    EXPECT_EQ(SlotsAfterInjection(), 7);
    EXPECT_EQ(SlotsAfterInjection(), 7);
    EXPECT_THAT(web.Requests(), SizeIs(1));

    std::string bytes = Files::Read(cached);
    // Flipping one bit in the middle keeps the file's size, so the damage shows only in the
    // checksum. The injection then downloads again, which makes the second web request.
    bytes[bytes.size() / 2] ^= 1;
    Files::WriteAtomically(cached, bytes);
    EXPECT_EQ(SlotsAfterInjection(), 7);
    EXPECT_THAT(web.Requests(), SizeIs(2));

    Publish(8);
    EXPECT_EQ(SlotsAfterInjection(), 8);
    EXPECT_FALSE(exists(cached));
}

TEST_F(CalibrationInjection, ADamagedOrMissingDownloadFailsAndIsNotCached) {
    const std::string hash = Publish(7);
    web.Serve("/calibration/" + hash, "{}");
    EXPECT_THAT(Inject()->ErrorMessage(), HasSubstr("does not match its hash"));
    web.Serve("/calibration/" + hash, "", 404);
    EXPECT_THAT(Inject()->ErrorMessage(), AllOf(StartsWith("CDN download failed "), EndsWith(" code: 404")));
    // The key is "MetagameSumSaveKey" followed by the file name "game". It must stay unset after a
    // failure, or a bad download would count as cached.
    EXPECT_FALSE(Engine::Preferences::Has("MetagameSumSaveKeygame"));

    Publish(7);
    EXPECT_EQ(SlotsAfterInjection(), 7);
}

TEST_F(CalibrationInjection, OnlyAHashBecomesAFileName) {
    const auto precious = Engine::UserFolders::Cache() / "precious";
    Files::WriteAtomically(precious, "kept");
    // The stored text names the cached file that a new download replaces and deletes. "precious"
    // is a real file there but no hash, so it has to survive.
    Engine::Preferences::SetText("MetagameSumSaveKeygame", "precious");
    Publish(7);
    EXPECT_EQ(SlotsAfterInjection(), 7);

    // This path of 3 + 37 = 40 characters stands where a hash belongs. The web count stays at 1,
    // from the good download above, so it is turned down before anything is fetched.
    hashes["game"] = "../" + std::string(37, 'a');
    EXPECT_TRUE(Inject()->IsFaulted());
    EXPECT_THAT(web.Requests(), SizeIs(1));
    EXPECT_TRUE(exists(precious));
}

TEST_F(CalibrationInjection, ReportsTheCodeOfTheFirstFileInOrder) {
    // Without a responder both requests stay open, and the second can be refused before the first.
    // The error still comes from the first file in order, ZRV-412, not from the first refusal to
    // arrive.
    server.respond = nullptr;
    const auto injection = app->GetComponent<MetagameInjector>()->StartInjection(false);
    const Json first = server.NextRequest();
    server.Refuse(server.NextRequest(), R"({"code": "ZRV-500"})"_json);
    server.Refuse(first, R"({"code": "ZRV-412"})"_json);
    EXPECT_EQ(Finished(injection)->ErrorMessage(), "ZRV-412");
    EXPECT_FALSE(WasLogged("Unobserved"));
}

TEST_F(CalibrationInjection, TheMatchServerAsksThroughItsOwnClient) {
    Connect(*app->GetComponent<DedicatedServerHandlerClient>());
    EXPECT_FALSE(Inject()->IsFaulted());
    EXPECT_EQ(server.requests.at(0)["route"], "game.metagameHandler.metagamehash");
}

} // namespace
