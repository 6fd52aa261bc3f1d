#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/HeadlessServices.h"
#include "platform/core/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {

// The real program, headless, with its console on a pipe: each command's answer comes back once
// its frames have run, and the game then waits for the next line.
struct RunningGame {
    pid_t pid = -1;
    FILE* to = nullptr;
    FILE* from = nullptr;

    explicit RunningGame(const std::string& dataDir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            execl(DESKFORGE_GAME, DESKFORGE_GAME, "--headless", "--seed", "1", "--data-dir", dataDir.c_str(),
                  "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to = fdopen(in[1], "w");
        from = fdopen(out[0], "r");
    }
    ~RunningGame() {
        if (to) fclose(to);
        if (from) fclose(from);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }

    // Commands that answer nothing go ahead of the one that answers.
    void Tell(const std::string& command) { fprintf(to, "%s\n", command.c_str()); }
    std::string Ask(const std::string& command) {
        Tell(command);
        fflush(to);
        char line[256] = {};
        if (!fgets(line, sizeof line, from)) return "<no answer>";
        std::string answer(line);
        if (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer;
    }

    // As a crash or the system's out-of-memory killer would end it: no clean-up of any kind.
    bool Kill() {
        int status = 0;
        kill(pid, SIGKILL);
        const bool killed =
            waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid = -1;
        return killed;
    }
};

}  // namespace

TEST(CrashSafety, AKilledGameKeepsEveryWriteOfTheFramesItFinished) {
    char pattern[] = "/tmp/deskforge-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string data = pattern;
    std::string ranking, revenue;
    {
        RunningGame game(data);
        ASSERT_GT(game.pid, 0);
        ASSERT_EQ(game.Ask("scene"), "HomeScene");
        // Written between frames, committed at the end of the next one.
        game.Tell("set int Marker 41");
        game.Tell("frames 1");
        ASSERT_EQ(game.Ask("get int Marker"), "41");
        // The office's one-second tick writes the ranking; the last of these writes happens in the
        // last frame the wait runs.
        game.Tell("click StartBusiness");
        game.Tell("wait 3");
        ranking = game.Ask("get int Ranking");
        revenue = game.Ask("get int Revenue");
        ASSERT_NE(ranking, "65565");  // the ticks have run
        ASSERT_TRUE(game.Kill());
    }
    df::Log log;
    auto store = df::SqlitePreferenceStore::Open(app::StorePath(data), log);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->GetInt("Marker", 0), 41);
    EXPECT_EQ(std::to_string(store->GetInt("Ranking", 0)), ranking);
    EXPECT_EQ(std::to_string(store->GetInt("Revenue", 0)), revenue);
    store.reset();
    std::filesystem::remove_all(data);
}
