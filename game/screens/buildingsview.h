#pragma once
// The province panel's buildings page: what the province has and may build. For now its titled sub-window with a way back.

#include "game/screens/subprovinceview.h"

class CBuildBuildingsView : public CStandInProvincePage
{
public:
  using CStandInProvincePage::CStandInProvincePage;
};
