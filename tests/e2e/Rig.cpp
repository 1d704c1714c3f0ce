/*
 * Starts the processes an end-to-end test talks to and tells the test how to reach them. The
 * constructor always starts an emulated register, and for connection types 1 and 2 also a zelserv
 * whose port is read from its output. LinkArgs turns the type and the learned ports into driver
 * property strings. StartRegister can be called again to restart the register with other options.
 * The first start passes TCP port 0, and the port the emulator reports is passed on every later
 * start.
 */
#include "tests/e2e/Rig.h"

#include <cstdlib>
#include <stdexcept>

namespace zel::test {

int NumberAfter(const std::string& text, const std::string& prefix) {
  const auto at = text.find(prefix);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + prefix.size());
}

TRig::TRig(int connectionType) : FType(connectionType) {
  StartRegister();
  if (FType == 1 || FType == 2) StartServer();
}

void TRig::StartRegister(const std::vector<std::string>& options) {
  FEmulator.reset();
  std::vector<std::string> args = {"--com", std::to_string(kRigCom), "--tcp", std::to_string(FRegisterTcpPort)};
  args.insert(args.end(), options.begin(), options.end());
  FEmulator = std::make_unique<TEmuProcess>(args);  // throws when it does not get ready
  FRegisterTcpPort = FEmulator->TcpPort();           // kept across restarts
}

// zelserv reads its settings from the rig's config home and resolves COM
// numbers through the links there, the same ones zelvox-emu made.
void TRig::StartServer() {
  FHome.WriteFile("Veltrona/Zelserv.ini",
                  "[Zelvox]\n"
                  "A4\\Params\\TCPPort=0\n"
                  "A4\\Params\\TCPEnabled=1\n"
                  "[Zelserv]\n"
                  "Network\\BindAddress=127.0.0.1\n"
                  "Network\\AllowedNetworks=127.0.0.0/8\n");
  FServer = std::make_unique<TChildProcess>(ZEL_SERVER_PROGRAM, std::vector<std::string>{"--headless"},
                                            TChildProcess::EOutput::StdoutAndStderr,
                                            std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"});
  const std::string listening = FServer->LineContaining("listening on 127.0.0.1:", 10000);
  if (listening.empty()) throw std::runtime_error("zelserv did not start: " + FServer->Output());
  FServerPort = NumberAfter(listening, "listening on 127.0.0.1:");
}

std::vector<std::string> TRig::LinkArgs() const {
  switch (FType) {
    case 0:
      return {"ConnectionType=0", "ComNumber=" + std::to_string(kRigCom), "BaudRate=6"};
    case 1:
    case 2:
      return {"ConnectionType=" + std::to_string(FType), "ComputerName=127.0.0.1:" + std::to_string(FServerPort),
              "ComNumber=" + std::to_string(kRigCom)};
    default:
      // Any type other than 0, 1 and 2 goes straight to the register's TCP port, as type 6 does.
      return {"ConnectionType=6", "UseIPAddress=1", "IPAddress=127.0.0.1", "TCPPort=" + std::to_string(FRegisterTcpPort)};
  }
}

}  // namespace zel::test
