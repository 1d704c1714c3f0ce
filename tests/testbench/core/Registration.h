#pragma once
// The register registered through the test bench's driver with a fixed INN and
// RNM, for any page fixture; on a failed step a fatal failure, so callers wrap
// the call in ASSERT_NO_FATAL_FAILURE.
#include <gtest/gtest.h>

#include "testbench/core/Driver.h"

namespace zel::test {

inline void RegisterForTests() {
  tb::TDriver& d = tb::Driver();
  d.put_ReportTypeInt(0);
  ASSERT_EQ(d.FNBeginRegistrationReport(), 0) << d.get_ResultCodeDescription();
  d.put_INN("7707083893");
  d.put_KKTRegistrationNumber("0000000001012345");
  d.put_TaxType(1);
  d.put_WorkMode(0);
  ASSERT_EQ(d.FNBuildRegistrationReport(), 0) << d.get_ResultCodeDescription();  // document 1
}

// Registered as above, then the shift opened (document 2).
inline void RegisterAndOpenShift() {
  ASSERT_NO_FATAL_FAILURE(RegisterForTests());
  ASSERT_EQ(tb::Driver().OpenSession(), 0) << tb::Driver().get_ResultCodeDescription();
}

}  // namespace zel::test
