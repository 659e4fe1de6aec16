#pragma once
// The king's ministers, the admiral and the transport minister. Each is built, listed and
// started by the king. The builder, the expansion, financial and religion ministers have their
// own files, and so have the admiral and the transport minister; the others' work (diplomacy,
// spying, garrisons and recruiting) comes with the code that fills them, and until then each
// only keeps its place in the tree.

#include "game/ai/aiadmiral.h"
#include "game/ai/aibuilder.h"
#include "game/ai/aiexpansion.h"
#include "game/ai/aifinancial.h"
#include "game/ai/aiplan.h"
#include "game/ai/aireligion.h"
#include "game/ai/aitransport.h"

class CAIForeignMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Foreign Minister"); }
};

class CAISpyMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Spy Minister"); }
};

// The ministers that are plans: ranked like plans, and able to hold units.
class CAIRecruitMinister : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return 7; }  // building armies
  CString GetName() const override { return CString("Recruit Minister"); }
};

class CAIGarrisonMinister : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return 17; }  // garrisons
  bool IsGarrison() const override { return true; }
  CString GetName() const override { return CString("Garrison Minister"); }
};
