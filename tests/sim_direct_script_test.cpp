// A script run on the driver's own stack (runScriptDirect): every wait advances the world, the
// script is torn down at its time limit, and a script that returns or breaks the protocol ends
// the run without hanging it.
#include "sim/game.h"

#include <gtest/gtest.h>

namespace {

int waitsDone = 0;
bool unwound = false;

struct Unwinding {
    ~Unwinding() { unwound = true; }
};

void waitForever() {
    Unwinding guard;
    for (;;) {
        scriptWait(100);
        ++waitsDone;
    }
}

void waitTwiceThenReturn() {
    scriptWait(100);
    scriptWait(100);
    ++waitsDone;
}

void callUnknownOperation() {
    scriptWait(0);
    nativeInit(0x1234);
    nativeCall();
    ++waitsDone; // never reached: the violation tears the script down
}

// Swallows everything, as the plug-in's own frame loop does with the tear-down.
void swallowTearDown() {
    try {
        for (;;)
            scriptWait(0);
    } catch (...) {
    }
}

template <void (*Script)()>
bool entry(HookInstance instance, std::uint32_t reason) {
    if (reason == 1) scriptRegister(instance, Script);
    return true;
}

class DirectScriptTest : public testing::Test {
  protected:
    void SetUp() override {
        waitsDone = 0;
        unwound = false;
    }
    sim::Game game;
};

TEST_F(DirectScriptTest, TornDownAtItsTimeLimit) {
    game.attach(entry<waitForever>);
    const std::uint32_t start = game.clockMs();
    game.runScriptDirect(1000);
    EXPECT_EQ(game.clockMs() - start, 1000u);
    EXPECT_EQ(waitsDone, 9); // the tenth wait reaches the limit
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(game.scriptFinished());
    EXPECT_TRUE(game.violations().empty());
    game.runScriptDirect(1000); // once torn down it does not run again
    EXPECT_EQ(waitsDone, 9);
}

TEST_F(DirectScriptTest, AScriptThatReturnsHasFinished) {
    game.attach(entry<waitTwiceThenReturn>);
    const std::uint32_t start = game.clockMs();
    game.runScriptDirect(5000);
    EXPECT_EQ(game.clockMs() - start, 200u);
    EXPECT_EQ(waitsDone, 1);
    EXPECT_TRUE(game.scriptFinished());
}

TEST_F(DirectScriptTest, ReturningAfterSwallowingTheTearDownIsNoFinish) {
    game.attach(entry<swallowTearDown>);
    game.runScriptDirect(500);
    EXPECT_FALSE(game.scriptFinished());
}

TEST_F(DirectScriptTest, AViolationEndsTheRun) {
    game.attach(entry<callUnknownOperation>);
    game.runScriptDirect(5000);
    ASSERT_EQ(game.violations().size(), 1u);
    EXPECT_EQ(waitsDone, 0);
    EXPECT_FALSE(game.scriptFinished());
}

} // namespace
