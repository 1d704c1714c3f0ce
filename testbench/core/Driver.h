#pragma once
// The test bench's one driver instance, the silent abort that ends a button
// handler when a driver call fails (the code stays in ResultCode and is shown
// by the result line), and the helpers pages share: model parameters, tags,
// long text printing, sale notifications and raw commands. Tables go through TTableAccess.
//
// Loop workers and the GUI share the instance. A handler's whole call
// sequence runs under the instance's lock (TPage::Run takes it); a worker
// takes it for each of its sequences and keeps the instance alive through
// DriverShared(), so FreeDriver never destroys an instance a worker still uses.
#include <memory>
#include <mutex>
#include <string>

#include "common/Bytes.h"
#include "driver/TableAccess.h"
#include "driver/Zelvox.h"
#include "fiscal/NotificationRead.h"
#include "qtkit/Abort.h"
#include "testbench/core/util/ModelParams.h"

namespace zel::tb {

// Raises EAbort when resultCode is not 0.
void Check(int resultCode);

class TDriver : public TZelvox {
 public:
  using TLock = std::unique_lock<std::recursive_mutex>;
  static void Check(int resultCode) { tb::Check(resultCode); }
  TLock Lock() const { return ScopedLock(); }

  // The settings tables of this driver; failures abort.
  TTableAccess Tables() { return TTableAccess(*this, [](int rc) { tb::Check(rc); }); }

  // Model parameters. A value that is not a number raises std::runtime_error.
  int ReadIntParam(int paramId);
  bool ReadBoolParam(int paramId);
#define ZEL_TB_PARAM_Bool(n) \
  bool n() { return ReadBoolParam(ModelParam::n); }
#define ZEL_TB_PARAM_Int(n) \
  int n() { return ReadIntParam(ModelParam::n); }
#define ZEL_TB_PARAM(number, n, kind) ZEL_TB_PARAM_##kind(n)
  ZEL_MODEL_PARAMS(ZEL_TB_PARAM)
#undef ZEL_TB_PARAM
#undef ZEL_TB_PARAM_Int
#undef ZEL_TB_PARAM_Bool
  bool IsModelType2() { return zel::IsModelType2(GetModelID()); }

  // With PointPosition two decimals (the locale's separator), else the whole part.
  std::string AmountToStr(double value) const;

  // Fiscal-storage tags (type numbers of the driver: 0 byte, 6 time, 7 string).
  void AddTagByte(int tag, std::uint8_t value);
  void AddTagStr(int tag, const std::string& value);
  void AddTagUnixTime(int tag, double value);
  void SendTagStr(int tag, const std::string& value);
  void BeginSTLVTag(int tag);

  // Characters per line of a font, asked with the system administrator's
  // password (the current one is back afterwards in every case).
  int GetPrintStringWidth(int font);
  // Font 0: the driver wraps. Other fonts: pieces of the line width, each
  // retried while the printer is busy (80, 75).
  void PrintText(const std::string& text, int font);

  // One whole sale notification read block by block (FNReadNotificationBlock)
  // under the lock; the result as ReadWholeNotification gives it.
  int ReadNotification(TWholeNotification& out);

  // Raw command bytes; the result of the exchange, not checked.
  int SendCommand(const Bytes& command);
  int SendCommand(const Bytes& command, Bytes& response);
};

// The instance, created on first use on the link the last one kept
// (DriverLink.h). A failed creation raises
// std::runtime_error with "Ошибка создания объекта драйвера: " in front of the
// cause; the next call tries again.
TDriver& Driver();
// The same instance as a shared owner: a worker holds it for its whole run.
std::shared_ptr<TDriver> DriverShared();
bool DriverExists();
// Keeps the instance's link and forgets the instance; it is destroyed once no
// worker holds it any more, and the next Driver() makes a new one.
void FreeDriver();

}  // namespace zel::tb
