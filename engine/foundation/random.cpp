/*
 * Draws pseudo-random numbers from 32-bit linear congruential states, one shared and counted, the
 * others held per object. A shared draw raises the count and steps the state together, so seed and
 * count fix where the sequence stands. SynchronisedSeed rebuilds the state from those two through
 * JumpRandomState; changing the seed or count alone leaves the state as it was.
 */
#include "engine/foundation/random.h"

#include <ctime>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"

namespace
{
constexpr float TWO_POW_MINUS_31 = 1.0f / 2147483648.0f;

float ToUnit(uint32_t state)
{
  // Single precision keeps 24 bits, so masked states from 0x7FFFFFC0 up round to 2^31 and give
  // 1.0.
  return static_cast<float>(static_cast<int32_t>(state & 0x7FFFFFFFu)) * TWO_POW_MINUS_31;
}
} // namespace

uint32_t CRandom::_Random = 1;
bool CRandom::_bForbiddenZone = false;
bool CRandom::_bLog = false;

void CRandom::CountDraw()
{
  // Unsigned addition: the count wraps instead of overflowing.
  CSystem::_nRandomCount = static_cast<int32_t>(static_cast<uint32_t>(CSystem::_nRandomCount) + 1u);
}

int CRandom::GetInteger(EDebugRandom code)
{
  CountDraw();
  _Random = Step(_Random);
  // From the starting state 1 the step gives 2745024, whose upper half is 41.
  int value = static_cast<int>((_Random >> 16) & 0x7FFFu);
  if (_bLog)
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Random called from " << static_cast<int>(code) << " " << value << std::endl;
  return value;
}

float CRandom::GetNumber(EDebugRandom code)
{
  CountDraw();
  _Random = Step(_Random);
  float value = ToUnit(_Random);
  if (_bLog)
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Random called from " << static_cast<int>(code) << " " << value << std::endl;
  return value;
}

void CRandom::SynchronisedSeed()
{
  // A negative count (a peer's bad value) replays nothing, as a loop counting up to it would.
  int32_t count = CSystem::_nRandomCount;
  _Random = JumpRandomState(static_cast<uint32_t>(CSystem::_nSeed), count > 0 ? static_cast<uint32_t>(count) : 0u);
}

uint32_t JumpRandomState(uint32_t state, uint32_t count)
{
  // x -> a*x + c; composing f_(a,c) with itself gives f_(a*a, a*c + c).
  uint32_t mul = 214013u, add = 2531011u;
  uint32_t accMul = 1u, accAdd = 0u;
  while (count)
  {
    // mul and add hold the step composed 1, 2, 4... times; a count of 5 applies the 1-fold and
    // 4-fold steps.
    if (count & 1u)
    {
      accMul = accMul * mul;
      accAdd = accAdd * mul + add;
    }
    // add needs the old mul, so it is updated first.
    add = add * mul + add;
    mul = mul * mul;
    count >>= 1;
  }
  return state * accMul + accAdd;
}

int CSimpleRandom::Seed()
{
  // Two seedings within the same second give the same sequence.
  _nState = static_cast<uint32_t>(std::time(nullptr));
  return static_cast<int>(_nState);
}

int CSimpleRandom::GetInteger()
{
  _nState = CRandom::Step(_nState);
  return static_cast<int>((_nState >> 16) & 0x7FFFu);
}

int CSimpleRandom::GetInteger31()
{
  _nState = CRandom::Step(_nState);
  uint32_t const high = (_nState >> 16) & 0x7FFFu;
  _nState = CRandom::Step(_nState);
  return static_cast<int>((high << 16) | (_nState >> 16));
}

float CSimpleRandom::GetNumber()
{
  _nState = CRandom::Step(_nState);
  return ToUnit(_nState);
}
