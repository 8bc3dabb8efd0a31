/*
 * Drives the engine frame by frame and compares the order of hooks, routines, delayed calls and
 * scene loads with a written sequence. A probe notes an event as its object's name, a dot and the
 * event, as in A.Created, and steppers note their recurring hooks through the probe on the same
 * object. StepFrames moves the world on, and TakeNotes hands over the notes since it was last
 * called, so a call whose result is dropped clears away the setup. A function put in Probe::on
 * under such a name runs when that event is noted, which lets a test act from inside a hook.
 */
#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Probe.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "support/EngineTest.h"

#include <array>
#include <gmock/gmock.h>

using namespace Engine;

namespace {

// Without a parent the object stands at the root. On an active object the probe has noted Created
// and Enabled by the time this returns; Started waits for the next frame.
Ref<Probe> MakeProbe(std::string name, Ref<Probe> parent = nullptr) {
    return SceneObject::Create(std::move(name), parent ? &parent->GetObject() : nullptr)->AddComponent<Probe>();
}

/// Notes each recurring hook as it is called.
class NotingStepper : public Component {
    ENGINE_COMPONENT(NotingStepper)

public:
    // The note goes through the probe beside the stepper, so a stepper belongs on an object that
    // has one.
    void OnPhysicsStep() override { GetComponent<Probe>()->Note("Physics"); }
    void OnFrame() override { GetComponent<Probe>()->Note("Frame"); }
    void OnLateFrame() override { GetComponent<Probe>()->Note("Late"); }
};
DESCRIBE(NotingStepper)

class Stepper final : public NotingStepper {
    // Adds nothing to the base. The two steppers below differ from it by one constant each, so a
    // difference in the notes comes from that constant.
    ENGINE_COMPONENT(Stepper)
};
DESCRIBE(Stepper)

/// A stepper whose frame hooks only change the look.
class LookStepper final : public NotingStepper {
    ENGINE_COMPONENT(LookStepper)

public:
    // With drawing turned off, Frame and Late are passed over for this type, while Physics still
    // runs.
    static constexpr bool ForDrawing = true;
};
DESCRIBE(LookStepper)

/// A stepper whose late frame comes after every other.
class LastStepper final : public NotingStepper {
    ENGINE_COMPONENT(LastStepper)

public:
    static constexpr bool LateFrameLast = true;
};
DESCRIBE(LastStepper)

static_assert(Component::Traits<Probe>() == 0, "a component without recurring hooks is in no list");

/// Waits, notes `what`, and notes its own unwinding.
template <class Wait> Routine NoteAfter(Probe* probe, Wait wait, std::string what) {
    // Runs when the routine's frame is destroyed, whether it was stopped, ended or lost its
    // object. If the body was never entered, nothing is noted.
    const ScopeExit unwound{[&] { probe->Note(what + "Unwound"); }};
    co_await wait;
    probe->Note(what);
    // Keeps the routine alive long after its note, as the tests step through far less than 100
    // seconds. An Unwound note therefore means that something ended the routine early.
    co_await Seconds{100};
}

// Waits a frame before it looks at the number, so a chain of halvings takes one frame for each
// link, and the failure comes out of a resumed routine instead of the first call.
RoutineOf<int> Halve(int number) {
    co_await NextFrame{};
    if (number % 2 != 0) throw Error("odd");
    co_return number / 2;
}

// The loop has no exit of its own: the error thrown by Halve comes out of the co_await and ends
// this routine too. From 12 it notes 6, then 3, and fails on 3.
Routine HalveUntilOdd(Probe* probe, int number) {
    while (true) probe->NoteNumber(number = co_await Halve(number));
}

/// Takes note of its label's colour as it was made, and of the hooks it hears.
class Witness final : public Component {
    ENGINE_COMPONENT(Witness)

public:
    // Reads through the label, so the reference must be wired and the label's own colour set
    // before this hook runs.
    void OnMade() override {
        madeColor = label->GetColor();
        heard += "Made ";
    }
    void OnCreated() override { heard += "Created "; }

