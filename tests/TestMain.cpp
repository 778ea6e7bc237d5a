#include "tests/TestEnvironment.h"

#include <gtest/gtest.h>

// GoogleTest main for tests without widgets.
int main(int argc, char** argv)
{
    bexa::testsupport::applyTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
