#pragma once
// A connected group of land provinces that count for one country: each province's area
// controller (its controller, or the besieger while a siege lasts). Every country lists its
// areas; the one holding its capital is its home area. Colonists, missionaries and merchants
// reckon their sea routes from an area's best port, and a province lies overseas when it is
// neither in its capital's area nor on its capital's continent.
//
// The areas are built from scratch when a new game starts (InitAllOwnerAreas) and then follow
// every change of a province's area controller (NotifyControllerChanged): a province joins
// the area of its new controller that it borders, merging every such area into the largest,
// and the area it left splits where it no longer hangs together. A loaded game builds them the
// same way as the saved controllers are read. Nothing here is saved or draws; the order of
// every list follows the provinces' adjacency order, so all machines keep the same areas.
//
// Each area also counts its borders with every other area: the adjacencies from its provinces
// into that area. The counts follow every join, merge and split border by border, so two
// countries know whether their home areas touch without walking the map.
//
// The areas are owned here; provinces and country lists only point at them.

#include <vector>

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"

class CAlliedArea;
class CAreaCostCallback;
class CCountry;
class CProvince;

class COwnerArea;

// One bordering area and the number of adjacencies from this area's provinces into it
// (always above 0 while listed).
struct SNeighbourArea
{
  COwnerArea* pArea = nullptr;  // not owned
  int nBorders = 0;
};

// Where an area table or area set of the path searches (game/ai/areatable.h) marks the area: the
// number of the table or set that last met the area and, for a table, the value's index there.
struct SAreaTableMark
{
  unsigned long long table = 0;  // 0: none
  int index = 0;
};

// The access searches' memo of an area's first province and whether it is land (a province's
// land flag never changes): read again once another province heads the area.
struct SAreaLandMemo
{
  CProvince const* province = nullptr;
  bool land = false;
};

class COwnerArea
{
public:
  COwnerArea() = default;
  COwnerArea(COwnerArea const&) = delete;
  COwnerArea& operator=(COwnerArea const&) = delete;

  // Every country's areas built anew from its controlled provinces, in country order.
  static void InitAllOwnerAreas();
  // Every area destroyed; provinces and countries of the game state point at none.
  static void CleanupAllOwnerAreas();
  // Every area's best port taken again. A loaded game builds its areas as it reads each
  // province's controller, before that province's base tax: the ports scored nothing then.
  static void RecalculateAllBestPorts();
  // The province now counts for another country (or the same one, after a read that left it
  // without an area): it leaves its area, which may split or vanish, and joins the new one.
  static void NotifyControllerChanged(CProvince* province, CCountryTag const& now, CCountryTag const& before);

  // Appends the province unless it is already there; the best port follows.
  void AddProvince(CProvince* province);
  // Removes the province; the best port follows. Whether it was there.
  bool RemoveProvince(CProvince* province);
  // In the order they joined.
  CList<CProvince*> const& GetProvinces() const { return m_Provinces; }
  // The same provinces in the same order, side by side: for walks that read every area of a
  // country each day, where the list's scattered nodes cost a cache miss each.
  std::vector<CProvince*> const& GetProvinceArray() const { return m_ProvinceArray; }
  int GetSize() const { return m_Provinces.GetSize(); }
  // The area controller of the first province; the null tag for an empty area.
  CCountryTag GetOwner() const;

  // Keeps the port province with the highest truncated base tax (a province without port
  // counts 1, so a port needs a tax of 2 to beat an earlier province without one); the first
  // province when none is better; 0 for an empty area. Landlocked follows.
  void CalculateBestPort();
  int GetBestPort() const { return m_nBestPort; }
  bool IsLandlocked() const { return m_bLandlocked; }

  // The bordering areas in the order they first touched; never the area itself.
  std::vector<SNeighbourArea> const& GetNeighbours() const { return m_Neighbours; }
  // The entry for a bordering area, or null.
  SNeighbourArea const* FindNeighbour(COwnerArea const* area) const;
  bool IsAdjacent(COwnerArea const& other) const { return FindNeighbour(&other) != nullptr; }
  // Adds delta to the border count for the area: an entry that falls to 0 goes, a missing
  // one is appended only for a delta of 1 or more; nothing for the area itself. The new count.
  int ModifyNeighbourCount(COwnerArea* area, int delta);
  // The counts taken anew from the provinces' adjacencies.
  void BuildNeighbourList();
  // The area's owner is at war with the owner of a bordering area or with the owner (not the
  // controller) of one of its provinces.
  bool IsWarZone() const;

