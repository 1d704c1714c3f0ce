/*
 * Builds the "Атрибуты чека" page of the FN receipts group, whose buttons send receipt attributes
 * to the fiscal storage through the driver: contacts, correction data, customer details (1256),
 * the operational attribute (1270), industry attributes, up to five cashless payment records
 * (1234) and the internet sign. Each structure is sent in the same order: begin it with TagID 0,
 * add the checked tags under it, then set its number and send it. Driver results go through Check.
 * The controls sit on a content page inside a scroll box, and this class handles the scroll box's
 * mouse wheel itself.
 */
#include "testbench/pages/fnreceipts/CheckAttributesPage.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>

#include "driver/DateTimeConv.h"
#include "fiscal/ReceiptCodes.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/fnreceipts/ReceiptControls.h"
#include "testbench/pages/fnreceipts/ReceiptTags.h"

namespace zel::tb {

// Registers the class as a page of the FnReceipts group under the title "Атрибуты чека".
ZEL_TB_PAGE(TfmFNCheckAttributes, FnReceipts, "Атрибуты чека", 2);

namespace {
// Driver TagType codes; they match the byte, VLN and string entries of kTagTypes.
constexpr int kTagByte = 0, kTagVln = 3, kTagString = 7;

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
// Dates go into string tags as two-digit day, two-digit month and four-digit year, separated by
// dots.
std::string DayText(const QDateEdit* e) { return e->date().toString("dd.MM.yyyy").toStdString(); }
// The time defaults to midnight, so a date alone encodes the start of its day.
double DateTimeOf(const QDate& d, const QTime& t = QTime(0, 0)) {
  return EncodeDateTime({d.day(), d.month(), d.year()}, {t.hour(), t.minute(), t.second()});
}

// A structure with nothing above it: TagID 0, then the begin.
void BeginTop(TDriver& d, int tag) {
  d.put_TagID(0);
  d.BeginSTLVTag(tag);
}

void SendTop(TDriver& d, int tag, bool operation) {
  // The tag number selects which begun structure is sent; only SendPositionIndustry passes
  // operation = true.
  d.put_TagNumber(tag);
  Check(operation ? d.FNSendSTLVTagOperation() : d.FNSendSTLVTag());
}

// The content of the page scrolls; the page itself holds only the scroll box.
class TContent : public TPage {};

}  // namespace

TfmFNCheckAttributes::TfmFNCheckAttributes() {
  // Every control below is built on `content`, which later becomes the scroll area's widget; the
  // page itself gets only the scroll area.
  auto* content = new TContent;
  content->setObjectName("pnlContent");
  TPageBuilder b(content);
  // Row and Group open containers that End closes in reverse order; the contacts and correction
  // groups share this first row.
  b.Row();
  b.Group("grpContacts", QTr("Контакты"));
  b.Edit("edtCustomerEmail", QTr("E-mail (тел.) покупателя:"), "CustomerEmail");
  // The contacts group names driver properties and methods, such as "CustomerEmail" and
  // "FNSendCustomerEmail", rather than handlers of this class.
  b.MethodButton("btnSendCustomerEmail", QTr("Передать e-mail (тел.) покупателя"), "FNSendCustomerEmail");
  b.Edit("edtSenderEmail", QTr("E-mail отправителя:"), "EmailAddress");
  b.MethodButton("btnSendSenderEmail", QTr("Передать e-mail отправителя"), "FNSendSenderEmail");
  b.Edit("edtUserAttributeName", QTr("Наименование доп. реквизита:"), "UserAttributeName");
  b.Edit("edtUserAttributeValue", QTr("Значение доп. реквизита:"), "UserAttributeValue");
  b.MethodButton("btnSendUserAttribute", QTr("Передать доп. реквизит пользователя"), "FNSendUserAttribute");
  b.End();
  b.Group("grpCorrection", QTr("Данные коррекции"));
  // Correction type index 1 is the only one that uses the order number; UpdatePage and
  // SendCorrectionData both rely on this.
  FCorrectionType = b.Combo("cbCorrectionType", QTr("Тип коррекции:"), CorrectionTypeItems());
  FDocNumber = b.Edit("edtDocNumber", QTr("Номер предписания:"), nullptr, "0");
  FDate = b.Date("dtpDate", QTr("Дата корректируемого расчета:"));
  b.Button("btnSendCorrectionData", QTr("Передать данные коррекции"), [this] { SendCorrectionData(); });
  b.End();
  b.End();

  b.Group("grpCustomer", QTr("Сведения о покупателе (1256)"));
  b.Row();
  // Each checkbox decides whether its tag joins the 1256 structure, and its member name carries
  // that tag number.
  FUse1227 = b.CheckBox("chkCustomer", QTr("Покупатель:"));
  FCustomer = b.Edit("edtCustomer", QString());
  FUse1228 = b.CheckBox("chkCustomerINN", QTr("ИНН покупателя:"));
  FCustomerINN = b.Edit("edtCustomerINN", QString());
  b.End();
  b.Row();
  FUse1243 = b.CheckBox("chkCustomerBirthday", QTr("Дата рождения:"));
  FBirthday = b.Date("dtCustomerBirthday", QString());
  FUse1244 = b.CheckBox("chkCustomerOrigin", QTr("Гражданство:"));
  // Citizenship starts as "643"; the status tip asks for a country code of up to three digits.
  FOrigin = b.Edit("edtCustomerOrigin", QString(), nullptr, "643");
  FOrigin->setStatusTip(QTr("Код страны происхождения (до 3-х цифр)"));
  b.End();
  b.Row();
  FUse1245 = b.CheckBox("chkCustomerDocumentType", QTr("Вид документа:"));
  FDocumentType = b.Combo("cbCustomerDocumentType", QString(), {});
  // The list holds kCustomerDocumentTypes; the closed combo stays near 40 characters wide, while
  // its drop-down is at least 1600 pixels wide so that long names fit.
  FillCodes(FDocumentType, kCustomerDocumentTypes);
  FDocumentType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FDocumentType->setMinimumContentsLength(40);
  FDocumentType->view()->setMinimumWidth(1600);
  b.End();
  b.Row();
  FUse1246 = b.CheckBox("chkCustomerDocumentData", QTr("Данные документа:"));
  FDocumentData = b.Edit("edtCustomerDocumentData", QString());
  FUse1254 = b.CheckBox("chkCustomerAddress", QTr("Адрес покупателя:"));
  FAddress = b.Edit("edtCustomerAddress", QString());
  b.End();
  b.Button("btnSendCustomer", QTr("Передать сведения о покупателе"), [this] { SendCustomer(); });
  b.End();

  b.Row();
  b.Group("grpOperation", QTr("Операционный реквизит (1270)"));
  FUseOperationID = b.CheckBox("chkOperationID", QTr("Идентификатор операции:"));
  FOperationID = b.Edit("edtOperationID", QString(), nullptr, "0");
  FUseOperationData = b.CheckBox("chkOperationData", QTr("Данные операции:"));
  FOperationData = b.Edit("edtOperationData", QString());
  FUseOperationDateTime = b.CheckBox("chkOperationDateTime", QTr("Дата и время операции:"));
  FOperationDate = b.Date("dtOperationDate", QString());
  FOperationTime = b.Time("dtOperationTime", QString());
  b.Button("btnSendOperation", QTr("Передать операционный реквизит"), [this] { SendOperation(); });
  b.End();
  b.Group("grpIndustry", QTr("Отраслевой реквизит"));
  FUse1262 = b.CheckBox("chkFOIV", QTr("Идентификатор ФОИВ:"));
  FFOIV = b.Edit("edtFOIV", QString());
  FUse1263 = b.CheckBox("chkIndustryDocDate", QTr("Дата документа основания:"));
  FIndustryDate = b.Date("dtIndustryDocDate", QString());
  FUse1264 = b.CheckBox("chkIndustryDocNumber", QTr("Номер документа основания:"));
  FIndustryDocNumber = b.Edit("edtIndustryDocNumber", QString());
  FUse1265 = b.CheckBox("chkIndustryReqValue", QTr("Значение отраслевого реквизита:"));
  FIndustryValue = b.Edit("edtIndustryReqValue", QString());
  b.Button("btnSendIndustry", QTr("Передать рекв. чека"), [this] { SendIndustry(); });
  b.Button("btnSendPositionIndustry", QTr("Передать рекв. предмета расчета"), [this] { SendPositionIndustry(); });
  b.End();
  b.End();

  b.Group("grpCashless", QTr("Сведения об оплатах безналичными (1234)"));
  // Five identical payment blocks, numbered 1..5 and stored at FCashless[n - 1].
  for (int n = 1; n <= 5; ++n) {
    const std::string s = std::to_string(n);
    TCashlessControls& c = FCashless[n - 1];
    b.Row();
    c.Use = b.CheckBox(("chkCashless" + s).c_str(), QTr(("Оплата безналичными " + s + ":").c_str()));
    // The checkbox carries the Tag property 128 + n and its four edits carry 1024 + n, so block 2
    // gets 130 and 1026.
    c.Use->setProperty("Tag", 128 + n);
    c.Amount = b.Edit(("edtCashlessAmount" + s).c_str(), QTr("Сумма оплаты, руб.:"), nullptr, "0");
    c.Method = b.Edit(("edtCashlessMethod" + s).c_str(), QTr("Признак способа оплаты:"), nullptr, "1");
    c.Ids = b.Edit(("edtCashlessIds" + s).c_str(), QTr("Идентификаторы оплаты:"));
    c.Details = b.Edit(("edtCashlessDetails" + s).c_str(), QTr("Дополнительные сведения:"));
    for (QWidget* w : {static_cast<QWidget*>(c.Amount), static_cast<QWidget*>(c.Method), static_cast<QWidget*>(c.Ids),
                       static_cast<QWidget*>(c.Details)})
      w->setProperty("Tag", 1024 + n);
    b.End();
    // Toggling any block's checkbox reruns UpdateCashless, which enables that block's edits and
    // the send button.
    connect(c.Use, &QCheckBox::toggled, this, [this] { UpdateCashless(); });
  }
  FCashlessButton =
      b.Button("btnSendCashless", QTr("Передать сведения обо всех оплатах по чеку безнал."), [this] { SendCashless(); });
  b.End();
  // The internet-sign button sits outside the cashless group and has no enabling rule.
  b.Button("btnSendInternetSign", QTr("Передать признак расчета в интернет"), [this] { SendInternetSign(); });

  FScroll = new QScrollArea;
  FScroll->setObjectName("sbxContent");
  FScroll->setWidgetResizable(true);
  FScroll->setWidget(content);
  // Wheel events over the viewport go to eventFilter below.
  FScroll->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FScroll);
  // UpdatePage and UpdateCashless run once here so that the first enabling matches the initial
  // control states.
  connect(FCorrectionType, &QComboBox::currentIndexChanged, this, [this] { UpdatePage(); });
  UpdatePage();
  UpdateCashless();
}

