#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "game/map/loadworkers.h"
#include "game/map/runahead.h"

TEST(LoadWorkers, EveryIndexRunsOnceAndAFailureReachesTheCaller)
{
  for (int threads : {1, 3, 8})
  {
    LoadWorkers::SetThreadCount(threads);
    EXPECT_EQ(LoadWorkers::GetWorkers(2), threads == 1 ? 1 : 2) << "never more workers than indices";
    std::vector<std::atomic<int>> runs(1000);
    std::atomic<int> badWorker{0};
    LoadWorkers::Run(1000, [&](int worker, int index) {
      if (worker < 0 || worker >= threads)
        ++badWorker;
      ++runs[static_cast<std::size_t>(index)];
    });
    for (std::atomic<int> const& count : runs)
      EXPECT_EQ(count.load(), 1) << threads;
    EXPECT_EQ(badWorker.load(), 0);
    EXPECT_THROW(LoadWorkers::Run(100,
                                  [](int, int index) {
                                    if (index == 37)
                                      throw std::runtime_error("bad pixel");
                                  }),
                 std::runtime_error)
        << threads;
  }
  LoadWorkers::SetThreadCount(0);
  EXPECT_GE(LoadWorkers::GetThreadCount(), 1);
}

// Chunks hand out every index once, in order within a chunk, the last chunk short.
TEST(LoadWorkers, ChunkedRunsGiveEveryIndexOnce)
{
  LoadWorkers::SetThreadCount(4);
  for (int count : {0, 1, 63, 64, 65, 1000})
  {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    std::vector<std::atomic<int>> lastOfChunk((static_cast<std::size_t>(count) + 63) / 64);
    std::atomic<int> outOfOrder{0};
    LoadWorkers::RunChunked(count, 64, [&](int, int index) {
      ++runs[static_cast<std::size_t>(index)];
      std::atomic<int>& last = lastOfChunk[static_cast<std::size_t>(index / 64)];
      if (index % 64 != 0 && last.load() != index - 1)
        ++outOfOrder;
      last = index;
    });
    for (std::atomic<int> const& ran : runs)
      EXPECT_EQ(ran.load(), 1) << count;
    EXPECT_EQ(outOfOrder.load(), 0) << count;
  }
  LoadWorkers::SetThreadCount(0);
}

// A pool serves many runs with the same threads; a failed run leaves it ready for the next.
TEST(LoadWorkers, APoolRunsManyBatchesAndSurvivesAFailedOne)
{
  LoadWorkers::SetThreadCount(4);
  LoadWorkers::CPool pool(LoadWorkers::GetWorkers(64));
  EXPECT_EQ(pool.GetWorkers(), 4);
  std::vector<std::atomic<int>> runs(64);
  std::atomic<int> badWorker{0};
  for (int batch = 0; batch < 200; ++batch)
    pool.Run(batch % 65, [&](int worker, int index) {
      if (worker < 0 || worker >= 4)
        ++badWorker;
      ++runs[static_cast<std::size_t>(index)];
    });
  // Index i runs in every batch whose count exceeds it.
  for (std::size_t i = 0; i < runs.size(); ++i)
  {
    int expected = 0;
    for (int batch = 0; batch < 200; ++batch)
      expected += static_cast<int>(i) < batch % 65 ? 1 : 0;
    EXPECT_EQ(runs[i].load(), expected) << i;
  }
  EXPECT_EQ(badWorker.load(), 0);
  EXPECT_THROW(pool.Run(50,
                        [](int, int index) {
                          if (index == 20)
                            throw std::runtime_error("bad pixel");
                        }),
               std::runtime_error);
  std::atomic<int> after{0};
  pool.Run(30, [&](int, int) { ++after; });
  EXPECT_EQ(after.load(), 30);
  LoadWorkers::SetThreadCount(0);
}

