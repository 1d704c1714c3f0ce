// Text printing: lines on the receipt and journal stations, feeds and cuts,
// documents (titles, cliché, trailer, attributes, non-fiscal documents), the
// print buffer, the test run, the journal and user fonts.
#include <cstdio>

#include "common/Crc.h"
#include "common/Text.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"

namespace zel::emu {
namespace {

using enum EPassword;

// Table 4 ("Текст в чеке"): the trailer is rows 1 to 4, the cliché rows 11 to 14.
constexpr int kTextTable = 4;
// Text table rows holding the trailer, printed by PrintTrailer and by FinishDocument in mode 1.
constexpr int kTrailerRows[] = {1, 2, 3, 4};
constexpr int kClicheRows[] = {11, 12, 13, 14};
// Lines fed at the end of a document so that its last line passes the cutter.
constexpr int kEndFeed = 4;
constexpr std::int64_t kMaxTestMinutes = 99;
constexpr int kUserFont = 9;

// CRC-32 over the string's bytes as stored, used for the font file check and the font hash.
std::uint32_t Crc32Of(const std::string& s) { return Crc32(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

// A line as the head prints it: up to the first line break, cut at the right
// edge, or with CarryStrings carried on in further lines of the same width.
std::vector<std::string> HeadLines(std::string text, std::size_t width, bool carry) {
  // Only the text before the first CR or LF is printed.
  if (auto nl = text.find_first_of("\r\n"); nl != std::string::npos) text.resize(nl);
  // Without carrying, or when the text fits, one line cut to the width. With carrying, 100
  // characters at width 48 give lines of 48, 48 and 4.
  if (!carry || Utf8Length(text) <= width) return {Utf8Left(text, width)};
  std::vector<std::string> lines;
  while (!text.empty()) {
    // The cut is the byte offset of the width-th UTF-8 character, so a multi-byte character is
    // never split.
    const std::size_t cut = Utf8Offset(text, width);
    lines.push_back(text.substr(0, cut));
    text.erase(0, cut);
  }
  return lines;
}

// Print buffer formats: 0 as sent, 1 text only, 2 every character.
std::string BufferLine(const std::string& text, std::int64_t format) {
  // Format 1 drops bytes below 0x20, and format 2 writes them as "&#n;", so a tab becomes "&#9;".
  if (format == 0) return text;
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20) out += c;
    else if (format == 2) out += "&#" + std::to_string(b) + ";";
  }
  return out;
}

bool TestRunning(const TOpContext& c) { return c.printing.TestRunning(c.HostMs()); }

// The non-empty rows of table 4 among `rows`, on the receipt tape.
template <std::size_t N>
void PrintTextRows(TOpContext& c, const int (&rows)[N]) {
  // Empty cells are skipped, and each filled row prints in font 1 on the receipt tape.
  for (int row : rows)
    if (std::string line = c.Cell(kTextTable, row, 1); !line.empty()) c.printing.Print(line, 1, false, kReceiptBit);
}

std::uint8_t PrintStringWithFont(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (TestRunning(c)) return kNotInThisMode;
  const int font = static_cast<int>(in.Int("FontType", 1));
  const TTapeFont* f = c.printing.Font(font);
  if (!f) return kBadParameter;
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  // Characters per line are the head's 576 dots divided by the font width; a width of 12 gives 48.
  for (const auto& line : HeadLines(in.Str("StringForPrinting"), static_cast<std::size_t>(kPrintWidth / f->Width), flags & kCarryBit))
    c.printing.Print(line, font, false, flags);
  return kOk;
}

std::uint8_t PrintString(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // PrintString is PrintStringWithFont with FontType forced to 1.
  TFieldValues withFont = in;
  withFont.Set("FontType", 1);
  return PrintStringWithFont(c, withFont, out);
}

std::uint8_t PrintWideString(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (TestRunning(c)) return kNotInThisMode;
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  // Wide characters take twice the width of font 1, so the line holds half as many.
  const auto width = static_cast<std::size_t>(kPrintWidth / (2 * c.printing.Font(1)->Width));
  for (const auto& line : HeadLines(in.Str("StringForPrinting"), width, flags & kCarryBit))
    c.printing.Print(line, 1, true, flags);
  return kOk;
}

std::uint8_t FeedDocument(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t lines = in.Int("StringQuantity", 1);
  // The line count is checked before the test run, so a bad count answers bad parameter even
  // during a test.
  if (lines < 1 || lines > 255) return kBadParameter;
  if (TestRunning(c)) return kNotInThisMode;
  // Waiting delayed lines print before the feed, so they land above the blank space.
  c.printing.FlushDelayed();
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  // Stations are chosen as in FlushDelayed: with no station bit set, the feed goes to the receipt
  // tape.
  if ((flags & kReceiptBit) || !(flags & kJournalBit)) c.tape.Feed(static_cast<int>(lines));
  if (flags & kJournalBit) c.journal.Feed(static_cast<int>(lines));
  return kOk;
}

std::uint8_t CutCheck(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  // Without a cutter the op is unsupported, whatever the test state.
  if (!c.state.identity.cutter) return kNotSupported;
  if (TestRunning(c)) return kNotInThisMode;
  c.printing.FlushDelayed();
  c.tape.Cut(in.Int("CutType", 0) != 0);
  return kOk;
}

std::uint8_t GetFontMetrics(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const TTapeFont* f = c.printing.Font(static_cast<int>(in.Int("FontType", 1)));
  if (!f) return kBadParameter;
  out.Set("PrintWidth", kPrintWidth);
  out.Set("CharWidth", f->Width);
  out.Set("CharHeight", f->Height);
  out.Set("FontCount", TPrintingModel::FontCount());
  return kOk;
}

// Answers success and changes nothing.
std::uint8_t ContinuePrint(TOpContext&, const TFieldValues&, TFieldValues&) { return kOk; }

std::uint8_t PrintDocumentTitle(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (TestRunning(c)) return kNotInThisMode;
  const std::int64_t number = in.Int("DocumentNumber", 0);
  char text[64];
  // The number is padded to at least four digits after " N", so 7 prints as " N0007".
  // OpenDocumentNumber is the through counter after it is raised, which is 1 on the first call.
  std::snprintf(text, sizeof text, " N%04d", static_cast<int>(number));
  c.printing.Print(in.Str("DocumentName") + text, 1, false, kReceiptBit);
  out.Set("OpenDocumentNumber", ++c.printing.throughNumber);
  return kOk;
}

std::uint8_t PrintCliche(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (TestRunning(c)) return kNotInThisMode;
  PrintTextRows(c, kClicheRows);
  return kOk;
}

std::uint8_t PrintTrailer(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (TestRunning(c)) return kNotInThisMode;
  PrintTextRows(c, kTrailerRows);
  return kOk;
}

std::uint8_t FinishDocument(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t mode = in.Int("FinishDocumentMode", 0);
  // Mode 0 just ends the document, and mode 1 prints the trailer first.
  if (mode < 0 || mode > 1) return kBadParameter;
  if (TestRunning(c)) return kNotInThisMode;
  if (mode == 1) PrintTextRows(c, kTrailerRows);
  c.printing.FlushDelayed();
  // Ends the document with kEndFeed lines fed.
  c.EndDocument(kEndFeed);
  return kOk;
}

std::uint8_t PrintAttribute(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (TestRunning(c)) return kNotInThisMode;
  const std::int64_t number = in.Int("AttributeNumber", 0);
  if (number < 0 || number > 255) return kBadParameter;
  c.printing.Print(std::to_string(number) + ": " + in.Str("AttributeValue"), 1, false, kReceiptBit);
  return kOk;
}

std::uint8_t OpenNonfiscalDocument(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // Only one non-fiscal document at a time, and none while a receipt is open or a test runs.
  if (c.printing.nonfiscalOpen || c.state.receipt.open || TestRunning(c)) return kNotInThisMode;
  c.printing.nonfiscalOpen = true;
  c.printing.Print(c.Cell(cell::kUser), 1, false, kReceiptBit);
  c.printing.Print("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ", 1, true, kReceiptBit);
  return kOk;
}

std::uint8_t CloseNonFiscalDocument(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (!c.printing.nonfiscalOpen) return kNotInThisMode;
  c.printing.nonfiscalOpen = false;
  c.printing.Print("ЗН ККТ " + c.state.identity.serial, 1, false, kReceiptBit);
  c.EndDocument(kEndFeed);
  return kOk;
}

std::uint8_t ClearPrintBuffer(TOpContext& c, const TFieldValues&, TFieldValues&) {
  c.printing.ClearBuffer();
  return kOk;
}

std::uint8_t ReadPrintBufferLineNumber(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  std::int64_t printed = 0;
  // Reports the buffer's line count and how many of its lines are already printed; delayed lines
  // still waiting are the difference.
  for (const auto& line : c.printing.Buffer()) printed += line.printed;
  out.Set("PrintBufferLineNumber", static_cast<std::int64_t>(c.printing.Buffer().size()));
  out.Set("LineNumber", printed);
  return kOk;
}

std::uint8_t ReadPrintBufferLine(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const auto& buffer = c.printing.Buffer();
  const std::int64_t n = in.Int("LineNumber", 0);
  const std::int64_t format = in.Int("PrintBufferFormat", 0);
  if (format < 0 || format > 2) return kBadParameter;
  // An index outside the buffer answers kFnNoData rather than bad parameter.
  if (n < 0 || n >= static_cast<std::int64_t>(buffer.size())) return kFnNoData;
  out.Set("StringForPrinting", BufferLine(buffer[static_cast<std::size_t>(n)].text, format));
  return kOk;
}

std::uint8_t Test(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t minutes = in.Int("RunningPeriod", 0);
  // Runs 1 to 99 minutes. The end is host time plus minutes × 60000 ms, so 5 minutes end 300000 ms
  // later.
  if (minutes < 1 || minutes > kMaxTestMinutes) return kBadParameter;
  if (TestRunning(c) || c.state.receipt.open || c.printing.nonfiscalOpen) return kNotInThisMode;
  c.printing.FlushDelayed();
  c.tape.Print("ТЕХНОЛОГИЧЕСКИЙ ПРОГОН", 1, true);
  c.tape.Print(std::to_string(minutes) + " МИН");
  c.printing.StartTest(c.HostMs() + minutes * 60 * 1000);
  return kOk;
}

std::uint8_t InterruptTest(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (!TestRunning(c)) return kNotInThisMode;
  c.printing.StopTest();
  c.tape.Print("ПРОГОН ПРЕРВАН");
  c.EndDocument(kEndFeed);
  return kOk;
}

std::uint8_t JournalOperation(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t type = in.Int("OperationType", 0);
  if (type < 0 || type > 1) return kBadParameter;
  if (TestRunning(c)) return kNotInThisMode;
  c.printing.FlushDelayed();
  // Type 0 reprints the journal's text items on the receipt tape under a heading and skips items
  // of any other kind. Type 1 clears the journal.
  if (type == 0) {
    c.tape.Print("КОНТРОЛЬНАЯ ЛЕНТА", 1, true);
    for (const auto& item : c.journal.Items())
      if (item.kind == TTapeItem::kText) c.tape.Print(item.text, item.font, item.wide);
    c.EndDocument(kEndFeed);
  } else {
    c.journal.Clear();
  }
  return kOk;
}

std::uint8_t LoadFontBlock(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const Bytes raw = in.Bin("BlockData");
  // Without BlockNumber the block counts as -1 and is refused. Any refusal answers bad parameter
  // and ends the load.
  return c.printing.TakeFontBlock(in.Int("BlockNumber", -1), std::string(raw.begin(), raw.end())) ? kOk : kBadParameter;
}

std::uint8_t LoadFontEnd(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::optional<std::string> file = c.printing.EndFontLoad();
  // The load ends before the checks, so a wrong DataSize or DataCrc drops the received file.
  if (!file || static_cast<std::int64_t>(file->size()) != in.Int("DataSize", -1) ||
      Crc32Of(*file) != static_cast<std::uint32_t>(in.Int("DataCrc", -1)))
    return kBadParameter;
  std::optional<TTapeFont> font = ParseFontFile(*file);
  if (!font) return kBadParameter;
  c.printing.SetUserFont(std::move(font));
  return kOk;
}

std::uint8_t ReadFontHash(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  // Hashes the file bytes of whatever font number 9 resolves to.
  out.Set("FontHash", static_cast<std::int64_t>(Crc32Of(FontFileBytes(*c.printing.Font(kUserFont)))));
  return kOk;
}

std::uint8_t ResetFont(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // Dropping the user font lets font 9 resolve through the built-in table again.
  c.printing.SetUserFont(std::nullopt);
  return kOk;
}

}  // namespace

// Loading and resetting fonts need the admin password, and every other printing op needs the
// operator's.
void AddPrintingOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"PrintString", PrintString, Operator},
      {"PrintStringWithFont", PrintStringWithFont, Operator},
      {"FeedDocument", FeedDocument, Operator},
      {"CutCheck", CutCheck, Operator},
      {"GetFontMetrics", GetFontMetrics, Operator},
      {"ContinuePrint", ContinuePrint, Operator},
      {"FinishDocument", FinishDocument, Operator},
      {"PrintWideString", PrintWideString, Operator},
      {"PrintDocumentTitle", PrintDocumentTitle, Operator},
      {"PrintCliche", PrintCliche, Operator},
      {"PrintTrailer", PrintTrailer, Operator},
      {"PrintAttribute", PrintAttribute, Operator},
      {"OpenNonfiscalDocument", OpenNonfiscalDocument, Operator},
      {"CloseNonFiscalDocument", CloseNonFiscalDocument, Operator},
      {"ClearPrintBuffer", ClearPrintBuffer, Operator, kBusyExempt},
      {"ReadPrintBufferLineNumber", ReadPrintBufferLineNumber, Operator, kBusyExempt},
      {"ReadPrintBufferLine", ReadPrintBufferLine, Operator, kBusyExempt},
      {"Test", Test, Operator},
      {"InterruptTest", InterruptTest, Operator, kBusyExempt},
      {"JournalOperation", JournalOperation, Operator},
      {"LoadFontBlock", LoadFontBlock, Admin, kBusyExempt},
      {"LoadFontEnd", LoadFontEnd, Admin, kBusyExempt},
      {"ReadFontHash", ReadFontHash, Operator, kBusyExempt},
      {"ResetFont", ResetFont, Admin, kBusyExempt},
  });
}

}  // namespace zel::emu
