// The king's fronts: formed over our provinces that face an enemy, moved when a province
// drifts into another allied area, merged when one province joins two of them and ended when
// they hold no province, outlive their time or face nobody; then the regiments balanced
// between the fronts of an allied area and the garrison. Both run in the daily tick and at
// once on our wars, our last peace and a change of control of our land. A front ended here is
// cancelled: the kill list deletes it.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/prefetch.h"
#include "engine/foundation/stackedcopy.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiking.h"
#include "game/ai/aikinglistmembers.h"
#include "game/ai/aikingunitsieve.h"
#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/ai/frontprovince.h"
#include "game/ai/frontquiet.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/state/qrvai.h"

namespace
{
// A front older than this (in its own ticks) is ended and formed afresh.
constexpr int FRONT_TICK_LIMIT = 8640;

// How many provinces ahead the walk over our provinces fetches a province's record.
constexpr std::size_t FETCHED_AHEAD = 5;
// How many ahead it reads a province's land neighbours and fetches their list.
constexpr std::size_t LAND_AHEAD = 3;
// Positions of the walk whose land neighbours are held: the one weighed and those after it.
constexpr std::size_t LAND_RING = LAND_AHEAD + 1;

CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

int Regiments(CUnit const& unit)
{
  return unit.GetNumAISubUnits();
}

int FrontRegiments(CFront& front)
{
  return front.GetArmyList()->GetTotalSize();
}

// The last of our allied areas that holds the owner area.
CAlliedArea* AlliedAreaOf(CCountry& own, COwnerArea const* area)
{
  CAlliedArea* found = nullptr;
  if (area == nullptr)
    return nullptr;
  for (CAlliedArea* allied : own.GetAlliedAreaList())
    if (allied->IsPart(area))
      found = allied;
  return found;
}

// Some front of the list holds the province (the list is copied only then, to be changed).
// The id is read only with a front to ask: most kings have none, and it lies on a line of
// the province the walk reads for nothing else.
bool HoldsProvince(CList<CFront*> const& fronts, CProvince const& province)
{
  for (CFront* front : fronts)
    if (front->GetFrontProvince(province.GetID()) != nullptr)
      return true;
  return false;
}

// A quiet province's neighbours that could make it face them would walk fronts the marks hide.
template <class MayFace>
void CheckQuiet([[maybe_unused]] CProvince const& province, [[maybe_unused]] MayFace const& mayFace)
{
#ifndef NDEBUG
  for (CProvince const* neighbour : frontmap::LandNeighbours(province))
    if (mayFace(neighbour->GetAreaController()))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "province " << province.GetID() << " is kept quiet beside "
                                         << neighbour->GetID() << std::endl;
      std::abort();
    }
#endif
}

// The walk leaves the quiet provinces aside: none names a front.
template <class MayFace>
void CheckFrontless([[maybe_unused]] std::vector<CProvince*> const& provinces,
                    [[maybe_unused]] CQuietProvinces const& quiet, [[maybe_unused]] MayFace const& mayFace)
{
#ifndef NDEBUG
  for (std::size_t at = 0; at < provinces.size(); ++at)
  {
    assert(provinces[at]->GetFront() == nullptr);
    if (quiet.IsQuiet(at))
      CheckQuiet(*provinces[at], mayFace);
  }
#endif
}

// The sieve kept the armies a walk over all would set right, in their order.
void CheckMislisted([[maybe_unused]] CCountry& own, [[maybe_unused]] CKingUnitSieve const& sieve)
{
#ifndef NDEBUG
  CListMembers members;
  std::vector<CUnit*> fresh;
  for (CUnit* unit : own.UnitsInOrder())
    if (unit->GetArmy() != nullptr && CKingUnitSieve::IsMislisted(*unit, members))
      fresh.push_back(unit);
  assert(fresh == sieve.Mislisted());
#endif
}