    Ref<Label> label;
    // Starts as a colour that the test does not expect, so a hook that did not run shows.
    Color madeColor = Color::Clear;
    std::string heard;
};
DESCRIBE(Witness, FIELDS(label))

/// How often each phase has run.
std::array<int, static_cast<size_t>(Phase::Count)> phaseRuns{};

// The phase is a template argument because a system is registered as a plain function, which could
// not otherwise tell which phase called it.
template <Phase phase> void CountRun() {
    ++phaseRuns[static_cast<size_t>(phase)];
}

// These stand outside any single test, so the counts must be set to zero before they are read.
ENGINE_SYSTEM(Input, CountRun<Phase::Input>)
ENGINE_SYSTEM(Animation, CountRun<Phase::Animation>)
ENGINE_SYSTEM(Effects, CountRun<Phase::Effects>)
ENGINE_SYSTEM(Layout, CountRun<Phase::Layout>)
ENGINE_SYSTEM(NetworkSend, CountRun<Phase::NetworkSend>)
ENGINE_SYSTEM(Sound, CountRun<Phase::Sound>)
ENGINE_SYSTEM(Draw, CountRun<Phase::Draw>)

} // namespace

TEST(Lifecycle, RunsAFrameInOrder) {
    const Ref<Probe> a = MakeProbe("A");
    a->GetObject().AddComponent<Stepper>();
    a->StartRoutine(NoteAfter(a.Get(), EndOfFrame{}, "EndOfFrame"));
    a->StartRoutine(NoteAfter(a.Get(), NextFrame{}, "NextFrame"));
    a->StartRoutine(NoteAfter(a.Get(), PhysicsStep{}, "AfterPhysics"));
    // A delay of zero does not ring at once but in the coming frame, after the Frame hooks and
    // before the Late ones.
    a->CallAfter(0, &Probe::Ring);
    EXPECT_EQ(Probe::TakeNotes(), "A.Created A.Enabled");

    // B is made in the middle of the frame: it is created and enabled on the spot, and started in
    // the same frame, before the Late hooks.
    Probe::on["A.Frame"] = [](Probe&) { MakeProbe("B"); };
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Started A.Physics A.AfterPhysics A.Frame B.Created B.Enabled A.Ring B.Started "
                                  "A.NextFrame A.Late A.EndOfFrame");
}

TEST(Lifecycle, ALateFrameMarkedLastRunsAfterEveryOtherOnly) {
    const Ref<LastStepper> a = MakeProbe("A")->GetObject().AddComponent<LastStepper>();
    MakeProbe("B")->GetObject().AddComponent<Stepper>();
    StepFrames();
    Probe::TakeNotes();
    StepFrames();
    // A was added first and keeps that place for Physics and Frame; only its Late moves behind
    // B's.
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics B.Physics A.Frame B.Frame B.Late A.Late");

    // Whatever comes later, enabled again or woken, keeps to it.
    MakeProbe("C")->GetObject().AddComponent<Stepper>();
    a->IdleHooks(Component::HasLateFrame);
    StepFrames();
    a->WakeHooks(Component::HasLateFrame);
    // Turned off and on again, A goes behind B and C in the Physics and Frame lists as well.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Probe::TakeNotes();
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "B.Physics C.Physics A.Physics B.Frame C.Frame A.Frame B.Late C.Late A.Late");
}

