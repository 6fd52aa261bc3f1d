/*
 * Checks the notice behind Toast::current: which text it holds, how long it stays visible, and
 * that a single one serves all scenes. Visibility is read from the alpha of its canvas group, 1
 * while shown and 0 once gone. Every test has its own GameWorld and moves time on with Frames or
 * Seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Ui.h"
#include "support/GameWorld.h"
#include "ui/Toast.h"

using namespace df::game;

namespace {

// The -1 matches neither state, so a missing notice fails both checks.
float Alpha() {
    return Toast::current && Toast::current->_canvasGroup ? Toast::current->_canvasGroup->alpha : -1.0f;
}
std::string Message() {
    return Toast::current && Toast::current->toast_Text ? Toast::current->toast_Text->text : "?";
}

// Looks only at direct children of the root nodes; a notice nested deeper is not counted.
int Toasts(GameWorld& g) {
    int count = 0;
    for (df::SceneNode* root : g.world->Roots())
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (root->Child(i)->GetComponent<Toast>()) ++count;
    return count;
}

}  // namespace

TEST(Toast, ANewNoticeReplacesTheShownOneAndRestartsTheDelay) {
    GameWorld g;
    g.Start();
    g.Frames(1);
    ASSERT_NE(Toast::current, nullptr);
    EXPECT_EQ(Alpha(), 0.0f);
    Toast::ShowNotice("first");
    g.Seconds(0.4);
    Toast::ShowNotice("second");
    g.Seconds(0.4);
    Toast::current->Show("third", 1.5f);
    EXPECT_EQ(Message(), "third");
    EXPECT_EQ(Alpha(), 1.0f);
    // The delay counts from "third": still visible after 1.45 seconds, gone after 1.55. The
    // earlier notices must not end it sooner.
    g.Seconds(1.45);
    EXPECT_EQ(Alpha(), 1.0f);
    g.Seconds(0.1);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Message(), "third");
}

TEST(Toast, ANoticeOutlivesTheSceneItWasShownIn) {
    GameWorld g;
    g.Start();
    g.Frames(1);
    Toast* shown = Toast::current;
    Toast::ShowNotice("on the way");
    g.Seconds(0.5);
    ASSERT_TRUE(g.Click("StartBusiness"));
    g.Frames(1);
    ASSERT_EQ(g.world->ActiveSceneName(), "Office1");
    // The same pointer shows that the notice was carried over, not made anew.
    EXPECT_EQ(Toast::current, shown);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Message(), "on the way");
    g.Seconds(1.0);
    EXPECT_EQ(Alpha(), 0.0f);
}

// However the game reaches a scene, there is exactly one notice.
TEST(Toast, OneNoticeServesEveryScene) {
    GameWorld g;
    g.Start();
    g.Frames(1);
    EXPECT_EQ(Toasts(g), 1);
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(g.Click("StartBusiness"));
        g.Frames(1);
        ASSERT_TRUE(g.Click("BackButton"));
        ASSERT_TRUE(g.Click("WarningPanelYes"));
        g.Frames(1);
        ASSERT_EQ(g.world->ActiveSceneName(), "HomeScene");
        EXPECT_EQ(Toasts(g), 1);
    }
}

// An office opened directly, as a test or a script may, brings its own.
TEST(Toast, AnOfficeOpenedFirstHasANoticeToo) {
    GameWorld g;
    // Start is not called here, so the scenes are registered by hand before one is loaded.
    RegisterScenes(*g.world);
    ASSERT_TRUE(g.world->LoadSceneNow("Office2"));
    EXPECT_EQ(Toasts(g), 1);
    ASSERT_NE(Toast::current, nullptr);
    ASSERT_NE(Toast::current->toast_Text, nullptr);
    EXPECT_EQ(Toast::current->toast_Text->text, "");
    EXPECT_EQ(Alpha(), 0.0f);
}
