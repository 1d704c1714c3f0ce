/*
 * Runs the network steps' connection check. It finds the address and port the register listens on,
 * either from the check target or from the register's own tables. It then tries a separate TCP
 * connection to them and reports progress, the final text and success or failure through the task
 * state. The driver held by dev is disconnected before the TCP attempt starts.
 */
#include "wizard/flow/device/LANCheck.h"

#include <cstdio>
#include <thread>

#include "common/Text.h"
#include "common/Translate.h"
#include "wizard/flow/device/NetworkLink.h"

namespace zel::wiz {
namespace {

using namespace netcell;

// Fills a translated printf format whose specifiers take the address, the port and extra in that
// order; any output beyond 1023 characters is cut off.
std::string Format(const std::string& fmt, const std::string& address, int port, const std::string& extra = {}) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, fmt.c_str(), address.c_str(), port, extra.c_str());
  return buf;
}

void WaitForDhcp(TDeviceTables& dev, int wired, TTaskState& state, const TLANCheckOptions& o) {
  state.SetText(Tr("Ожидание получения IP адреса..."));
  const std::uint64_t start = SteadyTickMs();
  std::int64_t status = 0;
  // Polls the DHCP state until the lease is obtained or the timeout passes, giving the stop flag a
  // chance on each round; with the defaults of 60000 ms and 50 ms that is roughly 1200 polls.
  for (;;) {
    status = TNetCells(dev).ReadInt(wired, kWiredDhcpState);
    state.CheckStopFlag();
    const std::uint64_t now = SteadyTickMs();
    // Elapsed time is taken as the absolute difference, so a tick value below start cannot wrap
    // into a huge number.
    if (status == kDhcpObtained || (now > start ? now - start : start - now) > o.DhcpTimeoutMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(o.PollMs));
  }
  if (status != kDhcpObtained) throw std::runtime_error(Tr("Не удается получить IP по DHCP ") + std::to_string(status));
}

// The WiFi interface's address as the register reports it (22/2); with DHCP it is
// there once the lease came, so it is waited for like the wired interface's lease.
std::string WiFiAddress(TDeviceTables& dev, TTaskState& state, const TLANCheckOptions& o) {
  const bool dhcp = TNetCells(dev).ReadInt(kWiFi, kWiFiMode) == 0;
  if (dhcp) state.SetText(Tr("Ожидание получения IP адреса..."));
  const std::uint64_t start = SteadyTickMs();
  for (;;) {
    const std::string text = Trim(TNetCells(dev).ReadStr(kWiFi, kWiFiIP));
    TIPv4 ip{};
    // An all-zero address counts as not yet assigned, so with DHCP the loop keeps waiting.
    if (ParseIPv4(text, ip) && ip != TIPv4{}) return FormatIPv4(ip);
    // With a static address nothing will change, so a bad text fails at once.
    if (!dhcp) throw std::runtime_error(Tr("Неверный IP адрес WiFi: ") + text);
    state.CheckStopFlag();
    const std::uint64_t now = SteadyTickMs();
    if ((now > start ? now - start : start - now) > o.DhcpTimeoutMs)
      throw std::runtime_error(Tr("Не удается получить IP по DHCP для WiFi"));
    std::this_thread::sleep_for(std::chrono::milliseconds(o.PollMs));
  }
}

}  // namespace

int ConnectOverTCP(const std::string& address, int port, int timeoutMs, std::string& error) {
  TZelvox link;
  link.put_ConnectionType(6);
  // The address found, not the driver's default IPAddress (which UseIPAddress selects).
  link.put_UseIPAddress(false);
  link.put_ComputerName(address);
  link.put_TCPPort(port);
  link.put_TCPConnectionTimeout(timeoutMs);
  const int rc = link.GetECRStatus();
  error = link.get_ResultCodeDescription();
  link.Disconnect();
  return rc;
}

void RunLANCheck(TDeviceTables& dev, TTaskState& state, const TCheckTarget& target, const TLANCheckOptions& o) {
  try {
    state.Start();
    std::string address = target.IP;
    int port = target.TCPPort;
    if (target.IsWiFi) {
      // The guard lives only for this block, so the register's driver is disconnected before the
      // separate TCP connection below is tried.
      TDisconnectGuard guard(dev.Driver());
      address = WiFiAddress(dev, state, o);
      state.StepProgress(1);
      port = static_cast<int>(TNetCells(dev).ReadInt(kInterfaces, kIfPort));
    } else if (!target.IsRNDIS) {
      TDisconnectGuard guard(dev.Driver());
      TNetCells cells(dev);
      const int wired = target.WiredTable;
      if (cells.ReadInt(wired, kWiredMode) == 0) WaitForDhcp(dev, wired, state, o);
      state.StepProgress(1);
      TIPv4 ip{};
      // The wired address is four integer cells starting at kWiredIP, one octet each.
      for (int i = 0; i < 4; ++i) ip[static_cast<std::size_t>(i)] = static_cast<int>(cells.ReadInt(wired, kWiredIP + i));
      address = FormatIPv4(ip);
      port = static_cast<int>(cells.ReadInt(kInterfaces, kIfPort));
    }
    state.SetText(Tr("Подключение по сети... ") + address + ": " + std::to_string(port));
    std::string error;
    const int rc = o.Connect ? o.Connect(address, port, o.ConnectTimeoutMs, error)
                             : ConnectOverTCP(address, port, o.ConnectTimeoutMs, error);
    if (rc != 0)
      throw std::runtime_error(Format(Tr("Ошибка подключения к : %s:%d, %s \r\nПроверьте настройки сети"), address, port, error));
    state.StepProgress(1);
    state.SetSuccessText(Format(Tr("Связь успешно установлена: %s:%d\r\nНажмите \"Далее\""), address, port));
    state.Success();
  } catch (const std::exception& e) {
    state.Stop(e.what(), false);
  }
}

}  // namespace zel::wiz
