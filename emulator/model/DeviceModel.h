#pragma once
// The virtual register: its whole state behind one lock, and the operations
// its commands run. Operations are named after the driver methods they serve
// and take and give the fields of those methods by property name; each area
// of the register's work keeps its own (OpTable.h, OpContext.h).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/RegisterFacts.h"
#include "emulator/model/DeviceState.h"
#include "emulator/model/FieldValues.h"
#include "emulator/model/PaperTape.h"
#include "emulator/model/Registers.h"
#include "emulator/model/TableDefs.h"

namespace zel::emu {

class TOpContext;

class TDeviceModel {
 public:
  explicit TDeviceModel(TIdentity identity = {});
  ~TDeviceModel();

  // Runs one operation; returns the answer's result byte. Unknown names give kNotSupported.
  std::uint8_t Execute(const std::string& operation, const TFieldValues& in, TFieldValues& out);
  static bool Knows(const std::string& operation);

  // Switches for tests and the program's options.
  // The next `times` operations (status reads excepted) answer `code` (80 or 75).
  void SetBusy(std::uint8_t code, int times);
  // Busy answers go only to these operations (empty: to every one not exempt).
  void SetBusyOperations(std::vector<std::string> operations);
  // The operator swaps the fiscal storage: a fresh one with this serial (up to 16
  // digits) is put in; the register keeps its tables, so a storage replacement
  // report can follow. False, and nothing changes, for a bad serial.
  bool ReplaceFN(const std::string& serial);
  // OFD exchange: documents confirmed per second (0 = none), and a hold that stops it.
  // A confirmed document gets its ticket (FNGetOFDTicketByDocNumber) at that moment.
  void SetOfdPace(double documentsPerSecond);
  void HoldOfd(bool hold);
  // The OFD refuses every document with this answer code (1..6; 0 = it accepts them).
  void SetOfdError(int code);
  // DHCP state reported while table 16 asks for DHCP (10 = address obtained).
  void SetDhcpState(int state);
  // Power cycle: what was in preparation is dropped, network settings written since
  // the last restart take effect and a DHCP address is asked for again.
  void Restart();
  // Time after a restart until the DHCP state of SetDhcpState is reached (0 before).
  void SetDhcpDelay(int ms);
  // The address the Wi-Fi interface gets by DHCP (reported in table 22 field 2).
  void SetWiFiLease(const std::string& address);
  // With on, DHCP reports 0 (no address) while written network settings wait for a restart.
  void SetRestartRequired(bool on);
  bool NetworkRestartPending();
  int Restarts();
  // Host clock in milliseconds since the epoch (tests move time with it).
  void SetHostClock(std::function<std::int64_t()> nowMs);
  // Tape lines are appended to path as well.
  void SetTapeFile(const std::string& path);
  // Marking: the goods-tracking server answers (0), stays silent (255) or
  // refuses with error 32 and `reason`.
  void SetMarkingServerFault(int code, int reason = 0);
  // FNGetOSUSupportStatus answers this result (51 or 55: the firmware lacks
  // the modes) instead of its status; 0 answers normally.
  void SetOsuSupportAnswer(int code);
  // True once, a moment after RebootKKT was answered; the program then drops its lines and brings them back.
  bool TakeRebootRequest();
  // The receipt tape's picture is written to path (PNG) after every cut and by
  // WriteTapePicture; the journal's, once printed on, beside it as
  // <path without .png>-journal.png. Write failures are reported on stderr.
  void SetTapePicture(const std::string& path);
  void WriteTapePicture();
  // Operation registers past count answer 51; the key update result and
  // status the short status reports (254, 0 at first).
  void SetOperationRegisterCount(int count);
  void SetKeyUpdate(int resultCode, int status);
  // The sums of a ware of the ware base (see TWare::regs).
  void SetWareRegisters(std::int64_t code, const std::array<std::int64_t, 8>& sums);

  // Read-outs.
  int Mode();
  std::vector<TTapeItem> Tape();  // the receipt station
  enum class EStation { Receipt, Journal };
  std::vector<TTapeItem> Tape(EStation station);
  // A station's tape drawn as it would print, PrintWidth dots wide.
  TBitmap RenderTape(EStation station = EStation::Receipt);
  // The font a number prints with (a loaded user font is font 9); nothing for an unknown number.
  std::optional<TTapeFont> Font(int number);
  std::size_t UnsentDocuments();
  // How the tables are numbered: cash-core (model parameter 28), the FS table (72).
  TTableLayout TableLayout();

  // The whole state, for the state file.
  TDeviceState Snapshot();
  void Restore(const TDeviceState& state);

 private:
  std::mutex mutex_;
  std::unique_ptr<TOpContext> c_;  // what the operations work with, behind mutex_
  std::uint8_t busyCode_ = 0;
  std::vector<std::string> busyOps_;
  int busyLeft_ = 0;
};

}  // namespace zel::emu
