/*
 * Runs one emulated register (model_, driven through handler_) behind every line the options ask
 * for: a pty that can be linked as a COM number, a pty for the marking scanner, and a TCP listener
 * with one session per client, plus UDP announcements of that port. Start applies the options to
 * the model in order, loads any saved state, then opens the lines. Every command from any line
 * passes through the lambda built in MakeSession and then Serve, which counts it and saves the
 * state. A caller polls UnplugDue and RebootDue to decide when to call Unplug or Reboot. Stop
 * tears the lines down and saves once more. sessionsMutex_ guards the TCP session list, which both
 * the accept callback and Unplug, Reboot and Stop touch.
 */
#include "emulator/app/EmuServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "capture/CaptureChannel.h"
#include "common/ComResolver.h"
#include "catalogue/Commands.h"
#include "emulator/link/PtyLine.h"
#include "emulator/link/SessionFactory.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {

// Starts from the variant's model id and description, then lets --model-id replace the id. The
// firmware date is replaced only when one was given; otherwise TIdentity's own value stays.
TIdentity IdentityFor(const TEmuOptions& o) {
  TIdentity id;
  // The variant's model number and name, unless --model-id says otherwise.
  const TVariantDef& variant = VariantDef(o.variant);
  id.variant = o.variant;
  id.modelId = variant.ModelId;
  id.description = variant.Description;
  if (o.modelId) id.modelId = *o.modelId;
  id.cashCore = o.cashCore;
  if (!o.firmwareDate.empty()) id.firmwareDate = o.firmwareDate;
  return id;
}

namespace {
// True when the host end of the pty is set to rate bit/s (the master reports the slave's settings).
// "address:port" of a connected socket's peer; "" when unknown.
std::string PeerOf(int fd) {
  // sockaddr_storage holds either address family. A failed getpeername gives "", and a family
  // other than IPv4 or IPv6 gives ":0".
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
  char host[INET6_ADDRSTRLEN] = {};
  int port = 0;
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
    port = ntohs(a->sin6_port);
  }
  return std::string(host) + ":" + std::to_string(port);
}

// Only the ten rates listed can ever match; any other rate, such as 1200, gives false, and so does
// a failed tcgetattr. Only the output speed is compared.
bool HostSpeedIs(int lineFd, int rate) {
  static const std::pair<int, speed_t> kSpeeds[] = {{2400, B2400},     {4800, B4800},     {9600, B9600},
                                                     {19200, B19200},   {38400, B38400},   {57600, B57600},
                                                     {115200, B115200}, {230400, B230400}, {460800, B460800},
                                                     {921600, B921600}};
  termios t{};
  if (tcgetattr(lineFd, &t) != 0) return false;
  for (const auto& [r, code] : kSpeeds)
    if (r == rate) return cfgetospeed(&t) == code;
  return false;
}
}  // namespace

// model_ is built from the identity of the options already moved into options_, and handler_ works
// on that model.
TEmuServer::TEmuServer(TEmuOptions options)
    : options_(std::move(options)), model_(IdentityFor(options_)), handler_(model_) {}

// Stop on destruction ends the line threads and removes COM links left behind.
TEmuServer::~TEmuServer() { Stop(); }

Bytes TEmuServer::Serve(const Bytes& command) {
  // commands_ counts only the commands that reach here, and UnplugDue compares that count with
  // --unplug-after.
  Bytes answer = handler_.Handle(command);
  ++commands_;
  if (keeper_) {
    try {
      // The state is saved after each command when --state is given; a failed save is dropped, so
      // the host still gets its answer.
      keeper_->SaveIfChanged();
    } catch (const std::exception&) {
      // The next command tries again; the answer is not held back for it.
    }
  }
  return answer;
}

bool TEmuServer::IsMuted(const Bytes& command) const {
  if (command.empty()) return false;
  // A 0xFF first byte with a second byte forms a two-byte code: the bytes FF 02 give 0xFF02, while
  // a lone FF gives 0x00FF. Any other command uses its first byte.
  const std::uint16_t code = command[0] == 0xFF && command.size() > 1 ? static_cast<std::uint16_t>(0xFF00 | command[1])
                                                                      : command[0];
  for (const auto& method : options_.mutedCommands)
    if (const TCommandDef* def = FindCommand(method); def && def->Code == code) return true;
  return false;
}

