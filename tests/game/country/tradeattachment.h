#pragma once
// The trade attachment checked against scoring every centre: each valid province that seats no
// centre is attached to the first centre of the highest attraction above -1,000,000 (to none
// where no attraction is above it).
#include <gtest/gtest.h>

#include "game/country/centeroftrade.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"

inline void ExpectAttachedToTheFirstOfHighestAttraction(CCurrentGameState& state, char const* step)
{
  CTradeManagement& trade = state.GetTradeManagement();
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    if (!CTradeManagement::IsValidProvince(province) || trade.FindCenter(province) != nullptr)
      continue;
    CFixedPoint best(-1000000);
    CCenterOfTrade* expected = nullptr;
    for (CCenterOfTrade* center : trade.GetCenters())
      if (CFixedPoint const attraction = trade.GetAttraction(province, center); attraction > best)
      {
        best = attraction;
        expected = center;
      }
    EXPECT_EQ(province->GetCenterOfTrade(), expected) << step << ", province " << id;
  }
}
