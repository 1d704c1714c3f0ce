#pragma once
// TDeviceSession: the register's end of one link (a pty master or a connected
// TCP socket), served by a thread of its own. Subclasses speak one framing;
// the device model behind them is a CommandHandler.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/Bytes.h"
#include "common/Logger.h"
#include "emulator/link/LinkFaults.h"

namespace zel {

class TCaptureChannel;

// Takes one command (code first) and returns the answer body (code, error byte, data).
using CommandHandler = std::function<Bytes(const Bytes& command)>;

struct TSessionOptions {
  int BaudRate = 0;               // > 0: every byte takes 10 bit times on the wire, both ways
  int ByteTimeoutMs = 200;        // longest gap allowed inside a frame
  int MaxAnswerResends = 3;       // ENQ framing: resends of an answer the host NAKs
  std::uint16_t FrameNumber = 0;  // numbered framing: the number reported before any command
};

enum class ESessionState { Created, Running, Stopped, HungUp, PeerClosed };

class TDeviceSession {
 public:
  // Takes ownership of fd; it is closed when the session ends.
  TDeviceSession(int fd, CommandHandler handler, TSessionOptions options, const char* logName);
  virtual ~TDeviceSession();
  TDeviceSession(const TDeviceSession&) = delete;
  TDeviceSession& operator=(const TDeviceSession&) = delete;

  // Records every frame both ways into a capture; before Start.
  void SetCapture(std::shared_ptr<TCaptureChannel> capture) { FCapture = std::move(capture); }
  void Start();
  void Stop();    // ends the thread and closes the descriptor; returns once it is closed
  void HangUp();  // unplugs the device: same as Stop, the state tells the two apart
  ESessionState State() const { return FState.load(); }
  bool Running() const { return State() == ESessionState::Running; }
  TLinkFaults& Faults() { return FFaults; }
  void SetBaudRate(int rate) { FBaudRate.store(rate); }
  std::uint64_t CommandCount() const { return FCommandCount.load(); }
  // Bytes that crossed the line, as the host sent them and as the device wrote them.
  std::uint64_t BytesIn() const { return FBytesIn.load(); }
  std::uint64_t BytesOut() const { return FBytesOut.load(); }
  // Times the line changed direction: a byte taken in after bytes written, or
  // written after bytes taken in (the benches' count of turnarounds).
  std::uint64_t DirectionChanges() const { return FDirectionChanges.load(); }
  // Time the line carried nothing, nanoseconds, by whom it waited for: the host
  // (from the byte before to the host's next byte read, the device's wake-up
  // included) or the device (from the byte before to its next byte out).
  std::uint64_t HostWaitNs() const { return FHostWaitNs.load(); }
  std::uint64_t DeviceWaitNs() const { return FDeviceWaitNs.load(); }

 protected:
  struct TSessionEnd {};  // unwinds the thread when the link is gone or a stop is asked

  // Called for each byte that arrives while the session waits for a frame.
  virtual void ServeByte(std::uint8_t b) = 0;
  // One byte within timeoutMs (false: none came). Throws TSessionEnd.
  bool ReadByte(std::uint8_t& b, int timeoutMs);
  bool ReadFrameByte(std::uint8_t& b) { return ReadByte(b, FOptions.ByteTimeoutMs); }
  // Writes through the fault switches and the pacing. Throws TSessionEnd.
  void Write(const Bytes& data);
  void WriteByte(std::uint8_t b) { Write(Bytes{b}); }
  // Runs the handler; nothing when it failed (the device then stays silent).
  std::optional<Bytes> Execute(const Bytes& command);
  const TSessionOptions& Options() const { return FOptions; }
  void LogFrame(const char* prefix, const Bytes& data) const;
  void LogError(const std::string& text) const { FLogger.Error(text); }

  TLinkFaults FFaults;

 private:
  void Run();
  void Finish(ESessionState state);
  bool Fill(int timeoutMs);  // false on timeout
  void WaitWake(int ms);     // sleeps, ends early on a stop request (then throws)
  void WriteAll(const Bytes& data);
  enum class EDirection { None, In, Out };
  // Notes a byte's direction; `at` is when the line's wait for it ended.
  void Turn(EDirection now, std::chrono::steady_clock::time_point at);
  void WriteRaw(const std::uint8_t* data, std::size_t size);
  std::chrono::nanoseconds ByteTime() const;
  // Sleeps until a byte is due and notes how late the thread woke; `exact`
  // waits the last moments awake (a burst's last byte, which the host sees).
  void PaceUntil(std::chrono::steady_clock::time_point due, bool exact = false);
  // The same for the last byte read so far, noting when the host's next bytes
  // arrive meanwhile.
  void PaceListening(std::chrono::steady_clock::time_point due);

  int FFd;
  int FWakeFd;
  bool FIsSocket;
  CommandHandler FHandler;
  TSessionOptions FOptions;
  TLogger FLogger;
  std::thread FThread;
  std::mutex FStopLock;
  std::atomic<bool> FStopRequested{false};
  std::atomic<bool> FHangUpRequested{false};
  std::atomic<ESessionState> FState{ESessionState::Created};
  std::atomic<int> FBaudRate;
  std::atomic<std::uint64_t> FCommandCount{0};
  std::atomic<std::uint64_t> FBytesIn{0};
  std::atomic<std::uint64_t> FBytesOut{0};
  std::atomic<std::uint64_t> FDirectionChanges{0};
  std::atomic<std::uint64_t> FHostWaitNs{0};
  std::atomic<std::uint64_t> FDeviceWaitNs{0};
  std::chrono::steady_clock::time_point FLastOut{};  // when the last byte was written
  std::chrono::steady_clock::time_point FLastIn{};   // when the last byte read was there
  EDirection FDirection = EDirection::None;
  std::shared_ptr<TCaptureChannel> FCapture;  // what one frame's serving read is one record
  Bytes FIn;
  std::size_t FInPos = 0;
  std::chrono::steady_clock::time_point FInArrival{};
  std::chrono::steady_clock::time_point FEarlyArrival{};  // of bytes not read yet
  std::chrono::steady_clock::time_point FInClock{};
  std::chrono::steady_clock::time_point FOutClock{};
  std::chrono::steady_clock::duration FPaceLate{};  // of the last pacing sleep
};

}  // namespace zel
