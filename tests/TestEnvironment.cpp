#include "tests/TestEnvironment.h"

#include "SanitizerOptions.inc"

#include <cstdlib>
#include <string>
#include <string_view>

namespace bexa::testsupport {

namespace {

// NAME=value, written by the build from the list CTest sets.
constexpr const char* Entries[] = {
#include "TestEnvironmentEntries.inc"
};

} // namespace

void applyTestEnvironment()
{
    // Under CTest the list is set already, with what a test changes of it (a screenshot
    // test's real X server): only a program started by hand takes it from here.
    if (std::getenv("BEXA_TEST_ENVIRONMENT"))
        return;
    for (const std::string_view entry : Entries) {
        const std::size_t equals = entry.find('=');
        const std::string name(entry.substr(0, equals));
        const std::string value(entry.substr(equals + 1));
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

} // namespace bexa::testsupport

// The sanitizers read their options before main, where applyTestEnvironment comes too late:
// a program started by hand takes CTest's from here (CTest's own, when set, still win).
// They run before the sanitizers are set up, so they touch nothing but a constant.

extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __asan_default_options()
{
    return BEXA_ASAN_OPTIONS;
}

extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __lsan_default_options()
{
    return BEXA_LSAN_OPTIONS;
}

extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __ubsan_default_options()
{
    return BEXA_UBSAN_OPTIONS;
}
