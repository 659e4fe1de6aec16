#pragma once
// The province panel's regiments page: the land units the province may raise. For now its titled sub-window with a way back.

#include "game/screens/subprovinceview.h"

class CBuildArmyView : public CStandInProvincePage
{
public:
  using CStandInProvincePage::CStandInProvincePage;
};
