/*
 * Checks that the committed docs/device-commands.md equals what DeviceCommandsMarkdown generates
 * now. It also checks that every id from DriverMessageIds has an English entry in the library
 * domain's catalogue, and that result and error texts follow SetLanguage on a driver that already
 * exists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Translate.h"
#include "driver/CommandsDoc.h"
#include "driver/Zelvox.h"
#include "tests/support/Files.h"

namespace zel {
namespace {

using test::ReadFile;

TEST(CommandsDoc, CommittedReferenceMatchesTheCatalogue) {
  const std::string committed = ReadFile(std::string(ZEL_SOURCE_DIR) + "/docs/device-commands.md");
  EXPECT_EQ(committed, DeviceCommandsMarkdown())
      << "docs/device-commands.md is stale: cmake --build build --target device-commands-doc";
}

// A domain's English catalogue: en.po and the area pieces under en/.
std::string EnglishCatalogue(const std::string& domain) {
  const std::filesystem::path dir = std::filesystem::path(ZEL_SOURCE_DIR) / "locale" / domain;
  std::string po = ReadFile((dir / "en.po").string());
  // The English catalogue is en.po plus every .po piece under en/, joined into one text, so an id
  // may live in any piece.
  if (std::filesystem::is_directory(dir / "en"))
    for (const auto& piece : std::filesystem::directory_iterator(dir / "en"))
      if (piece.path().extension() == ".po") po += ReadFile(piece.path().string());
  return po;
}

// Every message id of the driver must have an English entry in the libraries'
// catalogue.
TEST(CommandsDoc, EnglishCataloguesCarryEveryDriverText) {
  for (const char* domain : {kLibraryDomain}) {
    const std::string po = EnglishCatalogue(domain);
    for (const auto& id : DriverMessageIds())
      EXPECT_NE(po.find("msgid \"" + id + "\""), std::string::npos) << domain << ": " << id;
  }
}

TEST(CommandsDoc, ResultTextsFollowTheHostProgramsLanguage) {
  // The language is switched to ru after the driver is created, and the next ReadErrorDescription
  // already gives the Russian text for error 80.
  SetTextDomain("Tamarex");
  SetLanguage("en");
  TZelvox drv;
  EXPECT_EQ(drv.Call("Nope"), -13);
  EXPECT_EQ(drv.get_ResultCodeDescription(), "Unknown method: Nope");
  drv.put_ErrorCode(80);
  drv.ReadErrorDescription();
  EXPECT_EQ(drv.get_ErrorDescription(), "Printing the previous command");
  SetLanguage("ru");
  drv.ReadErrorDescription();
  EXPECT_EQ(drv.get_ErrorDescription(), "Идет печать предыдущей команды");
}

}  // namespace
}  // namespace zel
