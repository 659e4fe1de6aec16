#pragma once
// Owner areas grouped for war planning. Each allied area holds exactly one owner area and is
// listed by the country whose area list holds that area. They are rebuilt from the owner areas
// after every change of an area controller, on every machine, and when a game starts or is
// loaded; nothing of them is saved. The allied areas are owned here; owner areas and countries
// only point at them.

#include <vector>

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"

class CCountry;
class CCurrentGameState;
class COwnerArea;
class CProvince;

class CAlliedArea
{
public:
  CAlliedArea() = default;
  ~CAlliedArea() { Reset(); }
  CAlliedArea(CAlliedArea const&) = delete;
  CAlliedArea& operator=(CAlliedArea const&) = delete;

  // Every allied area destroyed, then one built for each owner area.
  static void RebuildAlliedAreas();
  // For every country in database order, each of its owner areas without an allied area
  // gets one of its own.
  static void BuildAlliedAreas();
  // Every allied area destroyed; every owner area and country points at none.
  static void CleanupAllAlliedAreas();
  static int GetNumberOfAlliedAreas();
  // The provinces of the country's allied areas, member by member, in the order of its list:
  // what the king's daily walk of its fronts reads. Kept for each country until an owner
  // area's provinces, an allied area's members or a country's list of them change (the owner
  // areas tell ForgetProvinceLists of theirs).
  static std::vector<CProvince*> const& ProvincesOf(CCountry& country);
  static void ForgetProvinceLists();
  // An owner area came or went: the next rebuild walks every country's list again. Until
  // then, and while the game state's countries stand as they were, a rebuild finds every
  // allied area as it would build it and keeps all (the owner areas tell of theirs; every
  // change of the allied areas made here counts too).
  static void NoteOwnerAreasChanged();

  // The members let go: their country forgets the allied area, they point at none.
  void Reset();
  // A destroyed owner area leaves; the allied area left with none is forgotten and destroyed.
  void RemoveLandArea(COwnerArea* area);
  bool IsPart(COwnerArea const* area) const;
  // Provinces of all members.
  int GetSize() const;
  // The list emptied, then every member's provinces in order.
  void BuildProvinceList(CList<CProvince*>& list) const;
  // The leader of the area for a country: the country itself.
  CCountryTag CalcAreaLeader(CCountryTag const& tag) const { return tag; }
  CList<COwnerArea*> const& GetAreas() const { return m_Areas; }
  CCountry* GetCountry() const { return m_pCountry; }

private:
  // Debug builds: aborts unless a rebuild would keep every allied area as it is.
  static void CheckNothingToRebuild(CCurrentGameState const& state);
  // A new allied area of the country holding the one area.
  static CAlliedArea* BuildAlliedArea(CCountry& country, COwnerArea& area);

  CList<COwnerArea*> m_Areas;    // not owned
  CCountry* m_pCountry = nullptr;  // the country listing it; not owned
  unsigned m_nPass = 0;            // the last rebuild that kept or made it
};
