/*
 * Registers steps that only write to a shared log, then compares the log after each load, exit and
 * unload run. The registry lasts for the whole process and the tests build on each other: the
 * second one adds a step that stays, so the name check in the first holds only before it. Each
 * check empties the log, so the next one sees just the calls made since.
 */
#include "core/load_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>& log() {
    static std::vector<std::string> l;
    return l;
}

// Read when a step runs, not when it is added, so a test can switch a failure on and off for steps
// already registered.
bool failLoadD = false;
bool failUnloadB = false;

// Added out of order: the place decides, not the order of the calls.
const bool added = [] {
    addLoadStep({"c", 30, [] { log().push_back("load c"); }, [] { log().push_back("exit c"); },
                 [] { log().push_back("unload c"); }});
    // Has no exit action, which is why "exit a" is missing from the expected exit run.
    addLoadStep(
        {"a", 10, [] { log().push_back("load a"); }, nullptr, [] { log().push_back("unload a"); }});
    addLoadStep({"b", 20, [] { log().push_back("load b"); }, [] { log().push_back("exit b"); },
                 [] {
                     // Logged before the throw, so a failing unload still leaves its trace.
                     log().push_back("unload b");
                     if (failUnloadB) throw std::runtime_error("b");
                 }});
    return true;
}();

std::vector<std::string> taken() {
    std::vector<std::string> l;
    l.swap(log());
    return l;
}

TEST(LoadSteps, LoadInOrderExitInOrderUnloadInReverseEachOnce) {
    ASSERT_TRUE(added);
    EXPECT_THAT(loadStepNames(), ElementsAre("a", "b", "c"));

    runLoadSteps();
    EXPECT_THAT(taken(), ElementsAre("load a", "load b", "load c"));
    runLoadSteps();
    EXPECT_TRUE(taken().empty());

    runExitSteps();
    EXPECT_THAT(taken(), ElementsAre("exit b", "exit c"));

    runUnloadSteps();
    EXPECT_THAT(taken(), ElementsAre("unload c", "unload b", "unload a"));
    runUnloadSteps();
    runExitSteps();
    EXPECT_TRUE(taken().empty());
}

TEST(LoadSteps, AFailedLoadTakesBackWhatThatCallRanAndTheNextCallStartsAgain) {
    runLoadSteps();
    taken();
    // A later step: a, b and c were loaded by an earlier call and stay.
    addLoadStep({"d", 40,
                 [] {
                     log().push_back("load d");
                     if (failLoadD) throw std::runtime_error("d");
                 },
                 nullptr, [] { log().push_back("unload d"); }});
    failLoadD = true;
    EXPECT_THROW(runLoadSteps(), std::runtime_error);
    // The failing step is unloaded too, so an unload action must cope with a load that stopped
    // halfway.
    EXPECT_THAT(taken(), ElementsAre("load d", "unload d"));

    runUnloadSteps();
    EXPECT_THAT(taken(), ElementsAre("unload c", "unload b", "unload a"));
    EXPECT_THROW(runLoadSteps(), std::runtime_error);
    // Here the same call loaded all four, so all four are taken back, last first.
    EXPECT_THAT(taken(), ElementsAre("load a", "load b", "load c", "load d", "unload d", "unload c",
                                     "unload b", "unload a"));

    failLoadD = false;
    runLoadSteps();
    EXPECT_THAT(taken(), ElementsAre("load a", "load b", "load c", "load d"));

    // A failing unload keeps none of the others from running.
    failUnloadB = true;
    // The error from b does not reach the caller, and a still runs after it.
    runUnloadSteps();
    failUnloadB = false;
    EXPECT_THAT(taken(), ElementsAre("unload d", "unload c", "unload b", "unload a"));
    // The step whose unload failed counts as unloaded and is not tried again.
    runUnloadSteps();
    EXPECT_TRUE(taken().empty());
}

TEST(LoadSteps, ATakenPlaceOrNameIsRefused) {
    // Place 10 belongs to a; in the next line the place 15 is free but the name is taken.
    EXPECT_THROW(addLoadStep({"e", 10, nullptr, nullptr, nullptr}), ELogicError);
    EXPECT_THROW(addLoadStep({"a", 15, nullptr, nullptr, nullptr}), ELogicError);
    EXPECT_THAT(loadStepNames(), ::testing::Not(::testing::Contains("e")));
}

}  // namespace
}  // namespace zv
