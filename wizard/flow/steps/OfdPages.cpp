/*
 * Runs the OFD data step. On entry it fills the template list, settles which FFD applies, greys
 * the fields that do not apply and shows the values from ReadOFDFields. The operator may replace
 * those values from a listed template or a chosen file, or save them as a template. Fields() reads
 * all nine edits trimmed and ShowFields writes them back, so every template action goes through
 * that pair. Next validates and stores the fields; in the OFD link set-up flow it also writes the
 * link to the register and moves to the network type choice, otherwise it moves to the user data
 * page.
 */
#include "wizard/flow/steps/OfdPages.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "driver/Zelvox.h"
#include "qtkit/Dialogs.h"
#include "wizard/flow/core/OFDTemplates.h"
#include "wizard/flow/device/OFDLink.h"
#include "wizard/flow/steps/DataPages.h"
#include "wizard/flow/steps/NetworkPages.h"
#include "wizard/flow/steps/PageKit.h"

namespace zel::wiz {

namespace {

// Qt filter syntax, with entries split by ";;": XML files first, then any file.
const char* const kTemplateFilter = "*.xml (*.xml);;*.* (*)";

// An edit and the caption that names it, enabled (white) or greyed together.
void EnableField(QLineEdit* edit, bool on) {
  // The caption is any label among the parent's children whose buddy is this edit, as AddEdit sets
  // it; an edit without such a label changes alone.
  edit->setEnabled(on);
  for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>())
    if (label->buddy() == edit) label->setEnabled(on);
}

// The save dialog's default extension.
QString WithXmlExtension(const QString& name) { return QFileInfo(name).suffix().isEmpty() ? name + ".xml" : name; }

}  // namespace

TfmOFDParams::TfmOFDParams() : TParamPage("Настройки ОФД") {
  setObjectName("fmOFDParams");
  auto* l = PageLayout(this);
  // One validator is shared by both port edits: it accepts zero to five digits, so an empty field
  // is allowed while typing, and it checks no numeric range.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), this);
  edtOFDServer = AddEdit(this, "edtOFDServer", "Сервер ОФД (URL):");
  edtOFDPort = AddEdit(this, "edtOFDPort", "Порт сервера ОФД:");
  edtOFDPort->setValidator(digits);
  edtOFDName = AddEdit(this, "edtOFDName", "Имя ОФД:");
  edtOFDUrl = AddEdit(this, "edtOFDUrl", "URL ОФД:");
  edtINNOFD = AddEdit(this, "edtINNOFD", "ИНН ОФД:");
  edtTaxOfficeURL = AddEdit(this, "edtTaxOfficeURL", "URL налог. органа:");
  // The KM server and sender e-mail are capped at 64 characters; the other edits keep the default
  // length.
  edtServerKM = AddEdit(this, "edtServerKM", "Сервер КМ:", 64);
  edtPortKM = AddEdit(this, "edtPortKM", "Порт сервера КМ:");
  edtPortKM->setValidator(digits);
  edtSenderEmail = AddEdit(this, "edtSenderEmail", "E-mail отправителя:", 64);
  auto* caption = new QLabel(QTr("Шаблоны:"), this);
  l->addWidget(caption);
  cbTemplate = new QComboBox(this);
  cbTemplate->setObjectName("cbTemplate");
  caption->setBuddy(cbTemplate);
  l->addWidget(cbTemplate);
  auto* row = new QHBoxLayout;
  l->addLayout(row);
  auto* open = new QPushButton(QTr("Открыть шаблон..."), this);
  open->setObjectName("btnOpenTemplate");
  auto* save = new QPushButton(QTr("Сохранить шаблон..."), this);
  save->setObjectName("btnSaveTemplate");
  row->addWidget(open);
  row->addWidget(save);
  // Each button handler runs its work through RunGuarded with this page.
  connect(open, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OpenTemplate(); }); });
  connect(save, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { SaveTemplateAs(); }); });
  // activated fires only on the operator's choice, so the setCurrentIndex(0) in FillTemplateList
  // loads nothing.
  connect(cbTemplate, &QComboBox::activated, this,
          [this](int index) { RunGuarded(this, [this, index] { TemplateChosen(index); }); });
}

// Aggregate initialisation is positional, so this order must match the member order of TOFDFields;
// each value is trimmed of outer spaces.
TOFDFields TfmOFDParams::Fields() const {
  return {Trimmed(edtOFDServer->text()), Trimmed(edtOFDPort->text()),     Trimmed(edtOFDName->text()),
          Trimmed(edtOFDUrl->text()),    Trimmed(edtINNOFD->text()),      Trimmed(edtTaxOfficeURL->text()),
          Trimmed(edtServerKM->text()),  Trimmed(edtPortKM->text()),      Trimmed(edtSenderEmail->text())};
}

