// Tag records and structures, and the TLV encoder alone.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

// The fiscal storage is not yet registered, so opening a session gives 5. Inside a begun
// registration report, a string tag of type 7 is accepted, while the integer tag 1057 and a step
// with tag type 12 both give -6, and the report is then cancelled.
const std::vector<Step> kTagSteps = {
    {"FNBeginOpenSession", {}, 5, {}},  // not registered yet: wrong life phase
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNSendTag", {{"TagNumber", "1048"}, {"TagType", "7"}, {"TagValueStr", "ООО Тест"}}, 0, {}},
    {"FNSendTag", {{"TagNumber", "1057"}, {"TagType", "0"}, {"TagValueInt", "300"}}, -6, {}},
    {"FNSendTag", {{"TagType", "12"}}, -6, {}},
    {"FNCancelDocument", {}, 0, {}},
};

// The expected hex is the tag number low byte first, a two-byte length, then the value: 2108 is 3C
// 08, the length is 01 00 and the value is 0A for 10. A date one minute after the epoch is 3C 00
// 00 00, which is 60 seconds. Structure 1291 holds two 5-byte tags, so its length reads 0A 00.
const std::vector<Step> kTlvEncoderSteps = {
    {"GetTagAsTLV", {{"TagNumber", "2108"}, {"TagType", "0"}, {"TagValueInt", "10"}}, 0, {{"TLVDataHex", "3C0801000A"}}},
    {"GetTagAsTLV", {{"TagNumber", "1023"}, {"TagType", "11"}, {"TagValueFVLND", "1.5"}}, 0, {{"TLVDataHex", "FF030200010F"}}},
    {"GetTagAsTLV", {{"TagNumber", "1228"}, {"TagType", "6"}, {"TagValueDateTime", "01.01.1970 00:01:00"}}, 0,
     {{"TLVDataHex", "CC0404003C000000"}}},
    {"FNBeginSTLVTag", {{"TagID", "0"}, {"TagNumber", "1291"}}, 0, {{"TagID", "*"}}},
    {"FNAddTag", {{"TagNumber", "1293"}, {"TagType", "3"}, {"TagValueVLN", "1"}}, 0, {}},
    {"FNAddTag", {{"TagNumber", "1294"}, {"TagValueVLN", "3"}}, 0, {}},
    {"GetTagAsTLV", {{"TagNumber", "1291"}, {"TagType", "8"}}, 0, {{"TLVDataHex", "0B050A000D050100010E05010003"}}},
    {"GetTagAsTLV", {}, -6, {}},  // the structure was taken
};

}  // namespace zel::steps
