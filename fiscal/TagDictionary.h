#pragma once
// The fiscal storage's tags by number (the only ones it takes), as the virtual
// register checks them and the document texts name them: their TagType (0 byte, 1 16-bit,
// 2 32-bit, 3 VLN, 4 FVLN, 5 bit field, 6 Unix time, 7 string, 8 structure,
// 9 byte array), largest value length in bytes and name.
#include <cstddef>
#include <string>

namespace zel {

// TagType values of texts and structures.
inline constexpr int kTagString = 7, kTagStructure = 8;

struct TTagInfo {
  int number;
  int type;
  int length;
  const char* name;
};

// Nothing (nullptr) for a tag the register does not know.
const TTagInfo* FindTagInfo(int number);

// Whether the storage takes a record of this tag with a value of this many
// bytes: a tag it knows, a fixed-size type at its size, any other type at most
// its largest length.
bool TagRecordAccepted(int number, std::size_t length);
// The same for a whole value: a structure's records too, each by the same rule.
bool TagRecordAccepted(int number, const std::string& value);

// Where a record sent by the register goes: a registration report, a receipt
// (or correction receipt) as a whole, one of its positions, another report.
enum class ETagPlace { Registration, Receipt, Position, OtherReport };

// Whether the storage takes a record of this tag there: never one it forms
// itself (document and storage numbers, time, fiscal sign, shift counters);
// a registration's own records only in a registration report, a receipt's
// sums and settlement records never there, a position's own records only in
// a position.
bool TagAllowedIn(int number, ETagPlace place);

}  // namespace zel
