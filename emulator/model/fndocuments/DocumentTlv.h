#pragma once
// A stored document read back as TLV records, and the OFD's sign of its ticket.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "emulator/model/DeviceState.h"

namespace zel::emu {

// Every top-level record of a document of storage fn, in order: the records of
// its kind, then what the registration in force adds (user, register, format).
std::vector<Bytes> DocumentRecords(const TFnDocument& d, const TFiscalStorage& fn);
// The OFD's fiscal sign of a ticket: bytes that follow from the storage, the
// document and the ticket's time (FNV-1a, one round per byte).
Bytes OfdSignOf(const std::string& fnSerial, const TFnDocument& d, std::int64_t ticketTime);

}  // namespace zel::emu
