#include "base/Fields.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/control/Members.h"
#include "engine/math/Random.h"
#include "support/EngineTest.h"

#include <bit>
#include <cstring>

using namespace Engine;

namespace {

// The world pose worked out from the local ones up to the root, each step as the tree takes it, so that a value read
// from the tree must equal it to the bit unless the tree kept one that a change left behind.
Matrix4 MatrixAfresh(const SceneObject& object) {
    const Matrix4 local = Matrix4::Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
    return object.Parent() ? MatrixAfresh(*object.Parent()) * local : local;
}

Quaternion RotationAfresh(const SceneObject& object) {
    return object.Parent() ? RotationAfresh(*object.Parent()) * object.LocalRotation() : object.LocalRotation();
}

template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

testing::AssertionResult IsFresh(const SceneObject& object) {
    // The rotation first: it can be worked out without the matrix.
    if (!SameBits(object.Rotation(), RotationAfresh(object)))
        return testing::AssertionFailure() << object.Path() << " keeps an old rotation";
    if (!SameBits(object.LocalToWorld(), MatrixAfresh(object)))
        return testing::AssertionFailure() << object.Path() << " keeps an old matrix";
    return testing::AssertionSuccess();
}

std::string heard;

} // namespace

/// Notes its object's name each time it hears that its pose changed.
class PoseEar final : public Component {
    ENGINE_COMPONENT(PoseEar)

    void OnPoseChanged() override { heard += (heard.empty() ? "" : " ") + GetObject().Name(); }
};
DESCRIBE(PoseEar)

TEST(SceneObjectPose, AReadAfterAnyChangeAboveSeesIt) {
    const Ref<SceneObject> top = SceneObject::Create("Top"), middle = SceneObject::Create("Middle", top),
                           bottom = SceneObject::Create("Bottom", middle), side = SceneObject::Create("Side", top);
    bottom->SetLocalPosition({0, 1, 0});
    side->SetLocalPosition({1, 0, 0});
    const auto turn = [](float degrees) { return Quaternion::Euler(0, degrees, 10); };
    struct Case {
        const char* name;
        std::function<void()> change;
        Ref<SceneObject> read;
    };
    const Case cases[] = {
        {"a child after its parent moved twice, read between",
         [&] {
             top->SetPose({1, 0, 0}, turn(30));
             (void)top->Position();
             top->SetPose({2, 0, 0}, turn(60));
         },
         bottom},
        {"a child whose sibling was read between two moves",
         [&] {
             top->SetLocalPosition({3, 0, 0});
             (void)side->Position();
             top->SetLocalRotation(turn(90));
         },
         bottom},
        {"a matrix after only its rotation was read and the parent moved",
         [&] {
             (void)bottom->Rotation();
             middle->SetLocalPosition({0, 0, 2});
         },
         bottom},
        {"a rotation read alone after its parent turned, and read again after it turned again",
         [&] {
             middle->SetLocalRotation(turn(100));
             (void)bottom->Rotation();
             middle->SetLocalRotation(turn(120));
         },
         bottom},
        {"a matrix read between two sets of the same object",
         [&] {
             middle->SetLocalPosition({0, 0, 3});
             (void)middle->LocalToWorld();
             middle->SetLocalPosition({0, 0, 4});
         },
         middle},
        {"a chain turned bone by bone, each through its parent's rotation",
         [&] {
             middle->SetRotation(turn(15));
             bottom->SetRotation(turn(45));
             top->SetLocalScale({2, 1, 1});
         },
         bottom},
        {"a child set, and then its parent turned, as a bend of the spine follows the animators",
         [&] {
             bottom->SetLocalPosition({0, 2, 0});
             middle->SetLocalRotation(turn(70));
         },
         bottom},
        {"a child moved under a new parent that had been read", [&] { bottom->SetParent(side, Keep::LocalPose); },
         bottom},
    };
    for (const Case& each : cases) {
        for (const Ref<SceneObject> object : {top, middle, bottom, side}) (void)object->LocalToWorld();
        each.change();
        EXPECT_TRUE(IsFresh(*each.read)) << each.name;
    }
}

