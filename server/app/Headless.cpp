#include "server/app/Headless.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "server/core/PrinterPort.h"
#include "server/core/Settings.h"
#include "server/core/TcpServer.h"
#include "server/core/Zelserv.h"

namespace zel::srv {

namespace {

void Say(const std::string& text) {
  std::fprintf(stderr, "zelserv: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

int RunHeadless(const std::vector<std::string>& switches) {
  // Signals are taken by sigwait below, never by a worker thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  TPrinterPortsLink portsLink;
  TClientsLink clientsLink;
  TServerSettings settings;
  try {
    settings = StartupSettings(switches);
  } catch (const ESettingsError& e) {
    Say(e.what());
    return 1;
  }
  SetServerSettings(settings);
  portsLink.Owner().UpdateTimers();

  TTCPServer server;
  try {
    server.Configure(settings);
    server.Update();
  } catch (const std::exception& e) {
    Say(std::string("cannot start the TCP listener: ") + e.what());
    return 1;
  }
  if (const std::string error = SaveSettings(settings); !error.empty()) Say(error);
  if (server.Active())
    Say("listening on " + (settings.BindAddress.empty() ? std::string("*") : settings.BindAddress) + ":" +
        std::to_string(server.BoundPort()));
  else
    Say("TCP is off (enable it with /t<port> or TCPEnabled=1 in the settings file)");

  int signalNumber = 0;
  while (sigwait(&stopSignals, &signalNumber) != 0) {
  }
  Say(std::string("stopping on ") + (signalNumber == SIGTERM ? "SIGTERM" : "SIGINT"));

  // Every connection ends; its server object unlocks and closes its port. An
  // exchange still running after the stop bound is left to the system.
  if (!server.StopWithin(TTCPServer::kStopBound)) {
    Say("exchanges still running after " + std::to_string(TTCPServer::kStopBound.count()) +
        " s; leaving without them");
    std::_Exit(0);
  }
  int open = 0;
  for (auto& port : portsLink.Owner().List()) open += port->Opened() ? 1 : 0;
  Say("stopped; clients " + std::to_string(clientsLink.Owner().Count()) + ", open ports " +
      std::to_string(open));
  return 0;
}

}  // namespace zel::srv
