/*
 * Checks and converts the OFD fields. Ports are text on the form and ints in TRegParams, with 0
 * standing for an empty field. ValidateOFDFields walks the form in a fixed order and throws
 * std::runtime_error with a translated message at the first problem.
 */
#include "wizard/flow/core/OFDParams.h"

#include <stdexcept>

#include "common/Text.h"
#include "common/Translate.h"
#include "wizard/flow/core/RegChecks.h"

namespace zel::wiz {

const char* const kDefaultTaxOfficeURL = "www.nalog.gov.ru";

namespace {

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

void Require(const std::string& value, const char* label) {
  if (value.empty()) Fail(Tr("Введите значение \"") + Tr(label) + "\"!");
}

void RequirePort(const std::string& value, const char* label) {
  Require(value, label);
  if (!IsValidPortText(value))
    Fail(Tr("Порт должен быть числом от 1 до 65535: ") + "\"" + Tr(label) + "\"");
}

}  // namespace

bool IsValidPortText(const std::string& text) {
  // The five-digit cap keeps stoi within int range; for example "65536" fails the range check, and
  // "007" gives 7.
  if (!IsDigits(text) || text.size() > 5) return false;
  const int v = std::stoi(text);
  return v >= 1 && v <= 65535;
}

// Text that is not a valid port becomes 0, and OFDFieldsOf turns 0 back into an empty field.
int PortOfText(const std::string& text) { return IsValidPortText(text) ? std::stoi(text) : 0; }

bool IsValidEmail(const std::string& text) {
  const auto at = text.find('@');
  // This only requires an @ that is neither first nor last; "a@b" passes, while "@b" and "a@"
  // fail.
  return at != std::string::npos && at != 0 && at + 1 != text.size();
}

void StoreOFDFields(const TOFDFields& f, TRegParams& p) {
  p.OFDServer = f.OFDServer;
  p.OFDPort = PortOfText(f.OFDPort);
  p.OFDName = f.OFDName;
  p.OFDUrl = f.OFDUrl;
  p.OFDINN = f.INNOFD;
  p.TaxOfficeURL = f.TaxOfficeURL;
  p.ServerKM = f.ServerKM;
  p.PortKM = PortOfText(f.PortKM);
  p.SenderEmail = f.SenderEmail;
}

TOFDFields OFDFieldsOf(const TRegParams& p) {
  auto port = [](int v) { return v == 0 ? std::string() : std::to_string(v); };
  return {p.OFDServer, port(p.OFDPort), p.OFDName, p.OFDUrl, p.OFDINN,
          p.TaxOfficeURL, p.ServerKM, port(p.PortKM), p.SenderEmail};
}

void ValidateOFDFields(const TOFDFields& f, bool ofdEnabled, int ffd,
                       const std::function<bool(const std::string& question)>& confirm) {
  if (ofdEnabled) {
    Require(f.OFDServer, "Сервер ОФД");
    RequirePort(f.OFDPort, "Порт сервера ОФД");
  }
  Require(f.OFDName, "Имя ОФД");
  Require(f.OFDUrl, "URL ОФД");
  Require(f.INNOFD, "ИНН ОФД");
  Require(f.TaxOfficeURL, "URL налог. органа");
  // A tax office URL other than the default needs confirming, and with no confirm callback it is
  // rejected.
  if (f.TaxOfficeURL != kDefaultTaxOfficeURL) {
    const std::string question =
        Tr("URL налогового органа отличается от \r\n\"") + kDefaultTaxOfficeURL + Tr("\"\r\nПродолжить?");
    if (!confirm || !confirm(question)) Fail(Tr("Исправьте URL налогового органа"));
  }
  // The labelling-server fields are required only when ffd equals kFFD12.
  if (ffd == kFFD12) {
    Require(f.ServerKM, "Сервер KM");
    RequirePort(f.PortKM, "Порт сервера KM");
  }
  Require(f.SenderEmail, "E-mail отправителя");
  if (!IsValidEmail(f.SenderEmail)) Fail(Tr("Введен некорректный E-mail отправителя"));
  // The INN is trimmed only for the digit and checksum checks; Require above saw the untrimmed
  // text.
  const std::string inn = Trim(f.INNOFD);
  if (!IsDigits(inn)) Fail(Tr("Ошибка в ИНН ОФД"));
  if (!IsValidINN(inn)) Fail(Tr("ИНН ОФД не валидный!"));
}

}  // namespace zel::wiz
