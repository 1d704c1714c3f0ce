#pragma once
// Frames of the marking-code scanner's serial link: SOH (01), the length of
// the body (1 byte), the body, and the XOR of the length and body bytes. A
// request body is a command byte and its data; an answer body repeats the
// command, then a status byte (0 = done) and the data.
#include <cstdint>

#include "common/Bytes.h"

namespace zel {

constexpr std::uint8_t kScannerStart = 0x01;

// Scanner commands.
constexpr std::uint8_t kScannerStatus = 0x10;       // answer: type, firmware (2), hardware (2), name
constexpr std::uint8_t kScannerReadKey = 0x11;      // answer: the 16-byte key
constexpr std::uint8_t kScannerAgreeKey = 0x12;     // data: the 16-byte key; answer: the agreement data for the QR
constexpr std::uint8_t kScannerSendStatus = 0x13;   // data: the check result to show
constexpr std::uint8_t kScannerLastStatus = 0x14;   // answer: the last result sent
// Statuses.
constexpr std::uint8_t kScannerOk = 0;
constexpr std::uint8_t kScannerWrongKey = 1;
constexpr std::uint8_t kScannerBadData = 2;
constexpr std::uint8_t kScannerUnknownCommand = 0x7F;

constexpr std::size_t kScannerKeySize = 16;

// Throws std::invalid_argument for an empty body or one longer than 255 bytes.
Bytes EncodeScannerFrame(const Bytes& body);

enum class EScannerTake { Incomplete, Frame, Bad };

// Takes the first frame off the front of `buffer`: bytes before an SOH are
// dropped; a frame with a wrong check byte or an empty body is dropped and
// reported as Bad; Incomplete leaves the buffer waiting for more bytes.
EScannerTake TakeScannerFrame(Bytes& buffer, Bytes& body);

}  // namespace zel
