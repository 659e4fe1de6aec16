#pragma once
// The worker threads of the world map's load. The load's searches (the neighbour pixel paths
// of every province, the sea routes behind the naval distances) read only the loaded map and
// are independent of each other, so they run on a few threads; every result is put in place
// by the load itself, in province order, so what the load builds and writes does not depend on
// the number of threads or on which thread ran what. Nothing else of the simulation runs on
// these threads.

#include <functional>

namespace LoadWorkers
{
// The threads a load uses: the count set, else the machine's hardware threads; at least 1.
int GetThreadCount();
// Sets the count (0 or less: the machine's again).
void SetThreadCount(int threads);
// Calls work(worker, index) for every index of 0 .. count - 1, each exactly once, on up to
// GetThreadCount() threads (never more than count), and returns when all are done. The worker
// number (0 .. threads - 1) tells which thread runs the call, so a thread may keep its own
// state across its calls. With one thread everything runs on the caller's thread, in index
// order. The first exception a call throws is thrown again here, after all threads stopped.
void Run(int count, std::function<void(int worker, int index)> const& work);
// The number of workers Run uses for that many indices.
int GetWorkers(int count);
}
