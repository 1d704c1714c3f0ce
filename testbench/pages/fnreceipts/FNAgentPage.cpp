/*
 * Sends agent, payment-agent and supplier tags through the driver in two modes chosen by a radio
 * group. In position mode, agent and supplier data go out as STLV structures 1223 and 1224 with
 * operation-level sends. In document mode, the same values go out one by one as string tags. Each
 * data row is a TField pairing a tag, a "use" box and an edit, and list fields split their text
 * into phone numbers that are each sent separately. The agent sign is a bit mask taken from seven
 * boxes. SendPositionTags always uses position mode, whatever the radio shows.
 */
#include "testbench/pages/fnreceipts/FNAgentPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "fiscal/ReceiptCodes.h"
#include "qtkit/QtText.h"
#include "testbench/core/Controls.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNAgent, FnReceipts, "Агент", 7);

namespace {
// SendTag uses put_TagValueInt for kTagByte and put_TagValueStr for any other type.
constexpr int kTagString = 7, kTagByte = 0;

// Entry i is bit i of AgentSign: for example, "Пл. агент" (index 2) sets 4.
const char* const kAgentBits[7] = {"Банк. пл. агент", "Банк. пл. субагент", "Пл. агент", "Пл. субагент",
                                   "Поверенный", "Комиссионер", "Агент"};

struct TFieldDef {
  int Tag;
  bool List;
  const char* Label;
};
// This order is both the row order on the page and the order in which structure 1223 is filled.
const TFieldDef kAgentFields[] = {
    {1075, true, "Тел. оператора перевода*:"}, {1044, false, "Опер. плат. агента:"},
    {1073, true, "Тел. плат. агента*:"},       {1074, true, "Тел. опер. по приему плат.*:"},
    {1026, false, "Наим. операт. перевода:"},  {1005, false, "Адр. операт. перевода:"},
    {1016, false, "ИНН операт. перевода:"},
};
const TFieldDef kSupplierFields[] = {
    {1171, true, "Тел. поставщика*:"},
    {1225, false, "Наим. поставщика:"},
};

// When operation is true, the tag goes out with FNSendTagOperation; otherwise it goes out with
// FNSendTag.
void SendTag(int tag, int type, std::int64_t intValue, const std::string& text, bool operation) {
  TDriver& d = Driver();
  d.put_TagNumber(tag);
  d.put_TagType(type);
  if (type == kTagByte)
    d.put_TagValueInt(intValue);
  else
    d.put_TagValueStr(text);
  Check(operation ? d.FNSendTagOperation() : d.FNSendTag());
}

}  // namespace

TfmFNAgent::TfmFNAgent() {
  TPageBuilder b(this);
  b.Group("grpAgentSign", QTr("Признак агента"));
  for (int i = 0; i < 7; ++i) {
    const std::string name = "chkAgent" + std::to_string(i);
    FAgent[i] = b.CheckBox(name.c_str(), QTr(kAgentBits[i]));
  }
  b.End();
  // Each row gets a box chkUse<tag>, checked by default, and an edit edt<tag>. The builder is
  // captured by reference, so rows go into whichever group is open when the lambda is called.
  auto field = [&](const TFieldDef& def) {
    const std::string tag = std::to_string(def.Tag);
    b.Row();
    QCheckBox* use = b.CheckBox(("chkUse" + tag).c_str(), QTr(def.Label));
    use->setChecked(true);
    QLineEdit* edit = b.Edit(("edt" + tag).c_str(), QString());
    b.End();
    return TField{def.Tag, def.List, use, edit};
  };
  b.Group("grpAgentData", QTr("Данные агента"));
  for (const TFieldDef& def : kAgentFields) FAgentData.push_back(field(def));
  b.End();
  b.Group("grpSupplierData", QTr("Данные поставщика"));
  for (const TFieldDef& def : kSupplierFields) FSupplierData.push_back(field(def));
  b.Row();
  // Tag 1226 is not in kSupplierFields, so it has its own button and never becomes part of
  // structure 1224.
  FUse1226 = b.CheckBox("chkUse1226", QTr("ИНН поставщика:"));
  FUse1226->setChecked(true);
  FSupplierINN = b.Edit("edtSupplierINN", QString());
  b.End();
  b.End();
  b.Label("lblPhones", QTr("* Можно указать несколько телефонных номеров, разделив их запятой"));
  FMode = b.Radio("rgTagsMode", QTr("Режим"),
                  {QTr("Передавать теги в составе позиции"), QTr("Передавать теги в составе документа")});
  FMode->SetItemIndex(0);
  b.Row();
  b.Button("btnAgentSign", QTr("Передать признак агента"), [this] { SendAgentSign(!DocumentMode()); });
  b.Button("btnAgentData", QTr("Передать данные агента"), [this] { SendAgentData(!DocumentMode()); });
  b.Button("btnSupplierData", QTr("Передать данные поставщика"), [this] { SendSupplierData(!DocumentMode()); });
  FSupplierINNButton = b.Button("btnSupplierINN", QTr("Передать ИНН поставщика"), [this] { SendSupplierINN(); });
  b.End();
  // Each radio button's toggle triggers UpdateView, so a switch may run it more than once; it only
  // sets enabled states.
  for (auto* rb : FMode->findChildren<QRadioButton*>()) connect(rb, &QRadioButton::toggled, this, [this] { UpdateView(); });
  UpdateView();
}

