#include "platform/gui/GuardedApplication.h"
#include "tests/TestEnvironment.h"

#include <gtest/gtest.h>

// GoogleTest main for widget tests: one application for the whole program, guarded as the
// programs' own. Listing the tests (as CTest's discovery does at build time) needs no
// display.
int main(int argc, char** argv)
{
    bexa::testsupport::applyTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    bexa::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
