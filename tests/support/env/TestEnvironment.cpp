// Linked into every test program: the environment a test run needs, also
// when a test binary is started by hand (ctest cannot pass several variables
// through test discovery reliably).
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct TTestEnvironment {
  TTestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("ZEL_LOCALE_DIR", ZEL_TEST_LOCALE_DIR, 0);
    // A data folder of the process's own (the driver's receipt database goes
    // there by default), never the user's; removed at the end.
    std::string dir = (std::filesystem::temp_directory_path() / "zel-test-data-XXXXXX").string();
    if (mkdtemp(dir.data())) {
      FDataHome = dir;
      setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
  }
  ~TTestEnvironment() {
    std::error_code ec;
    if (!FDataHome.empty()) std::filesystem::remove_all(FDataHome, ec);
  }
  std::string FDataHome;
} gTestEnvironment;
}  // namespace
