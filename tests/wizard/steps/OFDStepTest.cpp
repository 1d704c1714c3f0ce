// OFD step data: template files, the template folder, and the checks of "Далее".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "tests/support/Files.h"
#include "tests/support/TempConfig.h"
#include "wizard/flow/core/OFDParams.h"
#include "wizard/flow/core/OFDTemplates.h"

namespace zel::wiz {
namespace {

using test::ReadFile;
using test::WriteFile;

// The name holds a quote, an ampersand and angle brackets, so the XML round trip only passes if
// they come back unchanged; the INN is one ValidateOFDFields accepts.
TOFDFields Sample() {
  return {"ofd.example", "7790", "ООО \"Тест & <Ко>\"", "www.ofd.example", "7701234560", "www.nalog.gov.ru",
          "km.example", "7791", "box@ofd.example"};
}

// The round trip must give every field back; the file must then start with the UTF-8 declaration.
TEST(OFDTemplate, SaveThenLoadGivesEveryFieldBackAndWritesTheDocumentShape) {
  test::TempDir dir;
  const std::string path = dir / "Тест.xml";
  SaveTemplate(path, Sample());
  EXPECT_EQ(LoadTemplate(path, {}), Sample());
  const std::string xml = ReadFile(path);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
  const char* order[] = {"<OFDParams>", "<OFDServer>", "<OFDPort>", "<OFDName>", "<OFDUrl>", "<INNOFD>",
                         "<TaxOfficeURL>", "<ServerKM>", "<PortKM>", "<SenderEmail>"};
  // Each tag is searched from where the previous one was found, so a tag out of order is not
  // found.
  std::size_t at = 0;
  for (const char* tag : order) {
    const std::size_t next = xml.find(tag, at);
    ASSERT_NE(next, std::string::npos) << tag << " missing or out of order";
    at = next;
  }
  EXPECT_NE(xml.find("\n  <OFDServer>"), std::string::npos) << "elements are indented";
}

// Elements absent from a file come back empty, not kept from the base record passed in.
TEST(OFDTemplate, MissingElementsClearTheirFieldsAndAFileWithoutTheRootChangesNothing) {
  test::TempDir dir;
  WriteFile(dir / "a.xml", "<?xml version=\"1.0\"?><OFDParams><OFDName>Имя</OFDName><OFDPort>1</OFDPort></OFDParams>");
  TOFDFields got = LoadTemplate(dir / "a.xml", Sample());
  EXPECT_EQ(got.OFDName, "Имя");
  EXPECT_EQ(got.OFDPort, "1");
  EXPECT_EQ(got.ServerKM, "");
  EXPECT_EQ(got.PortKM, "");
  EXPECT_EQ(got.SenderEmail, "");

  // Without the OFDParams root the base record is returned as it was.
  WriteFile(dir / "b.xml", "<?xml version=\"1.0\"?><Other><OFDName>x</OFDName></Other>");
  EXPECT_EQ(LoadTemplate(dir / "b.xml", Sample()), Sample());
}

// A malformed file and a missing one both throw ETemplateFile whose text contains the path.
TEST(OFDTemplate, UnreadableOrMalformedFilesRaiseAndNameTheFile) {
  test::TempDir dir;
  WriteFile(dir / "bad.xml", "<OFDParams><OFDName>x</OFDParams>");
  for (const std::string& path : {dir / "bad.xml", dir / "missing.xml"}) {
    try {
      LoadTemplate(path, Sample());
      ADD_FAILURE() << path;
    } catch (const ETemplateFile& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // Saving into a folder that does not exist also throws ETemplateFile.
  EXPECT_THROW(SaveTemplate(dir / "no/such/folder/t.xml", Sample()), ETemplateFile);
}

// An absent folder gives an empty list. Only files ending in .xml count: notes.txt and the
// directory sub.xml are left out. The preferred operator comes first, the rest follow
// alphabetically.
TEST(OFDTemplateFolder, ListPutsThePreferredOperatorFirstAndIgnoresOtherFiles) {
  test::TempDir dir;
  EXPECT_TRUE(ListTemplates(dir / "absent").empty());
  for (const char* name : {"Alpha.xml", "ЯРУС (ОФД-Я).xml", "Beta.xml", "notes.txt"}) WriteFile(dir / name, "<OFDParams/>");
  std::filesystem::create_directory(dir / "sub.xml");
  std::vector<std::string> captions;
  for (const auto& p : ListTemplates(dir.Path())) captions.push_back(TemplateCaption(p));
  EXPECT_EQ(captions, (std::vector<std::string>{"ЯРУС (ОФД-Я)", "Alpha", "Beta"}));
}

TEST(OFDTemplateFolder, LivesUnderSharedDataAndHoldsOnlyWhatTheOperatorSaved) {
  test::TempDir home;
  // XDG_DATA_HOME is swapped only around TemplateFolder and restored, or unset if it was unset,
  // before any assertion can stop the test.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  const std::string folder = TemplateFolder();
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folder, home / "Veltrona/Tamarex/Templates");

  // EnsureTemplateFolder creates the folder and returns its path; the wizard puts no template of
  // its own into it.
  EXPECT_EQ(EnsureTemplateFolder(folder), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(ListTemplates(folder).empty()) << "no template of the wizard's own";
  SaveTemplate(folder + "/Мой ОФД.xml", Sample());
  // A second call keeps the operator's file and adds nothing.
  EnsureTemplateFolder(folder);
  const auto files = ListTemplates(folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(TemplateCaption(files[0]), "Мой ОФД");
}

// Each case changes one field of the sample. The callback answers no, so a changed tax site is
// refused. An error must start with the case's text; an empty text means the fields must be
// accepted.
TEST(OFDChecks, EachBadInputIsRefusedWithItsText) {
  struct Case {
    const char* what;
    std::function<void(TOFDFields&)> change;
    bool ofdEnabled;
    int ffd;
    const char* text;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"all good", [](TOFDFields&) {}, true, kFFD12, ""},
      {"server", [](TOFDFields& f) { f.OFDServer.clear(); }, true, kFFD105, "Введите значение \"Сервер ОФД\"!"},
      {"port empty", [](TOFDFields& f) { f.OFDPort.clear(); }, true, kFFD105, "Введите значение \"Порт сервера ОФД\"!"},
      {"port zero", [](TOFDFields& f) { f.OFDPort = "0"; }, true, kFFD105, "Порт должен быть числом от 1 до 65535"},
      {"port too big", [](TOFDFields& f) { f.OFDPort = "65536"; }, true, kFFD105, "Порт должен быть числом"},
      {"port sign", [](TOFDFields& f) { f.OFDPort = "+80"; }, true, kFFD105, "Порт должен быть числом"},
      {"port not needed", [](TOFDFields& f) { f.OFDServer.clear(); f.OFDPort.clear(); }, false, kFFD105, ""},
      {"km port", [](TOFDFields& f) { f.PortKM = "70000"; }, true, kFFD12, "Порт должен быть числом"},
      {"km not needed", [](TOFDFields& f) { f.ServerKM.clear(); f.PortKM.clear(); }, true, kFFD105, ""},
      {"km server", [](TOFDFields& f) { f.ServerKM.clear(); }, true, kFFD12, "Введите значение \"Сервер KM\"!"},
      {"name", [](TOFDFields& f) { f.OFDName.clear(); }, true, kFFD12, "Введите значение \"Имя ОФД\"!"},
      {"email", [](TOFDFields& f) { f.SenderEmail = "@ofd"; }, true, kFFD12, "Введен некорректный E-mail отправителя"},
      {"inn letters", [](TOFDFields& f) { f.INNOFD = "77O1234560"; }, true, kFFD12, "Ошибка в ИНН ОФД"},
      {"inn digit", [](TOFDFields& f) { f.INNOFD = "7701234561"; }, true, kFFD12, "ИНН ОФД не валидный!"},
      {"inn trimmed", [](TOFDFields& f) { f.INNOFD = " 7701234560 "; }, true, kFFD12, ""},
      {"tax site refused", [](TOFDFields& f) { f.TaxOfficeURL = "tax.example"; }, true, kFFD12,
       "Исправьте URL налогового органа"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TOFDFields f = Sample();
    c.change(f);
    try {
      // The confirming callback always answers false here.
      ValidateOFDFields(f, c.ofdEnabled, c.ffd, [](const std::string&) { return false; });
      EXPECT_STREQ(c.text, "");
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(c.text), "");
      // Only the start of the message is compared, so the texts may give a shorter prefix.
      EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
    }
  }
}

// A changed tax site asks exactly once, quoting the expected site, and a yes lets validation go on
// without throwing.
TEST(OFDChecks, ChangedTaxSiteAsksOnceAndGoesOnWhenConfirmed) {
  TOFDFields f = Sample();
  f.TaxOfficeURL = "tax.example";
  std::vector<std::string> asked;
  ValidateOFDFields(f, true, kFFD12, [&](const std::string& q) { asked.push_back(q); return true; });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "URL налогового органа отличается от \r\n\"www.nalog.gov.ru\"\r\nПродолжить?");
}

// Ports are stored as numbers, 7790 for "7790"; an empty KM port becomes 0 and comes back as empty
// text, so the fields read back equal the input.
TEST(OFDChecks, RecordTakesPortsAsNumbersAndGivesThemBackAsText) {
  TRegParams p;
  TOFDFields f = Sample();
  f.PortKM = "";
  StoreOFDFields(f, p);
  EXPECT_EQ(p.OFDPort, 7790);
  EXPECT_EQ(p.PortKM, 0);
  EXPECT_EQ(p.OFDINN, "7701234560");
  EXPECT_EQ(OFDFieldsOf(p), f);
}

}  // namespace
}  // namespace zel::wiz
