/*
 * Builds the "КТ 2" page and turns its buttons into marking commands on the shared driver. Each
 * action clears the result memo, fills driver properties from the inputs and runs one command
 * through Check. It then prints the output properties with their text decodings. CheckItemBarcode
 * collects the planned status, the extra quantity tags from AdditionalTlv, the OSU sign and the
 * code from SetCode. Notifications are read one block at a time or whole; a whole read fills the
 * number and CRC that ConfirmNotificationRead sends.
 */
#include "testbench/pages/fnreceipts/MarkingPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

#include "common/Hex.h"
#include "driver/DateTimeConv.h"
#include "fiscal/Gs1Parser.h"
#include "fiscal/GsMarks.h"
#include "fiscal/MarkingCodeTables.h"
#include "fiscal/ReceiptCodes.h"
#include "fiscal/NotificationRead.h"
#include "qtkit/QtText.h"
#include "testbench/core/Controls.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/fnreceipts/GsCodeMemo.h"
#include "testbench/core/shared/KMExchangeStatus.h"
#include "testbench/core/shared/MarkingInputs.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNKTN2, FnReceipts, "КТ 2", 6);

namespace {

// Tag numbers for the measure unit, the quantity and the fraction structure, which holds the
// numerator and denominator. Below them are the TagType values that AdditionalTlv puts with these
// tags.
constexpr int kTagMeasureUnit = 2108, kTagQuantity = 1023, kTagFraction = 1291, kTagNumerator = 1293,
              kTagDenominator = 1294;
constexpr int kTypeByte = 0, kTypeVln = 3, kTypeStlv = 8, kTypeFvln = 11;
// KMServerErrorCode values that AddCheckBlock branches on. 0 prints the check result and the
// server tags; 32 prints the refusal reason.
constexpr int kServerOk = 0, kServerRefused = 32;

// A signed sample for the virtual register; the separators as the memo shows them.
constexpr const char* kSampleCode =
    "0104601234567893215Ab!Cd+efgh12<0x1D>91EE06<0x1D>92AD21k0YtmZmI8ZLdV4NQr2t5f0yO1G3pLxYqXw9HbJcE";

std::string N(std::int64_t v) { return std::to_string(v); }
// Gives the number followed by its decoded text: VT(32, "x") gives "32, x".
std::string VT(std::int64_t v, const std::string& text) { return N(v) + ", " + text; }
}  // namespace

TfmFNKTN2::TfmFNKTN2() {
  TPageBuilder b(this);
  b.Group("grpCheck", QTr("Проверка кода маркировки"));
  b.Row();
  QStringList statuses, units;
  for (const char* s : kItemStatuses) statuses << QTr(s);
  for (const auto& u : kMeasureUnits) units << QTr(u.Text);
  FItemStatus = b.Combo("cbItemStatus", QTr("Планируемый статус товара:"), statuses);
  FMeasureUnit = b.Combo("cbMeasureUnit", QTr("Мера количества:"), units);
  b.End();
  b.Row();
  FQuantity = b.Edit("edtQuantity", QTr("Количество:"), nullptr, "1");
  FFractional = b.CheckBox("chbFractional", QTr("Дробное кол-во (ФФД 1.2):"));
  FNumerator = b.Edit("edtNumerator", QTr("Числитель:"), nullptr, "1");
  FDenominator = b.Edit("edtDenominator", QTr("Знаменатель:"), nullptr, "2");
  b.End();
  b.Row();
  FOSU = b.CheckBox("chbOSU", QTr("Признак ОСУ"));
  FExtractGTIN = b.CheckBox("chbExtractGTIN", QTr("Выделять КТ из КМ"));
  FCodeMode = b.Radio("rgCodeMode", QTr("Код маркировки"),
                      {QTr("Интерпретировать как ASCII"), QTr("Интерпретировать как HEX")});
  b.End();
  // The sample holds marks, not raw GS, so filling the memo before InstallGsMarks needs no
  // rewrite.
  FCode = b.Memo("memCode", false);
  FCode->setPlainText(kSampleCode);
  FCode->setMaximumHeight(80);
  InstallGsMarks(FCode);
  b.Row();
  b.Button("btnCheckItemBarcode", QTr("Проверить код маркировки"), [this] { CheckItemBarcode(); });
  b.Button("btnAcceptMarkingCode", QTr("Принять КМ"), [this] { AcceptCode(); });
  b.Button("btnDeclineMarkingCode", QTr("Отвергнуть КМ"), [this] { DeclineCode(); });
  b.Button("btnSendItemBarcode", QTr("Передать и распознать КТ"), [this] { SendItemBarcode(); });
  b.End();
  b.Row();
  b.Button("btnKMServerExchangeStatus", QTr("Получить сост. передачи увед."), [this] { ExchangeStatus(); });
  b.Button("btnMarkingCodeWorkStatus", QTr("Запрос статуса по работе с КМ"), [this] { WorkStatus(); });
  b.Button("btnMarkingClearBuffer", QTr("Очистить рез-ты проверок КМ"), [this] { ClearBuffer(); });
  b.End();
  b.End();
  b.Group("grpNotifications", QTr("Уведомления о реализации"));
  b.Row();
  b.Button("btnBeginReadNotifications", QTr("Начать чтение уведомлений"), [this] { BeginReadNotifications(); });
  b.Button("btnReadNotificationBlock", QTr("Прочитать блок уведомления"), [this] { ReadNotificationBlock(); });
  b.Button("btnReadNotification", QTr("Прочитать уведомление"), [this] { ReadNotification(); });
  b.End();
  b.Row();
  FNotificationNumber = b.Edit("edtNotificationNumber", QTr("Номер уведомления:"), nullptr, "0");
  FCheckSum = b.Edit("edtCheckSum", QTr("CRC:"), nullptr, "0");
  b.Button("btnConfirmNotificationRead", QTr("Подтвердить выгрузку"), [this] { ConfirmNotificationRead(); });
  b.End();
  b.Label("lblArchive", QTr("Выгрузка всех уведомлений в файл: страница \"Архив ФН\""));
  b.End();
  FResult = b.Memo("memResult");

  // UpdateForm runs once at the end so the enabled state matches the initial choices before any
  // signal fires.
  for (QCheckBox* box : {FFractional, FOSU}) connect(box, &QCheckBox::toggled, this, [this] { UpdateForm(); });
  connect(FItemStatus, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
  UpdateForm();
}

void TfmFNKTN2::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  UpdateForm();
}

