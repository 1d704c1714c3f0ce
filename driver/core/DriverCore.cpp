/*
 * Carries out the driver's calls. Invoke runs each method under TWork, through either an area
 * handler or its catalogue command, and turns the outcome into ResultCode and
 * ResultCodeDescription. A catalogue command goes RequestFields → EncodeRequest → Exchange →
 * AnswerError → DecodeAnswer → ApplyAnswer, from the call's properties back into them. The link is
 * built from the connection properties on the first exchange and kept until CloseLink. CloseLink
 * runs after a failed open, after a send that fails with a negative code or closes the transport,
 * and on destruction.
 */
#include "driver/core/DriverCore.h"

#include <cmath>
#include <cstring>

#include "common/DriverError.h"
#include "common/Hex.h"
#include "common/Text.h"
#include "common/Translate.h"
#include "driver/DateTimeConv.h"
#include "driver/ProtocolTransport.h"
#include "driver/ServerTransport.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/Handlers.h"
#include "catalogue/ErrorCodes.h"

namespace zel {

namespace {

// Linear search: the first row with the mode wins, and a mode with no row gives kTextUnknownMode.
const char* ModeText(const std::vector<TModeText>& table, std::int64_t mode) {
  for (const auto& m : table)
    if (m.Mode == mode) return m.Text;
  return kTextUnknownMode;
}

}  // namespace

TDriverCore::TDriverCore(TZelvox& driver) : FDriver(driver) {}

TDriverCore::~TDriverCore() {
  // The areas' state first and without the lock: a firmware transfer takes it
  // for each block and is waited for here.
  FAreaStates.clear();
  // The link is closed under the call lock, so a call running on another thread finishes its
  // exchange first.
  std::lock_guard lock(FLock);
  CloseLink();
}

void TDriverCore::SyncProps() {
  std::lock_guard lock(FPropsLock);
  // The changes are pushed first and the copy taken second. Swapping the two would overwrite the
  // call's own assignments with the instance's older values.
  FShared.TakeChanges(FWork, FWorkSince);
  FWork = FShared;
  FWorkSince = FWork.Clock();
}

// ---- calls ------------------------------------------------------------------

int TDriverCore::Invoke(TMethodId id) {
  const TWork work(*this);
  // These are cleared so a handler's text and the raw bytes in ECRInput and ECROutput belong to
  // this call only.
  FCallText.clear();
  FWork.SetText(TPropId::ECRInput, "");
  FWork.SetText(TPropId::ECROutput, "");
  int code = 0;
  std::string text;
  try {
    // A handler wins over a catalogue command of the same name. With neither, the method reports
    // kNotSupported followed by its name.
    if (const THandler handler = HandlerOf(id)) {
      code = handler(*this);
    } else if (const TCommandDef* cmd = FindCommand(MethodDef(id).Name)) {
      code = Run(*cmd);
    } else {
      code = kNotSupported;
      text = LibTr(ErrorText(kNotSupported)) + ": " + MethodDef(id).Name;
    }
  } catch (const EDriverError& e) {
    code = e.ErrorCode();
    text = e.what();
  } catch (const std::exception& e) {
    code = kOtherFailure;
    text = LibTr(ErrorText(kOtherFailure)) + ": " + e.what();
  }
  // After-call hooks run only when the call succeeded, in the order the areas added them, and
  // before the result is set.
  if (code == 0)
    for (const TAfterCall hook : Handlers().AfterCall()) hook(*this, id);
  // The result text comes from the first that exists: an exception's text, then what the handler
  // set with SetCallText, then the code's translated text. For example, a device error returned by
  // Run gets ErrorText(code).
  if (text.empty()) text = FCallText.empty() ? LibTr(ErrorText(code)) : FCallText;
  SetResult(code, text);
  return code;
}

// Unlike Invoke, it takes no lock, sets no result and catches nothing, so errors reach the calling
// handler.
int TDriverCore::RunMethod(TMethodId id) {
  if (const THandler handler = HandlerOf(id)) return handler(*this);
  return Run(MethodDef(id).Name);
}

void TDriverCore::SetResult(int code, const std::string& text) {
  FWork.SetInt(TPropId::ResultCode, code);
  FWork.SetText(TPropId::ResultCodeDescription, text);
}

// ---- link -------------------------------------------------------------------

void TDriverCore::SetInProcessDevice(TCallbackTransport::TDevice device) {
  // The old link is closed so the next exchange builds a TCallbackTransport on the new device.
  const TWork work(*this);
  CloseLink();
  FInProcess = std::move(device);
}

void TDriverCore::OpenLink() {
  // An existing but closed transport is reopened as it is. The connection properties are read only
  // when no transport exists, so new settings take effect only after CloseLink.
  if (FTransport && FTransport->IsOpen()) return;
  if (!FTransport) {
    TLinkSettings s;
    s.ComNumber = static_cast<int>(FWork.GetInt(TPropId::ComNumber));
    s.BaudRate = static_cast<int>(FWork.GetInt(TPropId::BaudRate));
    s.Timeout = static_cast<int>(FWork.GetInt(TPropId::Timeout));
    s.ProtocolType = static_cast<int>(FWork.GetInt(TPropId::ProtocolType));
    s.MaxCommandSendCount = static_cast<int>(FWork.GetInt(TPropId::MaxCommandSendCount));
    s.MaxAnswerReadCount = static_cast<int>(FWork.GetInt(TPropId::MaxAnswerReadCount));
    s.Host = FWork.GetBool(TPropId::UseIPAddress) ? FWork.GetText(TPropId::IPAddress)
                                                   : FWork.GetText(TPropId::ComputerName);
    s.TcpPort = static_cast<int>(FWork.GetInt(TPropId::TCPPort));
    s.TcpConnectTimeout = static_cast<int>(FWork.GetInt(TPropId::TCPConnectionTimeout));
    s.CaptureFile = FWork.GetText(TPropId::CaptureFile);
    const std::int64_t type = FWork.GetInt(TPropId::ConnectionType);
    // An in-process device overrides ConnectionType. Otherwise 0 opens serial, 6 opens TCP, and 1
    // or 2 go through TServerTransport. Any other value raises kBadConnectionType carrying the
    // number.
    if (FInProcess) {
      FTransport = std::make_unique<TCallbackTransport>(FInProcess);
    } else if (type == 0) {
      FTransport = MakeSerialTransport(s);
    } else if (type == 6) {
      FTransport = MakeTcpTransport(s);
    } else if (type == 1 || type == 2) {
      TServerLinkSettings server;
      server.ComputerName = FWork.GetText(TPropId::ComputerName);
      server.ComNumber = s.ComNumber;
      server.BaudRate = s.BaudRate;
      server.Timeout = s.Timeout;
      server.ProtocolType = s.ProtocolType;
      server.ConnectTimeout = s.TcpConnectTimeout;
      FTransport = std::make_unique<TServerTransport>(server);
    } else {
      RaiseCode(kBadConnectionType, std::to_string(type));
    }
  }
  try {
    FTransport->Open();
  } catch (...) {
    CloseLink();
    throw;
  }
  FWork.SetInt(TPropId::Connected, 1);
}

void TDriverCore::CloseLink() {
  if (FTransport) FTransport->Close();
  FTransport.reset();
  FWork.SetInt(TPropId::Connected, 0);
}

Bytes TDriverCore::Exchange(const Bytes& command) {
  OpenLink();
  // ECRInput is set before sending, so a failed exchange still shows the bytes sent. ECROutput is
  // set only when an answer arrives.
  FWork.SetText(TPropId::ECRInput, BytesToHex(command));
  Bytes answer;
  try {
    answer = FTransport->Send(command, static_cast<int>(FWork.GetInt(TPropId::Timeout)));
  } catch (const EDriverError& e) {
    // A positive code leaves the link open for the next exchange.
    if (e.ErrorCode() < 0 || !FTransport->IsOpen()) CloseLink();  // the next call links afresh
    throw;
  }
  FWork.SetText(TPropId::ECROutput, BytesToHex(answer));
  return answer;
}

// ---- catalogue commands -----------------------------------------------------

TFieldValue TDriverCore::RequestValue(const TFieldDef& field) const {
  // A field named in BitFields is built from boolean properties, one bit each. If the row for bit
  // 3 has its property true, bits gains 8. Such a field never reads a property of its own name.
  std::int64_t bits = 0;
  bool isBitField = false;
  for (const auto& b : BitFields())
    if (std::strcmp(b.Field, field.Name) == 0) {
      isBitField = true;
      TPropId p;
      if (FindProperty(b.Property, p) && FWork.GetBool(p)) bits |= std::int64_t{1} << b.Bit;
    }
  if (isBitField) return bits;

  TPropId id;
  // A request field with no property of its name is sent as its codec's zero value.
  if (!FindProperty(field.Name, id)) return ZeroValue(field.Codec);
  const TPropType type = PropertyDef(id).Type;
  switch (field.Codec) {
    case TCodec::UInt:
    case TCodec::Amount:
      // Currency is sent in hundredths, rounded: 12.345 gives llround(1234.5) = 1235.
      if (type == TPropType::Currency) return static_cast<std::int64_t>(std::llround(FWork.GetReal(id) * 100.0));
      if (type == TPropType::String) {
        // A string property is trimmed and parsed. A non-number throws ECodecError, which Run
        // reports as kBadValue.
        const std::optional<std::int64_t> v = ParseInt(Trim(FWork.GetText(id)));
        if (!v) throw ECodecError(std::string(field.Name) + " is not a number");
        return *v;
      }
      return FWork.GetInt(id);
    case TCodec::Text:
    case TCodec::TextToEnd:
    case TCodec::Version: return FWork.ToText(id);
    case TCodec::BytesToEnd: {
      const std::string& s = FWork.GetText(id);
      return Bytes(s.begin(), s.end());
    }
    case TCodec::Date: return DateOf(FWork.GetReal(id));
    case TCodec::Time: return TimeOf(FWork.GetReal(id));
    case TCodec::Milli: return FWork.GetReal(id);
    case TCodec::Variant:
      // The value is sent as a bool only when the stored value's kind is Bool, otherwise as an
      // integer.
      if (FWork.Get(id).Kind == TPropType::Bool) return FWork.GetBool(id);
      return FWork.GetInt(id);
    case TCodec::Tlv: break;
  }
  return ZeroValue(field.Codec);
}

TFieldMap TDriverCore::RequestFields(const TCommandDef& cmd, const TFieldMap& overrides) const {
  TFieldMap request;
  for (const auto& f : cmd.Request) {
    // An override replaces the property value field by field. Override names that the command does
    // not request are ignored.
    const auto it = overrides.find(f.Name);
    request[f.Name] = it != overrides.end() ? it->second : RequestValue(f);
  }
  return request;
}

void TDriverCore::ApplyAnswer(const TCommandDef& cmd, const TFieldMap& answer) {
  for (const auto& f : cmd.Answer) {
    const TFieldValue& value = answer.at(f.Name);
    // Each bit-field row slices its bit out of an integer answer field into its property: 8 with
    // bit 3 gives 1. This happens even when the field has no property of its own name.
    for (const auto& b : BitFields()) {
      TPropId p;
      if (std::strcmp(b.Field, f.Name) == 0 && FindProperty(b.Property, p) && std::holds_alternative<std::int64_t>(value))
        FWork.SetInt(p, (std::get<std::int64_t>(value) >> b.Bit) & 1);
    }
    TPropId id;
    if (!FindProperty(f.Name, id)) continue;
    const TPropType type = PropertyDef(id).Type;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      // Currency comes back in hundredths: 1235 becomes 12.35.
      if (type == TPropType::Currency)
        FWork.SetReal(id, static_cast<double>(*i) / 100.0);
      else
        FWork.SetInt(id, *i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
      FWork.SetBool(id, *b);
    } else if (const auto* d = std::get_if<double>(&value)) {
      FWork.SetReal(id, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      FWork.SetText(id, *s);
    } else if (const auto* raw = std::get_if<Bytes>(&value)) {
      FWork.SetText(id, std::string(raw->begin(), raw->end()));
    } else if (const auto* date = std::get_if<TDate>(&value)) {
      FWork.SetReal(id, EncodeDateTime(*date));
    } else if (const auto* time = std::get_if<TTime>(&value)) {
      FWork.SetReal(id, EncodeDateTime({30, 12, 1899}, *time));
    }
    // Derived texts are refreshed right after their source property. An unknown mode gets
    // kTextUnknownMode. UCodePage 0 reads "Windows-1251", while 866 reads "866".
    if (id == TPropId::ECRMode)
      FWork.SetText(TPropId::ECRModeDescription, LibTr(ModeText(ModeTexts(), FWork.GetInt(id))));
    else if (id == TPropId::ECRAdvancedMode)
      FWork.SetText(TPropId::ECRAdvancedModeDescription, LibTr(ModeText(AdvancedModeTexts(), FWork.GetInt(id))));
    else if (id == TPropId::FiscalSign)
      FWork.SetText(TPropId::FiscalSignAsString, std::to_string(FWork.GetInt(id)));
    else if (id == TPropId::UCodePage)
      FWork.SetText(TPropId::UCodePageText, FWork.GetInt(id) == 0 ? "Windows-1251" : std::to_string(FWork.GetInt(id)));
  }
}

int TDriverCore::Run(const char* method, const TFieldMap& overrides, TFieldMap* answer) {
  const TCommandDef* cmd = FindCommand(method);
  if (!cmd) RaiseCode(kNotSupported, method);
  return Run(*cmd, overrides, answer);
}

int TDriverCore::Run(const TCommandDef& cmd, const TFieldMap& overrides, TFieldMap* answerOut) {
  TFieldMap request;
  Bytes command;
  try {
    request = RequestFields(cmd, overrides);
    command = EncodeRequest(cmd, request);
  } catch (const ECodecError& e) {
    RaiseCode(kBadValue, e.what());
  }
  const Bytes answer = Exchange(command);
  // Codes above 0xFF take two bytes, so the answer must exceed the code's size by at least one
  // byte. That means 2 bytes for code 0x10 and 3 for 0xFF01.
  const std::size_t codeSize = cmd.Code > 0xFF ? 2 : 1;
  if (answer.size() < codeSize + 1) RaiseCode(kAnswerTooShort, "");
  // A negative result means the answer does not match this command. A positive result is the
  // device's error: it is returned without raising and without touching the properties.
  const int error = AnswerError(cmd.Code, answer);
  if (error < 0) RaiseCode(kAnswerMismatch, "");
  if (error != 0) return error;
  TFieldMap fields;
  try {
    // A decode failure is reported as kAnswerTooShort with the codec's message.
    fields = DecodeAnswer(cmd, answer);
  } catch (const ECodecError& e) {
    RaiseCode(kAnswerTooShort, e.what());
  }
  ApplyAnswer(cmd, fields);
  // The tax inspector's password the register has just taken is known good.
  if (const char* field = TaxPasswordInForce(cmd.Method))
    if (const auto p = request.find(field); p != request.end())
      if (const auto* password = std::get_if<std::int64_t>(&p->second))
        FWork.SetInt(TPropId::EnteredTaxPassword, *password);
  if (answerOut) *answerOut = std::move(fields);
  return 0;
}

// Unlike Run, a device error is raised with the method name. The decoded answer goes only to the
// caller, so no properties, bit fields or derived texts change.
TFieldMap TDriverCore::Query(const char* method, const TFieldMap& overrides) {
  const TCommandDef* cmd = FindCommand(method);
  if (!cmd) RaiseCode(kNotSupported, method);
  const Bytes answer = Exchange(EncodeRequest(*cmd, RequestFields(*cmd, overrides)));
  const int error = AnswerError(cmd->Code, answer);
  if (error != 0) RaiseCode(error < 0 ? kAnswerMismatch : error, method);
  return DecodeAnswer(*cmd, answer);
}

}  // namespace zel