// All nine edits are overwritten, including any that are greyed.
void TfmOFDParams::ShowFields(const TOFDFields& f) {
  edtOFDServer->setText(Q(f.OFDServer));
  edtOFDPort->setText(Q(f.OFDPort));
  edtOFDName->setText(Q(f.OFDName));
  edtOFDUrl->setText(Q(f.OFDUrl));
  edtINNOFD->setText(Q(f.INNOFD));
  edtTaxOfficeURL->setText(Q(f.TaxOfficeURL));
  edtServerKM->setText(Q(f.ServerKM));
  edtPortKM->setText(Q(f.PortKM));
  edtSenderEmail->setText(Q(f.SenderEmail));
}

// Item 0 is the placeholder, and item i+1 stands for FFileList[i]; both are cleared first, so a
// refill never leaves stale paths behind.
void TfmOFDParams::FillTemplateList() {
  cbTemplate->clear();
  FFileList.clear();
  cbTemplate->addItem(QTr(kNoTemplateCaption));
  try {
    // If ListTemplates or EnsureTemplateFolder throws, the assignment never happens and FFileList
    // stays empty.
    FFileList = ListTemplates(EnsureTemplateFolder());
  } catch (const ETemplateFile&) {
    // No folder for templates: the list offers none, the fields can still be typed.
  }
  for (const std::string& path : FFileList) cbTemplate->addItem(Q(TemplateCaption(path)));
  cbTemplate->setCurrentIndex(0);
}

// Runs on each visit, so the list and the shown values are rebuilt every time and any template
// chosen earlier is dropped.
void TfmOFDParams::Enter() {
  FillTemplateList();
  const TController& c = Controller();
  const TRegParams& r = c.RegParams;
  TDeviceTables dev(EnsureDriver());
  FFFD = r.FFD;
  // Only the OFD link set-up flow with no FFD chosen asks the register; the guard lives only for
  // this read, not for ReadOFDFields below.
  if (c.IsOFDSettingMode && r.FFD == kNotChosen) {
    TDisconnectGuard guard(dev.Driver());
    FFFD = dev.ReadFFD();
  }
  // The OFD server and port are editable only when OFD is enabled, and the KM fields only when the
  // FFD is kFFD12.
  EnableField(edtOFDServer, r.OFDEnabled);
  EnableField(edtOFDPort, r.OFDEnabled);
  EnableField(edtServerKM, FFFD == kFFD12);
  EnableField(edtPortKM, FFFD == kFFD12);
  // Kept in FDefFields so that picking the placeholder restores exactly what was shown on entry.
  FDefFields = ReadOFDFields(dev, r, r.OFDEnabled, FFFD);
  ShowFields(FDefFields);
}

void TfmOFDParams::TemplateChosen(int index) {
  // With only the placeholder in the list there is nothing to load; a negative index means no
  // item.
  if (cbTemplate->count() <= 1 || index < 0) return;
  if (index == 0) {
    ShowFields(FDefFields);
    return;
  }
  // The list is offset by the placeholder: index 3 gives i = 2, which loads FFileList[2].
  const auto i = static_cast<std::size_t>(index - 1);
  // LoadTemplate also receives the fields now shown; the bound check keeps a stale index from
  // reading past the list.
  if (i < FFileList.size()) ShowFields(LoadTemplate(FFileList[i], Fields()));
}

// Both dialogs start in the template folder, where the list looks.
void TfmOFDParams::OpenTemplate() {
  // Unlike FillTemplateList, this method does not catch ETemplateFile when the folder cannot be
  // provided.
  const QString folder = Q(EnsureTemplateFolder());
  const QString name = dialogs::OpenFileName(this, QTr("Открыть шаблон..."), kTemplateFilter, folder);
  // An empty name means the dialog was cancelled.
  if (name.isEmpty()) return;
  ShowFields(LoadTemplate(S(name), Fields()));
}

void TfmOFDParams::SaveTemplateAs() {
  const QString folder = Q(EnsureTemplateFolder());
  // The trailing slash marks the start path as the folder itself.
  const QString name = dialogs::SaveFileName(this, QTr("Сохранить шаблон..."), kTemplateFilter, folder + "/");
  if (name.isEmpty()) return;
  // A name with no suffix gains one, so "shop" becomes "shop.xml", while "shop.txt" is kept as it
  // is.
  SaveTemplate(S(WithXmlExtension(name)), Fields());
}

void TfmOFDParams::Next() {
  TController& c = Controller();
  // The fields are read once, so the values that are validated are the same ones that are stored
  // and written.
  const TOFDFields f = Fields();
  // The callback shows each question as an OK/Cancel warning with Cancel as the default, and it
  // returns true only for OK.
  ValidateOFDFields(f, c.RegParams.OFDEnabled, FFFD, [this](const std::string& question) {
    return dialogs::Message(this, QTr("Внимание!"), Q(question), dialogs::TIcon::Warning,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
  });
  // Stored in the record before the write, so WriteOFDLink and later pages see the fields just
  // entered.
  StoreOFDFields(f, c.RegParams);
  if (c.IsOFDSettingMode) {
    // This flow has no registration to carry the OFD link: it is written here.
    TDeviceTables dev(EnsureDriver());
    WriteOFDLink(dev, c.RegParams, c.RegParams.OFDEnabled, FFFD);
    GoTo<TfmSelectNetType>();
  } else {
    GoTo<TfmUserParams>();
  }
}

}  // namespace zel::wiz
