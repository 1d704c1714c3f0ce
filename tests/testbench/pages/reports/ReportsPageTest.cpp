// "Отчеты" against the in-process virtual register: the Z report buffer and
// the key update lines after opening a shift on model 254.

#include "emulator/model/DeviceState.h"
#include "testbench/pages/reports/ReportsPage.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

class ReportsTest : public PageFixture {
 protected:
  // Puts the FN in its fiscal phase and sets the model id; 16 is not 254, so no key update lines
  // are shown for it.
  void Fiscal(int modelId = 16) {
    emu::TDeviceState s = model.Snapshot();
    s.fn.phase = emu::kFnFiscal;
    s.identity.modelId = modelId;
    model.Restore(s);
  }
  std::string Tape() {
    std::string text;
    for (const emu::TTapeItem& i : model.Tape()) text += i.text + "\n";
    return text;
  }
};

TEST_F(ReportsTest, ZReportIntoTheBufferClosesTheShiftAndPrintsLater) {
  Fiscal();
  Open<TfmReports>();
  Click("btnOpenSession");
  // The low four bits of the mode hold the mode number.
  ASSERT_EQ(model.Mode() & 0x0F, kModeShiftOpen);
  Click("btnPrintZReportInBuffer");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_EQ(model.Mode() & 0x0F, kModeShiftClosed);
  // The report only goes into the buffer: the shift closes but nothing reaches the tape.
  EXPECT_EQ(Tape().find("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"), std::string::npos) << "kept, not printed";

  Click("btnPrintZReportFromBuffer");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_NE(Tape().find("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"), std::string::npos);
  Click("btnPrintZReportFromBuffer");
  // The buffer is used up by the first print, so a second print fails.
  EXPECT_NE(Driver().get_ResultCode(), 0) << "the buffer prints once";

  Click("btnPrintZReportInBuffer");
  // The shift is already closed, so another Z report into the buffer fails with kShiftNotOpen.
  EXPECT_EQ(Driver().get_ResultCode(), result::kShiftNotOpen) << "each Z report closes a shift";
}

TEST_F(ReportsTest, ReportsPrintOnTheTape) {
  Fiscal();
  Open<TfmReports>();
  const std::pair<const char*, const char*> cases[] = {
      {"btnPrintDepartmentReport", "ОТЧЕТ ПО ОТДЕЛАМ"}, {"btnPrintTaxReport", "ОТЧЕТ ПО НАЛОГАМ"},
      {"btnPrintCashierReport", "ОТЧЕТ ПО КАССИРАМ"},   {"btnPrintHourlyReport", "ПОЧАСОВОЙ ОТЧЕТ"},
      {"btnPrintWareReport", "ОТЧЕТ ПО ТОВАРАМ"},       {"btnPrintOperationReg", "ОПЕРАЦИОННЫЕ РЕГИСТРЫ"},
      {"btnPrintReportWithoutCleaning", "ОТЧЕТ БЕЗ ГАШЕНИЯ"},
  };
  // The tape keeps growing, so each title is searched for anywhere on it.
  for (const auto& [button, title] : cases) {
    Click(button);
    EXPECT_EQ(Driver().get_ResultCode(), 0) << button;
    EXPECT_NE(Tape().find(title), std::string::npos) << button;
  }
}

TEST_F(ReportsTest, OpenSessionOnModel254ShowsTheKeyUpdate) {
  Fiscal(254);
  Open<TfmReports>();
  // Result and Status are given to the model's key update before each open of a shift. Text is
  // what the memo must contain.
  const struct {
    int Result, Status;
    const char* Text;
  } cases[] = {
      {0, 2 << 2, "ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ"},
      {254, 0, "Обновление не требуется"},
      {255, 0, "НЕТ СВЯЗИ"},
      {254, 2, "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки"},
      {254, 1, "Обновление ключей проверки не выполнено."},
  };
  for (const auto& c : cases) {
    model.SetKeyUpdate(c.Result, c.Status);
    Click("btnOpenSession");
    ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
    const QStringList lines = MemoText().split('\n');
    ASSERT_GE(lines.size(), 2) << MemoText().toStdString();
    EXPECT_EQ(lines[0], "Состояние обновления ключей:");
    EXPECT_TRUE(MemoText().contains(c.Text)) << MemoText().toStdString();
    // Between cases this report runs; it must leave the memo empty before the next open of a shift
    // fills it.
    Click("btnPrintReportWithCleaning");
    EXPECT_EQ(MemoText(), "") << "every button empties the memo first";
  }
}

TEST_F(ReportsTest, OpenSessionOnOtherModelsShowsNothing) {
  Fiscal(16);
  Open<TfmReports>();
  Click("btnOpenSession");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  // On model 16 opening a shift writes nothing to the memo.
  EXPECT_EQ(MemoText(), "");
}

}  // namespace
}  // namespace zel::tb
