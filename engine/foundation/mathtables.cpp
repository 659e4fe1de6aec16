#include "engine/foundation/mathtables.h"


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
  int x = a / 2;
  for (;;)
  {
    int next = (x + a / x) / 2;
    if (next >= x)
      return x;
    x = next;
  }
}
