#pragma once
// The synchronised random generator. All chance in the simulation comes from CRandom, whose
// state every machine of a game keeps in step: each draw adds one to CSystem::_nRandomCount, so
// from the seed (CSystem::_nSeed) and the draw count any machine can rebuild the state exactly
// (SynchronisedSeed). The daily tick carries both numbers so that a machine out of step is found.
// CSimpleRandom has the same step but its own state, for code that must not disturb the
// synchronised one.

#include <cstdint>

// Call-site codes: the caller of a draw names itself with one. The code never changes the value
// drawn; it only appears in the random trace. Callers define their own codes as distinct values,
// e.g. constexpr EDebugRandom RANDOM_REVOLT = EDebugRandom(301).
enum EDebugRandom : int32_t
{
  RANDOM_UNSPECIFIED = 0,
};

class CRandom
{
public:
  // One step of the linear congruential generator: state * 214013 + 2531011 mod 2^32.
  static constexpr uint32_t Step(uint32_t state) { return state * 214013u + 2531011u; }

  // Counts the draw, steps the state and returns (state >> 16) & 0x7FFF: 0 to 32767.
  static int GetInteger(EDebugRandom code);
  // Counts the draw, steps the state and returns (state & 0x7FFFFFFF) * 2^-31 in single
  // precision: 0 to 1, and exactly 1.0 when the masked state rounds up to 2^31.
  static float GetNumber(EDebugRandom code);
  // State = CSystem::_nSeed stepped CSystem::_nRandomCount times; the count is not changed.
  static void SynchronisedSeed();

  // The forbidden flag marks stretches of code that must not draw. Draws are not refused by the
  // generator itself: callers save the flag, set it, work and restore it.
  static void SetForBidden(bool forbidden) { _bForbiddenZone = forbidden; }
  static bool IsForbidden() { return _bForbiddenZone; }

  // When set, every draw writes "Random called from <code> <value>" to the "Random" category.
  static bool IsLogging() { return _bLog; }
  static void SetLogging(bool log) { _bLog = log; }

  static uint32_t _Random;     // generator state, 1 at start
  static bool _bForbiddenZone; // forbidden flag
  static bool _bLog;           // trace every draw

private:
  static void CountDraw();
};

// An independent generator with CRandom's step; it neither counts nor logs.
class CSimpleRandom
{
public:
  CSimpleRandom() : _nState(1) {}

  void Seed(unsigned int n) { _nState = n; }
  // Seeds with the current calendar time in seconds and returns it.
  int Seed();
  int GetInteger();
  // Two steps joined: 15 bits of the first above 16 of the second, 0 to 2^31 - 1.
  int GetInteger31();
  float GetNumber();

private:
  uint32_t _nState;
};

// Applies the generator step `count` times to `state` in O(log count) by composing the affine
// step with itself; gives exactly the state that stepping one by one gives.
uint32_t JumpRandomState(uint32_t state, uint32_t count);
