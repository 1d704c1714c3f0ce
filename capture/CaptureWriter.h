#pragma once
// TCaptureWriter: one pcapng capture file, written by a thread of its own so
// that the lines recording into it never wait for the disk. Records wait in a
// bounded queue, which the thread writes out every kGatherMs (or once it is
// half full): a line pays for a copy and a lock, never for waking the thread.
// When the disk falls behind and the queue is full, new records are dropped
// and counted, and the file gets a packet carrying a comment that says how
// many were lost, where they were lost.
//
// A file that exists and is pcapng is continued with a new section (after its
// last whole block, should a writer have died mid-block); any other file is
// left as it is and nothing is captured. Files are created with mode 600: the
// commands they record carry passwords. A failure is reported once, on
// stderr and in the log; the lines go on unrecorded.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/Capture.h"
#include "common/Bytes.h"

namespace zel {

struct TCaptureOptions {
  std::string Application;        // named in each section header
  std::uint64_t MaxFileSize = 0;  // > 0: at this size the file becomes NAME.1.EXT and a new one starts
  int KeepFiles = 5;              // rotated files kept (NAME.1.EXT .. NAME.<KeepFiles>.EXT)
  std::size_t QueueRecords = 4096;      // records waiting for the disk at most
  std::size_t QueueBytes = 8u << 20;    // bytes of them at most
  std::function<void()> BeforeWrite;    // test seam: runs on the writer thread before each batch
  // The file stays open until the process ends, also while no line records into
  // it: a link that connects and disconnects often goes on in one section.
  bool KeepOpen = false;
};

class TCaptureWriter {
 public:
  // The writer of path in this process: a second Open of the same file shares
  // the first one's writer (and its options). nullptr when the file cannot be
  // written; that is reported once per file.
  static std::shared_ptr<TCaptureWriter> Open(const std::string& path, const TCaptureOptions& options = {});
  ~TCaptureWriter();
  TCaptureWriter(const TCaptureWriter&) = delete;
  TCaptureWriter& operator=(const TCaptureWriter&) = delete;

  // A port or connection; the same name and description give the same number.
  std::uint32_t AddInterface(const std::string& name, const std::string& description);
  // Queues one record; never waits for the disk and never throws.
  void Record(std::uint32_t interface, std::int64_t timeUs, ECaptureDirection direction, EFraming framing,
              const std::uint8_t* data, std::size_t size) noexcept;
  // Waits until every record queued so far is written; false after timeoutMs.
  bool Flush(int timeoutMs = 5000);
  std::uint64_t Dropped() const;  // records lost so far
  const std::string& Path() const { return FPath; }

  // Microseconds since 1970 now.
  static std::int64_t NowUs();
  // The longest a record waits before its batch goes to the file.
  static constexpr int kGatherMs = 50;

 private:
  struct TItem {
    std::uint32_t Interface;
    std::int64_t TimeUs;
    ECaptureDirection Direction;
    EFraming Framing;
    Bytes Data;
    std::uint64_t DroppedBefore = 0;  // > 0: a note that this many records were lost here
  };
  struct TInterface {
    std::string Name, Description;
  };

  TCaptureWriter(std::string path, TCaptureOptions options);
  bool OpenFile(std::string& error);
  void Run();
  void WriteBatch(std::deque<TItem>& batch, const std::vector<TInterface>& interfaces);
  bool WriteOut(const Bytes& data, std::size_t records);
  bool RotationDue(std::size_t pending) const;
  void Rotate();
  void Report(const std::string& text);
  void QueueDropNoteLocked();
  bool HalfFullLocked() const;

  const std::string FPath;
  const TCaptureOptions FOptions;
  int FFd = -1;
  bool FRegular = true;          // rotation and repair only for regular files
  bool FRotationFailed = false;  // the file goes on growing rather than rotating again and again
  bool FNeedSection = false;     // a failed write lost part of the section: the next batch starts a new one
  std::uint64_t FFileSize = 0;   // whole blocks in the current file (writer thread)
  std::size_t FInterfacesInFile = 0;
  bool FReported = false;

  mutable std::mutex FLock;
  std::condition_variable FWake, FDone;
  std::deque<TItem> FQueue;
  std::size_t FQueuedBytes = 0;
  std::uint64_t FQueuedTotal = 0, FWrittenTotal = 0;
  std::uint64_t FDropped = 0, FPendingDrops = 0;
  std::uint32_t FDropInterface = 0;
  std::int64_t FDropTimeUs = 0;
  std::vector<TInterface> FInterfaces;
  bool FStopping = false;
  bool FFlushWanted = false;
  std::thread FThread;
};

}  // namespace zel
