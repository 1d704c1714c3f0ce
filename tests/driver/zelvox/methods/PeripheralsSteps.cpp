// The presenter, the IBM status, the screen, the token and the cash drawer.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

// Output type 1 sets PresenterOut to 1, type 0 clears it, and type 3 is refused with 51. The token
// is refused with -6 until SetSerialNumber runs, and after that it holds the serial followed by a
// dash. Drawer 0 is checked through the bytes sent in ECRInput and then through IsDrawerOpen.
// Drawer 2 is refused with 51.
const TSteps kPeripheralSteps = {
    {"ReadModelParamValue", {{"ModelParamNumber", "17"}}, 0, {{"ModelParamValue", "1"}}},  // CapPresenter
    {"OutputReceipt", {{"ReceiptOutputType", "1"}}, 0, {}},
    {"GetECRStatus", {}, 0, {{"PresenterIn", "0"}, {"PresenterOut", "1"}}},
    {"OutputReceipt", {{"ReceiptOutputType", "0"}}, 0, {}},
    {"GetECRStatus", {}, 0, {{"PresenterOut", "0"}}},
    {"OutputReceipt", {{"ReceiptOutputType", "3"}}, 51, {}},
    {"OpenScreen", {}, 0, {}},
    {"CloseScreen", {}, 0, {}},
    {"GetShortIBMStatus", {}, 0, {{"IBMStatusByte1", "7"}, {"IBMStatusByte8", "1"}, {"IBMFlags", "0"}}},
    {"GetIBMStatus", {}, 0, {{"IBMStatusByte2", "72"}, {"IBMLastSaleReceiptNumber", "0"}, {"SessionNumber", "0"}}},
    {"GenerateMonoToken", {}, -6, {{"Token", ""}}},  // no serial number yet
    {"SetSerialNumber", {{"SerialNumber", "0012345678"}}, 0, {}},
    {"GenerateMonoToken", {}, 0, {{"Token", "~0012345678-"}}},
    {"OpenDrawer", {{"DrawerNumber", "0"}}, 0, {{"ECRInput", "28 1E 00 00 00 00"}}},
    {"GetECRStatus", {}, 0, {{"IsDrawerOpen", "1"}}},
    {"OpenDrawer", {{"DrawerNumber", "2"}}, 51, {}},
};

// The name follows the same k, area id, Tables pattern, so it matches the extern that
// MethodSteps.h generates for this area.
const std::vector<const TSteps*> kPeripheralsTables = {&kPeripheralSteps};

}  // namespace zel::steps
