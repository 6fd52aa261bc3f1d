// Commands that play the world outside the game: the ads network and the phone the game runs on.
#include <string>

#include "ads/AdsManager.h"
#include "ads/Ads_Script.h"
#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "platform/headless/FakeAdsSdk.h"
#include "platform/headless/FakeAndroid.h"

using namespace df::game;

namespace app {

namespace {

// Gives the same two words that AdsEvent reads; a kind other than Rewarded prints as
// "interstitial".
const char* KindWord(df::AdKind kind) {
    return kind == df::AdKind::Rewarded ? "rewarded" : "interstitial";
}

// The game's ads service, once the home screen has made it.
AdsManager* Service() {
    // Looked up afresh for each command, so no pointer to the service is kept between commands.
    return Ads_Script::current ? Ads_Script::current->ads : nullptr;
}

// Prints the two ready flags, then one " | " group per load, as in "rewarded 1 interstitial 0 |
// rewarded UNIT KEY=VALUE". The service is checked before the loads are taken, so a failed call
// does not use them up.
Reply AdsState(HeadlessGame& game, const Words&) {
    const AdsManager* ads = Service();
    if (!ads) return Reply::Fail("ads: the game has no ads service yet");
    std::string line = std::string("rewarded ") + (ads->IsRewardAdLoaded() ? "1" : "0") + " interstitial " +
                       (ads->IsRewardedInterstitialIsReady() ? "1" : "0");
    // Taking the loads removes them from the next report, which lists just the newer ones.
    for (const df::AdLoad& load : game.TakeAdLoads()) {
        line += std::string(" | ") + KindWord(load.kind) + " " + OneLine(load.adUnitId);
        for (const auto& [key, value] : load.request.extras) {
            line += ' ';
            line += OneLine(key + "=" + value);
        }
    }
    return Reply::Line(line);
}

// Any single word after ads arrives here, so a mistyped "show" gets the usage of all three forms.
Reply AdsShow(HeadlessGame&, const Words& args) {
    if (args[0] != "show") return Reply::Fail("usage: ads, ads show or ads KIND EVENT");
    // The show request goes through the script object itself, so that is what must exist, not the
    // service it holds.
    if (!Ads_Script::current) return Reply::Fail("ads: the game has no ads service yet");
    return Reply::Line(Ads_Script::current->ShowRewardedVideoAd() ? "1" : "0");
}

// Checks the kind, then the event, then whether the network can be scripted, so a mistyped word is
// named in the reply whatever network the game has.
Reply AdsEvent(HeadlessGame& game, const Words& args) {
    df::AdKind kind;
    if (args[0] == "rewarded")
        kind = df::AdKind::Rewarded;
    else if (args[0] == "interstitial")
        kind = df::AdKind::RewardedInterstitial;
    else
        return Reply::Fail("ads: the kind must be rewarded or interstitial, not " + args[0]);
    static const struct {
        const char* word;
        df::AdEvent event;
    } kEvents[] = {{"loaded", df::AdEvent::Loaded},
                   {"failed", df::AdEvent::Failed},
                   {"shown", df::AdEvent::Shown},
                   {"reward", df::AdEvent::Reward},
                   {"closed", df::AdEvent::Closed}};
    for (const auto& e : kEvents) {
        // The network is touched only after a word matches; running out of the table means the
        // event is unknown.
        if (args[1] != e.word) continue;
        df::FakeAdsSdk* network = game.StandInAds();
        if (!network) return Reply::Fail("ads: this game's ads network cannot be scripted");
        // An empty string means the network took the event; otherwise the text is its reason, and
        // the reply puts the command's own words before it, as in "ads rewarded shown: REASON".
        const std::string refused = network->Report(kind, e.event);
        return refused.empty() ? Reply::Done()
                               : Reply::Fail("ads " + args[0] + " " + args[1] + ": " + refused);
    }
    return Reply::Fail("ads: the event must be loaded, failed, shown, reward or closed, not " + args[1]);
}

Reply Installed(HeadlessGame& game, const Words& args) {
    // Takes exactly "1" or "0", so a typing slip is not read as "not installed".
    if (args[1] != "1" && args[1] != "0") return Reply::Fail("installed: say 1 or 0, not " + args[1]);
    df::FakeAndroid* phone = game.StandInPhone();
    if (!phone) return Reply::Fail("installed: this game's phone cannot be scripted");
    phone->SetInstalled(args[0], args[1] == "1");
    return Reply::Done();
}

}  // namespace

// The three ads entries share a name and differ in their word counts of 0, 1 and 2. The handlers
// index args without checking its size, so these counts must stay in step with what each handler
// reads.
void AddOutsideCommands(CommandTable& table) {
    table.push_back({true, "ads", "",
                     "rewarded R interstitial R: whether each kind is ready (1 or 0), then\n"
                     "each load asked for since the last ads as \" | KIND AD_UNIT KEY=VALUE...\"",
                     0, 0, AdsState});
    table.push_back({true, "ads", "show",
                     "asks the game to show a rewarded ad (the rewarded-interstitial one when\n"
                     "the rewarded one is not ready): 1 when one was handed to the network, else 0",
                     1, 1, AdsShow});
    table.push_back({false, "ads", "rewarded|interstitial loaded|failed|shown|reward|closed",
                     "the stand-in network reports that event for that kind: the pending load\n"
                     "completes or fails, or the ad being shown opens, fails to show, earns its\n"
                     "viewer 10 coins or closes",
                     2, 2, AdsEvent});
    // Both words are needed: Installed reads the package from args[0] and the flag from args[1].
    table.push_back({false, "installed", "PACKAGE 1|0",
                     "the stand-in phone has that app installed (1) or not (0); none is at first", 2, 2,
                     Installed});
}

}  // namespace app
