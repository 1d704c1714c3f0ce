/*
 * Turns a document type code into its short text for the document list. The name comes from a code
 * table. Receipts and their corrections (3, 4, 31, 41) append the operation chosen by checkType,
 * and shift open or close (2, 5) appends the shift number.
 */
#include "testbench/fn/DocumentNames.h"

#include "common/Translate.h"
#include "fiscal/FNCodeTables.h"

namespace zel {
namespace {

constexpr TCodeText kShortNames[] = {
    {1, "регистрация ФН"},
    {2, "откр. смены"},
    {3, "чек"},
    {4, "БСО"},
    {5, "закр. смены"},
    {6, "закр. фн"},
    {7, "подтв. оператора"},
    {11, "изм. парам. регистрации"},
    {21, "отч. о тек. сост. расч."},
    {31, "чек корр."},
    {41, "БСО корр."},
};

constexpr TCodeText kOperations[] = {
    {1, " прихода"},
    {2, " возвр. прихода"},
    {3, " расхода"},
    {4, " возвр. расхода"},
};

}  // namespace

bool DocumentHasSum(std::int64_t docType) { return docType == 3 || docType == 4 || docType == 31 || docType == 41; }

std::string FNDocumentTypeToStr(std::int64_t docType, std::int64_t checkType, std::int64_t sessionNumber) {
  std::string s = CodeToText(kShortNames, docType, "неизв.");
  if (DocumentHasSum(docType)) {
    // The codes in kOperations are distinct, so at most one suffix is added. A checkType outside
    // 1..4 leaves the bare name, and an unknown docType gets only the fallback text.
    for (const TCodeText& op : kOperations)
      if (op.Code == checkType) s += Tr(op.Text);
  } else if (docType == 2 || docType == 5) {
    s += " №" + std::to_string(sessionNumber);
  }
  return s;
}

}  // namespace zel
