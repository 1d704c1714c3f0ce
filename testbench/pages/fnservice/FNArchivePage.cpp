/*
 * The page drives two worker loops through TLoopPage, and FPhase tells which one is running. The
 * archive export reads the documents FArcFrom..FArcTo one by one; if every document was read, the
 * driver then writes the file. The notification export runs Reading, which fills FArchive. Then,
 * on the GUI thread, it saves FArchive to a file and starts Confirming, which confirms each saved
 * notification by its number and CRC. Workers keep a failed call in FLastResult and FError, or an
 * exception's text in FError. LoopEnded reads these only after the worker has stopped.
 */
#include "testbench/pages/fnservice/FNArchivePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalogue/RegisterFacts.h"
#include "common/Text.h"
#include "common/Translate.h"
#include "fiscal/FnArchive.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNArchive, FnService, "Архив ФН", 5);

namespace {
// Models whose FFD version is read from a cell of its own; FFDVersion picks the cell by these.
constexpr int kModelWithFfdInField4 = 19;
constexpr int kModelWithFfdInTable17 = 37;
// The largest int: the spin boxes' ceiling and the cap on the archive progress bar's maximum.
constexpr int kMaxDocument = 2147483647;
// The save dialog's filters and their extensions, in the order of FNArchiveType.
const char* const kArchiveFilters[] = {"Отчет о считывании ФД (*.crpt)", "Отчет о считывании ФД (*.txt)"};
// Indexed by the filter index the save dialog returns, which ExportArchive clamps to 0..1.
const char* const kArchiveExtensions[] = {".crpt", ".txt"};
}  // namespace

TfmFNArchive::TfmFNArchive() {
  TPageBuilder b(this);
  b.Group("grpArchive", QTr("Выгрузка архива ФН (для ЦРПТ)"));
  b.Row();
  FArcFirst = b.Spin("seFirstDocument", QTr("Номер первого ФД:"), 1, kMaxDocument, 1);
  FArcLast = b.Spin("seLastDocument", QTr("Номер последнего ФД:"), 1, kMaxDocument, 1);
  b.Button("btnReadLastDocument", QTr("Прочитать номер последнего ФД"), [this] { ReadLastDocumentNumber(); })
      ->setToolTip("FNGetStatus");
  b.Stretch();
  b.End();
  FMarkingOnly = b.CheckBox("chbMarkingOnly", QTr("Включать только чеки с тегом 1162"));
  b.Row();
  LoopButton(b, "btnExportArchive", QTr("Прочитать и сохранить архив ФН в файл..."), [this] { ExportArchive(); });
  FArcStop = LoopButton(b, "btnStopArchive", QTr("Прервать"), [this] { Abort(); });
  b.End();
  b.Row();
  FArcProgress = b.Progress("pbArchive");
  FArcPercent = b.Label("lblArchivePercent", "0%");
  b.Stretch();
  b.End();
  b.End();
  b.Group("grpNotifications", QTr("Отчет о реализации маркированного товара (ФФД 1.2)"));
  FFirst = b.Edit("edtFirstNotification", QTr("Номер первого увед.:"), nullptr, "1");
  FCount = b.Edit("edtNotificationCount", QTr("Кол-во уведомлений:"), nullptr, "1");
  // Digits only, the empty text included; the values are checked when IntField reads them.
  for (QLineEdit* e : {FFirst, FCount})
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  FAll = b.CheckBox("chbAllNotifications", QTr("Выгрузить все уведомления"));
  FAll->setChecked(true);
  b.Row();
  b.Button("btnQueryNotificationCount", QTr("Запросить кол-во уведомлений"), [this] { QueryNotificationCount(); })
      ->setToolTip("FNBeginReadNotifications");
  LoopButton(b, "btnExportNotifications", QTr("Выгрузить уведомления в файл..."), [this] { ExportNotifications(); });
  FStop = LoopButton(b, "btnStop", QTr("Прервать"), [this] { Abort(); });
  b.End();
  b.Row();
  FProgress = b.Progress("pbProgress");
  FPercent = b.Label("lblPercent", "0%");
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
  // The range fields are usable only while "all notifications" is unchecked.
  connect(FAll, &QCheckBox::toggled, this, [this] { UpdateForm(); });
  UpdateForm();
  ShowLoopState(false);
}

// The worker is stopped and joined before the members it uses are destroyed.
TfmFNArchive::~TfmFNArchive() { StopAndWait(); }

void TfmFNArchive::UpdateForm() {
  FFirst->setEnabled(!FAll->isChecked());
  FCount->setEnabled(!FAll->isChecked());
}

