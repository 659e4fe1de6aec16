#pragma once
// A province of the world map, known everywhere by its id: ids run from 0 to the map's
// province count - 1, id 0 is the map's placeholder (no province), ids from the map's first sea
// id on are sea zones. The map makes one record per id when it loads and owns them; the game
// state reaches them by id. A new or a loaded game does not make provinces: it clears them and
// fills them from the history or from the saved province block.
//
// The record holds who owns and who controls the province and the countries with a core on it;
// its culture, religion and trade good; its quantities (base tax, manpower, city size, garrison,
// base revolt risk, natives), its buildings (one slot per building of the database), its timed
// modifiers and its computed modifier set; its discovery state; its winter, blockade and
// looting state; the units standing in it; and its own dated history.
//
// Setters of historical state take a record flag: when set, the change is also filed in the
// province's history under today's date (or the date given). Reading a save and replaying
// history pass it cleared. Every quantity is fixed point with three decimals; the arrays are
// sized from the databases when the province is built, so the databases load before the map.
//
// A save block comes from a file or, for a joining machine, from the host: every name, tag, id
// and index in it is checked where it is read; a bad one is logged and dropped.
//
// The economy and military values never change the province; the modifier sum
// (CalculateModifier) rebuilds the set from scratch in a fixed order, because the revolt risk
// that scales the `revolt_risk` role is taken from the partial sum.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/prefetch.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/map/provincehistoryrecorder.h"
#include "game/map/provincemodifier.h"
#include "game/military/selectable.h"
#include "game/military/unitlist.h"
#include "game/rules/staticmodifier.h"
#include "game/state/flags.h"
#include "game/state/qrvdate.h"

class CBuilding;
class CCenterOfTrade;
class CCombat;
class CConstruction;
class CContinent;
class CID;
class CLandOffer;
class CCountry;
class CMessage;
class CQRVMovingSmallAvatar;
class CCulture;
class COwnerArea;
class CAIAgent;
class CFront;
class CPort;
class CProvinceTemplate;
class CQRVIdler;
class CReligion;
class CSubUnitDefinition;
class CTechnologyGroup;
class CTimedModifier;
class CTradeGoods;

class CProvince : public CPersistent, public CSelectable
{
public:
  // City sizes of the settlement classes: from 0.999 a settlement, from 1000 a city.
  static constexpr int32_t SETTLEMENT_RAW = 999;  // raw thousandths
  static constexpr int CITY_SIZE = 1000;
  static constexpr int MAX_CITY_SIZE = 999999;
  // Winter levels: 0 none, 1 mild, 2 normal, 3 severe.
  static constexpr int MAX_WINTER_LEVEL = 3;
  // The kind "province" among the selectable kinds (army 0, navy 1, province 2, port 3).
  static constexpr int SELECTABLE_TYPE = 2;

  // Builds the members with their defaults, takes the map's template of the id, sizes the
  // building slots and the discovery arrays from the databases, then clears.
  explicit CProvince(int id);
  ~CProvince() override;
  CProvince(CProvince const&) = delete;
  CProvince& operator=(CProvince const&) = delete;

  // The history every province made from now on gets; null returns to the null history.
  static void SetHistoryFactory(ProvinceHistoryFactory factory);

  int GetID() const { return m_nID; }

  // ---- reset and passes ----

  // Returns the province to the empty state that the history starts from.
  virtual void Clear();
  virtual void DailyUpdate();
  virtual void MonthlyUpdate();

  // ---- the save block ----

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  // ---- selection ----

  int GetType() const override { return SELECTABLE_TYPE; }
  bool IsSelectable() const override { return true; }
  // The tooltip of the current map mode (the map's idler tells it; terrain without one).
  CToolTip GetTooltip(CProvince* province) override;
  // The tooltip in a map mode (0 terrain, 1 political, 2 religion, 3 empire, 4 trade,
  // 5 diplomacy), for the player's country; the setup screen (frontEnd) shows every province.
  CToolTip GetMapTooltip(int mapMode, bool frontEnd) const;
  // A land province opens its city view; a sea zone, or a province without a map, clears the
  // selection.
  void OnSelect(CSelectionList* selection) override;
  void OnDeSelect() override {}
  void PerformAction(CProvince*, bool) override {}
  // Jumps to the battle (or siege) of the province: the tag's first unit on the side asked
  // for, else on the other side; without a battle the map centres on the province.
  void SelectCombat(CCountryTag const& tag, bool attackerSide);
  void SelectSiege(CCountryTag const& tag, bool attackerSide);
  // The battle and siege messages' clicks: for the player's side of the message. Both false.
  bool MessageSelectCombat(CMessage const& message);
  bool MessageSelectSiege(CMessage const& message);

  // ---- plain accessors ----

