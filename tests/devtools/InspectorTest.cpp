/*
 * Tests the inspector from its data model up to what it draws, and then two animation tools. A
 * SerializeObject is built from a described type and a live object; UpdateValue moves its values
 * to or from the members, and viewers draw them. Viewer tests run a drawing function inside engine
 * frames and read back the texts, while the key-driven tool tests post key events and step frames.
 * Fold states and the time scale are global, so a test that sets them can affect later ones.
 */
#include "base/Fields.h"
#include "devtools/animation/AnimationTestTool.h"
#include "devtools/inspector/Viewers.h"
#include "engine/assets/DataAsset.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/system/UserFolders.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>

namespace {

enum class Mood { Calm = 0, Cross = 1, Glad = 2 };
ENUM_NAMES(Mood, Calm, Cross, Glad)

struct Leaf {
    DESCRIBED(Leaf)
    int number = 4;
    std::string text = "leaf";
};
DESCRIBE(Leaf, FIELDS(number, text))

/// A type that holds itself: its model must stop somewhere.
struct Chain {
    DESCRIBED(Chain)
    std::shared_ptr<Chain> next;
};
DESCRIBE(Chain, FIELDS(next))

struct Sample {
    DESCRIBED(Sample)
    int whole = 1;
    int16_t small = 2;
    int64_t large = 3;
    uint8_t byte = 4;
    std::string text = "x";
    float single = 1.5f;
    double twice = 2.5;
    bool flag = false;
    std::optional<int> maybeWhole;
    std::optional<float> maybeSingle;
    std::optional<double> maybeTwice;
    std::optional<bool> maybeFlag;
    TimeSpan span;
    Mood mood = Mood::Glad;
    Leaf leaf;
    std::shared_ptr<Leaf> empty;
    std::vector<int> wholes{1, 2};
    std::vector<float> singles{0.5f};
    std::vector<std::string> texts{"a"};
    std::vector<Mood> moods{Mood::Cross};
    // Has the same C++ type as `moods`; just the "List" mark below makes the model treat it
    // differently.
    std::vector<Mood> moodList{Mood::Cross, Mood::Glad};
    std::vector<Leaf> leaves{Leaf{}, Leaf{7, "seven"}};
    std::map<std::string, float> table{{"one", 1}};
};
DESCRIBE(Sample,
         FIELDS(whole, small, large, byte, text, single, twice, flag, maybeWhole, maybeSingle, maybeTwice, maybeFlag,
                span, mood, leaf, empty, wholes, singles, texts, moods, moodList, leaves, table),
         MARKED("List", moodList))

const SerializeValue& ValueOf(const SerializeObject& model, std::string_view name) {
    for (const auto& value : model.serializeValues())
        if (value->fieldName == name) return *value;
    throw std::out_of_range(std::string(name));
}

TEST(SerializeModel, ClassifiesEveryKindOfMember) {
    using enum eSerializeDatatype;
    Sample sample;
    const SerializeObject model(TypeOf<Sample>(), &sample, {});
    // Some kinds are not symmetrical: a double counts as FLOAT while an optional double has its
    // own kind, and a lone enumerator is INT while a vector of them is ENUM_ARRAY. A null pointer
    // is still an OBJECT, and a map is UNKNOWN with a flag of its own.
    const std::pair<const char*, eSerializeDatatype> expected[] = {{"whole", INT},
                                                                   {"small", INT16},
                                                                   {"large", INT64},
                                                                   {"byte", BYTE},
                                                                   {"text", STRING},
                                                                   {"single", FLOAT},
                                                                   {"twice", FLOAT},
                                                                   {"flag", BOOLEAN},
                                                                   {"maybeWhole", NULLABLE_INT},
                                                                   {"maybeSingle", NULLABLE_FLOAT},
                                                                   {"maybeTwice", NULLABLE_DOUBLE},
                                                                   {"maybeFlag", NULLABLE_BOOLEAN},
                                                                   {"span", TIMESPAN},
                                                                   {"mood", INT},
                                                                   {"leaf", OBJECT},
                                                                   {"empty", OBJECT},
                                                                   {"wholes", INT_ARRAY},
                                                                   {"singles", FLOAT_ARRAY},
                                                                   {"texts", STRING_ARRAY},
                                                                   {"moods", ENUM_ARRAY},
                                                                   {"moodList", OBJECT_ARRAY},
                                                                   {"leaves", OBJECT_ARRAY},
                                                                   {"table", UNKNOWN}};
    for (const auto& [name, kind] : expected) EXPECT_EQ(ValueOf(model, name).type, kind) << name;
    EXPECT_EQ(ValueOf(model, "mood").intValue, 2);
    EXPECT_TRUE(ValueOf(model, "table").isDictionary);
}

TEST(SerializeModel, AnEmptyClassFieldShowsANewObjectThatReachesTheMemberOnlyWhenWrittenBack) {
    Sample sample;
    SerializeObject model(TypeOf<Sample>(), &sample, {});
    auto& empty = const_cast<SerializeValue&>(ValueOf(model, "empty"));
    EXPECT_EQ(ValueOf(*empty.objectValue, "text").stringValue, "leaf");
    EXPECT_EQ(sample.empty, nullptr);

    // Edits the shown object alone; the member is still null until the next line hands the object
    // over.
    const_cast<SerializeValue&>(ValueOf(*empty.objectValue, "number")).intValue = 9;
    empty.UpdateValue(eSerializeUpdateType::SerializeToReference);
    ASSERT_NE(sample.empty, nullptr);
    EXPECT_EQ(sample.empty->number, 9);
}

// A null `next` is shown as a new Chain, which has a `next` of its own, so without a limit the
// model would have no end.
TEST(SerializeModel, ATypeThatHoldsItselfExpandsOnlySoDeep) {
    Chain chain;
    const SerializeObject model(TypeOf<Chain>(), &chain, {});
    int depth = 0;
    const SerializeObject* level = &model;
    // Goes down one model at a time until one has no values. With a limit of 2, the models at
    // depths 0, 1 and 2 would have a value and the one at depth 3 would be cut, so the count is
    // the limit plus one.
    while (!level->serializeValues().empty()) {
        level = level->serializeValues().front()->objectValue.get();
        ++depth;
    }
    EXPECT_EQ(depth, MaxModelDepth + 1);
    EXPECT_TRUE(level->IsCut());
}

TEST(SerializeModel, ACallbackHearsOfAChangeOnce) {
    Sample sample;
    std::vector<std::string> changes;
    SerializeObject model(TypeOf<Sample>(), &sample, [&](SerializeValue& value) {
        changes.push_back(value.fieldName + "=" + value.MemberText());
    });
    auto& whole = const_cast<SerializeValue&>(ValueOf(model, "whole"));
    whole.intValue = 5;
    whole.UpdateValue(eSerializeUpdateType::SerializeToReference);
    // The member already holds 5, so this second write is no change and must stay silent.
    whole.UpdateValue(eSerializeUpdateType::SerializeToReference);
    EXPECT_THAT(changes, testing::ElementsAre("whole=5"));
    EXPECT_EQ(sample.whole, 5);
}

TEST(SerializeModel, EnumerationsAreNumbersAndAMarkedListHasElementModels) {
    Sample sample;
    const SerializeObject model(TypeOf<Sample>(), &sample, {});
    const SerializeArray& plain = *ValueOf(model, "moods").arrayValue;
    EXPECT_THAT(plain.intValues, testing::ElementsAre(1));
    EXPECT_TRUE(plain.objectValues.empty());
    const SerializeArray& listed = *ValueOf(model, "moodList").arrayValue;
    ASSERT_EQ(listed.objectValues.size(), 2u);
    EXPECT_EQ(listed.objectValues[1]->ToString(), "Glad");
}

TEST(SerializeModel, ADictionaryIsReadOnceAndNeverWritten) {
    Sample sample;
    SerializeObject model(TypeOf<Sample>(), &sample, {});
    auto& table = const_cast<SerializeValue&>(ValueOf(model, "table"));
    sample.table["two"] = 2;
    sample.table["one"] = 11;
    // Reading twice must not add the entries again: the map has two keys by now, so the model must
    // have two as well. The map sorts its keys, which puts "one" first.
    table.UpdateValue(eSerializeUpdateType::ReferenceToSerialize);
    table.UpdateValue(eSerializeUpdateType::ReferenceToSerialize);
    ASSERT_EQ(table.dictionaryValue->dictionary.size(), 2u);
    EXPECT_EQ(table.dictionaryValue->dictionary[0].key, Json("one"));
}

TEST(SerializeModel, ArraysResizeInTheModelAndRemoveFromTheMember) {
    Sample sample;
    SerializeObject model(TypeOf<Sample>(), &sample, {});
    auto& wholes = const_cast<SerializeValue&>(ValueOf(model, "wholes"));
    // Growing touches just the model: the new slot is 0 and the member keeps two elements.
    wholes.arrayValue->Resize(3);
    EXPECT_THAT(wholes.arrayValue->intValues, testing::ElementsAre(1, 2, 0));
    EXPECT_EQ(sample.wholes.size(), 2u);
    // Removing acts on the member at once, with no UpdateValue. The slot added above does not go
    // along, so {1, 2} becomes {2} and not {2, 0}.
    wholes.arrayValue->RemoveAt(0);
    EXPECT_THAT(sample.wholes, testing::ElementsAre(2));

    auto& leaves = const_cast<SerializeValue&>(ValueOf(model, "leaves"));
    leaves.arrayValue->Resize(3);
    leaves.UpdateValue(eSerializeUpdateType::SerializeToReference);
    ASSERT_EQ(sample.leaves.size(), 3u);
    EXPECT_EQ(sample.leaves[1].text, "seven");
    EXPECT_EQ(sample.leaves[2].text, "leaf");
}

TEST(SerializeModel, CopyingValuesFromAnotherModelShowsWhatTheMembersNowHold) {
    Sample from, to;
    from.whole = 7;
    from.empty = std::make_shared<Leaf>(Leaf{8, "eight"});
    from.leaves.push_back(Leaf{9, "nine"});
    SerializeObject source(TypeOf<Sample>(), &from, {});
    SerializeObject model(TypeOf<Sample>(), &to, {});
    model.SetValues(&source);
    EXPECT_EQ(to.whole, 7);
    // Compares pointers: the object is shared, not cloned, so a later edit of it through either
    // sample shows in both.
    EXPECT_EQ(to.empty, from.empty);
    EXPECT_EQ(ValueOf(*ValueOf(model, "empty").objectValue, "number").intValue, 8);
    EXPECT_EQ(ValueOf(model, "leaves").arrayValue->objectValues.size(), 3u);
}

TEST(SerializeModel, ANumberThatDoesNotFitItsMemberIsReadAsNothing) {
    Sample sample;
    sample.maybeWhole = 3;
    SerializeObject model(TypeOf<Sample>(), &sample, {});
    // 12 fits an int. 100000 is above the int16_t limit of 32767 and -1 is below the uint8_t
    // range, so both become 0 rather than wrapping. A text is no number, which empties the
    // optional that held 3.
    const std::tuple<const char*, Json, const char*> cases[] = {{"whole", Json(12), "12"},
                                                                {"small", Json(100000), "0"},
                                                                {"byte", Json(-1), "0"},
                                                                {"maybeWhole", Json("three"), "null"}};
    for (const auto& [name, given, member] : cases) {
        auto& value = const_cast<SerializeValue&>(ValueOf(model, name));
        value.SetValueNative(given);
        EXPECT_EQ(value.MemberText(), member) << name;
    }
}

// ---- Viewers, in a pass of the immediate-mode interface ----

struct Pass final : Engine::GuiComponent {
    std::function<void()> body;
    void OnGui() override {
        if (body) body();
    }
};

// Draws `body` in two engine frames and returns the texts of the last one, in the order of the
// items. The body may capture locals by reference, because the component that holds it is
// destroyed before this returns.
std::vector<std::string> Shown(const std::function<void()>& body) {
    const Ref<Pass> pass = Spawn<Pass>();
    pass->body = body;
    StepFrames(2);
    std::vector<std::string> texts;
    for (const Engine::Gui::Item& item : Engine::Gui::LastFrameItems()) texts.push_back(item.text);
    // Comes after the items are read, since the next frame replaces them. That frame also lets the
    // destruction take effect, so this pass does not draw in a later call.
    Destroy(&pass->GetObject());
    StepFrames();
    return texts;
}

TEST(Viewers, EachRowShowsItsOwnValue) {
    struct Row {
        std::shared_ptr<IValueViewer> viewer;
        // Held by pointer, so the address given to the viewer stays the same while `rows` grows.
        std::unique_ptr<SerializeValue> value;
    };
    std::vector<Row> rows;
    const auto add = [&](std::shared_ptr<IValueViewer> viewer, auto fill) {
        auto value = std::make_unique<SerializeValue>();
        value->fieldName = "row " + std::to_string(rows.size());
        fill(*value);
        viewer->Initialize(value.get(), nullptr);
        rows.push_back({std::move(viewer), std::move(value)});
    };
    // A false flag, a zero span and an enumerator 0 once shared one text.
    add(std::make_shared<BoolViewer>(), [](SerializeValue& v) { v.boolValue = true; });
    add(std::make_shared<BoolViewer>(), [](SerializeValue& v) { v.boolValue = false; });
    add(std::make_shared<TimeSpanViewer>(), [](SerializeValue& v) { v.timeSpanValue = TimeSpan::FromSeconds(0.5); });
    add(std::make_shared<NullableBoolViewer>(), [](SerializeValue& v) { v.nullableBoolValue = true; });
    add(std::make_shared<NullableIntViewer>(), [](SerializeValue&) {});
    const std::vector<std::string> texts = Shown([&] {
        for (const Row& row : rows) dynamic_cast<IEngineGUI&>(*row.viewer).OnGUI();
    });
    // The plain flag is written "true" and the nullable one "True", and half a second has seven
    // decimals. Other texts may be on the screen too, so a superset is enough.
    EXPECT_THAT(texts, testing::IsSupersetOf({"true", "false", "00:00:00.5000000", "True", "null"}));
}

TEST(Viewers, ARowFollowsAChangeMadeElsewhereAndNeverUndoesIt) {
    Sample sample;
    SerializeObject model(TypeOf<Sample>(), &sample, {});
    auto& whole = const_cast<SerializeValue&>(ValueOf(model, "whole"));
    IntViewer viewer;
    viewer.Initialize(&whole, nullptr);
    Shown([&] { viewer.OnGUI(); });

    sample.whole = 5;
    whole.UpdateValue(eSerializeUpdateType::ReferenceToSerialize);
    EXPECT_THAT(Shown([&] { viewer.OnGUI(); }), testing::Contains("5"));
    // Had the row taken its old text for an edit, 1 would be back in the value or the member.
    EXPECT_EQ(whole.intValue, 5);
    EXPECT_EQ(sample.whole, 5);
}

// The first value is the float just above 1. Seven significant digits would show it as 1.000000,
// and reading that back would turn it into 1.
struct Numbers {
    DESCRIBED(Numbers)
    std::vector<float> values{1.00000012f, 0.1f};
};
DESCRIBE(Numbers, FIELDS(values))

struct Shelf {
    DESCRIBED(Shelf)
    std::vector<Leaf> leaves;
};
DESCRIBE(Shelf, FIELDS(leaves))

TEST(Viewers, ShowingAFloatArrayChangesNothing) {
    Numbers numbers;
    int changes = 0;
    const ViewerPointer root =
        Inspector::RenderObject(TypeOf<Numbers>(), &numbers, [&](SerializeValue&) { ++changes; });
    auto& object = dynamic_cast<ObjectViewer&>(*root);
    // The order matters: the outer object is marked open, then Init runs, and then `guis` leads to
    // the array viewer, which has a hash and a fold entry of its own. Both must be set before the
    // drawing pass.
    DefaultViewer::mFoldCache[object.mHash] = true;
    object.Init();
    DefaultViewer::mFoldCache[dynamic_cast<ArrayViewer&>(*object.guis.front()).mHashCode] = true;
    const std::vector<std::string> texts = Shown([&] { object.OnGUI(); });
    EXPECT_THAT(texts, testing::Contains("1.0000001"));
    EXPECT_THAT(numbers.values, testing::ElementsAre(1.00000012f, 0.1f));
    EXPECT_EQ(changes, 0);
}

TEST(Viewers, APagerClampsAndAddsElements) {
    Shelf shelf;
    SerializeObject model(TypeOf<Shelf>(), &shelf, {});
    auto& leaves = const_cast<SerializeValue&>(*model.serializeValues().front());
    ObjectArrayViewer2 pager;
    pager.Initialize(&leaves, nullptr);
    EXPECT_EQ(pager.mCurrentIndex, -1);
    DefaultViewer::mFoldCache[pager.mHashCode] = true;
    EXPECT_THAT(Shown([&] { pager.OnGUI(); }), testing::IsSupersetOf({"/0", "Empty!"}));
    // Adds to the model and moves to the new element, index 0. The shelf itself stays empty, as
    // nothing has been written back.
    pager.Add();
    EXPECT_EQ(pager.mCurrentIndex, 0);
    EXPECT_EQ(leaves.arrayValue->objectValues.size(), 1u);
    EXPECT_TRUE(shelf.leaves.empty());
}

// ---- The animation tools ----

struct Bench : testing::Test {
    Ref<AnimationTestTool_GravikBrawl> tool = Spawn<AnimationTestTool_GravikBrawl>();