void TfmFNCheckAttributes::UpdatePage() { FDocNumber->setEnabled(FCorrectionType->currentIndex() == 1); }

// The wheel moves the scroll box by a tenth of its delta.
bool TfmFNCheckAttributes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FScroll->viewport() && event->type() == QEvent::Wheel) {
    QScrollBar* bar = FScroll->verticalScrollBar();
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // angleDelta is in eighths of a degree, so one standard notch of 120 moves the bar by 12,
    // clamped to its range; returning true keeps the scroll area from scrolling again on the same
    // event.
    bar->setValue(std::clamp(bar->value() - delta / 10, 0, bar->maximum()));
    return true;
  }
  return TPage::eventFilter(watched, event);
}

void TfmFNCheckAttributes::UpdateCashless() {
  // The send button is on when at least one block is checked; each block's edits follow only their
  // own checkbox.
  bool any = false;
  for (const TCashlessControls& c : FCashless) {
    const bool on = c.Use->isChecked();
    any = any || on;
    for (QWidget* w : {static_cast<QWidget*>(c.Amount), static_cast<QWidget*>(c.Method), static_cast<QWidget*>(c.Ids),
                       static_cast<QWidget*>(c.Details)})
      w->setEnabled(on);
  }
  FCashlessButton->setEnabled(any);
}

