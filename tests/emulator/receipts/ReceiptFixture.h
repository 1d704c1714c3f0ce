/*
 * ReceiptTest builds on DeviceTest: SetUp registers the device and opens a shift. The helpers then
 * send positions, closings and TLV tags under the cashier password, and read results back from
 * model snapshots. Position and SendTag return only the reply's error code, so tests compare it
 * with 0 or with an expected error.
 */
#pragma once
// A registered virtual register with an open shift and the calls a receipt needs.
#include "catalogue/FieldCodec.h"
#include "emulator/model/Registers.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {

class ReceiptTest : public DeviceTest {
 protected:
  void SetUp() override {
    Register();
    ASSERT_EQ(Call("OpenSession").error, 0);
  }
  int Position(int sign, std::int64_t price, double quantity, int tax = 1, zel::TFieldMap more = {}) {
    zel::TFieldMap f{{"CheckType", std::int64_t{sign}}, {"Price", price}, {"Quantity", quantity},
                     {"Tax1", std::int64_t{tax}}, {"Department", std::int64_t{1}},
                     {"PaymentTypeSign", std::int64_t{4}}, {"PaymentItemSign", std::int64_t{1}},
                     {"StringForPrinting", std::string("Товар")}, {"Password", kCashier}};
    // Fields in more replace defaults of the same name, so a test can change the printed name or
    // add fraction fields.
    for (auto& [k, v] : more) f[k] = v;
    return Call("FNOperation", f).error;
  }
  TReply Close(const std::string& method, zel::TFieldMap sums) {
    sums["Password"] = kCashier;
    return Call(method, sums);
  }
  static Bytes Tlv(int tag, const std::string& value) {
    return zel::EncodeTlv({static_cast<std::uint16_t>(tag), Bytes(value.begin(), value.end())});
  }
  int SendTag(const std::string& method, int tag, const std::string& value, std::int64_t password = kCashier) {
    return Call(method, {{"TLVData", Tlv(tag, value)}, {"Password", password}}).error;
  }
  const TFnDocument& LastDocument() {
    // The snapshot is kept in snapshot_, so the returned reference stays valid until the next
    // LastDocument call.
    snapshot_ = model_->Snapshot();
    return snapshot_.fn.documents.back();
  }
  std::int64_t Drawer() { return model_->Snapshot().cashRegisters[reg::kCashInDrawer]; }

  TDeviceState snapshot_;
};

}  // namespace zel::emu::test
