// The province record: construction, the reset between games, plain accessors and setters, and
// the setters that can file their change in the province's history.
#include "game/map/province.h"

#include "game/military/unit.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "game/country/controlledsum.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/mapgeometry.h"
#include "game/map/port.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"

ProvinceHistoryFactory CProvince::_HistoryFactory = nullptr;
// These counters only tell that something changed and guard no other data, so relaxed order is
// enough. A reader compares a value for equality with the one it kept.
std::atomic<int> CProvince::s_OwnerVersion{0};
std::atomic<unsigned> CProvince::s_HandsVersion{0};
std::atomic<unsigned> CProvince::s_AllDiscoveryVersion{0};
std::atomic<unsigned> CProvince::s_DiscoveryVersions[CProvince::DISCOVERY_SLOTS] = {};

namespace
{
CFixedPoint NotNegative(CFixedPoint value)
{
  return value < CFixedPoint(0) ? CFixedPoint(0) : value;
}

CQRVDate const& Never()
{
  return CQRVDate::EndOfTime();
}
} // namespace

void CNullProvinceHistory::Read(CReader& reader)
{
  // A history block met while no factory is installed is passed over and nothing of it is kept.
  reader.SkipToken();
}

TProvinceHistoryNode const& CNullProvinceHistory::GetRoot() const
{
  // An empty top: no children, the default date.
  class CEmptyNode : public TProvinceHistoryNode
  {
  public:
    int GetToken() const override { return 0; }
    CQRVDate GetDate() const override { return CQRVDate(); }
    int GetNumberOfEntries() const override { return 0; }
    TProvinceHistoryNode const* GetEntry(int) const override { return nullptr; }
  };
  // One shared node serves every null history; being static, it outlives the reference handed out.
  static CEmptyNode const s_Empty;
  return s_Empty;
}

CString CProvinceModifier::GetProvinceName() const
{
  return m_Province.GetName();
}

// The building slots are filled with the null building rather than null pointers, so readers can
// call a slot's methods without a test. Clear comes last because it walks the arrays sized here;
// called from a constructor, it is this class's version that runs.
CProvince::CProvince(int id)
    : m_nID(id),
      m_bBlockaded(false),
      m_bInEmpire(false),
      m_bLooted(false),
      m_pTemplate(nullptr),
      m_bCenterOfTradeLocation(false),
      m_pOwnerArea(nullptr),
      m_pPort(nullptr),
      m_pCenterOfTrade(nullptr),
      m_pContinent(nullptr),
      m_nWinterLevel(0),
      m_pCurrentWinter(nullptr),
      m_pCulture(CNullCulture::GetNullCulture()),
      m_pReligion(CNullReligion::GetNullReligion()),
      m_pTradeGoods(CNullTradeGoods::GetNullTradeGoods()),
      m_nNativeFerocity(0),
      m_nNativeHostileness(0),
      m_bFogOfWar(false),
      m_Modifier(*this),
      m_pGraphicsOwner(nullptr),
      m_bNullHistory(true)
{
  // Without a map the template stays null, and the province is then not land and has an empty
  // name.
  if (TMapGeometry* map = TMapGeometry::AccessInstance())
    m_pTemplate = map->GetProvinceTemplate(id);
  m_bLand = m_pTemplate != nullptr && m_pTemplate->IsLand();
  AccessHistory();
  int const buildings = CBuildingDataBase::AccessInstance()->GetSize();
  for (int i = 0; i < buildings; ++i)
    m_Buildings.Add(CNullBuilding::GetNullBuilding());
  int const groups = CTechnologyDataBase::AccessInstance()->GetNumberOfGroups();
  for (int i = 0; i < groups; ++i)
    m_DiscoveryDates.Add(Never());
  int const religions = CReligionDataBase::AccessInstance()->GetNumberOfReligions();
  for (int i = 0; i < religions; ++i)
    m_ReligionDiscoveryDates.Add(Never());
  // A negative country count would turn into a huge size in the cast, so it is raised to 0 first.
  m_DiscoveredBy.assign(static_cast<size_t>(std::max(0, CCountryDataBase::AccessInstance()->GetNumberOfCountries())), 0);
  Clear();
}

// The versions move on so that whatever was kept by owner or controller is not used after the
// record is gone. The timed modifiers and constructions are held as raw pointers in lists and have
// to be deleted by hand; the units are not owned and are only let go.
CProvince::~CProvince()
{
  s_OwnerVersion.fetch_add(1, std::memory_order_relaxed);
  NoteHandsChanged();
  ControlledSum::ForgetAll();
  DeleteConstructions();
  ForgetUnits();
  for (CTimedModifier* modifier : m_TemporaryModifiers)
    delete modifier;
}

