/*
 * Keeps an envoy stock within its limits and finds the save keyword of each kind.
 */
#include "game/country/envoy.h"

#include "engine/foundation/keywords.h"

void CEnvoy::SetAmount(CFixedPoint amount)
{
  if (amount <= CFixedPoint(0))
    m_Amount = CFixedPoint(0);
  else if (amount >= CFixedPoint(MAXIMUM))
    m_Amount = CFixedPoint(MAXIMUM);
  else
    m_Amount = amount;
}

int CEnvoy::GetKeyword(EnvoyType type)
{
  // Indexed by EnvoyType, so the order must follow the enum.
  static int const keywords[ENVOY_TYPE_COUNT] = {KW_colonists, KW_merchants, KW_missionaries, KW_spies, KW_diplomats};
  return keywords[type];
}