void TfmFNCheckAttributes::SendCorrectionData() {
  // The combo index itself is sent as the 1173 byte, so the order of the list is the order of the
  // codes.
  const int type = FCorrectionType->currentIndex();
  SendTagByte(1173, type, false);
  // Tag 1179 goes only with type index 1, the case in which UpdatePage enables its field.
  if (type == 1) SendTagString(1179, Text(FDocNumber), false);
  SendTagDate(1178, FDate->date(), false);
}

void TfmFNCheckAttributes::SendCustomer() {
  TDriver& d = Driver();
  // Unchecked fields are left out; with none checked, an empty 1256 structure is still begun and
  // sent.
  BeginTop(d, 1256);
  if (FUse1227->isChecked()) d.AddTagStr(1227, Text(FCustomer));
  if (FUse1228->isChecked()) d.AddTagStr(1228, Text(FCustomerINN));
  if (FUse1243->isChecked()) d.AddTagStr(1243, DayText(FBirthday));
  if (FUse1244->isChecked()) d.AddTagStr(1244, Text(FOrigin));
  // The document kind goes as the decimal text of the selected code, not as a number tag.
  if (FUse1245->isChecked()) d.AddTagStr(1245, std::to_string(SelectedCode(FDocumentType)));
  if (FUse1246->isChecked()) d.AddTagStr(1246, Text(FDocumentData));
  if (FUse1254->isChecked()) d.AddTagStr(1254, Text(FAddress));
  SendTop(d, 1256, false);
}

