// The tags of the open document: one record from the Tag* properties (see
// driver/TagRecord.h), structured tags built with FNBeginSTLVTag / FNAddTag,
// requisites with tags of their own, and sending them.
#include "common/TextCodec.h"
#include "driver/TagRecord.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

int SendTlv(TDriverCore& core, const char* method, const Bytes& tlv) { return core.Run(method, {{"TLVData", tlv}}); }

// The structure built under TagNumber, taken from the tree.
Bytes TakeStructure(TDriverCore& core) {
  Bytes tlv;
  if (!core.Tags().Take(static_cast<std::uint16_t>(core.Props().GetInt(TPropId::TagNumber)), tlv))
    RaiseCode(kBadValue, "TagNumber");
  return tlv;
}

int DoFNAddTag(TDriverCore& core) {
  const Bytes record = EncodeCurrentTag(core.Props());
  if (!core.Tags().Add(static_cast<int>(core.Props().GetInt(TPropId::TagID)), record)) RaiseCode(kBadValue, "TagID");
  return 0;
}

int DoFNBeginSTLVTag(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const std::int64_t number = p.GetInt(TPropId::TagNumber);
  if (number < 0 || number > 0xFFFF) RaiseCode(kBadValue, "TagNumber");
  p.SetInt(TPropId::TagID, core.Tags().Begin(static_cast<std::uint16_t>(number), static_cast<int>(p.GetInt(TPropId::TagID))));
  return 0;
}

int DoFNSendTag(TDriverCore& core) { return SendTlv(core, "FNSendTLV", EncodeCurrentTag(core.Props())); }
int DoFNSendTagOperation(TDriverCore& core) { return SendTlv(core, "FNSendTLVOperation", EncodeCurrentTag(core.Props())); }
int DoFNSendSTLVTag(TDriverCore& core) { return SendTlv(core, "FNSendTLV", TakeStructure(core)); }
int DoFNSendSTLVTagOperation(TDriverCore& core) { return SendTlv(core, "FNSendTLVOperation", TakeStructure(core)); }

Bytes TextTag(std::uint16_t tag, const std::string& utf8) {
  const std::string text = Utf8ToCp1251(utf8, ECodecMode::Lenient);
  try {
    return EncodeTlv({tag, Bytes(text.begin(), text.end())});
  } catch (const ECodecError& e) {
    RaiseCode(kBadValue, e.what());
  }
}

// Requisites of the open document with tags of their own: the buyer's e-mail
// or phone (1008), the sender's e-mail (1117), and an additional user
// requisite (1084 holding its name 1085 and value 1086).
int DoFNSendCustomerEmail(TDriverCore& core) {
  return SendTlv(core, "FNSendTLV", TextTag(1008, core.Props().GetText(TPropId::CustomerEmail)));
}

int DoFNSendSenderEmail(TDriverCore& core) {
  return SendTlv(core, "FNSendTLV", TextTag(1117, core.Props().GetText(TPropId::EmailAddress)));
}

int DoFNSendUserAttribute(TDriverCore& core) {
  Bytes inner = TextTag(1085, core.Props().GetText(TPropId::UserAttributeName));
  const Bytes value = TextTag(1086, core.Props().GetText(TPropId::UserAttributeValue));
  inner.insert(inner.end(), value.begin(), value.end());
  Bytes tlv;
  try {
    tlv = EncodeTlv({1084, inner});
  } catch (const ECodecError& e) {
    RaiseCode(kBadValue, e.what());
  }
  return SendTlv(core, "FNSendTLV", tlv);
}

}  // namespace

void AddReceiptsTagsHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::FNAddTag, DoFNAddTag},
      {TMethodId::FNBeginSTLVTag, DoFNBeginSTLVTag},
      {TMethodId::FNSendTag, DoFNSendTag},
      {TMethodId::FNSendTagOperation, DoFNSendTagOperation},
      {TMethodId::FNSendSTLVTag, DoFNSendSTLVTag},
      {TMethodId::FNSendSTLVTagOperation, DoFNSendSTLVTagOperation},
      {TMethodId::FNSendCustomerEmail, DoFNSendCustomerEmail},
      {TMethodId::FNSendSenderEmail, DoFNSendSenderEmail},
      {TMethodId::FNSendUserAttribute, DoFNSendUserAttribute},
  });
}

}  // namespace zel