TEST(Lifecycle, AProgramThatNeverDrawsSkipsOnlyTheFrameHooksOfWhatOnlyDraws) {
    // The setting outlives the test, so it is put back even if the test is left early.
    const ScopeExit drawing{[] { RenderDevice::NeverDraw(false); }};
    // The pass with drawing comes first and shows that the hooks missing from the second pass do
    // run otherwise.
    for (const bool never : {false, true}) {
        RenderDevice::NeverDraw(never);
        const Ref<Probe> look = MakeProbe("Look");
        const Ref<Probe> rule = MakeProbe("Rule");
        look->GetObject().AddComponent<LookStepper>();
        rule->GetObject().AddComponent<Stepper>();
        StepFrames();
        EXPECT_EQ(Probe::TakeNotes(), never ? "Look.Created Look.Enabled Rule.Created Rule.Enabled Look.Started "
                                              "Rule.Started Look.Physics Rule.Physics Rule.Frame Rule.Late"
                                            : "Look.Created Look.Enabled Rule.Created Rule.Enabled Look.Started "
                                              "Rule.Started Look.Physics Rule.Physics Look.Frame Rule.Frame "
                                              "Look.Late Rule.Late");
        // Clears the objects away and drops their closing notes, so that the second pass begins
        // with empty lists.
        Destroy(look->GetObject());
        Destroy(rule->GetObject());
        StepFrames();
        Probe::TakeNotes();
    }
}

TEST(Lifecycle, AProgramThatNeverDrawsRunsOnlyThePhasesThatDoNotServeTheScreen) {
    const ScopeExit drawing{[] { RenderDevice::NeverDraw(false); }};
    for (const bool never : {false, true}) {
        RenderDevice::NeverDraw(never);
        phaseRuns = {};
        StepFrames();
        // Asks only whether the phase ran, not how many times.
        const auto ran = [](Phase phase) { return phaseRuns[static_cast<size_t>(phase)] > 0; };
        for (const Phase phase : {Phase::Input, Phase::Effects, Phase::Layout, Phase::Draw})
            EXPECT_EQ(ran(phase), !never) << static_cast<int>(phase);
        for (const Phase phase : {Phase::Animation, Phase::NetworkSend, Phase::Sound})
            EXPECT_TRUE(ran(phase)) << static_cast<int>(phase);
    }
}

TEST(Lifecycle, AnIdleHookIsPassedOverUntilWokenAndThenRunsInTheOrderItHadBefore) {
    std::vector<Ref<Stepper>> steppers;
    for (const char* name : {"A", "B", "C"}) steppers.push_back(MakeProbe(name)->GetObject().AddComponent<Stepper>());
    const Ref<Stepper> a = steppers[0], b = steppers[1], c = steppers[2];
    StepFrames();
    Probe::TakeNotes();

    a->IdleHooks(Component::HasFrame);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics B.Physics C.Physics B.Frame C.Frame A.Late B.Late C.Late");
    a->WakeHooks(Component::HasFrame);
    // Waking a hook that is already awake changes nothing: A.Frame still comes once in the frame.
    a->WakeHooks(Component::HasFrame);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics B.Physics C.Physics A.Frame B.Frame C.Frame A.Late B.Late C.Late");

    // Woken during the walk, each runs in this pass if its place is still ahead, as a hook that had stayed would.
    a->IdleHooks(Component::HasFrame | Component::HasLateFrame);
    c->IdleHooks(Component::HasFrame);
    // B's Frame wakes both neighbours while the list is being walked. A's place has gone by, so
    // its Frame waits for the next pass; C's is still ahead and runs now. The Late walk has not
    // begun, so A.Late runs in this frame.
    Probe::on["B.Frame"] = [&](Probe&) {
        a->WakeHooks(Component::HasFrame | Component::HasLateFrame);
        c->WakeHooks(Component::HasFrame);
    };
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics B.Physics C.Physics B.Frame C.Frame A.Late B.Late C.Late");
    // Taken out so that the next frame shows the plain order, with nothing woken on the way.
    Probe::on.erase("B.Frame");
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics B.Physics C.Physics A.Frame B.Frame C.Frame A.Late B.Late C.Late");

    // Enabled again, a component's hooks go to the end of the lists, the idle one too.
    b->IdleHooks(Component::HasFrame);
    b->SetEnabled(false);
    b->SetEnabled(true);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics C.Physics B.Physics A.Frame C.Frame A.Late C.Late B.Late");
    b->WakeHooks(Component::HasFrame);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics C.Physics B.Physics A.Frame C.Frame B.Frame A.Late C.Late B.Late");
}