// Moves, turns, scales, reparents, adds, reorders and reads at random over a tree, reading some parts often and some
// never, and checks every read: a small tree, and one whose upper parts have many objects below them.
TEST(SceneObjectPose, EveryReadOverASeededSequenceIsTheSameAsAfresh) {
    for (const int size : {14, 48}) {
        Random::Seed(3);
        std::vector<Ref<SceneObject>> objects{SceneObject::Create("Root")};
        for (int i = 1; i < size; ++i)
            objects.push_back(SceneObject::Create("Part", objects[static_cast<size_t>(Random::Range(0, i))]));
        const auto any = [&] {
            return objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))];
        };
        const auto position = [] { return Vector3{Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0.5f}; };
        const auto rotation = [] {
            return Quaternion::Euler(Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f), 0);
        };
        for (int step = 0; step < 4000; ++step) {
            const Ref<SceneObject> object = any();
            switch (Random::Range(0, 11)) {
            case 0: object->SetLocalPose(position(), rotation()); break;
            case 1: object->SetPose(position(), rotation()); break;
            case 2: object->SetRotation(rotation()); break;
            case 3: object->SetLocalPosition(position()); break;
            case 4: object->SetLocalScale(Vector3::One * Random::Range(0.5f, 2.0f)); break;
            case 5: {
                const Ref<SceneObject> parent = any();
                if (!parent->IsInside(*object))
                    object->SetParent(parent, Random::Range(0, 2) ? Keep::WorldPose : Keep::LocalPose);
                break;
            }
            case 6: ASSERT_TRUE(SameBits(object->Rotation(), RotationAfresh(*object))) << size << " " << step; break;
            case 7:
                if (objects.size() < static_cast<size_t>(size) * 2)
                    objects.push_back(SceneObject::Create("Added", object));
                else
                    object->SetSiblingIndex(0);
                break;
            default: ASSERT_TRUE(IsFresh(*object)) << size << " " << step;
            }
        }
    }
}

// A body that follows its player moves a skeleton, the weapon in its hand and what hangs from it; each of them must
// read the new pose after the body moves, whatever changed in the tree since the last move.
TEST(SceneObjectPose, AMovedBodysBonesWeaponAndAttachmentsReadItsNewPose) {
    const Ref<SceneObject> body = SceneObject::Create("Body");
    const auto add = [](const char* name, Ref<SceneObject> parent, Vector3 at = {0, 0.2f, 0}) {
        const Ref<SceneObject> object = SceneObject::Create(name, parent);
        object->SetLocalPose(at, Quaternion::Euler(5, 10, 0));
        return object;
    };
    const Ref<SceneObject> hips = add("Hips", body, {0, 0.95f, 0}), spine = add("Spine", hips),
                           chest = add("Chest", spine), head = add("Head", add("Neck", chest));
    const Ref<SceneObject> hand = add("Hand", add("LowerArm", add("UpperArm", chest, {0.16f, 0, 0})));
    const Ref<SceneObject> handSlot = add("HandSlot", hand, {0, 0, 0.06f});
    Ref<SceneObject> weapon = add("Weapon", handSlot);
    const Ref<SceneObject> muzzle = add("Muzzle", weapon, {0, 0, 0.5f});
    const Ref<SceneObject> backSlot = add("BackSlot", chest, {0.12f, 0.05f, -0.19f}),
                           holstered = add("Rifle", backSlot);
    const Ref<SceneObject> legSlot = add("LegSlot", add("UpperLeg", hips, {0.11f, 0, 0})),
                           knife = add("Knife", legSlot);

    const auto everything = [&] {
        std::vector<Ref<SceneObject>> found{body};
        for (size_t i = 0; i < found.size(); ++i)
            for (const Ref<SceneObject> child : found[i]->Children()) found.push_back(child);
        return found;
    };
    float x = 0;
    const auto move = [&] {
        x += 0.25f;
        body->SetPose({x, 0, 0}, Quaternion::Euler(0, x * 40, 0));
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing else", [] {}},
        {"moved twice, its hand read between",
         [&] {
             move();
             (void)hand->Position();
         }},
        {"a muzzle added to the weapon", [&] { add("Flash", muzzle); }},
        {"the weapon swapped for another",
         [&] {
             DestroyNow(weapon);
             weapon = add("Pistol", handSlot);
             add("PistolMuzzle", weapon, {0, 0, 0.2f});
         }},
        {"the holstered weapon moved to the leg", [&] { holstered->SetParent(legSlot, Keep::LocalPose); }},
        {"the knife dropped into the world", [&] { knife->SetParent(nullptr); }},
        {"the knife picked up again, first among its slot's children",
         [&] {
             knife->SetParent(legSlot, Keep::LocalPose);
             knife->SetSiblingIndex(0);
         }},
        {"the back slot's children read, the head alone turned",
         [&] {
             (void)holstered->LocalToWorld();
             head->SetLocalRotation(Quaternion::Euler(0, 30, 0));
         }},
    };
    for (const Case& each : cases) {
        for (const Ref<SceneObject> object : everything()) (void)object->LocalToWorld();
        each.change();
        move();
        for (const Ref<SceneObject> object : everything()) EXPECT_TRUE(IsFresh(*object)) << each.name;
        EXPECT_TRUE(IsFresh(*knife)) << each.name;
    }
}

