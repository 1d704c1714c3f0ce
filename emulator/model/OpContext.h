#pragma once
// What an operation of the virtual register works with, the model's lock held:
// the state the file keeps, the two paper tapes, the clock, the table cells,
// the shared status and the components that keep each area's own state
// (emulator/model/<area>/). The operations are free functions over it, one
// file of them per area (OpTable.h).
#include <cstdint>
#include <functional>
#include <string>

#include "catalogue/RegisterFacts.h"
#include "emulator/model/DeviceState.h"
#include "emulator/model/PaperTape.h"
#include "emulator/model/TableDefs.h"
#include "emulator/model/firmware/FirmwareModel.h"
#include "emulator/model/fn/FnModel.h"
#include "emulator/model/fndocuments/FnDocumentsModel.h"
#include "emulator/model/graphics/GraphicsMemory.h"
#include "emulator/model/link/NetworkRuntime.h"
#include "emulator/model/peripherals/PeripheralsModel.h"
#include "emulator/model/printing/PrintingModel.h"
#include "emulator/model/reports/ReportsModel.h"
#include "emulator/model/service/ServiceModel.h"

namespace zel::emu {

class TOpContext {
 public:
  explicit TOpContext(TIdentity identity);
  TOpContext(const TOpContext&) = delete;
  TOpContext& operator=(const TOpContext&) = delete;

  TDeviceState state;   // what the state file keeps
  TPaperTape tape;      // the receipt station
  TPaperTape journal;   // the journal station
  std::function<std::int64_t()> hostMs;  // host clock, milliseconds since the epoch

  // The areas' own state.
  TNetworkRuntime network;
  TPrintingModel printing{tape, journal};
  TGraphicsMemory graphics;
  TReportsModel reports;
  TServiceModel service;
  TFirmwareModel firmware;
  TFnModel fn;
  TFnDocumentsModel fnDocuments;
  TPeripheralsModel peripherals;

  // The clock: host milliseconds, device seconds (the register's own clock).
  // An empty host clock is the system's.
  void SetHostClock(std::function<std::int64_t()> nowMs);
  std::int64_t HostMs() const { return hostMs(); }
  std::int64_t Now() const { return hostMs() / 1000 + state.clockOffset; }

  // The register's mode (ECRMode), the operator a password names (0 for none).
  int Mode() const;
  int OperatorOf(std::int64_t password) const;
  bool IsAdmin(std::int64_t password) const { return OperatorOf(password) == kSysAdmin; }

  // Table cells; the named cells of table 18 live in the model's FS table.
  std::string Cell(int table, int row, int field) const;
  std::int64_t CellInt(int table, int row, int field) const;  // 0 when the cell holds no number
  void SetCell(int table, int row, int field, const std::string& value);
  std::string Cell(TTableCell c) const { return Cell(TableOf(c), c.Row, c.Field); }
  void SetCell(TTableCell c, const std::string& value) { SetCell(TableOf(c), c.Row, c.Field, value); }
  TTableLayout Layout() const { return TableLayoutOf(state.identity); }
  int FsTable() const { return Layout().fsTable; }
  // Every table at its defaults, the registers cleared.
  void FillDefaults();

  // A new document in the storage, numbered, dated and in the current shift.
  TFnDocument& AddDocument(int type);
  // The OFD takes what its pace allows by now.
  void DrainOfd();

  // The receipt tape: a line, a document's title and its closing lines.
  void PrintLine(const std::string& text, int font = 1) { tape.Print(text, font); }
  void PrintDocumentHeader(const std::string& title);
  void PrintDocumentFooter(const TFnDocument& doc);
  // Lines fed past the cutter, and the cut on a model that has one.
  void EndDocument(int feed = 3);

  // Power cycle: what was in preparation is dropped, not what is stored.
  void Restart();

 private:
  int TableOf(TTableCell c) const { return c.Table == table::kFiscal ? FsTable() : c.Table; }
};

// Deterministic fiscal sign of a document of storage `fnSerial`.
std::uint32_t FiscalSignOf(const std::string& fnSerial, const TFnDocument& doc);

}  // namespace zel::emu
