/*
 * Each TZelserv is one client's session with the printer ports. It gets a nonzero id, holds a link
 * to one TPrinterPort at a time, and reports results as an int code plus a text in
 * FResultDescription. OpenPort, ClosePort and SendData catch exceptions and map them through
 * Failure; OpenCheck, CloseCheck, LockPort and the admin calls let them propagate. Clients that
 * called Connect sit in a process-wide TClients list shared through a weak pointer. The destructor
 * unlocks, closes and removes its client.
 */
#include "server/core/Zelserv.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "common/DriverError.h"
#include "common/Hex.h"
#include "common/Translate.h"
#include "server/core/ServerTexts.h"

namespace zel {

namespace {
std::atomic<int> gLastClientID{0};

// Ids run 1, 2, ... and start again at 1 after the largest int: never 0, the
// administrator's, and never negative.
int NextClientID() {
  int last = gLastClientID.load();
  int next;
  // Example: last at the int maximum gives next 1. A failed exchange reloads last with the current
  // value and retries.
  do next = last == std::numeric_limits<int>::max() ? 1 : last + 1;
  while (!gLastClientID.compare_exchange_weak(last, next));
  return next;
}
std::mutex gClientsMutex;
// Weak, so the list lives only while some holder keeps it; the next AcquireClients after that
// builds a fresh one.
std::weak_ptr<TClients> gClients;
constexpr std::size_t kComputerNameMax = 15;
}  // namespace

// ---- client list -------------------------------------------------------------

std::shared_ptr<TClients> AcquireClients() {
  std::lock_guard lock(gClientsMutex);
  auto clients = gClients.lock();
  if (!clients) {
    clients.reset(new TClients());
    gClients = clients;
  }
  return clients;
}

int TClients::Count() {
  std::lock_guard lock(FCS);
  return static_cast<int>(FList.size());
}

TZelserv* TClients::Items(int index) {
  std::lock_guard lock(FCS);
  if (index < 0 || index >= static_cast<int>(FList.size())) return nullptr;
  return FList[index];
}

TZelserv* TClients::ItemByID(int id) {
  std::lock_guard lock(FCS);
  for (TZelserv* c : FList)
    if (c->ID() == id) return c;
  return nullptr;
}

int TClients::IndexOf(int id) {
  std::lock_guard lock(FCS);
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i]->ID() == id) return static_cast<int>(i);
  return -1;
}

void TClients::Add(TZelserv* client) {
  {
    std::lock_guard lock(FCS);
    // A duplicate is ignored without a notification, so a repeated Connect notifies once.
    if (std::find(FList.begin(), FList.end(), client) != FList.end()) return;
    FList.push_back(client);
  }
  // Notified outside FCS so the handler may call back into the list.
  FChanges.Notify(client->ID(), TChangeType::ctInsert);
}

void TClients::Remove(TZelserv* client) {
  {
    std::lock_guard lock(FCS);
    auto it = std::find(FList.begin(), FList.end(), client);
    // A client that never connected leaves without a ctRemove notification.
    if (it == FList.end()) return;
    FList.erase(it);
  }
  FChanges.Notify(client->ID(), TChangeType::ctRemove);
}

// ---- server object -----------------------------------------------------------

void TZelserv::SetLastClientID(int id) { gLastClientID = id; }

TZelserv::TZelserv() : FID(NextClientID()) {}

TZelserv::~TZelserv() {
  // As if the client had called UnlockPort and ClosePort itself.
  UnlockPort();
  ClosePort();
  Clients().Remove(this);
  FPortLink.reset();
}

int TZelserv::Success() {
  FResultDescription = Tr(kTextNoErrors);
  return 0;
}

int TZelserv::Failure(const std::exception& e) {
  // An EDriverError carries its own code; any other exception becomes kOtherFailure. In both cases
  // e.what() is the text.
  const auto* driverError = dynamic_cast<const EDriverError*>(&e);
  FResultCode = driverError ? driverError->ErrorCode() : kOtherFailure;
  FResultDescription = e.what();
  return FResultCode;
}

int TZelserv::PortLocked(TPrinterPort& port) {
  const TLockerRec holder = port.Locker();
  char tail[64];
  // Example: holder PC1, pid 42, application Shop gives "<locked text> PC1.42.'Shop'".
  std::snprintf(tail, sizeof tail, ".%u.'", holder.AppPID);
  FResultDescription = Tr(kTextPortLocked) + " " + holder.CompName + tail + holder.AppName + "'";
  return kPortLocked;
}

TPrinterPort& TZelserv::PortOfClient(int portNumber) {
  // Asking for another port number drops the old link first. The protocol type is read only when a
  // link is made, so a later SetProtocolType applies from the next new link.
  if (FPortLink && FPortLink->Port().PortNumber() != portNumber) FPortLink.reset();
  if (!FPortLink) FPortLink = std::make_unique<TPrinterPortLink>(portNumber, FProtocolType);
  return FPortLink->Port();
}

std::shared_ptr<TPrinterPort> TZelserv::Port() {
  return FPortLink ? FPortLink->PortPtr() : nullptr;
}

int TZelserv::OpenPort(int portNumber, int baudRate, int timeout) {
  TPrinterPort* port = nullptr;
  // Rejected before the port is touched.
  if (timeout < 0 || timeout > kMaxLinkTimeout) {
    FResultCode = kOtherFailure;
    FResultDescription = Tr(kTextBadLinkTimeout);
    return FResultCode;
  }
  try {
    port = &PortOfClient(portNumber);
    // On an already open port the baud rate and timeout of this call are not applied.
    if (!port->Opened()) {
      port->SetBaudRate(baudRate);
      port->SetTimeout(timeout);
      port->OpenPort(FID);
    }
    return Success();
  } catch (const std::exception& e) {
    if (port) {
      try {
        // Errors from closing are swallowed so the original failure is what gets reported.
        port->ClosePort(FID);
      } catch (...) {
      }
    }
    return Failure(e);
  }
}

