#pragma once
// One fiscal storage tag record (tag, length, value) from the Tag* properties:
// TagNumber, TagType and the value property of the type, TagValueLength for
// the types whose size may vary.
//
// TagType: 0 byte, 1 16-bit, 2 32-bit, 3 VLN, 4 and 11 FVLN, 5 bit field,
// 6 Unix time, 7 string, 9 byte array (8, a structure, is built in the tag tree).
#include "common/Bytes.h"
#include "driver/PropertyTable.h"

namespace zel {

// Raises -6 for a value its type cannot take.
Bytes EncodeCurrentTag(const TPropertyStore& p);

}  // namespace zel
