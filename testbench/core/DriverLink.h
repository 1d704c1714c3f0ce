#pragma once
// The driver's link (connection type, port, speed, protocol, device server,
// register address and timeouts) kept per user beside the window's settings:
// a new driver instance starts on the link the last one used.
namespace zel::tb {

class TDriver;

void SaveDriverLink(const TDriver& driver);
// Sets only what was saved; a value the driver refuses is skipped.
void LoadDriverLink(TDriver& driver);

}  // namespace zel::tb
