/*
 * Page of four edit fields that feed GenerateRNM. The builder lays out a group of edits, then a
 * row of two buttons, and each button reads or writes those edits directly. "Запросить зав. номер"
 * fills the serial field from the register, and "Сгенерировать РНМ" combines number, INN and
 * serial into the result field.
 */
#include "testbench/pages/fnservice/RnmPage.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "fiscal/Rnm.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmRNM, FnService, "РНМ", 6);

namespace {
// Digits and the point, at most `length` characters.
void Digits(QLineEdit* edit, int length) {
  edit->setMaxLength(length);
  // The validator is parented to the edit, so it is deleted with the field; an empty text passes
  // it, so GenerateRNM can be called with empty arguments.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edit));
}

}  // namespace

TfmRNM::TfmRNM() {
  TPageBuilder b(this);
  b.Group("grpRNM", QTr("РНМ"));
  FINN = b.Edit("edtINN", QTr("ИНН (макс. 12 симв.):"));
  Digits(FINN, 12);
  FSerial = b.Edit("edtSerialNumber", QTr("Зав. Номер ККТ (макс 20 симв.):"));
  Digits(FSerial, 20);
  FNumber = b.Edit("edtNumber", QTr("Номер ККТ (макс. 10 симв.):"));
  Digits(FNumber, 10);
  FRNM = b.Edit("edtRNM", QTr("РНМ:"));
  b.End();
  b.Row();
  b.Button("btnReadSerialNumber", QTr("Запросить зав. номер"), [this] {
    TDriver& d = Driver();
    Check(d.ReadSerialNumber());
    // The serial field takes the driver's property as it stands after the read command.
    FSerial->setText(QString::fromStdString(d.get_SerialNumber()));
  });
  b.Button("btnGenerateRNM", QTr("Сгенерировать РНМ"), [this] {
    // The arguments go as number, INN, serial, which is not the order the fields appear on the
    // page.
    FRNM->setText(QString::fromStdString(
        GenerateRNM(FNumber->text().toStdString(), FINN->text().toStdString(), FSerial->text().toStdString())));
  });
  b.End();
}

}  // namespace zel::tb
