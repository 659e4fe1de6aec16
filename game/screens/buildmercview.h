#pragma once
// The province panel's mercenaries page: the companies for hire around the province. For now its titled sub-window with a way back.

#include "game/screens/subprovinceview.h"

class CBuildMercView : public CStandInProvincePage
{
public:
  using CStandInProvincePage::CStandInProvincePage;
};
