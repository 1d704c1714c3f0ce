// Start of a GUI program: from the fork of a new process to its main window's
// first paint, and the resident memory then. The bench starts itself again
// as the program (`--child`), with the program's own start-up steps and
// libraries, so loading the libraries counts too; each run gets a private
// settings folder. Runs on the offscreen platform unless a display is given.
//
//   zelvoxtst-startup-bench [--runs N]     the test bench, every page built
//   tamarex-startup-bench [--runs N]       the registration wizard
//
// Prints only; never asserts.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchProcess.h"
#include "bench/BenchStats.h"
#include "common/Translate.h"
#include "qtkit/Application.h"
#if defined(ZEL_START_TESTBENCH)
#include "testbench/core/Language.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/Pages.h"
#else
#include "driver/dialogs/DriverDialogsQt.h"
#include "qtkit/ReasonCodes.h"
#include "wizard/flow/ui/MainWindow.h"
#include "wizard/flow/ui/Title.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Writes "<resident kB> <pages>" to fd at the window's first paint and quits.
class TFirstPaint : public QObject {
 public:
  TFirstPaint(int fd, int pages) : FFd(fd), FPages(pages) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !FDone) {
      FDone = true;
      const long residentKb = std::strtol(zel::bench::ProcStatus(getpid(), "VmRSS").c_str(), nullptr, 10);
      const std::string text = std::to_string(residentKb) + " " + std::to_string(FPages) + "\n";
      [[maybe_unused]] const auto n = write(FFd, text.data(), text.size());
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int FFd, FPages;
  bool FDone = false;
};

// The program's own start, up to its event loop.
int Child(int argc, char** argv, int fd) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Veltrona");
#if defined(ZEL_START_TESTBENCH)
  QApplication::setApplicationName("ZelvoxTst");
  zel::SetUpApplication(zel::tb::ChosenLanguage());
  zel::tb::TfmMain window;
  window.UpdateCaption();
  const int pages = window.Pages().Count();
#else
  QApplication::setApplicationName(zel::wiz::ProgramTitle());
  zel::SetTextDomain("Tamarex");
  zel::SetUpApplication();
  zel::InstallDriverDialogs();
  zel::wiz::TfmMain window;
  zel::CreateReasonCodesDialog(&window);
  const int pages = 0;
#endif
  TFirstPaint watch(fd, pages);
  window.installEventFilter(&watch);
  window.show();
  return QApplication::exec();
}

struct TRun {
  double Ms = -1;
  double ResidentMb = 0;
  int Pages = 0;
};

TRun RunOnce(const char* self) {
  QTemporaryDir home;
  int pipeFds[2];
  if (!home.isValid() || pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  const std::string config = (home.path() + "/config").toStdString(), data = (home.path() + "/data").toStdString();
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 3);  // not close-on-exec
    if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, 2);  // the platform's notes
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    execl(self, self, "--child", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  char text[64] = {};
  std::size_t got = 0;
  for (ssize_t n; got < sizeof text - 1 && (n = read(pipeFds[0], text + got, sizeof text - 1 - got)) > 0;) {
    got += static_cast<std::size_t>(n);
    if (std::memchr(text, '\n', got)) break;
  }
  TRun run;
  if (std::memchr(text, '\n', got)) {
    run.Ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    long kb = 0;
    std::sscanf(text, "%ld %d", &kb, &run.Pages);
    run.ResidentMb = kb / 1024.0;
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc > 1 && !std::strcmp(argv[1], "--child")) return Child(argc, argv, 3);
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
#if defined(ZEL_START_TESTBENCH)
  const char* program = "test bench (zelvoxtst)";
#else
  const char* program = "registration wizard (tamarex)";
#endif
  std::vector<double> ms, mb;
  int pages = 0;
  std::printf("%s: fork to the main window's first paint (load average at start %s; platform %s)\n", program,
              zel::bench::LoadAverage().c_str(), getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "display");
  for (int i = 0; i < runs; ++i) {
    const TRun run = RunOnce("/proc/self/exe");
    if (run.Ms < 0) {
      std::printf("  run %d: the program did not paint its window\n", i + 1);
      return 1;
    }
    ms.push_back(run.Ms);
    mb.push_back(run.ResidentMb);
    pages = run.Pages;
    std::printf("  run %d: painted in %7.1f ms, resident %6.1f MB\n", i + 1, run.Ms, run.ResidentMb);
  }
  if (pages > 0) std::printf("  pages built: %d\n", pages);
  std::printf("  median: %.1f ms, %.1f MB\n", zel::bench::Median(ms), zel::bench::Median(mb));
  return 0;
}
