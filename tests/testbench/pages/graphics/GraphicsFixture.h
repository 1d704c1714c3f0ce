#pragma once
// A graphics page against the in-process virtual register, with helpers to
// answer a command or see what the tape holds.
#include <QMessageBox>

#include "catalogue/Commands.h"
#include "emulator/model/TapeBitmap.h"
#include "qtkit/Dialogs.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {

class GraphicsFixture : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    dialogs::ClearAnswers();
  }
  static std::uint16_t Code(const char* method) { return FindCommand(method)->Code; }
  static bool Is(const Bytes& command, const char* method) {
    std::size_t pos = 0;
    return ReadCode(command, pos) == Code(method);
  }
  int Count(const char* method) const {
    int n = 0;
    for (const Bytes& c : sent) n += Is(c, method);
    return n;
  }
  std::vector<TFieldMap> Requests(const char* method) const {
    std::vector<TFieldMap> out;
    for (const Bytes& c : sent)
      if (Is(c, method)) out.push_back(DecodeRequest(*FindCommand(method), c));
    return out;
  }
  static Bytes Fail(const char* method, std::uint8_t error) { return EncodeAnswer(*FindCommand(method), error, {}); }
  // The device reports this value of a model parameter.
  static Bytes ParamAnswer(const Bytes& command, int number, std::int64_t value) {
    if (!Is(command, "ReadModelParamValue")) return {};
    const TFieldMap request = DecodeRequest(*FindCommand("ReadModelParamValue"), command);
    if (std::get<std::int64_t>(request.at("ModelParamNumber")) != number) return {};
    return EncodeAnswer(*FindCommand("ReadModelParamValue"), 0, {{"ModelParamValue", value}});
  }
  static Bytes MaxCmdAnswer(const Bytes& command, std::int64_t value) {
    return ParamAnswer(command, ModelParam::MaxCmdLength, value);
  }
  // The images printed on the receipt tape, in order.
  std::vector<std::shared_ptr<const emu::TBitmap>> Images() {
    std::vector<std::shared_ptr<const emu::TBitmap>> out;
    for (const auto& item : model.Tape())
      if (item.kind == emu::TTapeItem::kImage) out.push_back(item.image);
    return out;
  }
  bool Cut() {
    const auto tape = model.Tape();
    return !tape.empty() && tape.back().kind == emu::TTapeItem::kCut;
  }
};

}  // namespace zel::tb
