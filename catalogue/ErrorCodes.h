#pragma once
// Result codes and their Russian texts (gettext message ids; the driver
// translates them in the libraries' domain, with LibTr).
//   < 0  link and driver codes, raised by the driver itself;
//   > 0  error bytes of device answers (named in RegisterFacts.h). The device
//        must use these codes with these meanings; 1..48, 121 and 160..172 are
//        the FN's own codes and pass through unchanged.
#include <string>
#include <vector>

#include "catalogue/RegisterFacts.h"

namespace zel {

struct TErrorText {
  int Code;
  const char* Text;     // Russian message id
  const char* Meaning;  // English gloss for the reference
};

// Driver-side codes beyond those of common/DriverError.h.
enum DriverCode : int {
  kAnswerMismatch = -4,    // the answer carries another command code
  kAnswerTooShort = -5,    // the answer is shorter than its fields
  kBadValue = -6,          // a property value does not fit the command
  kNotSupported = -7,      // the method is not implemented by this driver version
  kServerUnavailable = -9, // no device server on ComputerName
  kBadConnectionType = -10,
  kPrintTimeout = -11,     // printing did not finish within ConnectionTimeout
  kNoSuchProperty = -12,
  kNoSuchMethod = -13,
  kNoSuchLogicalDevice = -14,
  kDeviceNotFound = -15,
  kReceiptWaitTimeout = -16,
  kServerAccessDenied = -19,  // the device server refused the access key (or its absence)
  kServerBusy = -20,          // the device server has no room for another connection
  kServerHandshakeTimeout = -21,  // no secure connection within the time: the server is stalled or dropped us
  kServerNoThread = -22,      // the device server could not start a thread for the connection
  kServerNotAllowed = -23,    // the client's address is outside the server's allow-list
  kEndOfDocuments = -41,
  // receipt database
  kReceiptDbError = -42,   // the database cannot be opened or read, or is another FN's
  kNotInReceiptDb = -43,   // no such document in the database
};

const std::vector<TErrorText>& LinkErrors();    // negative codes
const std::vector<TErrorText>& DeviceErrors();  // positive codes, FN codes included
const std::vector<TErrorText>& FNErrors();      // the FN's own codes only
inline constexpr const char* kTextSuccess = "Ошибок нет";
inline constexpr const char* kTextUnknownError = "Неизвестный код ошибки";

// Untranslated text of a result code: 0 success, known codes their text,
// anything else kTextUnknownError.
const char* ErrorText(int code);

}  // namespace zel
