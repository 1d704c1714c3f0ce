#pragma once
// The QCoreApplication of a test program without windows, made on first use.
#include <QCoreApplication>

namespace zel::test {

inline QCoreApplication& CoreApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

}  // namespace zel::test