// Listeners below a moved object hear of it once until they are read again, each after those below it.
TEST(SceneObjectPose, ListenersBelowAMovedObjectHearOfItOnceEachAfterThoseBelowIt) {
    heard.clear();
    const Ref<SceneObject> root = SceneObject::Create("Root");
    const Ref<SceneObject> arm = SceneObject::Create("Arm", root), hand = SceneObject::Create("Hand", arm),
                           leg = SceneObject::Create("Leg", root), foot = SceneObject::Create("Foot", leg);
    for (int i = 0; i < 8; ++i) SceneObject::Create("Filler", leg);
    for (const Ref<SceneObject> object : {root, arm, hand, foot}) object->AddComponent<PoseEar>();
    const std::vector<Ref<SceneObject>> all{root, arm, hand, leg, foot};
    for (const Ref<SceneObject> object : all) (void)object->LocalToWorld();
    heard.clear();

    root->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(heard, "Hand Arm Foot Root");
    heard.clear();
    root->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(heard, "") << "nothing was read since";
    (void)hand->Position();
    root->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(heard, "Hand Arm Root") << "only the hand and what lies above it were read";
    for (const Ref<SceneObject> object : all) EXPECT_TRUE(IsFresh(*object));
}

/// When it hears of a move, destroys two of its object's siblings, gives its own object a listener, and fails.
class PoseMeddler final : public Component {
    ENGINE_COMPONENT(PoseMeddler)

public:
    std::vector<Ref<SceneObject>> doomed;

private:
    void OnPoseChanged() override {
        for (const Ref<SceneObject> object : doomed) DestroyNow(object);
        GetObject().AddComponent<PoseEar>();
        throw Error(ErrorKind::InvalidOperation, "meddled");
    }
};
DESCRIBE(PoseMeddler)

