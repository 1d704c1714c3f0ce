/*
 * Keeps a single TDriver behind gMutex as a shared_ptr. DriverShared creates it on first use,
 * loads the saved link and registers an exit handler once, and FreeDriver saves the link and drops
 * the pointer. Each TDriver helper takes the driver's recursive lock, sets the input properties,
 * calls the driver method, and turns a nonzero result into EAbort through Check. This keeps
 * another thread's property writes from slipping between a helper's setup and its call.
 */
#include "testbench/core/Driver.h"

#include <QLocale>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "common/Hex.h"
#include "common/Text.h"
#include "common/Translate.h"
#include "testbench/fn/Amount.h"
#include "common/BinUtils.h"
#include "driver/BusyRetry.h"
#include "testbench/core/DriverLink.h"
#include "testbench/core/util/PrintText.h"

namespace zel::tb {

namespace {
std::mutex gMutex;
std::shared_ptr<TDriver> gDriver;

// Tag types of the driver.
constexpr int kTagByte = 0;
constexpr int kTagUnixTime = 6;
constexpr int kTagString = 7;
}  // namespace

// Every nonzero code aborts, negative or positive.
void Check(int resultCode) {
  if (resultCode != 0) throw EAbort();
}

// ---- model parameters

int TDriver::ReadIntParam(int paramId) {
  TLock lock = Lock();
  put_ModelParamNumber(paramId);
  Check(ReadModelParamValue());
  const TPropValue v = get_ModelParamValue();
  // Int and Bool values come back directly; text is parsed. "3000000000" parses but exceeds
  // INT_MAX, so it raises the same error as non-numeric text.
  if (v.Kind == TPropType::Int || v.Kind == TPropType::Bool) return static_cast<int>(v.Int);
  const std::optional<std::int64_t> value = ParseInt(v.Text);
  if (!value || *value < INT_MIN || *value > INT_MAX)
    throw std::runtime_error("'" + v.Text + "' " + Tr("не является целым числом"));
  return static_cast<int>(*value);
}

bool TDriver::ReadBoolParam(int paramId) {
  TLock lock = Lock();
  put_ModelParamNumber(paramId);
  Check(ReadModelParamValue());
  const TPropValue v = get_ModelParamValue();
  // A value of text kind gives false without being parsed.
  return (v.Kind == TPropType::Bool || v.Kind == TPropType::Int) && v.Int != 0;
}

std::string TDriver::AmountToStr(double value) const {
  const QString separator = QLocale().decimalPoint();
  // Uses the first character of the locale's decimal separator as Latin-1, and falls back to '.'
  // when the separator is empty.
  return zel::AmountToStr(value, get_PointPosition(), separator.isEmpty() ? '.' : separator.at(0).toLatin1());
}

// ---- tags

void TDriver::AddTagByte(int tag, std::uint8_t value) {
  TLock lock = Lock();
  put_TagNumber(tag);
  put_TagType(kTagByte);
  put_TagValueInt(value);
  Check(FNAddTag());
}

void TDriver::AddTagStr(int tag, const std::string& value) {
  TLock lock = Lock();
  put_TagNumber(tag);
  put_TagType(kTagString);
  put_TagValueStr(value);
  Check(FNAddTag());
}

void TDriver::AddTagUnixTime(int tag, double value) {
  TLock lock = Lock();
  put_TagNumber(tag);
  put_TagType(kTagUnixTime);
  put_TagValueDateTime(value);
  Check(FNAddTag());
}

void TDriver::SendTagStr(int tag, const std::string& value) {
  TLock lock = Lock();
  put_TagNumber(tag);
  put_TagType(kTagString);
  put_TagValueStr(value);
  Check(FNSendTag());
}

void TDriver::BeginSTLVTag(int tag) {
  TLock lock = Lock();
  put_TagNumber(tag);
  Check(FNBeginSTLVTag());
}

// ---- printing

int TDriver::GetPrintStringWidth(int font) {
  TLock lock = Lock();
  // The current password is swapped for the system administrator's, and TRestore's destructor puts
  // it back, also when Check throws.
  const std::int64_t saved = get_Password();
  struct TRestore {
    TDriver& D;
    std::int64_t Password;
    ~TRestore() { D.put_Password(Password); }
  } restore{*this, saved};
  put_Password(get_SysAdminPassword());
  put_FontType(font);
  Check(GetFontMetrics());
  return PrintStringWidth(static_cast<int>(get_PrintWidth()), static_cast<int>(get_CharWidth()));
}

void TDriver::PrintText(const std::string& text, int font) {
  TLock lock = Lock();
  if (font == 0) {
    put_StringForPrinting(text);
    Check(PrintStringWithWrap());
    return;
  }
  // GetPrintStringWidth takes the lock again inside this one, which the recursive mutex allows.
  // The text is split to the width the register reports for this font.
  for (const std::string& piece : SplitPrintPieces(text, GetPrintStringWidth(font))) {
    put_StringForPrinting(piece);
    Check(CallWhileBusy([&] {
      // FontType is set again before each attempt, inside the retried call.
      put_FontType(font);
      return PrintStringWithFont();
    }));
  }
}

// ---- sale notifications

int TDriver::ReadNotification(TWholeNotification& out) {
  TLock lock = Lock();
  // The callback reads one block and fills its number, offset, size and data. A nonzero result is
  // passed back unchanged and leaves the block untouched.
  return ReadWholeNotification(
      [this](TNotificationBlockRead& block) {
        const int result = FNReadNotificationBlock();
        if (result != 0) return result;
        block.Number = static_cast<std::uint32_t>(get_NotificationNumber());
        block.Offset = static_cast<std::size_t>(get_DataOffset());
        block.Size = static_cast<std::size_t>(get_NotificationSize());
        const std::string data = get_DataBlock();
        block.Data.assign(data.begin(), data.end());
        return 0;
      },
      out);
}

// ---- raw commands

int TDriver::SendCommand(const Bytes& command) {
  TLock lock = Lock();
  put_BinaryConversion(1);
  // Command bytes travel as hex text in TransferBytes, and the reply is read back the same way.
  put_TransferBytes(BytesToHex(command));
  return ExchangeBytes();
}

int TDriver::SendCommand(const Bytes& command, Bytes& response) {
  TLock lock = Lock();
  // Nested lock on the recursive mutex, so the exchange and the reply read form one locked
  // sequence. The response is decoded even when the result is nonzero.
  const int result = SendCommand(command);
  response = HexToBytes(get_TransferBytes());
  return result;
}

// ---- the instance

namespace {
// A program may end with the instance still held (and its port open). The
// holder above was set up before main, so left to itself it would be
// destroyed after the driver's own tables, made on first use later. An exit
// handler registered once the first instance exists runs before their
// destruction and frees it while everything it uses is still there (the
// window has kept the link before, if there was a window).
void FreeDriverAtExit() {
  std::shared_ptr<TDriver> old;
  // The guard is declared after old, so it is released first and the instance is destroyed outside
  // gMutex.
  std::lock_guard lock(gMutex);
  old = std::move(gDriver);
}
}  // namespace

std::shared_ptr<TDriver> DriverShared() {
  // Ensures atexit is registered only once, even when FreeDriver lets a new instance be created
  // later.
  static std::once_flag exitHandler;
  std::lock_guard lock(gMutex);
  if (!gDriver) {
    try {
      // If construction throws, gDriver stays empty, so the next call tries again.
      gDriver = std::make_shared<TDriver>();
    } catch (const std::exception& e) {
      throw std::runtime_error(Tr("Ошибка создания объекта драйвера: ") + e.what());
    }
    LoadDriverLink(*gDriver);
    std::call_once(exitHandler, [] { std::atexit(&FreeDriverAtExit); });
  }
  return gDriver;
}

TDriver& Driver() { return *DriverShared(); }

bool DriverExists() {
  std::lock_guard lock(gMutex);
  return gDriver != nullptr;
}

void FreeDriver() {
  std::shared_ptr<TDriver> old;
  {
    std::lock_guard lock(gMutex);
    old = std::move(gDriver);
  }
  // The link is saved outside the mutex from the last shared owner. The instance itself is
  // destroyed when old goes out of scope, unless a worker still holds it.
  if (old) SaveDriverLink(*old);
}

}  // namespace zel::tb
