/*
 * Keeps one pcapng writer per file path in this process and feeds it from any number of threads
 * without making them wait for the disk. Open registers the writer under a normalized path, locks
 * and repairs the file, writes a new section header and starts a thread running Run. Record copies
 * each record into a bounded queue under FLock. Run takes the whole queue every kGatherMs, or
 * sooner when woken, and WriteBatch turns it into blocks, adding interface descriptions as needed
 * and rotating at MaxFileSize. Records lost to a full queue or a failed write are counted and come
 * back as one note item, so the file says where the gap is.
 */
#include "capture/CaptureWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "capture/Pcapng.h"
#include "common/LogFile.h"

namespace zel {

namespace {

// Guards the three maps below; the destructor also holds it while it closes the file, so that Open
// cannot reopen a file still locked by a dying writer.
std::mutex gRegistryLock;
// Weak, so the registry never keeps a writer alive by itself; an expired entry stays in the map,
// and lock() on it yields null.
std::map<std::string, std::weak_ptr<TCaptureWriter>> gWriters;
std::map<std::string, std::shared_ptr<TCaptureWriter>> gKeptOpen;  // KeepOpen writers, until the process ends
std::set<std::string> gReportedPaths;  // files whose failed open was reported

// Gives different spellings of one file the same key: with the working directory /srv,
// "a/../x.pcapng" and "x.pcapng" both become "/srv/x.pcapng". When absolute() fails, the path is
// used as given.
std::string RegistryKey(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

void ReportOnce(const std::string& path, const std::string& text) {
  // Writes to both stderr and the log; gReportedPaths (open failures) and FReported (write
  // failures) limit how often it runs.
  std::fprintf(stderr, "capture %s: %s\n", path.c_str(), text.c_str());
  LogFile().Error("capture " + path + ": " + text);
}

// NAME.EXT -> NAME.<n>.EXT (NAME.<n> without an extension).
std::string RotatedName(const std::string& path, int n) {
  const std::filesystem::path p(path);
  // RotatedName("cap.pcapng", 2): the extension is ".pcapng" and the stem "cap", giving
  // "cap.2.pcapng"; "cap" with no extension gives "cap.2".
  const std::string ext = p.extension().string();
  const std::string stem = ext.empty() ? path : path.substr(0, path.size() - ext.size());
  return stem + "." + std::to_string(n) + ext;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    // A write interrupted by a signal is retried. A partial write advances data and size and
    // loops. A return of 0 counts as failure, so the loop cannot spin forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::int64_t TCaptureWriter::NowUs() {
  // Wall-clock time, as pcapng timestamps count from 1970; it can jump when the system clock is
  // set.
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::shared_ptr<TCaptureWriter> TCaptureWriter::Open(const std::string& path, const TCaptureOptions& options) {
  // An empty path gives nullptr without any report.
  if (path.empty()) return nullptr;
  const std::string key = RegistryKey(path);
  // The lock is held through the whole open, so two threads opening one new path cannot both open
  // it; the second would otherwise fail on flock.
  std::lock_guard lock(gRegistryLock);
  // For a new key, operator[] inserts an empty weak_ptr whose lock() is null, so a writer gets
  // created.
  if (auto existing = gWriters[key].lock()) return existing;
  // Uses new rather than make_shared because the constructor is private.
  std::shared_ptr<TCaptureWriter> writer(new TCaptureWriter(path, options));
  std::string error;
  if (!writer->OpenFile(error)) {
    // insert reports true only for the first failure since the last successful open of this key.
    if (gReportedPaths.insert(key).second) ReportOnce(path, error);
    return nullptr;
  }
  // After a success, a later failure of the same file is reported again.
  gReportedPaths.erase(key);
  // The thread gets a raw pointer. That is valid because the destructor joins the thread before
  // the object goes away.
  writer->FThread = std::thread([w = writer.get()] { w->Run(); });
  gWriters[key] = writer;
  if (options.KeepOpen) gKeptOpen[key] = writer;
  return writer;
}

TCaptureWriter::TCaptureWriter(std::string path, TCaptureOptions options)
    : FPath(std::move(path)), FOptions(std::move(options)) {}

// Closing happens under the registry's lock, so that a writer opened again for
// the same file (a driver reconnecting) finds it unlocked.
TCaptureWriter::~TCaptureWriter() {
  // The registry lock is taken only when a thread exists. A writer whose OpenFile failed is
  // destroyed inside Open, which already holds gRegistryLock, and locking it again there would
  // deadlock.
  std::unique_lock registry(gRegistryLock, std::defer_lock);
  if (FThread.joinable()) registry.lock();
  {
    std::lock_guard lock(FLock);
    FStopping = true;
    // Drops still pending become a final note item, which Run writes before it exits.
    QueueDropNoteLocked();
  }
  FWake.notify_all();
  // Run returns only when the queue is empty and FStopping is set, so everything queued is written
  // first.
  if (FThread.joinable()) FThread.join();
  if (FFd >= 0) ::close(FFd);
}

bool TCaptureWriter::OpenFile(std::string& error) {
  // There is no O_TRUNC, so an existing capture is kept. Mode 0600 applies only when the file is
  // created.
  FFd = ::open(FPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (FFd < 0) {
    error = Errno("cannot open");
    return false;
  }
  // Closing and resetting FFd here keeps the destructor from closing the descriptor a second time.
  auto fail = [&](std::string text) {
    error = std::move(text);
    ::close(FFd);
    FFd = -1;
    return false;
  };
  // LOCK_NB makes a file another process or writer already holds fail at once instead of blocking
  // the open.
  if (::flock(FFd, LOCK_EX | LOCK_NB) != 0)
    return fail(errno == EWOULDBLOCK ? "in use by another program" : Errno("cannot lock"));
  struct stat st {};
  if (::fstat(FFd, &st) != 0) return fail(Errno("cannot stat"));
  // For pipes and devices, scanning, truncation, seeking and rotation are all skipped.
  FRegular = S_ISREG(st.st_mode);
  if (FRegular && st.st_size > 0) {
    // Block headers are read through a window, not a system call each.
    Bytes window;
    std::uint64_t windowAt = 0;
    // Refills a 64 KiB window starting at offset whenever the request is not inside it. With the
    // window at 0 and 65536 bytes long, a 12-byte read at 70000 refills from 70000. A short pread
    // near the end shrinks the window, and the read fails if fewer than count bytes came back.
    const auto read = [&](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
      if (offset < windowAt || offset + count > windowAt + window.size()) {
        window.resize(64 * 1024);
        const ssize_t n = ::pread(FFd, window.data(), window.size(), static_cast<off_t>(offset));
        window.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        windowAt = offset;
        if (count > window.size()) return false;
      }
      std::memcpy(buffer, window.data() + (offset - windowAt), count);
      return true;
    };
    const pcapng::TScan scan = pcapng::ScanBlocks(read, static_cast<std::uint64_t>(st.st_size));
    // A non-empty file that does not start with a section header is never written to.
    if (!scan.Pcapng) return fail("not a pcapng file; left as it is");
    // Cuts a torn tail: with st_size 1000 and WholeSize 932, the file is truncated to 932 bytes.
    if (scan.WholeSize < static_cast<std::uint64_t>(st.st_size) &&
        ::ftruncate(FFd, static_cast<off_t>(scan.WholeSize)) != 0)
      return fail(Errno("cannot cut the unfinished block off"));
    FFileSize = scan.WholeSize;
  }
  // Appends after the last whole block, or at 0 for a new or empty file; a non-regular file is
  // written at its current position.
  if (FRegular && ::lseek(FFd, static_cast<off_t>(FFileSize), SEEK_SET) < 0) return fail(Errno("cannot seek"));
  // Each open starts a new section, so interface numbers start again at 0, matching
  // FInterfacesInFile.
  const Bytes header = pcapng::SectionHeader(FOptions.Application);
  if (!WriteAll(FFd, header.data(), header.size())) return fail(Errno("cannot write"));
  FFileSize += header.size();
  return true;
}

// Interface numbers are indexes into FInterfaces, and entries are never removed, so a number stays
// valid. Their description blocks are written later, by WriteBatch, only once a record needs them.
std::uint32_t TCaptureWriter::AddInterface(const std::string& name, const std::string& description) {
  std::lock_guard lock(FLock);
  for (std::size_t i = 0; i < FInterfaces.size(); ++i)
    if (FInterfaces[i].Name == name && FInterfaces[i].Description == description) return static_cast<std::uint32_t>(i);
  FInterfaces.push_back({name, description});
  return static_cast<std::uint32_t>(FInterfaces.size() - 1);
}

void TCaptureWriter::QueueDropNoteLocked() {
  if (FPendingDrops == 0) return;
  // The note has empty data and carries the first dropped record's interface and time, plus the
  // count. It is appended regardless of the queue limits.
  FQueue.push_back({FDropInterface, FDropTimeUs, ECaptureDirection::FromRegister, EFraming::Raw, {}, FPendingDrops});
  FPendingDrops = 0;
  // The note is counted in FQueuedTotal, so Flush waits for it as well.
  ++FQueuedTotal;
}

void TCaptureWriter::Record(std::uint32_t interface, std::int64_t timeUs, ECaptureDirection direction,
                            EFraming framing, const std::uint8_t* data, std::size_t size) noexcept {
  try {
    std::lock_guard lock(FLock);
    if (FStopping) return;
    // Either limit fills the queue. With QueueBytes at 8 MiB and 100 bytes short of it, a 200-byte
    // record is dropped.
    if (FQueue.size() >= FOptions.QueueRecords || FQueuedBytes + size > FOptions.QueueBytes) {
      // Only the first drop of a run sets the note's interface and time; later drops only add to
      // the count.
      if (FPendingDrops++ == 0) {
        FDropInterface = interface;
        FDropTimeUs = timeUs;
      }
      ++FDropped;
      return;
    }
    // The pending note is queued ahead of this record, so the gap shows in the file where it
    // happened.
    QueueDropNoteLocked();
    FQueue.push_back({interface, timeUs, direction, framing, Bytes(data, data + size)});
    FQueuedBytes += size;
    ++FQueuedTotal;
    // The thread wakes by itself every kGatherMs; only a queue that fills wakes it early.
    if (!HalfFullLocked()) return;
  } catch (const std::exception&) {
    // Copying the data or growing the deque can throw, and the function is noexcept.
    return;  // no memory for the copy: the record is lost, the line goes on
  }
  // The notify comes after the lock is released, so the woken thread does not block on FLock at
  // once.
  FWake.notify_one();
}

bool TCaptureWriter::HalfFullLocked() const {
  // With the defaults, this is true at 2048 records or 4 MiB queued.
  return FQueue.size() * 2 >= FOptions.QueueRecords || FQueuedBytes * 2 >= FOptions.QueueBytes;
}

bool TCaptureWriter::Flush(int timeoutMs) {
  std::unique_lock lock(FLock);
  // Only items queued before this call are waited for; dropped records never reach FQueuedTotal.
  const std::uint64_t target = FQueuedTotal;
  // This makes Run's wait predicate true, so it does not sit out the rest of kGatherMs.
  FFlushWanted = true;
  FWake.notify_all();
  // Items that WriteBatch skipped or failed to write still count as written, so a flush does not
  // hang on them.
  return FDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return FWrittenTotal >= target; });
}

std::uint64_t TCaptureWriter::Dropped() const {
  std::lock_guard lock(FLock);
  return FDropped;
}

void TCaptureWriter::Run() {
  for (;;) {
    // The batch and a copy of the interfaces are taken under FLock and then written without it, so
    // Record never waits for the disk.
    std::deque<TItem> batch;
    std::vector<TInterface> interfaces;
    {
      std::unique_lock lock(FLock);
      FWake.wait_for(lock, std::chrono::milliseconds(kGatherMs),
                     [&] { return FStopping || FFlushWanted || HalfFullLocked(); });
      FFlushWanted = false;
      // An empty queue ends the thread only once stopping has been asked for; otherwise it waits
      // again.
      if (FQueue.empty()) {
        if (FStopping) return;
        continue;
      }
      // Takes the whole queue at once; FQueuedBytes starts over, while FQueuedTotal keeps
      // counting.
      batch.swap(FQueue);
      FQueuedBytes = 0;
      // Interfaces added after this point appear in a later batch.
      interfaces = FInterfaces;
    }
    if (FOptions.BeforeWrite) FOptions.BeforeWrite();
    WriteBatch(batch, interfaces);
    {
      std::lock_guard lock(FLock);
      // Adds the whole batch whether or not it reached the file, which is how Flush learns it is
      // done.
      FWrittenTotal += batch.size();
    }
    FDone.notify_all();
  }
}

void TCaptureWriter::WriteBatch(std::deque<TItem>& batch, const std::vector<TInterface>& interfaces) {
  Bytes out;
  // A failed write lost blocks of the current section, so this batch opens a new one and describes
  // its interfaces again from 0.
  if (FNeedSection) {
    out = pcapng::SectionHeader(FOptions.Application);
    FInterfacesInFile = 0;
    FNeedSection = false;
  }
  std::size_t records = 0;
  for (const TItem& item : batch) {
    // A record whose interface number is beyond the copied list has no block to refer to and is
    // skipped.
    if (item.Interface >= interfaces.size()) continue;  // no such line: nothing to file it under
    // Bytes not yet written count toward the limit. With a 1 MiB limit, 1,040,000 bytes in the
    // file and 10,000 pending, the pending part is written and the file rotated before this
    // record. The records > 0 check keeps the current file from being left without any packet.
    if (RotationDue(out.size()) && records > 0) {
      // The result is ignored; WriteOut records any loss itself.
      WriteOut(out, records);
      out.clear();
      records = 0;
      Rotate();
    }
    // pcapng numbers interfaces by their order in the section, so all lower ones are described
    // first. A first record on interface 2 writes blocks 0, 1 and 2.
    while (FInterfacesInFile <= item.Interface && FInterfacesInFile < interfaces.size()) {
      const TInterface& i = interfaces[FInterfacesInFile++];
      const Bytes block = pcapng::InterfaceDescription(i.Name, i.Description);
      out.insert(out.end(), block.begin(), block.end());
    }
    pcapng::TPacket packet;
    packet.Interface = item.Interface;
    packet.TimeUs = item.TimeUs;
    packet.Direction = item.Direction;
    packet.Framing = item.Framing;
    packet.Data = item.Data.data();
    packet.Size = item.Data.size();
    // Only note items have DroppedBefore set; their packet has no data, and the count is in the
    // comment.
    if (item.DroppedBefore)
      packet.Comment = std::to_string(item.DroppedBefore) +
                       " records dropped here: the capture queue was full (the disk did not keep up)";
    pcapng::AppendPacket(out, packet);
    ++records;
  }
  if (records) WriteOut(out, records);
  // Rotates once the file reaches the limit, so the next batch starts in a fresh file.
  if (RotationDue(0)) Rotate();
}

bool TCaptureWriter::RotationDue(std::size_t pending) const {
  // A MaxFileSize of 0 turns rotation off; so do a non-regular file and an earlier failed
  // rotation.
  return FOptions.MaxFileSize > 0 && FRegular && !FRotationFailed && FFileSize + pending >= FOptions.MaxFileSize;
}

// A write that fails is cut back to the last whole block, so the file stays
// readable; its records count as dropped and the next batch says so.
bool TCaptureWriter::WriteOut(const Bytes& data, std::size_t records) {
  // FFd is -1 once an earlier failure closed the file; every later write then goes the drop path.
  if (FFd >= 0 && WriteAll(FFd, data.data(), data.size())) {
    FFileSize += data.size();
    return true;
  }
  Report(FFd < 0 ? std::string("no file to write to") : Errno("cannot write"));
  if (FFd >= 0 && FRegular) {
    // Cuts back to FFileSize, the end of the last whole block. If that cannot be done, the file is
    // closed rather than left with a torn block in the middle.
    if (::ftruncate(FFd, static_cast<off_t>(FFileSize)) != 0 || ::lseek(FFd, static_cast<off_t>(FFileSize), SEEK_SET) < 0) {
      ::close(FFd);
      FFd = -1;
    }
  }
  // The interfaces written with the lost part are gone: a new section numbers them afresh.
  FNeedSection = true;
  std::lock_guard lock(FLock);
  // Drops already pending from Record keep their interface and time; otherwise the note uses
  // interface 0 and now.
  if (FPendingDrops == 0) {
    FDropInterface = 0;
    FDropTimeUs = NowUs();
  }
  // These records get their note when the next record is queued, or at destruction.
  FPendingDrops += records;
  FDropped += records;
  return false;
}

// NAME.EXT becomes NAME.1.EXT (the older ones move up, the oldest goes) and a
// new NAME.EXT starts with a section header; the interfaces are written again
// as records name them. Should the new file not open, the old one goes on.
void TCaptureWriter::Rotate() {
  // A KeepFiles below 1 never rotates. RotationDue stays true, so this return is taken after every
  // batch.
  if (FOptions.KeepFiles < 1) return;
  std::error_code ec;
  // Each call clears or sets ec, so the check below sees only the rename of the current file;
  // older files that are missing do not stop the rotation. With KeepFiles 3: cap.3 goes, cap.2
  // becomes cap.3, cap.1 becomes cap.2, and cap becomes cap.1.
  std::filesystem::remove(RotatedName(FPath, FOptions.KeepFiles), ec);
  for (int n = FOptions.KeepFiles - 1; n >= 1; --n)
    std::filesystem::rename(RotatedName(FPath, n), RotatedName(FPath, n + 1), ec);
  std::filesystem::rename(FPath, RotatedName(FPath, 1), ec);
  if (ec) {
    FRotationFailed = true;
    Report("cannot rotate: " + ec.message());
    return;
  }
  // FFd still refers to the renamed file, so on failure the writer keeps appending there.
  const int fd = ::open(FPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const Bytes header = pcapng::SectionHeader(FOptions.Application);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, header.data(), header.size())) {
    FRotationFailed = true;  // the capture goes on in NAME.1.EXT
    Report(Errno("cannot start a new file"));
    if (fd >= 0) ::close(fd);
    return;
  }
  ::close(FFd);
  FFd = fd;
  // The header is a new section, so FNeedSection is not needed; interfaces are described again as
  // records name them.
  FFileSize = header.size();
  FInterfacesInFile = 0;
}

void TCaptureWriter::Report(const std::string& text) {
  // One report per writer over its life: FReported is never reset.
  if (FReported) return;
  FReported = true;
  ReportOnce(FPath, text);
}

}  // namespace zel
