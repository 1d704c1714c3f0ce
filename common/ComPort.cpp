/*
 * Drives a Linux serial device as an ISerialPort: Open resolves the COM number to a path and opens
 * it non-blocking and exclusive, then Configure sets raw 8N1 at the indexed speed and records the
 * line-error counters. Write, Purge and the reads first call ApplyRemoval, so a removal flagged by
 * the device watcher closes the handle before they run; writes and purges then reopen, reads
 * raise. All waiting is done by poll against deadlines from FCmdTimeout and Params.Timeout, and
 * failures are logged with errno text and line errors before raising.
 */
#include "common/ComPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "common/ComResolver.h"
#include "common/DriverError.h"
#include "common/LogFile.h"
#include "common/LowLatency.h"

namespace zel {

namespace {

using Clock = std::chrono::steady_clock;

struct TBaud {
  int BitRate;
  speed_t Speed;
};
// The BaudRate setting is an index into this table; an index outside it, or a bit rate not in it,
// falls back to entry 1, 4800: index 2 gives 9600, index 12 gives 4800.
constexpr TBaud kBauds[] = {
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};
constexpr int kDefaultBaudIndex = 1;

// Bound of a write when the link timeout is 0: a second plus twice the wire time.
constexpr int kMinWriteBoundMs = 1000;

// Line error flags as the port reports them, in log order.
struct TLineFlag {
  unsigned Flag;
  const char* Name;
};
constexpr TLineFlag kLineFlags[] = {
    {0x10, " CE_BREAK"}, {0x800, " CE_DNS"},      {0x8, " CE_FRAME"},  {0x400, " CE_IOE"},
    {0x8000, " CE_MODE"}, {0x1000, " CE_OOP"},    {0x2, " CE_OVERRUN"}, {0x200, " CE_PTO"},
    {0x1, " CE_RXOVER"}, {0x4, " CE_RXPARITY"}, {0x100, " CE_TXFULL"},
};

std::string OsErrorLine(const char* name, int error) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s ERROR: 0x%.8x, %s", name, static_cast<unsigned>(error), std::strerror(error));
  return buf;
}

// Rounds the time left up to whole milliseconds so poll never wakes before the deadline: 1500 µs
// left gives 2, and a passed deadline gives 0, which makes poll return at once.
int MillisUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>((left + 999) / 1000, std::numeric_limits<int>::max()));
}

bool IsHangUp(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

}  // namespace

int IntToBaudRate(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kBauds))) index = kDefaultBaudIndex;
  return kBauds[index].BitRate;
}

unsigned BaudRateToSpeed(int bitRate) {
  for (const auto& b : kBauds)
    if (b.BitRate == bitRate) return b.Speed;
  return kBauds[kDefaultBaudIndex].Speed;
}

int SpeedToBaudRate(unsigned speed) {
  for (const auto& b : kBauds)
    if (b.Speed == speed) return b.BitRate;
  return 0;
}

// The callback only records a removal; the watcher is installed on each open and removed in
// CloseHandle, and the owner acts on the flag at its next call.
TComPort::TComPort(std::shared_ptr<TConnectionParams> params) : FParams(std::move(params)) {
  if (!FParams) throw std::invalid_argument("TComPort: no connection parameters");
  FNotification.SetOnDeviceChange([this](TDeviceNotification&, unsigned code) { OnDeviceChange(code); });
}

TComPort::~TComPort() { CloseHandle(); }

bool TComPort::GetOpened() const { return FHandle >= 0 && !FRemoved.load(); }

