#pragma once
// The province panel's shipyard page: the ships the province's port may build. For now its titled sub-window with a way back.

#include "game/screens/subprovinceview.h"

class CBuildNavyView : public CStandInProvincePage
{
public:
  using CStandInProvincePage::CStandInProvincePage;
};