// Runs share a pool kept between them: each still sees only the worker numbers of its own size,
// after the count shrinks too, and a run inside a run's work or on another thread at the same
// time gets workers of its own.
TEST(LoadWorkers, RunsOnTheKeptPoolSeeTheirOwnWorkersAndNestedRunsTheirOwnPool)
{
  LoadWorkers::SetThreadCount(8);
  LoadWorkers::Run(1000, [](int, int) {});
  for (auto [threads, count] : {std::pair{8, 3}, std::pair{3, 1000}, std::pair{2, 2}, std::pair{1, 50}})
  {
    LoadWorkers::SetThreadCount(threads);
    int const workers = LoadWorkers::GetWorkers(count);
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    std::atomic<int> badWorker{0};
    LoadWorkers::Run(count, [&](int worker, int index) {
      if (worker < 0 || worker >= workers)
        ++badWorker;
      ++runs[static_cast<std::size_t>(index)];
    });
    for (std::atomic<int> const& ran : runs)
      EXPECT_EQ(ran.load(), 1) << threads << " threads, " << count;
    EXPECT_EQ(badWorker.load(), 0) << threads << " threads, " << count;
  }
  LoadWorkers::SetThreadCount(4);
  std::vector<std::atomic<int>> inner(40 * 30);
  std::atomic<int> badInner{0};
  auto nested = [&](int first) {
    LoadWorkers::Run(20, [&](int, int outer) {
      LoadWorkers::Run(30, [&, outer](int worker, int index) {
        if (worker < 0 || worker >= 4)
          ++badInner;
        ++inner[static_cast<std::size_t>((first + outer) * 30 + index)];
      });
    });
  };
  std::thread other(nested, 20);
  nested(0);
  other.join();
  for (std::atomic<int> const& ran : inner)
    EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(badInner.load(), 0);
  EXPECT_THROW(LoadWorkers::Run(100,
                                [](int, int index) {
                                  if (index == 5)
                                    throw std::runtime_error("bad pixel");
                                }),
               std::runtime_error);
  std::atomic<int> after{0};
  LoadWorkers::Run(100, [&](int, int) { ++after; });
  EXPECT_EQ(after.load(), 100) << "a failed run gives the kept pool back";
  LoadWorkers::SetThreadCount(0);
}

// The caller takes the results in index order while the workers run ahead; with one worker the
// work has all run on the caller's thread by the time the constructor returns.
TEST(LoadWorkers, RunAheadHandsOverEachResultOnceItsWorkEnded)
{
  for (int threads : {1, 8})
  {
    LoadWorkers::SetThreadCount(threads);
    std::vector<long> slots(3000, -1);
    std::atomic<int> elsewhere{0};
    std::thread::id const caller = std::this_thread::get_id();
    LoadWorkers::CRunAhead ahead(3000, [&](int, int index) {
      if (std::this_thread::get_id() != caller)
        ++elsewhere;
      long sum = 0;
      for (int k = 0; k <= index; ++k)
        sum += k;
      slots[static_cast<std::size_t>(index)] = sum;
    });
    long total = 0;
    for (int index = 0; index < 3000; ++index)
    {
      ASSERT_TRUE(ahead.Wait(index)) << threads;
      EXPECT_EQ(slots[static_cast<std::size_t>(index)], static_cast<long>(index) * (index + 1) / 2) << threads;
      total += slots[static_cast<std::size_t>(index)];
    }
    EXPECT_NO_THROW(ahead.Finish());
    EXPECT_GT(total, 0);
    if (threads == 1)
      EXPECT_EQ(elsewhere.load(), 0);
    else
      EXPECT_GT(elsewhere.load(), 0);
  }
  LoadWorkers::SetThreadCount(0);
}

// A piece that throws ends every wait: the waiter stops and Finish throws the piece's error.
TEST(LoadWorkers, RunAheadReportsAFailedPieceToTheWaiterAndFinish)
{
  for (int threads : {1, 8})
  {
    LoadWorkers::SetThreadCount(threads);
    LoadWorkers::CRunAhead ahead(500, [](int, int index) {
      if (index == 250)
        throw std::runtime_error("bad shape");
    });
    bool failed = false;
    for (int index = 0; index < 500 && !failed; ++index)
      failed = !ahead.Wait(index);
    EXPECT_TRUE(failed) << threads;
    EXPECT_THROW(ahead.Finish(), std::runtime_error) << threads;
  }
  LoadWorkers::SetThreadCount(0);
}