std::unique_ptr<TDeviceSession> TEmuServer::MakeSession(int fd, int lineFd) {
  TSessionOptions so;
  so.BaudRate = options_.baudRate;
  // A host at another line speed hears noise: the command is not understood and gets no answer.
  auto serve = [this, lineFd](const Bytes& c) {
    // Commands refused here throw before Serve, so they are neither counted toward --unplug-after
    // nor followed by a state save.
    if (lineFd >= 0 && !HostSpeedIs(lineFd, options_.baudRate))
      throw std::runtime_error("the host's line speed is not " + std::to_string(options_.baudRate));
    if (IsMuted(c)) throw std::runtime_error("muted command");
    return Serve(c);
  };
  auto session = CreateDeviceSession(options_.protocolType, fd, serve, so);
  TLinkFaults& f = session->Faults();
  // Every session made, whether a TCP client or a pty after a reboot, gets the full fault list
  // from the options. Dropped bytes are counted on the way in and corrupted bytes on the way out.
  for (auto at : options_.dropBytes) f.AddByteFault(EFaultDirection::In, EByteFault::Drop, at);
  for (auto at : options_.corruptBytes) f.AddByteFault(EFaultDirection::Out, EByteFault::Corrupt, at, 0xFF);
  if (options_.nakCount) f.SetNakCount(options_.nakCount);
  if (options_.silentCommands) f.SilenceCommands(options_.silentCommands);
  return session;
}

void TEmuServer::Capture(TDeviceSession& session, const std::string& name, const std::string& description) {
  // Without --capture, or when the capture file could not be opened, lines are not recorded. Each
  // captured line becomes its own interface in the one file.
  if (!capture_) return;
  session.SetCapture(std::make_shared<TCaptureChannel>(capture_, capture_->AddInterface(name, description),
                                                       ELineEnd::Register,
                                                       FramingOfProtocolType(options_.protocolType)));
}

