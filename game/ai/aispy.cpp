#include "game/ai/aispy.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/rules/spies.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "game/state/spyorders.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// What the marks of MarkPossibleTargets say of a country index.
constexpr std::uint8_t NEIGHBOUR_MARK = 1;  // it borders us
constexpr std::uint8_t LISTED_MARK = 2;     // we fight it, the king prepares war on it, or we are no real country

// By country index, whether the country may be a target: a neighbour, a country we fight or
// one the king prepares war on. No other passes the hostility test, unless we are no real
// country, to which every country is an enemy. Only the marked indexes (1 up to the count) are
// set, each listed once in `marked` in no order; the caller zeroes them again.
void MarkPossibleTargets(CCountry& us, CAIKing const& king, std::vector<std::uint8_t>& marks, std::vector<int>& marked)
{
  marked.clear();
  auto mark = [&marks, &marked](int index, std::uint8_t bit) {
    if (index <= 0 || static_cast<std::size_t>(index) >= marks.size())
      return;
    std::uint8_t& at = marks[static_cast<std::size_t>(index)];
    if (at == 0)
      marked.push_back(index);
    at |= bit;
  };
  if (!us.GetTag().IsReal())
  {
    for (int index = 1; static_cast<std::size_t>(index) < marks.size(); ++index)
      mark(index, LISTED_MARK);
    return;
  }
  // The indexes whose neighbour flag is set, each once.
  for (int index : us.GetNeighbourIndices())
    mark(index, NEIGHBOUR_MARK);
  for (CCountryTag const& enemy : us.GetCurrentAtWarWith())
    mark(enemy.GetIndex(), LISTED_MARK);
  for (CCountryFloat const* target : king.GetWarTargets())
    mark(target->tag.GetIndex(), LISTED_MARK);
}

#ifndef NDEBUG
// Whether the marks are those a walk over every index finds: the neighbour flags, then the lists.
bool SameAsFullMarks(CCountry& us, CAIKing const& king, std::vector<std::uint8_t> const& marks)
{
  std::vector<std::uint8_t> full(marks.size(), std::uint8_t{0});
  if (!us.GetTag().IsReal())
  {
    if (!full.empty())
      std::fill(full.begin() + 1, full.end(), LISTED_MARK);
  }
  else
  {
    std::vector<std::uint8_t> const& neighbours = us.GetNeighbourFlags();
    for (std::size_t index = 1; index < std::min(neighbours.size(), full.size()); ++index)
      full[index] = neighbours[index] != 0 ? NEIGHBOUR_MARK : std::uint8_t{0};
    auto mark = [&full](CCountryTag const& tag) {
      if (auto const index = static_cast<std::size_t>(tag.GetIndex()); index > 0 && index < full.size())
        full[index] |= LISTED_MARK;
    };
    for (CCountryTag const& enemy : us.GetCurrentAtWarWith())
      mark(enemy);
    for (CCountryFloat const* target : king.GetWarTargets())
      mark(target->tag);
  }
  return full == marks;
}
#endif

// The possible targets' marks by country index while a tick chooses (all 0 in between), and
// the indexes marked.
struct STargetMarks
{
  std::vector<std::uint8_t> marks;
  std::vector<int> marked;
};

STargetMarks& TargetMarks()
{
  static STargetMarks scratch;
  return scratch;
}

// A neighbour we neither fight nor prepare war on is a target only when we hate it (below
// -100) or a player runs it above its badboy limit, and never while allied: most neighbours
// are none of these, which our row's cell and the controllers tell without opening the
// status. False whenever the full test has to answer.
bool IsPlainlyNoTarget(std::uint8_t mark, CCountryTag const& tag, int index, SRelationCell const* cells, int cellCount,
                       std::vector<CGameState::ControllerType> const* controllers)
{
  if (mark != NEIGHBOUR_MARK || tag.GetIndex() != index || index >= cellCount)
    return false;
  SRelationCell const& cell = cells[index];
  if (cell.Holds(SRelationCell::ALLIANCE))
    return true;
  if (cell.value < CFixedPoint(-100) || controllers == nullptr)
    return false;
  // CGameState::IsControllerAI read in place (an index past the list is the computer's).
  auto const at = static_cast<std::size_t>(index);
  return at >= controllers->size() || (*controllers)[at] == CGameState::CONTROLLER_AI;
}
} // namespace

