/*
 * Keeps an unlocked list of the live timers and fires those that are due when a loop calls
 * FireDue; no thread runs them, so a late pass means a late firing.
 */
#include "platform/shell/easytimer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace Halvik {

namespace {

std::vector<EasyTimer*>& Timers() {
  static std::vector<EasyTimer*> timers;
  return timers;
}

}  // namespace

EasyTimer::EasyTimer() { Timers().push_back(this); }

EasyTimer::~EasyTimer() {
  end();
  auto& timers = Timers();
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

double EasyTimer::Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void EasyTimer::startWithInterval(double interval, std::function<void()> action, bool repeats) {
  end();
  mAction = std::move(action);
  mInterval = std::max(0.0, interval);
  mRepeats = repeats;
  mNextFire = Now();
  mRunning = true;
}

void EasyTimer::end() { mRunning = false; }

void EasyTimer::FireIfDue(double now) {
  if (!mRunning || now < mNextFire) return;
  // Counted from this pass: with an interval of 0.5, a firing due at 10.0 but reached at 10.2 is
  // next due at 10.7. Set before the action, so a setFireDate made there stands.
  if (mRepeats) mNextFire = now + mInterval;
  else mRunning = false;
  if (mAction) mAction();  // may end or restart this timer
}

void EasyTimer::FireDue() {
  const double now = Now();
  // A copy: an action may make or delete timers.
  const std::vector<EasyTimer*> timers = Timers();
  for (EasyTimer* timer : timers)
    if (std::find(Timers().begin(), Timers().end(), timer) != Timers().end()) timer->FireIfDue(now);
}

}  // namespace Halvik