  CFlags& GetFlags() { return m_Flags; }
  CProvinceModifier const& GetModifier() const { return m_Modifier; }
  CList<CTimedModifier*> const& GetTemporaryModifiers() const { return m_TemporaryModifiers; }
  CCenterOfTrade* GetCenterOfTrade() const { return m_pCenterOfTrade; }
  bool IsLooted() const { return m_bLooted; }
  CQRVDate const& GetLootedDate() const { return m_LootedDate; }
  COwnerArea* GetOwnerArea() const { return m_pOwnerArea; }
  // The computer opponent's agent that keeps the province as its barrack or port: a working
  // value of the hosting machine, never saved nor in the state digest.
  CAIAgent* GetAIKing() const { return m_pAIKing; }
  void SetAIKing(CAIAgent* agent) { m_pAIKing = agent; }
  // The computer opponent's war front that holds the province, and the garrison's priority
  // for it: working values of the hosting machine, never saved nor in the state digest.
  CFront* GetFront() const { return m_pFront; }
  void SetFront(CFront* front) { m_pFront = front; }
  float GetGarrisonPriority() const { return m_fGarrisonPriority; }
  void SetGarrisonPriority(float priority) { m_fGarrisonPriority = priority; }
  // The garrison's regiments counted standing here during its latest deployment.
  int GetGarrisonRegiments() const { return m_nGarrisonRegiments; }
  void SetGarrisonRegiments(int regiments) { m_nGarrisonRegiments = regiments; }
  CUnitList const& GetUnits() const { return m_Units; }
  // Whether every unit listed here belongs to the country with the index (so with none
  // listed). Units standing still ask daily; the one owner of the list is kept until the
  // list or the owner of a unit listed changes (a unit is listed only where it stands).
  bool AllUnitsOf(int countryIndex) const
  {
    if (m_nSoleOwner == UNCOUNTED)
      CountSoleOwner();
#ifndef NDEBUG
    CheckSoleOwner();
#endif
    return m_nSoleOwner == NO_UNITS || m_nSoleOwner == countryIndex;
  }
  // A unit standing here changed country.
  void UnitOwnerChanged() { m_nSoleOwner = UNCOUNTED; }
  // The units shown on the province, the one on top first.
  CUnitList const& GetVisibleUnits() const { return m_VisibleUnits; }
  CList<CQRVMovingSmallAvatar*> const& GetMovingAvatars() const { return m_MovingAvatars; }
  CCulture* GetCulture() const { return m_pCulture; }
  CReligion* GetReligion() const { return m_pReligion; }
  CTradeGoods* GetTradeGoods() const { return m_pTradeGoods; }
  CContinent* GetContinent() const { return m_pContinent; }
  CCountryList const& GetCores() const { return m_Cores; }
  // The harbour the province owns; null when it has none.
  CPort* GetPort() const { return m_pPort.get(); }
  // A harbour in a province that has an owner: what fleets may enter and where they repair.
  bool HasPort() const { return m_pPort != nullptr && m_Owner.IsCountry(); }
  // A harbour with at least one ship lying in it.
  bool HasShipsInPort() const;
  int GetWinterLevel() const { return m_nWinterLevel; }
  bool IsWinter() const { return m_nWinterLevel != 0; }
  // The static modifier of the current winter level; null when none (set by the sum).
  CStaticModifier const* GetCurrentWinter() const { return m_pCurrentWinter; }
  CFixedPoint GetBaseTax() const { return m_BaseTax; }
  CFixedPoint GetManpower() const { return m_Manpower; }
  CFixedPoint GetCitySize() const { return m_CitySize; }
  CFixedPoint GetGarrison() const { return m_Garrison; }
  CFixedPoint GetBaseRevoltRisk() const { return m_BaseRevoltRisk; }
  CFixedPoint GetNativeSize() const { return m_NativeSize; }
  int GetNativeFerocity() const { return m_nNativeFerocity; }
  int GetNativeHostileness() const { return m_nNativeHostileness; }
  bool IsBlockaded() const { return m_bBlockaded; }
  bool IsInEmpire() const { return m_bInEmpire; }
  CCountryTag const& GetOwner() const { return m_Owner; }
  // Moves on whenever some province's owner changes, and when a province is made or cleared:
  // what is kept by owner stays right while it does not move.
  static int GetOwnerVersion() { return s_OwnerVersion.load(std::memory_order_relaxed); }
  // Moves on whenever some province's owner (its index or letters), controller or place in the
  // empire changes, and when a province is made, cleared or gone: what is kept of those stays
  // right while it does not move.
  static unsigned GetHandsVersion() { return s_HandsVersion.load(std::memory_order_relaxed); }
  // Moves on whenever some province's discovery mark of the country may have changed (countries
  // share a slot when there are many): what is kept by discovery stays right while it does not.
  static unsigned GetDiscoveryVersion(CCountryTag const& tag)
  {
    return s_AllDiscoveryVersion.load(std::memory_order_relaxed) +
           s_DiscoveryVersions[DiscoverySlot(tag)].load(std::memory_order_relaxed);
  }
  CCountryTag const& GetController() const { return m_Controller; }
  // The group's discovery date; 9999.1.1 (never) for a group outside the database.
  CQRVDate GetDiscoverDate(CTechnologyGroup const* group) const;
  CQRVDate GetReligionDiscoverDate(CReligion const* religion) const;
  // Whether the country of that index has discovered the province (its mark, whatever the
  // switches say). Inline: the opponents ask it of whole coasts and continents every day.
  bool IsDiscoveredBy(CCountryTag const& tag) const
  {
    auto const index = static_cast<std::size_t>(tag.GetIndex());
    return tag.GetIndex() >= 0 && index < m_DiscoveredBy.size() && m_DiscoveredBy[index] != 0;
  }
  bool HasFogOfWar() const { return m_bFogOfWar; }
  CProvinceTemplate* GetTemplate() const { return m_pTemplate; }
  // The provinces across adjacencies that are not impassable, in adjacency order, once each,
  // and the land ones among them. Kept until an adjacency changes: the computer opponents ask
  // them many times a day.
  std::vector<CProvince*> const& GetPassableNeighbours() const;
  std::vector<CProvince*> const& GetPassableLandNeighbours() const;
  // Whether some adjacency of the template is not impassable, whatever lies beyond it (kept
  // with the lists, without a trip to the template).
  bool HasPassableAdjacency() const;
  // A copy of the template's kind, which never changes after the map is read: the route
  // searches' step check reads it beside the id, with no trip to the template.
  bool IsLand() const { return m_bLand; }
  bool HasBuilding(CBuilding const* building) const;
  // Adds one to counts[index] for every slot below the counts' end that holds a valid building:
  // what HasBuilding answers for a building of that index.
  void CountValidBuildings(std::vector<int>& counts) const;
  // While a battle is fought in the province, and while it is besieged.
  // Both are weak: the combat manager alone keeps a combat alive.
  bool HasCombat() const { return !m_Combat.expired(); }
  std::shared_ptr<CCombat> GetCombat() const { return m_Combat.lock(); }
  std::shared_ptr<CCombat> GetSiege() const { return m_Siege.lock(); }
  bool IsUnderSiege() const { return !m_Siege.expired(); }
  bool HasSiege() const { return IsUnderSiege(); }

