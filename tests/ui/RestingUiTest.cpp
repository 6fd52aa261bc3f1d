// A screen nobody touches is laid out once: nothing of the real game's home screen or of a working
// office keeps moving its UI, so a frame at rest neither places the UI again nor hit tests it.
#include <gtest/gtest.h>

#include "support/Office.h"

using namespace df::game;

TEST(RestingUi, TheHomeScreenAndAWorkingOfficeHoldTheirUiStillWhileNobodyTouchesThem) {
    struct Case {
        const char* name;
        int level;  // -1: the home screen
        bool staffed;
    };
    const Case cases[] = {
        {"home screen", -1, false}, {"empty office", 2, false}, {"staffed office", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Office o;
        o.world->SetEveryFrameSeen(false);
        if (c.staffed) {
            for (int slot = 0; slot < 5; ++slot) o.Own(slot, Office::kEquipped | Office::kHired);
            o.store().SetString(Keys::ProjectIds, "1,");
            o.store().SetInt(Keys::ProjectTimeline(1), 100000);
            o.store().SetInt(Keys::ProjectNumber, 1);
            for (int slot = 0; slot < 5; ++slot) o.store().SetString(Keys::EmployeeProject(slot), "1,");
        }
        if (c.level < 0) {
            o.Start();
            o.Frames(2);
        } else {
            o.Open(c.level);
        }
        // Everyone has sat down and the money counter has counted up.
        o.Seconds(5.0);
        const uint64_t before = o.world->UiVersion();
        o.Seconds(3.0);
        EXPECT_EQ(o.world->UiVersion(), before);
    }
}
