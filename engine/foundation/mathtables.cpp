#include "engine/foundation/mathtables.h"

#include <cmath>
#include <cstdint>

float CMath::_SineTable[CMath::SINE_TABLE_SIZE];

uint32_t Pow2Ceiling(uint32_t n)
{
  if (n > 0x80000000u)
    return 0;
  uint32_t power = 1;
  while (power < n)
    power <<= 1;
  return power;
}

namespace
{
float const s_StoredSines[CMath::SINE_TABLE_SIZE] = {
#include "engine/foundation/sinetable.inc"
};
}

void CMath::Init()
{
  // Stored, not computed: a C library's sine may differ in its last bit from machine to machine.
  for (int i = 0; i < SINE_TABLE_SIZE; ++i)
    _SineTable[i] = s_StoredSines[i];
}

int CMath::sqrti(int a)
{
  if (a <= 1)
    return a;
  // The floor of the square root, as Newton's method from a / 2 gives it, with no division: the
  // double root of a 31-bit integer is within one of it, and integer squares settle the rest.
  int64_t const n = a;
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(a)));
  while (root * root > n)
    --root;
  while ((root + 1) * (root + 1) <= n)
    ++root;
  return static_cast<int>(root);
}
