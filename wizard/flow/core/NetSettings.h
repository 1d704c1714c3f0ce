#pragma once
// The register's network link to the OFD: the settings an operator enters for
// Ethernet, WiFi or RNDIS, their checks, and the table cells they become.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/RegisterFacts.h"

namespace zel::wiz {

enum class ENetKind { Ethernet, WiFi, RNDIS };

using TIPv4 = std::array<int, 4>;

// "a.b.c.d" with four decimal octets 0..255; false for anything else.
bool ParseIPv4(const std::string& text, TIPv4& out);
std::string FormatIPv4(const TIPv4& ip);

// As typed on the pages (addresses as dotted text, port as digits).
struct TNetSettings {
  ENetKind Kind = ENetKind::Ethernet;
  bool DHCP = true;          // RNDIS always uses a fixed address
  std::string IP;
  std::string Mask;
  std::string Gateway;
  std::string DNS;
  std::string Port = "7779";
  std::string WiFiName;
  std::string WiFiPassword;
  int WiredTable = netcell::kWired;  // where the wired interface's cells are
};

// One table cell to write (row 1).
struct TCellWrite {
  int Table;
  int Field;
  bool IsText;
  std::int64_t Int;
  std::string Text;
  bool operator==(const TCellWrite&) const = default;
};

// Where the connection check must look for a fixed address (the controller's IP,
// TCPPort, IsRNDIS and IsWiFi).
struct TCheckTarget {
  std::string IP;
  int TCPPort = 0;
  bool IsRNDIS = false;
  bool IsWiFi = false;  // the address is the WiFi interface's (table 22), not the wired one's
  int WiredTable = netcell::kWired;
};

// Throws std::runtime_error naming the first bad field: the port always, the addresses
// when a fixed address is used, the WiFi DNS only when it is given (the wired DNS is only shown).
void ValidateNetSettings(const TNetSettings& s);

// Every cell the settings write, in the order they are written. Validates first.
// The WiFi DNS is written too when a fixed address is used; the wired DNS never is.
std::vector<TCellWrite> NetWritePlan(const TNetSettings& s);
TCheckTarget CheckTargetOf(const TNetSettings& s);

}  // namespace zel::wiz