TEST(Lifecycle, AHookIdledBeforeItsComponentStartsIsListedOnlyOnceWoken) {
    const Ref<Probe> a = MakeProbe("A");
    const Ref<Stepper> stepper = a->GetObject().AddComponent<Stepper>();
    // Idled before the first frame, these two hooks are left out from the start, while Frame runs
    // as usual.
    stepper->IdleHooks(Component::HasPhysicsStep | Component::HasLateFrame);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Created A.Enabled A.Started A.Frame");
    // Wakes only one of the two, so Late stays absent from the notes below.
    stepper->WakeHooks(Component::HasPhysicsStep);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Physics A.Frame");
}

TEST(Lifecycle, CreatesAtFirstActivationAndStartsOnlyWhenEnabled) {
    const Ref<SceneObject> object = SceneObject::Create("A");
    // Must come before the probe is added: on an active object it would be created at once.
    object->SetActive(false);
    const Ref<Probe> a = object->AddComponent<Probe>();
    // Disables itself in its first hook, so activation gives Created but neither Enabled nor
    // Started.
    Probe::on["A.Created"] = [](Probe& self) { self.SetEnabled(false); };
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "");

    object->SetActive(true);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Created");

    // Two rounds show that Started comes once, at the first frame spent enabled, while Enabled and
    // Disabled come each time.
    for (int round = 0; round < 2; ++round) {
        a->SetEnabled(true);
        StepFrames();
        a->SetEnabled(false);
    }
    // The probe is already disabled here, so quitting notes Quitting and Destroyed with no further
    // Disabled.
    World::Quit();
    EXPECT_EQ(Probe::TakeNotes(), "A.Enabled A.Started A.Disabled A.Enabled A.Disabled A.Quitting A.Destroyed");
}

TEST(Lifecycle, DefersDestructionAndLetsAHookSaveAChild) {
    const Ref<Probe> a = MakeProbe("A"), saved = MakeProbe("Saved", a), lost = MakeProbe("Lost", a);
    StepFrames();
    Probe::TakeNotes();
    // A's hook runs before its children are destroyed, so a child moved to the root at this moment
    // survives.
    Probe::on["A.Destroyed"] = [&](Probe&) { saved->GetObject().SetParent(nullptr); };
    // A has had its own Destroyed by now, yet it can still be called from the hook of a child that
    // goes with it.
    Probe::on["Lost.Destroyed"] = [&](Probe&) { a->Ring(); };

    Destroy(a->GetObject(), 0.1f);
    // The delay of 0.1 is not yet over after four frames; the fifth destroys the object, and
    // references to it then test as false.
    StepFrames(4);
    EXPECT_TRUE(a);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(), "A.Disabled A.Destroyed Lost.Disabled Lost.Destroyed A.Ring");
    EXPECT_TRUE(saved && !a && !lost);
}

TEST(Lifecycle, SurvivesDestructionFromInsideAnyHook) {
    for (const char* hook : {"Created", "Enabled", "Started", "Physics", "Frame", "Late", "Wait", "Ring", "Disabled",
                             "Destroyed", "WaitUnwound"}) {
        SCOPED_TRACE(hook);
        const Ref<Probe> parent = MakeProbe("Parent");
        Probe::on[std::string("A.") + hook] = [&](Probe& self) {
            DestroyNow(parent->GetObject());
            // Writes through the component after its parent has been destroyed: it must stay
            // usable until the hook returns.
            self.Note("Alive");
        };
        // If a hook destroys the parent while the probe is being made, the reference comes back
        // empty and there is nothing left to set up.
        if (const Ref<Probe> a = MakeProbe("A", parent)) {
            a->GetObject().AddComponent<Stepper>();
            a->StartRoutine(NoteAfter(a.Get(), NextFrame{}, "Wait"));
            a->CallAfter(0, &Probe::Ring);
            StepFrames();
            DestroyNow(a);
        }
        StepFrames();
        const std::string notes = Probe::TakeNotes();
        EXPECT_FALSE(parent);
        EXPECT_THAT(notes, testing::HasSubstr("A.Alive"));
        // The first and the last place found are equal if the note comes once, but also if it is
        // missing, so the next line asks for its presence.
        EXPECT_EQ(notes.find("A.Destroyed"), notes.rfind("A.Destroyed"));
        EXPECT_THAT(notes, testing::HasSubstr("A.Destroyed"));
    }
}

