#pragma once
#include <string>
#include <vector>

namespace df {
class Panel;
class World;
}  // namespace df

namespace df::game {
class Toast;
}  // namespace df::game

namespace app {

// What a screen reader is told as the game shows it: every notice as it is shown (the same text
// shown again is told again, as a sighted player sees it come back), and the message of each
// dialog as it comes to the top. The page reads it after each frame into its live region; it only
// reads the game's state, so the game never waits on, or knows of, whoever listens.
class Announcer {
public:
    // What appeared since the last look, in the order the player meets it: the notice, then the
    // dialog. Empty when nothing new showed.
    std::vector<std::string> Look(df::World& world);

    // The words of a dialog: its texts in tree order, joined by spaces, less the captions of its
    // buttons (those are controls, which the focus names as it reaches them).
    static std::string DialogText(const df::Panel& dialog);

private:
    const df::game::Toast* toast_ = nullptr;
    unsigned toastShows_ = 0;
    const df::Panel* dialog_ = nullptr;
    std::string dialogText_;
};

}  // namespace app
