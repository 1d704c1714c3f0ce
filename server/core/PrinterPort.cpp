/*
 * Keeps one shared TPrinterPort per COM number in a process-wide registry. TPrinterPortLink
 * attaches when constructed and detaches when destroyed; the registry creates a port on its first
 * attach and drops it at the last detach, notifying on insert, remove and lock changes. Each port
 * owns a serial port and engine from the current factory. FCS guards the device and the last
 * command. FStateCS guards the locking client, receipt flag, password and status. A timer reads
 * the settings when it fires and may cancel an open receipt and release the client lock.
 */
#include "server/core/PrinterPort.h"

#include <algorithm>
#include <atomic>

#include "server/core/PortCapture.h"
#include "server/core/PortFactory.h"
#include "server/core/Settings.h"
#include "server/core/Timers.h"

namespace zel {

namespace {

// Pre-incremented in the constructor, so port IDs start at 1 and are not reused within the
// process.
std::atomic<int> gNextPortID{0};
std::mutex gRegistryMutex;
// Held weakly, the registry lives only while someone holds it. After the last holder is gone, the
// next AcquirePrinterPorts builds a fresh, empty one.
std::weak_ptr<TPrinterPorts> gRegistry;

constexpr int kInternalTimeout = 10000;
constexpr int kTimerRetryMs = 100;  // a timer event that found its port busy

}  // namespace

// ---- registry --------------------------------------------------------------

std::shared_ptr<TPrinterPorts> AcquirePrinterPorts() {
  std::lock_guard lock(gRegistryMutex);
  auto registry = gRegistry.lock();
  if (!registry) {
    registry.reset(new TPrinterPorts());
    // Attach reads FSelf with lock(), so each new port holds a strong pointer to its registry.
    registry->FSelf = registry;
    gRegistry = registry;
  }
  return registry;
}

int TPrinterPorts::Count() {
  std::lock_guard lock(FCS);
  return static_cast<int>(FList.size());
}

std::shared_ptr<TPrinterPort> TPrinterPorts::Items(int index) {
  std::lock_guard lock(FCS);
  // An out-of-range index gives nullptr rather than throwing.
  if (index < 0 || index >= static_cast<int>(FList.size())) return nullptr;
  return FList[index];
}

std::shared_ptr<TPrinterPort> TPrinterPorts::ItemByID(int id) {
  std::lock_guard lock(FCS);
  for (auto& port : FList)
    if (port->ID() == id) return port;
  return nullptr;
}

// The caller must already hold FCS.
std::shared_ptr<TPrinterPort> TPrinterPorts::FindLocked(int portNumber) {
  for (auto& port : FList)
    if (port->PortNumber() == portNumber) return port;
  return nullptr;
}

std::shared_ptr<TPrinterPort> TPrinterPorts::ItemByPortNumber(int portNumber) {
  std::lock_guard lock(FCS);
  return FindLocked(portNumber);
}

std::vector<std::shared_ptr<TPrinterPort>> TPrinterPorts::List() {
  std::lock_guard lock(FCS);
  return FList;
}

void TPrinterPorts::Lock() { FCS.lock(); }
void TPrinterPorts::Unlock() { FCS.unlock(); }

void TPrinterPorts::UpdateTimers() {
  // Works on a copy of the list, so the ports are updated without holding the registry lock.
  for (auto& port : List()) port->ApplyTimerSettings();
}

std::shared_ptr<TPrinterPort> TPrinterPorts::Attach(int portNumber, int protocolType) {
  std::shared_ptr<TPrinterPort> port;
  bool created = false;
  {
    std::lock_guard lock(FCS);
    port = FindLocked(portNumber);
    if (!port) {
      // The port is built under FCS, so two clients attaching the same COM number at once share
      // one port.
      port = std::make_shared<TPrinterPort>(FSelf.lock(), portNumber, protocolType);
      FList.push_back(port);
      created = true;
    }
    // The link count is only changed under the registry's FCS, which LinkCount also takes.
    ++port->FLinks;
  }
  // Notify runs after FCS is released, and only for a newly created port.
  if (created) Notify(port->ID(), TChangeType::ctInsert);
  return port;
}

void TPrinterPorts::Detach(const std::shared_ptr<TPrinterPort>& port) {
  {
    std::lock_guard lock(FCS);
    // The port leaves the list only at its last link. The object itself lives on while any
    // shared_ptr to it remains.
    if (--port->FLinks > 0) return;
    FList.erase(std::remove(FList.begin(), FList.end(), port), FList.end());
  }
  Notify(port->ID(), TChangeType::ctRemove);
}

// ---- port ------------------------------------------------------------------

TPrinterPort::TPrinterPort(std::shared_ptr<TPrinterPorts> owner, int portNumber, int protocolType)
    : FID(++gNextPortID), FPortNumber(portNumber), FOwner(std::move(owner)) {
  FParams = std::make_shared<TConnectionParams>();
  FParams->ComNumber = portNumber;
  FParams->ProtocolType = protocolType;
  // One copy of the factory serves both calls, so a concurrent SetPortFactory cannot pair a serial
  // port from one factory with an engine from another.
  const TPortFactory factory = CurrentPortFactory();
  FPort = factory.CreateSerialPort(FParams);
  FProtocol = factory.CreateProtocol(FPort, FParams);
  FProtocol->SetCapture(OpenPortCapture(ServerSettings(), portNumber, protocolType));
  ApplyTimerSettings();
}

TPrinterPort::~TPrinterPort() {
  // The timer goes before the port is closed, so a timer event cannot use a closed port. Errors
  // from Close are swallowed because a destructor must not throw.
  FTimer.reset();  // waits for a running timer event
  try {
    std::lock_guard lock(FCS);
    FPort->Close();
  } catch (...) {
  }
}

TLockerRec TPrinterPort::Locker() {
  std::lock_guard lock(FStateCS);
  return FLocker;
}
bool TPrinterPort::Locked() {
  std::lock_guard lock(FStateCS);
  return FLocked;
}
// Each of these copies the whole record under FStateCS. Separate calls can therefore see different
// lockers if the lock changes between them.
int TPrinterPort::LockerID() { return Locker().ID; }
std::uint32_t TPrinterPort::AppPID() { return Locker().AppPID; }
std::string TPrinterPort::AppName() { return Locker().AppName; }
std::string TPrinterPort::CompName() { return Locker().CompName; }

bool TPrinterPort::Opened() {
  std::lock_guard lock(FCS);
  return FPort->GetOpened();
}

bool TPrinterPort::CheckOpened() {
  std::lock_guard lock(FStateCS);
  return FCheckOpened;
}
void TPrinterPort::SetCheckOpened(bool value) {
  std::lock_guard lock(FStateCS);
  FCheckOpened = value;
}

int TPrinterPort::BaudRate() {
  std::lock_guard lock(FCS);
  return FParams->BaudRate;
}
void TPrinterPort::SetBaudRate(int value) {
  std::lock_guard lock(FCS);
  FParams->BaudRate = value;
}
int TPrinterPort::Timeout() {
  std::lock_guard lock(FCS);
  return FParams->Timeout;
}
void TPrinterPort::SetTimeout(int value) {
  std::lock_guard lock(FCS);
  FParams->Timeout = value;
}

int TPrinterPort::LinkCount() {
  std::lock_guard lock(FOwner->FCS);
  return FLinks;
}

TStatusRec TPrinterPort::Status() {
  std::lock_guard lock(FStateCS);
  return FStatus;
}

void TPrinterPort::ClientActivity(int clientID) {
  bool holder;
  {
    std::lock_guard lock(FStateCS);
    // Only the client holding the port lock extends its inactivity timeout; activity by any other
    // client does not.
    holder = FLocked && FLocker.ID == clientID;
  }
  if (holder) RestartTimer();
}

void TPrinterPort::OpenPort(int clientID) {
  ClientActivity(clientID);
  {
    std::lock_guard lock(FCS);
    // A second client opening an already open port leaves it as it is.
    if (!FPort->GetOpened()) FPort->Open();
  }
  ApplyTimerSettings();
}

void TPrinterPort::ClosePort(int clientID) {
  ClientActivity(clientID);
  {
    std::lock_guard lock(FCS);
    FPort->Close();
  }
  // A closed port has no countdown; the next OpenPort sets the timer up again.
  if (FTimer) FTimer->SetEnabled(false);
}

bool TPrinterPort::LockPort(const TLockerRec& locker) {
  {
    std::lock_guard lock(FStateCS);
    // A client that already holds the lock may lock again; this refreshes its record and restarts
    // the timer.
    if (FLocked && FLocker.ID != locker.ID) return false;
  }
  RestartTimer();
  {
    std::lock_guard lock(FStateCS);
    // Re-checked: another client may have taken the lock meanwhile.
    if (FLocked && FLocker.ID != locker.ID) return false;
    FLocker = locker;
    FLocked = true;
  }
  FOwner->Notify(FID, TChangeType::ctChange);
  return true;
}

bool TPrinterPort::UnlockPort(int id) {
  {
    std::lock_guard lock(FStateCS);
    // An id of 0 releases whoever holds the lock; the timer uses it. Any other id releases only
    // its own lock.
    if (id != 0 && id != FLocker.ID) return false;
    FLocker.ID = 0;
    FLocked = false;
  }
  FOwner->Notify(FID, TChangeType::ctChange);
  return true;
}

void TPrinterPort::OpenCheck(int password) {
  std::lock_guard lock(FStateCS);
  FCheckOpened = true;
  FPassword = password;
}

void TPrinterPort::CloseCheck() {
  std::lock_guard lock(FStateCS);
  FCheckOpened = false;
}

Bytes TPrinterPort::GetAnswer() {
  std::lock_guard lock(FCS);
  return FCommand.Answer;
}
Bytes TPrinterPort::RawAnswer() {
  std::lock_guard lock(FCS);
  return FCommand.RxData;
}
Bytes TPrinterPort::RawTxData() {
  std::lock_guard lock(FCS);
  return FCommand.TxData;
}
int TPrinterPort::CommandCode() {
  std::lock_guard lock(FCS);
  return FCommand.Code;
}

int TPrinterPort::AnswerResultCode(const Bytes& a) {
  // Example: {0xFF, 0x10, 0x03} gives 3 and {0x11, 0x00} gives 0. Answers too short for the result
  // byte give 0.
  if (!a.empty() && a[0] == 0xFF) return a.size() >= 3 ? a[2] : 0;
  return a.size() >= 2 ? a[1] : 0;
}

int TPrinterPort::ResultCode() {
  std::lock_guard lock(FCS);
  return AnswerResultCode(FCommand.Answer);
}

void TPrinterPort::SendData(std::uint32_t cmdTimeout, const Bytes& data) {
  // The countdown restarts when the exchange is asked for, before this thread waits for FCS.
  RestartTimer();
  std::lock_guard lock(FCS);
  // Clamps to int: 0xFFFFFFFF becomes INT32_MAX.
  FCommand.Timeout = static_cast<int>(std::min<std::uint32_t>(cmdTimeout, INT32_MAX));
  FCommand.Command = data;
  FProtocol->Send(FCommand);
}

// ---- timer -----------------------------------------------------------------

void TPrinterPort::ApplyTimerSettings() {
  const TServerSettings settings = ServerSettings();
  if (!FTimer) {
    FTimer = std::make_unique<TTimer>();
    // The callback captures this; the destructor resets the timer first, so the callback never
    // outlives the port.
    FTimer->SetOnTimer([this](TTimer& sender) { TimerFired(sender); });
  }
  FTimer->SetInterval(settings.CloseTimeout);
  FTimer->SetEnabled(settings.AutoPortClose);
}

void TPrinterPort::RestartTimer() {
  // The timer is stopped, then set up again from the current settings.
  if (FTimer) FTimer->SetEnabled(false);
  ApplyTimerSettings();
}

bool TPrinterPort::TimerRunning() { return FTimer && FTimer->Running(); }

Bytes TPrinterPort::PasswordBytes() {
  std::lock_guard lock(FStateCS);
  // Little-endian: 0x01020304 gives bytes 04 03 02 01, and 30 gives 30 0 0 0.
  const auto p = static_cast<std::uint32_t>(FPassword);
  return {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 24)};
}

