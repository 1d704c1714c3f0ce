/*
 * Runs one search probe per eligible serial port and collects their results. Start stops and drops
 * the previous probes, builds a fresh one through the factory for each port, and launches it at
 * once. The page then polls AllFinished and TakeFound, and NothingFoundText explains an empty
 * result port by port.
 */
#include "wizard/device/search/SerialSearch.h"

#include "common/Translate.h"
#include "wizard/device/search/ZelvoxSearchDevice.h"

namespace zel::wiz {

bool IsPortExcluded(const TSerialPortRec& port) {
  // Matching either the VID or the PID alone is enough, and so is a record without a COM number.
  return GetVID(port) == kExcludedVid || GetPID(port) == kExcludedPid || port.ComNumber < 0;
}

TSerialSearch::TSerialSearch(TFactory factory) : FFactory(std::move(factory)) {
  // An empty factory falls back to the driver-based probe.
  if (!FFactory) FFactory = [] { return std::make_shared<TZelvoxSearchDevice>(); };
}

TSerialSearch::~TSerialSearch() {
  // Stop only asks each probe to end and returns at once; the list then lets go of them.
  Stop();
  FDevices.clear();
}

void TSerialSearch::Start(const TSerialPorts& ports) {
  Stop();
  // Earlier probes are dropped so a restart never mixes old results with new.
  FDevices.clear();
  for (const TSerialPortRec& port : ports.Items) {
    if (IsPortExcluded(port)) continue;
    std::shared_ptr<ISearchDevice> device = FFactory();
    TSearchParamsRec params;
    params.PortNumber = port.ComNumber;
    // Baudrate stays 0 here; the probe tries the port's rates itself.
    params.Timeout = kProbeTimeout;
    device->SetParams(params);
    FDevices.push_back(device);
    device->Search();
  }
}

void TSerialSearch::Start() {
  TSerialPorts ports;
  ports.EnumPorts();
  Start(ports);
}

void TSerialSearch::Stop() {
  for (auto& d : FDevices) d->Stop();
}

bool TSerialSearch::AllFinished() const {
  for (const auto& d : FDevices)
    if (!d->GetState().Finished) return false;
  // An empty list counts as finished.
  return true;
}

std::vector<TFoundDevice> TSerialSearch::TakeFound() {
  std::vector<TFoundDevice> found;
  for (auto& d : FDevices) {
    const TSearchState state = d->GetState();
    if (!state.Finished || !state.Succeded || state.Added) continue;
    found.push_back({d->GetParams().PortNumber, state.Text});
    // Marks the result as listed, so repeated polling reports each found device once.
    d->Added();
  }
  return found;
}

std::shared_ptr<ISearchDevice> TSerialSearch::Find(int portNumber) const {
  for (const auto& d : FDevices)
    if (d->GetParams().PortNumber == portNumber) return d;
  // Returns the first probe on that port, or nullptr.
  return nullptr;
}

std::string TSerialSearch::NothingFoundText() const {
  std::string ports;
  for (const auto& device : FDevices) {
    const TSearchState state = device->GetState();
    // A register found, or a search the operator stopped, says nothing of the kind.
    if (state.Succeded || state.Text == Tr("Поиск отменен")) return {};
    const char* what = "нет ответа";
    switch (state.Outcome) {
      case EPortOutcome::Busy: what = "занят другим приложением"; break;
      case EPortOutcome::Unavailable: what = "недоступен"; break;
      case EPortOutcome::NotARegister: what = "ответ не от ККТ"; break;
      case EPortOutcome::None:
      case EPortOutcome::NoAnswer: break;
    }
    if (!ports.empty()) ports += ", ";
    ports += "COM" + std::to_string(device->GetParams().PortNumber) + " (" + Tr(what) + ")";
  }
  // Reached only when there were no probes at all; otherwise every port is named with its reason,
  // e.g. "COM3 (...)".
  if (ports.empty()) return Tr("Устройства не найдены: нет последовательных портов для поиска.");
  return Tr("Устройства не найдены. Опрошены порты: ") + ports + ".";
}

}  // namespace zel::wiz