void TComPort::Open() {
  FLogger.Debug("Open COM" + std::to_string(FParams->ComNumber));
  ApplyRemoval();
  if (FHandle >= 0) return;
  const std::string device = ComDevicePath(FParams->ComNumber);
  FLogger.Debug("CreateHandle " + device);
  // O_NONBLOCK keeps the open from waiting on modem lines and leaves all waiting to poll; an empty
  // path from ComDevicePath is reported as ENOENT.
  int fd = device.empty() ? -1 : ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int error = device.empty() ? ENOENT : errno;
  // The checks run in order on a good descriptor: not a terminal gives ENOTTY, and a flock held
  // elsewhere gives EBUSY, which leads to RaisePortBusy.
  if (fd >= 0 && !::isatty(fd)) error = ENOTTY;
  // Exclusive: flock keeps out every process (root too), TIOCEXCL other users' opens.
  else if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno == EWOULDBLOCK ? EBUSY : errno;
  else if (fd >= 0) error = 0;
  if (error) {
    if (fd >= 0) ::close(fd);
    FHandleStr = "InvalidHandle";
    FLogger.Error(OsErrorLine("CreateFile", error));
    if (error == EBUSY) RaisePortBusy();
    RaisePortUnavailable();
  }
  ::ioctl(fd, TIOCEXCL);
  FHandle = fd;
  FHandleStr = std::to_string(fd);
  // Configure throws on failure after closing the port, so the watcher is installed only on a
  // configured line.
  Configure();
  FNotification.Install(FHandle);
}

void TComPort::Configure() {
  termios tio{};
  const int bitRate = IntToBaudRate(FParams->BaudRate);
  const speed_t speed = BaudRateToSpeed(bitRate);
  if (::tcgetattr(FHandle, &tio) == 0) {
    ::cfmakeraw(&tio);
    // 8N1 with no RTS/CTS; CLOCAL ignores carrier, and software flow control is off so 0x11 and
    // 0x13 bytes inside binary frames pass through.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both 0 a read returns at once with whatever is buffered; all waiting is
    // done by poll in ReadOnce and WriteOnce.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(FHandle, TCSANOW, &tio) == 0) {
      int lines = TIOCM_DTR | TIOCM_RTS;  // held off; ptys have no modem lines
      ::ioctl(FHandle, TIOCMBIC, &lines);
      // Snapshot of the kernel's error counters, so LogLineErrors reports only errors counted
      // after this open.
      serial_icounter_struct counts{};
      if (::ioctl(FHandle, TIOCGICOUNT, &counts) == 0)
        FCounts = {counts.frame, counts.overrun, counts.parity, counts.brk, counts.buf_overrun};
      RequestLowLatencyOnce();
      return;
    }
  }
  // Reached when tcgetattr or tcsetattr failed; errno is saved first because PortError and
  // CloseHandle make further system calls.
  const int error = errno;
  PortError("SetCommState", error);
  CloseHandle();
  RaiseNoLink();
}

// A line that refuses keeps working at its driver's own pace; the refusal is
// logged on the first open of this port only, not on every reopen.
void TComPort::RequestLowLatencyOnce() {
  const int error = RequestLowLatency(FHandle);
  if (error == 0 || FLowLatencyRefusalLogged) return;
  FLowLatencyRefusalLogged = true;
  FLogger.Info("Low latency mode not available: " + std::string(std::strerror(error)));
}

void TComPort::Close() {
  FLogger.Debug("Close");
  CloseHandle();
}

// With no handle this only clears FRemoved; clearing it on every close keeps a removal flagged for
// the old descriptor from closing a later reopened one.
void TComPort::CloseHandle() {
  FLogger.Debug("Close.1");
  if (FHandle >= 0) {
    FNotification.Uninstall();
    FLogger.Debug("Close.2");
    ::ioctl(FHandle, TIOCNXCL);
    ::close(FHandle);
    FLogger.Debug("Close.3");
    FHandle = -1;
    FHandleStr = "Invalid Handle";
  }
  FRemoved = false;
}

void TComPort::Purge() {
  FLogger.Debug("Purge");
  ApplyRemoval();
  // Up to three flushes: after a failure the line errors are logged and the port reopened, and the
  // third failure raises; with no handle errno is not read and EBADF is used.
  for (int attempt = 1;; ++attempt) {
    // Input only: what this side already wrote (often the ACK of the last
    // answer) is still on its way and must reach the device.
    if (FHandle >= 0 && ::tcflush(FHandle, TCIFLUSH) == 0) return;
    const int error = FHandle >= 0 ? errno : EBADF;
    if (attempt == 3) RaisePortError("PurgeComm", error);
    LogLineErrors();
    CloseHandle();
    Open();
  }
}

