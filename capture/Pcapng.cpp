/*
 * Builds pcapng blocks byte by byte in little-endian order and measures how much of an existing
 * file is made of whole blocks. Begin writes a block's type and a zero length, the caller appends
 * the body and options, and Finish adds the end option and the trailing length, then copies that
 * length into the head. AppendPacket puts the exported-PDU tags ahead of each payload. ScanBlocks
 * follows block lengths in either byte order, section by section.
 */
#include "capture/Pcapng.h"

namespace zel::pcapng {

namespace {

void Put16(Bytes& out, std::uint16_t v) {
  // Put16(0x0102) appends 02 then 01.
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Pad4(Bytes& out, std::size_t from) {
  while ((out.size() - from) % 4) out.push_back(0);
}

void PutOption(Bytes& out, std::uint16_t code, const std::uint8_t* value, std::size_t size) {
  Put16(out, code);
  // The length field holds the size before padding.
  Put16(out, static_cast<std::uint16_t>(size));
  const std::size_t at = out.size();
  out.insert(out.end(), value, value + size);
  Pad4(out, at);
}

void PutOption(Bytes& out, std::uint16_t code, const std::string& text) {
  // An option value holds at most 65535 bytes; longer texts are cut.
  const std::size_t size = text.size() < 0xFFFF ? text.size() : 0xFFFC;
  PutOption(out, code, reinterpret_cast<const std::uint8_t*>(text.data()), size);
}

// Starts a block at out.size(); Finish writes both copies of its length.
std::size_t Begin(Bytes& out, std::uint32_t type) {
  const std::size_t at = out.size();
  Put32(out, type);
  Put32(out, 0);
  return at;
}

void Finish(Bytes& out, std::size_t at) {
  Put16(out, kOptEnd);
  Put16(out, 0);
  // The +4 counts the trailing length written next. A section header without application comes to
  // 8 + 16 + 4 + 4 = 32.
  const auto length = static_cast<std::uint32_t>(out.size() - at + 4);
  Put32(out, length);
  // Patches the length placeholder that Begin left at bytes 4 to 7 of the block.
  for (int i = 0; i < 4; ++i) out[at + 4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
}

}  // namespace

Bytes SectionHeader(const std::string& application) {
  Bytes out;
  const std::size_t at = Begin(out, kSectionHeaderBlock);
  Put32(out, kByteOrderMagic);
  Put16(out, 1);  // version 1.0
  Put16(out, 0);
  Put32(out, 0xFFFFFFFF);  // section length unknown
  Put32(out, 0xFFFFFFFF);
  if (!application.empty()) PutOption(out, kShbUserAppl, application);
  Finish(out, at);
  return out;
}

Bytes InterfaceDescription(const std::string& name, const std::string& description) {
  Bytes out;
  const std::size_t at = Begin(out, kInterfaceBlock);
  Put16(out, kLinkTypeUpperPdu);
  Put16(out, 0);
  Put32(out, 0);  // no snap length
  if (!name.empty()) PutOption(out, kIfName, name);
  if (!description.empty()) PutOption(out, kIfDescription, description);
  const std::uint8_t microseconds = 6;
  PutOption(out, kIfTsResol, &microseconds, 1);
  Finish(out, at);
  return out;
}

void AppendPacket(Bytes& out, const TPacket& p) {
  const std::size_t at = Begin(out, kEnhancedPacketBlock);
  Put32(out, p.Interface);
  const auto time = static_cast<std::uint64_t>(p.TimeUs);
  // The high 32 bits come first, as the Enhanced Packet Block lays out its timestamp.
  Put32(out, static_cast<std::uint32_t>(time >> 32));
  Put32(out, static_cast<std::uint32_t>(time));
  const std::size_t lengths = out.size();
  // Placeholders for the captured and original lengths, which are patched below to the same value.
  Put32(out, 0);
  Put32(out, 0);

  const std::size_t data = out.size();
  const std::string dissector = DissectorName(p.Framing);
  // Rounds the dissector name up to 4 bytes: "abcde" gives 8.
  const std::size_t padded = (dissector.size() + 3) / 4 * 4;
  // The tag type and length are big-endian; the length's high byte is written as 0.
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(kExpPduDissectorName));
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(padded));
  out.insert(out.end(), dissector.begin(), dissector.end());
  out.insert(out.end(), padded - dissector.size(), 0);
  out.insert(out.end(), {0, 0, 0, 0});  // end of tags
  if (p.Size) out.insert(out.end(), p.Data, p.Data + p.Size);
  // The captured length covers the tags as well as the payload.
  const auto captured = static_cast<std::uint32_t>(out.size() - data);
  for (int i = 0; i < 4; ++i) {
    out[lengths + i] = static_cast<std::uint8_t>(captured >> (8 * i));
    out[lengths + 4 + i] = static_cast<std::uint8_t>(captured >> (8 * i));
  }
  Pad4(out, data);

  // Toward the register is outbound; everything else is inbound.
  const std::uint32_t flags = p.Direction == ECaptureDirection::ToRegister ? kFlagOutbound : kFlagInbound;
  std::uint8_t value[4];
  for (int i = 0; i < 4; ++i) value[i] = static_cast<std::uint8_t>(flags >> (8 * i));
  PutOption(out, kEpbFlags, value, sizeof value);
  if (!p.Comment.empty()) PutOption(out, kOptComment, p.Comment);
  Finish(out, at);
}

TScan ScanBlocks(const TReadAt& read, std::uint64_t fileSize) {
  TScan scan;
  bool bigEndian = false;
  std::uint64_t offset = 0;
  // Stops when fewer than 12 bytes remain, a read fails, or a block is bad; WholeSize stays at the
  // end of the last good block.
  while (fileSize - offset >= 12) {
    std::uint8_t head[12];
    if (!read(offset, head, sizeof head)) break;
    // The section header type reads the same in either byte order, so it is recognised before the
    // section's byte order is known; the byte-order magic then sets it.
    const bool section = Get32(head, false) == kSectionHeaderBlock;
    if (section) {
      if (Get32(head + 8, false) == kByteOrderMagic)
        bigEndian = false;
      else if (Get32(head + 8, true) == kByteOrderMagic)
        bigEndian = true;
      else
        break;
    }
    // A file whose first block is not a section header is not pcapng, and Pcapng stays false.
    if (offset == 0) {
      if (!section) break;
      scan.Pcapng = true;
    }
    const std::uint32_t length = Get32(head + 4, bigEndian);
    // A block claiming more than the bytes that remain is torn. With blocks of 32 and 900 bytes in
    // a 1000-byte file, a third block claiming 100 stops the scan at 932.
    if (length < 12 || length % 4 != 0 || length > fileSize - offset) break;
    std::uint8_t tail[4];
    // The trailing copy of the length must match the leading one.
    if (!read(offset + length - 4, tail, sizeof tail) || Get32(tail, bigEndian) != length) break;
    offset += length;
    scan.WholeSize = offset;
  }
  return scan;
}

}  // namespace zel::pcapng
