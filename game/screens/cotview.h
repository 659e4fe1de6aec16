#pragma once
// The province panel's centre-of-trade page of a province's centre. For now its titled sub-window with a way back.

#include "game/screens/subprovinceview.h"

class CCenterOfTradeView : public CStandInProvincePage
{
public:
  using CStandInProvincePage::CStandInProvincePage;
};
