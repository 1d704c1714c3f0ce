/*
 * Serves the virtual scanner on a pty master with one thread that polls the master and a wake
 * pipe. Bytes read pile up in a buffer, and each whole frame in it is handed to the scanner and
 * its encoded answer written back. Stop writes a byte to the pipe and joins the thread, and the
 * destructor calls Stop before closing the descriptors.
 */
#include "emulator/link/ScannerLine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "protocol/ScannerFrame.h"

namespace zel::emu {

TScannerLine::TScannerLine(int master, TVirtualScanner& scanner) : master_(master), scanner_(scanner) {
  // The master was handed over, so it is closed here: a constructor that throws runs no
  // destructor.
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    close(master_);
    throw std::runtime_error("scanner line: pipe2 failed");
  }
}

TScannerLine::~TScannerLine() {
  Stop();
  for (int fd : wake_)
    if (fd >= 0) close(fd);
  if (master_ >= 0) close(master_);
}

void TScannerLine::Start() { thread_ = std::thread([this] { Loop(); }); }

void TScannerLine::Stop() {
  // A line never started, or already stopped, returns at once, so the destructor's call is
  // harmless.
  if (!thread_.joinable()) return;
  const char byte = 1;
  (void)!write(wake_[1], &byte, 1);
  thread_.join();
}

void TScannerLine::Loop() {
  Bytes buffer;
  while (true) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Any event on the wake pipe ends the loop, even with input still waiting.
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      std::uint8_t chunk[256];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n > 0) {
        buffer.insert(buffer.end(), chunk, chunk + n);
        Answer(buffer);
        continue;
      }
    }
    // No host on the line (a closed slave reads as an error or a hang-up):
    // wait for the next one without spinning.
    pollfd wake{wake_[0], POLLIN, 0};
    if (poll(&wake, 1, 50) > 0) return;
  }
}

void TScannerLine::Answer(Bytes& buffer) {
  Bytes body;
  EScannerTake took;
  // Each taken frame leaves the buffer; other results are skipped, and an incomplete tail waits
  // for the next read.
  while ((took = TakeScannerFrame(buffer, body)) != EScannerTake::Incomplete) {
    if (took != EScannerTake::Frame) continue;
    const Bytes answer = EncodeScannerFrame(scanner_.Handle(body));
    for (std::size_t off = 0; off < answer.size();) {
      const ssize_t w = write(master_, answer.data() + off, answer.size() - off);
      // A failed or zero write drops the rest of this answer.
      if (w <= 0) break;
      off += static_cast<std::size_t>(w);
    }
  }
}

}  // namespace zel::emu