void TfmFNKTN2::UpdateForm() {
  const int status = ItemStatus();
  // Statuses are index + 1, so the 2nd, 4th and 6th entries (statuses 2, 4, 6) enable the measure
  // inputs. The fractional box then switches between the quantity edit and the
  // numerator/denominator pair.
  const bool measured = status == 2 || status == 4 || status == 6;
  FMeasureUnit->setEnabled(measured);
  FQuantity->setEnabled(measured && !FFractional->isChecked());
  FNumerator->setEnabled(measured && FFractional->isChecked());
  FDenominator->setEnabled(measured && FFractional->isChecked());
  FExtractGTIN->setEnabled(FOSU->isChecked());
  // Unticking OSU also unticks GTIN extraction, so no hidden tick is kept. SendItemBarcode still
  // tests both boxes.
  if (!FOSU->isChecked()) FExtractGTIN->setChecked(false);
}

// With no selection the index is −1, giving status 0. Neither UpdateForm nor AdditionalTlv treats
// 0 as measured.
int TfmFNKTN2::ItemStatus() const { return FItemStatus->currentIndex() + 1; }

void TfmFNKTN2::Clear() { FResult->clear(); }
void TfmFNKTN2::Add(const std::string& line) { FResult->appendPlainText(QString::fromStdString(line)); }
void TfmFNKTN2::AddLines(const std::string& text) {
  // Multi-line decodings are split so each line becomes its own memo line.
  for (const QString& line : QString::fromStdString(text).split('\n')) FResult->appendPlainText(line);
}

// Tags 2108 and 1023 (or the fraction 1291) for a measured position being sold
// or returned in part; each driver call is checked before the next one.
std::string TfmFNKTN2::AdditionalTlv() {
  const int status = ItemStatus();
  // Only statuses 2 and 4 get tags. Any other status returns an empty string, which
  // CheckItemBarcode sends as an empty TLVDataHex.
  if (status != 2 && status != 4) return {};
  TDriver& d = Driver();
  std::string tlv;
  // GetTagAsTLV encodes the current tag number, type and value into TLVDataHex. The hex pieces are
  // appended in order: measure unit, quantity, then the fraction.
  auto encode = [&d, &tlv] {
    Check(d.GetTagAsTLV());
    tlv += d.get_TLVDataHex();
  };
  d.put_TagNumber(kTagMeasureUnit);
  d.put_TagType(kTypeByte);
  d.put_TagValueInt(MeasureUnitCode(FMeasureUnit->currentIndex()));
  encode();
  d.put_TagNumber(kTagQuantity);
  d.put_TagType(kTypeFvln);
  // With a fraction, the quantity tag carries 1 and the actual share goes into tag 1291.
  d.put_TagValueFVLND(FFractional->isChecked() ? 1.0 : NumberOf(FQuantity, "Количество"));
  encode();
  if (FFractional->isChecked()) {
    d.put_TagID(0);
    d.put_TagNumber(kTagFraction);
    d.put_TagType(kTypeStlv);
    // FNBeginSTLVTag opens the structure, and the two FNAddTag calls add the numerator and
    // denominator as trimmed VLN strings. Number and type are set back to 1291 before encode, so
    // GetTagAsTLV encodes the whole structure.
    Check(d.FNBeginSTLVTag());
    d.put_TagNumber(kTagNumerator);
    d.put_TagType(kTypeVln);
    d.put_TagValueVLN(FNumerator->text().trimmed().toStdString());
    Check(d.FNAddTag());
    d.put_TagNumber(kTagDenominator);
    d.put_TagType(kTypeVln);
    d.put_TagValueVLN(FDenominator->text().trimmed().toStdString());
    Check(d.FNAddTag());
    d.put_TagNumber(kTagFraction);
    d.put_TagType(kTypeStlv);
    encode();
  }
  return tlv;
}