void TfmFNCheckAttributes::SendOperation() {
  TDriver& d = Driver();
  int id = 0;
  // The id is checked before anything is begun, so a bad value throws with the entered text and
  // leaves no structure open: "256" and "abc" both throw, "7" passes.
  if (FUseOperationID->isChecked()) {
    bool ok = false;
    id = FOperationID->text().trimmed().toInt(&ok);
    if (!ok || id < 0 || id > 255)
      throw std::runtime_error(Tr("Идентификатор операции должен быть от 0 до 255: ") + Text(FOperationID));
  }
  BeginTop(d, 1270);
  // The 0..255 check above makes this narrowing to a byte exact.
  if (FUseOperationID->isChecked()) d.AddTagByte(1271, static_cast<std::uint8_t>(id));
  if (FUseOperationData->isChecked()) d.AddTagStr(1272, Text(FOperationData));
  if (FUseOperationDateTime->isChecked())
    d.AddTagUnixTime(1273, DateTimeOf(FOperationDate->date(), FOperationTime->time()));
  SendTop(d, 1270, false);
}

void TfmFNCheckAttributes::SendIndustry() {
  TDriver& d = Driver();
  // At receipt level the industry attribute is structure 1261, holding 1262..1265 as strings.
  BeginTop(d, 1261);
  if (FUse1262->isChecked()) d.AddTagStr(1262, Text(FFOIV));
  if (FUse1263->isChecked()) d.AddTagStr(1263, DayText(FIndustryDate));
  if (FUse1264->isChecked()) d.AddTagStr(1264, Text(FIndustryDocNumber));
  if (FUse1265->isChecked()) d.AddTagStr(1265, Text(FIndustryValue));
  SendTop(d, 1261, false);
}

