/*
 * Reads, lists and writes the operator's OFD templates: XML files in a folder under the writable
 * shared data location, each holding the nine OFD fields as child elements of one OFDParams
 * element. The kElements table drives both ParseTemplate and SaveTemplate, so element names, their
 * order in a saved file and the fields they fill come from one place. LoadTemplate only reads the
 * bytes and hands them to ParseTemplate. Every failure surfaces as ETemplateFile with a translated
 * message built by Message.
 */
#include "wizard/flow/core/OFDTemplates.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "common/Translate.h"

namespace zel::wiz {

const char* const kNoTemplateCaption = "--Выбрать шаблон--";

namespace {

const char* const kRoot = "OFDParams";
const char* const kPreferred = "ЯРУС (ОФД-Я)";

// Element names in document order and the field each holds.
struct TElement {
  const char* name;
  // Pointer to the TOFDFields member the element fills. A field added to TOFDFields is neither
  // saved nor loaded until it gets an entry here.
  std::string TOFDFields::*field;
};
constexpr TElement kElements[] = {
    {"OFDServer", &TOFDFields::OFDServer}, {"OFDPort", &TOFDFields::OFDPort},
    {"OFDName", &TOFDFields::OFDName},     {"OFDUrl", &TOFDFields::OFDUrl},
    {"INNOFD", &TOFDFields::INNOFD},       {"TaxOfficeURL", &TOFDFields::TaxOfficeURL},
    {"ServerKM", &TOFDFields::ServerKM},   {"PortKM", &TOFDFields::PortKM},
    {"SenderEmail", &TOFDFields::SenderEmail},
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Message(const char* msgid, const std::string& path, const QString& detail) {
  // The translated lead text is joined directly to the path, so each msgid ends in a space. The
  // detail follows after ": " only when it is non-empty.
  return Tr(msgid) + path + (detail.isEmpty() ? std::string() : ": " + detail.toStdString());
}

}  // namespace

std::string TemplateFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(base).filePath("Veltrona/Tamarex/Templates").toStdString();
}

std::string EnsureTemplateFolder(const std::string& folder) {
  if (QDir(Q(folder)).exists()) return folder;
  // mkpath also creates any missing parent folders.
  if (!QDir().mkpath(Q(folder))) throw ETemplateFile(Message("Не удается создать папку ", folder, {}));
  return folder;
}

std::vector<std::string> ListTemplates(const std::string& folder) {
  const QFileInfoList files =
      QDir(Q(folder)).entryInfoList({"*.xml"}, QDir::Files | QDir::Readable, QDir::Name);
  std::vector<std::string> out;
  for (const QFileInfo& f : files) out.push_back(f.absoluteFilePath().toStdString());
  // Searching from the back finds the last name-sorted path that contains kPreferred. Rotating the
  // range from the start to that element brings it to the front while the others keep their order,
  // e.g. a, b, X, c becomes X, a, b, c.
  auto last = std::find_if(out.rbegin(), out.rend(), [](const std::string& p) {
    return p.find(kPreferred) != std::string::npos;
  });
  if (last != out.rend()) std::rotate(out.begin(), std::prev(last.base()), last.base());
  return out;
}

std::string TemplateCaption(const std::string& path) { return QFileInfo(Q(path)).completeBaseName().toStdString(); }

TOFDFields LoadTemplate(const std::string& path, const TOFDFields& current) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly))
    throw ETemplateFile(Message("Не удается открыть файл ", path, file.errorString()));
  return ParseTemplate(file.readAll().toStdString(), path, current);
}

TOFDFields ParseTemplate(const std::string& bytes, const std::string& name, const TOFDFields& current) {
  QDomDocument doc;
  QString error;
  int line = 0, column = 0;
  if (!doc.setContent(QByteArray::fromStdString(bytes), &error, &line, &column))
    throw ETemplateFile(Message("Ошибка XML в файле ", name,
                                QString("%1 (%2:%3)").arg(error).arg(line).arg(column)));
  QDomElement root = doc.documentElement();
  // When the document element is something else, the first OFDParams anywhere in the document is
  // used. With none, the element is null and the function returns current.
  if (root.tagName() != kRoot) root = doc.elementsByTagName(kRoot).item(0).toElement();
  if (root.isNull()) return current;
  TOFDFields out;
  // A missing element reads as empty text, so the result replaces every field, not only those the
  // template holds.
  for (const auto& e : kElements) out.*e.field = root.firstChildElement(e.name).text().toStdString();
  return out;
}

void SaveTemplate(const std::string& path, const TOFDFields& fields) {
  QDomDocument doc;
  doc.appendChild(doc.createProcessingInstruction("xml", R"(version="1.0" encoding="UTF-8")"));
  QDomElement root = doc.createElement(kRoot);
  doc.appendChild(root);
  for (const auto& e : kElements) {
    QDomElement el = doc.createElement(e.name);
    el.appendChild(doc.createTextNode(Q(fields.*e.field)));
    root.appendChild(el);
  }
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves any previous template in place.
  QSaveFile file(Q(path));
  if (!file.open(QIODevice::WriteOnly))
    throw ETemplateFile(Message("Не удается записать файл ", path, file.errorString()));
  file.write(doc.toByteArray(2));
  if (!file.commit()) throw ETemplateFile(Message("Не удается записать файл ", path, file.errorString()));
}

}  // namespace zel::wiz
