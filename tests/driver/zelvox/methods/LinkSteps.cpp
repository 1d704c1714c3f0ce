// The link, the driver's windows and the per-user list of logical devices.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kLinkSteps = {
    {"Disconnect", {}, 0, {{"Connected", "0"}}},
    {"Connect", {}, 0, {{"Connected", "1"}}},
    {"FindDevice", {{"ECRMode", "0"}}, 0, {{"ECRMode", "4"}}},
    {"WaitConnection", {{"ConnectionTimeout", "1000"}}, 0, {{"Connected", "1"}}},
    {"WaitForCheckClose", {}, 0, {}},
    {"Ping", {{"URL", ""}}, 0, {{"PingResult", "2"}}},
    {"ShowProperties", {}, 0, {{"@Dialogs", "ShowProperties"}}},
    {"ShowTablesDlg", {}, 0, {{"@Dialogs", "ShowProperties ShowTablesDlg"}}},
    {"GetCountLD", {}, 0, {{"LDCount", "0"}}},
    {"GetActiveLD", {}, -14, {}},
    {"AddLD", {{"LDName", "Касса 1"}, {"LDComNumber", "3"}, {"LDBaudrate", "6"}, {"LDTimeout", "200"}}, 0,
     {{"LDCount", "1"}, {"LDNumber", "1"}}},
    {"AddLD", {{"LDName", "Касса 2"}, {"LDComNumber", "4"}}, 0, {{"LDCount", "2"}, {"LDNumber", "2"}}},
    {"GetCountLD", {{"LDCount", "0"}}, 0, {{"LDCount", "2"}}},
    {"EnumLD", {{"LDIndex", "0"}}, 0, {{"LDName", "Касса 1"}, {"LDNumber", "1"}, {"LDComNumber", "3"}}},
    {"EnumLD", {{"LDIndex", "2"}}, -14, {}},
    {"SetParamLD", {{"LDNumber", "1"}, {"LDName", "Касса 1А"}, {"LDComNumber", "5"}}, 0, {{"LDName", "Касса 1А"}}},
    {"GetParamLD", {{"LDName", ""}, {"LDComNumber", "0"}}, 0, {{"LDName", "Касса 1А"}, {"LDComNumber", "5"}}},
    {"SetActiveLD", {}, 0, {{"ComNumber", "5"}, {"Timeout", "200"}}},
    {"GetActiveLD", {{"LDNumber", "2"}}, 0, {{"LDNumber", "1"}, {"LDName", "Касса 1А"}}},
    {"DeleteLD", {{"LDNumber", "2"}}, 0, {{"LDCount", "1"}}},
    {"GetParamLD", {}, -14, {}},
    {"DeleteLD", {}, -14, {}},
    {"SetParamLD", {}, -14, {}},
    {"SetActiveLD", {}, -14, {}},
};

}  // namespace zel::steps
