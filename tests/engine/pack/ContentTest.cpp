/*
 * Compiles small sets of YAML files and checks the objects and assets that load from them, the
 * problems reported, and the lists of unused content. Most tests add their files to the shared
 * Library through With; UseContent then makes the result the current content, while
 * ContentProblems gives the messages. The bundle tests start from BundleBytes, which builds one
 * bundle holding the scene Far. The cache of bundles and the stored preferences are tested at the
 * end.
 */
#include "base/Files.h"
#include "base/JsonMapping.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/math/Color.h"
#include "engine/pack/CodeReferences.h"
#include "engine/pack/ContentCompiler.h"
#include "engine/scene/Probe.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::HasSubstr;

namespace {

struct Pigment final : DataAsset {
    DESCRIBED(Pigment)
    Color color;
    // May be left out, and may form a ring: in the library, a and b name each other.
    Ref<Pigment> opposite;
};
DESCRIBE(Pigment, FIELDS(color), OPTIONAL(opposite))

struct Easel final : Component {
    ENGINE_COMPONENT(Easel)
    Ref<Pigment> pigment;
    int legs = 3;
    std::string title;
};
// The pigment is not optional, so an Easel that gets none, from itself or from a style, is
// reported as a problem.
DESCRIBE(Easel, FIELDS(pigment, legs, title))

const TestContent Library = {
    {"theme.yaml", "{colors: {rose: '#FF0080'}, styles: {Easel: {plain: {pigment: pigments/a, legs: 4}, tall: {style: "
                   "plain, title: Tall}}}}"},
    {"pigments.yaml", "assets: {a: {asset: Pigment, color: rose/0.5, opposite: pigments/b}, b: {use: pigments/a, "
                      "opposite: pigments/a}}"},
    {"bell.yaml", R"(
params: {title: Bell, onFired: null}
Probe: {partner: $Inner, fired: <onFired>}
Easel: {style: tall, title: The <title>}
children: [{name: Inner, Probe: {partner: /}}]
)"},
};

// Takes the files by value and adds the library to that copy, leaving Library itself unchanged.
TestContent With(TestContent files) {
    files.insert(Library.begin(), Library.end());
    return files;
}

// Builds the content and returns the bytes of its bundle file. The content stays in use
// afterwards, so the scene Far is unknown until the bundle is opened.
std::string BundleBytes() {
    UseContent(With({{"bundles.yaml", "far: [far/]"},
                     {"far/pigment.yaml", "asset: Pigment"},
                     {"far/place.yaml", "{scene: Far, children: [{name: A, Easel: {pigment: far/pigment}}]}"}}));
    // Takes the first file in the folder, which suffices because bundles.yaml names a single
    // bundle.
    return Files::Read(std::filesystem::directory_iterator(Resources::DataFolder() / "bundles")->path());
}

} // namespace

