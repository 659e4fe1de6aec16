#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "game/map/loadworkers.h"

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
