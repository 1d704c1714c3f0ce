// The change-reason dialog both programs share.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QWidget>

#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"

namespace zel {
namespace {

// Bit 31 alone and 0x803FFFFF (bits 0 to 21 plus 31) come back whole. Bits 22 and 30 have no box
// and are dropped, leaving 0x80000001. A code of 0 clears every box, so no case's bits leak into
// the next.
TEST(ReasonCodesDialogTest, CodeRoundTripsThroughTheBoxesAndUndefinedBitsAreDropped) {
  TfmReasonCodes dialog;
  const struct {
    std::uint32_t set, got;
  } cases[] = {
      {0x80000000u, 0x80000000u},  // "32. Иные причины"
      {0x803FFFFFu, 0x803FFFFFu},  // every defined reason
      {0x80000001u | (1u << 22) | (1u << 30), 0x80000001u},  // reasons 23..31 have no box
      {0, 0},
  };
  for (const auto& c : cases) {
    dialog.SetCode(c.set);
    EXPECT_EQ(dialog.GetCode(), c.got) << c.set;
  }
  dialog.SetCode(0x80000000u);
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("cbReason31")->isChecked());
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("cbReason0")->isChecked());
  // Each box is named after its bit and carries that bit as its Tag.
  EXPECT_EQ(dialog.findChild<QCheckBox*>("cbReason31")->property("Tag").toInt(), 31);
}

TEST(ReasonCodesDialogTest, OneDialogPerOwnerAndOnlyOkGivesTheCodeBack) {
  QWidget owner;
  TfmReasonCodes& made = CreateReasonCodesDialog(&owner);
  EXPECT_EQ(&ReasonCodesDialog(&owner), &made) << "reused, not made again";
  EXPECT_EQ(made.parent(), &owner);

  std::uint32_t shownWith = 0;
  dialogs::SetDialogRunner([&](QDialog& d) {
    shownWith = dynamic_cast<TfmReasonCodes&>(d).GetCode();
    d.findChild<QCheckBox*>("cbReason31")->setChecked(true);
    return int(QDialog::Rejected);
  });
  std::uint32_t result = 7;
  // The runner sees the 4 passed in, and although it ticks bit 31, Rejected leaves result at 7;
  // Accepted below yields 4 plus bit 31, 0x80000004.
  EXPECT_FALSE(EditReasonCodes(&owner, 4, result));
  EXPECT_EQ(shownWith, 4u);
  EXPECT_EQ(result, 7u) << "closed without OK: nothing given back";

  dialogs::SetDialogRunner([](QDialog& d) {
    d.findChild<QCheckBox*>("cbReason31")->setChecked(true);
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(EditReasonCodes(&owner, 4, result));
  EXPECT_EQ(result, 0x80000004u);
  // An empty runner ends the scripting for later tests.
  dialogs::SetDialogRunner({});
}

}  // namespace
}  // namespace zel
