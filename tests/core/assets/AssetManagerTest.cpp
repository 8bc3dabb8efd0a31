/*
 * Checks the loading of asset bundles from the package, a web server, the download cache and a
 * local folder. SetUp spawns the manager, loads the packaged catalogue and puts each bundle on the
 * test server; tests then ask for assets by id, wait with Outcome, and compare the recorded events
 * with what should have been downloaded or read. Replacing the served bytes, the catalogue or the
 * repository provider brings about the failures and updates. The last test uses the game's own
 * maps instead of this fixture.
 */
#include "core/assets/AssetManager.h"

#include "base/Files.h"
#include "base/JsonMapping.h"
#include "data/MapSceneData.h"
#include "engine/assets/Archive.h"
#include "engine/assets/BundleCache.h"
#include "engine/scene/Time.h"
#include "engine/system/LowMemory.h"
#include "match/manager/MatchManager.h"
#include "platform/TestServers.h"
#include "platform/backend/BackendFolder.h"
#include "platform/http/WebRequest.h"
#include "support/EngineTest.h"
#include "support/OfflineMenu.h"

using namespace AssetSystem;
using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

using BundleInfo = AssetsData::AssetBundleInfo;
using LoadTask = std::shared_ptr<BundlesLoadTask>;

/// The scenes A, B and C are each in a bundle of their own, which a web server holds; Home and a panel are in the
/// package.
class Assets : public testing::Test {
protected:
    void SetUp() override {
        UseContent({{"bundles.yaml", "{a: [a/], b: [b/], c: [c/]}"},
                    {"home.yaml", "scene: Home"},
                    {"widgets/panel.yaml", "{name: Panel, children: [{name: Frame}]}"},
                    {"a/map.yaml", "scene: A"},
                    {"a/crate.yaml", "{name: Crate, children: [{name: Lid}, {name: Lock}]}"},
                    {"b/map.yaml", "scene: B"},
                    {"c/map.yaml", "scene: C"}});
        // The manager has to exist before a catalogue is asked for: without one, loads fail with
        // "Not ready".
        manager = Spawn<AssetManager>();
        AssetManager::SetRepositoryProvider([this] { return server.Url(); });
        // An event reads like "a downloaded behind": the bundle, where its bytes came from, and
        // whether it was a background download.
        AssetManager::AssetBundleLoaded.Add(manager.Get(), [this](const std::string& name, const LoadStats& stats) {
            events.push_back(name + (stats.IsDownload ? " downloaded" : " read") +
                             (stats.IsBackground ? " behind" : ""));
        });
        AssetManager::AssetBundleDownloadError.Add(
            manager.Get(), [this](const std::string& name, const LoadStats&, const std::exception_ptr&) {
                events.push_back(name + " failed");
            });

        const AssetsDataId id = AssetsDataId::LoadFromResources();
        // An empty text means success, so the catalogue must be in place before any test asks for
        // a bundle.
        ASSERT_EQ(Outcome(AssetManager::LoadAssetsDataTask(id)), "");
        const auto catalogue = Archive::Open(AssetManager::GetAssetBundlePath(true, id.AssetBundleFileName()));
        // The tests count on this order: bundles[0] is a, bundles[1] is b and bundles[2] is c.
        ReadJson(catalogue->Read(catalogue->Entries().at(0))["assetBundlesInfos"], bundles);
        for (const BundleInfo& bundle : bundles) Serve(bundle, BytesOf(bundle));
    }

    static std::filesystem::path FileOf(const BundleInfo& bundle) {
        return Resources::DataFolder() / RepositoryFolder / bundle.FileName();
    }
    static std::string BytesOf(const BundleInfo& bundle) { return Files::Read(FileOf(bundle)); }
    void Serve(const BundleInfo& bundle, std::string bytes) { server.Serve("/" + bundle.FileName(), std::move(bytes)); }

    static std::vector<AssetId> Ids(std::initializer_list<const char*> names) {
        return std::vector<AssetId>(names.begin(), names.end());
    }
    // The caller has to keep the returned task for as long as it wants the bundles, since dropping
    // or disposing of it gives them up.
    static LoadTask Load(std::initializer_list<const char*> names) { return AssetManager::LoadBundlesTask(Ids(names)); }
    /// Waits for the task, and gives its error; empty for a success.
    static std::string Outcome(const Framework::TaskPtr& task) {
        return StepUntilReal([&] { return task->IsFinished(); }) ? task->ErrorMessage() : "it never finished";
    }
    bool WaitForEvents(size_t count) {
        return StepUntilReal([&] { return events.size() >= count; });
    }

