/*
 * Checks Ref when it points at an interface rather than at the whole object: how it is made,
 * converted and compared, and how it behaves once the target is destroyed or no longer tracked.
 * Thing has both interfaces and Other only the first, so conversions can be seen to succeed and to
 * fail.
 */
#include "base/Ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

namespace {

struct IFirst {
    virtual ~IFirst() = default;
    virtual int First() const = 0;
};

struct ISecond {
    virtual ~ISecond() = default;
    virtual int Second() const = 0;
};

/// The interfaces lie at different offsets, so a reference to the second must hold an adjusted address.
struct Thing : Tracked, IFirst, ISecond {
    int First() const override { return 1; }
    int Second() const override { return 2; }
    // Lets a test end the tracking of an object that is still alive.
    void Forget() { Untrack(); }
};

struct Other : Tracked, IFirst {
    int First() const override { return 3; }
};

} // namespace

TEST(Ref, ReachesAnInterfaceAtItsOwnAddressHoweverItIsMade) {
    Thing thing;
    ISecond* expected = &thing;
    const Ref<Thing> concrete = thing;
    const Ref<IFirst> first = thing;

    // Made from a pointer, an object, a reference to the concrete type, a handle, and a reference
    // to the other interface.
    const Ref<ISecond> made[] = {Ref<ISecond>(&thing), Ref<ISecond>(thing), Ref<ISecond>(concrete),
                                 Ref<ISecond>::FromHandle(thing.GetHandle()), first.As<ISecond>()};
    for (const Ref<ISecond>& second : made) {
        EXPECT_EQ(second.Get(), expected);
        EXPECT_EQ(second->Second(), 2);
        EXPECT_TRUE(second == concrete);
        EXPECT_TRUE(second == &thing);
        // An IFirst pointer holds another address than an ISecond one, so equality has to go by
        // the target.
        EXPECT_TRUE(second == static_cast<const IFirst*>(&thing));
    }
    EXPECT_EQ(first.As<Thing>().Get(), &thing);
}

TEST(Ref, EmptiesEveryFormOnceItsTargetIsGone) {
    auto thing = std::make_unique<Thing>();
    const Ref<ISecond> second = *thing;
    const Ref<Thing> concrete = *thing;
    thing.reset();

    EXPECT_FALSE(second);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_THROW(second->Second(), Error);
    // Converting an empty reference gives another empty one; only reaching through it throws.
    EXPECT_FALSE(second.As<IFirst>());
    EXPECT_FALSE(Ref<ISecond>(concrete));
    EXPECT_FALSE(Ref<ISecond>::FromHandle(second.GetHandle()));
    EXPECT_TRUE(second == nullptr);
    EXPECT_TRUE(second == Ref<IFirst>());
    // Both lost the same target, and they are equal to each other as well as to null.
    EXPECT_TRUE(second == concrete);
}

TEST(Ref, IsEmptyWhenMadeFromAnUntrackedTarget) {
    Thing thing;
    const Ref<ISecond> before = thing;
    thing.Forget();
    const Ref<ISecond> after = thing;

    // This one was made while the object was tracked, and is emptied all the same.
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);
    EXPECT_EQ(after.Get(), nullptr);
    EXPECT_THROW(*after, Error);
}

TEST(Ref, TellsTargetsApartAndRefusesAnotherType) {
    Thing thing;
    Other other;
    const Ref<IFirst> toThing = thing, toOther = other;

    EXPECT_FALSE(toThing == toOther);
    EXPECT_FALSE(toOther.As<ISecond>());
    EXPECT_FALSE(toThing == static_cast<const IFirst*>(&other));
    EXPECT_FALSE(Ref<IFirst>() == toOther);
    EXPECT_EQ(toOther->First(), 3);
}

TEST(Ref, FindsAnEntryByAKeyWhoseTargetIsGone) {
    auto thing = std::make_unique<Thing>();
    Other other;
    std::unordered_set<Ref<IFirst>> set{Ref<IFirst>(*thing), Ref<IFirst>(other)};
    // The key must be made while the object lives. After the reset both it and the stored entry
    // are empty, so hash and equality must still rest on something that outlasts the target, or
    // the entry could never be erased.
    const Ref<IFirst> key = *thing;
    thing.reset();

    EXPECT_EQ(set.erase(key), 1u);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_TRUE(set.contains(Ref<IFirst>(other)));
}
