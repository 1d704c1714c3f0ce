#pragma once
// The requisites a fiscal storage requires in each kind of document, by the
// document format version the register was registered with. Written from the
// published document formats, not from what the register stores: the tests
// hold the register's documents to it.
#include <cstdint>
#include <vector>

#include "emulator/model/DeviceState.h"

namespace zel::emu {

// Format versions as the registration report's tag 1209 carries them.
inline constexpr int kFfd105 = 2, kFfd11 = 3, kFfd12 = 4;
// The registration report's own records the register adds to what was sent.
inline constexpr int kTagRegisterSerial = 1013, kTagFfdVersion = 1209;

enum class ERequisiteLevel { Document, Position };

// The mandatory tags of documents of `documentType` (catalogue fndoc numbers,
// 31 for a correction receipt) at `ffd`, at the top level or inside each
// position (1059). Empty for a document type or version it does not know.
std::vector<int> MandatoryRequisites(int documentType, int ffd, ERequisiteLevel level = ERequisiteLevel::Document);

// The version of the registration in force at document `upTo` (the last
// registration or re-registration up to it), 1.05 when none says.
int FfdInForce(const TFiscalStorage& fn, std::uint32_t upTo = UINT32_MAX);

// A version the register can work with: 1.0 and anything unknown read as 1.05.
int KnownFfd(int ffd);

}  // namespace zel::emu