  // ---- plain setters ----

  void SetCenterOfTrade(CCenterOfTrade* center) { m_pCenterOfTrade = center; }
  // Whether the province is the location of its centre of trade; set with the centre.
  void SetCenterOfTradeLocation(bool location) { m_bCenterOfTradeLocation = location; }
  bool IsCenterOfTradeLocation() const { return m_bCenterOfTradeLocation; }
  void SetOwnerArea(COwnerArea* area) { m_pOwnerArea = area; }
  void SetContinent(CContinent* continent) { m_pContinent = continent; }
  void SetGraphicsOwner(CQRVIdler* owner) { m_pGraphicsOwner = owner; }
  CQRVIdler* GetGraphicsOwner() const { return m_pGraphicsOwner; }
  // The map gives a coastal province its harbour on the sea zone its port position opens on.
  void SetPortFor(int seaZone);
  // The battle and the siege held by the combat manager. A second battle never replaces the
  // one being fought.
  void SetCombat(std::weak_ptr<CCombat> combat)
  {
    if (!HasCombat())
      m_Combat = std::move(combat);
  }
  void ResetCombat() { m_Combat.reset(); }
  // A new siege replaces any other and counts in the modifier sum at once; the connected areas
  // hear of a change of the area controller. Ending one leaves the sum to the next month.
  void SetSiege(std::weak_ptr<CCombat> siege);
  void ResetSiege();
  void SetBlockaded(bool blockaded) { m_bBlockaded = blockaded; }
  // Blockaded while a fleet that may blockade it lies in its port's sea zone; the owner's
  // blockaded share follows.
  void UpdateBlockade();
  // A sea zone's change of fleets: every neighbour's blockade again. Nothing for land.
  void UpdateAdjacentBlockades();
  // Every province the tag's country controls checks its blockade.
  static void UpdateAllBlockade(CCountryTag const& tag);
  // The sum of the sub-units of the fleets in the port's sea zone that may blockade the
  // province, and those fleets in order; 0 without a port.
  int GetBlockadingSubUnits(CUnitList* blockaders) const;
  void SetLooted(CQRVDate const& date, bool looted);
  // Looted today; the province stays looted through the 179th day after.
  void SetLooted();
  void UpdateLooted();
  // Looted while the looting's date is after this: today less the days a looting lasts.
  static CQRVDate LootedLimit();
  // Whether the daily pass has anything to do here: a construction, an occupier the owner may
  // have made peace with, or a looted state the limit has turned. Without any, DailyUpdate
  // leaves the province as it is, and the game's walk need not call it.
  bool HasDailyWork(CQRVDate const& lootedLimit) const
  {
    return !m_Constructions.IsEmpty() || (m_Owner.IsCountry() && m_Owner.GetIndex() != m_Controller.GetIndex()) ||
           m_bLooted != (lootedLimit < m_LootedDate);
  }
  // Held to 0 .. 3.
  void SetWinterLevel(int level);
  // Held to 0 .. the fort's maximum (fort level x the garrison per level).
  void SetGarrison(CFixedPoint garrison);
  CFixedPoint GetMaxGarrison() const;
  // A full fort, as play starts.
  void InitGarrison();
  // The month's winter: one draw for a province with a winter severity.
  void DetermineWinter();
  // One step up, never past the province's severity.
  void IncreaseWinter();
  // A colony that became a city takes in its natives.
  void AtCityGrowth();
  void SetDiscoveredBy(CCountryTag const& tag, bool discovered);
  // Units standing in the province, not owned. A fleet in a land province lies in its port;
  // the player's units are shown first, others after; a fleet's change of sea zone rechecks
  // the neighbours' blockades.
  void AddUnit(CUnit* unit);
  void RemoveUnit(CUnit* unit);
  // The unit shown on top of the province.
  void ToggleInStack(CUnit* unit);
  void ToggleFriendlyInStack(CUnit* unit);
  void AddMovingAvatar(CQRVMovingSmallAvatar* avatar) { m_MovingAvatars.Append(avatar); }
  void RemoveMovingAvatar(CQRVMovingSmallAvatar* avatar) { m_MovingAvatars.Remove(avatar); }
  // The sea crossings from the province, rebuilt: (the province across, the sea passed).
  CList<std::pair<int, int>> const& GetStraits();
  // Every unit standing here stops pointing to the province; the list is emptied.
  void ForgetUnits();
  // Owned from now on; the next sum counts it while today is not past its end date.
  void AddTemporaryModifier(CTimedModifier* modifier);
  // A timed modifier of the static modifier ending today plus the days; the sum is rebuilt.
  void AddTemporaryModifier(CStaticModifier const* modifier, int days);
  // Every timed modifier of the static modifier goes; the sum is rebuilt.
  void RemoveTemporaryModifier(CStaticModifier const* modifier);