TEST(Content, IncludesResolveInTheirOwnFileAndCopiesInThemselves) {
    UseContent(With({{"tower.yaml", R"(
resource: Tower
children:
  - {name: Inner, Probe: }
  - use: bell
    title: First
    onFired: [{target: $Inner, call: Probe.NoteNumber}, {target: /Inner, call: Note, with: Constant}, {call: SetActive, with: false}]
    Easel: {legs: 5}
    with: {$Inner: {tag: Clapper}}
  - {use: bell, Easel: remove, each: [{name: Second}, {name: Third, position: [1, 2, 3]}]}
)"}}));
    const Ref<SceneObject> tower = Instantiate(Resources::Load<SceneObject>("Tower"));
    const Ref<Probe> first = tower->Find("bell")->GetComponent<Probe>();
    // The tower has a child named Inner too, but $Inner written in bell.yaml means the bell's own.
    EXPECT_EQ(first->partner->GetObject().Path(), "tower/bell/Inner");
    EXPECT_EQ(first->partner->GetObject().Tag(), "Clapper");
    // Likewise, / in bell.yaml is the root of the included bell, not of the tower.
    EXPECT_EQ(first->partner->partner, first);

    const Ref<Easel> easel = first->GetComponent<Easel>();
    // The style gives Tall, the bell's own title overrides it, and <title> is filled with the
    // First passed by the include.
    EXPECT_EQ(easel->title, "The First");
    // The plain style gives 4, which reaches the bell through tall; the including file overrides
    // it with 5.
    EXPECT_EQ(easel->legs, 5);
    // b takes its colour from a: rose is FF0080, and half opacity becomes 80.
    EXPECT_EQ(easel->pigment->opposite->color.ToHexRgba(), "FF008080");
    EXPECT_EQ(easel->pigment->opposite->opposite, Resources::Load<Pigment>("pigments/a"));
    EXPECT_FALSE(tower->Find("Second")->GetComponent<Easel>());
    EXPECT_EQ(tower->Find("Third")->Position(), (Vector3{1, 2, 3}));

    // Renamed after loading, to show that the calls hold the object itself and do not look it up
    // by name.
    tower->Find("Inner")->SetName("Outer");
    Probe::TakeNotes();
    // Calls written in the content survive this, as the notes below show.
    first->fired.Clear();
    first->fired.Raise(7);
    // The targets in onFired were written in tower.yaml, so they mean the tower's Inner, now
    // Outer. NoteNumber gets the raised 7, while Note gets its fixed text. The call without a
    // target switches off the bell itself, and its child Inner with it.
    EXPECT_EQ(Probe::TakeNotes(), "Outer.7 Outer.Constant bell.Disabled Inner.Disabled");
}

TEST(Content, ReportsEachProblemWithFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"name: A\nEsel: {}", "bad.yaml:2: unknown component 'Esel'"},
        {"Easel:\n  style: plain\n  legz: 1", "bad.yaml:3: unknown field 'legz' of Easel"},
        {"name: A\nEasel:\n  legs: 1", "bad.yaml:2: the reference Easel.pigment is not set"},
        {"Easel:\n  style: plain\n  legs: many", "bad.yaml:3: Easel.legs: expected a number, found a text"},
        {"Easel: {style: plain, legs: 1.5}", "bad.yaml:1: Easel.legs: expected a whole number"},
        {"Easel: {pigment: pigments/c}", "bad.yaml:1: Easel.pigment: unknown asset 'pigments/c'"},
        {"Probe: {partner: pigments/a}", "bad.yaml:1: Probe.partner: 'pigments/a' is a Pigment, not a Probe"},
        {"Probe: {partner: ./B}\nchildren: [{name: B}]", "bad.yaml:1: Probe.partner: './B' has no Probe"},
        {"Probe: {partner: $B}\nchildren: [{name: B}, {name: B}]",
         "bad.yaml:1: Probe.partner: several objects are named 'B'"},
        {"Probe:\n  fired: {call: Note}", "bad.yaml:2: Probe.fired: unknown method 'Note'"},
        {"Easel: {style: fancy}", "bad.yaml:1: the theme has no style \"fancy\""},
        {"asset: Pigment\ncolor: mauve", "bad.yaml:2: Pigment.color: 'mauve' is not a colour"},
        {"children:\n  - {name: A}\n  - {use: bad}", "bad.yaml:3: 'bad' includes itself"},
        {"name: A\nname: B", "bad.yaml:2: 'name' is written twice"},
        {"name: A\nchildren: [{", "bad.yaml:2: "},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_THAT(ContentProblems(With({{"bad.yaml", text}})), testing::StartsWith(problem));
}

TEST(Content, ThePackageMayNotLeanOnABundle) {
    // near.yaml lies outside far/ and so belongs to the package, which must work without the
    // bundle being opened.
    EXPECT_THAT(ContentProblems({{"bundles.yaml", "far: [far/]"},
                                 {"far/p.yaml", "asset: Pigment"},
                                 {"near.yaml", "Easel: {pigment: far/p}"}}),
                HasSubstr("near.yaml:1: Easel.pigment: 'far/p' is in the bundle 'far'"));
}

TEST(Content, ListsComponentsThatNothingCarries) {
    UseContent({{"a.yaml", "Probe:"}});
    // Compiles the same files once more, with a compiler the test can question afterwards.
    ContentCompiler compiler(TestFolder() / "content");
    ASSERT_TRUE(compiler.Compile());
    EXPECT_THAT(compiler.UnusedComponents(),
                testing::AllOf(testing::Contains("Easel"), testing::Not(testing::Contains("Probe"))));
}

TEST(Content, ListsWhatNoSceneContentOrCodeUses) {
    UseContent({{"pigments.yaml", "assets: {loaded: {asset: Pigment}, joined: {asset: Pigment}, painted: {asset: "
                                  "Pigment}, spare: {asset: Pigment}, told: {asset: Pigment}, named: {asset: Pigment, "
                                  "resource: Named}}"},
                {"part.yaml", "{fragment: true, name: Part}"},
                {"lost.yaml", "{fragment: true, name: Lost}"},
                {"stand.yaml", "{name: Stand, children: [{use: part}]}"},
                {"room.yaml", "{scene: Room, children: [{name: A, Easel: {pigment: pigments/painted}}]}"}});
    // Names in strings count as used, also when joined from two pieces; names in comments do not,
    // so spare stays unused. The quote characters in the char literal and in the raw string must
    // not be taken for the start of a string, or what follows would be misread. The x delimiter
    // keeps the inner raw string from ending the outer one.
    Files::WriteAtomically(TestFolder() / "code/a.cpp", R"(Load("pigments/loaded"); // "pigments/spare"
auto b = Load(std::string("pigments/") + "joined"); char quote = '"'; /* "pigments/spare" */
const char* raw = R"x(")x"; Tell("pigments/told");)");
    ContentCompiler compiler(TestFolder() / "content");
    ASSERT_TRUE(compiler.Compile());
    const auto unused = compiler.UnusedAssets(CodeReferences(TestFolder() / "code"));
    // No scene uses stand, so it is listed, while the part it includes still counts as used.
    EXPECT_THAT(unused, testing::IsSupersetOf({"pigments/spare", "stand", "lost"}));
    for (const char* used :
         {"pigments/loaded", "pigments/joined", "pigments/painted", "pigments/told", "pigments/named", "part", "room"})
        EXPECT_THAT(unused, testing::Not(testing::Contains(used)));
}

TEST(Bundles, KeepTheirAssetsAfterClosingUntilNothingUsesThem) {
    const std::string bytes = BundleBytes();
    EXPECT_FALSE(Scenes::Exists("Far"));
    const Ref<Bundle> bundle = Bundle::OpenBytes(bytes, Crc32(bytes));
    const Ref<Scene> scene = Scenes::LoadNow("Far");
    const Ref<Pigment> pigment = Scenes::FindComponent<Easel>()->pigment;

    // Closes the bundle but keeps what was loaded from it. The scene's Easel still uses the
    // pigment, so the unloading that follows must spare it.
    bundle->Close(Bundle::Loaded::Keep);
    Resources::UnloadUnused();
    StepFrames();
    EXPECT_TRUE(pigment);

    Scenes::UnloadNow(scene);
    Resources::UnloadUnused();
    StepFrames();
    // The Ref held by this test did not count as a use: once the scene is gone the pigment is
    // unloaded, and the Ref turns false.
    EXPECT_FALSE(pigment);
}

TEST(Bundles, AFileReadsTheSameAgainAfterItsPagesWereGivenBack) {
    // Called for its effect of building the content; the bytes are not needed because the bundle
    // is opened from its file.
    BundleBytes();
    const auto file = std::filesystem::directory_iterator(Resources::DataFolder() / "bundles")->path();
    ASSERT_TRUE(Bundle::Open(file, Crc32(Files::Read(file))));
    // The first round ends by unloading everything it used, so the second has to read the same
    // data from the file again.
    for (int time = 0; time < 2; ++time) {
        const Ref<Scene> scene = Scenes::LoadNow("Far");
        const Ref<Pigment> pigment = Scenes::FindComponent<Easel>()->pigment;
        ASSERT_TRUE(pigment);
        EXPECT_EQ(pigment->Name(), "pigment");
        Scenes::UnloadNow(scene);
        Resources::UnloadUnused();
        StepFrames();
    }
}

TEST(Bundles, AnyCutOrChangedByteGivesAnError) {
    const std::string bytes = BundleBytes();
    // Loads the scene as well as opening the bundle, so damage may be found at either step. No
    // checksum is passed along, unlike in the tests above.
    const auto use = [](const std::string& damaged) {
        Resources::SetDataFolder(TestFolder() / "data");
        Bundle::OpenBytes(damaged);
        Scenes::LoadNow("Far");
    };
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        // Flips one bit, so the byte is sure to differ from what it was.
        changed[at] ^= 0x10;
        EXPECT_THROW(use(changed), Error) << at;
        // Cuts to every shorter length, from empty to one byte short.
        EXPECT_THROW(use(bytes.substr(0, at)), Error) << at;
    }
}

