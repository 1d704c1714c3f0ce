/*
 * Turns the TLV records of a fiscal document into readable lines. AddRecords walks each buffer
 * record by record and asks Find for a tag's name and kind. It then either recurses into a
 * structure with two more spaces of indent, or formats the value with Value, which reads integers
 * through Le. A tag missing from both the local table and the tag dictionary is printed with its
 * number and its bytes in hex.
 */
#include "fiscal/DocumentText.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <optional>

#include "common/Hex.h"
#include "common/Translate.h"
#include "fiscal/TagDictionary.h"

namespace zel {
namespace {

// How a value is printed; kStruct means the value holds nested records, and Value never formats
// it.
enum EKind { kInt, kTime, kAmount, kQuantity, kText, kSign, kStruct, kHex };

struct TTagName {
  int Tag;
  EKind Kind;
  const char* Name;  // message id
};

// Checked before the dictionary, so a tag listed here keeps this name and kind even when the
// dictionary types it otherwise.
constexpr TTagName kTags[] = {
    {1040, kInt, "Номер ФД"},          {1012, kTime, "Дата, время"},         {1041, kText, "Номер ФН"},
    {1077, kSign, "ФП"},               {1018, kText, "ИНН пользователя"},    {1037, kText, "Рег. номер ККТ"},
    {1062, kInt, "СНО"},               {1290, kInt, "Признаки условий применения ККТ"},
    {1101, kInt, "Код причины перерегистрации"},                            {1205, kInt, "Коды причин изменения сведений о ККТ"},
    {1038, kInt, "Номер смены"},       {1042, kInt, "Номер чека"},           {1054, kInt, "Признак расчета"},
    {1059, kStruct, "Предмет расчета"}, {1030, kText, "Наименование"},       {1079, kAmount, "Цена"},
    {1023, kQuantity, "Количество"},   {1043, kAmount, "Стоимость"},         {1199, kInt, "Ставка НДС"},
    {1020, kAmount, "Итог"},           {1031, kAmount, "Наличными"},         {1081, kAmount, "Безналичными"},
    {1008, kText, "Телефон или эл. адрес покупателя"},
};

// A tag of the table above, else as the tag dictionary names and types it (its
// sums in roubles and kopecks, its structures opened); nothing for an unknown tag.
std::optional<TTagName> Find(int tag) {
  for (const TTagName& t : kTags)
    if (t.Tag == tag) return t;
  const TTagInfo* info = FindTagInfo(tag);
  if (!info) return std::nullopt;
  // Dictionary type codes mapped below; any other type falls back to kInt.
  constexpr int kVln = 3, kFvln = 4, kUnixTime = 6, kBytes = 9;
  constexpr int kCounts[] = {1293, 1294};  // numbers of a fraction, not sums
  const bool count = std::find(std::begin(kCounts), std::end(kCounts), tag) != std::end(kCounts);
  EKind kind = kInt;
  switch (info->type) {
    case kVln: kind = count ? kInt : kAmount; break;
    case kFvln: kind = kQuantity; break;
    case kUnixTime: kind = kTime; break;
    case kTagString: kind = kText; break;
    case kTagStructure: kind = kStruct; break;
    case kBytes: kind = kHex; break;
    default: break;
  }
  return TTagName{tag, kind, info->name};
}

// Reads the bytes from `from` to the end as a little-endian number: {0x39, 0x30} gives 0x3039 =
// 12345.
std::uint64_t Le(const Bytes& v, std::size_t from = 0) {
  std::uint64_t r = 0;
  for (std::size_t i = v.size(); i > from; --i) r = (r << 8) | v[i - 1];
  return r;
}

std::string Value(EKind kind, const Bytes& v) {
  char buf[64];
  switch (kind) {
    case kInt:
      return std::to_string(Le(v));
    // Seconds since the epoch, shown in UTC as day.month.year hour:minute.
    case kTime: {
      const std::time_t t = static_cast<std::time_t>(Le(v));
      std::tm tm{};
      gmtime_r(&t, &tm);
      std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tm);
      return buf;
    }
    // Kopecks as roubles with two decimals: 12345 gives "123.45".
    case kAmount:
      std::snprintf(buf, sizeof buf, "%llu.%02llu", static_cast<unsigned long long>(Le(v) / 100),
                    static_cast<unsigned long long>(Le(v) % 100));
      return buf;
    // The first byte counts the decimals (capped at 18) and the rest holds the little-endian
    // digits: {2, 0x39, 0x30} gives "123.45", and {2, 5} pads "5" to "005" and gives "0.05".
    case kQuantity: {
      if (v.empty()) return {};
      const std::size_t decimals = std::min<std::size_t>(v[0], 18);
      std::string digits = std::to_string(Le(v, 1));
      if (decimals == 0) return digits;
      if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
      return digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
    }
    case kText:
      return std::string(v.begin(), v.end());
    // Only the last four bytes are used, read big-endian, unlike the other kinds.
    case kSign: {
      std::uint64_t sign = 0;
      for (std::size_t i = v.size() > 4 ? v.size() - 4 : 0; i < v.size(); ++i) sign = (sign << 8) | v[i];
      return std::to_string(sign);
    }
    case kHex:
      return BytesToHex(v);
    case kStruct:
      break;
  }
  return {};
}

// The records of `data`, each line with `indent` in front; a cut record ends the list.
void AddRecords(std::string& out, const Bytes& data, bool showTagNumbers, const std::string& indent) {
  // Each record needs four header bytes; fewer trailing bytes are dropped without any line.
  for (std::size_t at = 0; at + 4 <= data.size();) {
    const int tag = data[at] | data[at + 1] << 8;
    const std::size_t length = data[at + 2] | static_cast<std::size_t>(data[at + 3]) << 8;
    // Only this list stops; a caller one level up goes on with its next record, because its
    // position is already past the whole structure.
    if (at + 4 + length > data.size()) {
      out += indent + Tr("<обрезанная запись>") + "\n";
      return;
    }
    const Bytes value(data.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      data.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
    at += 4 + length;
    const std::optional<TTagName> known = Find(tag);
    out += indent;
    if (showTagNumbers) out += "(" + std::to_string(tag) + ") ";
    if (known && known->Kind == kStruct) {
      out += Tr(known->Name) + ":\n";
      AddRecords(out, value, showTagNumbers, indent + "  ");
      continue;
    }
    out += (known ? Tr(known->Name) : Tr("Тег") + " " + std::to_string(tag)) + ": " +
           (known ? Value(known->Kind, value) : BytesToHex(value)) + "\n";
  }
}

}  // namespace

std::string DocumentText(const std::vector<Bytes>& records, bool showTagNumbers) {
  std::string out;
  for (const Bytes& r : records) AddRecords(out, r, showTagNumbers, "");
  return out;
}

}  // namespace zel
