/*
 * Checks how the game's advertising object loads, shows, replaces and reports rewarded ads and
 * rewarded interstitials, using a fake ads SDK that the tests drive by hand. Most tests start from
 * a small world holding just that object, make the fake ad load, fail, pay or close, and then
 * compare load counts, log lines and the values raised through VideoDone. The others run the full
 * game to cover scene changes and restarts. Order matters throughout: reading the log empties it,
 * and the accessors for the current ads name the newest one, which changes after a reload.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/Ads_Script.h"
#include "platform/core/Log.h"
#include "platform/headless/FakeAdsSdk.h"
#include "scenes/AdsObject.h"
#include "state/GlobalValues.h"
#include "support/GameWorld.h"
#include "support/Headless.h"

using namespace df::game;

using df::AdKind;

namespace {

// The extra expected on the first requests and on the replacement requested after a failure.
const std::vector<std::pair<std::string, std::string>> kFamilies = {{"is_designed_for_families", "true"}};
const char* const kNotReady = "Reward based Interstitial ad is not ready yet.";

// The advertising object alone in a small scene, started, with a subscriber recording VideoDone.
struct AdsWorld {
    HeadlessWorld h;
    AdsManager* manager = nullptr;
    Ads_Script* facade = nullptr;
    std::vector<bool> done;
    AdsManager::VideoDoneEvent::Subscription subscription = 0;

    // The frame lets the object start and ask for its first two loads. The log is emptied last, so
    // the tests compare just the lines they cause.
    AdsWorld() {
        h.world.RegisterScene("Fixture", [](df::Scene&) {});
        h.world.LoadSceneNow("Fixture");
        df::SceneNode& node = h.world.Instantiate(AdsObject(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        manager = node.GetComponent<AdsManager>();
        facade = node.GetComponent<Ads_Script>();
        h.Frames(1);
        subscription = AdsManager::VideoDone.Subscribe([this](bool status) { done.push_back(status); });
        h.process.Log().TakeNew();
    }

    df::FakeAdsSdk& sdk() { return static_cast<df::FakeAdsSdk&>(h.process.Ads()); }
    // Names the newest ad at the time of the call. Closing an ad brings a replacement, so a test
    // that follows one ad across a close has to keep a reference to it first.
    df::FakeRewardedAd& rewarded() { return *sdk().NewestRewardedAd(); }
    // Needs an interstitial load completed beforehand; back() on an empty list is undefined.
    df::FakeRewardedInterstitialAd& interstitial() { return *sdk().InterstitialAds().back(); }
    std::vector<std::string> NewLog() { return h.process.Log().TakeNew(); }
};

// Gives each TEST_F a fresh AdsWorld. The struct stays separate from the fixture so that
// AdsFallback can build one per table row inside a single test.
struct Ads : ::testing::Test, AdsWorld {};

}  // namespace

TEST_F(Ads, StartLoadsBothKindsForTheUnitWithTheFamiliesExtraAndPublishesTheFacade) {
    ASSERT_EQ(sdk().Loads().size(), 2u);
    EXPECT_EQ(sdk().Loads()[0].kind, AdKind::Rewarded);
    EXPECT_EQ(sdk().Loads()[1].kind, AdKind::RewardedInterstitial);
    for (const df::AdLoad& load : sdk().Loads()) {
        EXPECT_EQ(load.adUnitId, GlobalValues::videoID);
        EXPECT_EQ(load.request.extras, kFamilies);
    }
    EXPECT_EQ(Ads_Script::current, facade);
    EXPECT_FALSE(facade->IsRewardAdReady());

    // More frames add no requests: a pending load is not asked for again while it waits.
    h.Frames(10);
    EXPECT_EQ(sdk().Loads().size(), 2u);
}

TEST_F(Ads, ALoadedRewardedAdIsShownAndTheInterstitialIsLeftAlone) {
    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    rewarded().FinishLoading();
    EXPECT_EQ(NewLog(), std::vector<std::string>{"HandleRewardBasedVideoLoaded event received."});
    EXPECT_TRUE(facade->IsRewardAdReady());

    EXPECT_TRUE(facade->ShowRewardedVideoAd());
    EXPECT_EQ(rewarded().shows, 1);
    EXPECT_EQ(interstitial().shows, 0);
    // Showing an ad does not request the next one; for a rewarded ad that happens on close.
    EXPECT_EQ(sdk().Loads().size(), 2u);
    EXPECT_TRUE(NewLog().empty());
}

// The facade's readiness covers the rewarded ad alone. ShowRewardedVideoAd can still succeed when
// it says false, because it falls back to a ready interstitial.
TEST_F(Ads, OnlyTheRewardedAdMakesTheFacadeReady) {
    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    EXPECT_TRUE(manager->IsRewardedInterstitialIsReady());
    EXPECT_FALSE(facade->IsRewardAdReady());
}

// Both kinds of failure set the same flag, and the next show attempt acts on it: it destroys the
// failed ad, requests a new one, clears the flag and shows the interstitial in the same call.
TEST(AdsFallback, AFailedRewardedAdIsReplacedAndTheInterstitialShownInstead) {
    struct Case {
        const char* name;
        void (*fail)(df::FakeRewardedAd&);
        std::string log;
    };
    const Case cases[] = {
        {"failed to load", [](df::FakeRewardedAd& ad) { ad.FailLoading("No fill"); },
         "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
        {"failed to show",
         [](df::FakeRewardedAd& ad) {
             ad.FinishLoading();
             ad.loaded = false;  // the network took it back before it could show
             ad.FailToShow();
         },
         "HandleRewardBasedVideoStarted event received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld t;
        t.sdk().CompleteInterstitialLoad();
        // Taken before the show, because rewarded() names the replacement afterwards. The fake
        // keeps the destroyed ad in its list, which is why two are counted below.
        df::FakeRewardedAd& failed = t.rewarded();
        c.fail(failed);
        // The last line is compared, since the failure to show is preceded by the line for the
        // finished load.
        EXPECT_EQ(t.NewLog().back(), c.log);
        EXPECT_TRUE(t.manager->isRewardVideoFailedToLeadandDisplay);

        EXPECT_TRUE(t.manager->ShowRewardedVideoAd());
        EXPECT_TRUE(failed.destroyed);
        ASSERT_EQ(t.sdk().RewardedAds().size(), 2u);
        EXPECT_EQ(t.sdk().LoadCount(AdKind::Rewarded), 2u);
        EXPECT_EQ(t.rewarded().loadedWith->extras, kFamilies);
        EXPECT_FALSE(t.manager->isRewardVideoFailedToLeadandDisplay);
        EXPECT_EQ(t.interstitial().shows, 1);
        // The interstitial was shown but has not reported presenting, so its next load has not
        // been requested yet.
        EXPECT_EQ(t.sdk().LoadCount(AdKind::RewardedInterstitial), 1u);
    }
}

// Walks through three attempts: one with both loads pending, one after both have failed, and one
// with the replacements pending. The load total goes 2, 4, 4, so a failure pays for one retry and
// repeated presses do not pile up requests.
TEST_F(Ads, WithNothingReadyOnlyTheFailedKindsAreRequestedAgain) {
    // Neither failed: nothing is asked for.
    EXPECT_FALSE(manager->ShowRewardedVideoAd());
    EXPECT_EQ(NewLog(), std::vector<std::string>{kNotReady});
    EXPECT_EQ(sdk().Loads().size(), 2u);
    EXPECT_EQ(sdk().DestroyedCount(), 0u);

    rewarded().FailLoading("No fill");
    ASSERT_TRUE(sdk().FailInterstitialLoad(df::LoadAdError{"Network error"}));
    EXPECT_EQ(NewLog(), (std::vector<std::string>{
                            "HandleRewardBasedVideoFailedToLoad event received with message: No fill",
                            "Rewarded Interstitial is not loaded due to :: Network error"}));

    // The attempt still returns false: the retries it starts are pending and cannot be shown
    // within the same call.
    EXPECT_FALSE(facade->ShowRewardedVideoAd());
    EXPECT_EQ(NewLog().back(), kNotReady);
    EXPECT_EQ(sdk().LoadCount(AdKind::Rewarded), 2u);
    EXPECT_EQ(sdk().LoadCount(AdKind::RewardedInterstitial), 2u);
    EXPECT_FALSE(manager->isRewardVideoFailedToLeadandDisplay);
    EXPECT_FALSE(manager->isRewardInterstitialFailedToLeadandDisplay);

    // The flags are spent: the next attempt asks for nothing more.
    EXPECT_FALSE(facade->ShowRewardedVideoAd());
    EXPECT_EQ(sdk().Loads().size(), 4u);

    // A failure that carries no reason still logs its line.
    ASSERT_TRUE(sdk().FailInterstitialLoad(std::nullopt));
    EXPECT_EQ(NewLog().back(), "Rewarded Interstitial is not loaded due to :: ");
    EXPECT_TRUE(manager->isRewardInterstitialFailedToLeadandDisplay);
}

TEST_F(Ads, ClosingARewardedAdWithoutARewardReportsFalseAndLoadsTheNext) {
    rewarded().FinishLoading();
    ASSERT_TRUE(facade->ShowRewardedVideoAd());
    // Kept because closing replaces the newest ad, and the checks below are about the one that was
    // closed.
    df::FakeRewardedAd& shown = rewarded();
    shown.Open();
    shown.Close();
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_TRUE(shown.destroyed);
    EXPECT_EQ(sdk().RewardedAds().size(), 2u);
    EXPECT_EQ(sdk().LoadCount(AdKind::Rewarded), 2u);
    EXPECT_EQ(NewLog(), (std::vector<std::string>{"HandleRewardBasedVideoLoaded event received.",
                                                  "HandleRewardBasedVideoOpened event received",
                                                  "HandleRewardBasedVideoClosed event received"}));
}

// Closing raises false even after a reward has raised true. A subscriber therefore has to act on
// the true when it comes and must not take the last value as the outcome.
TEST_F(Ads, AFullRewardedViewingReportsTrueThenFalse) {
    rewarded().FinishLoading();
    ASSERT_TRUE(facade->ShowRewardedVideoAd());
    NewLog();
    rewarded().EarnReward("coins", 10.0);
    rewarded().Close();
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
    EXPECT_EQ(NewLog(), (std::vector<std::string>{
                            "Rewarded..", "HandleRewardBasedVideoRewarded event received for 10 coins",
                            "HandleRewardBasedVideoClosed event received"}));
}

// Amounts are written without an exponent or needless zeros: 10.0 gives "10", 1e20 gives all 21
// digits, and 1.5e-7 gives "0.00000015".
TEST_F(Ads, RewardAmountsPrintAsPlainDecimals) {
    const std::pair<double, std::string> cases[] = {
        {10.0, "10"},           {2.5, "2.5"},
        {0.1, "0.1"},           {0.0, "0"},
        {-3.0, "-3"},           {1e20, "100000000000000000000"},
        {1.5e-7, "0.00000015"}, {123456.789, "123456.789"},
    };
    for (const auto& [amount, text] : cases) {
        rewarded().EarnReward("gems", amount);
        EXPECT_EQ(NewLog().back(), "HandleRewardBasedVideoRewarded event received for " + text + " gems");
    }
}

// Follows two interstitials at once: the one on screen, and the one that arrives meanwhile and
// becomes the held ad. The reward destroys the held ad and not the one being watched, so the
// manager has nothing to show until another load completes.
TEST_F(Ads, AnInterstitialViewingReloadsOnPresentRewardAndDismiss) {
    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    // The reference keeps hold of the ad on screen, as interstitial() will name the later arrival.
    df::FakeRewardedInterstitialAd& first = interstitial();
    ASSERT_TRUE(facade->ShowRewardedVideoAd());
    EXPECT_EQ(first.shows, 1);
    NewLog();

    first.Present();
    EXPECT_EQ(sdk().PendingInterstitialLoads(), 1u);
    // The next ad arrives while the first is still on screen; the reward then destroys it.
    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    df::FakeRewardedInterstitialAd& arrived = interstitial();
    first.Pay();
    first.EarnReward("coins", 5);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_TRUE(arrived.destroyed);
    EXPECT_FALSE(first.destroyed);

    // Until the next load completes, the held ad is a destroyed one: not ready, not shown.
    EXPECT_FALSE(manager->IsRewardedInterstitialIsReady());
    EXPECT_FALSE(facade->ShowRewardedVideoAd());
    EXPECT_EQ(arrived.shows, 0);

    first.Dismiss();
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
    // One load from the start, then one each for present, reward and dismiss: 1 + 3 = 4.
    EXPECT_EQ(sdk().LoadCount(AdKind::RewardedInterstitial), 4u);
    EXPECT_EQ(NewLog(), (std::vector<std::string>{"Rewarded interstitial ad has presented.",
                                                  "Rewarded interstitial ad has received a paid event.",
                                                  "Rewarded By InterstitialRewarded", kNotReady,
                                                  "Rewarded interstitial ad has dismissed presentation."}));

    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    EXPECT_TRUE(manager->IsRewardedInterstitialIsReady());
}

// A restart (or a network that is slow to call back) outlives the manager: an ad on screen, a
// pending load of each kind, and what they report afterwards reaches nothing.
TEST_F(Ads, ANetworkThatCallsBackAfterTheManagerIsGoneReachesNothing) {
    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    df::FakeRewardedInterstitialAd& shown = interstitial();
    ASSERT_TRUE(facade->ShowRewardedVideoAd());
    shown.Present();  // asks for the next interstitial, which stays pending
    // The frame after Destroy lets the removal take effect; the assertion below makes sure the
    // manager is gone before the network speaks again.
    h.world.Destroy(manager->Node());
    h.Frames(1);
    ASSERT_EQ(h.world.FindObjectOfType<AdsManager>(), nullptr);
    NewLog();

    EXPECT_EQ(sdk().Report(AdKind::Rewarded, df::AdEvent::Loaded), "");
    shown.Pay();
    shown.EarnReward("coins", 5);
    shown.Dismiss();
    EXPECT_TRUE(sdk().CompleteInterstitialLoad());
    // The fixture's own subscription is still in place, so an empty list means that VideoDone was
    // not raised.
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(NewLog().empty());
    // Two loads from the start and one from Present; the late reward and dismissal add none.
    EXPECT_EQ(sdk().Loads().size(), 3u);
}

TEST_F(Ads, AnInterstitialThatFailsToPresentArmsAReloadOnceNoneIsHeld) {
    ASSERT_TRUE(sdk().CompleteInterstitialLoad());
    ASSERT_TRUE(facade->ShowRewardedVideoAd());
    interstitial().FailToPresent();
    EXPECT_EQ(NewLog().back(), "Rewarded interstitial ad has failed to present.");
    EXPECT_TRUE(manager->isRewardInterstitialFailedToLeadandDisplay);

    // A later load that brings nothing empties the field; the armed flag then reloads.
    manager->RequestRewardedInterstitialAd();
    sdk().FailInterstitialLoad(df::LoadAdError{"No fill"});
    EXPECT_FALSE(facade->ShowRewardedVideoAd());
    // The failed load is already settled, so the one pending was requested by the show attempt.
    EXPECT_EQ(sdk().PendingInterstitialLoads(), 1u);
}

TEST_F(Ads, VideoDoneSubscribersComeAndGoSafely) {
    int calls = 0;
    // Declared before the lambda, which captures it by reference and reads it when the event is
    // raised, after Subscribe has filled it in.
    AdsManager::VideoDoneEvent::Subscription self = 0;
    self = AdsManager::VideoDone.Subscribe([&](bool) {
        ++calls;
        AdsManager::VideoDone.Unsubscribe(self);  // from inside a raise
    });
    AdsManager::VideoDone.Unsubscribe(subscription);
    // The first close calls the subscriber, which removes itself; the second, on the replacement
    // ad, finds it gone, so the count stays at 1.
    rewarded().Close();
    rewarded().Close();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(done.empty());

    // Other threads subscribe and unsubscribe while the event is raised here.
    std::atomic<bool> stop{false};
    // Four threads change the subscriber list during 2000 raises. No result is compared: the loop
    // passes by finishing without a crash or a deadlock.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stop] {
            while (!stop) AdsManager::VideoDone.Unsubscribe(AdsManager::VideoDone.Subscribe([](bool) {}));
        });
    for (int i = 0; i < 2000; ++i) AdsManager::VideoDone.Raise(true);
    // Has to come before the joins, because the threads loop until they see it.
    stop = true;
    for (std::thread& t : threads) t.join();
}

TEST(AdsInTheGame, TheHomeScreenMakesOneAdvertisingObjectForTheWholeProcess) {
    GameWorld g;
    g.Start();
    // Counts under the persistent root, where objects outlive a scene change; a second advertising
    // object would show up here as 2.
    auto count = [&g] {
        int n = 0;
        df::SceneNode& keep = g.world->PersistentRoot();
        for (size_t i = 0; i < keep.ChildCount(); ++i)
            n += keep.Child(i)->GetComponent<AdsManager>() != nullptr;
        return n;
    };
    auto& sdk = static_cast<df::FakeAdsSdk&>(g.process->Ads());
    EXPECT_EQ(count(), 1);
    ASSERT_NE(Ads_Script::current, nullptr);
    EXPECT_EQ(Ads_Script::current->ads, g.world->FindObjectOfType<AdsManager>());
    ASSERT_EQ(sdk.Loads().size(), 2u);
    for (const df::AdLoad& load : sdk.Loads()) {
        EXPECT_EQ(load.adUnitId, GlobalValues::videoID);
        EXPECT_EQ(load.request.extras, kFamilies);
    }

    // Leaves the home screen for the office and comes back, so the home screen is set up a second
    // time. Neither another object nor another pair of loads may result.
    ASSERT_TRUE(g.Click("StartBusiness"));
    ASSERT_TRUE(g.Click("BackButton"));
    ASSERT_TRUE(g.Click("WarningPanelYes"));
    ASSERT_EQ(g.world->ActiveSceneName(), "HomeScene");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(sdk.Loads().size(), 2u);
}

// The network's own thread only leaves its answers for the game: they run in the next frame's input
// step, on the game's thread, in the order they came.
TEST_F(Ads, AnswersFromTheNetworksThreadRunInTheNextFrameOnTheGamesThread) {
    rewarded().FinishLoading();
    ASSERT_TRUE(facade->ShowRewardedVideoAd());
    NewLog();
    std::vector<std::thread::id> ranOn;
    // A second subscriber that records the thread it is called on; the fixture's subscriber
    // records the values.
    const AdsManager::VideoDoneEvent::Subscription where =
        AdsManager::VideoDone.Subscribe([&ranOn](bool) { ranOn.push_back(std::this_thread::get_id()); });

    std::thread network([this] {
        df::FakeRewardedAd& shown = rewarded();
        shown.EarnReward("coins", 10.0);
        shown.Close();
        sdk().CompleteInterstitialLoad();
    });
    // Joining first makes sure that the answers have been given, so the checks below show them
    // waiting for a frame and not merely being late.
    network.join();
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(NewLog().empty());
    EXPECT_EQ(sdk().LoadCount(AdKind::Rewarded), 1u);
    EXPECT_FALSE(manager->IsRewardedInterstitialIsReady());

    h.Frames(1);
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
    // Two entries, one for the reward's true and one for the close's false, both on the thread
    // that runs the frames.
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_EQ(sdk().LoadCount(AdKind::Rewarded), 2u);
    EXPECT_TRUE(manager->IsRewardedInterstitialIsReady());
    EXPECT_EQ(NewLog(), (std::vector<std::string>{
                            "Rewarded..", "HandleRewardBasedVideoRewarded event received for 10 coins",
                            "HandleRewardBasedVideoClosed event received"}));
}

// A restart ends the manager, its world and its process while the network still holds an ad on
// screen and a pending load; whatever the network then says, from whatever thread, reaches none of
// them and nothing of the fresh game.
TEST(AdsAcrossARestart, ANetworkThatAnswersAfterARestartReachesNothing) {
    GameWorld g;
    g.Start();
    auto& before = static_cast<df::FakeAdsSdk&>(g.process->Ads());
    // Shared ownership keeps the fake ads alive after the restart ends the process that made them,
    // so the late calls below still land on valid objects.
    std::shared_ptr<df::FakeRewardedAd> shown = before.RewardedAds().back();
    shown->FinishLoading();
    ASSERT_TRUE(Ads_Script::current->ShowRewardedVideoAd());
    ASSERT_TRUE(before.CompleteInterstitialLoad());
    std::shared_ptr<df::FakeRewardedInterstitialAd> interstitial = before.InterstitialAds().back();

    g.Restart();
    std::vector<bool> done;
    // Subscribed after the restart, so it listens as part of the fresh game and would notice an
    // answer leaking in from the old one.
    const AdsManager::VideoDoneEvent::Subscription listening =
        AdsManager::VideoDone.Subscribe([&done](bool status) { done.push_back(status); });
    g.log().TakeNew();
    std::thread network([shown, interstitial] {
        shown->EarnReward("coins", 10.0);
        shown->Close();
        interstitial->Present();
        interstitial->Dismiss();
    });
    network.join();
    // A late answer from the game's own thread as well, besides those from the network's thread.
    shown->FailLoading("No fill");
    // Answers wait for a frame's input step, so frames have to pass before silence proves
    // anything.
    g.Frames(2);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(g.log().TakeNew().empty());
    // This is the fresh process's SDK: the old ad's close and dismissal would each normally
    // request a load, and none has reached it.
    EXPECT_TRUE(static_cast<df::FakeAdsSdk&>(g.process->Ads()).Loads().empty());
}