void CProvince::SetHistoryFactory(ProvinceHistoryFactory factory)
{
  _HistoryFactory = factory;
}

// Makes the history on first use. A history that came from a factory is kept even if the factory
// is later taken away, while a null history is replaced at the next call once a factory exists, so
// a reference to it must not be held across calls. A factory that returns null leaves the province
// with the null history.
TProvinceHistoryRecorder& CProvince::AccessHistory()
{
  // A factory installed after the province was made replaces the null history.
  if (!m_pHistory || (m_bNullHistory && _HistoryFactory != nullptr))
  {
    if (_HistoryFactory != nullptr)
    {
      // The constructor makes the first call, before the building slots and discovery arrays are
      // filled, so a factory can count on little more than the id and the template.
      m_pHistory = _HistoryFactory(*this);
      m_bNullHistory = false;
    }
    if (!m_pHistory)
    {
      m_pHistory = std::make_unique<CNullProvinceHistory>();
      m_bNullHistory = true;
    }
  }
  return *m_pHistory;
}

TProvinceHistoryNode const& CProvince::GetHistory() const
{
  // Relies on the constructor having made a history. Unlike AccessHistory it never swaps in one
  // from a factory installed later.
  return m_pHistory->GetRoot();
}

// Empties what a game fills in and leaves what the map gave: the id, template, land flag, harbour
// and continent are not touched. The building and discovery arrays keep their sizes and only their
// entries are reset.
void CProvince::Clear()
{
  m_nWinterLevel = 0;
  m_pCurrentWinter = nullptr;
  m_Flags.Clear();
  m_pOwnerArea = nullptr;
  m_pAIKing = nullptr;
  m_pFront = nullptr;
  m_PassableNeighbours.clear();
  m_PassableLandNeighbours.clear();
  // No source template and version -1 mark the neighbour lists as unread.
  m_pNeighboursOf = nullptr;
  m_nNeighboursVersion = -1;
  m_bPassableAdjacency = false;
  m_fGarrisonPriority = 0.0f;
  m_nGarrisonRegiments = 0;
  AccessHistory().Clear();
  // Both are weak pointers, so this only lets go of the battle and the siege and ends neither.
  m_Combat.reset();
  m_Siege.reset();
  m_Manpower = CFixedPoint();
  m_BaseTax = CFixedPoint();
  m_CitySize = CFixedPoint();
  m_Garrison = CFixedPoint();
  m_BaseRevoltRisk = CFixedPoint();
  m_Owner = CCountryTag();
  // The owner is assigned directly here, so the versions have to be moved by hand.
  s_OwnerVersion.fetch_add(1, std::memory_order_relaxed);
  NoteHandsChanged();
  m_Controller = CCountryTag();
  // The setters run with recording off, since the history was emptied above and has to stay so.
  // Going through SetReligion also takes the province out of its old religion's count, which a
  // plain assignment would miss.
  SetCulture(nullptr, false);
  SetReligion(nullptr, false);
  SetTradeGoods(nullptr, false);
  m_CapitalName = CString();
  m_bInEmpire = false;
  m_pCenterOfTrade = nullptr;
  m_bCenterOfTradeLocation = false;
  m_bBlockaded = false;
  m_NativeSize = CFixedPoint();
  m_nNativeFerocity = 0;
  m_nNativeHostileness = 0;
  for (CTimedModifier* modifier : m_TemporaryModifiers)
    delete modifier;
  m_TemporaryModifiers.RemoveAll();
  for (int i = 0; i < m_Buildings.GetSize(); ++i)
    m_Buildings[i] = CNullBuilding::GetNullBuilding();
  m_Modifier.Clear();
  // Comes after the owner, the controller and the modifier set have been emptied, so the sums hear
  // of the province in its cleared state.
  ControlledSum::ProvinceChanged(*this);
  m_Cores.RemoveAll();
  ForgetUnits();
  m_MovingAvatars.RemoveAll();
  m_Straits.RemoveAll();
  DeleteConstructions();
  if (m_pTemplate != nullptr)
  {
    // SetName writes into the template, which outlives the game; without this a renamed province
    // would carry its name into the next one.
    m_pTemplate->ResetName();
    m_pTemplate->SetTerraIncognita(false);
    m_pTemplate->SetFogOfWar(false);
    m_pTemplate->ClearStacks();
  }
  m_LootedDate = CQRVDate();
  m_bLooted = false;
  for (int i = 0; i < m_DiscoveryDates.GetSize(); ++i)
    m_DiscoveryDates[i] = Never();
  for (int i = 0; i < m_ReligionDiscoveryDates.GetSize(); ++i)
    m_ReligionDiscoveryDates[i] = Never();
  std::fill(m_DiscoveredBy.begin(), m_DiscoveredBy.end(), 0);
  // GetDiscoveryVersion adds this counter to the country's own slot, so one step here changes the
  // version for every country at once.
  s_AllDiscoveryVersion.fetch_add(1, std::memory_order_relaxed);
  m_bFogOfWar = false;
}

