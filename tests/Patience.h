#pragma once

namespace bexa::test {

// Upper bound for a test's wait on another process or an event. Only a hung run reaches
// it, so it is generous: a loaded two-core machine running sanitized builds is slow.
inline constexpr int patienceMs = 120000;

} // namespace bexa::test