// Cash-core models take the four tags in structure 1260; the others each tag by itself.
void TfmFNCheckAttributes::SendPositionIndustry() {
  TDriver& d = Driver();
  // Checkbox and value pairs in the same order as `tags`; the two arrays are matched by index.
  const std::pair<QCheckBox*, std::string> fields[] = {{FUse1262, Text(FFOIV)},
                                                       {FUse1263, DayText(FIndustryDate)},
                                                       {FUse1264, Text(FIndustryDocNumber)},
                                                       {FUse1265, Text(FIndustryValue)}};
  const int tags[] = {1262, 1263, 1264, 1265};
  if (d.CapCashCore()) {
    BeginTop(d, 1260);
    for (int i = 0; i < 4; ++i)
      if (fields[i].first->isChecked()) d.AddTagStr(tags[i], fields[i].second);
    SendTop(d, 1260, true);
    return;
  }
  // Without the cash-core capability each checked tag goes by itself as an operation send, and
  // unchecked ones send nothing.
  for (int i = 0; i < 4; ++i)
    if (fields[i].first->isChecked()) SendTagString(tags[i], fields[i].second, true);
}

// One block for each entry of FCashless, unchecked ones included, in page order; SendCashless
// skips those that are not Enabled.
std::vector<TCashlessBlock> TfmFNCheckAttributes::CashlessBlocks() const {
  std::vector<TCashlessBlock> blocks;
  for (const TCashlessControls& c : FCashless)
    blocks.push_back({c.Use->isChecked(), Text(c.Amount), Text(c.Method), Text(c.Ids), Text(c.Details)});
  return blocks;
}

// Every block is checked first; then each begin and add is checked and the
// first failure ends the action before anything is sent.
void TfmFNCheckAttributes::SendCashless() {
  const std::vector<TCashlessBlock> blocks = CashlessBlocks();
  if (const std::string error = CashlessError(blocks); !error.empty()) {
    dialogs::Message(this, QTr("Ошибка"), QTr("Ошибка в параметрах:") + "\n" + QString::fromStdString(error),
                     dialogs::TIcon::Critical);
    return;
  }
  TDriver& d = Driver();
  // Begins 1234 at the top level; the driver then returns the new structure's id in TagID, and
  // each 1235 block is begun under that id.
  d.put_TagID(0);
  d.put_TagNumber(1234);
  Check(d.FNBeginSTLVTag());
  const std::int64_t top = d.get_TagID();
  for (const TCashlessBlock& block : blocks) {
    if (!block.Enabled) continue;
    d.put_TagID(top);
    d.put_TagNumber(1235);
    Check(d.FNBeginSTLVTag());
    // Each 1235 block's own id is the parent its four tags are added under.
    const std::int64_t inner = d.get_TagID();
    auto add = [&](int tag, int type) {
      d.put_TagID(inner);
      d.put_TagNumber(tag);
      d.put_TagType(type);
      Check(d.FNAddTag());
    };
    // CashlessError has already passed the blocks; the value CashlessKopecks gives for the amount
    // text is sent as decimal text in a 6-byte VLN tag 1082.
    d.put_TagValueVLN(std::to_string(*CashlessKopecks(block.Amount)));
    d.put_TagValueLength(6);
    add(1082, kTagVln);
    // The payment method goes as byte tag 1236, ids and details as string tags 1237 and 1238; all
    // four tags go into every enabled block, empty strings included.
    d.put_TagValueInt(std::stoi(block.Method));
    add(1236, kTagByte);
    d.put_TagValueStr(block.Ids);
    add(1237, kTagString);
    d.put_TagValueStr(block.Details);
    add(1238, kTagString);
  }
  // The finished structure is sent by its number, 1234.
  d.put_TagNumber(1234);
  Check(d.FNSendSTLVTag());
}

// Tag 1125 goes with the system administrator's password; Password is back afterwards in every case.
void TfmFNCheckAttributes::SendInternetSign() {
  TDriver& d = Driver();
  // The destructor puts the saved password back when the method leaves, including when SendTagByte
  // throws.
  struct TRestore {
    TDriver& D;
    std::int64_t Password;
    ~TRestore() { D.put_Password(Password); }
  } restore{d, d.get_Password()};
  d.put_Password(d.get_SysAdminPassword());
  // Tag 1125 is sent as the byte 1 at receipt level.
  SendTagByte(1125, 1, false);
}

}  // namespace zel::tb
