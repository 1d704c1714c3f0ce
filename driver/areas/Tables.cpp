// Table methods with logic: ReadTable and WriteTable learn the field's
// structure first, then carry its value as FieldSize bytes; every table to a
// file and back; the table window.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/TextCodec.h"
#include "common/Text.h"
#include "driver/DriverDialogs.h"
#include "driver/TableFile.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

constexpr int kMaxTables = 255;

int ReadFieldStruct(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  return core.Run("GetFieldStruct",
                  {{"TableNumber", p.GetInt(TPropId::TableNumber)}, {"FieldNumber", p.GetInt(TPropId::FieldNumber)}});
}

int DoReadTable(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  int error = ReadFieldStruct(core);
  if (error) return error;
  TFieldMap answer;
  if ((error = core.Run("ReadTable", {}, &answer)) != 0) return error;
  const Bytes& raw = std::get<Bytes>(answer.at("FieldValue"));
  if (p.GetInt(TPropId::FieldType) == 0) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(raw.size(), 8); ++i) v |= std::uint64_t{raw[i]} << (8 * i);
    p.SetInt(TPropId::ValueOfFieldInteger, static_cast<std::int64_t>(v));
    p.SetText(TPropId::ValueOfFieldString, std::to_string(v));
  } else {
    std::string text(raw.begin(), raw.end());
    text = text.substr(0, text.find('\0'));
    p.SetText(TPropId::ValueOfFieldString, Cp1251ToUtf8(text, ECodecMode::Lenient));
  }
  return 0;
}

// A number field takes ValueOfFieldInteger, or ValueOfFieldString when that
// was set after it (the table editor writes every value as text).
int DoWriteTable(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  int error = ReadFieldStruct(core);
  if (error) return error;
  const auto size = static_cast<std::size_t>(p.GetInt(TPropId::FieldSize));
  Bytes value;
  if (p.GetInt(TPropId::FieldType) == 0) {
    std::int64_t v = p.GetInt(TPropId::ValueOfFieldInteger);
    if (p.Stamp(TPropId::ValueOfFieldString) > p.Stamp(TPropId::ValueOfFieldInteger)) {
      const std::optional<std::int64_t> parsed = ParseInt(Trim(p.GetText(TPropId::ValueOfFieldString)));
      if (!parsed) RaiseCode(kBadValue, "ValueOfFieldString");
      v = *parsed;
    }
    if (v < 0 || (size < 8 && static_cast<std::uint64_t>(v) >> (8 * size) != 0))
      RaiseCode(kBadValue, "ValueOfFieldInteger");
    for (std::size_t i = 0; i < size; ++i)
      value.push_back(i < 8 ? static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)) : 0);
    p.SetInt(TPropId::ValueOfFieldInteger, v);
    p.SetText(TPropId::ValueOfFieldString, std::to_string(v));
  } else {
    const std::string text = Utf8ToCp1251(p.GetText(TPropId::ValueOfFieldString), ECodecMode::Lenient);
    if (text.size() > size) RaiseCode(kBadValue, "ValueOfFieldString");
    value.assign(text.begin(), text.end());
    value.resize(size, 0);
  }
  return core.Run("WriteTable", {{"FieldValue", value}});
}

// Every field of every table (1 up to the first 93) into FileName, one line
// per field: table;row;field;"name";"value" under a header line.
int DoExportTables(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const std::string path = p.GetText(TPropId::FileName);
  std::ostringstream out;
  out << kTableFileHeader << "\n";
  for (int table = 1; table <= kMaxTables; ++table) {
    int error = core.Run("GetTableStruct", {{"TableNumber", std::int64_t{table}}});
    if (error == result::kNoSuchTable) break;
    if (error) return error;
    const std::int64_t rows = p.GetInt(TPropId::RowNumber), fields = p.GetInt(TPropId::FieldNumber);
    for (std::int64_t row = 1; row <= rows; ++row)
      for (std::int64_t field = 1; field <= fields; ++field) {
        p.SetInt(TPropId::TableNumber, table);
        p.SetInt(TPropId::RowNumber, row);
        p.SetInt(TPropId::FieldNumber, field);
        if ((error = DoReadTable(core)) != 0) return error;
        out << table << ';' << row << ';' << field << ';' << TableFileQuote(p.GetText(TPropId::FieldName)) << ';'
            << TableFileQuote(p.GetText(TPropId::ValueOfFieldString)) << "\n";
      }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file) RaiseCode(kBadValue, "FileName: " + path);
  return 0;
}

// Writes back every record of a file made by ExportTables whose value differs
// from the device's. A field the device refuses does not stop the others; the
// first refusal is the result.
int DoImportTables(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const std::string path = p.GetText(TPropId::FileName);
  std::ifstream file(path, std::ios::binary);
  if (!file) RaiseCode(kBadValue, "FileName: " + path);
  std::ostringstream content;
  content << file.rdbuf();
  std::vector<TTableFileRecord> records;
  int badLine = 0;
  if (!ParseTableFile(content.str(), records, badLine)) RaiseCode(kBadValue, path + ":" + std::to_string(badLine));
  // Every record is checked before the first write, so a bad file changes nothing.
  struct TItem {
    std::int64_t Number[3];
    const std::vector<std::string>* Cells;
  };
  std::vector<TItem> items;
  for (const TTableFileRecord& record : records) {
    const std::vector<std::string>& cells = record.Cells;
    if (cells.size() == 5 && cells[0] == "Table" && cells[4] == "Value") continue;  // the header
    if (cells.size() != 5) RaiseCode(kBadValue, path + ":" + std::to_string(record.Line));
    TItem item{{0, 0, 0}, &cells};
    for (int k = 0; k < 3; ++k) {
      const std::optional<std::int64_t> number = ParseInt(Trim(cells[static_cast<std::size_t>(k)]));
      if (!number) RaiseCode(kBadValue, path + ":" + std::to_string(record.Line));
      item.Number[k] = *number;
    }
    items.push_back(item);
  }
  int firstError = 0, refused = 0;
  std::string firstPlace;
  for (const TItem& item : items) {
    const std::vector<std::string>& cells = *item.Cells;
    p.SetInt(TPropId::TableNumber, item.Number[0]);
    p.SetInt(TPropId::RowNumber, item.Number[1]);
    p.SetInt(TPropId::FieldNumber, item.Number[2]);
    // A field that already holds the value is left alone: read-only fields
    // (serial numbers, counters) then import cleanly from an export.
    if (DoReadTable(core) == 0 && p.GetText(TPropId::ValueOfFieldString) == cells[4]) continue;
    p.SetText(TPropId::ValueOfFieldString, cells[4]);
    const int error = DoWriteTable(core);
    if (error != 0 && ++refused == 1) {
      firstError = error;
      firstPlace = cells[0] + "." + cells[1] + "." + cells[2];
    }
  }
  if (firstError)
    core.SetCallText(LibTr(ErrorText(firstError)) + ": " + firstPlace + " (" + std::to_string(refused) + ")");
  return firstError;
}

int DoShowTablesDlg(TDriverCore& core) {
  IDriverDialogs* dialogs = DriverDialogs();
  if (!dialogs) RaiseCode(kNotSupported, "ShowTablesDlg");
  return dialogs->ShowTablesDlg(core.Driver());
}

}  // namespace

void AddTablesHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::ReadTable, DoReadTable},
      {TMethodId::WriteTable, DoWriteTable},
      {TMethodId::ExportTables, DoExportTables},
      {TMethodId::ImportTables, DoImportTables},
      {TMethodId::ShowTablesDlg, DoShowTablesDlg},
  });
}

}  // namespace zel
