// The identity in the state file: id.<name> value.
#include "emulator/model/StateRecords.h"

namespace zel::emu {

// Maps each identity field to one state-file record named id.<field>, stored as an integer or as
// text. The part is a function-local static, built on the first call, and the same object is
// returned after that.
const TStatePart& IdentityRecords() {
  using S = TDeviceState;
  using I = TIdentity;
  static const TStatePart part = ScalarPart({
      IntScalar("id.modelId", &S::identity, &I::modelId),
      TextScalar("id.description", &S::identity, &I::description),
      IntScalar("id.majorType", &S::identity, &I::majorType),
      IntScalar("id.minorType", &S::identity, &I::minorType),
      IntScalar("id.majorProtocol", &S::identity, &I::majorProtocol),
      IntScalar("id.minorProtocol", &S::identity, &I::minorProtocol),
      IntScalar("id.codePage", &S::identity, &I::codePage),
      TextScalar("id.firmwareVersion", &S::identity, &I::firmwareVersion),
      IntScalar("id.firmwareBuild", &S::identity, &I::firmwareBuild),
      TextScalar("id.firmwareDate", &S::identity, &I::firmwareDate),
      TextScalar("id.fmVersion", &S::identity, &I::fmVersion),
      IntScalar("id.fmBuild", &S::identity, &I::fmBuild),
      TextScalar("id.fmDate", &S::identity, &I::fmDate),
      IntScalar("id.cashCore", &S::identity, &I::cashCore),
      IntScalar("id.cutter", &S::identity, &I::cutter),
      TextScalar("id.serial", &S::identity, &I::serial),
      IntScalar("id.variant", &S::identity, &I::variant),
  });
  return part;
}

}  // namespace zel::emu
