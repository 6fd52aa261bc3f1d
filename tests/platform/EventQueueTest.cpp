/*
 * Checks that work posted from another thread waits for the owner to drain the queue, runs in
 * posting order, and is dropped once the queue is closed. The first two tests drain a bare queue
 * by hand; the last lets a world do it as part of a frame. Helper threads are joined before
 * results are read, so the plain vectors need no lock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EventQueue.h"
#include "support/Headless.h"

TEST(EventQueue, PostsFromAnyThreadRunOnTheOwnersAtTheDrainInTheirOrder) {
    df::EventQueue queue;
    std::vector<int> ran;
    // Starts as true, so false afterwards can only have come from the other thread.
    bool elsewhereIsOwner = true;
    std::thread sdk([&] {
        elsewhereIsOwner = queue.OnOwnerThread();
        for (int i = 0; i < 100; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    });
    sdk.join();
    EXPECT_FALSE(elsewhereIsOwner);
    EXPECT_TRUE(queue.OnOwnerThread());
    EXPECT_TRUE(ran.empty());

    // An event that posts again waits for the next drain instead of running in this one.
    queue.Post([&] { queue.Post([&ran] { ran.push_back(-1); }); });
    queue.Drain();
    // 100 and not 101: the outer event ran in this drain, but the one it posted is still pending.
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Drain();
    EXPECT_EQ(ran.back(), -1);
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(EventQueue, AClosedQueueDropsWhatWaitsAndWhatComesLater) {
    df::EventQueue queue;
    auto held = std::make_shared<int>(0);
    queue.Post([held] { ++*held; });
    queue.Close();
    EXPECT_EQ(held.use_count(), 1);  // let go at once, not when the queue goes
    queue.Post([held] { ++*held; });
    queue.Drain();
    // Neither event ran, the one waiting at Close nor the one posted after it.
    EXPECT_EQ(*held, 0);
    EXPECT_EQ(queue.Pending(), 0u);
}

namespace {
// Writes into the same list as the posted event, which makes their order within a frame visible.
struct EventOrderProbe : df::Behaviour {
    std::vector<std::string>* seen = nullptr;
    void Update() override { seen->push_back("Update"); }
};
}  // namespace

TEST(EventQueue, TheWorldRunsItsEventsInTheNextInputStepPausedOrNotAndRefusesThemOnceGone) {
    auto h = std::make_unique<HeadlessWorld>();
    std::vector<std::string> seen;
    h->world.RegisterScene("Probe", [&seen](df::Scene& s) {
        s.root->AddChild("Probe").AddComponent<EventOrderProbe>().seen = &seen;
    });
    h->world.LoadSceneNow("Probe");
    h->Frames(1);
    seen.clear();

    // Shares ownership, so the queue is still there to post to after the world is gone.
    std::shared_ptr<df::EventQueue> events = h->world.Events();
    std::thread sdk([&events, &seen] { events->Post([&seen] { seen.push_back("event"); }); });
    sdk.join();
    EXPECT_TRUE(seen.empty());
    h->world.SetPaused(true);
    h->Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"event", "Update"}));

    // Destroying the world must also close its queue; otherwise the late event would stay pending.
    h.reset();
    events->Post([&seen] { seen.push_back("late"); });
    EXPECT_EQ(events->Pending(), 0u);
}
