#pragma once
// The pcapng blocks a capture file is made of, and the check that tells how
// much of an existing file is whole blocks (a file a crashed writer left is
// continued after its last whole block).
//
// Every packet is an Enhanced Packet Block on link type 252 (Wireshark's
// "upper PDU" export): its data starts with the exported-PDU tags, which name
// the dissector of the frame protocol, then carries the frame's bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "capture/Capture.h"
#include "common/Bytes.h"

namespace zel::pcapng {

inline constexpr std::uint32_t kSectionHeaderBlock = 0x0A0D0D0A;
inline constexpr std::uint32_t kInterfaceBlock = 1;
inline constexpr std::uint32_t kEnhancedPacketBlock = 6;
inline constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;
inline constexpr std::uint16_t kLinkTypeUpperPdu = 252;

// Options.
inline constexpr std::uint16_t kOptEnd = 0;
inline constexpr std::uint16_t kOptComment = 1;
inline constexpr std::uint16_t kShbUserAppl = 4;
inline constexpr std::uint16_t kIfName = 2;
inline constexpr std::uint16_t kIfDescription = 3;
inline constexpr std::uint16_t kIfTsResol = 9;
inline constexpr std::uint16_t kEpbFlags = 2;
// Direction bits of kEpbFlags.
inline constexpr std::uint32_t kFlagInbound = 1;
inline constexpr std::uint32_t kFlagOutbound = 2;

// Exported-PDU tags (big-endian type and length, then the value).
inline constexpr std::uint16_t kExpPduEnd = 0;
inline constexpr std::uint16_t kExpPduDissectorName = 12;

// A section header naming the writing program.
Bytes SectionHeader(const std::string& application);
// An interface on link type 252 with microsecond timestamps.
Bytes InterfaceDescription(const std::string& name, const std::string& description);

struct TPacket {
  std::uint32_t Interface = 0;
  std::int64_t TimeUs = 0;  // microseconds since 1970 (UTC)
  ECaptureDirection Direction = ECaptureDirection::ToRegister;
  EFraming Framing = EFraming::Raw;
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
  std::string Comment;  // empty: none
};
// Appends one Enhanced Packet Block: outbound is toward the register.
void AppendPacket(Bytes& out, const TPacket& packet);

// How far a file is made of whole pcapng blocks. Read(offset, buffer, count)
// fills buffer from the file and returns false when it cannot.
struct TScan {
  bool Pcapng = false;          // starts with a section header
  std::uint64_t WholeSize = 0;  // bytes up to the end of the last whole block
};
using TReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* buffer, std::size_t count)>;
TScan ScanBlocks(const TReadAt& read, std::uint64_t fileSize);

}  // namespace zel::pcapng