TEST(Bundles, TheCacheDropsTheLongestUnusedAndRefusesPaths) {
    BundleCache cache(TestFolder());
    cache.SetSizeLimit(10);
    const Hash128 hash = Hash128::Of("version");
    cache.Store("a", hash, "12345");
    cache.Store("b", hash, "12345");
    // a and b fill the limit of 10 bytes. Using a again leaves b as the longest unused, so b makes
    // room for c.
    cache.MarkUsed("a", hash);
    cache.Store("c", hash, "12345");

    EXPECT_TRUE(cache.Contains("a", hash) && cache.Contains("c", hash));
    EXPECT_FALSE(cache.Contains("b", hash) || cache.Contains("a", Hash128::Of("another")));
    EXPECT_THROW(cache.Store("../a", hash, ""), Error);
}

TEST(Preferences, OutliveARunUnlessTheFileIsDamaged) {
    const auto file = TestFolder() / "preferences.json";
    Preferences::Open(file);
    Preferences::SetInt("volume", 1);
    // Replaces the int under the same key, so GetInt finds no int later and returns its fallback
    // of -1. A third has no exact decimal form, which tests that the value is stored without loss.
    Preferences::SetFloat("volume", 1 / 3.0f);
    Preferences::Save();

    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetFloat("volume"), 1 / 3.0f);
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);

    // Cuts the file to its first 20 characters. Opening it must then log the damage and start
    // without the old values instead of failing.
    Files::WriteAtomically(file, Files::Read(file).substr(0, 20));
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::Has("volume"));
    EXPECT_TRUE(WasLogged("are damaged"));
}