// While running, every button is disabled and then only the stop button of the running phase is
// enabled. For example, in Reading FStop is enabled and FArcStop is not; when not running, both
// are off.
void TfmFNArchive::ShowLoopState(bool running) {
  ForEachButton(this, [running](QPushButton* b) { b->setEnabled(!running); });
  const bool archive = FPhase == EPhase::Archive;
  FStop->setEnabled(running && !archive);
  FArcStop->setEnabled(running && archive);
}

// Archive: done is capped at the range size. From 10 to 19 with 4 read gives total 10 and 40%.
// Notifications: one bar covers reading and confirming, so its maximum is count*2, and in
// Confirming the whole count counts as done. With 5 notifications, 3 read gives 3/10 (30%) and 2
// confirmed gives 7/10 (70%). The max with 1 avoids dividing by zero while FToExport is still 0.
void TfmFNArchive::ShowCounters() {
  if (FPhase == EPhase::Archive) {
    const std::int64_t total = FArcTo - FArcFrom + 1;
    const std::int64_t done = std::min<std::int64_t>(FRepCount, total);
    FArcProgress->setValue(static_cast<int>(done));
    FArcPercent->setText(
        QString::number(std::lround(100.0 * static_cast<double>(done) / static_cast<double>(total))) + "%");
    return;
  }
  const std::int64_t count = FToExport;
  const std::int64_t done = FRepCount + (FPhase == EPhase::Confirming ? count : 0);
  const std::int64_t total = std::max<std::int64_t>(1, count * 2);
  FProgress->setMaximum(static_cast<int>(total));
  FProgress->setValue(static_cast<int>(std::min(done, total)));
  FPercent->setText(QString::number(std::lround(100.0 * static_cast<double>(done) / static_cast<double>(total))) +
                    "%");
}

void TfmFNArchive::ReadLastDocumentNumber() {
  TDriver& d = Driver();
  Check(d.FNGetStatus());
  // Clamped into the spin box range, so an FN with no documents yields 1.
  FArcLast->setValue(static_cast<int>(std::clamp<std::int64_t>(d.get_DocumentNumber(), 1, kMaxDocument)));
}

void TfmFNArchive::ExportArchive() {
  // A second press while a loop runs does nothing.
  if (Exporting()) return;
  bool ready = false;
  // ready becomes true only if the lambda reaches its end. A cancelled dialog, a bad range or a
  // failing Check leaves it false, and no loop starts.
  Run([&] {
    TDriver& d = Driver();
    Check(d.FNGetStatus());
    const std::int64_t first = FArcFirst->value(), last = FArcLast->value();
    const QString proposed = QString::fromStdString(FnArchiveDefaultName(d.get_SerialNumber(), first, last));
    int filter = 0;
    const QString name = dialogs::SaveFileName(this, QTr("Сохранить"),
                                               QTr(kArchiveFilters[0]) + ";;" + QTr(kArchiveFilters[1]), proposed,
                                               &filter);
    if (name.isEmpty()) return;
    // The range is tested only after a file name was chosen.
    if (last < first)
      throw std::runtime_error(Tr("Номер последнего документа не может быть меньше номера первого документа"));
    FArcType = std::clamp(filter, 0, 1);
    // the type's extension, unless the name has it already
    const char* extension = kArchiveExtensions[FArcType];
    // With filter 1, "arc" becomes "arc.txt"; with filter 0, "ARC.CRPT" is kept as is.
    FArcFile = name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
    FArcFrom = first;
    FArcTo = last;
    FArcPercent->setText("0%");
    // The bar's maximum is the range size, capped to what an int holds.
    FArcProgress->setMaximum(static_cast<int>(std::min<std::int64_t>(last - first + 1, kMaxDocument)));
    FArcProgress->setValue(0);
    // The read session is opened here on the GUI thread; the worker then only reads items.
    Check(d.ResetECR());
    Check(d.FNBeginReadArchive());
    ready = true;
  });
  if (!ready) return;
  // FError belongs to the page; it is cleared so a previous run's text is not shown again.
  FError.clear();
  // The phase is set before StartLoop so that ShowCounters and ShowLoopState already see Archive.
  FPhase = EPhase::Archive;
  StartLoop([this](TDriver& d) { ArchivePhase(d); });
  ShowLoopState(true);
}

