/*
 * Binds a shared UDP socket and turns each datagram it receives into an announcement entry. The
 * socket's readyRead runs UDPRead on the owning thread's event loop, and UDPRead drains every
 * pending datagram. Start and Stop both close the socket first, so a second Start rebinds cleanly;
 * Stop also empties the list.
 */
#include "wizard/device/search/TCPDeviceSearch.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace zel::wiz {

TTCPDeviceSearch::TTCPDeviceSearch() : FServer(std::make_unique<QUdpSocket>()) {
  QObject::connect(FServer.get(), &QUdpSocket::readyRead, FServer.get(), [this] { UDPRead(); });
}

TTCPDeviceSearch::~TTCPDeviceSearch() {
  FServer->close();
  FItems.Clear();
}

bool TTCPDeviceSearch::Start(quint16 port, const QHostAddress& address) {
  FServer->close();
  FErrorText.clear();
  // Shared, so that another program listening for the same announcements does not lock this one out.
  if (!FServer->bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    FErrorText = FServer->errorString().toStdString();
    return false;
  }
  return true;
}

void TTCPDeviceSearch::Stop() {
  FServer->close();
  FItems.Clear();
}

bool TTCPDeviceSearch::Active() const { return FServer->state() == QAbstractSocket::BoundState; }

quint16 TTCPDeviceSearch::LocalPort() const { return FServer->localPort(); }

void TTCPDeviceSearch::UDPRead() {
  while (FServer->hasPendingDatagrams()) {
    // Asking for one byte more than kMaxAnnouncementSize means an oversized datagram reaches the
    // parser longer than the limit, not cut to exactly that size.
    const QNetworkDatagram datagram = FServer->receiveDatagram(kMaxAnnouncementSize + 1);
    const QByteArray data = datagram.data();
    const auto item = ParseAnnouncement(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                        static_cast<std::size_t>(data.size()));
    if (!item) continue;
    // The found callback runs only when Add returns an entry, so a register heard again does not
    // call it a second time.
    if (const TTCPSearchItem* added = FItems.Add(*item); added && FOnFound) FOnFound(*added);
  }
}

}  // namespace zel::wiz