  // ---- names ----

  // The template's name.
  CString GetName() const override;
  void SetName(CString const& name);
  // The capital name, or the province's name when there is none.
  CString GetCapitalName() const;
  // The capital name as set; empty when none.
  CString const& GetOwnCapitalName() const { return m_CapitalName; }

  // ---- history-recording setters (clamped as stated) ----

  // Negative values become 0.
  void SetBaseTax(CFixedPoint tax, bool record);
  void SetManpower(CFixedPoint manpower, bool record);
  void SetBaseRevoltRisk(CFixedPoint risk, bool record);
  void SetNativeSize(CFixedPoint size, bool record);
  void SetNativeFerocity(int ferocity, bool record);
  void SetNativeHostileness(int hostileness, bool record);
  // Held to 0 .. 999999; keepCity keeps a city from falling below the city size.
  void SetCitySize(CFixedPoint size, bool record, bool keepCity);
  void AddCitySize(CFixedPoint amount);
  void SetCapitalName(CString const& name, bool record);
  // Null stands for the null entry.
  void SetCulture(CCulture* culture, bool record);
  void SetTradeGoods(CTradeGoods* goods, bool record);
  // Keeps the religions' believer counts: the new one gains the province, the old one loses it.
  void SetReligion(CReligion* religion, bool record);
  // Both rebuild the modifier sum when recording.
  void AddBuilding(CBuilding* building, bool record);
  void RemoveBuilding(CBuilding* building, bool record);
  void AddToEmpire(bool record);
  void RemoveFromEmpire(bool record);

  // ---- the province's history ----

  // The province's own history (the null history until a factory is installed).
  TProvinceHistoryRecorder& AccessHistory();
  TProvinceHistoryNode const& GetHistory() const;

  // ---- ownership, control, cores and conquest ----

  // Tags that are not real ("REB", "NAT", "PIR") are refused: they can only control.
  void SetOwner(CCountryTag const& tag, CQRVDate const& date, bool record, bool keepLists = false);
  void SetController(CCountryTag const& tag, CQRVDate const& date, bool record);
  // The tag that counts as controlling the province for the connected areas. Most provinces
  // stand under no siege: that is read inline.
  CCountryTag GetAreaController() const { return m_Siege.expired() ? m_Controller : GetBesiegedAreaController(); }
  void Conquer(CCountryTag const& conqueror, CQRVDate const& date, bool record);
  // Settles control after a siege or an unopposed arrival of an army of `best`.
  void SetBestOccupier(CCountryTag const& best);
  // A repeated core, or a missing one, is only logged.
  void AddAsCore(CCountryTag const& tag, bool record);
  void RemoveAsCore(CCountryTag const& tag, bool record);
  bool IsCore(CCountryTag const& tag) const;
  // History queries over an entry (callers pass the province's history); the default date when
  // nothing is found.
  CQRVDate FindWhenCoreAdded(TProvinceHistoryNode const* entry, CCountryTag const& tag) const;
  CQRVDate FindLastOwnerChange(TProvinceHistoryNode const* entry, CCountryTag const& tag) const;
  CQRVDate FindLastControllerChange(TProvinceHistoryNode const* entry, CCountryTag const& tag) const;
  CQRVDate FindBuildingYear(TProvinceHistoryNode const* entry, CBuilding const* building) const;
  // Newest first, the dates on which the province passed to a country, up to the newest date
  // on which it was left without an owner.
  int GetAmountOfRecentOwnerChanges(TProvinceHistoryNode const* entry) const;
  // Years of nationalism left after a conquest.
  int GetNationalism() const;

  // ---- settlement and sizes ----

  bool HasSettlement() const;
  bool IsColony() const;
  bool IsCity() const;
  // The city size in hundreds, never below 1.
  int GetColonyLevel() const;
  bool HasNatives() const;
  CFixedPoint GetProductionSize() const;
  CFixedPoint GetManpowerBaseFactor() const;