// Read from our row of relation cells, whose alliance bit the status keeps in step.
bool HasAllianceWith(CCountry& own, CCountryTag const& tag)
{
  SRelationCell const* relation = own.GetRelationCell(tag);
  return relation != nullptr && relation->Holds(SRelationCell::ALLIANCE);
}
} // namespace

template <class Units>
void CAIKing::SetListingsRight(Units const& units)
{
  CListMembers members;
  for (std::size_t nth = 0; nth < units.size(); ++nth)
  {
    CUnit* unit = units[nth];
    CArmy* army = unit->GetArmy();
    CAIAgent* agent = unit->GetAgent();
    if (army == nullptr || agent == nullptr)
      continue;
    if (agent->IsCancelled() || !agent->IsStarted())
    {
      AssignArmy(*army);
      members.Forget();
    }
    else if (CUnitList* list = agent->GetArmyList(); list != nullptr && !members.Holds(*list, unit))
    {
      list->Append(unit);
      members.Forget();
    }
  }
}

bool CAIKing::HasFrontsInArea(COwnerArea const* area) const
{
  for (CFront* front : m_Fronts)
    if (front->IsInOwnerArea(area))
      return true;
  return false;
}

CFront* CAIKing::OpenFront(COwnerArea* area)
{
  return CFront::Open(*this, area);
}

void CAIKing::EndFront(CFront& front)
{
  CUnitList const armies = *front.GetArmyList();
  GiveUnits(*this, &armies);
  m_Fronts.Remove(&front);
  if (!front.IsCancelled())
    front.Cancel();
}

CFront* CAIKing::MergeFronts(CFront& a, CFront& b)
{
  if (&a == &b)
    return &a;
  // The first loses a tie.
  CFront& survivor = FrontRegiments(a) > FrontRegiments(b) ? a : b;
  CFront& other = &survivor == &a ? b : a;
  m_Fronts.Remove(&other);
  survivor.JoinFront(other);
  return &survivor;
}

