#pragma once
// WaitFor: how a plain test waits for what another thread or process does.
// It polls a condition up to a deadline; Qt tests use QtWaitFor
// (tests/support/qt/QtWait.h), which lets events run meanwhile.
// A test that checks that something does NOT happen within a window sleeps
// that window instead, and says so.
#include <functional>

namespace zel::test {

// True as soon as condition() holds; false when it still does not after
// timeoutMs (it is asked once more at the deadline). Polls every pollMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000, int pollMs = 5);

}  // namespace zel::test
