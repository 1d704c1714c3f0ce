// Short names of the document list.
#include <gtest/gtest.h>

#include "common/Translate.h"
#include "testbench/fn/DocumentNames.h"

namespace zel {
namespace {

TEST(DocumentNames, KindOperationAndShift) {
  // The names are translated, so the language is set before they are compared.
  SetLanguage("ru");
  const struct {
    std::int64_t type, checkType, session;
    const char* name;
  } cases[] = {
      {31, 3, 7, "чек корр. расхода"},  {3, 1, 7, "чек прихода"},      {41, 4, 1, "БСО корр. возвр. расхода"},
      {3, 9, 1, "чек"},                 {5, 0, 12, "закр. смены №12"}, {2, 1, 3, "откр. смены №3"},
      {1, 1, 3, "регистрация ФН"},      {99, 1, 3, "неизв."},          {21, 0, 0, "отч. о тек. сост. расч."},
  };
  // The check type picks the operation. Type 3 with the unknown check type 9 falls back to plain
  // "чек", shift reports append the session number, and unknown type 99 gives "неизв.".
  for (const auto& c : cases) EXPECT_EQ(FNDocumentTypeToStr(c.type, c.checkType, c.session), c.name) << c.type;
  // A correction check carries a sum, and a shift-closing report does not.
  EXPECT_TRUE(DocumentHasSum(31));
  EXPECT_FALSE(DocumentHasSum(5));
}

}  // namespace
}  // namespace zel