void TEmuServer::Start() {
  // Every muted method name is checked before anything is set up or opened, so a typo fails the
  // start with nothing to undo.
  for (const auto& method : options_.mutedCommands)
    if (!FindCommand(method)) throw std::runtime_error("--mute-command: no device command for " + method);
  model_.SetOfdPace(options_.ofdPace);
  model_.HoldOfd(options_.ofdHold);
  model_.SetOfdError(options_.ofdError);
  model_.SetDhcpState(options_.dhcpState);
  model_.SetDhcpDelay(options_.dhcpDelayMs);
  // Wi-Fi under DHCP leases an address as the wired interface does: the one
  // given, else the address the register listens on.
  const bool anyAddress = options_.listenAddress.empty() || options_.listenAddress == "0.0.0.0";
  model_.SetWiFiLease(!options_.wifiLease.empty() ? options_.wifiLease
                      : anyAddress                ? std::string("127.0.0.1")
                                                  : options_.listenAddress);
  model_.SetRestartRequired(options_.restartRequired);
  if (!options_.tapeFile.empty()) model_.SetTapeFile(options_.tapeFile);
  if (!options_.tapePng.empty()) model_.SetTapePicture(options_.tapePng);
  // The state is loaded after the network and OFD settings are applied but before the serial, FN
  // replacement and busy settings.
  if (!options_.stateFile.empty()) {
    keeper_ = std::make_unique<TStateKeeper>(model_, options_.stateFile);
    keeper_->Load();
  }
  // The serial is written only when the model, after any loaded state, still has none, so a saved
  // serial is kept. "none" skips it, and an empty option uses the default.
  if (options_.serial != "none" && model_.Snapshot().identity.serial.empty()) {
    TFieldValues in, out;
    in.Set("SerialNumber", options_.serial.empty() ? std::string("0012345678") : options_.serial);
    in.Set("Password", std::int64_t{30});
    if (model_.Execute("SetSerialNumber", in, out) != 0)
      throw std::runtime_error("bad serial number \"" + options_.serial + "\": up to 20 digits");
  }
  // Busy method names are checked against the model's own list, whereas muted ones are checked
  // against the command catalogue.
  for (const auto& method : options_.busyCommands)
    if (!TDeviceModel::Knows(method)) throw std::runtime_error("--busy-command: no device command for " + method);
  model_.SetBusyOperations(options_.busyCommands);
  if (!options_.replaceFn.empty()) model_.ReplaceFN(options_.replaceFn);
  if (options_.busyCount) model_.SetBusy(static_cast<std::uint8_t>(options_.busyCode), options_.busyCount);
  // This saves what start-up itself changed, such as a new serial or a replaced fiscal storage,
  // before any command arrives.
  if (keeper_) keeper_->SaveIfChanged();
  if (!options_.captureFile.empty()) {
    TCaptureOptions capture;
    capture.Application = std::string("zelvox-emu ") + ZEL_VERSION;
    capture_ = TCaptureWriter::Open(options_.captureFile, capture);  // a failure is reported; the lines go on
  }

  if (options_.pty || options_.comNumber > 0) {
    TPtyLine line = OpenPtyLine();
    ptyPath_ = line.SlavePath;
    // The master is duplicated so HostSpeedIs can read the line speed through lineFd_. If the
    // duplicate cannot be made, the master is closed and the start fails.
    if (options_.strictBaud && (lineFd_ = fcntl(line.Master, F_DUPFD_CLOEXEC, 0)) < 0) {
      close(line.Master);
      throw std::runtime_error("--strict-baud: cannot watch the pty's line speed");
    }
    pty_ = MakeSession(line.Master, lineFd_);
    CapturePty();
    // comLinked_ records the link so that Reboot moves it and Stop removes it.
    if (options_.comNumber > 0) {
      CreateComLink(options_.comNumber, ptyPath_);
      comLinked_ = true;
    }
    pty_->Start();
  }
  StartScanner();
  if (options_.tcpPort) {
    // With port 0 the system picks a free port, and tcp_.Port() reports the one actually bound,
    // which is also what the announcements carry.
    tcp_.Listen(options_.listenAddress, static_cast<std::uint16_t>(*options_.tcpPort));
    tcp_.Start([this](int fd) { Accept(fd); });
    if (options_.announce) {
      // The serial is read from the model at each announcement, so a serial written later is
      // announced too.
      announcer_ = std::make_unique<TUdpAnnouncer>(
          AnnounceTargetFor(options_.announceInterface), tcp_.Port(),
          [this] { return model_.Snapshot().identity.serial; }, static_cast<std::uint16_t>(options_.announcePort),
          options_.announceIntervalMs);
      announcer_->Start();
    }
  }
}

// The marking scanner's pty and its COM link; the goods-tracking switch.
void TEmuServer::StartScanner() {
  // The goods-tracking answer is set even when no scanner line is opened.
  model_.SetMarkingServerFault(options_.markingServerFault, options_.markingServerReason);
  if (options_.scannerComNumber <= 0) return;
  TPtyLine line = OpenPtyLine();
  scannerLine_ = std::make_unique<TScannerLine>(line.Master, scanner_);
  CreateComLink(options_.scannerComNumber, line.SlavePath);
  scannerLinked_ = true;
  scannerLine_->Start();
}

void TEmuServer::StopScanner() {
  if (scannerLine_) scannerLine_->Stop();
  scannerLine_.reset();
  if (scannerLinked_) {
    try {
      // An error while removing the scanner's COM link is dropped so the rest of the shutdown goes
      // on.
      RemoveComLink(options_.scannerComNumber);
    } catch (const std::exception&) {
    }
    scannerLinked_ = false;
  }
}

