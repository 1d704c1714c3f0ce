/*
 * Builds the window caption from the translated program title, the four version numbers from the
 * build macros, the pointer width of the build and a text for the driver's current link.
 * WindowCaption reads the link properties from the driver and hands them to LinkText, which
 * chooses the text by connection type.
 */
#include "testbench/core/Caption.h"

#include "common/ComPort.h"
#include "driver/Zelvox.h"
#include "qtkit/QtText.h"

namespace zel::tb {

QString ProgramTitle() { return QTr("Тест драйвера ККТ"); }

QString FileVersion() {
  return QString::asprintf("%d.%d.%d.%d", ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR, ZEL_VERSION_PATCH,
                           ZEL_VERSION_BUILD);
}

QString WordSizeText() { return QString::asprintf(" (%d-bit)", static_cast<int>(sizeof(void*) * 8)); }

QString LinkText(int connectionType, int comNumber, int baudRateIndex, const QString& computerName,
                 const QString& ipAddress, int tcpPort) {
  // The speed index is converted by IntToBaudRate for every connection type, even TCP, which never
  // shows it.
  const QString baud = QString::number(IntToBaudRate(baudRateIndex));
  switch (connectionType) {
    case 0: return QString(" [Serial: COM%1 Baudrate %2]").arg(comNumber).arg(baud);
    case 1:
    // Types 1 and 2 share the device-server form. Type 6 shows the address and port. Any other
    // type adds nothing to the caption.
    case 2: return QString(" [DCOM:%1 COM%2 Baudrate %3]").arg(computerName).arg(comNumber).arg(baud);
    case 6: return QString(" [TCP: %1: %2]").arg(ipAddress).arg(tcpPort);
    default: return {};
  }
}

QString WindowCaption(const TZelvox& driver) {
  return ProgramTitle() + " " + FileVersion() + WordSizeText() +
         LinkText(static_cast<int>(driver.get_ConnectionType()), static_cast<int>(driver.get_ComNumber()),
                  static_cast<int>(driver.get_BaudRate()),
                  QString::fromStdString(driver.get_ComputerName()),
                  QString::fromStdString(driver.get_IPAddress()), static_cast<int>(driver.get_TCPPort()));
}

}  // namespace zel::tb