// A worker's driver call: false, with its result and text kept for the end
// of the loop, when it failed.
bool TfmFNArchive::Succeeded(TDriver& d, int rc) {
  // A zero result needs nothing kept; any other result is stored with the driver's description.
  if (rc == 0) return true;
  FLastResult = rc;
  FError = d.get_ResultCodeDescription();
  return false;
}

void TfmFNArchive::ArchivePhase(TDriver& d) {
  try {
    // Each number is read under the driver lock. The stop flag is tested before each one, so a
    // stop leaves FRepCount below the range size.
    for (std::int64_t number = FArcFrom; number <= FArcTo; ++number) {
      if (FStopFlag) return;
      const TDriver::TLock lock = d.Lock();
      d.put_DocumentNumber(number);
      // A failure ends the worker; FLastResult and FError are left for LoopEnded.
      if (!Succeeded(d, static_cast<int>(d.FNReadArchiveItem()))) return;
      ++FRepCount;
    }
  } catch (const std::exception& e) {
    // An exception leaves only its text, so LoopEnded shows it without a result code.
    FError = e.what();
  }
}

// After a whole read: the driver writes the file.
void TfmFNArchive::SaveArchive() {
  // File name and type come from the export's start, but the marking-only box is read now, at save
  // time.
  Run([&] {
    TDriver& d = Driver();
    d.put_FileName(FArcFile.toStdString());
    d.put_FNArchiveType(FArcType);
    d.put_MarkingOnly(FMarkingOnly->isChecked());
    Check(d.FNSaveArchive());
    dialogs::Message(this, QApplication::applicationName(), QTr("Файл успешно сохранен"));
  });
}

void TfmFNArchive::QueryNotificationCount() {
  TDriver& d = Driver();
  // The fields change only when the call succeeds, since Check throws before them otherwise.
  Check(d.FNBeginReadNotifications());
  FFirst->setText(QString::number(d.get_NotificationNumber()));
  FCount->setText(QString::number(d.get_NotificationCount()));
}

int TfmFNArchive::FFDVersion(TDriver& d) {
  TTableAccess tables = d.Tables();
  const int model = static_cast<int>(d.GetModelID());
  if (model == kModelWithFfdInField4) return static_cast<int>(tables.ReadInt(cell::kCashCoreFfd));
  // Type-2 models other than kModelWithFfdInTable17 use the kCashCoreFfdWrite cell; every other
  // model uses kFfd.
  if (d.IsModelType2() && model != kModelWithFfdInTable17) return static_cast<int>(tables.ReadInt(cell::kCashCoreFfdWrite));
  return static_cast<int>(tables.ReadInt(cell::kFfd));
}

void TfmFNArchive::ExportNotifications() {
  if (Exporting()) return;
  bool ready = false;
  Run([&] {
    // With All set, the fields are ignored and First 1, Count 0 are passed on;
    // NotificationCountToExport turns these into the real count.
    FRange.All = FAll->isChecked();
    FRange.First = FRange.All ? 1 : IntField("edtFirstNotification");
    FRange.Count = FRange.All ? 0 : IntField("edtNotificationCount");
    TDriver& d = Driver();
    TTableAccess tables = d.Tables();
    FFNSerial = Trim(tables.ReadStr(cell::kFnSerial));
    const int ffd = FFDVersion(d);
    const std::string rnm = Trim(tables.ReadStr(cell::kRnm));
    // FArchive is created here before the worker starts; from then on only the worker fills it.
    FArchive = std::make_unique<TFNNotificationArchive>(NotificationArchiveProgramName(ZEL_VERSION), rnm, FFNSerial,
                                                        static_cast<std::uint32_t>(ffd));
    ready = true;
  });
  if (!ready) return;
  FError.clear();
  // Flags left from a previous run are reset before the new worker can set them.
  FNothingToExport = false;
  FToExport = 0;
  FPhase = EPhase::Reading;
  FPercent->setText("0%");
  FProgress->setValue(0);
  StartLoop([this](TDriver& d) { ReadPhase(d); });
  ShowLoopState(true);
}

void TfmFNArchive::ReadPhase(TDriver& d) {
  try {
    std::int64_t first = 0, held = 0;
    {
      const TDriver::TLock lock = d.Lock();
      if (!Succeeded(d, static_cast<int>(d.FNBeginReadNotifications()))) return;
      first = d.get_NotificationNumber();
      held = d.get_NotificationCount();
    }
    // A count of zero or less sets FNothingToExport, which LoopEnded reports as an error.
    const std::int64_t count = NotificationCountToExport(FRange, first, held);
    if (count <= 0) {
      FNothingToExport = true;
      return;
    }
    // Set before the reads, so ShowCounters can size the bar while reading.
    FToExport = count;
    // The callbacks let ReadNotifications read one notification, test for a stop and count
    // progress.
    const int rc = ReadNotifications(
        *FArchive, FRange, count, [&d](TWholeNotification& w) { return d.ReadNotification(w); },
        [this] { return FStopFlag.load(); }, [this] { ++FRepCount; });
    Succeeded(d, rc);
  } catch (const std::exception& e) {
    FError = e.what();
  }
}

