// The fiscal storage in the state file:
//   fn.<name> value                       its scalars (phase, serial, sessionNumber, ...)
//   doc number type time sign shift op sum acked inn rnm ofdInn tax work workEx reason reasonEx
//       [unsentCount unsentSince]         a stored document (settlement-state reports; older files lack them)
//   doctag number tag value               a tag of document `number`
//   pendtag tag value                     a tag of the document in preparation
//   totals kind v1,v2,...,v16             non-resettable totals of an operation kind (1..5)
#include "emulator/model/StateRecords.h"

namespace zel::emu {

// Binds each fn.<name> scalar line of the state file to its field of the fiscal storage; the part
// is built on the first call, and every later call returns that same instance.
const TStatePart& StorageRecords() {
  using S = TDeviceState;
  using F = TFiscalStorage;
  static const TStatePart part = ScalarPart({
      TextScalar("fn.serial", &S::fn, &F::serial),
      TextScalar("fn.version", &S::fn, &F::version),
      IntScalar("fn.softType", &S::fn, &F::softType),
      IntScalar("fn.phase", &S::fn, &F::phase),
      IntScalar("fn.openDocument", &S::fn, &F::openDocument),
      IntScalar("fn.reportType", &S::fn, &F::reportType),
      IntScalar("fn.sessionOpen", &S::fn, &F::sessionOpen),
      IntScalar("fn.sessionNumber", &S::fn, &F::sessionNumber),
      IntScalar("fn.receiptNumber", &S::fn, &F::receiptNumber),
      IntScalar("fn.sessionOpenTime", &S::fn, &F::sessionOpenTime),
      IntScalar("fn.expiry", &S::fn, &F::expiry),
      IntScalar("fn.registrationsLeft", &S::fn, &F::registrationsLeft),
  });
  return part;
}

const TStatePart& StoredDocumentRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        for (const auto& d : s.fn.documents) {
          // Documents are written in storage order with their doctag lines after them, so on
          // reload each doctag comes after the doc it belongs to.
          w.Line("doc", d.number, d.type, d.time, d.fiscalSign, d.shift, d.operationType, d.sum, d.acknowledged, d.inn,
                 d.rnm, d.ofdInn, d.taxType, d.workMode, d.workModeEx, d.reason, d.reasonEx, d.unsentCount,
                 d.unsentSince);
          SaveDocumentRecords(d, w);
        }
      },
      [](const TFnDocument& d, TStateWriter& w) {
        for (const auto& [tag, v] : d.tags) w.Line("doctag", d.number, tag, v);
      },
      {
          {"doc",
           [](TDeviceState& s, const TStateRecord& r) {
             // A doc line with exactly 16 values is the older form, which has no settlement-state
             // pair; any other count is checked against 18 by Need.
             if (r.Values() != 16) r.Need(18);
             TFnDocument d;
             d.number = static_cast<std::uint32_t>(r.Num(1));
             d.type = static_cast<int>(r.Num(2));
             d.time = r.Num(3);
             d.fiscalSign = static_cast<std::uint32_t>(r.Num(4));
             d.shift = static_cast<int>(r.Num(5));
             d.operationType = static_cast<int>(r.Num(6));
             d.sum = r.Num(7);
             // Any nonzero value reads as acknowledged.
             d.acknowledged = r.Num(8) != 0;
             d.inn = r.Text(9);
             d.rnm = r.Text(10);
             d.ofdInn = r.Text(11);
             d.taxType = static_cast<int>(r.Num(12));
             d.workMode = static_cast<int>(r.Num(13));
             d.workModeEx = static_cast<int>(r.Num(14));
             d.reason = static_cast<int>(r.Num(15));
             d.reasonEx = static_cast<std::uint32_t>(r.Num(16));
             // Only the longer form sets the unsent count and time; an older line leaves them at
             // the defaults of a new TFnDocument.
             if (r.Values() > 16) {
               d.unsentCount = static_cast<std::uint32_t>(r.Num(17));
               d.unsentSince = r.Num(18);
             }
             auto& documents = s.fn.documents;
             // Numbers must rise strictly in file order, so doc 5 after doc 5 or doc 7 aborts the
             // load. This keeps the list sorted by number, which lookups that stop at the first
             // larger number depend on.
             if (!documents.empty() && d.number <= documents.back().number)
               throw std::runtime_error("documents out of order");
             documents.push_back(std::move(d));
           }},
          {"doctag",
           [](TDeviceState& s, const TStateRecord& r) {
             r.Need(3);
             // A doctag is looked up among the documents already loaded, and a number with no
             // match is reported with the given message. A repeated tag for the same document
             // overwrites the earlier value.
             DocumentOf(s, r.Num(1), "tag of an unknown document").tags[static_cast<int>(r.Num(2))] = r.Text(3);
           }},
      },
  };
  return part;
}

const TStatePart& PendingTagRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        for (const auto& [tag, v] : s.fn.pendingTags) w.Line("pendtag", tag, v);
      },
      nullptr,
      {{"pendtag",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(2);
          // A repeated pendtag line replaces the earlier value of that tag.
          s.fn.pendingTags[static_cast<int>(r.Num(1))] = r.Text(2);
        }}},
  };
  return part;
}

const TStatePart& TotalsRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        for (std::size_t k = 0; k < s.fn.totals.size(); ++k) {
          bool any = false;
          // Kinds whose values are all zero are not written, so loading such a file leaves those
          // totals untouched.
          for (auto v : s.fn.totals[k]) any = any || v != 0;
          if (!any) continue;
          std::string values;
          // The values are joined with commas and no spaces, for example 5, 0, 12 gives "5,0,12",
          // so the whole list reads back as a single token.
          for (auto v : s.fn.totals[k]) values += (values.empty() ? "" : ",") + std::to_string(v);
          // The kind is written 1-based to match the 1..5 range the loader accepts.
          w.Line("totals", k + 1, values);
        }
      },
      nullptr,
      {{"totals",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(2);
          const std::int64_t kind = r.Num(1);
          // The range is checked before kind - 1 is used as an index into totals.
          if (kind < 1 || kind > 5) throw std::runtime_error("operation kind out of range");
          std::vector<std::int64_t> values;
          std::istringstream vs(r.Token(2));
          for (std::string v; std::getline(vs, v, ',');) values.push_back(ScalarNumber(v));
          // Exactly 16 values are required, so a list of 15 is rejected.
          if (values.size() != 16) throw std::runtime_error("totals take 16 values");
          s.fn.totals[static_cast<std::size_t>(kind - 1)] = values;
        }}},
  };
  return part;
}

}  // namespace zel::emu