// ---- accessors

CQRVDate CProvince::GetDiscoverDate(CTechnologyGroup const* group) const
{
  // A null group becomes -1 and fails the same range test as an index outside the array, so both
  // answer "never".
  int const index = group != nullptr ? group->GetIndex() : -1;
  return index >= 0 && index < m_DiscoveryDates.GetSize() ? m_DiscoveryDates[index] : Never();
}

CQRVDate CProvince::GetReligionDiscoverDate(CReligion const* religion) const
{
  int const index = religion != nullptr ? religion->GetIndex() : -1;
  return index >= 0 && index < m_ReligionDiscoveryDates.GetSize() ? m_ReligionDiscoveryDates[index] : Never();
}

bool CProvince::HasBuilding(CBuilding const* building) const
{
  int const index = building != nullptr ? building->GetIndex() : -1;
  // The null building in an empty slot is what IsValid tells apart from a real one.
  return index >= 0 && index < m_Buildings.GetSize() && m_Buildings[index]->IsValid();
}

CString CProvince::GetName() const
{
  return m_pTemplate != nullptr ? m_pTemplate->GetName() : CString();
}

void CProvince::SetName(CString const& name)
{
  if (m_pTemplate != nullptr)
    m_pTemplate->SetName(name);
}

CString CProvince::GetCapitalName() const
{
  return m_CapitalName.IsEmpty() ? GetName() : m_CapitalName;
}

// ---- plain setters

void CProvince::SetLooted(CQRVDate const& date, bool looted)
{
  // Compared before the flag is overwritten. Looting a province already looted only moves the
  // date, with no new modifier sum.
  bool const changed = looted != m_bLooted;
  m_LootedDate = date;
  m_bLooted = looted;
  // The looted modifier counts from now on, as it does in a game loaded from a save.
  if (changed)
    CalculateModifier();
}

void CProvince::SetWinterLevel(int level)
{
  // A level of 5 becomes 3 and -1 becomes 0. The current winter's modifier is left as it was until
  // the next sum.
  m_nWinterLevel = std::clamp(level, 0, MAX_WINTER_LEVEL);
}

void CProvince::SetPortFor(int seaZone)
{
  // A second call destroys the earlier harbour together with its list of fleets, so it belongs
  // before fleets enter.
  m_pPort = std::make_unique<CPort>(seaZone);
}

void CProvince::SetDiscoveredBy(CCountryTag const& tag, bool discovered)
{
  size_t const index = static_cast<size_t>(tag.GetIndex());
  uint8_t const mark = discovered ? 1 : 0;
  // An index outside the array, such as that of a tag made after it was sized, is ignored. The
  // version moves only when the mark really flips, so setting a mark again does not spoil what
  // others keep by discovery.
  if (tag.GetIndex() >= 0 && index < m_DiscoveredBy.size() && m_DiscoveredBy[index] != mark)
  {
    m_DiscoveredBy[index] = mark;
    MarkDiscoveryChanged(tag);
  }
}

void CProvince::AddTemporaryModifier(CTimedModifier* modifier)
{
  if (modifier == nullptr)
    return;
  // The list takes ownership: the modifier must come from new and be in no other list, as Clear,
  // RemoveTemporaryModifier and the destructor delete it.
  m_TemporaryModifiers.Append(modifier);
  CalculateModifier();
}

void CProvince::AddTemporaryModifier(CStaticModifier const* modifier, int days)
{
  if (modifier == nullptr)
    return;
  CQRVDate end = GetToday();
  // The days are widened before the multiplication, so that a long duration is not cut to the
  // range of int.
  end += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
  AddTemporaryModifier(new CTimedModifier(modifier, end));
}

void CProvince::RemoveTemporaryModifier(CStaticModifier const* modifier)
{
  for (auto it = m_TemporaryModifiers.GetHead(); it.IsValid();)
  {
    auto const current = it;
    // The iterator steps on before the node it stood on is removed. The walk goes to the end, so
    // several timed modifiers made from the same static one all go.
    ++it;
    if ((*current)->GetModifier() == modifier)
    {
      delete *current;
      m_TemporaryModifiers.Remove(current);
    }
  }
  CalculateModifier();
}

