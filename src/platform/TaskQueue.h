#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Completions of work done elsewhere (decoding, HTTP, audio-thread events) are posted here
// from any thread and run on the main thread between frames, in the order they were posted.
class TaskQueue {
 public:
  void post(std::function<void()> task);
  // Runs what was queued before the call; tasks posted while running wait for the next call.
  std::size_t runPending();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// A small pool of worker threads for blocking work. Jobs never touch the display list:
// they post their results to a TaskQueue.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads = 2);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> job);
  // Blocks until every submitted job has finished (tests, shutdown).
  void waitIdle();

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  unsigned busy_ = 0;
  bool stopping_ = false;
};

}  // namespace platform
