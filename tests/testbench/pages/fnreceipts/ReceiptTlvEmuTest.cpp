// A receipt sold on "Операции ФН" read back on "Данные" as TLV records, in the
// main window against a zelvox-emu process on a COM number: its positions
// (1059 with name, price and quantity) and payments, read record by record
// until the storage answers 8.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "catalogue/RegisterFacts.h"
#include "common/ComResolver.h"
#include "common/Hex.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "tests/support/EmuProcess.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

// A COM number of its own, so this test gets an emulator that no other test shares.
constexpr int kCom = 237;

struct TRecord {
  int Tag = 0;
  Bytes Value;
};

// Tag and length, two bytes each, little-endian; fails the test on a record
// that runs past the end.
std::vector<TRecord> Records(const Bytes& data) {
  // Example: 10 04 02 00 03 00 is tag 0x0410 (1040) with a length of 2 and the value 03 00. A
  // length running past the end stops the parse with whatever was read so far.
  std::vector<TRecord> out;
  std::size_t at = 0;
  while (at + 4 <= data.size()) {
    const int tag = data[at] | data[at + 1] << 8;
    const std::size_t length = data[at + 2] | data[at + 3] << 8;
    at += 4;
    if (at + length > data.size()) {
      ADD_FAILURE() << "record " << tag << " runs past the end";
      return out;
    }
    out.push_back({tag, Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                              data.begin() + static_cast<std::ptrdiff_t>(at + length))});
    at += length;
  }
  // A leftover of one to three bytes is too short for a header, ends the loop, and is reported
  // here.
  EXPECT_EQ(at, data.size()) << "bytes after the last record";
  return out;
}

std::uint64_t Number(const Bytes& v) {
  std::uint64_t n = 0;
  // Builds the number from the last byte down, so the first byte is the lowest: 03 00 gives 3 and
  // E8 03 gives 1000.
  for (std::size_t i = v.size(); i-- > 0;) n = n << 8 | v[i];
  return n;
}

const Bytes* Find(const std::vector<TRecord>& records, int tag) {
  // Returns the first record with the tag, as a pointer into the vector, valid only while that
  // vector lives.
  for (const TRecord& r : records)
    if (r.Tag == tag) return &r.Value;
  return nullptr;
}

class ReceiptTlvEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  bool RegisteredFirst() const override { return true; }
};

TEST_F(ReceiptTlvEmuTest, ASoldReceiptReadsBackWithItsPositionsAndPayments) {
  QWidget* receipt = Open("fmFNOperation");
  ASSERT_NE(receipt, nullptr);
  Click(receipt, "btnOpenCheck");
  const struct {
    const char* name;
    const char* price;
    const char* quantity;
    std::uint64_t kopecks, milli;
  } positions[] = {{"Хлеб", "12.50", "2", 1250, 2000}, {"Молоко 3,2%", "80", "1.5", 8000, 1500}};
  for (const auto& p : positions) {
    Set(receipt, "edtName", QString::fromUtf8(p.name));
    Set(receipt, "edtPrice", p.price);
    Set(receipt, "edtQuantity", p.quantity);
    Click(receipt, "btnFNOperation");
    // Each position must succeed before the next one is entered.
    ASSERT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  }
  Set(receipt, "edtSumm1", "100");
  // The payments are 100 cash and 45 in the second sum, which matches the 145 total exactly.
  Set(receipt, "edtSumm2", "45");
  Click(receipt, "FNCloseCheckEx4");
  ASSERT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();

  // "Прочитать последний документ" finds the receipt's number
  QWidget* data = Open("fmFNData");
  ASSERT_NE(data, nullptr);
  Click(data, "btnReadLastDocument");
  ASSERT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  auto* memo = data->findChild<QPlainTextEdit*>("Memo");
  EXPECT_TRUE(memo->toPlainText().contains("Хлеб")) << memo->toPlainText().toStdString();
  const QString number = data->findChild<QLineEdit*>("edtDocumentNumber")->text();
  // Document 3 counts on the registration and the shift opening being the only documents before
  // the receipt.
  EXPECT_EQ(number, "3") << "registration, shift opening, the receipt";

  Click(data, "btnFNRequestFiscalDocumentTLV");
  ASSERT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  const QStringList head = memo->toPlainText().split('\n');
  ASSERT_EQ(head.size(), 2);
  EXPECT_EQ(head[0], "Тип документа: 3");
  // The second line's text after ": " is the document's total TLV length; zero or an unparsable
  // value fails the test.
  const int length = head[1].section(": ", 1).toInt();
  ASSERT_GT(length, 0) << head[1].toStdString();

  Click(data, "btnFNReadFiscalDocumentTLV");
  EXPECT_TRUE(Result().startsWith("(0) ")) << "the storage's 8 ends the read and leaves no error: "
                                           << Result().toStdString();
  const QStringList lines = memo->toPlainText().split('\n');
  // After the read the memo holds three lines, the third being the whole document in hex.
  ASSERT_EQ(lines.size(), 3) << memo->toPlainText().toStdString();
  const std::optional<Bytes> bytes = TryHexToBytes(lines[2].toStdString());
  ASSERT_TRUE(bytes.has_value()) << lines[2].toStdString();
  EXPECT_EQ(static_cast<int>(bytes->size()), length) << "every record of the document";

  const std::vector<TRecord> records = Records(*bytes);
  ASSERT_NE(Find(records, 1040), nullptr);
  EXPECT_EQ(Number(*Find(records, 1040)), 3u);
  std::vector<std::vector<TRecord>> items;
  for (const TRecord& r : records)
    if (r.Tag == 1059) items.push_back(Records(r.Value));
  ASSERT_EQ(items.size(), 2u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(positions[i].name);
    const Bytes* name = Find(items[i], 1030);
    const Bytes* price = Find(items[i], 1079);
    const Bytes* quantity = Find(items[i], 1023);
    ASSERT_TRUE(name && price && quantity);
    EXPECT_EQ(std::string(name->begin(), name->end()), positions[i].name);
    EXPECT_EQ(Number(*price), positions[i].kopecks);
    ASSERT_FALSE(quantity->empty());
    // The quantity's first byte is its count of decimals and the rest is the value: 1.5 is stored
    // as 1500.
    EXPECT_EQ((*quantity)[0], 3) << "three decimals";
    EXPECT_EQ(Number(Bytes(quantity->begin() + 1, quantity->end())), positions[i].milli);
  }
  ASSERT_TRUE(Find(records, 1020) && Find(records, 1031) && Find(records, 1081));
  // 2 × 1250 + 1.5 × 8000 = 2500 + 12000 = 14500 kopecks.
  EXPECT_EQ(Number(*Find(records, 1020)), 14500u) << "2 x 12.50 + 1.5 x 80";
  EXPECT_EQ(Number(*Find(records, 1031)), 10000u) << "cash";
  EXPECT_EQ(Number(*Find(records, 1081)), 4500u) << "cashless";

  EXPECT_TRUE(dialogs::Shown().empty()) << dialogs::Shown()[0].Text.toStdString();

  // the read is over: another one adds nothing
  const QString before = memo->toPlainText();
  Click(data, "btnFNReadFiscalDocumentTLV");
  // A second read after the end fails with a nonzero code and leaves the memo as it was.
  EXPECT_NE(Driver().get_ResultCode(), 0);
  EXPECT_EQ(memo->toPlainText(), before);
}

}  // namespace
}  // namespace zel::tb