// ---- history-recording setters

namespace
{
// A value set again as it was is news only to a history that holds another value of its key.
bool IsNews(TProvinceHistoryRecorder const& history, bool changed, int token)
{
  return changed || history.HasChangeOf(token);
}
} // namespace

// The new value is held to its range before the comparison, so -3 over 0 counts as no change. With
// record false the history is not even asked, which keeps a replay from filing its own changes
// again. The other quantity setters work the same way.
void CProvince::SetBaseTax(CFixedPoint tax, bool record)
{
  CFixedPoint const before = m_BaseTax;
  m_BaseTax = NotNegative(tax);
  if (record && IsNews(AccessHistory(), m_BaseTax != before, KW_base_tax))
    AccessHistory().RecordBaseTax(m_BaseTax, GetToday());
}

void CProvince::SetManpower(CFixedPoint manpower, bool record)
{
  CFixedPoint const before = m_Manpower;
  m_Manpower = NotNegative(manpower);
  if (record && IsNews(AccessHistory(), m_Manpower != before, KW_manpower))
    AccessHistory().RecordManpower(m_Manpower, GetToday());
}

void CProvince::SetBaseRevoltRisk(CFixedPoint risk, bool record)
{
  CFixedPoint const before = m_BaseRevoltRisk;
  m_BaseRevoltRisk = NotNegative(risk);
  if (record && IsNews(AccessHistory(), m_BaseRevoltRisk != before, KW_revolt_risk))
    AccessHistory().RecordRevoltRisk(m_BaseRevoltRisk, GetToday());
}

void CProvince::SetNativeSize(CFixedPoint size, bool record)
{
  CFixedPoint const before = m_NativeSize;
  m_NativeSize = NotNegative(size);
  if (record && IsNews(AccessHistory(), m_NativeSize != before, KW_native_size))
    AccessHistory().RecordNativeSize(m_NativeSize, GetToday());
}

void CProvince::SetNativeFerocity(int ferocity, bool record)
{
  int const before = m_nNativeFerocity;
  m_nNativeFerocity = std::max(0, ferocity);
  if (record && IsNews(AccessHistory(), m_nNativeFerocity != before, KW_native_ferocity))
    AccessHistory().RecordNativeFerocity(m_nNativeFerocity, GetToday());
}

void CProvince::SetNativeHostileness(int hostileness, bool record)
{
  int const before = m_nNativeHostileness;
  m_nNativeHostileness = std::max(0, hostileness);
  if (record && IsNews(AccessHistory(), m_nNativeHostileness != before, KW_native_hostileness))
    AccessHistory().RecordNativeHostileness(m_nNativeHostileness, GetToday());
}

void CProvince::SetCitySize(CFixedPoint size, bool record, bool keepCity)
{
  // IsCity judges the size before this change. With keepCity a city of 1200 set to 800 stops at
  // 1000, while a colony of 700 set to 400 gets 400.
  CFixedPoint const minimum = keepCity && IsCity() ? CFixedPoint(CITY_SIZE) : CFixedPoint(0);
  CFixedPoint const before = m_CitySize;
  m_CitySize = std::min(std::max(size, minimum), CFixedPoint(MAX_CITY_SIZE));
  if (record && IsNews(AccessHistory(), m_CitySize != before, KW_citysize))
    AccessHistory().RecordCitySize(m_CitySize, GetToday());
}

void CProvince::AddCitySize(CFixedPoint amount)
{
  // With keepCity off a loss can turn a city back into a colony: 1000 less 1 gives 999. Nothing is
  // filed in the history.
  SetCitySize(m_CitySize + amount, false, false);
}

void CProvince::SetCapitalName(CString const& name, bool record)
{
  bool const changed = m_CapitalName != name;
  m_CapitalName = name;
  if (record && IsNews(AccessHistory(), changed, KW_capital))
    AccessHistory().RecordCapital(m_CapitalName, GetToday());
}

void CProvince::SetCulture(CCulture* culture, bool record)
{
  CCulture const* const before = m_pCulture;
  // Null is swapped for the null culture before the comparison, so clearing a culture that is
  // already the null one is no change.
  m_pCulture = culture != nullptr ? culture : CNullCulture::GetNullCulture();
  if (record && IsNews(AccessHistory(), m_pCulture != before, KW_culture))
    AccessHistory().RecordCulture(m_pCulture, GetToday());
}