// Runs with FCS held.
bool TPrinterPort::InternalRequest(const Bytes& data) {
  FCommand.Command = data;
  FCommand.Timeout = kInternalTimeout;
  FProtocol->Send(FCommand);
  const Bytes& a = FCommand.Answer;
  // An answer too short to hold a result byte counts as failed.
  if (a.size() < 2) return false;
  const bool extended = a[0] == 0xFF;
  if (extended && a.size() < 3) return false;
  // Example: {0xFF, 0x45, 0x00, ...} gives code 0x45FF with result byte 0, so it succeeds. Any
  // nonzero result byte fails.
  FCommand.Code = extended ? (a[0] | (a[1] << 8)) : a[0];
  if (a[extended ? 2 : 1] != 0) return false;
  if (FCommand.Code == kStatusCommand) {
    std::lock_guard lock(FStateCS);
    // At most kSize bytes are copied; a shorter answer leaves the rest of FStatus as it was.
    const std::size_t n = std::min(a.size() - kStatusRecOffset, TStatusRec::kSize);
    std::copy_n(a.begin() + kStatusRecOffset, n, FStatus.Data.begin());
  }
  return true;
}

bool TPrinterPort::ReadStatus() {
  Bytes request{static_cast<std::uint8_t>(kStatusCommand)};
  const Bytes password = PasswordBytes();
  request.insert(request.end(), password.begin(), password.end());
  return InternalRequest(request);
}

