// Printing methods with logic: lines with device bytes, wrapped text, waiting
// for the printer, user fonts.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "catalogue/FontFile.h"
#include "common/Crc.h"
#include "common/Text.h"
#include "common/TextCodec.h"
#include "driver/BusyRetry.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(50);
constexpr std::size_t kFontBlock = 128;

// "&#n;" (n = 0..255, decimal) in a printed line stands for device byte n: it
// becomes the character the codec turns back into that byte. Anything else,
// "&#256;" or "&#x41;" included, is printed as written.
std::string ExpandDeviceBytes(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "&#") == 0) {
      std::size_t end = i + 2;
      while (end < text.size() && end - i < 5 && text[end] >= '0' && text[end] <= '9') ++end;
      if (end > i + 2 && end < text.size() && text[end] == ';') {
        const int n = std::stoi(text.substr(i + 2, end - i - 2));
        if (n <= 255) {
          out += Cp1251ToUtf8(std::string(1, static_cast<char>(n)), ECodecMode::Lenient);
          i = end + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

// Splits at line breaks and wraps each line at width characters, breaking
// after the last blank that fits when there is one.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) out.emplace_back();
    while (!line.empty()) {
      if (Utf8Length(line) <= width) {
        out.push_back(line);
        break;
      }
      std::size_t cut = Utf8Offset(line, width);
      const std::size_t blank = line.rfind(' ', cut);
      if (blank != std::string::npos && blank > 0) cut = blank + 1;
      out.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// A busy printer (80, 75) is waited for here so that no line is lost or printed twice.
int RunWhileBusy(TDriverCore& core, const char* method, const TFieldMap& overrides) {
  return CallWhileBusy([&] { return core.Run(method, overrides); });
}

int DoPrintStringWithWrap(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  int error = RunWhileBusy(core, "GetFontMetrics", {{"FontType", std::int64_t{1}}});
  if (error) return error;
  const std::int64_t charWidth = p.GetInt(TPropId::CharWidth);
  const std::int64_t width = charWidth > 0 ? p.GetInt(TPropId::PrintWidth) / charWidth : 40;
  for (const auto& piece : Wrap(p.GetText(TPropId::StringForPrinting), width > 0 ? width : 40)) {
    if ((error = RunWhileBusy(core, "PrintString", {{"StringForPrinting", ExpandDeviceBytes(piece)}})) != 0) return error;
  }
  return 0;
}

// Polls the short status until the printer is idle, within ConnectionTimeout
// (30 s when not set). A print halted for paper is continued once paper is back.
int DoWaitForPrinting(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  std::int64_t limit = p.GetInt(TPropId::ConnectionTimeout);
  if (limit <= 0) limit = 30000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
  while (true) {
    int error = core.Run("GetShortECRStatus");
    if (error) return error;
    switch (p.GetInt(TPropId::ECRAdvancedMode)) {
      case 0:
      case 1: return 0;
      case 2: return result::kNoReceiptPaper;  // paper ran out while printing
      case 3:
        if ((error = core.Run("ContinuePrint")) != 0) return error;
        break;
      default: break;
    }
    if (std::chrono::steady_clock::now() >= deadline) RaiseCode(kPrintTimeout, "");
    std::this_thread::sleep_for(kPollPause);
  }
}

// A line's command (the method's own) with StringForPrinting's device bytes expanded.
template <TMethodId Id>
int DoPrintText(TDriverCore& core) {
  return core.Run(MethodDef(Id).Name,
                  {{"StringForPrinting", ExpandDeviceBytes(core.Props().GetText(TPropId::StringForPrinting))}});
}

// FileName, checked as a font file, goes to the register in blocks and becomes font 9.
int DoLoadFont(TDriverCore& core) {
  const std::string path = core.Props().GetText(TPropId::FileName);
  std::ifstream file(path, std::ios::binary);
  if (!file) RaiseCode(kBadValue, LibTr("Файл шрифта не найден") + ": " + path);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  std::string why;
  if (!CheckFontFile(bytes, &why)) RaiseCode(kBadValue, LibTr("Неверный файл шрифта") + ": " + path + " (" + why + ")");
  for (std::size_t at = 0, block = 0; at < bytes.size(); at += kFontBlock, ++block) {
    const std::string piece = bytes.substr(at, kFontBlock);
    const int error = core.Run("LoadFontBlock", {{"BlockNumber", static_cast<std::int64_t>(block)}, {"BlockData", Bytes(piece.begin(), piece.end())}});
    if (error) return error;
  }
  const auto crc = Crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return core.Run("LoadFontEnd", {{"DataSize", static_cast<std::int64_t>(bytes.size())}, {"DataCrc", static_cast<std::int64_t>(crc)}});
}

int DoReadFontHash(TDriverCore& core) {
  TFieldMap answer;
  if (const int error = core.Run("ReadFontHash", {}, &answer)) return error;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::get<std::int64_t>(answer.at("FontHash"))));
  core.Props().SetText(TPropId::FontHashHex, hex);
  return 0;
}

}  // namespace

void AddPrintingHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::PrintStringWithWrap, DoPrintStringWithWrap},
      {TMethodId::WaitForPrinting, DoWaitForPrinting},
      {TMethodId::PrintString, DoPrintText<TMethodId::PrintString>},
      {TMethodId::PrintStringWithFont, DoPrintText<TMethodId::PrintStringWithFont>},
      {TMethodId::PrintWideString, DoPrintText<TMethodId::PrintWideString>},
      {TMethodId::LoadFont, DoLoadFont},
      {TMethodId::ReadFontHash, DoReadFontHash},
  });
}

}  // namespace zel
