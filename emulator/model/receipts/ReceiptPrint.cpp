// A receipt on the tape, with the requisites the mask of table 17 field 12
// selects, and its copy.
#include "common/TextCodec.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/receipts/ReceiptClose.h"
#include "emulator/model/receipts/ReceiptText.h"
#include "fiscal/TagDictionary.h"

namespace zel::emu {
namespace {

// Indexed by settlement sign minus one; the copy masks the index with 3, so it always stays among
// these four entries.
const char* const kKinds[] = {"ПРИХОД", "ВОЗВРАТ ПРИХОДА", "РАСХОД", "ВОЗВРАТ РАСХОДА"};  // by settlement sign
// One label per payment slot, in the order of TReceiptContent::payments; slots 14, 15 and 16 are
// the ones BuildCorrection fills from Summ4..Summ6.
const char* const kPayments[16] = {"НАЛИЧНЫМИ", "БЕЗНАЛИЧНЫМИ", "СУММА 3", "СУММА 4", "СУММА 5", "СУММА 6",
                                   "СУММА 7", "СУММА 8", "СУММА 9", "СУММА 10", "СУММА 11", "СУММА 12",
                                   "СУММА 13", "АВАНС", "КРЕДИТ", "ВСТРЕЧНОЕ ПРЕДОСТАВЛЕНИЕ"};
// Indexed by rate minus one; entries 3 and 4 are kZeroVatRate and kNoVatRate.
const char* const kTaxes[12] = {"НДС 20%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 20/120", "НДС 10/110",
                                "НДС 5%", "НДС 7%", "НДС 5/105", "НДС 7/107", "НДС 22%", "НДС 22/122"};

// A requisite printed by a bit of the mask: with the bit set (`whenSet`) or cleared.
struct TPrintedTag {
  int bit;
  bool whenSet;
  int tag;
  const char* label;
};

// With whenSet false, a line prints while its bit is clear: tag 1227 prints when bit 9 is 0, and
// 1187 prints only when bit 2 is 1.
const TPrintedTag kDocumentTags[] = {
    {2, true, 1187, "МЕСТО РАСЧЕТОВ"},
    {3, true, 1117, "ЭЛ. АДР. ОТПРАВИТЕЛЯ"},
    {4, true, 1008, "ТЕЛ./ЭЛ. АДР. ПОКУПАТЕЛЯ"},
    {9, false, 1227, "ПОКУПАТЕЛЬ"},
    {18, true, 1228, "ИНН ПОКУПАТЕЛЯ"},
};
// Bits 10 and 11 each decide two position tags together.
const TPrintedTag kPositionTags[] = {
    {10, false, 1222, "ПРИЗНАК АГЕНТА"},
    {10, false, 1044, "ОПЕРАЦИЯ АГЕНТА"},
    {11, false, 1225, "ПОСТАВЩИК"},
    {11, false, 1226, "ИНН ПОСТАВЩИКА"},
};

// Every record, structures opened, in order.
void Flatten(const std::vector<TTagRecord>& records, std::vector<TTagRecord>& out) {
  // Depth first: a structure record is kept itself and its decoded children follow right after it,
  // so a tag nested in an STLV is matched like a top-level one.
  for (const TTagRecord& r : records) {
    out.push_back(r);
    const TTagInfo* info = FindTagInfo(r.tag);
    if (!info || info->type != kTagStructure) continue;
    try {
      // The children are collected before recursing, so a structure whose list fails to decode
      // adds none of them.
      std::vector<TTagRecord> inner;
      for (const zel::TTlv& t : zel::DecodeTlvList(Bytes(r.value.begin(), r.value.end())))
        inner.push_back({t.Tag, std::string(t.Value.begin(), t.Value.end())});
      Flatten(inner, out);
    } catch (const zel::ECodecError&) {
      // a structure that does not decode prints as nothing more
    }
  }
}

std::string ValueText(const TTagRecord& r) {
  const TTagInfo* info = FindTagInfo(r.tag);
  if (info && info->type == kTagString) return Cp1251ToUtf8(r.value, ECodecMode::Lenient);
  std::uint64_t v = 0;
  // Non-string values are read as a little-endian unsigned number of at most 8 bytes: bytes 01 02
  // give 1 + 2 x 256 = 513.
  for (std::size_t i = 0; i < r.value.size() && i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(r.value[i])} << (8 * i);
  return std::to_string(v);
}

}  // namespace

void PrintReceipt(TOpContext& ctx, const TFnDocument& doc, bool copy) {
  const TReceiptContent& c = doc.receipt;
  const TTableCell requisites = cell::kPrintedRequisites;
  // The mask is read on every print, so a change to the cell applies to the next receipt printed.
  const std::int64_t mask = ctx.CellInt(requisites.Table, requisites.Row, requisites.Field);
  auto printed = [&](const TPrintedTag& t) { return (((mask >> t.bit) & 1) != 0) == t.whenSet; };
  // Lines come out in the table's order, then in record order; a tag that occurs several times
  // prints once per occurrence.
  auto printTags = [&](const std::vector<TTagRecord>& records, const auto& table) {
    std::vector<TTagRecord> flat;
    Flatten(records, flat);
    for (const TPrintedTag& t : table)
      if (printed(t))
        for (const TTagRecord& r : flat)
          if (r.tag == t.tag) ctx.PrintLine(std::string(t.label) + " " + ValueText(r));
  };
  // Only a copy prints the header, the receipt's kind and each position's lines; CloseReceipt
  // passes copy as false, so the original starts at the position requisites.
  if (copy) {
    ctx.PrintDocumentHeader("КОПИЯ");
    ctx.PrintLine(std::string(c.correction ? "КОРРЕКЦИЯ " : "") + kKinds[(c.sign - 1) & 3]);
  }
  for (const TPosition& p : c.positions) {
    if (copy)
      for (const std::string& line : PositionLines(p)) ctx.PrintLine(line);
    if ((mask >> 5) & 1) ctx.PrintLine("ПРИЗНАК ПРЕДМЕТА РАСЧЕТА " + std::to_string(p.paymentItemSign));
    printTags(p.tags, kPositionTags);
  }
  ctx.PrintLine("ИТОГ " + Money(c.total), 2);
  if (c.rounding) ctx.PrintLine("ОКРУГЛЕНИЕ " + Money(c.rounding));
  for (std::size_t i = 0; i < c.payments.size(); ++i)
    if (c.payments[i]) ctx.PrintLine(std::string(kPayments[i]) + " " + Money(c.payments[i]));
  if (c.change) ctx.PrintLine("СДАЧА " + Money(c.change));
  for (std::size_t i = 0; i < c.taxes.size(); ++i)
    if (c.taxes[i]) ctx.PrintLine(std::string(kTaxes[i]) + " " + Money(c.taxes[i]));
  // the sums sold at 0 % and without VAT, as the document states them
  if (RateUsed(c, kZeroVatRate)) ctx.PrintLine("СУММА С НДС 0% " + Money(PositionsSumAt(c, kZeroVatRate)));
  if (RateUsed(c, kNoVatRate)) ctx.PrintLine("СУММА БЕЗ НДС " + Money(PositionsSumAt(c, kNoVatRate)));
  if (c.correction) ctx.PrintLine(c.correctionType ? "КОРРЕКЦИЯ ПО ПРЕДПИСАНИЮ" : "КОРРЕКЦИЯ САМОСТОЯТЕЛЬНО");
  printTags(c.tags, kDocumentTags);
  // Bits 16 and 14 add the tax system and the receipt and shift numbers.
  if ((mask >> 16) & 1) ctx.PrintLine("СНО " + std::to_string(c.taxType));
  if ((mask >> 14) & 1) ctx.PrintLine("ЧЕК " + std::to_string(c.number) + " СМЕНА " + std::to_string(doc.shift));
  ctx.PrintDocumentFooter(doc);
}

}  // namespace zel::emu
