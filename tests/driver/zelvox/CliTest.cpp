/*
 * The command-line front end against a fake register: each run gets a fresh TZelvox whose commands
 * go to a lambda instead of a port, then RunCli handles the arguments from left to right.
 * "Name=value" sets a property, a bare method name calls it and prints "Name: (code) text", and a
 * bare property name prints "Name=value". A failed call stops the run with status 1, and a bad
 * argument stops it with status 2. "--version" and "--list" print and stop.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "driver/cli/Cli.h"

namespace zel {
namespace {

struct CliRun {
  int Status;
  std::string Out, Err;
};

CliRun RunArgs(std::vector<std::string> args) {
  TZelvox drv;
  // The fake answers command 0x13 with the three bytes shown, and any other command with its own
  // command byte followed by 55, which the CLI reports as result (55).
  drv.SetInProcessDevice([](const Bytes& cmd) {
    if (cmd[0] == 0x13) return Bytes{0x13, 0x00, 0x1E};
    return Bytes{cmd[0], 55};
  });
  std::ostringstream out, err;
  const int status = RunCli(args, drv, out, err);
  return {status, out.str(), err.str()};
}

TEST(Cli, SetsCallsAndPrintsLeftToRight) {
  // Names are matched without regard to case: "ecrinput" is printed as ECRInput. OperatorNumber is
  // expected to read 30 after Password=30 and Beep.
  const CliRun r = RunArgs({"Password=30", "Beep", "OperatorNumber", "ecrinput"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "Beep: (0) Ошибок нет\nOperatorNumber=30\nECRInput=13 1E 00 00 00\n");
}

TEST(Cli, FailuresAndBadArgumentsGiveNonZeroStatus) {
  struct Case {
    std::vector<std::string> Args;
    int Status;
    const char* Text;  // expected in out or err
  };
  const std::vector<Case> cases = {
      {{"GetECRStatus", "Beep"}, 1, "GetECRStatus: (55) Команда не поддерживается в данной реализации ККТ"},
      {{"DBFindDocument"}, 1, "DBFindDocument: (-4)"},  // a driver error: the answer does not match
      {{"ECRMode=x"}, 2, "cannot set ECRMode"},
      {{"Nonsense"}, 2, "unknown method or property: Nonsense"},
      {{}, 2, "usage:"},
  };
  for (const auto& c : cases) {
    const CliRun r = RunArgs(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.Text;
    EXPECT_NE((r.Out + r.Err).find(c.Text), std::string::npos) << r.Out << r.Err;
    EXPECT_EQ(r.Out.find("Beep:"), std::string::npos);  // nothing runs after a failure
  }
}

TEST(Cli, VersionPrintsTheSuitesVersion) {
  const CliRun r = RunArgs({"--version", "Beep"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, std::string("zelvox-cli ") + ZEL_VERSION + "\n");  // and nothing after it
}

TEST(Cli, ListsMethodsAndPropertiesWithTypes) {
  const CliRun r = RunArgs({"--list"});
  EXPECT_EQ(r.Status, 0);
  // The listing puts a method's group in brackets after its name and a property's type after a
  // colon, each line indented by two spaces.
  EXPECT_NE(r.Out.find("  FNAcceptMakringCode  (marking)\n"), std::string::npos);
  EXPECT_NE(r.Out.find("  Summ1: Currency\n"), std::string::npos);
  EXPECT_NE(r.Out.find("  ECRModeDescription: WideString\n"), std::string::npos);
}

}  // namespace
}  // namespace zel
