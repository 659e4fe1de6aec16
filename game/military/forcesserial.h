#pragma once
// A serial of the armed forces: it moves on whenever a sub-unit's strength, kind or hire
// changes, a sub-unit joins or leaves a unit, or a unit joins or leaves a country's list. A
// total of the forces worked out under one value still holds while the value stands.

#include <cstdint>

class CForcesSerial
{
public:
  static uint64_t Get() { return _nValue; }
  static void Advance() { ++_nValue; }

private:
  static inline uint64_t _nValue = 1; // 0 is never a value: it marks a total never worked out
};
