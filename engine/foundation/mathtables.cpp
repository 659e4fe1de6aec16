#include "engine/foundation/mathtables.h"

#include <cmath>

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

void CMath::Init()
{
  // Single precision, in this order, so every machine builds the same table.
  for (int i = 0; i < SINE_TABLE_SIZE; ++i)
  {
    float radians = static_cast<float>(i) * 3.1415927f;
    radians = radians / 180.0f;
    radians = radians * 360.0f;
    radians = radians / 360.0f;
    _SineTable[i] = std::sin(radians);
  }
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
