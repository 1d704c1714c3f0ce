/*
 * Describes the TLV tags the application may write: each tag's value type, largest length and
 * caption. It also lists which tags the storage forms itself and which belong in only one place.
 * The length form of TagRecordAccepted checks a size against the type. The string form adds a walk
 * over a structure's nested records and checks each one the same way, recursively.
 */
#include "fiscal/TagDictionary.h"

#include <algorithm>
#include <initializer_list>

namespace zel {
namespace {

// Type codes as stored in TTagInfo::type. The string and structure codes take their values from
// kTagString and kTagStructure.
constexpr int kByte = 0, kU32 = 2, kVln = 3, kFvln = 4, kBits = 5, kUnixTime = 6, kString = kTagString, kStlv = kTagStructure,
              kBytes = 9;

// Each row holds the tag number, type, largest length in bytes and caption. FindTagInfo scans the
// table linearly, so a tag absent here is unknown to every check.
const TTagInfo kTags[] = {
    {1005, kString, 256, "адрес оператора перевода"},
    {1008, kString, 64, "телефон или электронный адрес покупателя"},
    {1009, kString, 256, "адрес расчетов"},
    {1012, kUnixTime, 4, "дата, время"},
    {1013, kString, 20, "заводской номер ККТ"},
    {1016, kString, 12, "ИНН оператора перевода"},
    {1017, kString, 12, "ИНН ОФД"},
    {1018, kString, 12, "ИНН пользователя"},
    {1020, kVln, 6, "сумма расчета, указанного в чеке"},
    {1021, kString, 64, "кассир"},
    {1023, kFvln, 8, "количество предмета расчета"},
    {1026, kString, 64, "наименование оператора перевода"},
    {1030, kString, 128, "наименование предмета расчета"},
    {1031, kVln, 6, "сумма по чеку наличными"},
    {1036, kString, 21, "номер автомата"},
    {1037, kString, 20, "регистрационный номер ККТ"},
    {1038, kU32, 4, "номер смены"},
    {1040, kU32, 4, "номер фискального документа"},
    {1041, kString, 16, "номер ФН"},
    {1042, kU32, 4, "номер чека за смену"},
    {1043, kVln, 6, "стоимость предмета расчета"},
    {1044, kString, 24, "операция платежного агента"},
    {1046, kString, 256, "наименование ОФД"},
    {1048, kString, 256, "наименование пользователя"},
    {1054, kByte, 1, "признак расчета"},
    {1055, kByte, 1, "применяемая система налогообложения"},
    {1057, kByte, 1, "признак агента"},
    {1059, kStlv, 1024, "предмет расчета"},
    {1060, kString, 256, "адрес сайта ФНС"},
    {1062, kByte, 1, "системы налогообложения"},
    {1073, kString, 19, "телефон платежного агента"},
    {1074, kString, 19, "телефон оператора по приему платежей"},
    {1075, kString, 19, "телефон оператора перевода"},
    {1077, kBytes, 6, "фискальный признак документа"},
    {1079, kVln, 6, "цена за единицу предмета расчета"},
    {1081, kVln, 6, "сумма по чеку безналичными"},
    {1082, kVln, 6, "сумма по чеку безналичными"},
    {1084, kStlv, 320, "дополнительный реквизит пользователя"},
    {1085, kString, 64, "наименование дополнительного реквизита пользователя"},
    {1086, kString, 256, "значение дополнительного реквизита пользователя"},
    {1097, kU32, 4, "количество непереданных ФД"},
    {1098, kUnixTime, 4, "дата первого непереданного ФД"},
    {1101, kByte, 1, "код причины перерегистрации"},
    {1102, kVln, 6, "сумма НДС чека по ставке 20%"},
    {1103, kVln, 6, "сумма НДС чека по ставке 10%"},
    {1104, kVln, 6, "сумма расчета по чеку с НДС по ставке 0%"},
    {1105, kVln, 6, "сумма расчета по чеку без НДС"},
    {1106, kVln, 6, "сумма НДС чека по расч. ставке 20/120"},
    {1107, kVln, 6, "сумма НДС чека по расч. ставке 10/110"},
    {1111, kU32, 4, "общее количество ФД за смену"},
    {1117, kString, 64, "адрес электронной почты отправителя чека"},
    {1118, kU32, 4, "количество кассовых чеков за смену"},
    {1125, kByte, 1, "признак расчета в сети Интернет"},
    {1162, kBytes, 32, "код товара"},
    {1163, kStlv, 1024, "код товара"},
    {1171, kString, 19, "телефон поставщика"},
    {1173, kByte, 1, "тип коррекции"},
    {1174, kStlv, 292, "основание для коррекции"},
    {1177, kString, 256, "описание коррекции"},
    {1178, kUnixTime, 4, "дата совершения корректируемого расчета"},
    {1179, kString, 32, "номер предписания налогового органа"},
    {1187, kString, 256, "место расчетов"},
    {1191, kString, 64, "дополнительный реквизит предмета расчета"},
    {1192, kString, 16, "дополнительный реквизит чека"},
    {1197, kString, 16, "единица измерения предмета расчета"},
    {1199, kByte, 1, "ставка НДС"},
    {1200, kVln, 6, "сумма НДС за предмет расчета"},
    {1203, kString, 12, "ИНН кассира"},
    {1205, kBits, 4, "коды причин изменения сведений о ККТ"},
    {1209, kByte, 1, "номер версии ФФД"},
    {1212, kByte, 1, "признак предмета расчета"},
    {1214, kByte, 1, "признак способа расчета"},
    {1215, kVln, 6, "сумма по чеку предоплатой"},
    {1216, kVln, 6, "сумма по чеку постоплатой"},
    {1217, kVln, 6, "сумма по чеку встречным предоставлением"},
    {1222, kByte, 1, "признак агента по предмету расчета"},
    {1223, kStlv, 512, "данные агента"},
    {1224, kStlv, 512, "данные поставщика"},
    {1225, kString, 256, "наименование поставщика"},
    {1226, kString, 12, "ИНН поставщика"},
    {1227, kString, 256, "покупатель"},
    {1228, kString, 12, "ИНН покупателя"},
    {1229, kVln, 6, "акциз"},
    {1230, kString, 3, "код страны происхождения товара"},
    {1231, kString, 32, "номер таможенной декларации"},
    {1234, kStlv, 1024, "сведения обо всех оплатах по чеку безналичными"},
    {1235, kStlv, 328, "сведения об оплате безналичными"},
    {1236, kByte, 1, "признак способа оплаты безналичными"},
    {1237, kString, 256, "идентификаторы безналичной оплаты"},
    {1238, kString, 256, "дополнительные сведения о безналичной оплате"},
    {1243, kString, 10, "дата рождения покупателя"},
    {1244, kString, 3, "гражданство"},
    {1245, kString, 2, "код вида документа, удостоверяющего личность"},
    {1246, kString, 64, "данные документа, удостоверяющего личность"},
    {1254, kString, 256, "адрес покупателя"},
    {1256, kStlv, 1024, "сведения о покупателе"},
    {1260, kStlv, 370, "отраслевой реквизит предмета расчета"},
    {1261, kStlv, 370, "отраслевой реквизит чека"},
    {1262, kString, 3, "идентификатор ФОИВ"},
    {1263, kString, 10, "дата документа основания"},
    {1264, kString, 32, "номер документа основания"},
    {1265, kString, 256, "значение отраслевого реквизита"},
    {1270, kStlv, 144, "операционный реквизит чека"},
    {1271, kByte, 1, "идентификатор операции"},
    {1272, kString, 64, "данные операции"},
    {1273, kUnixTime, 4, "дата и время операции"},
    {1290, kBits, 4, "признаки условий применения ККТ"},
    {1291, kStlv, 48, "дробное количество маркированного товара"},
    {1292, kString, 32, "дробная часть"},
    {1293, kVln, 8, "числитель"},
    {1294, kVln, 8, "знаменатель"},
    {1300, kString, 32, "КТ Н"},
    {1301, kString, 8, "КТ EAN-8"},
    {1302, kString, 13, "КТ EAN-13"},
    {1303, kString, 14, "КТ ITF-14"},
    {1304, kString, 38, "КТ GS1.0"},
    {1305, kString, 38, "КТ GS1.М"},
    {1306, kString, 29, "КТ КМК"},
    {1307, kString, 20, "КТ МИ"},
    {1308, kString, 23, "КТ ЕГАИС-2.0"},
    {1309, kString, 14, "КТ ЕГАИС-3.0"},
    {2102, kByte, 1, "режим обработки кода маркировки"},
    {2106, kByte, 1, "результат проверки сведений о товаре"},
    {2108, kByte, 1, "мера количества предмета расчета"},
    {2110, kByte, 1, "присвоенный статус товара"},
};

// Linear search in a short list.
bool In(const std::initializer_list<int>& tags, int number) {
  return std::find(tags.begin(), tags.end(), number) != tags.end();
}

// The storage forms these itself.
constexpr std::initializer_list<int> kFormedByStorage = {1012, 1038, 1040, 1041, 1042, 1077, 1097, 1098, 1111, 1118};
// Tags that only a registration may carry.
constexpr std::initializer_list<int> kRegistrationOnly = {1013, 1062, 1101, 1205, 1209, 1290};
// Tags allowed only at the receipt's top level.
constexpr std::initializer_list<int> kReceiptOnly = {1020, 1031, 1054, 1055, 1059, 1081, 1102, 1103, 1104, 1105,
                                                     1106, 1107, 1173, 1174, 1215, 1216, 1217};
// Tags allowed only inside a position, including the product codes 1162 and 1163.
constexpr std::initializer_list<int> kPositionOnly = {1023, 1030, 1043, 1079, 1162, 1163, 1199, 1200,
                                                      1212, 1214, 1291, 2102, 2106, 2108, 2110};

}  // namespace

// The lists are tried in order, so a storage-formed tag is refused for every place, and a tag in
// no list is allowed everywhere. Example: 1162 gives true for Position and false for Receipt; 1040
// gives false for all places; 1008 gives true for all.
bool TagAllowedIn(int number, ETagPlace place) {
  if (In(kFormedByStorage, number)) return false;
  if (In(kRegistrationOnly, number)) return place == ETagPlace::Registration;
  if (In(kPositionOnly, number)) return place == ETagPlace::Position;
  if (In(kReceiptOnly, number)) return place == ETagPlace::Receipt;
  return true;
}

// Returns a pointer into the static table, valid for the program's life, or nullptr for an unknown
// tag.
const TTagInfo* FindTagInfo(int number) {
  for (const auto& t : kTags)
    if (t.number == number) return &t;
  return nullptr;
}

bool TagRecordAccepted(int number, const std::string& value) {
  const TTagInfo* info = FindTagInfo(number);
  // An unknown tag or an oversized value is rejected before any structure walk; any other type
  // passes once its size fits.
  if (!info || !TagRecordAccepted(number, value.size())) return false;
  if (info->type != kStlv) return true;
  // a structure is whole records (tag and length, two bytes each, little-endian), each one the storage takes
  const auto byte = [&value](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(value[i])); };
  // Example: a 1163 value of 12 bytes starting 15 05 08 00 holds tag 1301 with 8 value bytes, so
  // at moves to 12 and the loop ends. An empty value holds no records and is accepted.
  for (std::size_t at = 0; at < value.size();) {
    // Fewer than four bytes left cannot form a header, so stray trailing bytes reject the whole
    // structure.
    if (at + 4 > value.size()) return false;
    const std::size_t length = byte(at + 2) | byte(at + 3) << 8;
    // A record whose length runs past the end of value is rejected, so substr never receives a
    // cut-off value.
    if (at + 4 + length > value.size()) return false;
    // The nested value is checked by this same function, so structures inside structures are
    // walked too. One unknown or oversized nested tag rejects the parent.
    if (!TagRecordAccepted(static_cast<int>(byte(at) | byte(at + 1) << 8), value.substr(at + 4, length))) return false;
    at += 4 + length;
  }
  return true;
}

// length is the value's size in bytes, not counting the four-byte tag and length header.
bool TagRecordAccepted(int number, std::size_t length) {
  const TTagInfo* info = FindTagInfo(number);
  if (!info) return false;
  const auto largest = static_cast<std::size_t>(info->length);
  switch (info->type) {
    case kByte:
    case kU32:
    case kUnixTime:
      // Byte, 32-bit and Unix-time values must have exactly the table's length; for example, 1038
      // needs 4 bytes. Every other type, including bits, strings and structures, accepts any
      // length up to the maximum, zero included.
      return length == largest;
    default:
      return length <= largest;
  }
}

}  // namespace zel