  // ---- income ----

  CFixedPoint GetCurrentTaxIncome() const;
  CFixedPoint GetProductionIncome() const;
  CFixedPoint GetTradeValue() const;
  CFixedPoint GetTradeImportance() const;
  CFixedPoint GetExportDuties() const;
  CFixedPoint GetHarborFees() const;
  CFixedPoint GetManufactoryIncome() const;
  CFixedPoint GetCurrentManpowerIncome() const;
  // The same values from the owner's or the controller's record looked up beforehand (it must
  // be what CountryOf gives for the tag): a walk over one country's provinces looks its own
  // record up once, where the plain forms look it up for every province.
  CFixedPoint GetCurrentTaxIncome(CCountry const* owner, CCountry const* controller) const;
  CFixedPoint GetProductionIncome(CCountry* controller) const;
  CFixedPoint GetTradeValue(CCountry const* controller) const;
  CFixedPoint GetExportDuties(CCountry* owner) const;
  CFixedPoint GetCurrentManpowerIncome(CCountry const* owner) const;
  // The country of a tag; null for a tag that names no country.
  static CCountry* CountryOf(CCountryTag const& tag);
  // Memory hints for a walk over many provinces (they read and change nothing): the lines
  // of the record the monthly sums read, then, once those have arrived, the lines of the
  // values and buildings they read.
  void PrefetchRecord() const;
  void PrefetchValues() const;
  // The lines the province's own daily pass reads, and those a unit standing in it reads for
  // its daily look for a fight (the map entry's line once the record's has arrived).
  void PrefetchDailyPass() const
  {
    // The record's head: the pass is called through it; the lines HasDailyWork reads.
    __builtin_prefetch(this);
    PrefetchMember(m_Owner);
    PrefetchMember(m_Constructions);
  }
  void PrefetchStandingLook() const
  {
    PrefetchMember(m_nID);
    PrefetchMember(m_Units);
    PrefetchMember(m_Combat);
    PrefetchMember(m_Siege);
    PrefetchMember(m_nSoleOwner);
    PrefetchMember(m_Controller);
  }
  // The lines the king's daily walk of its fronts reads of each of its provinces (its front and
  // land neighbours, with the template their list is checked against), and of each neighbour
  // (what GetAreaController reads).
  void PrefetchFrontLook() const
  {
    PrefetchMember(m_pFront);
    PrefetchMember(m_pTemplate);
    PrefetchMember(m_PassableLandNeighbours);
    PrefetchMember(m_nNeighboursVersion);
  }
  void PrefetchAreaController() const
  {
    PrefetchMember(m_Siege);
    PrefetchMember(m_Controller);
  }
  // The lines a route search's step check reads of a neighbour: its id and template, its
  // owner and controller, its discovery marks' header; then, once those have arrived, the
  // mark of the searching country.
  void PrefetchStepCheck() const
  {
    PrefetchMember(m_nID);
    PrefetchMember(m_Controller);
    PrefetchMember(m_DiscoveredBy);
  }
  void PrefetchDiscoveryBy(CCountryTag const& tag) const
  {
    auto const index = static_cast<std::size_t>(tag.GetIndex());
    if (tag.GetIndex() >= 0 && index < m_DiscoveredBy.size())
      PrefetchMember(m_DiscoveredBy[index]);
  }
  // The template's kind (land or sea) lies at its head.
  void PrefetchTemplate() const
  {
    if (m_pTemplate != nullptr)
      PrefetchLines(m_pTemplate, CACHE_LINE_BYTES);
  }
  // Once the record's lines have arrived: the first construction's node, then its record.
  void PrefetchConstructionNode() const
  {
    if (!m_Constructions.IsEmpty())
      PrefetchMember(*m_Constructions.GetHead().GetNode());
  }
  void PrefetchConstruction() const
  {
    if (!m_Constructions.IsEmpty())
      PrefetchLines(m_Constructions.GetHeadData(), CACHE_LINE_BYTES);
  }
  // The lines of the owner and the base tax, which the daily look for mercenaries reads.
  void PrefetchOwnerAndTax() const
  {
    PrefetchMember(m_Owner);
    PrefetchMember(m_BaseTax);
  }

  // ---- risk and military ----

  CFixedPoint GetPureRevoltRisk() const;
  CFixedPoint GetRevoltRisk() const;
  int GetFortLevel() const;
  int GetMaxAttrition() const;
  CFixedPoint GetAppliedAttrition(CCountryTag const& tag) const;
  CFixedPoint GetSupplyLimit(CCountryTag const& tag) const;
  CFixedPoint GetGarrisonFraction() const;
  bool NeedWaitForGarrison(CCountryTag const& tag) const;
  bool IsBadAttritionProv(CCountryTag const& tag) const;
  bool HasNavalAccessFrom(CCountry& country, int id) const;

  // ---- weights ----

  int GetWarValue() const;
  CFixedPoint GetOccupationValue(int total) const;
  CFixedPoint GetPeaceCost(CCountryTag const& tag) const;
  int GetStrategicValue() const;
  bool IsFrontProvince(bool withUnits) const;

