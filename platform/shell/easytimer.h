#pragma once
// A repeating timer for the shell's modal loops. The loops that keep desktop events flowing
// while a dialog runs (the settings dialog, the credits) call `EasyTimer::FireDue` once per
// pass, so a started timer fires there as it would in the desktop's own loop, modal or not.
// Times are seconds on SDL's monotonic clock.
#include <functional>

namespace Halvik {

class EasyTimer {
 public:
  EasyTimer();
  ~EasyTimer();  // stops and forgets the timer
  EasyTimer(const EasyTimer&) = delete;
  EasyTimer& operator=(const EasyTimer&) = delete;

  // Stops a timer started before, then fires first now and then every interval seconds
  // (an interval of 0 fires at every pass); once only unless repeats.
  void startWithInterval(double interval, std::function<void()> action, bool repeats);
  // Stops the timer; a later start runs it again.
  void end();
  // Moves the next firing to the given time (seconds, `Now`).
  void setFireDate(double when) { mNextFire = when; }
  bool isValid() const { return mRunning; }

  // Fires every running timer whose time has come, each at most once.
  static void FireDue();
  static double Now();

 private:
  void FireIfDue(double now);

  std::function<void()> mAction;
  double mInterval = 0;
  double mNextFire = 0;
  bool mRunning = false;
  bool mRepeats = false;
};

}  // namespace Halvik