void CProvince::SetTradeGoods(CTradeGoods* goods, bool record)
{
  CTradeGoods const* const before = m_pTradeGoods;
  m_pTradeGoods = goods != nullptr ? goods : CNullTradeGoods::GetNullTradeGoods();
  if (record && IsNews(AccessHistory(), m_pTradeGoods != before, KW_trade_goods))
    AccessHistory().RecordTradeGoods(m_pTradeGoods, GetToday());
}

void CProvince::SetReligion(CReligion* religion, bool record)
{
  CReligion* const next = religion != nullptr ? religion : CNullReligion::GetNullReligion();
  bool const changed = next != m_pReligion;
  // The counts move only with a real change: leaving a religion of 10 provinces for one of 4 gives
  // 9 and 5. The null religion is counted like the others, so every change takes from one side
  // what it gives to the other.
  if (changed)
  {
    m_pReligion->SetAmount(m_pReligion->GetAmount() - 1);
    next->SetAmount(next->GetAmount() + 1);
    m_pReligion = next;
  }
  if (record && IsNews(AccessHistory(), changed, KW_religion))
    AccessHistory().RecordReligion(m_pReligion, GetToday());
}

void CProvince::AddBuilding(CBuilding* building, bool record)
{
  int const index = building != nullptr ? building->GetIndex() : -1;
  if (index < 0 || index >= m_Buildings.GetSize())
    return;
  m_Buildings[index] = building;
  // Without recording the modifier sum is left stale, so a caller that loads or replays many
  // buildings has to call CalculateModifier afterwards. With recording, an entry is filed even if
  // the building already stood here.
  if (!record)
    return;
  AccessHistory().RecordBuilding(building, true, GetToday());
  CalculateModifier();
}

void CProvince::RemoveBuilding(CBuilding* building, bool record)
{
  int const index = building != nullptr ? building->GetIndex() : -1;
  if (index < 0 || index >= m_Buildings.GetSize())
    return;
  // The slot is found by the index of the building passed, and that building, not the slot's
  // former content, is what the history names.
  m_Buildings[index] = CNullBuilding::GetNullBuilding();
  if (!record)
    return;
  AccessHistory().RecordBuilding(building, false, GetToday());
  CalculateModifier();
}

void CProvince::AddToEmpire(bool record)
{
  bool const changed = !m_bInEmpire;
  m_bInEmpire = true;
  if (changed)
    NoteHandsChanged();
  // The empire is told even when the flag was already set; only the version and the record depend
  // on a change. Without a game state the flag alone is set.
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->GetEmpire().AddMemberProvince(this);
  if (record && IsNews(AccessHistory(), changed, KW_hre))
    AccessHistory().RecordEmpireStatus(true, GetToday());
}

void CProvince::RemoveFromEmpire(bool record)
{
  bool const changed = m_bInEmpire;
  m_bInEmpire = false;
  if (changed)
    NoteHandsChanged();
  // As in AddToEmpire, the empire hears of the removal whether or not the flag was set.
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->GetEmpire().RemoveMemberProvince(this);
  if (record && IsNews(AccessHistory(), changed, KW_hre))
    AccessHistory().RecordEmpireStatus(false, GetToday());
}

// ---- the world around the province

CCountry* CProvince::CountryOf(CCountryTag const& tag)
{
  // Rebels, natives and pirates have tags that name no country, so callers have to expect null for
  // a controller.
  if (!tag.IsCountry())
    return nullptr;
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

CQRVDate CProvince::GetToday()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Before a game state exists, changes are filed under the default date.
  return state != nullptr ? state->GetDate() : CQRVDate();
}

bool CProvince::IsOwnersCapital() const
{
  CCountry const* owner = CountryOf(m_Owner);
  // Id 0 is the map's placeholder, so a country whose capital is 0 makes no province its capital.
  return owner != nullptr && owner->GetCapital() == m_nID && m_nID != 0;
}

// The capital must not be null; IsOverseasFrom tests it before calling.
bool CProvince::IsOutsideAreaOf(CProvince const* capital) const
{
  // Until owner areas are built a province without one counts as outside its capital's.
  return m_pOwnerArea == nullptr || m_pOwnerArea != capital->GetOwnerArea();
}

bool CProvince::IsOverseasFrom(CCountry const* country) const
{
  if (country == nullptr)
    return false;
  CProvince const* capital = country->GetCapitalLocation();
  if (capital == nullptr)
    return false;
  // Both must differ: another area on the capital's continent is not overseas. While the province
  // has no owner area the first test holds, and the continent alone decides.
  return IsOutsideAreaOf(capital) && m_pContinent != capital->GetContinent();
}