    // Holds the key for the given frames, with Shift around it when running, then lets go and
    // steps once more so the release is taken in. The tool is not reset, so a call goes on from
    // the value the last one left.
    float Forward(Engine::Key key, int frames, bool run = false) {
        if (run) Engine::InputQueue::PostKey(Engine::Key::LeftShift, true);
        Engine::InputQueue::PostKey(key, true);
        StepFrames(frames);
        Engine::InputQueue::PostKey(key, false);
        if (run) Engine::InputQueue::PostKey(Engine::Key::LeftShift, false);
        StepFrames();
        return tool->Forward();
    }
};

TEST_F(Bench, WalkingSettlesAtHalfAndRunningReachesOne) {
    // The value climbs by one per second: ten frames give ten frame times, and the extra frame
    // after the release adds nothing.
    EXPECT_FLOAT_EQ(Forward(Engine::Key::W, 10), 10 * TestFrameSeconds);
    EXPECT_FLOAT_EQ(Forward(Engine::Key::W, 60), 0.5f);
    EXPECT_FLOAT_EQ(Forward(Engine::Key::W, 60, true), 1);
    // Walking again after a run comes back down to half.
    EXPECT_FLOAT_EQ(Forward(Engine::Key::W, 60), 0.5f);
    // From 0.5 to -0.5 is a whole unit, twice the way of the longest step above, so it gets 120
    // frames.
    EXPECT_FLOAT_EQ(Forward(Engine::Key::S, 120), -0.5f);
}

TEST_F(Bench, SpeedKeysSetTheTimeScale) {
    // The 0 comes first, so the later keys must work while time stands still. Ending with 1 leaves
    // the global scale normal for later tests.
    const std::pair<Engine::Key, float> keys[] = {
        {Engine::Key::Digit0, 0}, {Engine::Key::Digit5, 0.5f}, {Engine::Key::Equals, 2}, {Engine::Key::Minus, 1}};
    for (const auto& [key, speed] : keys) {
        Engine::InputQueue::PostKey(key, true);
        Engine::InputQueue::PostKey(key, false);
        StepFrames();
        EXPECT_FLOAT_EQ(tool->Speed(), speed);
        EXPECT_FLOAT_EQ(Engine::Time::Scale(), speed);
    }
}

TEST(BoneDump, AMeshNameCannotLeaveTheDumpFolder) {
    const Ref<AnimationDebbuger> dumper = Spawn<AnimationDebbuger>();
    const auto add = [&](std::string name) {
        const Ref<Engine::Mesh> mesh = Engine::CreateAsset<Engine::Mesh>();
        mesh->SetName(std::move(name));
        Engine::SceneObject::Create("Skin", &dumper->GetObject())
            ->AddComponent<Engine::SkinnedMeshRenderer>()
            ->SetMesh(mesh);
    };
    add("../../escape/bones");
    add("..");
    dumper->DebugAnim();
    // Just the last part of the name, "bones", is used for the file, while the text inside keeps
    // the full name. If the file is absent, `line` stays empty and the check below fails.
    std::ifstream dump(AnimationDebbuger::DumpFolder() / "bones");
    std::string line;
    std::getline(dump, line);
    EXPECT_EQ(line, "../../escape/bones bone count 0");
    // Joining the raw name to the dump folder would go up two levels and end here.
    EXPECT_FALSE(std::filesystem::exists(AnimationDebbuger::DumpFolder().parent_path().parent_path() / "escape"));
    // Exactly one file: the mesh named ".." added none. This counts on a folder that held nothing
    // else before.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnimationDebbuger::DumpFolder()), {}), 1);
}

} // namespace