void TComPort::Write(const Bytes& data) {
  FLogger.Debug("Write");
  ApplyRemoval();
  if (data.empty()) return;
  // One retry: a failed write closes and reopens the port, and a second failure raises.
  if (WriteOnce(data) == 0) return;
  CloseHandle();
  Open();
  if (const int error = WriteOnce(data); error != 0) RaisePortError("WriteFile", error);
}

int TComPort::WriteOnce(const Bytes& data) {
  if (FHandle < 0) return EBADF;
  // Time allowed for the whole write: size times Params.Timeout, or, with Timeout 0 or less, 1000
  // ms plus twice the wire time at ten bits a byte; 100 bytes at index 2 (9600) give 1000 +
  // 2000000/9600 = 1208 ms.
  long long boundMs = static_cast<long long>(data.size()) * FParams->Timeout;
  if (FParams->Timeout <= 0)
    boundMs = kMinWriteBoundMs + 2LL * static_cast<long long>(data.size()) * 10 * 1000 / IntToBaudRate(FParams->BaudRate);
  const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(FHandle, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // EINTR retries at once; EAGAIN and a zero-byte write fall through to poll for room until the
    // deadline, and a timeout returns ETIMEDOUT to Write.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      const int error = errno;
      if (IsHangUp(error)) DeviceGone();
      return error;
    }
    pollfd p{FHandle, POLLOUT, 0};
    const int r = ::poll(&p, 1, MillisUntil(deadline));
    if (r == 0) return ETIMEDOUT;
    if (r < 0 && errno != EINTR) return errno;
    if (r > 0 && !(p.revents & POLLOUT) && (p.revents & (POLLHUP | POLLERR))) {
      DeviceGone();
      return EIO;
    }
  }
  return 0;
}

void TComPort::SetCmdTimeout(std::uint32_t ms) {
  if (LogFile().Enabled()) FLogger.Debug("SetCmdTimeout " + std::to_string(ms));
  ApplyRemoval();
  FCmdTimeout = ms;  // applied by every following read; nothing the OS can refuse
}

// Collects up to count bytes; short data with Error 0 means a timeout. FCmdTimeout bounds the
// whole call and, after a first byte, Params.Timeout bounds each silence: with 1000 and 50, no
// byte in 1000 ms returns empty, and a 50 ms pause after some bytes returns them early.
TComPort::TReadResult TComPort::ReadOnce(std::size_t count) {
  TReadResult result;
  if (FHandle < 0) {
    result.Error = EBADF;
    return result;
  }
  const auto total = Clock::now() + std::chrono::milliseconds(FCmdTimeout);
  const auto interval = std::chrono::milliseconds(std::max(FParams->Timeout, 0));
  auto lastByte = Clock::now();
  std::uint8_t buf[4096];
  while (result.Data.size() < count) {
    auto deadline = total;
    if (!result.Data.empty() && interval.count() > 0) deadline = std::min(deadline, lastByte + interval);
    pollfd p{FHandle, POLLIN, 0};
    const int r = ::poll(&p, 1, MillisUntil(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      result.Error = errno;
      return result;
    }
    if (r == 0) return result;  // timed out
    if (p.revents & POLLIN) {
      // Never asks for more than is still missing, so surplus bytes stay queued for the next read.
      const ssize_t n = ::read(FHandle, buf, std::min(sizeof buf, count - result.Data.size()));
      if (n > 0) {
        result.Data.insert(result.Data.end(), buf, buf + n);
        lastByte = Clock::now();
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      result.Error = n == 0 ? EIO : errno;  // 0 bytes on a ready line: the other end is gone
    } else {
      result.Error = EIO;  // POLLHUP / POLLERR without data
    }
    if (IsHangUp(result.Error)) DeviceGone();
    return result;
  }
  return result;
}

bool TComPort::ReadChar(std::uint8_t& c) {
  FLogger.Debug("ReadChar");
  ApplyRemoval();
  TReadResult r = ReadOnce(1);
  if (r.Data.empty() && r.Error) RaisePortError("ReadFile", r.Error);
  if (r.Data.empty()) {
    LogLineErrors();
    return false;
  }
  c = r.Data[0];
  return true;
}

// Anything short of count bytes raises, a plain timeout as ETIMEDOUT, and the partial data is
// dropped.
Bytes TComPort::Read(std::uint32_t count) {
  FLogger.Debug("Read");
  ApplyRemoval();
  if (count == 0) return {};
  TReadResult r = ReadOnce(count);
  if (r.Error || r.Data.size() != count) RaisePortError("ReadFile", r.Error ? r.Error : ETIMEDOUT);
  return std::move(r.Data);
}

// Repeats ReadOnce, each bounded by FCmdTimeout, until count bytes are collected, raising NoLink
// once timeoutMs has passed on the clock from SetClock; the limit is checked at the top of each
// pass, before a completed result is returned, so a timeoutMs of 0 or less raises at once.
Bytes TComPort::ReadEx(std::uint32_t count, int timeoutMs) {
  FLogger.Debug("Read");
  ApplyRemoval();
  if (count == 0) return {};
  const auto now = [this] { return FNow ? FNow() : Clock::now(); };
  const auto start = now();
  Bytes result;
  for (;;) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now() - start).count();
    if (elapsed >= timeoutMs) RaiseNoLink();
    if (result.size() == count) return result;
    TReadResult r = ReadOnce(count - result.size());
    if (r.Data.empty() && r.Error) RaisePortError("ReadFile", r.Error);
    if (r.Data.size() == count) return std::move(r.Data);
    result.insert(result.end(), r.Data.begin(), r.Data.end());
  }
}

