#pragma once
// Single tags of the receipt pages: each sets TagNumber, TagType and the
// value and sends the tag to the document (FNSendTag) or to the current
// position (FNSendTagOperation); a non-zero result ends the action.
#include <QDate>
#include <QStringList>
#include <string>

namespace zel::tb {

void SendTagByte(int tag, int value, bool operation);
void SendTagString(int tag, const std::string& value, bool operation);
// The date at 00:00:00.
void SendTagDate(int tag, const QDate& date, bool operation);

// "0. Cамостоятельно " and "1. По предписанию": the correction type list (index is the value).
QStringList CorrectionTypeItems();

}  // namespace zel::tb