bool TfmFNAgent::DocumentMode() const { return FMode->ItemIndex() == 1; }

// The supplier INN and name belong to a position only.
void TfmFNAgent::UpdateView() {
  const bool position = !DocumentMode();
  FSupplierINN->setEnabled(position);
  FSupplierINNButton->setEnabled(position);
  // Index 1 is tag 1225 because of the kSupplierFields order, so this index must follow that
  // table.
  FSupplierData[1].Use->setEnabled(position);
  FSupplierData[1].Edit->setEnabled(position);
}

// For example, checking "Банк. пл. агент" and "Агент" gives 1 | 64 = 65.
int TfmFNAgent::AgentSign() const {
  int bits = 0;
  for (int i = 0; i < 7; ++i)
    if (FAgent[i]->isChecked()) bits |= 1 << i;
  return bits;
}

std::vector<std::string> TfmFNAgent::ValuesOf(const TField& f) {
  const std::string text = f.Edit->text().toStdString();
  // Splitting is left to SplitPhoneList, and each item it returns is sent as a separate value.
  if (f.List) return SplitPhoneList(text);
  return {text};
}

void TfmFNAgent::SendAgentSign(bool position) {
  // Position mode uses 1222 and document mode uses 1057; both are byte tags, and the operation
  // flag follows the mode.
  SendTag(position ? 1222 : 1057, kTagByte, AgentSign(), {}, position);
}

void TfmFNAgent::SendStructure(int tag, const std::vector<const TField*>& fields) {
  TDriver& d = Driver();
  // TagID is cleared before BeginSTLVTag and the new ID is read back afterwards. That ID is set
  // again before each AddTagStr, and then the structure is sent under its tag number with
  // FNSendSTLVTagOperation.
  d.put_TagID(0);
  d.BeginSTLVTag(tag);
  const std::int64_t id = d.get_TagID();
  for (const TField* f : fields)
    for (const std::string& v : ValuesOf(*f)) {
      d.put_TagID(id);
      d.AddTagStr(f->Tag, v);
    }
  d.put_TagNumber(tag);
  Check(d.FNSendSTLVTagOperation());
}

void TfmFNAgent::SendAgentData(bool position) {
  std::vector<const TField*> checked;
  for (const TField& f : FAgentData)
    if (f.Use->isChecked()) checked.push_back(&f);
  // With no box checked nothing is sent, not even an empty structure.
  if (checked.empty()) return;
  if (position) {
    SendStructure(1223, checked);
    return;
  }
  for (const TField* f : checked)
    for (const std::string& v : ValuesOf(*f)) SendTag(f->Tag, kTagString, 0, v, false);
}

void TfmFNAgent::SendSupplierData(bool position) {
  std::vector<const TField*> checked;
  for (const TField& f : FSupplierData)
    if (f.Use->isChecked()) checked.push_back(&f);
  if (checked.empty()) return;
  if (position) {
    SendStructure(1224, checked);
    return;
  }
  // Document mode sends only the 1171 phones, so a checked 1225 is skipped, and if only 1225 is
  // checked nothing is sent.
  if (!FSupplierData[0].Use->isChecked()) return;
  for (const std::string& v : ValuesOf(FSupplierData[0])) SendTag(1171, kTagString, 0, v, false);
}

void TfmFNAgent::SendSupplierINN() {
  // This is always an operation send, whatever the mode, and its button is disabled in document
  // mode.
  if (FUse1226->isChecked()) SendTag(1226, kTagString, 0, FSupplierINN->text().toStdString(), true);
}

// The fixed order is sign, agent data, supplier INN, then supplier data.
void TfmFNAgent::SendPositionTags() {
  SendAgentSign(true);
  SendAgentData(true);
  SendSupplierINN();
  SendSupplierData(true);
}

}  // namespace zel::tb
