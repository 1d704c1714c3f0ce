// The link, the connection window, the per-user list of logical devices, the
// exchange settings, raw bytes and the device server.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kLinkSteps = {
    {"Disconnect", {}, 0, {{"Connected", "0"}}},
    {"Connect", {}, 0, {{"Connected", "1"}}},
    {"LockPort", {}, 0, {{"Connected", "1"}}},
    {"UnlockPort", {}, 0, {}},
    {"FindDevice", {{"ECRMode", "0"}}, 0, {{"ECRMode", "4"}}},
    {"WaitConnection", {{"ConnectionTimeout", "1000"}}, 0, {{"Connected", "1"}}},
    {"Ping", {{"URL", ""}}, 0, {{"PingResult", "2"}}},
    {"ShowProperties", {}, 0, {{"@Dialogs", "ShowProperties"}}},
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
    // The exchange settings of the register's ports, and raw service commands as
    // the service page sends them: the payload starts at the third byte.
    {"SetExchangeParam", {{"PortNumber", "2"}, {"BaudRate", "6"}, {"Timeout", "3000"}, {"TCPPort", "7001"}}, 0, {}},
    {"GetExchangeParam", {{"TCPPort", "0"}}, 0, {{"TCPPort", "7001"}}},
    {"ExchangeBytes", {{"BinaryConversion", "1"}, {"TransferBytes", "FE 0F 02 00 00 00"}}, 0, {{"TransferBytes", "*"}}},
    {"ExchangeBytes", {{"TransferBytes", "fe eb 00 00 00 00"}}, 0, {{"TransferBytes", "*"}}},
    {"ExchangeBytes", {{"TransferBytes", "0b"}}, 55, {{"TransferBytes", "0B 37"}}},
    // The device server's methods, refused on a link that is not the server's.
    {"ServerConnect", {}, -10, {}},
    {"ServerDisconnect", {}, 0, {}},
    {"AdminUnlockPort", {}, -10, {}},
    {"AdminUnlockPorts", {}, -10, {}},
};

const std::vector<const TSteps*> kLinkTables = {&kLinkSteps};

}  // namespace zel::steps
