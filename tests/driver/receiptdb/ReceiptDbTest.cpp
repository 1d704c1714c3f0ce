// The driver writes every receipt (and shift opening) it closes into the
// receipt database of the register's FN and finds, walks and prints them
// again, also from a new driver instance; foreign or broken files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalogue/ErrorCodes.h"
#include "driver/Zelvox.h"
#include "driver/receiptdb/ReceiptDb.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

// The FN number the receipt database is named after: the file is expected as <kFn>.sqlite in the
// test folder.
constexpr char kFn[] = "9999078900001234";

class ReceiptDbTest : public ::testing::Test {
 protected:
  // The model's state is taken, its FN phase set to fiscal and put back, so receipts can be closed
  // without registering first.
  ReceiptDbTest() {
    emu::TDeviceState s = model.Snapshot();
    s.fn.phase = emu::kFnFiscal;
    model.Restore(s);
    Attach(drv);
  }
  // Attach wires any driver instance to the same command handler and database folder, so a second
  // instance sees the first one's register and files.
  void Attach(TZelvox& d) {
    d.SetInProcessDevice([this](const Bytes& c) { return handler.Handle(c); });
    d.put_DBFilePath(dir.Path());
  }
  // A sale of one item; the receipt's document number.
  std::int64_t Sell(const std::string& item, const std::string& price) {
    // Properties are set by text here. Summ1 is given only after FNOperation, for the close: 10000
    // for a 45.50 item, while the stored Summ1 read later is 45.5.
    EXPECT_TRUE(drv.SetPropertyText("CheckType", "1"));
    EXPECT_TRUE(drv.SetPropertyText("Price", price));
    EXPECT_TRUE(drv.SetPropertyText("Quantity", "1"));
    EXPECT_TRUE(drv.SetPropertyText("Summ1Enabled", "0"));
    drv.put_StringForPrinting(item);
    EXPECT_EQ(drv.FNOperation(), 0) << drv.get_ResultCodeDescription();
    EXPECT_TRUE(drv.SetPropertyText("Summ1", "10000"));
    // Cleared so the item name given for FNOperation is not printed again by FNCloseCheckEx.
    drv.put_StringForPrinting("");
    EXPECT_EQ(drv.FNCloseCheckEx(), 0) << drv.get_ResultCodeDescription();
    // The number of the receipt just closed, as the driver holds it after FNCloseCheckEx.
    return drv.get_DocumentNumber();
  }

  test::TempDir dir;
  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  TZelvox drv;
};

TEST_F(ReceiptDbTest, ClosedReceiptsAreFoundByNumberAlsoByANewInstance) {
  ASSERT_EQ(drv.OpenSession(), 0) << drv.get_ResultCodeDescription();
  const std::int64_t first = Sell("Хлеб", "45.50");
  // Read right after the first sale, before the second sale replaces it.
  const std::string sign = drv.get_FiscalSignAsString();
  const std::int64_t second = Sell("Молоко", "80");
  EXPECT_TRUE(std::filesystem::exists(dir / (std::string(kFn) + ".sqlite")));

  // The register's own record of the receipt, to compare with.
  drv.put_DocumentNumber(first);
  ASSERT_EQ(drv.FNFindDocument(), 0);
  // Date and Time added into one double, so the copy in the database must match both exactly.
  const double when = drv.get_Date() + drv.get_Time();

  TZelvox later;  // as after a restart of the program
  Attach(later);
  later.put_DocumentNumber(first);
  ASSERT_EQ(later.DBFindDocument(), 0) << later.get_ResultCodeDescription();
  EXPECT_EQ(later.get_FiscalSignAsString(), sign);
  EXPECT_DOUBLE_EQ(later.get_Date() + later.get_Time(), when);
  EXPECT_EQ(later.get_SessionNumber(), 1);
  EXPECT_DOUBLE_EQ(later.get_Summ1(), 45.5);
  EXPECT_EQ(later.get_DBDocType(), 1);
  const std::string text = later.get_StringForPrinting();
  EXPECT_NE(text.find("Хлеб"), std::string::npos) << text;
  EXPECT_NE(text.find("ИТОГ =45.50"), std::string::npos) << text;
  EXPECT_EQ(text.find("Молоко"), std::string::npos) << "only its own lines";

  later.put_SessionNumber(1);
  ASSERT_EQ(later.DBQueryDocumentsInSession(), 0);
  std::vector<std::int64_t> walked;
  while (later.DBGetNextDocument() == 0) walked.push_back(later.get_DocumentNumber());
  EXPECT_EQ(later.get_ResultCode(), kEndOfDocuments);
  EXPECT_EQ(walked, (std::vector<std::int64_t>{first - 1, first, second})) << "the shift opening, then the receipts";

  later.put_DocumentNumber(second + 10);
  // A number past the last receipt gives kNotInReceiptDb, a different code from the
  // kReceiptDbError that file problems give.
  EXPECT_EQ(later.DBFindDocument(), kNotInReceiptDb);
}