    /// Publishes the same contents under a new hash.
    void Renew(BundleInfo& bundle, std::string bytes) {
        // The hash is part of the file name, so the manager sees a new file, while the unchanged
        // CRC still matches the same bytes. Callers pass the bytes in, which reads them under the
        // old name before it changes here.
        bundle.hash = Hash128::Of(bundle.hash).ToString();
        Serve(bundle, std::move(bytes));
    }
    /// Publishes a catalogue of `bundles`.
    AssetsDataId Publish() {
        const Json catalogue = Json::Object({{"assetBundlesInfos", ToJson(bundles)}});
        const std::string bytes = Archive::Write(
            "assetsdata", {{{.path = "AssetsData", .type = "AssetSystem.AssetsData"}, catalogue.ToBinary()}});
        // The id is made from the archive's own bytes, so the name it is served under and the CRC
        // check both agree with it.
        const AssetsDataId id(Hash128::Of(bytes).ToString(), Crc32(bytes));
        server.Serve("/" + id.AssetBundleFileName(), bytes);
        return id;
    }

    TestWebServer server;
    Ref<AssetManager> manager;
    std::vector<BundleInfo> bundles;
    std::vector<std::string> events;
};

} // namespace

TEST(AssetNames, KeepTheirWrittenForms) {
    // With a variant, the part after the last dot moves behind the hash and CRC; without one, the
    // dot is just part of the name.
    EXPECT_EQ((BundleInfo{.name = "sky.v1.hd", .hash = "ab", .crc = 7, .hasVariant = true}.FileName()),
              "sky.v1_ab_7.hd");
    EXPECT_EQ((BundleInfo{.name = "sky.hd", .hash = "ab", .crc = 7}.FileName()), "sky.hd_ab_7");
    // 4000000000 doesn't fit a signed 32-bit integer, so the CRC must be handled as unsigned.
    EXPECT_EQ(AssetsDataId::LoadFromJson(R"({"_hash": "ab", "_crc": 4000000000})").AssetBundleFileName(),
              "assetsdata_ab_4000000000");
    // Drops the leading folder and the last extension only, so the dot in dock.v2 survives.
    EXPECT_EQ(SceneAssetId::GetSceneNameFromFullPath("Assets/maps/dock.v2.scene"), "maps/dock.v2");
}

TEST_F(Assets, PackagedAndUnknownIdsAreSettledAtOnce) {
    const LoadTask packaged = Load({"Home"});
    EXPECT_TRUE(packaged->IsFinished());
    EXPECT_EQ(packaged->Progress(), 1);
    // One unknown id fails the whole request, and A isn't downloaded for it either, as the empty
    // request list below shows.
    EXPECT_EQ(Load({"A", "Nowhere"})->ErrorMessage(), "Invalid Assets Ids");
    // The package's index names its scenes and its assets' paths, and no sub-asset.
    EXPECT_EQ(AssetManager::GetAssetName(AssetId("widgets/panel")), "widgets/panel");
    EXPECT_EQ(AssetManager::GetAssetName(AssetId("Home")), "Home");
    EXPECT_EQ(AssetManager::GetAssetName(AssetId("home")), std::nullopt);
    EXPECT_EQ(AssetManager::GetAssetName(AssetId("widgets/panel", 1)), std::nullopt);
    EXPECT_EQ(AssetManager::GetAssetName(AssetId("a/crate")), "a/crate");
    // Gives a request that was wrongly started the time to reach the server.
    StepFrames(3);
    EXPECT_THAT(server.Requests(), IsEmpty());

    const LoadTask pending = Load({"A"});
    DestroyNow(manager->GetObject());
    // Tasks that are still waiting end along with their manager, and after that even a packaged id
    // is refused.
    EXPECT_TRUE(pending->IsCancelled());
    EXPECT_EQ(Load({"Home"})->ErrorMessage(), "Not ready");
}

