/*
 * Checks how the wizard routes around steps that defaults replace. A table of cases drives the
 * forward and back paths, then the button hints are compared, and last the skipped steps are read
 * from the settings of a scratch folder. The first two tests build their router in memory and need
 * no fixture.
 */
#include "wizard/StepRouter.h"
#include "wizard/tests/WizardTestFolder.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

struct RouteCase {
    std::vector<int> skipped;
    int from;
    std::vector<int> forward;
    std::vector<int> back;
};

TEST(StepRouter, PassesThroughSkippedStepsAndStopsAtTheEnds)
{
    // With 2 and 4 skipped, going forward from 3 passes 4 and lands on 5, so the path is {4, 5};
    // going back passes 2 and lands on 1. A skipped end step still ends the path: {10} from 9
    // gives {10}.
    const std::vector<RouteCase> cases{
        {{}, 1, {2}, {}},
        {{2, 4}, 1, {2, 3}, {}},
        {{2, 4}, 3, {4, 5}, {2, 1}},
        {{2, 4}, 5, {6}, {4, 3}},
        {{1}, 2, {3}, {1}},
        {{6, 7, 8, 9}, 5, {6, 7, 8, 9, 10}, {4}},
        {{10}, 9, {10}, {8}},
        {{0}, 4, {5}, {3}},
    };
    for (const RouteCase& c : cases) {
        StepRouter router;
        for (const int step : c.skipped)
            router.skip(step);
        EXPECT_EQ(router.forwardPath(c.from), c.forward) << "from " << c.from;
        EXPECT_EQ(router.backPath(c.from), c.back) << "from " << c.from;
    }
}

TEST(StepRouter, HintsNameTheStepTheButtonLeadsTo)
{
    StepRouter router;
    router.skip(2);
    // Back from 3 passes the skipped 2, so the hint speaks of step 1. Step 1 has nothing before
    // it, hence the empty hint below.
    EXPECT_EQ(router.backHint(3), "Click Back to change the customer data file.");
    EXPECT_EQ(router.nextHint(1), "Click Next to enter the customer's name.");
    EXPECT_EQ(router.backHint(1), "");
    EXPECT_EQ(router.nextHint(9), "Click Next to preview and/or print this invoice.");
}

using StepRouterSettings = testsupport::WizardTestFolder;

TEST_F(StepRouterSettings, ReadsTheReplacedStepsAndIgnoresValuesOutOfRange)
{
    IniFile file = ini();
    file.writeInteger("Default", "cbStep2", 2);
    file.writeInteger("Default", "cbStep6", 300);
    file.writeInteger("Default", "cbStep7", -1);
    file.writeInteger("Default", "cbStep9", 9);
    const StepRouter router = StepRouter::fromSettings(settings());
    EXPECT_TRUE(router.isSkipped(2));
    EXPECT_TRUE(router.isSkipped(9));
    EXPECT_FALSE(router.isSkipped(6));
    EXPECT_FALSE(router.isSkipped(7));
    EXPECT_TRUE(router.anySkipped());
    EXPECT_FALSE(StepRouter().anySkipped());
}

} // namespace
} // namespace bexa
