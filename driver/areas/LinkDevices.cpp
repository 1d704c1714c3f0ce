// Finding and waiting for the register, and the logical devices (named
// connection settings).
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/ComResolver.h"
#include "driver/LogicalDevices.h"
#include "driver/ProtocolTransport.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

// This is the pause between polls in DoWaitConnection.
constexpr auto kWaitPause = std::chrono::milliseconds(100);

std::chrono::steady_clock::time_point DeadlineOf(std::int64_t ms) {
  // A zero or negative timeout becomes 30 seconds.
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 30000);
}

// Tries the COM number set first, then every other COM number that reaches a
// device; on each, the baud rate set first, then the others from the fastest
// common one down. Each attempt waits SearchTimeout (600 ms when not set).
int DoFindDevice(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  // The link is closed first so that the probe transports below can open the port themselves.
  core.CloseLink();
  const TCommandDef& status = *FindCommand("GetShortECRStatus");
  // Inside the process there is no port to scan: the status command is run once through the core.
  if (core.InProcess()) {
    core.Run(status);
    return 0;
  }
  const int current = static_cast<int>(p.GetInt(TPropId::ComNumber));
  // The set port is tried even if its device path does not exist. Other numbers are added only
  // when their path is non-empty and exists; a failing existence check counts as absent.
  std::vector<int> ports{current};
  for (int n = 1; n <= kMaxComNumber; ++n) {
    std::error_code ec;
    const std::string path = ComDevicePath(n);
    if (n != current && !path.empty() && std::filesystem::exists(path, ec)) ports.push_back(n);
  }
  std::vector<int> rates{static_cast<int>(p.GetInt(TPropId::BaudRate))};
  // With BaudRate 2 the order is 2, 6, 5, 4, 3, 1, 0, 7, 8, 9: the set code first, then the list
  // without repeating it.
  for (int r : {6, 5, 4, 3, 2, 1, 0, 7, 8, 9})
    if (r != rates.front()) rates.push_back(r);
  TLinkSettings s;
  s.Timeout = static_cast<int>(p.GetInt(TPropId::SearchTimeout));
  if (s.Timeout <= 0) s.Timeout = 600;
  s.ProtocolType = static_cast<int>(p.GetInt(TPropId::ProtocolType));
  s.MaxCommandSendCount = static_cast<int>(p.GetInt(TPropId::MaxCommandSendCount));
  s.MaxAnswerReadCount = static_cast<int>(p.GetInt(TPropId::MaxAnswerReadCount));
  // The request is encoded once, with Password, and sent unchanged on every attempt.
  const Bytes command = EncodeRequest(status, {{"Password", p.GetInt(TPropId::Password)}});
  for (int port : ports) {
    for (int rate : rates) {
      s.ComNumber = port;
      s.BaudRate = rate;
      auto transport = MakeSerialTransport(s);
      try {
        transport->Open();
        const Bytes answer = transport->Send(command, s.Timeout);
        // Only an answer that AnswerError rates below zero moves on to the next rate. A register
        // that answers with its own error code still counts as found.
        if (AnswerError(status.Code, answer) < 0) continue;
      } catch (const EDriverError& e) {
        // Other driver errors try the next rate. Exceptions that are not EDriverError leave the
        // search.
        if (e.ErrorCode() == kPortUnavailable || e.ErrorCode() == kPortBusy) break;  // no use trying other rates
        continue;
      }
      // On success the probe is closed and only ComNumber and BaudRate change; the core's link
      // stays closed.
      transport->Close();
      p.SetInt(TPropId::ComNumber, port);
      p.SetInt(TPropId::BaudRate, rate);
      return 0;
    }
  }
  RaiseCode(kDeviceNotFound, "");
}

// Polls the register until it answers, within ConnectionTimeout.
int DoWaitConnection(TDriverCore& core) {
  // After each driver error the link is closed and, once the deadline has passed, that error is
  // rethrown. Any result that is not thrown, including a register error code, ends the wait.
  const auto deadline = DeadlineOf(core.Props().GetInt(TPropId::ConnectionTimeout));
  while (true) {
    try {
      return core.Run("GetShortECRStatus");
    } catch (const EDriverError&) {
      core.CloseLink();
      if (std::chrono::steady_clock::now() >= deadline) throw;
    }
    std::this_thread::sleep_for(kWaitPause);
  }
}