TEST_F(ReceiptDbTest, PrintingADocumentPutsItsTextOnTheTape) {
  ASSERT_EQ(drv.OpenSession(), 0);
  const std::int64_t n = Sell("Сыр", "300");
  drv.put_DocumentNumber(n);
  ASSERT_EQ(drv.DBPrintDocument(), 0) << drv.get_ResultCodeDescription();
  std::string tape;
  for (const auto& item : model.Tape()) tape += item.text + "\n";
  const std::string sign = drv.get_FiscalSignAsString();
  // rfind looks for the line "ФД <number> ФП <sign>" that DBPrintDocument put on the model's tape.
  EXPECT_NE(tape.rfind("ФД " + std::to_string(n) + " ФП " + sign), std::string::npos) << tape;
}

TEST_F(ReceiptDbTest, ForeignBrokenOrMissingFilesAreRefused) {
  // No receipt has been closed yet, so there is no file and the lookup fails with kReceiptDbError
  // rather than kNotInReceiptDb.
  drv.put_SerialNumber(kFn);
  drv.put_DocumentNumber(1);
  EXPECT_EQ(drv.DBFindDocument(), kReceiptDbError) << "no file yet";

  ASSERT_EQ(drv.OpenSession(), 0);
  Sell("Чай", "10");
  // The file of this FN, copied under another FN's name.
  std::filesystem::copy_file(dir / (std::string(kFn) + ".sqlite"), dir / "1111222233334444.sqlite");
  drv.put_SerialNumber("1111222233334444");
  EXPECT_EQ(drv.DBFindDocument(), kReceiptDbError);
  EXPECT_NE(drv.get_ResultCodeDescription().find(kFn), std::string::npos) << drv.get_ResultCodeDescription();

  // A file under the right name that is not a database is refused by lookups and by session
  // queries alike.
  std::ofstream(dir / "5555666677778888.sqlite") << "not a database at all, just some text";
  drv.put_SerialNumber("5555666677778888");
  EXPECT_EQ(drv.DBFindDocument(), kReceiptDbError);
  EXPECT_EQ(drv.DBQueryDocumentsInSession(), kReceiptDbError);

  drv.put_SerialNumber("../../etc/passwd");
  EXPECT_EQ(drv.DBFindDocument(), kReceiptDbError) << "a serial is never a path";
}

// Adding document 7 twice keeps one row with the later text: Session(3) lists 7 once and Find(7)
// gives "b". Find of a number never added is false.
TEST(ReceiptDbFileTest, ADocumentWrittenTwiceIsKeptOnce) {
  test::TempDir dir;
  TReceiptDb db(dir.Path() + "/sub", "123", true);
  TDbDocument d;
  d.Number = 7;
  d.Type = 1;
  d.Session = 3;
  d.Text = "a";
  db.Add(d);
  d.Text = "b";
  db.Add(d);
  EXPECT_EQ(db.Session(3), (std::vector<std::int64_t>{7}));
  ASSERT_TRUE(db.Find(7));
  EXPECT_EQ(db.Find(7)->Text, "b");
  EXPECT_FALSE(db.Find(8));
}

}  // namespace
}  // namespace zel
