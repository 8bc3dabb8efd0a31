/*
 * Checks that a Ref is not fooled by a reused slot, and what an Event does with duplicates,
 * removals and changes made while it is being raised. Receivers append their letter to a shared
 * string, which therefore shows who was called and in what order.
 */
#include "base/Event.h"

#include <gtest/gtest.h>

namespace {

struct Receiver : Tracked {
    Receiver(std::string& heard, char name) : heard(heard), name(name) {}
    void Hear(int) { heard += name; }

    std::string& heard;
    char name;
};

} // namespace

TEST(Ref, StaysEmptyWhenItsSlotIsUsedAgain) {
    auto first = std::make_unique<Tracked>();
    const Ref<Tracked> stale = *first;
    first.reset();
    Tracked second;
    const Ref<Tracked> fresh = second;

    // The slot number is the same for both, so it takes more than the slot to tell the stale
    // reference from the fresh one.
    EXPECT_EQ(fresh.GetHandle().slot, stale.GetHandle().slot);
    EXPECT_FALSE(stale);
    EXPECT_THROW(*stale, Error);
}

TEST(Event, RemovesTheMostRecentOfADuplicate) {
    std::string heard;
    Receiver a(heard, 'a'), b(heard, 'b');
    Event<int> event;
    for (Receiver* receiver : {&a, &b, &a}) event.Add(receiver, &Receiver::Hear);
    event.Remove(&a, &Receiver::Hear);
    event.Raise(0);
    // Of a, b, a the last entry went; removing the first would have given "ba".
    EXPECT_EQ(heard, "ab");
}

TEST(Event, AddsAMethodOnceHoweverOftenItIsAddedSo) {
    std::string heard;
    Receiver a(heard, 'a'), b(heard, 'b');
    Event<int> event;
    for (Receiver* receiver : {&a, &b, &a}) event.AddOnce(receiver, &Receiver::Hear);
    event.Raise(0);
    // Adding a again moved it behind b instead of leaving it in front.
    EXPECT_EQ(heard, "ba");
    event.Remove(&a, &Receiver::Hear);
    event.Raise(0);
    EXPECT_EQ(heard, "bab");
}

TEST(Event, WalksASnapshotButSkipsTheDestroyed) {
    std::string heard;
    Receiver removed(heard, 'r'), added(heard, 'a');
    auto destroyed = std::make_unique<Receiver>(heard, 'd');
    Event<int> event;
    const Subscription meddler = event.Add([&] {
        event.Remove(&removed, &Receiver::Hear);
        event.Add(&added, &Receiver::Hear);
        destroyed.reset();
    });
    event.Add(&removed, &Receiver::Hear);
    event.Add(destroyed.get(), &Receiver::Hear);

    event.Raise(0);
    // The meddler runs first. The removed receiver is still called, the added one has to wait for
    // the next raise, and the destroyed one is skipped.
    EXPECT_EQ(heard, "r");
    event.Remove(meddler);
    EXPECT_EQ(event.Count(), 1);
}

TEST(Event, SurvivesAHandlerThatDeletesIt) {
    auto event = std::make_unique<Event<std::string>>();
    std::string heard;
    // The event dies inside its own Raise(), yet the second handler must still run and get the
    // text intact.
    event->Add([&] { event.reset(); });
    event->Add([&](const std::string& text) { heard = text; });
    event->Raise("still here");
    EXPECT_EQ(heard, "still here");
}
