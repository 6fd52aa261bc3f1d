#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/Office.h"

// The real game over a save file on disk, in a data folder of its own that the test removes, and
// relaunched as a player would: the process ends, the store closes, a new process opens the file.
struct SavedGame : ::testing::Test {
    std::filesystem::path folder;
    df::Log storeLog;  // outlives every store of the test
    std::unique_ptr<Office> game;

    std::string SavePath() const { return (folder / "prefs.sqlite").string(); }

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "deskforge-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Launch();
    }
    void TearDown() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // A fresh process over the save file; the home screen opens.
    void Launch() {
        game.reset();
        game = std::make_unique<Office>(
            df::MakeTestServices(1, df::SqlitePreferenceStore::Open(SavePath(), storeLog)));
        game->Start();
    }
};
