#pragma once
// Small numeric helpers: the next power of two for texture sizes, a table of sines by whole
// degrees (450 entries, so that an angle plus a quarter turn can be read without wrapping) and an
// integer square root.

#include <cstdint>

// The smallest power of two that is at least n: 1 for 0 and 1, 1,024 for 1,000. No 32-bit power
// of two covers n above 2^31; such an n gives 0.
uint32_t Pow2Ceiling(uint32_t n);

class CMath
{
public:
  static constexpr int SINE_TABLE_SIZE = 450; // degrees 0 to 449

  // Fills the sine table; call once before reading it.
  static void Init();
  // The sine of a whole number of degrees, 0 to 449.
  static float Sin(int degrees) { return _SineTable[degrees]; }
  // Floor of the square root by Newton's method; a itself when a <= 1.
  static int sqrti(int a);

  static float _SineTable[SINE_TABLE_SIZE];
};
