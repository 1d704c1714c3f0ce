/*
 * Parses a whole pcapng image held in a string into sections, interfaces and packets, throwing
 * std::runtime_error at the first thing out of place. ReadPcapng walks the image block by block
 * and checks each block's two length fields. It hands option areas to PcapOptions and reads every
 * number through the two little-endian readers, which throw instead of reading past the end.
 * Interfaces are kept per section, and a packet's interface index is checked against the section
 * it follows. Enhanced packet blocks lose their exported-PDU tags, keeping only the dissector
 * name, and take flags and comment from their options; blocks of other types are only listed by
 * type.
 */
#pragma once
// A reader of the little-endian pcapng files the capture writer makes, built
// from the format's description and not from the writer: every block with its
// lengths checked, interfaces and packets with their options, the exported-PDU
// tags split from the frame's bytes.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel::test {

// One interface description block: its link type and its options by code.
struct TPcapInterface {
  std::uint16_t LinkType = 0;
  std::map<std::uint16_t, std::string> Options;
};

struct TPcapPacket {
  std::size_t Section = 0;  // 0 for the first section of the file
  // An index into the interfaces of its own section.
  std::uint32_t Interface = 0;
  // Joined from the high and low 32-bit halves of the block's timestamp.
  std::uint64_t TimeUs = 0;
  // Captured counts the stored bytes, exported-PDU tags included.
  std::uint32_t CapturedLength = 0, OriginalLength = 0;
  std::string Dissector;  // the exported-PDU dissector name, zero padding dropped
  Bytes Data;             // the frame's bytes after the tags
  // The flags option's value, 0 when the packet has none.
  std::uint32_t Flags = 0;
  std::string Comment;
};

struct TPcapFile {
  std::vector<std::vector<TPcapInterface>> Sections;  // interfaces by section
  std::vector<TPcapPacket> Packets;
  // The type of every block in file order, including types the reader does not otherwise
  // interpret.
  std::vector<std::uint32_t> BlockTypes;
};

inline std::uint32_t PcapLe32(const std::string& b, std::size_t at) {
  // Every read goes through here or PcapLe16, so a truncated file throws instead of reading past
  // the string.
  if (at + 4 > b.size()) throw std::runtime_error("read past the end at " + std::to_string(at));
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
inline std::uint16_t PcapLe16(const std::string& b, std::size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("read past the end at " + std::to_string(at));
  return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Options from at to end: code -> value (the last of a code wins).
inline std::map<std::uint16_t, std::string> PcapOptions(const std::string& b, std::size_t at, std::size_t end) {
  std::map<std::uint16_t, std::string> options;
  // Each option is a code and a length, then the value padded to four bytes: a 5-byte value
  // advances at by 4 + 8 = 12.
  while (at + 4 <= end) {
    const std::uint16_t code = PcapLe16(b, at), length = PcapLe16(b, at + 2);
    if (code == 0) {
      // The end marker must be empty and end exactly at the block's end.
      if (length != 0 || at + 4 != end) throw std::runtime_error("end-of-options not at the end of its block");
      return options;
    }
    if (at + 4 + length > end) throw std::runtime_error("option runs past its block");
    options[code] = b.substr(at + 4, length);
    at += 4 + (length + 3) / 4 * 4;
  }
  // Also reached when the area is empty, so every option area read here must end with an
  // end-of-options.
  throw std::runtime_error("options without end-of-options");
}

// Throws std::runtime_error on anything the format does not allow.
inline TPcapFile ReadPcapng(const std::string& b) {
  TPcapFile file;
  std::size_t at = 0;
  while (at < b.size()) {
    const std::uint32_t type = PcapLe32(b, at), length = PcapLe32(b, at + 4);
    // A block is at least type, length and trailing length (12 bytes), in whole 4-byte units, and
    // lies inside the file.
    if (length < 12 || length % 4 || at + length > b.size()) throw std::runtime_error("bad block length");
    if (PcapLe32(b, at + length - 4) != length) throw std::runtime_error("trailing length differs");
    file.BlockTypes.push_back(type);
    const std::size_t body = at + 8, end = at + length - 4;
    if (type == 0x0A0D0D0A) {
      // Byte-order magic and version 1.0 must match; options begin 16 bytes into the body, after
      // the 8-byte section length, and are checked then dropped.
      if (PcapLe32(b, body) != 0x1A2B3C4D || PcapLe16(b, body + 4) != 1 || PcapLe16(b, body + 6) != 0)
        throw std::runtime_error("section header: byte order or version");
      PcapOptions(b, body + 16, end);
      // Starts a new interface list; packets after this refer to its interfaces.
      file.Sections.emplace_back();
    } else if (type == 1) {
      if (file.Sections.empty()) throw std::runtime_error("interface before a section header");
      TPcapInterface i;
      // Two reserved bytes and a 4-byte snap length follow the link type, so options begin at
      // body+8.
      i.LinkType = PcapLe16(b, body);
      i.Options = PcapOptions(b, body + 8, end);
      file.Sections.back().push_back(i);
    } else if (type == 6) {
      if (file.Sections.empty()) throw std::runtime_error("packet before a section header");
      TPcapPacket p;
      // A packet belongs to the last section seen.
      p.Section = file.Sections.size() - 1;
      p.Interface = PcapLe32(b, body);
      if (p.Interface >= file.Sections.back().size()) throw std::runtime_error("packet of an undescribed interface");
      p.TimeUs = std::uint64_t(PcapLe32(b, body + 4)) << 32 | PcapLe32(b, body + 8);
      p.CapturedLength = PcapLe32(b, body + 12);
      p.OriginalLength = PcapLe32(b, body + 16);
      // Data starts after 20 bytes of fixed fields and is padded to a multiple of four: 5 captured
      // bytes take 8.
      const std::size_t data = body + 20, padded = (p.CapturedLength + 3) / 4 * 4;
      if (data + padded > end) throw std::runtime_error("packet data runs past its block");
      for (std::size_t k = p.CapturedLength; k < padded; ++k)
        if (b[data + k] != 0) throw std::runtime_error("padding that is not zero");
      // Exported-PDU tags: big-endian type and length; 0 ends them.
      std::size_t t = data;
      for (;;) {
        // Tags must end inside the captured bytes; a packet with no zero end tag throws here.
        if (t + 4 > data + p.CapturedLength) throw std::runtime_error("tags run past the packet");
        const unsigned tag = std::uint8_t(b[t]) << 8 | std::uint8_t(b[t + 1]);
        const unsigned len = std::uint8_t(b[t + 2]) << 8 | std::uint8_t(b[t + 3]);
        t += 4;
        // The data begins right after the end tag's four bytes; its length field is not used.
        if (tag == 0) break;
        if (tag == 12) {
          p.Dissector = b.substr(t, len);
          // Cut at the first zero byte, dropping the tag value's padding.
          p.Dissector.resize(p.Dissector.find('\0') == std::string::npos ? p.Dissector.size() : p.Dissector.find('\0'));
        }
        t += len;
      }
      // Whatever follows the tags up to the captured length is the frame, possibly empty.
      p.Data.assign(b.begin() + static_cast<std::ptrdiff_t>(t), b.begin() + static_cast<std::ptrdiff_t>(data + p.CapturedLength));
      const auto options = PcapOptions(b, data + padded, end);
      // Read as a 32-bit little-endian value, so a flags option shorter than four bytes throws.
      if (options.count(2)) p.Flags = PcapLe32(options.at(2), 0);
      if (options.count(1)) p.Comment = options.at(1);
      file.Packets.push_back(p);
    }
    at += length;
  }
  return file;
}

}  // namespace zel::test
