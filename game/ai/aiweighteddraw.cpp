/*
 * Collects provinces with whole weights and picks one by taking a roll down through the list. Add
 * keeps the total equal to the sum of the listed weights, so a roll below it lands on a record.
 */
#include "game/ai/aiweighteddraw.h"

#include "game/state/qrvai.h"

int CAIWeightedDraw::ToWeight(float value)
{
  // Negated so that NaN, which fails every comparison, also gives 0.
  if (!(value > 0.0f))
    return 0;
  if (value > WEIGHT_CAP)
    value = WEIGHT_CAP;
  return static_cast<int>(value);
}

void CAIWeightedDraw::Clear()
{
  m_Records.clear();
  m_nTotal = 0;
}

void CAIWeightedDraw::Add(CProvince* province, int weight)
{
  if (weight < 1)
    return;
  m_Records.push_back(SAIWeightedProvince{province, weight});
  m_nTotal += weight;
}

CProvince* CAIWeightedDraw::Pick(int64_t roll) const
{
  if (roll < 0)
    return nullptr;
  for (SAIWeightedProvince const& record : m_Records)
  {
    // Weights 3 and 5: roll 3 becomes 0, then -5, taking the second.
    roll -= record.weight;
    if (roll < 0)
      return record.province;
  }
  return nullptr;
}

int64_t CAIWeightedDraw::Roll(int64_t total)
{
  if (total <= 0)
    return 0;
  constexpr int64_t oneDraw = int64_t(1) << 31;
  if (total <= oneDraw)
    return CQRVAI::Rand() % total;
  int64_t const high = CQRVAI::Rand();
  int64_t const low = CQRVAI::Rand();
  return ((high << 31) | low) % total;
}

CProvince* CAIWeightedDraw::Draw() const
{
  if (m_nTotal <= 0)
    return nullptr;
  return Pick(Roll(m_nTotal));
}
