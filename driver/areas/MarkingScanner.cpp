// The marking-code scanner on a serial port of its own (MCScannerComNumber):
// its status, key, key agreement and the last check result it shows.
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/ComPort.h"
#include "common/ComResolver.h"
#include "common/Hex.h"
#include "driver/ZelvoxInternal.h"
#include "driver/areas/Graphics.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"
#include "protocol/ScannerFrame.h"

namespace zel {

namespace {

constexpr int kScannerBaudIndex = 6;       // 115200
constexpr int kScannerTimeoutMs = 1000;
constexpr int kSearchTimeoutMs = 300;      // per port while searching
constexpr int kMaxScannerCom = 255;

// One request and its answer body on the scanner's port; -1 when nothing answers.
Bytes ScannerExchange(int comNumber, const Bytes& request, int timeoutMs) {
  auto params = std::make_shared<TConnectionParams>();
  params->ComNumber = comNumber;
  params->BaudRate = kScannerBaudIndex;
  params->Timeout = timeoutMs;
  const std::shared_ptr<ISerialPort> port = CreateComPort(params);
  port->Open();
  port->Purge();
  port->Write(EncodeScannerFrame(request));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Bytes buffer, body;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) RaiseCode(kNoLink, "COM" + std::to_string(comNumber));
    port->SetCmdTimeout(static_cast<std::uint32_t>(left.count()));
    std::uint8_t c = 0;
    if (!port->ReadChar(c)) continue;
    buffer.push_back(c);
    if (TakeScannerFrame(buffer, body) == EScannerTake::Frame && !body.empty() && body[0] == request[0]) break;
  }
  port->Close();
  if (body.size() < 2) RaiseCode(kAnswerTooShort, "");
  switch (body[1]) {
    case kScannerOk: return Bytes(body.begin() + 2, body.end());
    case kScannerUnknownCommand: RaiseCode(kNotSupported, "");
    default: RaiseCode(kBadValue, "MCScannerKeyHex");
  }
}

std::int64_t Word(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

Bytes ScannerCall(TDriverCore& core, std::uint8_t command, const Bytes& data, int timeoutMs) {
  Bytes request(data.size() + 1);
  request[0] = command;
  std::copy(data.begin(), data.end(), request.begin() + 1);
  return ScannerExchange(static_cast<int>(core.Props().GetInt(TPropId::MCScannerComNumber)), request, timeoutMs);
}

void TakeScannerStatus(TPropertyStore& p, const Bytes& answer) {
  if (answer.size() < 5) RaiseCode(kAnswerTooShort, "");
  p.SetInt(TPropId::MCScannerDeviceType, answer[0]);
  p.SetInt(TPropId::MCScannerFirmwareVersion, Word(answer, 1));
  p.SetInt(TPropId::MCScannerHardwareVersion, Word(answer, 3));
  p.SetText(TPropId::MCScannerDeviceName, std::string(answer.begin() + 5, answer.end()));
}

int DoMCScannerReadDeviceStatus(TDriverCore& core) {
  TakeScannerStatus(core.Props(), ScannerCall(core, kScannerStatus, {}, kScannerTimeoutMs));
  return 0;
}

// Every COM number with a device behind it, except the register's own line.
int DoMCScannerSearchDevice(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const int own = p.GetInt(TPropId::ConnectionType) == 0 ? static_cast<int>(p.GetInt(TPropId::ComNumber)) : 0;
  for (int n = 1; n <= kMaxScannerCom; ++n) {
    std::error_code ec;
    if (n == own || !std::filesystem::exists(ComDevicePath(n), ec)) continue;
    try {
      const Bytes answer = ScannerExchange(n, {kScannerStatus}, kSearchTimeoutMs);
      TakeScannerStatus(p, answer);
      p.SetInt(TPropId::MCScannerComNumber, n);
      return 0;
    } catch (const EDriverError&) {
      // not a scanner, or busy: the next port
    }
  }
  RaiseCode(kDeviceNotFound, "");
}

int DoMCScannerReadKey(TDriverCore& core) {
  const Bytes key = ScannerCall(core, kScannerReadKey, {}, kScannerTimeoutMs);
  core.Props().SetText(TPropId::MCScannerKeyHex, BytesToPackedHex(key, THexCase::Upper));
  return 0;
}

// The scanner answers the data the agreement QR code carries; its length goes
// to BarcodeDataLength and the data (hex) to BarcodeHex, and the data is
// loaded into the register's 2D blocks from block 0 on, so that
// Print2DBarcode from block 0 prints it.
int DoMCScannerKeyAgreement(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const std::optional<Bytes> key = TryHexToBytes(p.GetText(TPropId::MCScannerKeyHex));
  if (!key || key->size() != kScannerKeySize) RaiseCode(kBadValue, "MCScannerKeyHex");
  const Bytes data = ScannerCall(core, kScannerAgreeKey, *key, kScannerTimeoutMs);
  if (data.size() > kSymbolBlockBytes * kSymbolBlocks)
    RaiseCode(kBadValue, "BarcodeDataLength " + std::to_string(data.size()));
  p.SetInt(TPropId::BarcodeDataLength, static_cast<std::int64_t>(data.size()));
  p.SetText(TPropId::BarcodeHex, BytesToPackedHex(data, THexCase::Upper));
  return LoadSymbolBlocks(core, data);
}

// The last check's result: local result and error, server code and status.
int DoMCScannerSendMCStatus(TDriverCore& core) {
  auto byte = [&core](TPropId id) { return static_cast<std::uint8_t>(core.Props().GetInt(id) & 0xFF); };
  ScannerCall(core, kScannerSendStatus,
              {byte(TPropId::CheckItemLocalResult), byte(TPropId::CheckItemLocalError), byte(TPropId::KMServerErrorCode),
               byte(TPropId::KMServerCheckingStatus)},
              kScannerTimeoutMs);
  return 0;
}

int DoMCScannerGetLastMCStatus(TDriverCore& core) {
  const Bytes status = ScannerCall(core, kScannerLastStatus, {}, kScannerTimeoutMs);
  core.Props().SetText(TPropId::MCScannerStatusHex, BytesToPackedHex(status, THexCase::Upper));
  return 0;
}

}  // namespace

void AddMarkingScannerHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::MCScannerReadDeviceStatus, DoMCScannerReadDeviceStatus},
      {TMethodId::MCScannerSearchDevice, DoMCScannerSearchDevice},
      {TMethodId::MCScannerReadKey, DoMCScannerReadKey},
      {TMethodId::MCScannerKeyAgreement, DoMCScannerKeyAgreement},
      {TMethodId::MCScannerSendMCStatus, DoMCScannerSendMCStatus},
      {TMethodId::MCScannerGetLastMCStatus, DoMCScannerGetLastMCStatus},
  });
}

}  // namespace zel