// The memo's code as BarcodeHex (HEX mode) or BarCode with its GS marks turned back.
void TfmFNKTN2::SetCode() {
  TDriver& d = Driver();
  const std::string code = CodeText(FCode);
  if (FCodeMode->ItemIndex() == 1) {
    d.put_BarcodeHex(code);
  } else {
    // BarcodeHex is emptied so no hex value from an earlier HEX-mode call stays beside BarCode.
    // GsMarksToGs turns the memo's marks back into GS characters.
    d.put_BarcodeHex("");
    d.put_BarCode(GsMarksToGs(code));
  }
}

void TfmFNKTN2::CheckItemBarcode() {
  Clear();
  TDriver& d = Driver();
  d.put_ItemStatus(ItemStatus());
  // Each encode in AdditionalTlv leaves only a single tag in TLVDataHex. The collected string is
  // therefore written back after AdditionalTlv returns.
  d.put_TLVDataHex("");
  const std::string tlv = AdditionalTlv();
  d.put_TLVDataHex(tlv);
  d.put_MCCheckWithOSU(FOSU->isChecked());
  SetCode();
  Check(d.FNCheckItemBarcode());
  AddCheckBlock(false);
}

void TfmFNKTN2::AddCheckBlock(bool afterSend) {
  const TDriver& d = Driver();
  // A local result of −1 means there is no check to show. A KMServerErrorCode of −1 means there
  // was no online part, so only the local lines are printed.
  if (d.get_CheckItemLocalResult() == -1) return;
  Add(Tr("Статус локальной проверки    : ") + N(d.get_CheckItemLocalResult()));
  AddLines(CheckItemLocalResultToStr(d.get_CheckItemLocalResult()));
  Add(Tr("Результат локальной проверки : ") +
      VT(d.get_CheckItemLocalError(), CheckItemLocalErrorToStr(d.get_CheckItemLocalError())));
  Add(Tr("Распознанный тип КМ          : ") + VT(d.get_MarkingType2(), MarkingTypeToStr2(d.get_MarkingType2())));
  const std::int64_t code = d.get_KMServerErrorCode();
  if (code == -1) return;
  Add(Tr("Код ответа ФН на команду онлайн-проверки: ") + VT(code, KMServerErrorCodeToStr(code)));
  const std::int64_t status = d.get_KMServerCheckingStatus();
  // Other server codes print only their code line. afterSend only changes the label padding.
  if (code == kServerOk) {
    Add(Tr("Результат проверки КМ        : ") + N(status));
    AddLines(KMServerCheckingStatusToStr(status));
    Add(Tr("Реквизиты ответа сервера     : ") + d.get_TLVDataHex());
  } else if (code == kServerRefused) {
    Add(Tr(afterSend ? "Причина ошибки               : " : "Причина ошибки             : ") +
        VT(status, ReasonErrorToStr(status)));
  }
}

void TfmFNKTN2::AddSavedResult() {
  const std::int64_t status = Driver().get_KMServerCheckingStatus();
  Add(Tr("Сохраненный результат проверки КМ: ") + N(status));
  AddLines(KMServerCheckingStatusToStr(status));
}

void TfmFNKTN2::AcceptCode() {
  Clear();
  // After accepting or declining, KMServerCheckingStatus is printed as the saved result.
  Check(Driver().FNAcceptMakringCode());
  AddSavedResult();
}

void TfmFNKTN2::DeclineCode() {
  Clear();
  Check(Driver().FNDeclineMarkingCode());
  AddSavedResult();
}

