/*
 * Sends single byte, string or date tags. Each sets the driver's tag properties, then calls
 * FNSendTag or FNSendTagOperation through Check.
 */
#include "testbench/pages/fnreceipts/ReceiptTags.h"

#include <QDateTime>

#include "driver/DateTimeConv.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"

namespace zel::tb {
namespace {

// TagType values for the three kinds of tag sent here.
constexpr int kTagByte = 0, kTagUnixTime = 6, kTagString = 7;

void Send(TDriver& d, bool operation) { Check(operation ? d.FNSendTagOperation() : d.FNSendTag()); }

}  // namespace

void SendTagByte(int tag, int value, bool operation) {
  TDriver& d = Driver();
  d.put_TagNumber(tag);
  d.put_TagType(kTagByte);
  d.put_TagValueInt(value);
  Send(d, operation);
}

void SendTagString(int tag, const std::string& value, bool operation) {
  TDriver& d = Driver();
  d.put_TagNumber(tag);
  d.put_TagType(kTagString);
  d.put_TagValueStr(value);
  Send(d, operation);
}

void SendTagDate(int tag, const QDate& date, bool operation) {
  TDriver& d = Driver();
  d.put_TagNumber(tag);
  d.put_TagType(kTagUnixTime);
  // Only day, month and year are passed, so the encoded time is midnight.
  d.put_TagValueDateTime(EncodeDateTime({date.day(), date.month(), date.year()}));
  Send(d, operation);
}

QStringList CorrectionTypeItems() { return {QTr("0. Cамостоятельно "), QTr("1. По предписанию")}; }

}  // namespace zel::tb
