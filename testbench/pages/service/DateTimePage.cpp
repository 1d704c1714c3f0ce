// "Дата и время": the register's clock set from the pickers or from the
// computer's clock, with the computer's date and time shown every second.
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QTimer>

#include "driver/DateTimeConv.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/ServiceInput.h"

namespace zel::tb {
namespace {

// The time is encoded with the fixed date 30.12.1899 and the date without a time, so each value
// the driver receives carries one part.
double TimeValue(const QTime& t) { return EncodeDateTime({30, 12, 1899}, {t.hour(), t.minute(), t.second()}); }
double DateValue(const QDate& d) { return EncodeDateTime({d.day(), d.month(), d.year()}); }

class TfmDateTime : public TPage {
 public:
  TfmDateTime() {
    TPageBuilder b(this);
    b.Group("grpDateTime", QTr("Дата и время"));
    FDate = b.Date("dtpDate", QTr("Дата:"));
    FTime = b.Time("dtpTime", QTr("Время:"));
    FNow = b.Label("lblDateTime");
    b.End();
    b.Row();
    b.Button("btnCurrentDate", QTr("Текущая дата"), [this] { FDate->setDate(QDate::currentDate()); });
    b.Button("btnCurrentTime", QTr("Текущее время"), [this] { FTime->setTime(QTime::currentTime()); });
    b.End();
    b.Row();
    b.Button("btnSetDate", QTr("Установить дату"), [this] { SetDate(); });
    b.Button("btnConfirmDate", QTr("Подтвердить дату"), [this] { ConfirmDate(); });
    b.Button("btnSetTime", QTr("Установить время"), [this] { SetTime(); });
    b.End();
    b.Button("btnSetCurrentDateTime", QTr("Установить текущие дату и время"), [this] { SetCurrentDateTime(); });
    b.Stretch();
    // The timer is owned by the page and ticks every 1000 ms; the direct ShowNow call fills the
    // label before the first tick.
    auto* timer = new QTimer(this);
    QObject::connect(timer, &QTimer::timeout, this, [this] { ShowNow(); });
    timer->start(1000);
    ShowNow();
  }

 private:
  // Shows the date in the locale's short format and the time in its long format.
  void ShowNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    FNow->setText(locale.toString(now.date(), QLocale::ShortFormat) + "  " +
                  locale.toString(now.time(), QLocale::LongFormat));
  }
  void SetDate() {
    TDriver& d = Driver();
    d.put_Date(DateValue(FDate->date()));
    Check(d.SetDate());
  }
  void ConfirmDate() {
    TDriver& d = Driver();
    d.put_Date(DateValue(FDate->date()));
    Check(d.ConfirmDate());
  }
  void SetTime() {
    TDriver& d = Driver();
    d.put_Time(TimeValue(FTime->time()));
    Check(d.SetTime());
  }
  // The time is set only once both date calls have gone through.
  void SetCurrentDateTime() {
    TDriver& d = Driver();
    // Today's date is taken once, so SetDate and ConfirmDate send the same date even if midnight
    // passes between them.
    const double today = DateValue(QDate::currentDate());
    d.put_Date(today);
    Check(d.SetDate());
    d.put_Date(today);
    Check(d.ConfirmDate());
    // The computer's time is read only after both date calls, so it is as current as possible when
    // sent.
    d.put_Time(TimeValue(QTime::currentTime()));
    Check(d.SetTime());
  }

  QDateEdit* FDate;
  QTimeEdit* FTime;
  QLabel* FNow;
};

ZEL_TB_PAGE(TfmDateTime, Service, "Дата и время", 2);

}  // namespace
}  // namespace zel::tb
