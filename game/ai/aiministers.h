#pragma once
// The king's ministers, the admiral and the transport minister. Each is built, listed and
// started by the king. The builder, the expansion, financial and religion ministers have their
// own files, as have the garrison and recruit ministers; the others' work (diplomacy, spying,
// fleets and transports) comes with the code that fills them, and until then each only keeps
// its place in the tree.

#include "game/ai/aibuilder.h"
#include "game/ai/aiexpansion.h"
#include "game/ai/aifinancial.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiplan.h"
#include "game/ai/airecruit.h"
#include "game/ai/aireligion.h"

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

class CAIAdmiral : public CAIPeon
{
public:
  using CAIPeon::CAIPeon;
  CString GetName() const override { return CString("Admiral"); }
  // Takes the fleets it is given.
  bool AcceptFleets() override { return true; }
  CUnitList* GetFleetList() override { return &m_Fleets; }
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;
  ~CAIAdmiral() override { m_Fleets.RemoveAll(); }

private:
  CUnitList m_Fleets;  // not owned
};

class CAITransportMinister : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return 6; }  // transports
  bool IsTransport() const override { return true; }
  CString GetName() const override { return CString("Transport Minister"); }
  CUnitList* GetArmyList() override { return &m_Armies; }
  CUnitList* GetFleetList() override { return &m_Fleets; }
  // The units it holds go back to the king.
  void ReturnUnits();
  // Whether it could ship the army to the province. No army is shipped before the fleets'
  // code: never.
  virtual bool CanAccept(CArmy& army, int province);
  ~CAITransportMinister() override
  {
    m_Armies.RemoveAll();
    m_Fleets.RemoveAll();
  }

private:
  CUnitList m_Armies;  // not owned
  CUnitList m_Fleets;  // not owned
};