void CAISpyMinister::Start()
{
  CAIAgent::Start();
  Tick(1);
}

bool CAISpyMinister::IsTarget(CCountryTag const& tag) const
{
  CCountry* us = CountryOfTag(GetCountry());
  CAIKing* king = const_cast<CAISpyMinister*>(this)->GetKing();
  return us != nullptr && king != nullptr && IsTargetOf(*us, *king, tag);
}

bool CAISpyMinister::IsTargetOf(CCountry& us, CAIKing& king, CCountryTag const& tag) const
{
  // Every test only reads: what lies with us comes first, and the other country is looked at
  // only for one we have reason to hurt (most are not).
  if (tag.GetIndex() == GetCountry().GetIndex() || !tag.IsReal())
    return false;
  CDiplomacyStatus const* status = us.GetRelation(tag);
  if (status == nullptr || us.GetOverlord().GetIndex() == tag.GetIndex() || status->HasAlliance())
    return false;
  bool const neighbour = us.IsNeighbour(tag);
  bool const hostile = us.IsEnemy(tag) || king.IsPreparingWarWith(tag) ||
                       (status->GetValue() < CFixedPoint(-100) && neighbour);
  // Else only a lawless neighbour is one.
  if (!hostile && !neighbour)
    return false;
  CCountry* them = CountryOfTag(tag);
  if (them == nullptr || them->GetOwnedProvinces().IsEmpty() || (!hostile && !them->IsSuperBadboy()))
    return false;
  CTechnologyGroup const* group = us.GetTechnologyGroup();
  if (group == nullptr || !(group->GetModifier() < CFixedPoint(0.5)))
  {
    CProvince const* ours = us.GetCapitalLocation();
    CProvince const* theirs = them->GetCapitalLocation();
    if (ours == nullptr || theirs == nullptr || ours->GetContinent() != theirs->GetContinent())
      return false;
  }
  if (us.IsAtWar())
  {
    CDiplomacyStatus const* towards = them->GetRelation(GetCountry());
    if (towards == nullptr || towards->GetWar() == nullptr)
      return false;
  }
  return true;
}

int CAISpyMinister::GetNoise(CCountryTag const& tag) const
{
  CCountry* us = CountryOfTag(GetCountry());
  CCountry* them = CountryOfTag(tag);
  CDiplomacyStatus const* status = us != nullptr ? us->GetRelation(tag) : nullptr;
  if (them == nullptr || status == nullptr)
    return 1;
  int const noise = 5 * them->GetBadboy().GetTruncated() - status->GetValue().GetTruncated() + 100;
  return noise > 0 ? noise : 1;
}

