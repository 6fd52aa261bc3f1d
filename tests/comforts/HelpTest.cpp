// How to play, from both scenes: it opens on top, holds the office still, and Escape closes it.
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/Office.h"

TEST(Help, OpensOnTopInBothScenesAndEscapeClosesIt) {
    for (bool office : {false, true}) {
        SCOPED_TRACE(office ? "office" : "home");
        Office o;
        if (office)
            o.Open(0);
        else
            o.Start();
        ASSERT_TRUE(o.Click("ShowHelp"));
        ASSERT_NE(o.world->Ui().Top(), nullptr);
        EXPECT_EQ(o.world->Ui().Top()->Node().Name(), "HelpPanel");
        if (office) {
            EXPECT_TRUE(o.ui().IsAnyPanelActive());
        }
        o.world->Script().PressKey(df::Key::Escape);
        o.Frames(1);
        EXPECT_FALSE(o.Shown("HelpPanel"));
        EXPECT_FALSE(o.process->QuitRequested());
    }
}
