#pragma once
// TCaptureChannel: one line (a serial port, a TCP connection) as it records
// into a capture file. Bytes this end writes are one record per write; bytes it
// reads are gathered until the reader knows a frame (or a control byte, or
// noise) has ended and says so with EndReceived. Used by one thread at a time,
// like the line itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "capture/CaptureWriter.h"

namespace zel {

class TCaptureChannel {
 public:
  TCaptureChannel(std::shared_ptr<TCaptureWriter> writer, std::uint32_t interface, ELineEnd end, EFraming framing);
  ~TCaptureChannel();
  TCaptureChannel(const TCaptureChannel&) = delete;
  TCaptureChannel& operator=(const TCaptureChannel&) = delete;

  // A channel into the file at path for the line named name (its interface in
  // the file); nullptr when path is empty or the file cannot be written.
  static std::shared_ptr<TCaptureChannel> Open(const std::string& path, const std::string& name,
                                               const std::string& description, ELineEnd end, EFraming framing,
                                               const TCaptureOptions& options = {});

  EFraming Framing() const { return FFraming; }
  TCaptureWriter& Writer() const { return *FWriter; }

  // What this end wrote, as one record (what it read before goes first).
  void Sent(const std::uint8_t* data, std::size_t size, EFraming framing);
  void Sent(const Bytes& data) { Sent(data.data(), data.size(), FFraming); }
  // What this end read; kept until EndReceived.
  void Received(const std::uint8_t* data, std::size_t size);
  void Received(std::uint8_t b) { Received(&b, 1); }
  // The bytes read since the last record become one, stamped with the time the first of them came.
  void EndReceived(EFraming framing);
  void EndReceived() { EndReceived(FFraming); }

 private:
  ECaptureDirection SentDirection() const;

  std::shared_ptr<TCaptureWriter> FWriter;
  const std::uint32_t FInterface;
  const ELineEnd FEnd;
  const EFraming FFraming;
  Bytes FReceived;
  std::int64_t FReceivedSince = 0;
};

// Ends the record of what was read when it goes out of scope: a reader of one
// frame puts one of these at its top, whatever way it leaves.
class TReceivedFrame {
 public:
  TReceivedFrame(TCaptureChannel* channel, EFraming framing) : FChannel(channel), FFraming(framing) {}
  ~TReceivedFrame() {
    if (FChannel) FChannel->EndReceived(FFraming);
  }
  TReceivedFrame(const TReceivedFrame&) = delete;
  TReceivedFrame& operator=(const TReceivedFrame&) = delete;
  void SetFraming(EFraming framing) { FFraming = framing; }

 private:
  TCaptureChannel* FChannel;
  EFraming FFraming;
};

}  // namespace zel
