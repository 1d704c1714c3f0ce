#pragma once
// The window's busy indication while the GUI thread waits for the register: the
// wait cursor and a status text, from the first exchange of a step until its end.
#include <QString>
#include <functional>

class QWidget;

namespace zel::wiz {

class TBusyIndicator {
 public:
  // The status text is shown at once (repainted), even though the thread blocks next.
  explicit TBusyIndicator(const QString& text = {});
  ~TBusyIndicator();
  TBusyIndicator(const TBusyIndicator&) = delete;
  TBusyIndicator& operator=(const TBusyIndicator&) = delete;
};

// How many indications are open now; readable from any thread (tests watch it).
int BusyDepth();
// Where the status text goes (the main window's status line); empty: nowhere.
void SetBusyStatusSink(std::function<void(const QString&)> sink);

// RunGuarded with the busy indication around fn; the error box comes after it ended.
bool RunBusy(QWidget* parent, const std::function<void()>& fn);

}  // namespace zel::wiz
