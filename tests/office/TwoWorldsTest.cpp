#include <gtest/gtest.h>

#include "office/DispenserManager.h"
#include "platform/core/SceneNode.h"
#include "shell/SoundSettings.h"
#include "state/PrefsManager.h"
#include "support/Office.h"

using namespace df::game;

// The game's shared fields (the office level, the last selected desk, the dispenser, the notice,
// the sound sources) belong to one run: a second world made beside the first starts from the
// game's starting values, and the first finds its own again when it takes its next frame.
TEST(TwoWorlds, EachRunKeepsItsOwnSharedFields) {
    Office first;
    first.Own(1, Office::kEquipped | Office::kHired);
    first.Open(2);
    first.ClickDesk(1);
    DispenserManager::UseDispenser();
    df::SceneNode* firstNotice = &Toast::current->Node();
    df::SoundSource* firstMusic = SoundSettings::BGSound;

    Office second;
    EXPECT_EQ(PrefsManager::Level, 1);
    EXPECT_EQ(DeskManager::lastSelectedDeskId, 0);
    EXPECT_TRUE(DispenserManager::isAvailable);
    EXPECT_EQ(Toast::current, nullptr);
    EXPECT_EQ(SoundSettings::BGSound, nullptr);
    second.Open(0);
    ASSERT_NE(Toast::current, nullptr);
    EXPECT_EQ(Toast::current->Node().GetWorld(), second.world.get());
    EXPECT_NE(SoundSettings::BGSound, firstMusic);

    first.Frames(1);
    EXPECT_EQ(PrefsManager::Level, 2);
    EXPECT_EQ(DeskManager::lastSelectedDeskId, 1);
    EXPECT_FALSE(DispenserManager::isAvailable);
    EXPECT_EQ(&Toast::current->Node(), firstNotice);
    EXPECT_EQ(SoundSettings::BGSound, firstMusic);
    EXPECT_EQ(first.store().GetInt("Level", -1), 2);
    EXPECT_EQ(second.store().GetInt("Level", -1), 0);
}
