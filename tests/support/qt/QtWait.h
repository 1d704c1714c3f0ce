#pragma once
// QtWaitFor: how a Qt test waits. Events run (QTest::qWaitFor) until the
// condition holds or the time is up; never a fixed sleep.
#include <QtTest/QTest>
#include <utility>

namespace zel::test {

// True as soon as condition() holds; false when it still does not after timeoutMs.
template <class F>
bool QtWaitFor(F&& condition, int timeoutMs = 5000) {
  return QTest::qWaitFor(std::forward<F>(condition), timeoutMs);
}

}  // namespace zel::test