void CAIKing::UpdateFronts(CKingUnitSieve const* sieve)
{
  CCountry* own = CountryOfTag(GetCountry());
  if (!IsStarted() || own == nullptr)
    return;
  // Armies whose agent is gone or no longer runs come home; lists missing an army take it.
  // Those the tick's sieve kept, read in place, else all, copied from the block, not the
  // list's nodes: the steps move armies between agents only.
  if (sieve != nullptr && sieve->IsSifted())
  {
    CheckMislisted(*own, *sieve);
    SetListingsRight(sieve->Mislisted());
  }
  else
  {
    CStackedCopy<CUnit*> const units(own->UnitsInOrder());
    SetListingsRight(units);
  }
  // Existing fronts: ended, or their drifted provinces handed to a front of their new area.
  CStackedCopy<CFront*> const fronts(m_Fronts);
  for (std::size_t at = 0; at < fronts.size(); ++at)
  {
    CFront* front = fronts[at];
    if (!m_Fronts.Contains(front))
      continue;
    if (front->IsBusy())
      return;
    if (front->GetNumberOfProvinces() == 0 || front->GetTickCount() > FRONT_TICK_LIMIT)
    {
      EndFront(*front);
      continue;
    }
    std::vector<CFront*> madeHere;
    CStackedCopy<CFrontProvince*> const records(front->GetProvinces());
    for (std::size_t next = 0; next < records.size(); ++next)
    {
      CFrontProvince* record = records[next];
      CProvince* province = record->GetProvince();
      int const id = record->GetID();
      COwnerArea* area = province != nullptr ? province->GetOwnerArea() : nullptr;
      CAlliedArea* allied = AlliedAreaOf(*own, area);
      if (allied == nullptr || province == nullptr)
      {
        front->RemoveProvince(id);
        if (front->GetNumberOfProvinces() == 0)
        {
          EndFront(*front);
          break;
        }
        continue;
      }
      if (allied->IsPart(front->GetOwnerArea()))
        continue;
      CFront* target = nullptr;
      for (CFront* made : madeHere)
        if (made->GetOwnerArea() == area)
          target = made;
      if (target == nullptr)
      {
        target = OpenFront(area);
        madeHere.push_back(target);
      }
      front->RemoveProvince(id);
      target->AddProvince(*province);
      CUnitList const armies = *front->GetArmyList();
      for (CUnit* unit : armies)
        if (CArmy* army = unit->GetArmy(); army != nullptr && unit->GetLocation() == province)
          target->AssignArmy(*army);
    }
  }
  // As own->IsEnemy, with our wars marked by index once (a neighbour's holder is asked often).
  CQuietProvinces::SKey key;
  key.king = GetCountry().GetIndex();
  key.own = own->GetTag().GetIndex();
  key.ownPseudo = !own->GetTag().IsReal();
  std::vector<uint8_t>& atWar = key.atWar;
  for (CCountryTag const& tag : own->GetCurrentAtWarWith())
    if (tag.GetIndex() >= 0)
    {
      if (static_cast<std::size_t>(tag.GetIndex()) >= atWar.size())
        atWar.resize(static_cast<std::size_t>(tag.GetIndex()) + 1, 0);
      atWar[static_cast<std::size_t>(tag.GetIndex())] = 1;
    }
  CCountryTag const ownTag = own->GetTag();
  bool const ownPseudo = key.ownPseudo;
  auto isEnemy = [&](CCountryTag const& tag) {
    if (tag.GetIndex() < 0)
      return own->IsEnemy(tag);
    if (tag == ownTag)
      return false;
    bool const war = static_cast<std::size_t>(tag.GetIndex()) < atWar.size() && atWar[static_cast<std::size_t>(tag.GetIndex())] != 0;
    return war || !tag.IsReal() || ownPseudo;
  };
  // Whether the holder of a neighbour could make a province face it.
  auto mayFace = [&](CCountryTag const& holder) { return holder != GetCountry() && isEnemy(holder); };
  // Our provinces facing an enemy: each holds a front, and fronts it joins are merged.
  // Copied first, area by area in the allied areas' order: the steps below change fronts and
  // armies, never the areas.
  std::vector<CProvince*> const& areaProvinces = CAlliedArea::ProvincesOf(*own);
  // Only the neighbours of provinces that are not quiet are read, unless the marks are weighed
  // again on this walk.
  CQuietProvinces& quiet = CQuietProvinces::Of(key.own);
  bool const weighing = !quiet.Holds(areaProvinces, key);
  // Without fronts of ours, a quiet province that names no front is left as it is: the fronts
  // the walk opens hold only the loud ones it walks. When every province named none after the
  // last walk and none has been made to name a front since, only the loud ones are walked, and
  // the walk is spared when none is.
  std::uint64_t const namings = CFront::GetNamings();
  bool const loudOnly = !weighing && m_Fronts.IsEmpty() && quiet.StaysFrontless(namings);
  if (loudOnly)
    CheckFrontless(areaProvinces, quiet, mayFace);
  if (loudOnly && quiet.GetLoud().empty())
    return;
  quiet.ForgetFrontless();
  CStackedCopy<CProvince*> const provinces(areaProvinces);
  if (weighing)
    quiet.Start(provinces, key);
  // Read in place: nothing the walk does walks the fronts again, nor changes the marks. Held
  // as a span, so that the calls of the walk do not make its size and start be read again.
  std::span<std::size_t const> const looked(quiet.GetLoud());
  // The positions walked, by their step.
  std::size_t const steps = loudOnly ? looked.size() : provinces.size();
  auto positionOf = [&](std::size_t step) { return loudOnly ? looked[step] : step; };
  // The walk's first provinces, which nothing fetches ahead there.
  for (std::size_t step = 0; step < FETCHED_AHEAD && step < steps; ++step)
    provinces[positionOf(step)]->PrefetchFrontLook();
  // The walk waits on memory, a chain of three loads a province: its record, then its list of
  // land neighbours, then their controller lines. Each is fetched ahead of its turn, one
  // province further for each link; the lists are asked once, kept in a ring by place among
  // the provinces looked at (the walk changes fronts and armies, never a neighbour list).
  std::array<std::vector<CProvince*> const*, LAND_RING> lands{};
  auto readLand = [&](std::size_t nth) {
    std::vector<CProvince*> const& land = frontmap::LandNeighbours(*provinces[looked[nth]]);
    PrefetchLines(land.data(), land.size() * sizeof(CProvince*));
    lands[nth % LAND_RING] = &land;
  };
  auto fetchControllers = [&](std::size_t nth) {
    for (CProvince const* neighbour : *lands[nth % LAND_RING])
      neighbour->PrefetchAreaController();
  };
  for (std::size_t nth = 0; nth < LAND_AHEAD && nth < looked.size(); ++nth)
    readLand(nth);
  if (looked.size() > 0)
    fetchControllers(0);
  std::size_t nextLooked = 0;
  for (std::size_t step = 0; step < steps; ++step)
  {
    std::size_t const at = positionOf(step);
    if (step + FETCHED_AHEAD < steps)
      provinces[positionOf(step + FETCHED_AHEAD)]->PrefetchFrontLook();
    // The ring's place of this province, if its neighbours are read.
    bool const loud = nextLooked < looked.size() && looked[nextLooked] == at;
    std::size_t const nth = nextLooked;
    if (loud)
    {
      ++nextLooked;
      if (nth + LAND_AHEAD < looked.size())
        readLand(nth + LAND_AHEAD);
      if (nth + 1 < looked.size())
        fetchControllers(nth + 1);
    }
    CProvince* province = provinces[at];
    if (CFront* named = province->GetFront())
    {
      if (named->IsCancelled())
        province->SetFront(nullptr);
      else if (named->GetKing() != this)
      {
        if (named->IsBusy())
          continue;
        named->RemoveProvince(province->GetID());
        province->SetFront(nullptr);
      }
    }
    bool faces = false;
    bool needs = false;
    if (!loud)
      CheckQuiet(*province, mayFace);
    else
    {
      std::vector<CProvince*> const& neighbours = *lands[nth % LAND_RING];
      bool calm = true;
      for (CProvince* neighbour : neighbours)
      {
        CCountryTag const holder = neighbour->GetAreaController();
        // Whether they are an enemy is asked first: it reads no relation.
        bool const facing = mayFace(holder);
        calm = calm && !facing && holder.GetIndex() >= 0 && !neighbour->IsUnderSiege();
        if (facing && !HasAllianceWith(*own, holder) && own->HaveAccess(neighbour))
        {
          // The rest only read: one enemy neighbour settles both answers.
          faces = true;
          needs = province->GetFront() == nullptr;
          break;
        }
      }
      if (weighing && calm)
        quiet.MarkQuiet(at, neighbours);
    }
    if (needs)
    {
      // The first three of our started fronts among the neighbours, in their order.
      CFront* joined[3] = {nullptr, nullptr, nullptr};
      for (CProvince* neighbour : *lands[nth % LAND_RING])
        if (CFront* near = neighbour->GetFront(); near != nullptr && m_Fronts.Contains(near) && near->IsStarted())
        {
          if (joined[0] == nullptr)
            joined[0] = near;
          else if (joined[1] == nullptr && near != joined[0])
            joined[1] = near;
          else if (joined[2] == nullptr && near != joined[0] && near != joined[1])
            joined[2] = near;
        }
      CFront* front = joined[0] != nullptr ? joined[0] : OpenFront(province->GetOwnerArea());
      front->AddProvince(*province);
      CUnitList const here = province->GetUnits();
      for (CUnit* unit : here)
        if (CArmy* army = unit->GetArmy(); army != nullptr && unit->GetCountry() == GetCountry() &&
                                           unit->GetAgent() != front)
          front->AssignArmy(*army);
      for (CProvince* neighbour : frontmap::Neighbours(*province))
      {
        CFront const* named = neighbour->GetFront();
        if (named != nullptr && named != front && named->GetCountry() == GetCountry())
          continue;
        CUnitList const there = neighbour->GetUnits();
        for (CUnit* unit : there)
          if (CArmy* army = unit->GetArmy(); army != nullptr && unit->GetCountry() == GetCountry() &&
                                             (unit->GetAgent() == nullptr || !unit->GetAgent()->IsFront()))
            front->AssignArmy(*army);
      }
      for (int other = 1; other < 3; ++other)
        if (joined[other] != nullptr && m_Fronts.Contains(joined[other]) && m_Fronts.Contains(front))
          front = MergeFronts(*front, *joined[other]);
    }
    else if (!faces && HoldsProvince(m_Fronts, *province))
    {
      CList<CFront*> const holding = m_Fronts;
      for (CFront* front : holding)
      {
        if (front->GetFrontProvince(province->GetID()) == nullptr)
          continue;
        front->RemoveProvince(province->GetID());
        if (province->GetFront() == front)
          province->SetFront(nullptr);
        if (front->GetNumberOfProvinces() == 0)
          EndFront(*front);
      }
    }
  }
  if (weighing)
    quiet.Finish();
  // Without fronts left and none named meanwhile, the provinces the walk left aside still name
  // none: only those it walked are asked.
  auto namesNone = [&](std::size_t step) { return provinces[positionOf(step)]->GetFront() == nullptr; };
  bool frontless = m_Fronts.IsEmpty() && CFront::GetNamings() == namings;
  for (std::size_t step = 0; frontless && step < steps; ++step)
    frontless = namesNone(step);
  if (frontless)
    quiet.NoteFrontless(namings);
}