void TfmFNKTN2::SendItemBarcode() {
  Clear();
  TDriver& d = Driver();
  d.put_MCOSUSign(FOSU->isChecked());
  SetCode();
  // Both boxes must be ticked. GetGTIN reads the code as SetCode put it; if it throws or yields
  // nothing, the full code is sent.
  if (FOSU->isChecked() && FExtractGTIN->isChecked()) {
    std::string gtin;
    try {
      gtin = GetGTIN(d.get_BarCode());
    } catch (const std::exception&) {
      gtin.clear();
    }
    if (!gtin.empty()) d.put_BarCode(gtin);
  }
  // Here a non-zero result is not passed to Check; the action ends with nothing printed.
  if (d.FNSendItemBarcode() != 0) return;
  Add(Tr("Распознанный тип КТ: ") + MarkingTypeToStr(d.get_MarkingType(), d.get_MarkingTypeEx()));
  AddCheckBlock(true);
}

void TfmFNKTN2::ExchangeStatus() {
  Clear();
  TDriver& d = Driver();
  Check(d.FNGetKMServerExchangeStatus());
  for (const std::string& line : KMExchangeStatusLines(d)) Add(line);
}

void TfmFNKTN2::WorkStatus() {
  Clear();
  TDriver& d = Driver();
  Check(d.FNGetMarkingCodeWorkStatus());
  Add(Tr("Состояние проверки КМ               : ") + VT(d.get_MCCheckStatus(), MCCheckStatusToStr(d.get_MCCheckStatus())));
  Add(Tr("Сост. по форм. уведомления          : ") +
      VT(d.get_MCNotificationStatus(), MCNotificationStatusToStr(d.get_MCNotificationStatus())));
  // The command flags and the counts are printed as bare numbers, without decoding.
  Add(Tr("Флаги разрешения команд работы с КМ : ") + N(d.get_MCCommandFlags()));
  Add(Tr("Кол-во сохр. результатов проверки КМ: ") + N(d.get_MCCheckResultSavedCount()));
  Add(Tr("Кол-во КМ, вкл. в уведомление о реализации: ") + N(d.get_MCRealizationCount()));
  Add(Tr("Заполнение области хранения уведомлений   : ") +
      VT(d.get_MCStorageSize(), MCStorageSizeToStr(d.get_MCStorageSize())));
  Add(Tr("Количество уведомлений в очереди: ") + N(d.get_MessageCount()));
}

void TfmFNKTN2::ClearBuffer() {
  Clear();
  Check(Driver().FNMarkingClearBuffer());
}

void TfmFNKTN2::BeginReadNotifications() {
  Clear();
  TDriver& d = Driver();
  Check(d.FNBeginReadNotifications());
  Add(Tr("Количество уведомлений    : ") + N(d.get_NotificationCount()));
  Add(Tr("Номер первого уведомления : ") + N(d.get_NotificationNumber()));
  Add(Tr("Размер первого уведомления: ") + N(d.get_NotificationSize()));
}

void TfmFNKTN2::ReadNotificationBlock() {
  Clear();
  TDriver& d = Driver();
  Check(d.FNReadNotificationBlock());
  Add(Tr("Номер текущего уведомления   : ") + N(d.get_NotificationNumber()));
  Add(Tr("Смещение текущего уведомления: ") + N(d.get_DataOffset()));
  Add(Tr("Размер текущего уведомления  : ") + N(d.get_NotificationSize()));
  Add(Tr("Блок данных                  : "));
  // The block's bytes are printed as hex on a line of their own.
  Add(StrToHex(d.get_DataBlock()));
}

void TfmFNKTN2::ReadNotification() {
  Clear();
  TDriver& d = Driver();
  TWholeNotification n;
  const int result = ReadWholeNotification(
      [&d](TNotificationBlockRead& block) {
        const int r = d.FNReadNotificationBlock();
        if (r != 0) return r;
        block.Number = static_cast<std::uint32_t>(d.get_NotificationNumber());
        block.Offset = static_cast<std::size_t>(d.get_DataOffset());
        block.Size = static_cast<std::size_t>(d.get_NotificationSize());
        const std::string data = d.get_DataBlock();
        block.Data.assign(data.begin(), data.end());
        return 0;
      },
      n);
  Check(result);
  Add(Tr("Уведомление: ") + N(n.Number));
  Add(Tr("CRC: ") + N(n.CRC));
  Add(Tr("Данные:"));
  Add(BytesToHex(n.Data));
  // The number and CRC go into the confirm edits, so ConfirmNotificationRead can follow directly.
  FNotificationNumber->setText(QString::number(n.Number));
  FCheckSum->setText(QString::number(n.CRC));
}

void TfmFNKTN2::ConfirmNotificationRead() {
  Clear();
  TDriver& d = Driver();
  d.put_NotificationNumber(static_cast<std::int64_t>(NumberOf(FNotificationNumber, "Номер уведомления")));
  d.put_CheckSum(static_cast<std::int64_t>(NumberOf(FCheckSum, "CRC")));
  Check(d.FNConfirmNotificationRead());
}

}  // namespace zel::tb