TEST(Lifecycle, LogsAThrowingHookWithItsPathAndGoesOn) {
    MakeProbe("B", MakeProbe("A"));
    MakeProbe("C");
    // B has no partner, so following the empty reference throws. The fault names the hook and the
    // path 'A/B', and C must still be started after it.
    Probe::on["B.Started"] = [](Probe& self) { self.partner->Ring(); };
    StepFrames();
    EXPECT_THAT(TakeFaults(), testing::ElementsAre(testing::HasSubstr("OnStarted of Probe on 'A/B': EmptyReference")));
    EXPECT_THAT(Probe::TakeNotes(), testing::EndsWith("C.Started"));
}

TEST(Routines, NestedOnesReturnValuesAndPassOnFailures) {
    const Ref<Probe> a = MakeProbe("A");
    const RoutineHandle handle = a->StartRoutine(HalveUntilOdd(a.Get(), 12));
    // One frame for each halving: 12 gives 6, 6 gives 3, and in the third frame 3 throws, which
    // ends the outer routine as well.
    StepFrames(3);
    EXPECT_THAT(Probe::TakeNotes(), testing::EndsWith("A.6 A.3"));
    EXPECT_THAT(TakeFaults(), testing::ElementsAre(testing::HasSubstr("odd")));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, StoppedFromInsideRunToTheirNextWaitAndFreeTheirWaiters) {
    const Ref<Probe> a = MakeProbe("A"), b = MakeProbe("B");
    // B's routine waits for the handle of A's, so it goes on when A's routine ends, even if that
    // was stopped.
    b->StartRoutine(NoteAfter(b.Get(), a->StartRoutine(NoteAfter(a.Get(), Seconds{0.1f}, "First")), "Waited"));
    Probe::on["A.First"] = [](Probe& self) {
        // Stops the very routine that is noting A.First. It runs on to its next co_await, so Ring
        // is still noted before the unwinding, and Second, started after the stop, is left alone.
        self.StopAllRoutines();
        self.StartRoutine(NoteAfter(&self, NextFrame{}, "Second"));
        self.Ring();
    };
    // Four frames fall short of the 0.1 seconds; First comes in the fifth frame and Second in the
    // sixth.
    StepFrames(4);
    Probe::TakeNotes();
    StepFrames(2);
    EXPECT_EQ(Probe::TakeNotes(), "A.First A.Ring A.FirstUnwound B.Waited A.Second");
}

TEST(Routines, EndWithTheObjectsActivityWhileDelayedCallsGoOn) {
    const Ref<Probe> a = MakeProbe("A");
    a->StartRoutine(NoteAfter(a.Get(), Seconds{0.1f}, "Wait"));
    a->CallRepeating(0.1f, 0.1f, &Probe::Ring);
    // Disabling only the component leaves its routine waiting: the unwinding is noted after the
    // notes are cleared below, when the object itself goes inactive.
    a->SetEnabled(false);
    Probe::TakeNotes();

    a->GetObject().SetActive(false);
    // An inactive object takes no new routine. The body is not even entered, or RefusedUnwound
    // would be among the notes.
    EXPECT_FALSE(a->StartRoutine(NoteAfter(a.Get(), NextFrame{}, "Refused")).IsRunning());
    // The repeating call goes on while the object is inactive and rings at 0.1 and 0.2 seconds.
    StepSeconds(0.2);
    a->CancelCall(&Probe::Ring);
    a->GetObject().SetActive(true);
    // A further second shows that the cancelled call stays silent and that the ended routine does
    // not come back with the object's activity.
    StepSeconds(1);
    EXPECT_EQ(Probe::TakeNotes(), "A.WaitUnwound A.Ring A.Ring");
}

