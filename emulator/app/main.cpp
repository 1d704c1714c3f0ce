// zelvox-emu: a virtual fiscal register on a pty and/or a TCP port.
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>

#include "emulator/app/EmuServer.h"

// Exit code 2 means the options could not be parsed, and 1 means the server failed to start.
int main(int argc, char** argv) {
  zel::emu::TEmuOptions options;
  try {
    options = zel::emu::ParseEmuOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "zelvox-emu: " << e.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << zel::emu::EmuUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "zelvox-emu " << ZEL_VERSION << "\n";
    return 0;
  }
  // Signals are taken by this thread only; every thread started later inherits the mask.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGUSR1);  // power cycle of the register
  sigaddset(&stops, SIGUSR2);  // the OFD exchange held by --ofd-hold goes on
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  // With SIGPIPE ignored, a write to a pty or socket whose reader is gone returns an error instead
  // of ending the process.
  signal(SIGPIPE, SIG_IGN);

  // The server is built after the mask is set, so any thread it starts has these signals blocked
  // and they are left for sigtimedwait below.
  zel::emu::TEmuServer server(options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "zelvox-emu: " << e.what() << "\n";
    return 1;
  }
  if (!server.PtyPath().empty()) std::cout << "pty " << server.PtyPath() << "\n";
  if (options.comNumber > 0) std::cout << "com " << options.comNumber << "\n";
  if (options.tcpPort) std::cout << "tcp " << options.listenAddress << ":" << server.TcpPort() << "\n";
  // std::endl flushes, so a reader on a pipe gets "ready" only after the pty, com and tcp lines.
  std::cout << "ready" << std::endl;

  // The 50 ms timeout makes the loop check RebootDue and UnplugDue at least this often even when
  // no signal comes.
  const timespec tick{0, 50'000'000};
  for (;;) {
    const int sig = sigtimedwait(&stops, nullptr, &tick);
    if (sig == SIGINT || sig == SIGTERM) break;
    if (sig == SIGUSR1) {
      server.Model().Restart();
      std::cout << "restarted" << std::endl;
    }
    if (sig == SIGUSR2) {
      server.Model().HoldOfd(false);
      std::cout << "ofd released" << std::endl;
    }
    if (server.RebootDue()) {
      server.Reboot();
      std::cout << "rebooted " << server.PtyPath() << std::endl;
    }
    if (server.UnplugDue()) {
      server.Unplug();
      std::cout << "unplugged" << std::endl;
    }
  }
  server.Stop();
  server.Model().WriteTapePicture();
  std::cout << "stopped" << std::endl;
  return 0;
}