// What a listener does to the tree, or a fault in it, neither leaves an object below a move with its old pose nor
// keeps the others from hearing; one destroyed before its turn hears nothing. Both ways of marking: object by object,
// and down the list that a larger tree keeps.
TEST(SceneObjectPose, AListenerThatChangesTheTreeOrFailsLeavesTheRestOfAMoveHeardAndFresh) {
    for (const int fillers : {0, 8}) {
        heard.clear();
        const Ref<SceneObject> root = SceneObject::Create("Root");
        const Ref<SceneObject> first = SceneObject::Create("First", root), meddling = SceneObject::Create("B", root),
                               kept = SceneObject::Create("C", root), last = SceneObject::Create("Last", root);
        std::vector<Ref<SceneObject>> survivors{root, meddling, kept};
        for (int i = 0; i < fillers; ++i) survivors.push_back(SceneObject::Create("Filler", kept));
        for (const Ref<SceneObject> object : {first, kept, last}) object->AddComponent<PoseEar>();
        first->SetName("A");
        last->SetName("D");
        meddling->AddComponent<PoseMeddler>()->doomed = {first, last};
        for (const Ref<SceneObject> object : root->Children()) (void)object->LocalToWorld();
        for (const Ref<SceneObject> object : survivors) (void)object->LocalToWorld();

        root->SetLocalPose({1, 2, 3}, Quaternion::Euler(0, 40, 0));
        EXPECT_EQ(heard, "A B C") << fillers << " fillers: the ear added during the notice hears it too";
        for (const Ref<SceneObject> object : survivors) EXPECT_TRUE(IsFresh(*object)) << fillers << " fillers";
        EXPECT_EQ(TakeFaults().size(), 1u);
        Destroy(root);
        StepFrames();
    }
}

// A pose set to the bits it has is no change: nothing below hears of it, and no painter sees it.
TEST(SceneObjectPose, APoseSetToWhatItHasChangesNothingAndARealChangeMarksTheWayUp) {
    heard.clear();
    const Ref<SceneObject> root = SceneObject::Create("Root"), arm = SceneObject::Create("Arm", root),
                           hand = SceneObject::Create("Hand", arm);
    hand->AddComponent<PoseEar>();
    root->SetLocalPose({1, 0, 0}, Quaternion::Euler(10, 20, 30));
    (void)hand->LocalToWorld();
    heard.clear();
    const uint32_t period = SceneObject::BeginLookPeriod();

    root->SetLocalPose(root->LocalPosition(), root->LocalRotation());
    root->SetLocalScale(root->LocalScale());
    root->SetPose(root->Position(), root->Rotation());
    EXPECT_EQ(heard, "");
    EXPECT_LT(root->LookMark(), period);

    hand->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(heard, "Hand");
    for (const Ref<SceneObject> object : {root, arm, hand}) EXPECT_EQ(object->LookMark(), period) << object->Name();
    EXPECT_TRUE(IsFresh(*hand));
}

// An object at a scale of one is worked out without reading its scale, so every way of changing the scale must be
// seen by the next matrix and by a point brought back into its space.
TEST(SceneObjectPose, AScaleSetWrittenInPlaceOrKeptUnderANewParentIsInTheNextPose) {
    // A point brought back from the world through each object up to the root, each step as the tree takes it.
    const auto pointAfresh = [](const auto& self, const SceneObject& object, Vector3 world) -> Vector3 {
        const Vector3 above = object.Parent() ? self(self, *object.Parent(), world) : world;
        Vector3 local = object.LocalRotation().Inverse() * (above - object.LocalPosition());
        for (int axis = 0; axis < 3; ++axis)
            local[axis] = object.LocalScale()[axis] != 0 ? local[axis] / object.LocalScale()[axis] : 0;
        return local;
    };
    struct Case {
        const char* name;
        Vector3 from;
        std::function<void(SceneObject& object, const Ref<SceneObject>& scaledParent)> change;
    };
    const Case cases[] = {
        {"set", Vector3::One, [](SceneObject& object, auto&) { object.SetLocalScale({2, 0.5f, 1}); }},
        {"set back to one", {2, 2, 2}, [](SceneObject& object, auto&) { object.SetLocalScale(Vector3::One); }},
        {"written in place", Vector3::One,
         [](SceneObject& object, auto&) { Members::Write(object, "scale", Json::Parse("[2, 0.5, 1]")); }},
        {"kept under a scaled parent", Vector3::One,
         [](SceneObject& object, const Ref<SceneObject>& scaledParent) {
             object.SetParent(scaledParent, Keep::WorldPose);
         }},
    };
    for (const Case& each : cases) {
        const Ref<SceneObject> root = SceneObject::Create("Root"), scaled = SceneObject::Create("Scaled", root),
                               object = SceneObject::Create("Object", root),
                               below = SceneObject::Create("Below", object);
        scaled->SetLocalScale({4, 4, 4});
        object->SetLocalPose({1, 2, 3}, Quaternion::Euler(10, 20, 30));
        object->SetLocalScale(each.from);
        below->SetLocalPosition({0, 1, 0.5f});
        ASSERT_TRUE(IsFresh(*below)) << each.name;
        each.change(*object, scaled);
        EXPECT_TRUE(IsFresh(*object)) << each.name;
        EXPECT_TRUE(IsFresh(*below)) << each.name;
        const Vector3 world{5, -1, 2};
        EXPECT_TRUE(SameBits(below->InverseTransformPoint(world), pointAfresh(pointAfresh, *below, world)))
            << each.name;
    }
}

