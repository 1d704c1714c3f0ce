#pragma once
// The records of the state file (StateFile.h): a key and its tokens on one
// line. The state is kept in parts, each written and read by the area that
// owns it (emulator/model/<area>/<Area>Records.cpp); StateFile.cpp puts the
// parts in the file's order and finds the reader of a record by its key.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "emulator/model/DeviceState.h"

namespace zel::emu {

// Inside a token "\\" is a backslash, "\s" a space, "\t" a tab, "\n" and "\r"
// line breaks, and "\-" alone the empty text.
std::string EscapeToken(const std::string& s);
std::string UnescapeToken(const std::string& s);  // throws std::runtime_error

class TStateWriter {
 public:
  template <class... A>
  void Line(const std::string& key, const A&... tokens) {
    out_ << key;
    ((out_ << ' ' << Token(tokens)), ...);
    out_ << '\n';
  }
  // Lines made elsewhere, as they are.
  void Lines(const std::string& text) { out_ << text; }
  std::string Text() const { return out_.str(); }

 private:
  static std::string Token(const std::string& s) { return EscapeToken(s); }
  static std::string Token(const char* s) { return EscapeToken(s); }
  static std::string Token(bool b) { return b ? "1" : "0"; }
  template <class N>
  static std::string Token(N n) {
    return std::to_string(n);
  }
  std::ostringstream out_;
};

// One record read back: its key and values, with the checks every reader
// makes; they throw std::runtime_error saying what is wrong.
class TStateRecord {
 public:
  explicit TStateRecord(std::vector<std::string> tokens) : t_(std::move(tokens)) {}
  const std::string& Key() const { return t_.front(); }
  std::size_t Values() const { return t_.size() - 1; }
  // Exactly n values.
  void Need(std::size_t n) const;
  // Value i (from 1) as it is written, as a number, as a text.
  const std::string& Token(std::size_t i) const { return t_.at(i); }
  std::int64_t Num(std::size_t i) const;
  std::string Text(std::size_t i) const { return UnescapeToken(t_.at(i)); }

 private:
  std::vector<std::string> t_;
};

using TStateLoad = std::function<void(TDeviceState&, const TStateRecord&)>;

// A part of the state and the records it is kept in.
struct TStatePart {
  // Writes its records (none: nothing of its own).
  std::function<void(const TDeviceState&, TStateWriter&)> save;
  // Writes its records of one stored document, after the document's own.
  std::function<void(const TFnDocument&, TStateWriter&)> saveDocument;
  // Reads one record back, by key.
  std::vector<std::pair<std::string, TStateLoad>> load;
};

// Every part's records of a stored document (StateFile.cpp).
void SaveDocumentRecords(const TFnDocument& d, TStateWriter& w);
// The stored document of this number; throws `why` when there is none.
TFnDocument& DocumentOf(TDeviceState& s, std::int64_t number, const char* why);

// A part of scalars, each written and read as `key value`.
struct TStateScalar {
  const char* key;
  std::function<std::string(const TDeviceState&)> get;
  std::function<void(TDeviceState&, const std::string&)> set;
};
template <class T>
TStateScalar TextScalar(const char* key, T TDeviceState::*part, std::string T::*m) {
  return {key, [=](const TDeviceState& s) { return s.*part.*m; },
          [=](TDeviceState& s, const std::string& v) { s.*part.*m = v; }};
}
std::int64_t ScalarNumber(const std::string& text);
template <class T, class N>
TStateScalar IntScalar(const char* key, T TDeviceState::*part, N T::*m) {
  return {key, [=](const TDeviceState& s) { return std::to_string(s.*part.*m); },
          [=](TDeviceState& s, const std::string& v) { s.*part.*m = static_cast<N>(ScalarNumber(v)); }};
}
TStatePart ScalarPart(const std::vector<TStateScalar>& scalars);

// The parts, in the order of the file; each is defined in its area's
// <Area>Records.cpp (the service part in variants/ServiceStateFile.cpp).
const TStatePart& IdentityRecords();        // id.*                      status/
const TStatePart& StorageRecords();         // fn.*                      fn/
const TStatePart& ClockRecords();           // clock                     service/
const TStatePart& CellRecords();            // cell                      tables/
const TStatePart& RegisterRecords();        // cash, oper                reports/
const TStatePart& StoredDocumentRecords();  // doc, doctag               fn/
const TStatePart& TicketRecords();          // docticket                 fndocuments/
const TStatePart& PendingTagRecords();      // pendtag                   fn/
const TStatePart& OpenReceiptRecords();     // receipt, receiptcontent, docreceipt   receipts/
const TStatePart& KeyUpdateRecords();       // okpkeys                   service/
const TStatePart& TotalsRecords();          // totals                    fn/
const TStatePart& ExchangeRecords();        // exchange                  link/
const TStatePart& NotificationRecords();    // mknext, mknote            marking/
const TStatePart& ServiceStateRecords();    // fm.*, fmrec, sdfile, svc.*  variants/

}  // namespace zel::emu
