/*
 * Checks CachedCast against dynamic_cast, and against addresses known at compile time, over
 * pointers that differ in static type, real type and position inside the object. Many casts are
 * repeated, so that an answer remembered for one pointer would show if it were handed to another.
 * The last test reaches the same conversions through Ref.
 */
#include "base/CachedCast.h"
#include "base/Ref.h"

#include <gtest/gtest.h>

namespace {

struct IFirst {
    virtual ~IFirst() = default;
};
struct ISecond {
    virtual ~ISecond() = default;
};
struct Base : Tracked {};
struct Derived : Base, IFirst, ISecond {};
// Shares IFirst with Derived but lacks ISecond, so the same cast from IFirst must succeed for one
// and fail for the other.
struct Unrelated : Tracked, IFirst {};

/// Two copies of one base at different offsets: which one a pointer starts from changes where the same target lies
/// from it.
struct Part {
    virtual ~Part() = default;
};
struct Left : Part {
    int left = 1;
};
struct Right : Part {
    int right = 2;
};
// Part is not a virtual base, so there are two of them here, and a Both* turns into a Part* only
// by way of Left or Right.
struct Both : Left, Right {};

template <class To, class From> void ExpectSameAsDynamicCast(From* from) {
    // Twice: the first answer is worked out, the second remembered.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(CachedCast<To>(from), dynamic_cast<To*>(from)) << typeid(To).name() << " round " << round;
}

} // namespace

TEST(CachedCast, GivesWhatDynamicCastGives) {
    Derived derived;
    Base base;
    Unrelated unrelated;
    // The null entry checks that casting nothing gives null in both rounds.
    Tracked* objects[] = {&derived, &base, &unrelated, nullptr};
    // Taking turns between objects of different types, so that none is answered for another.
    for (int pass = 0; pass < 2; ++pass) {
        for (Tracked* object : objects) {
            ExpectSameAsDynamicCast<Derived>(object);
            ExpectSameAsDynamicCast<Base>(object);
            ExpectSameAsDynamicCast<IFirst>(object);
            ExpectSameAsDynamicCast<ISecond>(object);
            ExpectSameAsDynamicCast<const Unrelated>(static_cast<const Tracked*>(object));
        }
    }
    IFirst* first = &derived;
    EXPECT_EQ(CachedCast<ISecond>(first), static_cast<ISecond*>(&derived));
    // Compared as void*, because comparing typed pointers could adjust the addresses and hide that
    // they differ.
    EXPECT_NE(static_cast<void*>(CachedCast<ISecond>(first)), static_cast<void*>(first));
    EXPECT_EQ(CachedCast<ISecond>(static_cast<IFirst*>(&unrelated)), nullptr);
}

TEST(CachedCast, TellsApartWhereInAnObjectItStarts) {
    Both both;
    Part* fromLeft = static_cast<Left*>(&both);
    Part* fromRight = static_cast<Right*>(&both);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(CachedCast<Right>(fromLeft), static_cast<Right*>(&both));
        EXPECT_EQ(CachedCast<Right>(fromRight), static_cast<Right*>(&both));
        EXPECT_EQ(CachedCast<Left>(fromRight), static_cast<Left*>(&both));
    }
    // The static type is Part as before, but the whole object is a Right, so there is no Left to
    // find.
    Right alone;
    EXPECT_EQ(CachedCast<Left>(static_cast<Part*>(&alone)), nullptr);
}

TEST(CachedCast, ReferencesFindTheirTargetsThroughIt) {
    Derived derived;
    Unrelated unrelated;
    const Ref<IFirst> first = derived;
    EXPECT_EQ(first.As<ISecond>().Get(), static_cast<ISecond*>(&derived));
    EXPECT_EQ(first.As<Base>().Get(), &derived);
    EXPECT_FALSE(Ref<IFirst>(unrelated).As<ISecond>());
    EXPECT_EQ(Ref<ISecond>::FromHandle(derived.GetHandle()).Get(), static_cast<ISecond*>(&derived));
    // The two sides have different static types and addresses, yet count as equal because they
    // belong to one object.
    EXPECT_TRUE(first == static_cast<ISecond*>(&derived));
}