void TComPort::PortError(const char* name, int error) {
  FLogger.Error(OsErrorLine(name, error));
  LogLineErrors();
}

void TComPort::RaisePortError(const char* name, int error) {
  PortError(name, error);
  RaiseNoLink();
}

// Compares the counters with the snapshot, sets a bit for each that changed, stores the new
// snapshot and logs the names: a frame count rising from 3 to 5 with nothing else changing logs
// flags 0x00000008 with CE_FRAME.
void TComPort::LogLineErrors() {
  serial_icounter_struct now{};
  if (FHandle < 0) {
    FLogger.Error("ClearCommError function failed");
    return;
  }
  if (::ioctl(FHandle, TIOCGICOUNT, &now) != 0) {
    if (errno != ENOTTY && errno != EINVAL && errno != ENOSYS)
      FLogger.Error("ClearCommError function failed");
    return;  // the line keeps no error counters (ptys, some USB adapters)
  }
  unsigned flags = 0;
  if (now.brk != FCounts.Brk) flags |= 0x10;
  if (now.frame != FCounts.Frame) flags |= 0x8;
  if (now.overrun != FCounts.Overrun) flags |= 0x2;
  if (now.buf_overrun != FCounts.BufOverrun) flags |= 0x1;
  if (now.parity != FCounts.Parity) flags |= 0x4;
  FCounts = {now.frame, now.overrun, now.parity, now.brk, now.buf_overrun};
  if (flags == 0) return;
  std::string names;
  for (const auto& f : kLineFlags)
    if (flags & f.Flag) names += f.Name;
  char buf[256];
  std::snprintf(buf, sizeof buf, "ClearCommError.Errors: 0x%.8x, %s", flags, names.c_str());
  FLogger.Error(buf);
}

void TComPort::OnDeviceChange(unsigned eventCode) {
  FLogger.Debug("DeviceChanged: " + std::to_string(eventCode));
  if (eventCode == TDeviceNotification::kDeviceRemoveComplete) FRemoved = true;
}

void TComPort::ApplyRemoval() {
  // exchange reads and clears the flag in one step, so one removal closes the port at most once;
  // the flag is cleared even when no handle is open.
  if (!FRemoved.exchange(false) || FHandle < 0) return;
  FLogger.Debug("Device closed by deviceremovecomplete");
  CloseHandle();
}

void TComPort::DeviceGone() {
  FLogger.Debug("DeviceChanged: " + std::to_string(TDeviceNotification::kDeviceRemoveComplete));
  FLogger.Debug("Device closed by deviceremovecomplete");
  CloseHandle();
}

std::shared_ptr<ISerialPort> CreateComPort(std::shared_ptr<TConnectionParams> params) {
  return std::make_shared<TComPort>(std::move(params));
}

}  // namespace zel
