#pragma once

namespace bexa::testsupport {

// Sets the fixed environment CTest gives every test (the test home, the platform, the
// source and build folders, the Python with the oracles' packages), so a test program
// started by hand, under a debugger say, runs as it does under CTest.
void applyTestEnvironment();

} // namespace bexa::testsupport