// Unlike the archive loop, a stop here throws. The stop thus ends up in FError, and LoopEnded
// shows it as an error and drops the archive.
void TfmFNArchive::ConfirmPhase(TDriver& d) {
  try {
    const TNotifications& list = FArchive->Notifications();
    for (std::size_t i = 0; i < list.Count(); ++i) {
      if (FStopFlag) throw std::runtime_error(Tr("Прервано пользователем"));
      const TNotification& n = list.GetItem(i);
      const TDriver::TLock lock = d.Lock();
      d.put_NotificationNumber(n.Number());
      d.put_CheckSum(n.CRC());
      // A failed confirmation ends the loop; the notifications after it stay unconfirmed.
      if (!Succeeded(d, static_cast<int>(d.FNConfirmNotificationRead()))) return;
      ++FRepCount;
    }
  } catch (const std::exception& e) {
    FError = e.what();
  }
}

void TfmFNArchive::LoopEnded() {
  if (FPhase == EPhase::Archive) ShowCounters();  // the last count, before the phase ends
  // The phase is copied because FPhase is reset next and the branches below still need it.
  const EPhase phase = FPhase;
  FPhase = EPhase::None;
  ShowLoopState(false);
  // Every failure drops the notification archive before the error is shown.
  const auto fail = [this](const std::string& text) {
    FArchive.reset();
    dialogs::ShowError(this, QString::fromStdString(text));
  };
  // How far a stopped phase got: documents read, or notifications read or confirmed.
  const std::int64_t total = phase == EPhase::Archive ? FArcTo - FArcFrom + 1 : FToExport.load();
  // The result line tells how the worker ended: the failed call, or the stop.
  if (FLastResult != 0)
    ShowLoopResult(FLastResult, FError);
  else if (FStopFlag && FRepCount < total)
    ShowLoopResult(0, StoppedText(FRepCount, total));
  // A failed call reads as "Ошибка <code>: <text>"; an exception's text is shown alone.
  if (!FError.empty()) return fail(FLastResult != 0 ? Tr("Ошибка") + " " + std::to_string(FLastResult) + ": " + FError
                                                     : FError);
  if (phase == EPhase::Archive) {
    if (FRepCount == total) SaveArchive();  // stopped: nothing is saved
    return;
  }
  if (phase == EPhase::Reading) {
    // Only reached without FError, so FNothingToExport here means the range held nothing.
    if (FNothingToExport) return fail(Tr("Нет уведомлений для выгрузки"));
    // Nothing read and no error: the archive is dropped without a message.
    if (!FArchive || FArchive->Notifications().Count() == 0) return FArchive.reset();
    const TNotifications& list = FArchive->Notifications();
    // The proposed name is serial_first_last. Serial "123" with notifications 5..9 gives
    // "123_5_9".
    const QString proposed = QString::fromStdString(FFNSerial) + "_" + QString::number(list.GetItem(0).Number()) +
                             "_" + QString::number(list.GetItem(list.Count() - 1).Number());
    QString name = dialogs::SaveFileName(this, QTr("Сохранить"), "*.* (*)", proposed);
    if (name.isEmpty()) return FArchive.reset();
    // ".crpt2" is added only when the name has no suffix; "a.bin" is kept.
    if (QFileInfo(name).suffix().isEmpty()) name += ".crpt2";
    try {
      FArchive->SaveToFile(name.toStdString());
    } catch (const std::exception& e) {
      return fail(e.what());
    }
    const std::int64_t exported = static_cast<std::int64_t>(list.Count());
    // Confirming is started here on the GUI thread, only after the file was saved.
    FPhase = EPhase::Confirming;
    StartLoop([this](TDriver& d) { ConfirmPhase(d); });
    FToExport = exported;  // StartLoop cleared the counters, not this
    ShowLoopState(true);
    return;
  }
  // Reached when Confirming ended with no error: every notification was saved and confirmed.
  FArchive.reset();
  dialogs::Message(this, QApplication::applicationName(), QTr("Файл успешно сохранен"));
}

}  // namespace zel::tb