// One method of the list of logical devices.
int LogicalDevice(TDriverCore& core, TMethodId id) {
  // A fresh TLogicalDevices is made for each call. The lambdas below copy between it and the LD*
  // properties; fromProps never sets the number.
  TPropertyStore& p = core.Props();
  TLogicalDevices list;
  auto fromProps = [&] {
    TLogicalDevice d;
    d.Name = p.GetText(TPropId::LDName);
    d.ComNumber = static_cast<int>(p.GetInt(TPropId::LDComNumber));
    d.BaudRate = static_cast<int>(p.GetInt(TPropId::LDBaudrate));
    d.Timeout = static_cast<int>(p.GetInt(TPropId::LDTimeout));
    d.ComputerName = p.GetText(TPropId::LDComputerName);
    return d;
  };
  // LDCount is written on every call. LDIndex is set only when the device's number is found in the
  // list, and is otherwise left as it was.
  auto toProps = [&](const TLogicalDevice* d) {
    p.SetInt(TPropId::LDCount, static_cast<std::int64_t>(list.Items().size()));
    if (!d) return;
    p.SetInt(TPropId::LDNumber, d->Number);
    p.SetText(TPropId::LDName, d->Name);
    p.SetInt(TPropId::LDComNumber, d->ComNumber);
    p.SetInt(TPropId::LDBaudrate, d->BaudRate);
    p.SetInt(TPropId::LDTimeout, d->Timeout);
    p.SetText(TPropId::LDComputerName, d->ComputerName);
    for (std::size_t i = 0; i < list.Items().size(); ++i)
      if (list.Items()[i].Number == d->Number) p.SetInt(TPropId::LDIndex, static_cast<std::int64_t>(i));
  };
  // LDNumber is read once here. It is also the number quoted when GetActiveLD raises.
  const int number = static_cast<int>(p.GetInt(TPropId::LDNumber));
  auto require = [&](const TLogicalDevice* d) {
    if (!d) RaiseCode(kNoSuchLogicalDevice, std::to_string(number));
    return d;
  };
  switch (id) {
    case TMethodId::AddLD: {
      // The number Add returns is looked up again so the properties show the stored entry.
      const int added = list.Add(fromProps());
      list.Save();
      toProps(list.Find(added));
      return 0;
    }
    case TMethodId::DeleteLD:
      if (!list.Remove(number)) RaiseCode(kNoSuchLogicalDevice, std::to_string(number));
      list.Save();
      toProps(nullptr);
      return 0;
    case TMethodId::EnumLD: {
      // With three devices, valid indexes are 0 to 2.
      const std::int64_t index = p.GetInt(TPropId::LDIndex);
      if (index < 0 || index >= static_cast<std::int64_t>(list.Items().size()))
        RaiseCode(kNoSuchLogicalDevice, std::to_string(index));
      toProps(&list.Items()[static_cast<std::size_t>(index)]);
      return 0;
    }
    case TMethodId::GetCountLD: toProps(nullptr); return 0;
    case TMethodId::GetParamLD: toProps(require(list.Find(number))); return 0;
    case TMethodId::SetParamLD: {
      require(list.Find(number));
      TLogicalDevice d = fromProps();
      // The edited entry keeps LDNumber as its number, whatever the other properties hold.
      d.Number = number;
      list.Update(d);
      list.Save();
      toProps(list.Find(number));
      return 0;
    }
    case TMethodId::GetActiveLD: toProps(require(list.Find(list.Active()))); return 0;
    case TMethodId::SetActiveLD: {
      const TLogicalDevice* d = require(list.Find(number));
      list.SetActive(number);
      list.Save();
      // The active device's settings become the link settings.
      core.CloseLink();
      p.SetInt(TPropId::ComNumber, d->ComNumber);
      p.SetInt(TPropId::BaudRate, d->BaudRate);
      p.SetInt(TPropId::Timeout, d->Timeout);
      p.SetText(TPropId::ComputerName, d->ComputerName);
      toProps(d);
      return 0;
    }
    default: RaiseCode(kNotSupported, MethodDef(id).Name);
  }
}

// This fixes the method id at compile time so that LogicalDevice fits the handler signature.
template <TMethodId Id>
int DoLogicalDevice(TDriverCore& core) {
  return LogicalDevice(core, Id);
}

}  // namespace

void AddLinkDevicesHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::FindDevice, DoFindDevice},
      {TMethodId::WaitConnection, DoWaitConnection},
      {TMethodId::AddLD, DoLogicalDevice<TMethodId::AddLD>},
      {TMethodId::DeleteLD, DoLogicalDevice<TMethodId::DeleteLD>},
      {TMethodId::EnumLD, DoLogicalDevice<TMethodId::EnumLD>},
      {TMethodId::GetActiveLD, DoLogicalDevice<TMethodId::GetActiveLD>},
      {TMethodId::GetCountLD, DoLogicalDevice<TMethodId::GetCountLD>},
      {TMethodId::GetParamLD, DoLogicalDevice<TMethodId::GetParamLD>},
      {TMethodId::SetActiveLD, DoLogicalDevice<TMethodId::SetActiveLD>},
      {TMethodId::SetParamLD, DoLogicalDevice<TMethodId::SetParamLD>},
  });
}

}  // namespace zel