TEST(SceneObjectPose, ABoneReadAfterItsClipChangedFollowsTheNewClip) {
    UseContent({{"rig.yaml", R"(
name: Rig
children: [{name: Arm, position: [0, 1, 0], children: [{name: Hand, position: [0, 1, 0]}]}]
Animator:
  graph:
    triggers: [Wave]
    layers:
      Base:
        states:
          Hold: {clip: {loop: true, tracks: {Arm: {rotation: {0: [0, 0, 0], 1: [0, 0, 20]}}}}, transitions: [{to: Wave, when: Wave}]}
          Wave: {clip: {loop: true, tracks: {Arm: {rotation: {0: [0, 0, 90], 1: [0, 0, 60]}}, Hand: {position: [0, 2, 0]}}}}
)"}});
    const Ref<Animator> animator = Instantiate(Resources::Load<Animator>("rig"));
    const Ref<SceneObject> hand = animator->GetObject().Find("Arm/Hand");
    animator->Update(0.25f);
    const Vector3 held = hand->Position();
    EXPECT_TRUE(IsFresh(*hand));
    animator->SetTrigger("Wave");
    animator->Update(0.25f);
    animator->Update(0.25f);
    EXPECT_FALSE(hand->Position().IsNear(held));
    EXPECT_TRUE(IsFresh(*hand));
    // The root moved after the pose: the hand follows it too.
    animator->GetObject().SetPose({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(IsFresh(*hand));
}

// Two copies of a rig go through the same frames, one keeping its animator's bindings and the other finding them
// afresh each frame (its tree changes before each pose). Every bone's local pose must be the same to the bit, and
// every world pose fresh, through blends steered between frames, clips swapped while others fade, bones set by code
// after the pose, and a prop moved under a posed bone and out again.
TEST(SceneObjectPose, BonesPosedFromKeptBindingsEqualThoseFoundAfreshEachFrame) {
    UseContent({{"rig.yaml", R"(
name: Rig
children:
  - name: Hips
    position: [0, 1, 0]
    children:
      - name: Spine
        position: [0, 0.3, 0]
        children: [{name: Arm, position: [0.2, 0.2, 0], children: [{name: Hand, position: [0, -0.3, 0]}]}]
      - {name: Leg, position: [0.1, 0, 0]}
  - {name: Prop, position: [0.5, 0.5, 0]}
Animator:
  graph:
    floats: {Speed: 0}
    triggers: [Wave, Shoot]
    layers:
      Base:
        fromAny: [{to: Fire, when: Shoot, fade: 0.2}]
        states:
          Move:
            blendX: Speed
            blend:
              - {at: [0, 0], clip: {loop: true, tracks: {Hips: {rotation: {0: [0, 0, 0], 0.5: [0, 10, 3], 1: [0, 0, 0]}}, Arm: {rotation: {0: [5, 0, 0], 1: [-5, 0, 0]}}}}}
              - {at: [1, 0], clip: {loop: true, length: 0.6, tracks: {Hips: {offset: {0: [0, 0, 0], 0.3: [0, 0.05, 0], 0.6: [0, 0, 0]}}, Leg: {rotation: {0: [30, 0, 0], 0.3: [-30, 0, 0], 0.6: [30, 0, 0]}}, Spine: {rotation: {0: [0, 0, 4], 0.6: [0, 0, -4]}}}}}
            transitions: [{to: Wave, when: Wave, fade: 0.3}]
          Wave:
            clip: {loop: true, tracks: {Arm: {rotation: {0: [0, 0, 90], 0.5: [0, 0, 60], 1: [0, 0, 90]}}, Hand: {position: {0: [0, -0.3, 0], 1: [0, -0.2, 0.1], ease: Linear}}}}
            transitions: [{to: Move, after: 2, fade: 0.25}]
          Fire:
            clip: {length: 0.4, tracks: {Spine: {rotation: {0: [0, 0, 0], 0.1: [-8, 0, 0], 0.4: [0, 0, 0]}}, Arm: {rotation: {0: [0, 0, 80], 0.4: [0, 0, 85], ease: Step}}}}
            transitions: [{to: Move, after: 1, fade: 0.2}]
      Upper:
        weight: 0.5
        mask: [Arm]
        states:
          Aim: {clip: {loop: true, tracks: {Arm: {rotation: {0: [0, 20, 0], 1: [0, -20, 0]}}, Spine: {rotation: [0, 45, 0]}}}}
)"}});
    struct Rig {
        Ref<Animator> animator;
        std::vector<Ref<SceneObject>> objects;
        Ref<SceneObject> Named(std::string_view name) const {
            return *std::ranges::find(objects, name, [](Ref<SceneObject> object) { return object->Name(); });
        }
    };
    const auto make = [] {
        Rig rig{Instantiate(Resources::Load<Animator>("rig"))};
        rig.objects.push_back(rig.animator->GetObject());
        for (size_t i = 0; i < rig.objects.size(); ++i)
            for (const Ref<SceneObject> child : rig.objects[i]->Children()) rig.objects.push_back(child);
        return rig;
    };
    const Rig kept = make(), afresh = make();
    for (int frame = 0; frame < 150; ++frame) {
        const Ref<SceneObject> spacer = SceneObject::Create("Spacer", afresh.animator->GetObject());
        for (const Rig* rig : {&kept, &afresh}) {
            Animator& animator = *rig->animator;
            if (frame >= 10 && frame < 40) animator.SetFloat("Speed", static_cast<float>(frame - 10) / 30);
            if (frame == 45) animator.SetTrigger("Wave");
            if (frame == 50 || frame == 100) animator.SetTrigger("Shoot");
            if (frame == 70) rig->Named("Prop")->SetParent(rig->Named("Hand"), Keep::LocalPose);
            if (frame == 120) rig->Named("Prop")->SetParent(rig->animator->GetObject(), Keep::WorldPose);
            animator.Update(1 / 30.0f);
            // What code does after the pose, as a late hook would: it reads the hand and bends the arm.
            if (frame % 3 == 0) (void)rig->Named("Hand")->Position();
            if (frame >= 60 && frame < 64) rig->Named("Arm")->SetRotation(Quaternion::Euler(0, 0, 45));
            if (frame % 7 == 0)
                rig->animator->GetObject().SetPose({frame * 0.1f, 0, 0}, Quaternion::Euler(0, frame, 0));
        }
        DestroyNow(spacer);
        for (size_t i = 0; i < kept.objects.size(); ++i) {
            const SceneObject &one = *kept.objects[i], &other = *afresh.objects[i];
            ASSERT_TRUE(SameBits(one.LocalPosition(), other.LocalPosition())) << one.Path() << " at " << frame;
            ASSERT_TRUE(SameBits(one.LocalRotation(), other.LocalRotation())) << one.Path() << " at " << frame;
            ASSERT_TRUE(IsFresh(one)) << frame;
        }
    }
}
