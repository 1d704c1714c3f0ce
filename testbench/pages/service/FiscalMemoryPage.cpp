// "ФП": sums and the last record of the fiscal memory, its initialization and check.
#include <QComboBox>
#include <QLineEdit>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/ServiceInput.h"

namespace zel::tb {
namespace {

constexpr int kLastEntryEklz = 2;  // TypeOfLastEntryFMEx of an EKLZ activation

class TfmFiscalMemory : public TPage {
 public:
  TfmFiscalMemory() {
    TPageBuilder b(this);
    b.Group("grpSums", QTr("Сумма записей ФП"));
    FSumType = b.Combo("cbTypeOfSumOfEntriesFM", QTr("Тип суммы:"),
                       {QTr("все записи"), QTr("после последней перерегистрации")});
    // The fields are named edtSumm1 to edtSumm4 and stored in FSums in the same order as get_Summ1
    // to get_Summ4 below.
    for (int i = 0; i < 4; ++i)
      FSums[i] = b.Output(QString("edtSumm%1").arg(i + 1).toLatin1().constData(), QString("Summ%1:").arg(i + 1));
    b.Button("btnGetFMRecordsSum", QTr("Получить сумму записей ФП"), [this] { Sums(); });
    b.End();
    b.Group("grpLastRecord", QTr("Последняя запись"));
    FLastType = b.Output("edtTypeOfLastEntryFM", QTr("Тип:"));
    FLastDate = b.Output("edtLastFMRecordDate", QTr("Дата:"));
    b.Button("btnGetLastFMRecordDate", QTr("Дата последней записи в ФП"), [this] { LastRecord(); });
    b.End();
    b.Group("grpCheck", QTr("Проверка"));
    FCheckType = b.Combo("cbCheckingType", QTr("Тип проверки:"),
                         {QTr("все записи"), QTr("перерегистрации"), QTr("сменные итоги")});
    FRecordCount = b.Output("edtRecordCount", QTr("Количество записей:"));
    b.Row();
    b.MethodButton("btnInitFM", QTr("Инициализировать ФП"), "InitFM");
    b.Button("btnCheckFM", QTr("Проверка ФП"), [this] { CheckFM(); });
    b.End();
    b.End();
    b.Stretch();
  }

 private:
  void Sums() {
    TDriver& d = Driver();
    // Index 0, all records, sends false, and index 1, after the last re-registration, sends true.
    d.put_TypeOfSumOfEntriesFM(FSumType->currentIndex() > 0);
    const int rc = d.GetFMRecordsSum();
    // On a nonzero result the old sums are cleared before Check reports the error, so they are not
    // left in view.
    if (rc != 0) {
      for (QLineEdit* e : FSums) e->clear();
      Check(rc);
    }
    const double sums[] = {d.get_Summ1(), d.get_Summ2(), d.get_Summ3(), d.get_Summ4()};
    for (int i = 0; i < 4; ++i) FSums[i]->setText(QString::fromStdString(d.AmountToStr(sums[i])));
  }
  void LastRecord() {
    TDriver& d = Driver();
    const int rc = d.GetLastFMRecordDate();
    if (rc != 0) {
      FLastType->clear();
      FLastDate->clear();
      Check(rc);
    }
    // The flag chooses between a shift total and a fiscal record. An extended type of
    // kLastEntryEklz overrides both.
    QString type = d.get_TypeOfLastEntryFM() ? QTr("Смен. итог") : QTr("Фискал.");
    if (d.get_TypeOfLastEntryFMEx() == kLastEntryEklz) type = QTr("Активиз. ЭКЛЗ");
    FLastType->setText(type);
    // DateText keeps only the day, month and year of the driver's value.
    FLastDate->setText(DateText(d.get_Date()));
  }
  void CheckFM() {
    TDriver& d = Driver();
    // The combo index is the checking type: 0 for all records, 1 for re-registrations, 2 for shift
    // totals.
    d.put_CheckingType(FCheckType->currentIndex());
    // The count is cleared first, so it stays empty if Check ends the handler.
    FRecordCount->clear();
    Check(d.CheckFM());
    FRecordCount->setText(QString::number(d.get_RecordCount()));
  }

  QComboBox* FSumType;
  QLineEdit* FSums[4];
  QLineEdit* FLastType;
  QLineEdit* FLastDate;
  QComboBox* FCheckType;
  QLineEdit* FRecordCount;
};

ZEL_TB_PAGE(TfmFiscalMemory, Service, "ФП", 13);

}  // namespace
}  // namespace zel::tb