  // ---- neighbours ----

  bool IsAdjacentToOwned(CCountryTag const& tag) const;
  bool IsAdjacentToControlled(CCountryTag const& tag) const;
  bool IsAdjacentToOwnedOrControlled(CCountryTag const& tag) const;
  bool HasAdjacentEnemy(CCountryTag const& tag) const;
  CFixedPoint GetDistance(int id) const;
  CFixedPoint GetDistance(CProvince const* province) const;
  // The cached sea distance; 0 without a sea path.
  CFixedPoint GetNavalDistance(int id) const;

  // ---- discovery and fog of war ----

  // With terra incognita off every province counts as discovered by everybody; with fog of war
  // off none lies under fog. Both are on in a game.
  static bool s_bTI;
  static bool s_bFOW;
  bool IsDiscovered(CCountryTag const& tag) const { return !s_bTI || IsDiscoveredBy(tag); }
  // Marks the province discovered by the tag, moves the dates of its technology group and its
  // religion to the date when that is earlier, and discovers the owner's capital too. record
  // files a discovery in the history when the tag had not discovered it; message tells the
  // player of his own discoveries.
  void Discover(CCountryTag const& tag, CQRVDate const& date, bool record, bool message);
  void UnDiscover(CCountryTag const& tag);
  // The entry takes the date when it is earlier, or always with force.
  void ChangeDiscoverDate(CTechnologyGroup const* group, CQRVDate const& date, bool force);
  void ChangeDiscoverDate(CReligion const* religion, CQRVDate const& date, bool force);
  // Countries whose technology group or religion has known the province long enough get it:
  // monthly with false, and at the start of play with true (nothing is announced then).
  void SpreadDiscoveries(bool atStart);
  // While one lives, the spreads read each country's technology group, religion and whether
  // it owns land from a table made once: the month's pass over the provinces changes no
  // religion, and the table is made again after a group or land changed hands (a country
  // whose record is no longer the one listed is read afresh).
  class CSpreadPass
  {
  public:
    CSpreadPass();
    ~CSpreadPass();
    CSpreadPass(CSpreadPass const&) = delete;
    CSpreadPass& operator=(CSpreadPass const&) = delete;
  };
  // The player's map shows the province as terra incognita while he has not discovered it.
  void UpdateTerraIncognita();
  void FOW(bool fog);
  bool HasFOW() const { return s_bFOW && m_bFogOfWar; }
  // The spread delay in years of a game-play option's value (25, 50, 75, 100, 200; else 50).
  static int GetSpreadYears(int option);

  // ---- constructions (provinceconstruction.cpp) ----

  // Owned from now on: the construction learns its location (and makes its figure), then
  // joins the end of the list unless it is there already.
  void AddConstruction(CConstruction* construction);
  // Out of the list; the caller deletes it.
  void RemoveConstruction(CConstruction* construction);
  CList<CConstruction*> const& GetConstructions() const { return m_Constructions; }
  // The daily step: the first unfinished recruitment advances and later ones wait a day, other
  // works advance; finished works complete and are deleted.
  void UpdateConstructions();
  // Every construction passes to the country (a conquest, an annexation, a change of tag).
  void HandConstructionsTo(CCountryTag const& tag);
  void DeleteConstructions();
  // False when no recruitment listed by any province holds the id as its unit's or sub-unit's;
  // true when one may (a walk over the provinces tells). The recruitment's ids are set before
  // it joins a list and stay while it is listed.
  static bool MayListRecruitmentId(CID const& id);
  // A regiment type preferred by a country holding a core here, or a ship type the owner
  // prefers.
  bool IsUnitBuildable(CSubUnitDefinition const* definition) const;
  // The land unit types the cores prefer, strongest first: at most four, the last place kept
  // for a missing kind of infantry, cavalry and artillery.
  CList<CSubUnitDefinition const*> GetBuildableUnits() const;
  // The same types in place, for the daily callers.
  void GetBuildableUnits(CLandOffer& offer) const;
  // The owner's preferred ship types of a province with a port.
  CList<CSubUnitDefinition const*> GetBuildableShips() const;
  bool HasConstruction() const { return !m_Constructions.IsEmpty(); }
  bool HasMilitaryConstruction() const;
  // A building, colonist or missionary at work here, not finished by today.
  bool HasNonMilitaryConstruction() const;
  // The country of the first colony under way here; "---" when none.
  CCountryTag GetCurrentColoniser() const;

  // ---- descriptions of the province view (provincedescriptions.cpp) ----

  // Line by line, as the value is calculated: production and manufactory income, tax income,
  // the supply limit for the tag's armies, revolt risk, maximum attrition.
  CString GetProductionIncomeDescription() const;
  CString GetCurrentTaxIncomeDescription() const;
  CString GetSupplyLimitDescription(CCountryTag const& tag) const;
  CString GetRevoltRiskDescription() const;
  CString GetMaxAttritionDescription() const;

  // ---- the modifier sum ----

