/*
 * Compares what the game shows now with what the last look saw, and returns the texts that are
 * new. Look remembers the toast with its count and the top dialog with its words, so two showings
 * of a notice between looks are told once.
 */
#include "app/Announcer.h"

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "ui/Toast.h"

using namespace df::game;

namespace app {

namespace {

void AddTexts(const df::SceneNode& node, std::string& out) {
    // A button or an inactive node ends the walk for its whole subtree, so a caption below a
    // button is left out too.
    if (!node.ActiveInHierarchy() || node.GetComponent<df::Button>()) return;
    if (const auto* text = node.GetComponent<df::Text>(); text && !text->text.empty()) {
        if (!out.empty()) out += ' ';
        out += text->text;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) AddTexts(*node.Child(i), out);
}

}  // namespace

std::string Announcer::DialogText(const df::Panel& dialog) {
    std::string out;
    AddTexts(dialog.Node(), out);
    return out;
}

std::vector<std::string> Announcer::Look(df::World& world) {
    std::vector<std::string> said;
    // A notice counts as new when Show ran since the last look; a toast made afresh (a restart
    // of the game) starts its count again.
    const Toast* toast = Toast::current;
    const unsigned shows = toast ? toast->shows : 0;
    // toast_ is only compared, not followed, so it may point at a toast that is gone.
    if (toast && (toast != toast_ || shows != toastShows_) && shows > 0) {
        const bool shown = toast->_canvasGroup && toast->_canvasGroup->alpha > 0.0f;
        if (shown && toast->toast_Text && !toast->toast_Text->text.empty())
            said.push_back(toast->toast_Text->text);
    }
    // Kept even when nothing was said, so a notice already faded at this look is not told later
    // without a new Show.
    toast_ = toast;
    toastShows_ = shows;

    const std::vector<df::Panel*>& stack = world.Ui().Stack();
    const df::Panel* top = stack.empty() || !stack.back()->dialog ? nullptr : stack.back();
    if (!top) {
        // Forgotten, so the same dialog with the same words is told again when it reopens.
        dialog_ = nullptr;
        dialogText_.clear();
        return said;
    }
    std::string text = DialogText(*top);
    if (top != dialog_ || text != dialogText_) {
        if (!text.empty()) said.push_back(text);
        dialog_ = top;
        dialogText_ = std::move(text);
    }
    return said;
}

}  // namespace app