void CAISpyMinister::ChooseAction(CSpyAction*& action, CProvince*& province, float& bestScore)
{
  action = nullptr;
  province = nullptr;
  bestScore = 0.0f;
  CCountry* us = CountryOfTag(GetCountry());
  CAIKing* king = GetKing();
  if (us == nullptr || king == nullptr)
    return;
  // The taxes are summed once a target is found: most ticks find none.
  float budget = 0.0f;
  bool budgetKnown = false;
  bool const pagan = us->GetReligion() != nullptr && us->GetReligion()->CanBeAnnexed();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  CArray<CSpyAction*> const& actions = CSpyActionDataBase::AccessInstance()->GetSpyActions();
  STargetMarks& scratch = TargetMarks();
  std::vector<std::uint8_t>& possible = scratch.marks;
  std::vector<int>& marked = scratch.marked;
  if (auto const count = static_cast<std::size_t>(std::max(countries->GetNumberOfCountries(), 0)); possible.size() != count)
    possible.assign(count, std::uint8_t{0});
  MarkPossibleTargets(*us, *king, possible, marked);
  assert(SameAsFullMarks(*us, *king, possible));
  int cellCount = 0;
  SRelationCell const* cells = us->GetRelationCells(cellCount);
  CCurrentGameState const* present = CCurrentGameState::GetInstance();
  std::vector<CGameState::ControllerType> const* controllers = present != nullptr ? &present->GetControllers() : nullptr;
  // The tests only read, and the few targets are weighed (with their draws) in index order:
  // the marked indexes are tested in any order, then the targets sorted.
  std::vector<int> targets;
  for (int index : marked)
  {
    std::uint8_t const mark = possible[static_cast<std::size_t>(index)];
    possible[static_cast<std::size_t>(index)] = 0;
    // CCountryDataBase::IDToTag read in place.
    CCountry const* record = countries->FindCountry(index);
    CCountryTag const tag = record != nullptr ? record->GetTag() : CCountryTag();
    assert(tag == countries->IDToTag(index));
    if (IsPlainlyNoTarget(mark, tag, index, cells, cellCount, controllers))
    {
      assert(!IsTargetOf(*us, *king, tag));
      assert(cells[index].Holds(SRelationCell::ALLIANCE) || present->IsControllerAI(tag));
      continue;
    }
    if (IsTargetOf(*us, *king, tag))
      targets.push_back(index);
  }
  std::sort(targets.begin(), targets.end());
  for (int index : targets)
  {
    CCountryTag const tag = countries->IDToTag(index);
    if (!budgetKnown)
    {
      budget = 2.0f * us->GetDirectTaxes().Get();
      budgetKnown = true;
    }
    CCountry* them = CountryOfTag(tag);
    int const noise = GetNoise(tag);
    for (CSpyAction* candidate : actions)
    {
      float const cost = static_cast<float>(candidate->GetCost(GetCountry()));
      if (cost > budget || cost > king->GetSpendableMoney())
        continue;
      auto consider = [&](int id) {
        CProvince* target = state.GetProvince(id);
        if (target == nullptr || target->GetController().GetIndex() != index || !target->IsDiscovered(GetCountry()))
          return;
        if (pagan && (target->GetReligion() == nullptr || !target->GetReligion()->CanBeAnnexed()))
          return;
        if (!us->CanSendSpy(candidate, target) || !candidate->GoodForAI(GetCountry(), *target))
          return;
        float const score = target->GetBaseTax().Get() +
                            static_cast<float>(CQRVAI::Rand() % noise + candidate->GetSuccessChance(GetCountry(), *target));
        if (score > bestScore)
        {
          action = candidate;
          province = target;
          bestScore = score;
        }
      };
      // The capital alone, or every province they own, read in place: nothing here changes them.
      if (candidate->IsOnlyInCapital())
      {
        if (them->GetCapital() > 0)
          consider(them->GetCapital());
      }
      else
        for (int id : them->GetOwnedProvinces())
          consider(id);
    }
  }
}

void CAISpyMinister::NotifyTick()
{
  Tick(CQRVAI::Rand() % 7 + 7);
  if (!IsStarted())
    return;
  CCountry* us = CountryOfTag(GetCountry());
  CAIKing* king = GetKing();
  if (us == nullptr || king == nullptr || us->GetAmountOfEnvoys(ENVOY_SPY) < CFixedPoint(1))
    return;
  if (us->IsAtWar() && us->GetUnits()->GetTotalNumOfRegiments() < 1)
    return;
  CSpyAction* action = nullptr;
  CProvince* province = nullptr;
  float score = 0.0f;
  ChooseAction(action, province, score);
  if (action == nullptr)
    return;
  king->UseSpendableMoney(static_cast<float>(action->GetCost(GetCountry())));
  Post(new CSpyCommand(action, GetCountry(), province));
}
