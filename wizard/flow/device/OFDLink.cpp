/*
 * Fills the OFD step's fields, preferring the registration record and reading the register only
 * for values the record leaves empty. It also writes the OFD and marking links from the record
 * back to the register.
 */
#include "wizard/flow/device/OFDLink.h"

namespace zel::wiz {

TOFDFields ReadOFDFields(TDeviceTables& dev, const TRegParams& r, bool ofdEnabled, int ffd) {
  TDisconnectGuard guard(dev.Driver());
  TOFDFields f = OFDFieldsOf(r);
  // The read callback runs only when the record's text is empty, so a value already set costs no
  // driver call.
  auto fill = [](std::string& field, const std::string& fromRecord, auto read) {
    field = fromRecord.empty() ? read() : fromRecord;
  };
  if (ofdEnabled) {
    fill(f.OFDServer, r.OFDServer, [&] { return dev.ReadStr(cell::kOfdServer); });
    if (r.OFDPort == 0) f.OFDPort = std::to_string(dev.ReadInt(cell::kOfdPort));
  }
  fill(f.OFDName, r.OFDName, [&] { return dev.ReadStr(cell::kOfdName); });
  fill(f.OFDUrl, r.OFDUrl, [&] { return dev.ReadStr(cell::kOfdUrl); });
  fill(f.INNOFD, r.OFDINN, [&] { return dev.ReadStr(cell::kOfdInn); });
  if (f.TaxOfficeURL.empty()) f.TaxOfficeURL = kDefaultTaxOfficeURL;
  if (ffd == kFFD12) {
    if (r.ServerKM.empty()) f.ServerKM = dev.ReadStr(cell::kMarkServer);
    if (r.PortKM == 0) f.PortKM = std::to_string(dev.ReadInt(cell::kMarkPort));
  }
  // ReadStrOrEmpty lets a register without this cell give an empty address instead of failing.
  fill(f.SenderEmail, r.SenderEmail, [&] { return dev.ReadStrOrEmpty(cell::kSenderEmail); });
  return f;
}

void WriteOFDLink(TDeviceTables& dev, const TRegParams& r, bool ofdEnabled, int ffd) {
  TDisconnectGuard guard(dev.Driver());
  if (ofdEnabled) {
    dev.WriteStr(cell::kOfdServer, r.OFDServer);
    dev.WriteInt(cell::kOfdPort, r.OFDPort);
  }
  if (ffd == kFFD12) {
    dev.WriteStr(cell::kMarkServer, r.ServerKM);
    dev.WriteInt(cell::kMarkPort, r.PortKM);
  }
}

}  // namespace zel::wiz