TEST(Routines, FollowTheTimeScaleUnlessRealTime) {
    const Ref<Probe> a = MakeProbe("A");
    Time::SetScale(0.25f);
    a->StartRoutine(NoteAfter(a.Get(), Seconds{0.5f}, "Scaled"));
    a->StartRoutine(NoteAfter(a.Get(), RealSeconds{1}, "Real"));
    // At a quarter of the speed, 1.9 real seconds are 0.475 scaled ones, short of the 0.5 waited
    // for, while the wait of one real second is over.
    StepSeconds(1.9);
    EXPECT_THAT(Probe::TakeNotes(), testing::EndsWith("A.Started A.Real"));
    StepSeconds(0.1);
    EXPECT_EQ(Probe::TakeNotes(), "A.Scaled");
    EXPECT_FLOAT_EQ(Time::PhysicsNow(), 0.5f);
}

TEST(SceneObjects, KeepTheirWorldPoseUnderANewParent) {
    const Ref<SceneObject> parent = SceneObject::Create(), child = SceneObject::Create();
    parent->SetPose({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetPosition({5, 0, 0});
    child->SetParent(parent);
    // The child stands 4 along x from the parent. The parent's quarter turn makes that its own z
    // axis, and its scale of 2 halves it, hence (0, 0, 2).
    EXPECT_LT(Vector3::Distance(child->LocalPosition(), {0, 0, 2}), 1e-5f);
    EXPECT_FLOAT_EQ(child->WorldScale().x, 1);

    parent->Rotate({0, 90, 0});
    // The parent now faces backwards, so the local (0, 0, 2), doubled to 4, points along -z from
    // (1, 0, 0).
    EXPECT_LT(Vector3::Distance(child->Position(), {1, 0, -4}), 1e-5f);
    // An object cannot go under its own child, as that would close a loop.
    EXPECT_THROW(parent->SetParent(child), Error);
}

TEST(Scenes, AHeldLoadReplacesAllButWhatIsKept) {
    UseContent({{"one.yaml", "{scene: One, children: [{name: Gone, Probe: }, {name: Kept, Probe: }]}"},
                {"two.yaml", "{scene: Two, children: [{name: A, Probe: {partner: $B}}, {name: B, Probe: }]}"}});
    Scenes::LoadNow("One");
    const Ref<Probe> gone = Scenes::FindComponent<Probe>(), kept = Scenes::FindObject("Kept")->GetComponent<Probe>();
    kept->GetObject().KeepAcrossScenes();
    Scenes::Loaded().Add(kept.Get(), &Probe::Ring);
    // A is created before B, yet it already reaches B through `partner`: references are wired
    // before the first Created.
    Probe::on["A.Created"] = [](Probe& self) { self.partner->Note("Found"); };

    const auto load = Scenes::Load("Two");
    // Holds the load when it is nearly done: progress reaches 0.9, but the old scene stays until
    // activation is allowed.
    load->SetAllowSceneActivation(false);
    // Both probes wait for the same load. Gone is destroyed by it, so its routine unwinds without
    // its note, while Kept's goes on after the new scene has started.
    gone->StartRoutine(NoteAfter(gone.Get(), load, "Loaded"));
    kept->StartRoutine(NoteAfter(kept.Get(), load, "Loaded"));
    StepFrames(3);
    EXPECT_TRUE(load->Progress() >= 0.9f && !load->IsDone());
    Probe::TakeNotes();

    load->SetAllowSceneActivation(true);
    StepFrames();
    EXPECT_EQ(Probe::TakeNotes(),
              "Gone.Disabled Gone.Destroyed Gone.LoadedUnwound A.Created B.Found A.Enabled B.Created B.Enabled "
              "Kept.Ring A.Started B.Started Kept.Loaded");
    EXPECT_EQ(Scenes::Active().Name(), "Two");
}

// A scene read ahead runs no hook until its load places it, wired and in the order of any load. The single load of
// another scene drops it, and a later load reads it anew.
TEST(Scenes, AReadAheadSceneWaitsForItsLoadAndAnotherLoadDropsIt) {
    UseContent({{"one.yaml", "{scene: One, children: [{name: C, Probe: }]}"},
                {"two.yaml", "{scene: Two, children: [{name: A, Probe: {partner: $B}}, {name: B, Probe: }]}"}});
    Probe::on["A.Created"] = [](Probe& self) { self.partner->Note("Found"); };
    const std::string placed = "A.Created B.Found A.Enabled B.Created B.Enabled";

    Scenes::ReadAhead("Two");
    StepFrames(2);
    EXPECT_EQ(Probe::TakeNotes(), "");
    Scenes::LoadNow("Two");
    EXPECT_EQ(Probe::TakeNotes(), placed);

    // One has been read but not placed when Two is loaded again, so no object of One may appear.
    Scenes::ReadAhead("One");
    Scenes::LoadNow("Two");
    EXPECT_FALSE(Scenes::FindObject("C"));
    EXPECT_THAT(Probe::TakeNotes(), testing::Not(testing::HasSubstr("C.")));
    Scenes::LoadNow("One");
    EXPECT_TRUE(Scenes::FindObject("C"));
    // C is created only after the objects of the scene it replaces are gone.
    EXPECT_EQ(Probe::TakeNotes(), "A.Disabled A.Destroyed B.Disabled B.Destroyed C.Created C.Enabled");
}

TEST(Scenes, UnloadingASceneUnwindsItsWaitingRoutinesAndFreesTheirWaiters) {
    UseContent({{"aside.yaml", "{scene: Aside, children: [{name: A, Probe: }]}"}});
    const Ref<Probe> b = MakeProbe("B");
    // Loaded beside what is already there, so B outlives the unloading and can go on.
    const Ref<Scene> aside = Scenes::LoadNow("Aside", LoadMode::Additive);
    const Ref<Probe> a = Scenes::FindObject("A")->GetComponent<Probe>();
    // A's wait of ten seconds is far from over when its scene goes, so B can be freed only by the
    // unwinding.
    b->StartRoutine(NoteAfter(b.Get(), a->StartRoutine(NoteAfter(a.Get(), Seconds{10}, "Wait")), "Waited"));
    StepFrames();
    Probe::TakeNotes();

    Scenes::UnloadNow(aside);
    StepFrames(2);
    EXPECT_FALSE(a);
    EXPECT_EQ(Probe::TakeNotes(), "A.Disabled A.Destroyed A.WaitUnwound B.Waited");
}

// A screen may call on a component and change its children before the component is first active.
TEST(Lifecycle, ATreeIsMadeBeforeAnyOfItIsActive) {
    UseContent({{"row.yaml", "{name: Row, Witness: {label: ./Text}, children: [{name: Text, Label: {color: red}}]}"},
                {"page.yaml", "{scene: Page, children: [{name: Hidden, active: false, children: [{use: row}]}]}"}});
    Scenes::LoadNow("Page");
    // The witness sits under an inactive object, so the search has to include inactive ones; at(0)
    // throws if it finds none.
    const Ref<Witness> loaded = Scenes::FindComponents<Witness>(Inactive::Include).at(0);
    const Ref<SceneObject> shelf = SceneObject::Create("Shelf");
    shelf->SetActive(false);
    const Ref<Witness> copied =
        Instantiate(Resources::Load<SceneObject>("row"), Placement{.parent = shelf})->GetComponent<Witness>();
    // The same checks run on a row read with its scene and on one copied from its asset. The
    // holder is the inactive parent whose activation brings on Created.
    for (const auto& [how, witness, holder] :
         {std::tuple{"loaded", loaded, loaded->GetObject().Parent()}, {"copied", copied, shelf}}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(witness);
        EXPECT_EQ(witness->heard, "Made ");
        EXPECT_EQ(witness->madeColor, Color::Red);
        // Changes the label while the tree is still inactive. Activation must not run OnMade a
        // second time, so the witness still holds red afterwards.
        witness->label->SetColor(Color::Green);
        holder->SetActive(true);
        EXPECT_EQ(witness->heard, "Made Created ");
        EXPECT_EQ(witness->madeColor, Color::Red);
    }
}
