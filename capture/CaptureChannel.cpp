/*
 * Records one line's traffic into a capture writer. Writes become a record at once; reads pile up
 * in FReceived until EndReceived turns them into one record stamped with the first byte's time.
 * Sent ends any pending read record first, so records keep the order the bytes took on the line.
 */
#include "capture/CaptureChannel.h"

namespace zel {

TCaptureChannel::TCaptureChannel(std::shared_ptr<TCaptureWriter> writer, std::uint32_t interface, ELineEnd end,
                                 EFraming framing)
    : FWriter(std::move(writer)), FInterface(interface), FEnd(end), FFraming(framing) {}

// Bytes read but not yet recorded are written out before the channel goes.
TCaptureChannel::~TCaptureChannel() { EndReceived(); }

std::shared_ptr<TCaptureChannel> TCaptureChannel::Open(const std::string& path, const std::string& name,
                                                       const std::string& description, ELineEnd end,
                                                       EFraming framing, const TCaptureOptions& options) {
  auto writer = TCaptureWriter::Open(path, options);
  // Open fails with nullptr when the writer cannot be opened.
  if (!writer) return nullptr;
  const std::uint32_t interface = writer->AddInterface(name, description);
  return std::make_shared<TCaptureChannel>(std::move(writer), interface, end, framing);
}

ECaptureDirection TCaptureChannel::SentDirection() const {
  return FEnd == ELineEnd::Host ? ECaptureDirection::ToRegister : ECaptureDirection::FromRegister;
}

void TCaptureChannel::Sent(const std::uint8_t* data, std::size_t size, EFraming framing) {
  // The pending read bytes are recorded before this write, as they came before it.
  EndReceived();
  if (size) FWriter->Record(FInterface, TCaptureWriter::NowUs(), SentDirection(), framing, data, size);
}

void TCaptureChannel::Received(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // Only the first byte after a record sets the time, so the record carries when reading began.
  if (FReceived.empty()) FReceivedSince = TCaptureWriter::NowUs();
  FReceived.insert(FReceived.end(), data, data + size);
}

void TCaptureChannel::EndReceived(EFraming framing) {
  if (FReceived.empty()) return;
  // Read bytes went the other way from this end's writes: a host end reads what the register sent.
  const ECaptureDirection direction =
      SentDirection() == ECaptureDirection::ToRegister ? ECaptureDirection::FromRegister : ECaptureDirection::ToRegister;
  FWriter->Record(FInterface, FReceivedSince, direction, framing, FReceived.data(), FReceived.size());
  FReceived.clear();
}

}  // namespace zel