  // The allied area the area belongs to; null until the allied areas are built.
  CAlliedArea* GetAlliedArea() const { return m_pAlliedArea; }
  void SetAlliedArea(CAlliedArea* area) { m_pAlliedArea = area; }

  // The garrison minister's working values of the hosting machine, never saved nor in the
  // state digest: regiments still needed (negative: a surplus), wanted and counted present.
  int GetGarrisonNeed() const { return m_nGarrisonNeed; }
  void SetGarrisonNeed(int regiments) { m_nGarrisonNeed = regiments; }
  int GetGarrisonTarget() const { return m_nGarrisonTarget; }
  void SetGarrisonTarget(int regiments) { m_nGarrisonTarget = regiments; }
  int GetGarrisonStrength() const { return m_nGarrisonStrength; }
  void SetGarrisonStrength(int regiments) { m_nGarrisonStrength = regiments; }

  // The cheapest chain of areas from one area to another under the cost rule (game/ai/
  // areapath.cpp): out gains, at its head, the areas after `from` up to `to`. False when none.
  static bool FindBestPath(COwnerArea& from, COwnerArea& to, CAreaCostCallback& cost, CList<COwnerArea*>& out);

  // Every live area, in order of creation.
  static std::vector<COwnerArea*> GetAllAreas();
  // A number no other area of the process had: with the area's address it tells whether an
  // area someone kept is still the one alive there (areas come and go as controllers change).
  unsigned long long GetSerial() const { return m_nSerial; }
  // Whether the area with that serial still lives at that address; nothing is read through it.
  static bool IsLive(COwnerArea const* area, unsigned long long serial);

  // A number that moves whenever an area comes or goes, another province heads an area, or an
  // area's neighbour list gains, loses or reorders an entry: what a copy of the areas' layout
  // kept elsewhere (game/ai/areagraph.h) reads. Never saved nor in the state digest.
  static unsigned long long GetLayoutSerial() { return s_nLayoutSerial; }
  // Called when every area goes (CleanupAllOwnerAreas), so that such a copy lets go of it.
  static void SetCleanupListener(void (*listener)()) { s_pCleanupListener = listener; }
  // The area's place in that copy, written by the copy only; -1 until placed.
  int& AccessGraphIndex() const { return m_nGraphIndex; }

  // The area tables' mark of the area in one of two lanes (one table a lane at a time): a
  // working value of the hosting machine, never saved nor in the state digest.
  static constexpr int TABLE_LANES = 2;
  SAreaTableMark& AccessTableMark(int lane) const { return m_TableMarks[lane]; }
  SAreaLandMemo& AccessLandMemo() const { return m_LandMemo; }

private:
  static COwnerArea* Create(CCountry* owner);
  static void Destroy(COwnerArea* area);
  // Takes the province and, depth first, its neighbours of that area controller without an
  // area (only those marked by province id, when a marking is given).
  void Fill(CProvince* start, int controller, std::vector<bool> const* only);
  // After a province left: the part still joined to the first province stays, every other
  // part becomes an area of its own in the controller's list.
  void Split(int controller);
  // Takes every province of the other area, which is left empty; its borders become ours.
  void Join(COwnerArea& other);
  // One border per adjacency of the province into another area, added (+1) or taken (-1)
  // on both sides.
  void CountBordersOf(CProvince const* province, int delta);
  // The list, the array and the head changed together.
  void AppendMember(CProvince* province);
  void RemoveMember(CProvince* province);
  void ClearMembers();
  static void NoteLayoutChange() { ++s_nLayoutSerial; }

  // What the daily walks read of every area (its owner, neighbours, provinces and allied
  // area) comes first, on one cache line; the list's own nodes lie elsewhere.
  CProvince* m_pHead = nullptr;     // m_Provinces' first province, null while empty; not owned
  std::vector<SNeighbourArea> m_Neighbours;
  std::vector<CProvince*> m_ProvinceArray;  // m_Provinces, in its order
  CAlliedArea* m_pAlliedArea = nullptr;     // not owned
  CList<CProvince*> m_Provinces;  // not owned
  int m_nBestPort = 0;            // province id
  bool m_bLandlocked = true;      // no province has a port
  CCountry* m_pListedBy = nullptr;  // the country whose list holds the area; not owned
  int m_nGarrisonNeed = 0;
  int m_nGarrisonTarget = 0;
  int m_nGarrisonStrength = 0;
  unsigned long long m_nSerial = 0;
  mutable SAreaTableMark m_TableMarks[TABLE_LANES];
  mutable SAreaLandMemo m_LandMemo;
  mutable int m_nGraphIndex = -1;

  inline static unsigned long long s_nLayoutSerial = 0;
  inline static void (*s_pCleanupListener)() = nullptr;
};
