// Test helper: a step that could wait for ever on a named pipe fails instead of hanging.
//
//   FifoWatch watch(folder / "x.gwi");   // before the step
//   data.Save();                          // the step, on the test's own thread
//   watch.Done();
//   EXPECT_FALSE(watch.Blocked());
//
// A thread waits beside the step. When the step is not done in time, it opens the pipe's
// ends itself without blocking, again and again until Done: a program stuck opening the
// pipe for writing finds a reader (whose data are drained), one stuck opening it for
// reading finds a writer that is gone at once, so its read ends. The step then finishes
// and Blocked() tells the test it waited. When the step is done in time the pipe is never
// touched.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vorten::test {

class FifoWatch {
public:
  explicit FifoWatch(std::filesystem::path fifo, std::chrono::milliseconds patience = std::chrono::seconds(10))
      : fFifo(std::move(fifo)), fThread([this, patience] { Watch(patience); }) {}
  ~FifoWatch() { Done(); }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  /// The step is over; waits for the watching thread to end.
  void Done() {
    {
      std::lock_guard lock(fMutex);
      fDone = true;
    }
    fWake.notify_all();
    if (fThread.joinable()) fThread.join();
  }

  /// The step did not finish in time: it waited on the pipe until the watch freed it.
  bool Blocked() const {
    std::lock_guard lock(fMutex);
    return fBlocked;
  }

private:
  void Watch(std::chrono::milliseconds patience) {
    std::unique_lock lock(fMutex);
    if (fWake.wait_for(lock, patience, [this] { return fDone; })) return;
    fBlocked = true;
    const int reader = ::open(fFifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (!fDone) {
      lock.unlock();
      char buffer[4096];
      while (reader >= 0 && ::read(reader, buffer, sizeof buffer) > 0) {
      }
      const int writer = ::open(fFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
      lock.lock();
      fWake.wait_for(lock, std::chrono::milliseconds(50), [this] { return fDone; });
    }
    if (reader >= 0) ::close(reader);
  }

  std::filesystem::path fFifo;
  mutable std::mutex fMutex;
  std::condition_variable fWake;
  bool fDone = false;
  bool fBlocked = false;
  std::thread fThread;  // last: starts when everything it uses is made
};

}  // namespace vorten::test