  void CalculateModifier();

private:
  // The kept owner of the listed units: a country's index, or one of these, outside every
  // index's range.
  static constexpr int64_t NO_UNITS = int64_t{1} << 40;
  static constexpr int64_t MIXED_OWNERS = NO_UNITS + 1;
  static constexpr int64_t UNCOUNTED = NO_UNITS + 2;
  void CountSoleOwner() const;
  void CheckSoleOwner() const;
  // GetAreaController of a province whose siege may still run: the first besieger holds it.
  CCountryTag GetBesiegedAreaController() const;
  void ReadPassableNeighbours() const;
  // Reads them again when the template or any adjacency changed since they were read.
  void RenewPassableNeighbours() const;
  // The save block's parts.
  void WriteQuantities(CWriter& writer);
  void WriteDiscovery(CWriter& writer);
  bool ReadRuleMember(CReader& reader, int token);
  bool ReadQuantityMember(CReader& reader, int token);
  bool ReadDiscoveryMember(CReader& reader, int token);
  void ReadTag(CReader& reader, int token);
  void ReadBuilding(CReader& reader, int token);
  void ReadTimedModifier(CReader& reader);
  void ReadDates(CReader& reader, CArray<CQRVDate>& dates, char const* key);
  void ReadDiscoveredBy(CReader& reader);
  void LogBadValue(CReader& reader, char const* key, CString const& value) const;
  void WriteConstructions(CWriter& writer);
  void ReadConstruction(CReader& reader, int token);

  // The tooltip's parts.
  CString GetControlFlags() const;
  CString GetColonialRangeLine(CCountryTag const& player) const;
  void AddCenterOfTradeTexts(CToolTip& tooltip, CCountryTag const& player) const;

  // The supply limit's factor for the tag's armies, and the text key of its row (null for 1).
  int GetSupplyAccess(CCountryTag const& tag, char const** key) const;
  static CFixedPoint GetTechnologySupplyLimit(CCountryTag const& tag);
  // The overseas tax factor applies.
  bool IsTaxedOverseas() const;
  bool IsTaxedOverseas(CCountry const* owner, CCountry const* controller) const;

  // The month's spoils of the fleets blockading the port.
  void PayBlockadeIncome();

  // Ownership helpers.
  void DeleteUnitsOf(CCountryTag const& tag, bool navies);
  void RestoreFirstCultureAndReligion();

  // The neighbours over the template's borders (passable ones only, or all), looked up in the
  // game state, in adjacency order.
  std::vector<CProvince const*> GetNeighbourProvinces(bool passableOnly) const;
  // Whether the test holds for one of those neighbours, tried in that order with no list
  // built: the monthly passes ask it of every province.
  template <class Test>
  bool AnyNeighbour(bool passableOnly, Test test) const;
  template <class Test>
  bool AnyPassableNeighbour(Test test) const
  {
    return AnyNeighbour(true, test);
  }
  // Over every border, impassable ones included: a neighbour the country controls, and the
  // neighbours in winter.
  bool HasNeighbourControlledBy(CCountryTag const& tag) const;
  int CountWinterNeighbours() const;

  // The modifier sum's steps.
  void AddBuildingModifiers();
  void AddSituationModifiers(CCountry* controller);
  void AddScaledModifiers(CCountry* controller);
  void AddScaledRole(int slot, EStaticModifierRole role, CFixedPoint factor);
  void AddRole(EStaticModifierRole role);
  void ApplyTimedModifiers();

  static CQRVDate GetToday();
  // Whether the tag is the local player's country.
  static bool IsPlayer(CCountryTag const& tag);
  // Whether the province is its owner's capital.
  bool IsOwnersCapital() const;
  // Whether the province lies in another owner area than the capital's.
  bool IsOutsideAreaOf(CProvince const* capital) const;
  // Whether the province lies overseas from the capital of the country: another owner area
  // and another continent.
  bool IsOverseasFrom(CCountry const* country) const;