bool CAIKing::HandOutArmies()
{
  bool handed = false;
  CStackedCopy<CUnit*> const armies(m_Armies);
  for (std::size_t nth = 0; nth < armies.size(); ++nth)
  {
    CUnit* unit = armies[nth];
    CArmy* army = unit->GetArmy();
    CProvince const* at = unit->GetLocation();
    if (army == nullptr || unit->GetAgent() != this)
      continue;
    CFront* chosen = nullptr;
    if (at != nullptr)
    {
      if (CFront* named = at->GetFront(); named != nullptr && m_Fronts.Contains(named) && named->IsStarted() &&
                                          named->GetNumberOfProvinces() > 0)
        chosen = named;
      for (CFront* front : m_Fronts)
        if (chosen == nullptr && front->GetNumberOfProvinces() > 0 && front->GetOwnerArea() == at->GetOwnerArea())
          chosen = front;
    }
    if (chosen != nullptr)
      chosen->AssignArmy(*army);
    else if (m_pGarrison != nullptr && m_pGarrison->IsStarted())
      m_pGarrison->AssignArmy(*army);
    else
      continue;
    handed = true;
  }
  return handed;
}

void CAIKing::BalanceArmies()
{
  CCountry* own = CountryOfTag(GetCountry());
  if (!IsStarted() || own == nullptr)
    return;
  // Each area's pass starts by handing out the king's armies. A hand-out that handed none,
  // followed by a pass that only read, would hand none again: it is skipped then.
  bool handOut = true;
  // Without fronts (a hand-out opens none) every pass ends after its hand-out: the areas
  // themselves are not read.
  if (m_Fronts.IsEmpty())
  {
    int const areas = own->GetAlliedAreaList().GetSize();
    for (int next = 0; next < areas && handOut; ++next)
      handOut = HandOutArmies();
    return;
  }
  CStackedCopy<CAlliedArea*> const allied(own->GetAlliedAreaList());
  for (std::size_t next = 0; next < allied.size(); ++next)
  {
    CAlliedArea* area = allied[next];
    if (handOut)
      handOut = HandOutArmies();
    std::vector<CFront*> fronts;
    int total = 0;
    bool human = false;
    for (CFront* front : m_Fronts)
      if (front->GetNumberOfProvinces() > 0 && area->IsPart(front->GetOwnerArea()))
      {
        fronts.push_back(front);
        total += FrontRegiments(*front);
        human = human || front->IsFacingHuman();
      }
    if (fronts.empty() || m_pGarrison == nullptr || !m_pGarrison->IsStarted())
      continue;
    // Asked last: it reads the relations of every neighbour and province of the areas.
    bool warZone = false;
    for (COwnerArea const* member : area->GetAreas())
      warZone = warZone || member->IsWarZone();
    if (!warZone)
      continue;
    handOut = true;
    // A front's factor reads its provinces and their neighbours' controllers, which nothing in
    // this pass changes: taken once per front, from the walk that counts its enemies (one
    // front's count is read by no other's walk).
    std::vector<float> factors;
    factors.reserve(fronts.size());
    for (CFront* front : fronts)
    {
      CCountryTag const mainEnemy = front->CalcEnemyDivsAndMainEnemy();
      float factor = (mainEnemy.GetIndex() == 0 || front->IsFacingHuman()) ? 4.0f : 3.0f;
      if (human && !front->IsFacingHuman())
        factor *= 0.5f;
      else if (front->IsFacingHuman())
        factor *= 1.25f;
      factors.push_back(factor);
    }
    auto factorOf = [&](CFront const& front) {
      return factors[static_cast<std::size_t>(std::find(fronts.begin(), fronts.end(), &front) - fronts.begin())];
    };
    auto needOf = [](CFront const& front) {
      return static_cast<float>(std::max({front.GetNumberOfProvinces() + 2, front.GetEnemyDivisions(), 1}));
    };
    float lowest = 1.0f;
    float divisions = 1.0f;
    for (CFront* front : fronts)
    {
      float const ratio = static_cast<float>(front->CalcTotalDivs()) / needOf(*front) / factorOf(*front);
      if (ratio < lowest)
      {
        lowest = ratio;
        divisions = std::max(static_cast<float>(front->CalcTotalDivs()), 1.0f);
      }
    }
    int moved = 0;
    float level = 0.5f + 0.5f * lowest;
    auto share = [&]() { return total > 0 ? static_cast<float>(moved) / static_cast<float>(total) : 0.0f; };
    // Each army is handed once per pass; a hand-over the garrison refused ends its loop.
    CUnitList handed;
    auto handToGarrison = [&](CFront& front, CUnit& unit) {
      handed.Append(&unit);
      if (CArmy* army = unit.GetArmy())
        m_pGarrison->AssignArmy(*army);
      return !front.GetArmyList()->Contains(&unit);
    };
    // Surplus of well-manned fronts to the garrison.
    for (CFront* front : fronts)
    {
      if (front->GetNumberOfProvinces() == 0 || front->GetNumberOfProvinces() >= front->CalcTotalDivs())
        continue;
      float const factor = factorOf(*front) * 1.2f;
      float const need = needOf(*front);
      while (static_cast<float>(front->CalcTotalDivsHere()) / need >= level * factor + 1.0f &&
             front->GetArmyList()->GetSize() > front->GetNumberOfProvinces())
      {
        CUnit* unit = front->GetLeastNeededArmy();
        if (unit == nullptr || handed.Contains(unit))
          break;
        int const regiments = Regiments(*unit);
        if (!handToGarrison(*front, *unit))
          break;
        moved += regiments;
        level = std::min(level + static_cast<float>(regiments) / divisions, 1.0f);
        divisions += static_cast<float>(regiments);
      }
    }
    // Weak fronts get regiments from the garrison.
    for (CFront* front : fronts)
    {
      int const provinces = front->GetNumberOfProvinces();
      if (provinces == 0)
        continue;
      float const need = needOf(*front);
      float const factor = factorOf(*front);
      int const divs = front->CalcTotalDivs();
      if (static_cast<float>(divs) / need >= factor * 0.95f * level)
        continue;
      float const want = factor * need - static_cast<float>(divs);
      int n = static_cast<int>((share() - 0.2f) * static_cast<float>(moved));
      if (divs < provinces)
        n = std::min(moved, provinces - divs);
      n = static_cast<int>(std::min(static_cast<float>(n), want));
      if (n < 1)
        break;
      CUnitList taken;
      m_pGarrison->RequestForces(n, front->GetProvinces().GetHeadData()->GetID(), &taken);
      for (CUnit* unit : taken)
      {
        CArmy* army = unit->GetArmy();
        if (army == nullptr)
          continue;
        int const index = CQRVAI::Rand() % front->GetNumberOfProvinces();
        CProvince* goal = nullptr;
        int position = 0;
        for (CFrontProvince* record : front->GetProvinces())
          if (position++ == index)
            goal = record->GetProvince();
        moved -= Regiments(*unit);
        front->AssignArmy(*army);
        if (goal != nullptr)
          MoveUnit(*unit, *goal, 0);
      }
    }
    // A reserve for the garrison from the best-manned front.
    while (share() < 0.1f)
    {
      CFront* best = nullptr;
      float bestValue = 0.0f;
      for (CFront* front : fronts)
      {
        float const value = static_cast<float>(front->CalcTotalDivs()) /
                            static_cast<float>(std::max({front->GetNumberOfProvinces(), front->GetEnemyDivisions(), 1}));
        if (best == nullptr || value > bestValue)
        {
          best = front;
          bestValue = value;
        }
      }
      if (best == nullptr || bestValue < 0.75f || best->GetArmyList()->GetSize() < 2)
        break;
      CUnit* unit = best->GetLeastNeededArmy();
      if (unit == nullptr || handed.Contains(unit) ||
          static_cast<float>(Regiments(*unit)) / static_cast<float>(best->GetArmyList()->GetSize()) >= 0.2f)
        break;
      int const regiments = Regiments(*unit);
      if (!handToGarrison(*best, *unit) || regiments == 0)
        break;
      moved += regiments;
    }
  }
}

