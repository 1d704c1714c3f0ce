/*
 * Reads and writes the register's network settings through TNetCells, which addresses row 1 of a
 * table by its real number and checks each result with the device's Check. Both reading and
 * writing first resolve which table holds the wired interface, since a cash-core register keeps it
 * elsewhere, and both disconnect the driver when done. Writing follows the plan NetWritePlan
 * builds from the validated settings and returns the target the connection check then uses.
 */
#include "wizard/flow/device/NetworkLink.h"

#include "common/Translate.h"
#include "driver/Zelvox.h"

namespace zel::wiz {

using namespace netcell;

void TNetCells::Select(int table, int field) {
  TZelvox& d = FDev.Driver();
  d.put_TableNumber(table);
  // Every network cell lives in row 1.
  d.put_RowNumber(1);
  d.put_FieldNumber(field);
}

std::int64_t TNetCells::ReadInt(int table, int field) {
  Select(table, field);
  FDev.Check(FDev.Driver().ReadTable());
  return FDev.Driver().get_ValueOfFieldInteger();
}

std::string TNetCells::ReadStr(int table, int field) {
  Select(table, field);
  FDev.Check(FDev.Driver().ReadTable());
  return FDev.Driver().get_ValueOfFieldString();
}

void TNetCells::WriteInt(int table, int field, std::int64_t value) {
  TZelvox& d = FDev.Driver();
  Select(table, field);
  FDev.Check(d.GetFieldStruct());
  if (d.get_FieldType() != 0)
    d.put_ValueOfFieldString(std::to_string(value));
  else
    d.put_ValueOfFieldInteger(value);
  FDev.Check(d.WriteTable());
}

void TNetCells::WriteStr(int table, int field, const std::string& value) {
  Select(table, field);
  FDev.Driver().put_ValueOfFieldString(value);
  FDev.Check(FDev.Driver().WriteTable());
}

int WiredTableOf(TDeviceTables& dev) {
  if (!dev.IsCashCore()) return kWired;
  TZelvox& d = dev.Driver();
  d.put_ModelParamNumber(ModelParam::WiredTableNumber);
  const int rc = d.ReadModelParamValue();
  // A failed parameter read is treated like a register that names no table.
  const std::int64_t table = rc == 0 ? d.get_ModelParamValue().Int : 0;
  // Zero, a negative number and the vending table number are all refused before anything is
  // written.
  if (table <= 0 || table == table::kCashCoreVending)
    throw EWizardError(Tr("ККТ не сообщает, в какой таблице хранятся настройки проводного интерфейса "
                          "(таблица 16 этой модели хранит номер автомата).\r\nНастройки сети не записаны."));
  return static_cast<int>(table);
}

TNetSettings ReadNetSettings(TDeviceTables& dev, ENetKind kind) {
  TDisconnectGuard guard(dev.Driver());
  TNetCells cells(dev);
  TNetSettings s;
  s.Kind = kind;
  if (kind == ENetKind::WiFi) {
    s.WiFiName = cells.ReadStr(kInterfaces, kIfSSID);
    s.WiFiPassword = cells.ReadStr(kInterfaces, kIfPassword);
    s.DHCP = cells.ReadInt(kWiFi, kWiFiMode) == 0;
    s.IP = cells.ReadStr(kWiFi, kWiFiIP);
    s.Mask = cells.ReadStr(kWiFi, kWiFiMask);
    s.Gateway = cells.ReadStr(kWiFi, kWiFiGateway);
    s.DNS = cells.ReadStr(kWiFi, kWiFiDNS);
  } else {
    s.WiredTable = WiredTableOf(dev);
    auto octets = [&](int first) {
      TIPv4 ip{};
      for (int i = 0; i < 4; ++i)
        ip[static_cast<std::size_t>(i)] = static_cast<int>(cells.ReadInt(s.WiredTable, first + i));
      return FormatIPv4(ip);
    };
    // Only Ethernet reads the wired mode cell; for any other wired kind DHCP stays false.
    s.DHCP = kind == ENetKind::Ethernet && cells.ReadInt(s.WiredTable, kWiredMode) == 0;
    s.IP = octets(kWiredIP);
    s.Gateway = octets(kWiredGateway);
    s.Mask = octets(kWiredMask);
    s.DNS = octets(kWiredDNS);
  }
  s.Port = std::to_string(cells.ReadInt(kInterfaces, kIfPort));
  return s;
}

TCheckTarget ApplyNetSettings(TDeviceTables& dev, const TNetSettings& entered) {
  // Validation runs before the guard is created, so invalid input throws before any cell is
  // touched.
  ValidateNetSettings(entered);  // throws before anything is written
  TDisconnectGuard guard(dev.Driver());
  TNetSettings s = entered;
  // Found again here: the register on the line may not be the one the page read.
  if (s.Kind != ENetKind::WiFi) s.WiredTable = WiredTableOf(dev);
  const std::vector<TCellWrite> plan = NetWritePlan(s);
  TNetCells cells(dev);
  // Cells are written in plan order, and the first failure throws and leaves the earlier cells
  // written.
  for (const TCellWrite& c : plan) {
    if (c.IsText)
      cells.WriteStr(c.Table, c.Field, c.Text);
    else
      cells.WriteInt(c.Table, c.Field, c.Int);
  }
  return CheckTargetOf(s);
}

std::string NetSettingsWrittenText(ENetKind kind) {
  switch (kind) {
    case ENetKind::Ethernet: return Tr("Настройки Ethernet успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"");
    case ENetKind::WiFi: return Tr("Настройки WiFi успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"");
    case ENetKind::RNDIS: break;
  }
  // RNDIS, and any value outside the three cases, get this text.
  return Tr("Настройки RNDIS успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"");
}

}  // namespace zel::wiz
