/*
 * Holds the result-code tables as function-local statics built on first use. They cover the
 * negative link and driver codes, the FN's own codes, and the device list, which is made by
 * appending the register's own codes to a copy of the FN list. ErrorText picks the table by the
 * sign of the code and returns the first entry with that code. Its result is a string literal that
 * stays valid for the whole run. Each entry pairs a Russian message id, which is translated
 * elsewhere, with an English gloss for the reference.
 */
#include "catalogue/ErrorCodes.h"

namespace zel {

// Codes are sparse: -17, -24 to -40 and anything below -43 have no entry, so ErrorText gives
// kTextUnknownError for them. The texts are message ids, so editing one also changes the key its
// translation is looked up by.
const std::vector<TErrorText>& LinkErrors() {
  static const std::vector<TErrorText> kLink = {
      {-1, "Нет связи", "no link: the device did not answer"},
      {-2, "\u0421OM порт недоступен", "the serial port does not exist or cannot be opened"},
      {-3, "\u0421OM порт занят другим приложением", "the serial port is held by another program"},
      {-4, "Ответ не соответствует команде", "the answer carries another command code"},
      {-5, "Неверная длина ответа", "the answer is shorter than its fields"},
      {-6, "Недопустимое значение параметра", "a property value does not fit the command"},
      {-7, "Функция не поддерживается драйвером", "the method is not implemented by this driver version"},
      {-8, "Ошибка драйвера", "any other failure"},
      {-9, "Нет связи с сервером ККТ", "no device server reachable on ComputerName"},
      {-10, "Неверный тип подключения", "ConnectionType is not 0, 1, 2 or 6"},
      {-11, "Превышено время ожидания окончания печати", "printing did not finish in time"},
      {-12, "Неизвестное свойство", "no property of that name"},
      {-13, "Неизвестный метод", "no method of that name"},
      {-14, "Логическое устройство не найдено", "no logical device with that number or index"},
      {-15, "Устройство не найдено", "the device search found no register"},
      {-16, "Превышено время ожидания закрытия чека", "the receipt stayed open for ConnectionTimeout"},
      {-18, "Порт заблокирован", "the port is locked by another client of the device server"},
      // device server access
      {-19, "Нет доступа к серверу ККТ: ключ доступа не подходит или не задан",
       "the device server wants its access key: the driver's key file is missing or holds another key"},
      {-20, "Сервер ККТ занят: слишком много подключений",
       "the device server has no room for another connection (its caps are reached); try again later"},
      {-21, "Сервер ККТ не установил защищенное соединение вовремя",
       "no secure connection within the time: the device server is stalled or overloaded"},
      {-22, "Сервер ККТ отклонил подключение: не хватает ресурсов",
       "the device server could not start a thread for the connection"},
      {-23, "Адрес клиента не разрешен на сервере ККТ",
       "the client's address is outside the device server's allow-list"},
      {-41, "Документов больше нет", "end of the document walk"},
      {-42, "Ошибка базы чеков", "the receipt database cannot be opened or read, or belongs to another FN"},
      {-43, "Документ не найден в базе чеков", "no such document in the receipt database"},
  };
  return kLink;
}

// DeviceErrors starts from a copy of this list, so an entry added here also becomes a device code.
const std::vector<TErrorText>& FNErrors() {
  static const std::vector<TErrorText> kFN = {
      {1, "Неизвестная команда, неверный формат посылки или неизвестные параметры", "FN: unknown command or format"},
      {2, "Другое состояние ФН", "FN: in another state"},
      {3, "Отказ ФН", "FN: failure"},
      {4, "Отказ КС", "FN: crypto module failure"},
      {5, "Параметры команды не соответствуют сроку жизни ФН", "FN: parameters do not match the life phase"},
      {6, "Архив ФН переполнен", "FN: archive full"},
      {7, "Неверные дата и/или время", "FN: wrong date or time"},
      {8, "Нет запрошенных данных", "FN: no requested data (also: no more data)"},
      {9, "Некорректное значение параметров команды", "FN: bad parameter value"},
      {10, "Некорректная команда", "FN: bad command"},
      {11, "Неразрешенные реквизиты", "FN: requisites not allowed"},
      {12, "Дублирование данных", "FN: duplicate data"},
      {13, "Отсутствуют данные, необходимые для корректного учета в ФН", "FN: missing data"},
      {14, "Количество позиций в документе превысило допустимый предел", "FN: too many items"},
      {16, "Превышение размеров TLV данных", "FN: TLV too large"},
      {17, "Нет транспортного соединения", "FN: no transport connection"},
      {18, "Исчерпан ресурс ФН", "FN: resource exhausted"},
      {20, "Ограничение ресурса ФН", "FN: resource limited"},
      {21, "Исчерпан ресурс Ожидания передачи сообщения", "FN: message-wait resource exhausted"},
      {22, "Продолжительность смены более 24 часов", "FN: shift longer than 24 hours"},
      {23, "Некорректные данные о промежутке времени между фискальными документами",
       "FN: bad time interval between documents"},
      {24, "Некорректный реквизит, переданный ККТ в ФН", "FN: bad requisite"},
      {25, "Реквизит не соответствует установкам при регистрации", "FN: requisite differs from registration"},
      {32, "Ошибка при обработке ответа в ФН", "FN: error processing the answer"},
      {33, "Нет связи с ФН. Фатальная ошибка !!!", "FN: no link, fatal"},
      {35, "Ошибка сервиса обновления ключей проверки кодов маркировки", "FN: key-update service error"},
      {36, "Неизвестный ответ сервиса обновления ключей проверки", "FN: unknown key-update answer"},
      {48, "ФН не отвечает", "FN: does not answer"},
      {121, "Ошибка часов", "FN: clock error"},
      {160, "Запрещена работа с маркированным товарами", "FN: marked goods forbidden"},
      {161, "Неверная последовательность команд группы Bxh", "FN: wrong order of marking commands"},
      {162, "Работа с маркированными товарами временно заблокирована", "FN: marked goods temporarily blocked"},
      {163, "Переполнена таблица хранения КМ", "FN: marking-code table full"},
      {170, "В блоке TLV отсутствуют необходимые реквизиты", "FN: required tags missing"},
      {172, "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН", "FN: unchecked marking code"},
  };
  return kFN;
}

const std::vector<TErrorText>& DeviceErrors() {
  // An immediately invoked lambda lets the static be built by copying and extending another table.
  // The copy runs FNErrors' own one-time construction first if that has not yet happened.
  static const std::vector<TErrorText> kDevice = [] {
    // all is a copy, so appending to it leaves FNErrors' own list unchanged.
    std::vector<TErrorText> all = FNErrors();
    const std::vector<TErrorText> own = {
        {51, "Некорректные параметры в команде", "bad parameter, or past the last register or model parameter"},
        {55, "Команда не поддерживается в данной реализации ККТ", "command not supported"},
        {61, "Смена открыта, операция невозможна", "the shift is open"},
        {62, "Смена не открыта", "the shift is not open"},
        {74, "Открыт чек, операция невозможна", "a receipt is open"},
        {75, "Буфер печати переполнен", "print buffer full: call again"},
        {78, "Смена превысила 24 часа", "the shift is longer than 24 hours"},
        {79, "Неверный пароль", "wrong password"},
        {80, "Идет печать предыдущей команды", "busy printing the previous command: call again"},
        {85, "Чек закрыт, операция невозможна", "no receipt is open"},
        {88, "Ожидание команды продолжения печати", "waiting for the continue-printing command"},
        {93, "Таблица или поле не определены", "no such table or field"},
        {107, "Нет чековой ленты", "no receipt paper"},
        {115, "Команда не поддерживается в данном режиме", "command not allowed in this mode"},
        // graphics and barcodes
        {197, "Данные не могут быть закодированы штрихкодом этого типа", "the symbology cannot hold the data"},
        {198, "Тип штрихкода не печатается этой командой", "the barcode type is not printed by this command"},
    };
    // FN entries come first, and ErrorText stops at the first match, so an FN code repeated in the
    // register's own list would still show the FN text.
    all.insert(all.end(), own.begin(), own.end());
    return all;
  }();
  return kDevice;
}

// 0 is answered without a table lookup. Negative codes search LinkErrors and positive ones
// DeviceErrors: 55 gives the not-supported text, while -17 or 15 fall through to
// kTextUnknownError.
const char* ErrorText(int code) {
  if (code == 0) return kTextSuccess;
  // The conditional binds one of the two static vectors by reference, so no table is copied per
  // call.
  for (const auto& e : code < 0 ? LinkErrors() : DeviceErrors())
    if (e.Code == code) return e.Text;
  return kTextUnknownError;
}

}  // namespace zel