  // Members in the order the record builds them, grouped by the 64-byte lines the daily walks
  // read (the record starts on a line; the two bases take its first 24 bytes). Hot members
  // first, cold ones (sums, history, display, names) after them.
  //
  // Line 0: the id and the flags the route searches check, the discovery marks' header; the
  // siege's control pointer, which expired() reads, opens line 1.
  int m_nID;                                       // 0 = the placeholder
  bool m_bLand = false;                            // the template's; false with none
  bool m_bBlockaded;
  bool m_bInEmpire;
  std::vector<uint8_t> m_DiscoveredBy;             // by country index; 1 = discovered
  std::weak_ptr<CCombat> m_Siege;                  // held by the combat manager
  // Line 1: all that HasDailyWork and GetAreaController read, with the siege above, so that the
  // walk over every province reads one line of each. The looted flag takes the list's tail
  // padding; the looting date's count ends the line.
  CCountryTag m_Owner;                             // "---" = none
  CCountryTag m_Controller;                        // "---" = none
  [[no_unique_address]] CList<CConstruction*> m_Constructions;  // owned, in order of arrival
  bool m_bLooted;                                  // fewer than 180 days since the looting
  CQRVDate m_LootedDate;
  // Line 2: the king's walk of its fronts: the front, the template and the land neighbours.
  CFront* m_pFront = nullptr;                      // not owned; never saved
  CProvinceTemplate* m_pTemplate;                  // the map's; null outside a map
  mutable std::vector<CProvince*> m_PassableLandNeighbours;      // not owned; never saved
  mutable CProvinceTemplate const* m_pNeighboursOf = nullptr;    // the template they were read from
  mutable int m_nNeighboursVersion = -1;                         // the adjacency version then
  mutable bool m_bPassableAdjacency = false;                     // read with the lists
  bool m_bCenterOfTradeLocation;
  // Line 3: the units standing here (a unit's daily look for a fight) and the harbour.
  COwnerArea* m_pOwnerArea;                        // not owned
  std::unique_ptr<CPort> m_pPort;                  // null = no harbour
  CUnitList m_Units;                               // not owned, in order of arrival
  std::weak_ptr<CCombat> m_Combat;                 // held by the combat manager
  mutable int64_t m_nSoleOwner = NO_UNITS;         // see AllUnitsOf; never saved
  // Line 4: the garrison's and the opponents' working values.
  mutable std::vector<CProvince*> m_PassableNeighbours;          // not owned; never saved
  CCenterOfTrade* m_pCenterOfTrade;                // not owned; null = none
  CAIAgent* m_pAIKing = nullptr;                   // not owned; never saved
  float m_fGarrisonPriority = 0.0f;                // never saved
  int m_nGarrisonRegiments = 0;                    // never saved
  CFixedPoint m_Garrison;                          // 0 .. the fort's maximum
  CFixedPoint m_BaseTax;                           // >= 0
  CContinent* m_pContinent;                        // not owned
  // Lines 5 and 6: the cores and the values the monthly sums read.
  CCountryList m_Cores;                            // in the order added
  CArray<CBuilding*> m_Buildings;                  // one slot per building index
  CFixedPoint m_CitySize;                          // 0 .. 999999
  CFixedPoint m_Manpower;                          // >= 0
  CFixedPoint m_BaseRevoltRisk;                    // >= 0
  int32_t m_nWinterLevel;                          // 0 .. 3
  CStaticModifier const* m_pCurrentWinter;         // null = none
  CCulture* m_pCulture;                            // never null
  CReligion* m_pReligion;                          // never null
  CTradeGoods* m_pTradeGoods;                      // never null
  CFixedPoint m_NativeSize;                        // >= 0
  int32_t m_nNativeFerocity;                       // >= 0
  int32_t m_nNativeHostileness;                    // >= 0
  bool m_bFogOfWar;
  // The modifier sum and its working copies: rebuilt monthly, read through GetModifier.
  CProvinceModifier m_Modifier;
  CList<CTimedModifier*> m_TemporaryModifiers;     // owned
  // Working copies of the roles the sum scales: revolt risk, provincial tax, manpower, colony
  // level or city population, natives, tolerance, nationalism.
  CStaticModifier m_ScaledRoles[7];
  // What each working copy was made from: the role's set, the rules' serial and the factor.
  // A copy whose three are unchanged holds what making it again would give, and is kept (the
  // monthly rebuild of every province makes few of them anew).
  struct SScaledFrom
  {
    CStaticModifier const* source = nullptr;
    uint64_t serial = 0;
    CFixedPoint factor;
  };
  SScaledFrom m_ScaledFrom[7];
  // Cold: discovery dates, display lists, flags, history and names.
  CArray<CQRVDate> m_DiscoveryDates;               // by technology group index; 9999.1.1 never
  CArray<CQRVDate> m_ReligionDiscoveryDates;       // by religion index
  CUnitList m_VisibleUnits;                        // not owned, in display order
  CList<CQRVMovingSmallAvatar*> m_MovingAvatars;   // not owned
  CList<std::pair<int, int>> m_Straits;            // rebuilt by GetStraits
  CFlags m_Flags;
  CQRVIdler* m_pGraphicsOwner;                     // not owned; null until play
  std::unique_ptr<TProvinceHistoryRecorder> m_pHistory;  // never null
  bool m_bNullHistory;                             // made while no factory was installed
  CString m_CapitalName;                           // empty = none

  static ProvinceHistoryFactory _HistoryFactory;
  static std::atomic<int> s_OwnerVersion;
  static std::atomic<unsigned> s_HandsVersion;
  static void NoteHandsChanged() { s_HandsVersion.fetch_add(1, std::memory_order_relaxed); }
  static constexpr std::size_t DISCOVERY_SLOTS = 256;
  static std::size_t DiscoverySlot(CCountryTag const& tag)
  {
    return static_cast<std::size_t>(static_cast<unsigned>(tag.GetIndex())) % DISCOVERY_SLOTS;
  }
  static void MarkDiscoveryChanged(CCountryTag const& tag)
  {
    s_DiscoveryVersions[DiscoverySlot(tag)].fetch_add(1, std::memory_order_relaxed);
  }
  static std::atomic<unsigned> s_AllDiscoveryVersion;
  static std::atomic<unsigned> s_DiscoveryVersions[DISCOVERY_SLOTS];
};

// The record the map makes; it adds nothing.
class CMapProvince : public CProvince
{
public:
  explicit CMapProvince(int id) : CProvince(id) {}
};
