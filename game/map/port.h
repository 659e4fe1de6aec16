#pragma once
// CPort is the harbour of a coastal land province: the one sea zone it opens on, and the
// fleets lying in it (not owned) in the order in which selecting the port steps through them.
// The port is a selectable object of the map that never stays selected itself: selecting it
// selects a fleet in harbour. The province owns its port; a province without a harbour has
// none.

#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/military/selectable.h"
#include "game/military/unitlist.h"

class CPort : public CSelectable, public CUnitList
{
public:
  explicit CPort(int seaZone) : m_nSeaZone(seaZone) {}

  int GetSeaZone() const { return m_nSeaZone; }

  // --- the selectable object
  int GetType() const override { return SELECTABLE_PORT; }
  // Only while a fleet lies in harbour, and as that first fleet answers.
  bool IsSelectable() const override;
  // The first fleet's tooltip; an empty harbour's is the "PORT" text.
  CToolTip GetTooltip(CProvince* province) override;
  // Leaves the selection at once and selects the fleet that Select picks.
  void OnSelect(CSelectionList* selection) override;
  void OnDeSelect() override {}
  void PerformAction(CProvince*, bool) override {}
  CString GetName() const override { return CString("port"); }

  // Navies entering and leaving the province (never armies).
  void Enter(CUnit* navy) { Append(navy); }
  void Leave(CUnit* navy) { Remove(navy); }

  // The fleet to select when the player selects the port (null when the harbour is empty). With
  // more than one fleet the first goes to the end, then every other country's fleet after it,
  // so that selecting again and again steps through the player's own fleets.
  CUnit* Select(CCountryTag const& player);

private:
  int m_nSeaZone;
};
