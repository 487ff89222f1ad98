#include "core/WorkerQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

// Items reach the worker whole and in the order pushed, across batches of
// every size, and all of them are taken once Finish returns.
TEST(WorkerQueue, TheWorkerTakesEveryItemInOrder) {
  for (const size_t BatchSize : {size_t(1), size_t(3), size_t(512)}) {
    std::vector<int> Taken;
    std::thread::id Worker;
    TWorkerQueue<std::unique_ptr<int>> Queue(
        [&](std::unique_ptr<int>& item) {
          Taken.push_back(*item);
          Worker = std::this_thread::get_id();
        },
        BatchSize, 2);
    for (int I = 0; I < 2000; ++I) Queue.Push(std::make_unique<int>(I));
    Queue.Finish();
    ASSERT_EQ(Taken.size(), 2000u) << BatchSize;
    for (int I = 0; I < 2000; ++I) ASSERT_EQ(Taken[I], I) << BatchSize;
    EXPECT_NE(Worker, std::this_thread::get_id());
  }
}

// The first fault ends the work: Finish raises it here, and the items
// after it are not taken, however many are pushed meanwhile.
TEST(WorkerQueue, AFaultOfTheWorkerIsRaisedByFinish) {
  std::vector<int> Taken;
  TWorkerQueue<int> Queue(
      [&](int& item) {
        if (item == 10) throw std::runtime_error("item 10 is bad");
        Taken.push_back(item);
      },
      4, 1);
  for (int I = 0; I < 100000; ++I) Queue.Push(int(I));
  try {
    Queue.Finish();
    FAIL() << "no fault raised";
  } catch (const std::runtime_error& Fault) {
    EXPECT_STREQ(Fault.what(), "item 10 is bad");
  }
  EXPECT_EQ(Taken, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A queue left unfinished, as when the caller's own work raises, stops its
// worker without raising, even a worker that faulted.
TEST(WorkerQueue, AnUnfinishedQueueStopsItsWorkerQuietly) {
  for (const int Bad : {5, -1}) {
    EXPECT_NO_THROW({
      TWorkerQueue<int> Queue(
          [&](int& Item) {
            if (Item == Bad) throw std::runtime_error("bad item");
          },
          8, 2);
      for (int I = 0; I < 1000; ++I) Queue.Push(int(I));
    }) << Bad;
  }
}
