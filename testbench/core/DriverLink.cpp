/*
 * Copies the listed driver properties as text to and from one group of the window's INI settings
 * file. SaveDriverLink writes each property the driver reports and syncs the file. LoadDriverLink
 * sets, in list order, only the properties present in the file.
 */
#include "testbench/core/DriverLink.h"

#include <QSettings>
#include <string>

#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"

namespace zel::tb {

namespace {
constexpr char kLinkGroup[] = "Tests/Zelvox/A4/Link";
// The connection type first: the others are read the way it uses them.
const char* const kLinkProperties[] = {"ConnectionType", "ComNumber",      "BaudRate",
                                       "Timeout",        "ProtocolType",   "ComputerName",
                                       "IPAddress",      "TCPPort",        "ConnectionTimeout",
                                       "TCPConnectionTimeout"};
}  // namespace

void SaveDriverLink(const TDriver& driver) {
  QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(kLinkGroup);
  for (const char* name : kLinkProperties) {
    std::string value;
    // A property the driver does not report keeps whatever value the file already had.
    if (driver.GetPropertyText(name, value)) settings.setValue(name, QString::fromStdString(value));
  }
  settings.sync();
}

void LoadDriverLink(TDriver& driver) {
  QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(kLinkGroup);
  for (const char* name : kLinkProperties)
    if (settings.contains(name)) driver.SetPropertyText(name, settings.value(name).toString().toStdString());
}

}  // namespace zel::tb
