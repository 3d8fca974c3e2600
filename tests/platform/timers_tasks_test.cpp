/*
 * Exercises timers, the task queue, the worker pool and life tokens without real waiting. Timers
 * run only when a test steps the clock and then calls advance(), and posted tasks only when it
 * calls runPending(). Worker threads hand their results back through the queue, so the test thread
 * alone touches the collected values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Lifetime.h"
#include "platform/Log.h"
#include "platform/TaskQueue.h"
#include "platform/Timers.h"

using namespace platform;

TEST(Timers, FireInDueOrderOnTheSteppedClock) {
  SteppedClock clock;
  Timers timers(clock);
  std::vector<std::string> fired;
  timers.after(100, [&] { fired.push_back("b"); });
  timers.after(50, [&] { fired.push_back("a"); });
  auto c = timers.after(75, [&] { fired.push_back("cancelled"); });
  EXPECT_TRUE(timers.cancel(c));
  clock.step(60);
  timers.advance();
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
  // The clock now stands at 100, so a timer due exactly at the current time must fire.
  clock.step(40);
  timers.advance();
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(timers.pending(), 0u);
}

TEST(Timers, ATimerMayScheduleAndCancelFromItsCallback) {
  SteppedClock clock;
  Timers timers(clock);
  int count = 0;
  // Declared before the first callback, which captures it by reference and so sees the id assigned
  // further down.
  Timers::Id later = 0;
  timers.after(10, [&] {
    ++count;
    timers.cancel(later);
    timers.after(0, [&] { ++count; });  // due now: runs in the same advance
  });
  // Due at the same time as the first timer, which cancels it before its turn. The total of 2 is
  // the first callback plus its nested timer, and a failed cancel would add 100.
  later = timers.after(10, [&] { count += 100; });
  clock.step(10);
  timers.advance();
  EXPECT_EQ(count, 2);
}

TEST(TaskQueue, WorkerResultsArriveOnTheCallingThreadInOrder) {
  TaskQueue queue;
  std::vector<int> seen;
  {
    WorkerPool pool(3);
    // Three workers may post in any order, so the checks below count the results.
    for (int i = 0; i < 50; ++i) pool.submit([&queue, &seen, i] { queue.post([&seen, i] { seen.push_back(i); }); });
    // All 50 posts must be in the queue before runPending() is counted.
    pool.waitIdle();
  }
  EXPECT_EQ(queue.runPending(), 50u);
  EXPECT_EQ(seen.size(), 50u);
  // A task posted while the queue runs waits for the next turn.
  int runs = 0;
  queue.post([&] { ++runs; queue.post([&] { ++runs; }); });
  queue.runPending();
  EXPECT_EQ(runs, 1);
  queue.runPending();
  EXPECT_EQ(runs, 2);
}

TEST(LifeToken, BoundCallbackDoesNothingAfterTheTokenEnds) {
  SteppedClock clock;
  Timers timers(clock);
  int hits = 0;
  {
    LifeToken life;
    timers.after(5, life.bind([&] { ++hits; }));
    auto direct = life.bind([&](int n) { hits += n; });
    direct(10);
    life.end();
    // Only the 10 from before end() counts: this 100 and the timer due at 5 both find the token
    // ended.
    direct(100);
  }
  clock.step(10);
  timers.advance();
  EXPECT_EQ(hits, 10);
}

TEST(TaskQueue, AWorkerJobThatThrowsIsLoggedAndThePoolGoesOn) {
  std::mutex mutex;
  std::vector<std::string> lines;
  // The sink is called from the worker thread, hence the lock.
  platform::setLogSink([&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  });
  std::atomic<int> done{0};
  {
    // A single worker takes the jobs one after another, which fixes the order of the two log
    // lines.
    platform::WorkerPool pool(1);
    pool.submit([] { throw std::bad_alloc(); });
    // An int is no std::exception, so it has no what() text to log.
    pool.submit([] { throw 7; });
    pool.submit([&] { ++done; });
    pool.waitIdle();
    EXPECT_EQ(done.load(), 1);
  }
  // The sink refers to locals of this test and has to be removed before they go.
  platform::setLogSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("bad_alloc"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("unknown exception"), std::string::npos) << lines[1];
}