TEST_F(Assets, ABundleIsDownloadedOnceHeldWhileWantedAndThenReadFromTheCache) {
    EXPECT_FALSE(AssetManager::AreAssetIdsAvailable(Ids({"A"})));
    // The scene and the crate are in the same bundle, so both tasks wait for a single download.
    LoadTask task = Load({"A"}), twin = Load({"a/crate"});
    EXPECT_EQ(task->DownloadSize(), bundles[0].size);
    EXPECT_EQ(task->Progress(), 0);
    // Until the bundle is loaded there is no scene task to be had.
    EXPECT_FALSE(task->LoadSceneTask(SceneAssetId("A"), LoadMode::Single));
    ASSERT_EQ(Outcome(task) + Outcome(twin), "");
    EXPECT_EQ(task->DownloadedBytes(), bundles[0].size);
    EXPECT_EQ(twin->LoadAsset(SceneObjectId("a/crate"))->Name(), "Crate");
    twin->Dispose();

    // Gives up the test's last bundle task as the scene starts to load, so the scene task must
    // hold the bundle from here on.
    auto scene = std::exchange(task, nullptr)->LoadSceneTask(SceneAssetId("A"), LoadMode::Single);
    ASSERT_EQ(Outcome(scene), "");
    EXPECT_EQ(Scenes::Active().Name(), "A");
    // Asks for memory to be freed while the scene is open. The bundle has to stay, even after the
    // scene task is dropped below, because the active scene came from it.
    LowMemory.Raise();
    StepFrames(2);
    scene = nullptr;
    StepFrames(2);
    EXPECT_TRUE(AssetManager::AreAssetIdsLoaded(Ids({"A"})));

    Scenes::LoadNow("Home");
    StepFrames();
    // Leaving the scene unloads the bundle, but its file stays in the cache, so the next load is a
    // read without a second request.
    EXPECT_FALSE(Scenes::Exists("A"));
    EXPECT_TRUE(AssetManager::AreAssetIdsAvailable(Ids({"A"})));
    EXPECT_EQ(Outcome(Load({"A"})), "");
    EXPECT_THAT(events, ElementsAre("a downloaded", "a read"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Assets, ADamagedDownloadOrFileFailsItsTask) {
    Serve(bundles[0], "damaged");
    EXPECT_THAT(Outcome(Load({"A"})), HasSubstr("CRC mismatch"));
    // Bytes that fail the check aren't kept as an available bundle.
    EXPECT_FALSE(AssetManager::AreAssetIdsAvailable(Ids({"A"})));

    // From here files come from the local folder, where a is intact; that is why A loads although
    // its download failed.
    AssetManager::UseLocalRepository();
    Files::WriteAtomically(FileOf(bundles[1]), "damaged");
    EXPECT_THAT(Outcome(Load({"B"})), HasSubstr("Cannot open"));
    EXPECT_EQ(Outcome(Load({"A"})), "");
    EXPECT_THAT(events, ElementsAre("a failed", "b failed", "a read"));
}

// Whether the catalogue's file is missing or is no bundle at all, its switch fails and says so to those who listen.
TEST_F(Assets, ACatalogueThatCannotBeReadIsReportedAsALoadError) {
    std::vector<std::string> reported;
    AssetManager::AssetsDataLoadError.Add(manager.Get(),
                                          [&](const AssetsDataId& id, const LoadStats&, const std::exception_ptr&) {
                                              reported.push_back(id.ToString());
                                          });
    const std::string bytes = "not a bundle";
    // The hash and CRC are those of the bad bytes, so the download passes its check and it is the
    // opening that fails.
    const AssetsDataId served(Hash128::Of(bytes).ToString(), Crc32(bytes));
    server.Serve("/" + served.AssetBundleFileName(), bytes);
    EXPECT_THAT(Outcome(AssetManager::LoadAssetsDataTask(served)), HasSubstr("Cannot open"));

    AssetManager::UseLocalRepository();
    const AssetsDataId missing(Hash128::Of("missing").ToString(), 0);
    EXPECT_THAT(Outcome(AssetManager::LoadAssetsDataTask(missing)), HasSubstr("Cannot open"));
    EXPECT_THAT(reported, ElementsAre(served.ToString(), missing.ToString()));
    // Neither failed switch is added to the ids, which still hold just the packaged catalogue.
    EXPECT_EQ(AssetManager::AssetsDataIds().size(), 1u);
}

TEST_F(Assets, AnAbandonedFileLoadLeavesNoBundleOpen) {
    AssetManager::UseLocalRepository();
    LoadTask task = Load({"A"});
    // Lets the file load begin, so that the task and the manager go away while it is under way;
    // the frames afterwards give it time to end.
    StepFrames();
    task = nullptr;
    DestroyNow(manager->GetObject());
    StepFrames(2);
    EXPECT_FALSE(Scenes::Exists("A"));
}

TEST_F(Assets, BackgroundDownloadsGiveWayToAWaitingTask) {
    // The port accepts connections and never answers, so what starts there stays unfinished.
    const TestGameServer silent;
    AssetManager::SetRepositoryProvider([] { return "https://" + Platform::BackendFolder::Resolve("{game}"); });
    AssetManager::QueueBackgroundDownload(Ids({"A", "B"}));
    // Both downloads start against the address that doesn't answer. The provider is changed back
    // after that, so whatever starts later reaches the real server.
    StepFrames();
    AssetManager::SetRepositoryProvider([this] { return server.Url(); });

    // Only the newer of the two loses its connection, and starts again once the task has had it.
    EXPECT_EQ(Outcome(Load({"C"})), "");
    ASSERT_TRUE(WaitForEvents(2));
    // A is missing because its first connection is still open and waiting.
    EXPECT_THAT(events, ElementsAre("c downloaded", "b downloaded behind"));
    EXPECT_FALSE(Scenes::Exists("B"));

    // Switching background downloads off drops the stuck connection, and switching them on starts
    // A again at the server that answers.
    AssetManager::SetAllowBackgroundDownloads(false);
    StepFrames();
    AssetManager::SetAllowBackgroundDownloads(true);
    ASSERT_TRUE(WaitForEvents(3));
    EXPECT_EQ(events.back(), "a downloaded behind");
}

TEST_F(Assets, BackgroundDownloadsNeedALocalNetworkAndWaitAMinuteAfterAFailure) {
    Application::SetNetworkReachability(Application::Reachability::CarrierData);
    StepSeconds(6);
    Serve(bundles[0], "damaged");
    AssetManager::QueueBackgroundDownload(Ids({"A"}));
    // On carrier data the queue stands still, so nothing happens in the 0.3 real seconds granted
    // here.
    EXPECT_FALSE(StepUntilReal([&] { return !events.empty(); }, 0.3));
    Application::SetNetworkReachability(Application::Reachability::LocalArea);
    StepSeconds(5);
    ASSERT_TRUE(WaitForEvents(1));

    const float failedAt = Time::RealNow();
    // Good bytes are on offer straight away, so the wait alone holds back the second attempt.
    Serve(bundles[0], BytesOf(bundles[0]));
    StepSeconds(50);
    // Counts an event only if it came within 60 s of the failure, so a slow run that passes the
    // minute in here isn't mistaken for an early retry.
    EXPECT_FALSE(StepUntilReal([&] { return events.size() > 1 && Time::RealNow() - failedAt < 60; }, 0.3));
    StepSeconds(10);
    ASSERT_TRUE(WaitForEvents(2));
    EXPECT_THAT(events, ElementsAre("a failed", "a downloaded behind"));
}

TEST_F(Assets, ASecondCatalogueReplacesBundlesThatAreNotInUse) {
    // Keeps the old version of a in use, which is what blocks the first switch below.
    const LoadTask holder = Load({"A"});
    ASSERT_EQ(Outcome(holder), "");
    Renew(bundles[0], BytesOf(bundles[0]));
    // Dependencies are positions in the catalogue. After the swap below, position 1 is c, so a now
    // needs c.
    bundles[0].dependenciesIndexes = {1};
    // Gives the crate and its two children their own ids within the asset: 0 for Crate, 11 for Lid
    // and 12 for Lock.
    bundles[0].assets[0].fileIds = {0, 11, 12};
    std::swap(bundles[1], bundles[2]);
    const AssetsDataId next = Publish();

    const Framework::TaskPtr change = AssetManager::LoadAssetsDataTask(next);
    // Only one switch can run at a time, even when both name the same catalogue.
    EXPECT_EQ(AssetManager::LoadAssetsDataTask(next)->ErrorMessage(), "Another loading still in progress");
    EXPECT_EQ(Outcome(change), "Load failed, can't unload some in-use bundles");
    holder->Dispose();
    ASSERT_EQ(Outcome(AssetManager::LoadAssetsDataTask(next)), "");
    // Asking for the catalogue that is already current finishes without waiting.
    EXPECT_TRUE(AssetManager::LoadAssetsDataTask(next)->IsFinished());
    EXPECT_EQ(AssetManager::AssetsDataIds().size(), 2u);
    const int64_t total = bundles[0].size + bundles[1].size + bundles[2].size;
    // The cache may hold one and a half times the size of the bundles plus 16 MiB.
    EXPECT_EQ(Platform::DownloadCache().SizeLimit(), static_cast<uint64_t>(total * 3 / 2 + (16 << 20)));

    events.clear();
    const AssetId lock("a/crate", 12);
    const LoadTask task = AssetManager::LoadBundlesTask({lock});
    ASSERT_EQ(Outcome(task), "");
    // The old file of a is in the cache under another hash, so a is downloaded anew, and c comes
    // along as its dependency. Their order isn't fixed.
    EXPECT_THAT(events, UnorderedElementsAre("a downloaded", "c downloaded"));
    const auto asset = task->LoadAssetTask(lock);
    ASSERT_EQ(Outcome(asset), "");
    EXPECT_EQ(asset->Asset()->Name(), "Lock");
}

using AssetsOfTheGame = OfflineMenu;

TEST_F(AssetsOfTheGame, EveryMapsScenesResolveAndLoadWithoutABackEnd) {
    for (const Ref<MapSceneData> map : App::Get<MatchManager>()->AllMaps()) {
        const auto load = App::LoadArena(map, GameMode::TeamDeathMatch);
        // Stops at the first load that doesn't finish in time, because asking an unfinished task
        // for its result would throw.
        ASSERT_TRUE(StepUntil([&] { return load->IsFinished(); }, 30));
        EXPECT_TRUE(load->Result()) << map->Name();
        // The collider scene has to be there as well, not just the one that was asked for by map.
        EXPECT_TRUE(Scenes::Find(map->ColliderScene().Guid())) << map->Name();
    }
}