int TZelserv::ClosePort() {
  try {
    if (FPortLink) FPortLink->Port().ClosePort(FID);
    return Success();
  } catch (const std::exception& e) {
    return Failure(e);
  }
}

std::string TZelserv::SendData(int cmdTimeout, const std::string& txData, int& resultCode) {
  if (cmdTimeout < 0 || cmdTimeout > kMaxCmdTimeout) {
    resultCode = FResultCode = kOtherFailure;
    FResultDescription = Tr(kTextBadCmdTimeout);
    return {};
  }
  // Without a port link the answer is empty and the code is success.
  resultCode = Success();
  if (!FPortLink) return {};
  TPrinterPort& port = FPortLink->Port();
  try {
    const std::optional<Bytes> data = PackedHexToBytes(txData);
    // Bad hex ends as kOtherFailure through Failure, before the port lock is taken.
    if (!data) throw std::runtime_error(Tr(kTextBadDataFormat));
    // Opening and the exchange form one step under the port's lock: another
    // client leaving may close the shared port at any moment in between.
    port.Lock();
    struct TUnlock {
      TPrinterPort& Port;
      ~TUnlock() { Port.Unlock(); }
    } unlock{port};  // also when a step raises
    // An exchange that waited for the port while the service began to stop
    // is not sent: the stop is bounded, and its client is being dropped.
    if (FCancelled && FCancelled()) throw std::runtime_error("the server is stopping");
    port.OpenPort(FID);
    port.SendData(static_cast<std::uint32_t>(cmdTimeout), *data);
    // The raw buffers are kept only for exchanges that did not raise.
    std::string answer = BytesToPackedHex(port.GetAnswer(), THexCase::Lower);
    FRawAnswer = port.RawAnswer();
    FRawTxData = port.RawTxData();
    resultCode = FResultCode = port.ResultCode();
    FResultDescription = port.ResultDescription();
    return answer;
  } catch (const std::exception& e) {
    resultCode = Failure(e);
    return {};
  }
}

std::string TZelserv::FileVersion() const {
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR,
                ZEL_VERSION_PATCH, ZEL_VERSION_BUILD);
  return text;
}

std::string TZelserv::ResultDescription() { return FResultDescription; }

int TZelserv::OpenCheck(int portNumber, int password) {
  PortOfClient(portNumber).OpenCheck(password);
  return Success();
}

int TZelserv::CloseCheck(int portNumber) {
  PortOfClient(portNumber).CloseCheck();
  return Success();
}

int TZelserv::Connect(int appPID, const std::string& appName, const std::string& compName) {
  {
    std::lock_guard lock(FCS);
    // A negative pid wraps to a large unsigned value.
    FAppPID = static_cast<std::uint32_t>(appPID);
    FAppName = appName;
    FCompName = compName;
  }
  Clients().Add(this);
  return Success();
}

std::string TZelserv::GetComputerName() const {
  char name[256] = {};
  // The zeroed buffer and size - 1 keep a terminator even when the name is truncated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  std::string result(name);
  // Cut to 15 characters.
  if (result.size() > kComputerNameMax) result.resize(kComputerNameMax);
  return result;
}

int TZelserv::ResultCode() { return FResultCode; }

int TZelserv::LockPort(int portNumber) {
  TLockerRec locker;
  // The lock record snapshots this client's id and identity, so PortLocked can name the holder.
  locker.ID = FID;
  {
    std::lock_guard lock(FCS);
    locker.AppPID = FAppPID;
    locker.AppName = FAppName;
    locker.CompName = FCompName;
  }
  TPrinterPort& port = PortOfClient(portNumber);
  if (port.LockPort(locker)) return Success();
  return PortLocked(port);
}

int TZelserv::UnlockPort() {
  Success();
  if (FPortLink) {
    TPrinterPort& port = FPortLink->Port();
    // Not locked counts as success; a false UnlockPort means another client holds the lock.
    if (port.Locked() && !port.UnlockPort(FID)) return PortLocked(port);
  }
  return 0;
}

int TZelserv::AdminUnlockPort(int portNumber) {
  TPrinterPortsLink registry;
  // Unlocks with id 0, which NextClientID never gives a client. An unknown port number still
  // returns success.
  if (auto port = registry.Owner().ItemByPortNumber(portNumber)) port->UnlockPort(0);
  return Success();
}

int TZelserv::AdminUnlockPorts() {
  TPrinterPortsLink registry;
  for (auto& port : registry.Owner().List()) port->UnlockPort(0);
  return Success();
}

int TZelserv::ProtocolType() { return FProtocolType; }
void TZelserv::SetProtocolType(int value) { FProtocolType = value; }
std::string TZelserv::RawAnswer() { return BytesToPackedHex(FRawAnswer, THexCase::Lower); }
std::string TZelserv::RawTxData() { return BytesToPackedHex(FRawTxData, THexCase::Lower); }

std::uint32_t TZelserv::AppPID() {
  std::lock_guard lock(FCS);
  return FAppPID;
}
std::string TZelserv::AppName() {
  std::lock_guard lock(FCS);
  return FAppName;
}
std::string TZelserv::CompName() {
  std::lock_guard lock(FCS);
  return FCompName;
}

std::string TZelserv::KeyName() {
  std::lock_guard lock(FCS);
  return FKeyName;
}

void TZelserv::SetKeyName(const std::string& name) {
  std::lock_guard lock(FCS);
  FKeyName = name;
}

}  // namespace zel