void TPrinterPort::CancelReceipt() {
  Bytes request{static_cast<std::uint8_t>(kCancelCommand)};
  const Bytes password = PasswordBytes();
  request.insert(request.end(), password.begin(), password.end());
  InternalRequest(request);
  SetCheckOpened(false);
}

void TPrinterPort::TimerFired(TTimer& sender) {
  const TServerSettings settings = ServerSettings();
  // Only runs when automatic cancel is on and a receipt is marked open.
  if (settings.AutoRecCancel && CheckOpened()) {
    // Timer requests are exchanges like any other: they take the port's lock.
    // A port busy with a client's exchange is tried again soon rather than
    // waited for, so the one timer thread never stalls behind a port.
    std::unique_lock lock(FCS, std::try_to_lock);
    if (!lock.owns_lock()) {
      sender.FireAgainIn(kTimerRetryMs);
      return;
    }
    try {
      // The status is read first; the cancel is sent only when the low four bits of the mode show
      // an open receipt.
      if (FPort->GetOpened() && ReadStatus() && (Status().ModeFr() & 0x0F) == kModeReceiptOpen)
        CancelReceipt();
    } catch (...) {
      // A failed automatic cancel must not disturb the timer.
    }
  }
  // After the timeout the client lock is released even if the cancel failed. A busy port returns
  // above and gets here on the retry.
  if (settings.AutoPortClose) UnlockPort(0);
}

// ---- link ------------------------------------------------------------------

TPrinterPortLink::TPrinterPortLink(int portNumber, int protocolType)
    : FOwner(FPortsLink.Owner().Attach(portNumber, protocolType)) {}

// Detaching may remove the port from the registry when this was its last link.
TPrinterPortLink::~TPrinterPortLink() { FPortsLink.Owner().Detach(FOwner); }

}  // namespace zel
