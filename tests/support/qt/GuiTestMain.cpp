// The entry of every GUI test program: private config and data folders per
// process, the offscreen platform, one QApplication, and the kit's dialogs
// answered from the test's script, so no test blocks on a modal window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "qtkit/Dialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);  // template folders too
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  zel::dialogs::SetScripted(true);
  return RUN_ALL_TESTS();
}
