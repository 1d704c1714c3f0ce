// zeltb-service-shots: the service pages of group 08 against zelvox-emu as
// each model variant, their main buttons pressed, one picture per page:
//   zeltb-service-shots <folder>      (docs/zelvoxtst-service-*.png)
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "tests/support/EmuProcess.h"
#include "tests/testbench/core/Shots.h"

namespace {

using namespace zel;
using namespace zel::tb;

// COM number given both to zelvox-emu and to the driver, so the two meet on the same port.
constexpr int kCom = 213;

// One picture: File becomes the name part of the saved PNG, Class picks the page factory, Fields
// are edit names and texts filled in first, then Buttons are pressed in the order listed.
struct TShot {
  const char* File;
  const char* Class;
  std::vector<std::pair<const char*, const char*>> Fields;
  std::vector<const char*> Buttons;
};

// Pages shot against one emulator variant; Password is written as both the driver's password and
// its entered tax password before every page of that variant.
struct TVariantShots {
  const char* Variant;
  std::int64_t Password;
  std::vector<TShot> Shots;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zeltb-service-shots <folder>\n");
    return 2;
  }
  // Scripted dialogs take their answers from the queue pushed below rather than waiting for a
  // user.
  dialogs::SetScripted(true);
  const QString folder = argv[1];
  // The temporary folder and the loader file in it are removed when main returns.
  QTemporaryDir dir;
  const QString loader = dir.filePath("loader.bin");
  QFile file(loader);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  // A fixed-size file of one repeated byte, offered as the chosen file name so the SD card page's
  // load button has a file to read.
  file.write(QByteArray(0x7000 + 1000, '\x33'));
  file.close();
  const std::vector<TVariantShots> variants = {
      {"fn", 30,
       {{"datetime", "TfmDateTime", {}, {}},
        {"programming", "TfmWriteSerial", {}, {"btnSetPointPosition"}},
        {"reset", "TfmResetSettings", {}, {"btnResetSummary"}},
        {"drawer", "TfmCashDrawer", {}, {"btnOpenDrawer"}},
        {"sdcard", "TfmSDCard", {}, {"btnLoadLoader"}},
        {"authkey", "TfmAuthKey", {{"edtAuthKey", "00112233445566778899AABBCCDDEEFF"}}, {}},
        {"reboot", "TfmReboot", {}, {}}}},
      {"pre-fn", 0,
       {{"taxofficer", "TfmTaxOfficer", {{"edtNewPasswordTI", "0"}, {"edtRNM", "1234567890"}, {"edtINN", "7707083893"}},
         {"btnFiscalization"}},
        {"taxofficer2", "TfmTaxOfficer2", {}, {"btnReadEKLZActivizationParams"}},
        {"fiscalmemory", "TfmFiscalMemory", {}, {"btnGetLastFMRecordDate", "btnCheckFM"}}}},
      {"belarus", 30,
       {{"belarus", "TfmBelarus", {}, {"btnGetLongSerialNumberAndLongRNM"}},
        {"skno", "TfmSKNO", {}, {"btnGetEKLZCode1Report"}}}},
      {"tajikistan", 30, {{"tajikistan", "TfmTadjikistan", {{"edtRNM", "123456789012"}}, {"btnWriteRNMTj"}}}},
  };
  int failures = 0;
  for (const TVariantShots& v : variants) {
    // A fresh emulator per variant, started with that variant and ended when this iteration ends.
    test::TEmuProcess emu({"--com", std::to_string(kCom), "--variant", v.Variant});
    Driver().put_ConnectionType(0);
    Driver().put_ComNumber(kCom);
    for (const TShot& s : v.Shots) {
      Driver().put_Password(v.Password);
      Driver().put_EnteredTaxPassword(v.Password);
      // One file name and one Yes are queued for every page, whether it asks or not; ClearAnswers
      // below drops whatever was left so no answer reaches the next page.
      dialogs::PushFileName(loader);
      dialogs::PushAnswer(QMessageBox::Yes);
      std::unique_ptr<TPage> page(FindPageFactory(s.Class)());
      test::ShowAt(page.get(), QSize(960, 720));
      for (const auto& [name, text] : s.Fields) test::SetText(page.get(), name, text);
      for (const char* name : s.Buttons) test::PressButton(page.get(), name);
      dialogs::ClearAnswers();
      std::fprintf(stderr, "%s: result %d %s\n", s.File, static_cast<int>(Driver().get_ResultCode()),
                  Driver().get_ResultCodeDescription().c_str());
      // A failing command only shows in the log line above; the exit code counts just the pictures
      // that could not be saved.
      if (!test::SaveGrab(page.get(), folder + "/zelvoxtst-service-" + s.File + ".png")) ++failures;
    }
    FreeDriver();  // the port is let go before the register ends
  }
  return failures ? 1 : 0;
}
