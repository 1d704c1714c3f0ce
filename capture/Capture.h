#pragma once
// What a capture record says about the bytes it carries: which way they went
// on the line and how they are framed. Directions are always seen from the
// register: a capture the virtual register writes reads the same as one the
// host's driver writes of the same exchange.
#include <cstdint>

namespace zel {

enum class ECaptureDirection : std::uint8_t { ToRegister, FromRegister };

// The frame protocol a record is decoded with; Raw for bytes that are no
// frame (line noise a frame engine drops).
enum class EFraming : std::uint8_t { Enq, Numbered, Multichannel, Raw };

// Which end of the line writes the capture: the host (driver, Zelserv) sends
// to the register, the register sends to the host.
enum class ELineEnd : std::uint8_t { Host, Register };

// The dissector the record names, so that Wireshark decodes it with ours
// without any preference set: "zelvox_enq", "zelvox_numbered", "zelvox_mc", "zelvox_raw".
const char* DissectorName(EFraming framing);

// The framing of a protocol type as the engines and the virtual register
// choose it: 1 numbered, 2 multichannel, anything else ENQ.
EFraming FramingOfProtocolType(int protocolType);

}  // namespace zel
