/*
 * A test fixture drives a fresh TDeviceModel through a TCommandHandler, which is built from that
 * model. Call turns a catalogue command name and a field map into request bytes, passes them
 * through the handler, reads the answer's error byte, and decodes fields only when that byte is
 * zero. The model's host clock reads hostMs_ through a lambda, so a test moves time simply by
 * changing that member. The TReply accessors report a bad lookup with ADD_FAILURE and return a
 * fallback, so the test keeps running and shows every failure.
 */
#include "tests/emulator/model/DeviceFixture.h"

#include "catalogue/StatusRec.h"
#include "emulator/model/PaperTape.h"

namespace zel::emu::test {

// A bool field is accepted as a number and comes back as 0 or 1. A missing field or one of another
// type gives -1 after a recorded failure.
std::int64_t TReply::Int(const std::string& name) const {
  auto it = fields.find(name);
  if (it == fields.end()) ADD_FAILURE() << "no field " << name;
  else if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  else if (auto* b = std::get_if<bool>(&it->second)) return *b;
  else ADD_FAILURE() << name << " is not a number";
  return -1;
}

// A field that is missing or is not text both give an empty string and one recorded failure.
std::string TReply::Str(const std::string& name) const {
  auto it = fields.find(name);
  if (it == fields.end() || !std::holds_alternative<std::string>(it->second)) {
    ADD_FAILURE() << "no text field " << name;
    return {};
  }
  return std::get<std::string>(it->second);
}

// The model must exist before the handler, because the handler is constructed from *model_.
DeviceTest::DeviceTest() {
  model_ = std::make_unique<TDeviceModel>();
  // The clock is read on every call, so later changes to hostMs_ are seen without resetting the
  // model.
  model_->SetHostClock([this] { return hostMs_; });
  handler_ = std::make_unique<TCommandHandler>(*model_);
}

TReply DeviceTest::Call(const std::string& method, zel::TFieldMap fields) {
  const zel::TCommandDef* cmd = zel::FindCommand(method);
  EXPECT_NE(cmd, nullptr) << method;
  TReply r;
  // An unknown command name returns a reply with the default error -1 and no raw bytes.
  if (!cmd) return r;
  // The password is filled in only when the caller did not give one, so passing kCashier tests
  // refusals for the cashier.
  if (!fields.count("Password")) fields["Password"] = kAdmin;
  r.raw = handler_->Handle(zel::EncodeRequest(*cmd, fields));
  r.error = zel::AnswerError(cmd->Code, r.raw);
  // After a non-zero error the field map stays empty, so Int or Str on it records a failure.
  if (r.error == 0) r.fields = zel::DecodeAnswer(*cmd, r.raw);
  return r;
}

int DeviceTest::Mode() {
  const TReply r = Call("GetECRStatus");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.raw.size(), zel::kStatusRecOffset + zel::kStatusRecSize);
  // An answer of 17 bytes or fewer gives -1 instead of indexing past its end.
  return r.raw.size() > 17 ? r.raw[zel::kStatusRecOffset + zel::kStatusModeOffset] : -1;
}

void DeviceTest::Register(const std::string& inn, const std::string& rnm) {
  // Because ASSERT_ is used inside a void helper, a failure ends Register only; the calling test
  // goes on.
  ASSERT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{0}}}).error, 0);
  ASSERT_EQ(Call("FNBuildRegistrationReport", {{"INN", inn},
                                               {"KKTRegistrationNumber", rnm},
                                               {"TaxType", std::int64_t{1}},
                                               {"WorkMode", std::int64_t{0}}})
                .error,
            0);
}

// Tape items are formatted and joined in tape order, with no separator added.
std::string DeviceTest::TapeText() {
  std::string text;
  for (const auto& item : model_->Tape()) text += FormatTapeItem(item);
  return text;
}

}  // namespace zel::emu::test
