#pragma once
// Work handed from the caller's thread to one worker thread, in order: the
// caller pushes items while it makes them (reading a file, say), and the
// worker takes them one after another (turning them into elements), so the
// two halves of a long job run on two cores.
//
// Items travel in batches, and only a few batches are on their way at a
// time: a caller far ahead waits, so the items in flight stay few. What
// Take touches belongs to the worker until Finish() returns; nothing else
// is shared. The first exception that Take raises ends the work (the items
// pushed later are dropped) and Finish() raises it again in the caller's
// thread. Destroying a queue that was not finished (the caller's own work
// failed) stops the worker and drops what is left, without raising.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <class TItem>
class TWorkerQueue {
public:
  explicit TWorkerQueue(std::function<void(TItem&)> take, size_t batchSize = 512, size_t batchesInFlight = 4)
      : FTake(std::move(take)), FBatchSize(batchSize), FBatchesInFlight(batchesInFlight) {
    FFilling.reserve(FBatchSize);
    FWorker = std::thread([this] { Work(); });
  }
  TWorkerQueue(const TWorkerQueue&) = delete;
  TWorkerQueue& operator=(const TWorkerQueue&) = delete;

  ~TWorkerQueue() {
    {
      std::lock_guard Lock(FMutex);
      FStopped = true;
      FClosed = true;
    }
    FChanged.notify_all();
    if (FWorker.joinable()) FWorker.join();
  }

  void Push(TItem&& item) {
    FFilling.push_back(std::move(item));
    if (FFilling.size() >= FBatchSize) Send();
  }

  // Waits until the worker has taken every item pushed; raises what Take
  // raised, if anything.
  void Finish() {
    Send();
    {
      std::lock_guard Lock(FMutex);
      FClosed = true;
    }
    FChanged.notify_all();
    FWorker.join();
    if (FFault) std::rethrow_exception(FFault);
  }

private:
  void Send() {
    if (FFilling.empty()) return;
    std::unique_lock Lock(FMutex);
    FChanged.wait(Lock, [this] { return FBatches.size() < FBatchesInFlight || FStopped; });
    if (!FStopped) FBatches.push_back(std::move(FFilling));
    if (!FSpare.empty()) {
      FFilling = std::move(FSpare.back());
      FSpare.pop_back();
    }
    Lock.unlock();
    FFilling.clear();
    FChanged.notify_all();
  }

  void Work() {
    while (true) {
      std::vector<TItem> Batch;
      {
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [this] { return !FBatches.empty() || FClosed; });
        if (FStopped || FBatches.empty()) return;
        Batch = std::move(FBatches.front());
        FBatches.pop_front();
      }
      FChanged.notify_all();
      if (!TakeAll(Batch)) return;
      Batch.clear();
      std::lock_guard Lock(FMutex);
      FSpare.push_back(std::move(Batch));
    }
  }

  // False, with the fault kept and the queue stopped, when Take raised.
  bool TakeAll(std::vector<TItem>& batch) {
    try {
      for (TItem& Item : batch) FTake(Item);
      return true;
    } catch (...) {
      std::lock_guard Lock(FMutex);
      FFault = std::current_exception();
      FStopped = true;
    }
    FChanged.notify_all();
    return false;
  }

  std::function<void(TItem&)> FTake;
  const size_t FBatchSize, FBatchesInFlight;
  std::vector<TItem> FFilling;  // the caller's
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<std::vector<TItem>> FBatches;  // pushed, not yet taken
  std::vector<std::vector<TItem>> FSpare;   // taken, their room kept for reuse
  bool FClosed = false;                     // no more batches come
  bool FStopped = false;                    // batches left are dropped
  std::exception_ptr FFault;
  std::thread FWorker;
};
