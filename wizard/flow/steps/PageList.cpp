/*
 * Gives one factory per page type, and each factory makes a new page with new. The vector is built
 * on the first call only, and the same reference is returned on every call after that.
 */
#include "wizard/flow/steps/PageList.h"

namespace zel::wiz {

namespace {
// Each instantiation is a plain function taking no arguments, which converts to
// std::function<TParamPage*()>.
template <class T>
TParamPage* Make() {
  return new T();
}
}  // namespace

const std::vector<std::function<TParamPage*()>>& WizardPageFactories() {
  // A function-local static is initialised once, even when first called from several threads.
  static const std::vector<std::function<TParamPage*()>> list = {
      Make<TfmConnectDevice>,        Make<TfmSearchDevice>,        Make<TfmSelectWorkType>,
      Make<TfmSelectClientType>,     Make<TfmEnterSerial>,         Make<TfmOFDParams>,
      Make<TfmUserParams>,           Make<TfmWorkMode>,            Make<TfmINN>,
      Make<TfmFiscalizationBefore>,  Make<TfmFiscalizationInfo>,   Make<TfmSelectNetType>,
      Make<TfmEthernetParams>,       Make<TfmRNDISParams>,         Make<TfmWiFiParams>,
      Make<TfmCheckRNDIS>,           Make<TfmOFDExchangeState>,    Make<TfmFinalMessage>,
      Make<TfmSelectPortType>,       Make<TfmTCPParams>,           Make<TfmCheckEthernet>,
      Make<TfmBeforeCloseFN>,        Make<TfmFFD>,                 Make<TfmCloseFN>,
      Make<TfmKKTParamsX5>,          Make<TfmOpenRegParamsX5>,     Make<TFmCheckStatusBeforeCloseFN>,
      Make<TfmRegParamsX5>,          Make<TfmCalculationStateReport>, Make<TFmCheckStatusBeforeRegistration>,
      Make<TFmCheckStatusBeforeReRegistration>, Make<TfmCheckWiFi>,
  };
  return list;
}

}  // namespace zel::wiz
