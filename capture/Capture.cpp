/*
 * Maps a framing to the dissector name, Raw to the raw one, and a protocol type to its framing,
 * ENQ for every type but 1 and 2.
 */
#include "capture/Capture.h"

namespace zel {

const char* DissectorName(EFraming framing) {
  switch (framing) {
    case EFraming::Enq: return "zelvox_enq";
    case EFraming::Numbered: return "zelvox_numbered";
    case EFraming::Multichannel: return "zelvox_mc";
    case EFraming::Raw: break;
  }
  return "zelvox_raw";
}

EFraming FramingOfProtocolType(int protocolType) {
  switch (protocolType) {
    case 1: return EFraming::Numbered;
    case 2: return EFraming::Multichannel;
    default: return EFraming::Enq;
  }
}

}  // namespace zel
