#include "server/app/Headless.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "server/core/PrinterPort.h"
#include "server/core/Settings.h"
#include "server/core/TcpServer.h"
#include "server/core/Zelserv.h"

namespace zel::srv {

namespace {

// A line to stderr with the priority prefix the service manager's journal
// reads ("<3>" error, "<4>" warning, "<5>" notice, "<6>" information).
void Say(const std::string& text, int priority = 5) {
  std::fprintf(stderr, "<%d>zelserv: %s\n", priority, text.c_str());
  std::fflush(stderr);
}

// Tells the service manager how the start went (its notify socket protocol:
// one datagram to $NOTIFY_SOCKET); nothing when not started by one.
void NotifyServiceManager(const std::string& state) {
  const char* path = std::getenv("NOTIFY_SOCKET");
  if (!path || (path[0] != '/' && path[0] != '@')) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::strlen(path);
  if (length >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path, length);
  if (address.sun_path[0] == '@') address.sun_path[0] = '\0';  // an abstract socket
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  (void)sendto(fd, state.data(), state.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length));
  close(fd);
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
    Say(e.what(), 3);
    return 1;
  }
  SetServerSettings(settings);
  portsLink.Owner().UpdateTimers();

  TTCPServer server;
  try {
    server.Configure(settings);
    server.Update();
  } catch (const std::exception& e) {
    Say(std::string("cannot start the TCP listener: ") + e.what(), 3);
    return 1;
  }
  if (const std::string error = SaveSettings(settings); !error.empty()) Say(error, 4);
  if (server.Active()) {
    Say("listening on " + (settings.BindAddress.empty() ? std::string("*") : settings.BindAddress) + ":" +
        std::to_string(server.BoundPort()));
    Say("exposed to " + server.Exposure());
  } else {
    Say("TCP is off (enable it with /t<port> or TCPEnabled=1 in the settings file)");
  }
  NotifyServiceManager("READY=1");

  int signalNumber = 0;
  while (sigwait(&stopSignals, &signalNumber) != 0) {
  }
  NotifyServiceManager("STOPPING=1");
  Say(std::string("stopping on ") + (signalNumber == SIGTERM ? "SIGTERM" : "SIGINT"));

  // Every connection ends; its server object unlocks and closes its port. An
  // exchange still running after the stop bound is left to the system, and
  // the exit status says so.
  if (!server.StopWithin(TTCPServer::kStopBound)) {
    std::string ports;
    for (auto& port : portsLink.Owner().List())
      if (port->LinkCount() > 0) ports += (ports.empty() ? "" : ", ") + std::string("COM") + std::to_string(port->PortNumber());
    Say("exchanges still running after " + std::to_string(TTCPServer::kStopBound.count()) + " s on " +
            (ports.empty() ? std::string("a port") : ports) + "; leaving without them",
        3);
    std::_Exit(1);
  }
  int open = 0;
  for (auto& port : portsLink.Owner().List()) open += port->Opened() ? 1 : 0;
  Say("stopped; clients " + std::to_string(clientsLink.Owner().Count()) + ", open ports " +
      std::to_string(open) + ", connections refused " + std::to_string(server.Refusals().Total()));
  return 0;
}

}  // namespace zel::srv