void TEmuServer::Accept(int fd) {
  // Runs for each accepted client. Finished sessions are removed first, so the list holds only
  // live clients plus the new one.
  std::lock_guard lock(sessionsMutex_);
  // Sessions whose client has gone are let go here.
  std::erase_if(tcpSessions_, [](const auto& s) { return !s->Running(); });
  // After an unplug, new connections are closed at once, so the register looks gone.
  if (unplugged_) {
    ::close(fd);
    return;
  }
  auto session = MakeSession(fd);
  const std::string peer = PeerOf(fd);
  Capture(*session, "tcp " + peer,
          "zelvox-emu TCP " + options_.listenAddress + ":" + std::to_string(tcp_.Port()) + ", client " + peer);
  session->Start();
  tcpSessions_.push_back(std::move(session));
}

bool TEmuServer::UnplugDue() const {
  // With "--unplug-after 3", this turns true once three commands have been served, and false again
  // after Unplug sets unplugged_.
  return options_.unplugAfter > 0 && !unplugged_ && commands_.load() >= options_.unplugAfter;
}

void TEmuServer::Unplug() {
  // The announcer and listener stop first so no new client arrives; the pty and TCP sessions are
  // hung up, and pty_ is kept.
  if (announcer_) announcer_->Stop();
  tcp_.Stop();
  if (pty_) pty_->HangUp();
  std::lock_guard lock(sessionsMutex_);
  unplugged_ = true;
  for (auto& s : tcpSessions_) s->HangUp();
}

// An unplugged register never reboots.
bool TEmuServer::RebootDue() { return !unplugged_ && model_.TakeRebootRequest(); }

// The lines drop as a rebooting register's do: the pty and the TCP clients are
// hung up, the register restarts with its state, and a new pty takes the COM link.
void TEmuServer::Reboot() {
  if (pty_) pty_->HangUp();
  {
    std::lock_guard lock(sessionsMutex_);
    for (auto& s : tcpSessions_) s->HangUp();
  }
  // The model restarts only after every line is hung up.
  model_.Restart();
  if (keeper_) keeper_->SaveIfChanged();
  // Without a pty there is nothing to reopen; TCP clients may reconnect, since the listener keeps
  // running.
  if (!pty_) return;
  pty_.reset();
  // The old speed-watching descriptor is closed before the new pty is opened.
  if (lineFd_ >= 0) {
    close(lineFd_);
    lineFd_ = -1;
  }
  TPtyLine line = OpenPtyLine();
  ptyPath_ = line.SlavePath;
  if (options_.strictBaud) lineFd_ = fcntl(line.Master, F_DUPFD_CLOEXEC, 0);
  pty_ = MakeSession(line.Master, lineFd_);
  CapturePty();
  // The COM link is removed and made again so it points at the new slave path.
  if (comLinked_) {
    RemoveComLink(options_.comNumber);
    CreateComLink(options_.comNumber, ptyPath_);
  }
  pty_->Start();
}

void TEmuServer::Stop() {
  // The listener stops before the sessions do, so no client is accepted during shutdown.
  if (announcer_) announcer_->Stop();
  tcp_.Stop();
  {
    std::lock_guard lock(sessionsMutex_);
    for (auto& s : tcpSessions_) s->Stop();
    tcpSessions_.clear();
  }
  if (pty_) pty_->Stop();
  pty_.reset();
  StopScanner();
  if (lineFd_ >= 0) {
    close(lineFd_);
    lineFd_ = -1;
  }
  if (comLinked_) {
    try {
      // A failed removal is dropped, and comLinked_ is still cleared.
      RemoveComLink(options_.comNumber);
    } catch (const std::exception&) {
      // Someone else's link by now; leave it.
    }
    comLinked_ = false;
  }
  if (keeper_) {
    try {
      keeper_->SaveIfChanged();
    } catch (const std::exception&) {
    }
  }
  capture_.reset();  // every line has ended: the file is complete once it closes
}

void TEmuServer::CapturePty() {
  // With a COM link the capture interface is named "COM" and the number, otherwise the pty's slave
  // path.
  const std::string name = options_.comNumber > 0 ? "COM" + std::to_string(options_.comNumber) : ptyPath_;
  Capture(*pty_, name, "zelvox-emu pty " + ptyPath_);
}

}  // namespace zel::emu
