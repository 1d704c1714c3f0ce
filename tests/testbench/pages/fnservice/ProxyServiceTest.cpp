// The proxy service state from a stand-in `systemctl` put first on PATH.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "common/Translate.h"
#include "testbench/pages/fnservice/ProxyService.h"

namespace zel::tb {
namespace {

// Each test leaves only the temporary directory on PATH, so systemctl resolves to the script
// StandIn wrote there, or to nothing; TearDown puts the saved PATH back. SetLanguage("ru") makes
// ServiceStateText give the Russian texts the cases compare with.
class ProxyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage("ru");
    ASSERT_TRUE(dir.isValid());
    savedPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8());  // only the stand-in, or nothing at all
  }
  void TearDown() override { qputenv("PATH", savedPath); }
  // A systemctl that runs this shell body.
  void StandIn(const char* body) {
    // The script is rewritten on each call, so each loop case replaces the one before. The owner
    // execute bit lets it run as a program.
    QFile f(dir.filePath("systemctl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("#!/bin/sh\n") + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QTemporaryDir dir;
  QByteArray savedPath;
};

TEST_F(ProxyServiceTest, StatesFromTheUnitsShowOutput) {
  const struct {
    const char* body;
    const char* text;
  } cases[] = {
      {"printf 'LoadState=not-found\\nActiveState=inactive\\n'", "Служба не установлена"},
      {"printf 'LoadState=loaded\\nActiveState=active\\n'", "Служба запущена"},
      {"printf 'ActiveState=inactive\\nLoadState=loaded\\n'", "Служба остановлена"},
      {"printf 'LoadState=loaded\\nActiveState=failed\\n'", "Служба остановлена"},
      {"echo 'System has not been booted with systemd' >&2; exit 1", "Служба не установлена"},
      {"[ \"$2\" = pellorin.service ] && [ \"$1\" = show ] && printf 'LoadState=loaded\\nActiveState=active\\n'",
       "Служба запущена"},
  };
  // Key order does not matter, failed counts as stopped, and a nonzero exit reads as not
  // installed. The last case answers only when called with show and pellorin.service as its first
  // two arguments.
  for (const auto& c : cases) {
    StandIn(c.body);
    EXPECT_EQ(ServiceStateText(QueryServiceState(kProxyServiceUnit, 20000)), QString::fromUtf8(c.text)) << c.body;
  }
}

TEST_F(ProxyServiceTest, NoSystemctlOrAQueryThatNeverAnswersIsNotInstalled) {
  EXPECT_EQ(QueryServiceState(kProxyServiceUnit, 20000), EServiceState::NotInstalled) << "no systemctl on PATH";
  // This script never answers; with a 300 ms limit QueryServiceState must give up and report
  // NotInstalled.
  StandIn("exec /bin/sleep 600");
  EXPECT_EQ(QueryServiceState(kProxyServiceUnit, 300), EServiceState::NotInstalled);
}

}  // namespace
}  // namespace zel::tb
