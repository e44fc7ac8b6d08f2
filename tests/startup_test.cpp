#include "support/game_fixture.h"

#include "sim/screen_state.h"

using testing_support::GameTest;

namespace {

constexpr const char* failureNotice = "Failed to load Rillstone, please check the logs for more info.";

class StartUpTest : public GameTest {};

TEST_F(StartUpTest, CompletesWithSevenYieldsAndReportsItsTime) {
    writeMinimalData();
    startGame();
    ASSERT_FALSE(game->scriptFinished());
    const auto messages = folder.logMessages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Rillstone - 1.0.0");
    EXPECT_EQ(messages[1], "if you want to report an issue, please attach this file's contents.");
    EXPECT_EQ(messages[2], std::string(75, '='));
    std::string last = messages.back();
    ASSERT_EQ(last.rfind("initialization completed, took: ", 0), 0u) << last;
    const int took = std::stoi(last.substr(std::string("initialization completed, took: ").size()));
    EXPECT_EQ(last.substr(last.size() - 2), "ms");
    EXPECT_GE(took, 700);
    EXPECT_LT(took, 900);
}

} // namespace