// --- notifications

void CAIKing::NotifyWar(CCountry& a, CCountry& b)
{
  if (!IsStarted() || !(a.GetTag() == GetCountry() || b.GetTag() == GetCountry()))
    return;
  if (m_pGarrison != nullptr)
    m_pGarrison->ReturnUnits(true);
  UpdateFronts();
  BalanceArmies();
}

void CAIKing::NotifyPeace(CCountry& a, CCountry& b)
{
  CCountry* own = CountryOfTag(GetCountry());
  if (!IsStarted() || own == nullptr || !(a.GetTag() == GetCountry() || b.GetTag() == GetCountry()) || own->IsAtWar())
    return;
  UpdateFronts();
  BalanceArmies();
}

void CAIKing::NotifyProvinceControllerChanged(CCountry& country, CProvince& province)
{
  if (!IsStarted() || !(province.GetController() == GetCountry() || country.GetTag() == GetCountry()))
    return;
  for (CFront* front : m_Fronts)
    if (front->IsBusy())
      return;
  UpdateFronts();
  BalanceArmies();
}

void CAIKing::NotifyArmyFinishedCombat(CArmy& army)
{
  if (army.GetAgent() == this && army.CanMove())
    m_bHandle[AI_RESOURCE_ARMY] = true;
}

void CAIKing::NotifyArmyMoved(CArmy& army)
{
  NotifyArmyFinishedCombat(army);
}

void CAIKing::NotifyFleetFinishedCombat(CNavy& navy)
{
  if (navy.GetAgent() == this && navy.CanMove())
    m_bHandle[AI_RESOURCE_FLEET] = true;
}

void CAIKing::NotifyFleetMoved(CNavy& navy)
{
  NotifyFleetFinishedCombat(navy);
}
