// The foreign minister's proposals: the friendly actions of peace time, the peace offers,
// access requests and trade measures of war time, and the terms of the peace it offers,
// priced against the war score. Every proposal is made with us as actor and today's date.
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include "game/ai/aiforeign.h"
#include "game/ai/aiking.h"
#include "game/ai/areapath.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/empire.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/relationrow.h"
#include "game/diplomacy/peaceoffer.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
// An index of 0 or below stands for no country here and gives null, so callers test the result
// before using it.
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Tags are compared by index alone, so two tags of index 0 count as the same; the callers below
// guard against that where it matters.
bool SameTag(CCountryTag const& a, CCountryTag const& b)
{
  return a.GetIndex() == b.GetIndex();
}

// The debug check of the kept marks of the access needs.
[[maybe_unused]] bool Lists(CCountryList const& list, CCountryTag const& tag)
{
  for (CCountryTag const& entry : list)
    if (SameTag(entry, tag))
      return true;
  return false;
}

int MonthsSince(CQRVDate const& date)
{
  return DiplomacyToday().GetTotalMonths() - date.GetTotalMonths();
}

// The capital alone decides membership: a country whose capital lies outside counts as outside
// even if other provinces of it are members, and so does a country without a capital.
bool InEmpire(CCountry const& country)
{
  int const capital = country.GetCapital();
  return capital > 0 && State().GetEmpire().IsMember(capital);
}

// The index test keeps a tag of index 0 from matching an emperor tag that also has index 0.
bool IsEmperor(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 && SameTag(State().GetEmpire().GetEmperor(), tag);
}

bool IsRevolutionTarget(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 && SameTag(State().GetRevolutionTarget(), tag);
}

// A country without a government counts as no republic.
bool IsRepublic(CCountry const& country)
{
  return country.GetGovernment() != nullptr && country.GetGovernment()->IsRepublicanName();
}

// A real country holding land: one that diplomacy may address.
bool IsLanded(CCountry& country)
{
  return country.GetTag().IsReal() && !country.GetOwnedProvinces().IsEmpty();
}

// Ids that resolve to no province are dropped, so the result can be shorter than the id list and
// holds no null.
std::vector<CProvince*> ProvincesOf(CList<int> const& ids)
{
  std::vector<CProvince*> provinces;
  provinces.reserve(static_cast<std::size_t>(ids.GetSize()));
  for (int id : ids)
    if (CProvince* province = State().GetProvince(id))
      provinces.push_back(province);
  return provinces;
}

// The candidate of strictly highest weight above 0, the first of equals; null when none.
template <class Weigh>
CProvince* Heaviest(std::vector<CProvince*> const& candidates, Weigh weigh)
{
  // The search starts from a weight of 0, so a candidate weighed at 0 is never picked. Callers
  // rely on this: they weigh what is already in the offer at 0, which is what brings their loops
  // to an end.
  CProvince* best = nullptr;
  float bestWeight = 0.0f;
  for (CProvince* province : candidates)
  {
    float const weight = weigh(*province);
    if (weight > bestWeight)
    {
      best = province;
      bestWeight = weight;
    }
  }
  return best;
}

float BaseTax(CProvince const& province)
{
  return province.GetBaseTax().Get();
}

// No religion gives a null group, so two sides without one compare as equal; a caller for whom
// that matters must test for null as well.
CReligionGroup const* GroupOf(CReligion const* religion)
{
  return religion != nullptr ? religion->GetGroup() : nullptr;
}

CCultureGroup const* GroupOf(CCulture const* culture)
{
  return culture != nullptr ? culture->GetGroup() : nullptr;
}

// A province's worth to take from the enemy: base tax, halved for a faith of another group,
// for another faith and for a culture of another group than ours, x 5 beside our land.
float ConquestWeight(CCountry const& us, CProvince const& province)
{
  // The halvings multiply. A faith of another group is also another faith and so counts a quarter:
  // base tax 4 of a foreign faith group but our culture group weighs 4, 2, then 1, and beside our
  // land 5.
  float weight = BaseTax(province);
  if (GroupOf(province.GetReligion()) != GroupOf(us.GetReligion()))
    weight *= 0.5f;
  if (province.GetReligion() != us.GetReligion())
    weight *= 0.5f;
  if (GroupOf(province.GetCulture()) != GroupOf(us.GetPrimaryCulture()))
    weight *= 0.5f;
  if (province.IsAdjacentToOwned(us.GetTag()))
    weight *= 5.0f;
  return weight;
}

// Base tax, x 5 beside our land.
float NearWeight(CCountryTag const& us, CProvince const& province)
{
  float const weight = BaseTax(province);
  return province.IsAdjacentToOwned(us) ? weight * 5.0f : weight;
}

int Truncated(CFixedPoint value)
{
  return value.GetTruncated();
}

// The walk over every country waits on each capital's discovery mark of ours, two reads apart
// in the province, and on the other's status towards us (the alliance's bound reads it): the
// header of the marks is asked for four countries ahead; two countries ahead, once it has
// arrived, the mark itself, and the status with its cell. Each capital is looked up once, four
// countries ahead, and kept for the two reads after it (nothing in the walk moves one).
class CCountriesAhead
{
public:
  // Fills the slots of the first four indexes, since the reads ahead during the walk begin at
  // first + 4. Without it the first turns would find no capital.
  CCountriesAhead(CCountryDataBase const& countries, int first) : m_Countries(countries)
  {
    for (int index = first; index < first + AHEAD; ++index)
      Keep(index);
  }

  // The reads ahead of the turn of `index`.
  void Read(int index, CCountryTag const& self)
  {
    // Must run once for each index in rising order, before CapitalOf is asked for that index. Turn
    // 5 stores index 9 in slot 1, over index 1, which is no longer needed.
    if (CProvince const* capital = Keep(index + AHEAD))
      capital->PrefetchStepCheck();
    if (CCountry const* near = m_Countries.FindCountry(index + 2))
    {
      // This slot was filled two turns earlier, or by the constructor at the start of the walk, so
      // no second lookup of the capital is needed.
      if (CProvince const* capital = CapitalOf(index + 2))
        capital->PrefetchDiscoveryBy(self);
      // A prefetch is a hint to the processor: it changes timing, never the result of the walk.
      if (CDiplomacyStatus const* theirs = near->GetRelation(self))
        __builtin_prefetch(theirs);
      if (SRelationCell const* cell = near->GetRelationCell(self))
        __builtin_prefetch(cell);
    }
  }

  // The capital of the country of this index (null for none), kept from its read ahead.
  CProvince const* CapitalOf(int index) const { return m_Capitals[static_cast<std::size_t>(index) % RING]; }

private:
  static constexpr int AHEAD = 4;
  static constexpr std::size_t RING = 8;  // more than the indexes from one turn to 4 ahead

  CProvince const* Keep(int index)
  {
    CCountry const* country = m_Countries.FindCountry(index);
    CProvince const* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
    // The slot is written even when the capital is null; otherwise a missing country would appear
    // to have the capital of the country eight indexes before it.
    m_Capitals[static_cast<std::size_t>(index) % RING] = capital;
    return capital;
  }

  CCountryDataBase const& m_Countries;
  CProvince const* m_Capitals[RING] = {};
};
} // namespace

// --- proposals

void CAIForeignMinister::Propose(CDiplomaticAction* action, float value)
{
  // Ownership is taken before any test, so a losing action is destroyed on return and the caller
  // must not touch its pointer afterwards. While no best is held any value wins, even a negative
  // one, so callers filter out worthless proposals themselves.
  std::unique_ptr<CDiplomaticAction> proposal(action);
  if (proposal == nullptr)
    return;
  if (CouldBeat(value))
  {
    m_pBest = std::move(proposal);
    m_fBestValue = value;
  }
}

void CAIForeignMinister::ProposeCopy(CDiplomaticAction const& action, float value)
{
  // The test comes before the clone to spare the copy; Propose repeats it with the same outcome,
  // as nothing changes in between.
  if (CouldBeat(value))
    Propose(action.Clone(), value);
}

// The value goes back to 0 together with the action, so GetBestValue does not report the value of
// a proposal that is gone.
void CAIForeignMinister::ClearBestProposal()
{
  m_pBest.reset();
  m_fBestValue = 0.0f;
}

int CAIForeignMinister::GetSpamPenalty(CCountryTag const& tag) const
{
  if (State().IsControllerAI(tag))
    return 0;
  CDiplomacyStatus const* status = RelationWith(tag);
  if (status == nullptr)
    return 0;
  int const months = MonthsSince(status->GetGetlastEnroute());
  // A diplomat sent 5 months ago costs 10 * 19 = 190 points, more than the whole base value of a
  // marriage; from 24 months on the penalty is 0.
  return 10 * std::max(0, 24 - months);
}

int CAIForeignMinister::PercOccupied(CCountry& country)
{
  int const owned = country.GetOwnedProvinces().GetSize();
  if (owned == 0)
    return 0;
  int occupied = 0;
  // Whoever controls the province counts if it is not the owner. With 8 provinces, 1 lost gives
  // 12.5 and rounds to 12, while 3 lost give 37.5 and round to 38.
  for (CProvince* province : ProvincesOf(country.GetOwnedProvinces()))
    if (!SameTag(province->GetController(), country.GetTag()))
      ++occupied;
  return static_cast<int>(std::nearbyint(100.0 * occupied / owned));
}

void CAIForeignMinister::AddAccessNeeds(COwnerArea* from, CAreaCostCallback& cost, CCountryList& list,
                                        std::vector<bool>& listed)
{
  CCountry* us = Us();
  if (us == nullptr || from == nullptr)
    return;
  std::vector<COwnerArea*> targets;
  // An area counts as portless when the first province in its list has no port; the empty test
  // must come before that province is read.
  for (COwnerArea* area : us->GetOwnerAreaList())
    if (area != from && !area->GetProvinces().IsEmpty() && !area->GetProvinces().GetHeadData()->HasPort())
      targets.push_back(area);
  if (targets.empty())
    return;
  std::vector<std::vector<COwnerArea*>> paths;
  std::vector<bool> found;
  // One search serves all targets. The results run parallel to the targets, and a path is read
  // below only where its found flag is set.
  FindBestAreaSteps(*from, targets, cost, paths, found);
  for (std::size_t i = 0; i < targets.size(); ++i)
  {
    if (!found[i])
      continue;
    for (COwnerArea* step : paths[i])
    {
      CCountryTag const owner = step->GetOwner();
      // Steps without a real owner and steps over our own land need nobody's leave.
      if (owner.GetIndex() <= 0 || !owner.IsReal() || SameTag(owner, GetCountry()))
        continue;
      auto const at = static_cast<std::size_t>(owner.GetIndex());
      // A country is marked when it is listed, not when it is first seen. One that already grants
      // access is simply checked again at its next step, with the same result.
      if (at < listed.size() && listed[at])
        continue;
      CDiplomacyStatus const* status = RelationWith(owner);
      if (status != nullptr && !status->HasMilitaryAccess())
      {
        list.Append(owner);
        // The marks grow for an index beyond their size, so that list and marks keep naming the
        // same countries.
        if (at >= listed.size())
          listed.resize(at + 1, false);
        listed[at] = true;
      }
    }
  }
}

void CAIForeignMinister::CheckAccessNeeded(CCountryList& list)
{
  // These marks are local and dropped afterwards, so filling a caller's list leaves the minister's
  // own list and marks as they were.
  std::vector<bool> listed;
  FindAccessNeeds(list, listed);
}

void CAIForeignMinister::RebuildAccessNeeded()
{
  // List and marks are rebuilt in one go because NeedsAccessThrough reads the marks and asserts
  // that they agree with the list.
  FindAccessNeeds(m_AccessNeeded, m_AccessNeededMarks);
}

void CAIForeignMinister::FindAccessNeeds(CCountryList& list, std::vector<bool>& listed)
{
  // Both are emptied before the early return, so without a country of our own the result is an
  // empty list and no marks, not what the last search left.
  list.RemoveAll();
  listed.assign(static_cast<std::size_t>(CCountryDataBase::AccessInstance()->GetNumberOfCountries()), false);
  CCountry* us = Us();
  if (us == nullptr)
    return;
  // Nothing changes the state while the needs are found: the searches share what each
  // area costs.
  CSteadyMilAccessAreaCostCallback cost(GetCountry());
  if (us->IsAtWar())
  {
    // In war the paths start from the home area of each landed enemy, and after that from our own.
    // All searches share the marks, so a country lying on several paths is listed once.
    CCountryList const enemies = us->GetCurrentAtWarWith();
    for (CCountryTag const& tag : enemies)
      if (CCountry* enemy = CountryOfTag(tag); enemy != nullptr && !enemy->GetOwnedProvinces().IsEmpty())
        AddAccessNeeds(enemy->GetHomeArea(), cost, list, listed);
  }
  if (us->GetOwnerAreaList().GetSize() > 1)
    AddAccessNeeds(us->GetHomeArea(), cost, list, listed);
}

bool CAIForeignMinister::NeedsAccessThrough(CCountryTag const& tag) const
{
  auto const at = static_cast<std::size_t>(tag.GetIndex());
  // The index is tested before the marks are read: a negative index would turn into a huge
  // position in the cast.
  bool const needed = tag.GetIndex() > 0 && at < m_AccessNeededMarks.size() && m_AccessNeededMarks[at];
  assert(needed == Lists(m_AccessNeeded, tag));
  return needed;
}

// Walks all countries once, pricing the friendly actions and weighing each reachable country as a
// war target, then adds warnings to the king's enemies. The proposals compete through the one best
// slot, so an earlier one wins a tie and raises the bar for what is worth pricing later.
void CAIForeignMinister::GetBestPeaceProposal()
{
  CCountry* us = Us();
  CAIKing* king = GetKing();
  if (us == nullptr || king == nullptr)
    return;
  CCountryTag const& self = GetCountry();
  CQRVDate const today = DiplomacyToday();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  // Each country's power is read once in the walk (the war values ask for ours and our
  // allies' with every candidate).
  struct SWalkPowers
  {
    CAIForeignMinister& minister;
    explicit SWalkPowers(CAIForeignMinister& owner, int count) : minister(owner)
    {
      minister.m_WalkPowers.assign(static_cast<std::size_t>(count), 0.0f);
      minister.m_WalkPowerRead.assign(static_cast<std::size_t>(count), false);
    }
    // The destructor empties the caches on every way out of the method, including the early return
    // for a subject, so no power read in this walk is used after the state has changed.
    ~SWalkPowers()
    {
      minister.m_WalkPowers.clear();
      minister.m_WalkPowerRead.clear();
    }
  } const powers(*this, countries->GetNumberOfCountries());
  CCountriesAhead ahead(*countries, 1);
  // The actions of the walk are weighed in place: the rare one that becomes the best proposal
  // is copied.
  for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
  {
    // Stands before every continue of the loop, since each turn must store the capital for four
    // countries ahead even when its own country is skipped.
    ahead.Read(index, self);
    CCountry* other = countries->FindCountry(index);
    if (other == nullptr || index == self.GetIndex())
      continue;
    CCountryTag const tag = other->GetTag();
    CProvince const* capital = ahead.CapitalOf(index);
    assert(capital == other->GetCapitalLocation());
    if (capital == nullptr || !capital->IsDiscovered(self))
      continue;
    // The peace levels are cleared for every discovered country, also for one that cannot be
    // addressed this tick. A country with an undiscovered capital was skipped above and keeps its
    // levels.
    m_DesiredPeaceLevel[index] = 0;
    m_LastPeaceOffer[index] = 0;
    if (!IsLanded(*other) || us->HasDiplomatEnroute(tag))
      continue;
    CDiplomacyStatus* status = RelationWith(tag);
    if (status == nullptr)
      continue;
    int const spam = GetSpamPenalty(tag);
    float const opinion = status->GetValue().Get();
    // A marriage, an alliance or a trade agreement is priced only while it could still beat
    // the best proposal at its highest acceptance.
    if (int const base = 100 - 25 * us->GetNumOfRoyalMarriages() - spam;
        CouldBeat(static_cast<float>(base + CRoyalMarriageAction::MAX_AI_ACCEPTANCE)))
    {
      // With one marriage and no penalty the base is 100 - 25 = 75, and an acceptance of 20 makes
      // the value 95. Four marriages bring the base to 0. This action is priced even for a country
      // the king prepares a war on.
      CRoyalMarriageAction marriage(self, tag, today, true);
      if (marriage.IsSelecable())
      {
        int const acceptance = marriage.GetAIAcceptance();
        ProposeCopy(marriage, static_cast<float>(base + acceptance));
      }
    }
    // Preparing a war shuts out all the friendly actions in the block below; what is left for such
    // a country is to end our access agreement with it.
    bool const preparing = king->IsPreparingWarWith(tag);
    if (!preparing)
    {
      if (opinion >= 0.0f)
      {
        // Two allies and a penalty of 30 leave a base of 70, so an acceptance of 25 gives 95. The
        // tests run from cheap to dear: the bound, the real acceptance, then the action itself. An
        // acceptance of 0 rules the alliance out whatever the base.
        int const base = 200 - 50 * us->GetNumOfAllies() - spam;
        // Nearly every alliance priced falls short of the best proposal: the action is made
        // and checked only for one that beats it.
        if (CouldBeat(static_cast<float>(base + CAllianceAction::GetAIAcceptanceBound(self, tag))))
          if (int const acceptance = CAllianceAction::AcceptanceOf(self, tag);
              acceptance != 0 && CouldBeat(static_cast<float>(base + acceptance)))
          {
            CAllianceAction alliance(self, tag, today);
            if (alliance.IsSelecable())
              ProposeCopy(alliance, static_cast<float>(base + acceptance));
          }
      }
      if (status->HasRoyalMarriage() && !us->IsSubject() && other->IsSubject())
      {
        CVassalAction vassal(self, tag, today);
        if (vassal.IsSelecable())
          if (int const value = vassal.GetAIAcceptance() + 10 - spam; value > 40)
            ProposeCopy(vassal, static_cast<float>(value));
      }
      if (status->GetDependency() != nullptr)
      {
        // An acceptance of 5 gives a chance of 15 and a value of 250; an acceptance of 0 or less
        // proposes nothing. The penalty for recent diplomats is not taken off here.
        CDemandAnnexationAction annex(self, tag, today);
        if (annex.IsSelecable())
          if (int const chance = annex.GetAIAcceptance() + 10; chance > 10)
            ProposeCopy(annex, static_cast<float>(10 * chance + 100));
      }
      if (!status->HasOpenMarket())
      {
        // The threshold applies before the doubling: a value of 50 is dropped, one of 51 is
        // proposed at 102.
        CMarkedOpenedAction market(self, tag, today, true);
        if (market.IsSelecable())
          if (int const value = market.GetAIAcceptance() + 10 - spam; value > 50)
            ProposeCopy(market, static_cast<float>(2 * value));
      }
      // Unless we are a republic, we ask no access of the revolution target. The 500 added below
      // puts a needed passage ahead of the usual friendly actions: acceptance 5 without a penalty
      // gives 515.
      if (NeedsAccessThrough(tag) && (IsRepublic(*us) || !IsRevolutionTarget(tag)))
      {
        CMilitaryAccessAction access(self, tag, today);
        if (access.IsSelecable())
          if (int const value = access.GetAIAcceptance() + 10 - spam; value > 0)
            ProposeCopy(access, static_cast<float>(value + 500));
      }
      if (us->GetNumOfTradeAgreements() == 0)
      {
        // The bound is tested first so that the action is built only if it could pass both the
        // threshold of 40 and the best proposal so far.
        if (int const most = CTradeAgreementAction::GetAIAcceptanceBound(self, tag) + 10 - spam;
            most > 40 && CouldBeat(static_cast<float>(most)))
        {
          CTradeAgreementAction trade(self, tag, today);
          if (trade.IsSelecable())
            if (int const value = trade.GetAIAcceptance() + 10 - spam; value > 40)
              ProposeCopy(trade, static_cast<float>(value));
        }
      }
      // Our embargo is lifted if the other side has none on us; a missing status on their side
      // counts as none.
      CDiplomacyStatus const* theirs = other->GetRelation(self);
      if (status->IsEmbargoing() && (theirs == nullptr || !theirs->IsEmbargoing()))
      {
        auto lift = new CEmbargoAction(self, tag, today, false);
        lift->SetValue(false);
        Propose(lift, 100.0f);
      }
      if (!status->IsGuaranting() && IsEmperor(self) && InEmpire(*other))
      {
        // The emperor guarantees members of the empire. An opinion of 20 gives exactly 50, which
        // is not above SEND_VALUE, so a member that is no elector needs a better opinion; an
        // elector reaches 80 with the same one.
        float value = opinion + 5.0f + 25.0f;
        if (State().GetEmpire().IsElector(tag))
          value += 30.0f;
        Propose(new CGuaranteeAction(self, tag, today), value);
      }
    }
    else if (status->HasMilitaryAccess())
    {
      // The value of 90000 puts the end of the agreement ahead of the other peace-time proposals
      // priced here.
      auto cancel = new CMilitaryAccessAction(self, tag, today);
      cancel->SetValue(false);
      Propose(cancel, 90000.0f);
    }
    // Runs for the country under preparation too, since a war value below 0 is what ends the
    // king's preparation against it.
    ConsiderWarTarget(tag);
  }
  // A subject sends no warnings, but it has been through the whole walk above.
  if (us->IsSubject())
    return;
  CCountryList const enemies = king->GetEnemyList();
  for (CCountryTag const& tag : enemies)
  {
    CCountry* enemy = CountryOfTag(tag);
    CProvince const* capital = enemy != nullptr ? enemy->GetCapitalLocation() : nullptr;
    CDiplomacyStatus const* status = RelationWith(tag);
    if (enemy == nullptr || SameTag(tag, us->GetOverlord()) || capital == nullptr || !capital->IsDiscovered(self) ||
        !tag.IsReal() || us->HasDiplomatEnroute(tag) || status == nullptr || status->IsWarning())
      continue;
    // At 55 a warning is just above SEND_VALUE and yields to any better proposal. All warnings are
    // worth the same, so the first enemy that qualifies gets it.
    Propose(new CSendWarningAction(self, tag, today), 55.0f);
  }
}

void CAIForeignMinister::GetBestWarProposal()
{
  CCountry* us = Us();
  if (us == nullptr)
    return;
  CCountryTag const& self = GetCountry();
  CQRVDate const today = DiplomacyToday();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  // The flag must start each tick cleared, or a peace request of an earlier tick would keep back
  // the access request of this one.
  m_bPeaceOffered = false;
  // The best access request, held back until the enemies are weighed; `rank` orders the
  // proposals of the walk so that equal values still keep the earlier one.
  std::unique_ptr<CDiplomaticAction> bestAccess;
  float bestAccessValue = 0.0f;
  int accessRank = 0;
  int rank = 0;
  int bestRank = -1;
  auto propose = [&](CDiplomaticAction* action, float value) {
    // Asked before Propose, which changes the best value. Peace requests do not pass through here
    // and leave bestRank alone; that is no matter, because m_bPeaceOffered then ends the method
    // before the rank is read.
    bool const better = CouldBeat(value);
    Propose(action, value);
    if (better)
      bestRank = rank;
  };
  for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
  {
    CCountry* other = countries->FindCountry(index);
    if (other == nullptr || index == self.GetIndex())
      continue;
    CCountryTag const tag = other->GetTag();
    CProvince const* capital = other->GetCapitalLocation();
    CDiplomacyStatus* status = RelationWith(tag);
    if (capital == nullptr || !capital->IsDiscovered(self) || status == nullptr || us->HasDiplomatEnroute(tag) ||
        !IsLanded(*other))
      continue;
    CWar* war = status->GetWar();
    if (war == nullptr)
    {
      m_DesiredPeaceLevel[index] = 0;
      m_LastPeaceOffer[index] = 0;
      if (NeedsAccessThrough(tag))
      {
        // No bonus is added here, unlike in peace time: acceptance 30 without a penalty is worth
        // 40. The strict comparison keeps the earlier of two equal requests.
        CMilitaryAccessAction access(self, tag, today);
        if (access.IsSelecable())
          if (int const value = access.GetAIAcceptance() + 10 - GetSpamPenalty(tag);
              value > 0 && (bestAccess == nullptr || static_cast<float>(value) > bestAccessValue))
          {
            bestAccess.reset(access.Clone());
            bestAccessValue = static_cast<float>(value);
            accessRank = rank;
          }
      }
      ++rank;
      continue;
    }
    // An enemy whose overlord fights us in the same war gets no peace offer of its own. Trade with
    // it is still cut below.
    CCountryTag const overlord = other->GetOverlord();
    CDiplomacyStatus const* overlordStatus = overlord.GetIndex() > 0 && overlord.IsReal() ? RelationWith(overlord) : nullptr;
    if (overlordStatus == nullptr || overlordStatus->GetWar() != war)
      ConsiderPeace(tag);
    // A peace offer is worth the enemy's province count plus 50, so at 999 ending the trade goes
    // first against any enemy of fewer than 949 provinces.
    if (status->HasTradeAgreement())
    {
      auto end = new CTradeAgreementAction(self, tag, today);
      end->SetValue(false);
      propose(end, 999.0f);
    }
    // We keep at most three embargoes. An efficiency of 0.5 makes this one worth 250.
    if (!status->IsEmbargoing() && us->GetNumOfTradeEmbargoes() < 3)
      propose(new CEmbargoAction(self, tag, today, true), 200.0f + 100.0f * other->GetTradeEfficiency().Get());
    ++rank;
  }
  // The flag tells that a peace request was proposed, not that it is the best; even a request that
  // lost to a trade measure keeps the access request back.
  if (bestAccess == nullptr || m_bPeaceOffered)
    return;
  // No peace offered: the best proposal is an embargo or the end of a trade agreement, and
  // among equal values the earlier of the walk wins.
  if (m_pBest == nullptr || bestAccessValue > m_fBestValue || (bestAccessValue == m_fBestValue && accessRank < bestRank))
  {
    m_pBest = std::move(bestAccess);
    m_fBestValue = bestAccessValue;
  }
}

// --- peace

void CAIForeignMinister::ConsiderPeace(CCountryTag const& tag)
{
  CCountry* us = Us();
  CCountry* enemy = CountryOfTag(tag);
  CWar* war = WarWith(tag);
  if (us == nullptr || enemy == nullptr || war == nullptr || !war->IsActive())
    return;
  CCountryTag const& self = GetCountry();
  // The first country in the list of a side leads that side; an empty list has no leader and must
  // not be asked for its head.
  auto leads = [war](CCountryTag const& country) {
    return (!war->GetAttackers().IsEmpty() && SameTag(war->GetAttackers().GetHeadData(), country)) ||
           (!war->GetDefenders().IsEmpty() && SameTag(war->GetDefenders().GetHeadData(), country));
  };
  // Peace is made with or by a leader: between two followers nothing is offered.
  if (!leads(self) && !leads(tag))
    return;
  int const score = war->GetWarScore(self, tag);
  // Annexation skips every chance below, and its value of 99999 tops the other proposals of war
  // time. It leaves the desired peace level unchanged.
  if (us->CanAnnexFromWar(tag))
  {
    CPeaceOffer offer;
    offer.SetIsDemanding(true);
    offer.SetIsAnnex(true);
    m_bPeaceOffered = true;
    Propose(new CRequestPeaceAction(self, tag, offer, DiplomacyToday()), 99999.0f);
    return;
  }
  // GetBestWarProposal makes this test before calling; it is repeated here so that a direct call
  // keeps the same rule.
  CCountryTag const overlord = enemy->GetOverlord();
  if (overlord.GetIndex() > 0 && overlord.IsReal())
    if (CDiplomacyStatus const* bond = RelationWith(overlord); bond != nullptr && bond->GetWar() == war)
      return;
  int const capacity = us->CalcCapacityForWar();
  int const quiet = MonthsSince(war->GetLastAction());
  int const months = MonthsSince(war->GetStartDate());
  // An even war is left to run for 6 to 9 months. The draw is taken only for a score from -9 to 9,
  // and each draw moves the generator on, so reordering these conditions changes all later draws.
  if (score >= -9 && score <= 9 && months < 6 + CQRVAI::Rand() % 4)
    return;
  bool const weAreTarget = IsRevolutionTarget(self);
  bool const theyAreTarget = IsRevolutionTarget(tag);
  if (score < -9)
  {
    // Score -60, capacity 40, 2 quiet months and 30 percent occupied give 60 + 30 + 20 = 110, then
    // (110 + 30) / 2 = 70. At 99 percent occupied it would be (110 + 200) / 2 = 155, which every
    // draw passes.
    int chance = 100 - capacity;
    if (score < -50)
      chance += static_cast<int>(0.5 * -score);
    chance += 10 * quiet;
    int const occupied = PercOccupied(*us);
    chance = occupied >= 99 ? (chance + 200) / 2 : (chance + occupied) / 2;
    // A chance of -1 is below any draw of 0 to 99, so against the revolution target we hold out
    // until our occupation reaches our capacity for war.
    if (occupied < capacity && theyAreTarget)
      chance = -1;
    if (!(CQRVAI::Rand() % 100 < chance))
      return;
    // Terms are offered once more than 32 percent of our land is occupied and the share has
    // reached our capacity. Below that we try a white peace, and as the revolution target we offer
    // nothing.
    if (occupied > 32 && occupied >= capacity)
      SueForPeace(tag);
    else if (!weAreTarget)
      OfferWhitePeace(tag);
    return;
  }
  // A score of 15 with a capacity of 30 sums to 45 and settles for a white peace; with a capacity
  // of 60 it sums to 75 and we make demands.
  bool const white = score + capacity <= 50;
  int chance = 100 - capacity;
  if (score > 50)
    chance += score;
  if (score == 100)
    chance = 100;
  // After two years each month without action adds 5 against a neighbour and 10 against others.
  // Score 60, capacity 50 and 4 quiet months against a neighbour give 50 + 60 + 20 = 130.
  if (months > 24)
    chance += (us->IsNeighbour(tag) ? 5 : 10) * quiet;
  // Of these 1000 points at least 480 remain after the core deduction of at most 40 and the
  // halving.
  if (PercOccupied(*enemy) >= 99)
    chance += 1000;
  if (white)
    chance += 5;
  // Counts our cores owned by the enemy, and how many of them it still controls. The more it
  // holds, the less we want to stop: 3 of 4 take off 40 * 3 / 4 = 30, so 130 falls to 100, halved
  // to 50.
  int cores = 0;
  int held = 0;
  for (CProvince* province : ProvincesOf(enemy->GetOwnedProvinces()))
    if (province->IsCore(self))
    {
      ++cores;
      if (SameTag(province->GetController(), tag))
        ++held;
    }
  if (cores > 0)
    chance -= 40 * held / cores;
  chance /= 2;
  // Set after the halving, so that nothing above can lift the chance back over a draw.
  if (theyAreTarget)
    chance = -1;
  if (weAreTarget || !(CQRVAI::Rand() % 100 < chance))
    return;
  if (white)
    OfferWhitePeace(tag);
  else
    DemandPeace(tag);
}

void CAIForeignMinister::ProposePeace(CCountryTag const& tag, CPeaceOffer& offer, bool white)
{
  CCountry* enemy = CountryOfTag(tag);
  if (enemy == nullptr)
    return;
  // A white peace has no score and leaves the offer as it came. For terms, the sides are entered
  // before the score is read and kept as the desired level.
  if (white)
    m_DesiredPeaceLevel[tag.GetIndex()] = 0;
  else
  {
    offer.SetGiversAndTakers(GetCountry(), tag);
    m_DesiredPeaceLevel[tag.GetIndex()] = offer.GetPeaceScore();
  }
  // Set whether or not the request becomes the best, since it records the attempt. An enemy of 12
  // provinces makes it worth 62, and a single province already lifts it above SEND_VALUE.
  m_bPeaceOffered = true;
  Propose(new CRequestPeaceAction(GetCountry(), tag, offer, DiplomacyToday()),
          static_cast<float>(enemy->GetOwnedProvinces().GetSize()) + 50.0f);
}

void CAIForeignMinister::OfferWhitePeace(CCountryTag const& tag)
{
  CPeaceOffer offer;
  ProposePeace(tag, offer, true);
}

CWar* CAIForeignMinister::WarWith(CCountryTag const& tag) const
{
  CDiplomacyStatus const* status = RelationWith(tag);
  return status != nullptr ? status->GetWar() : nullptr;
}

// The score is read anew from our side of the war; without a war nothing is proposed.
void CAIForeignMinister::ProposeTerms(CCountryTag const& tag, bool demanding)
{
  if (CWar const* war = WarWith(tag))
  {
    int const score = war->GetWarScore(GetCountry(), tag);
    CPeaceOffer offer = demanding ? DemandTerms(tag, score) : SurrenderTerms(tag, score);
    ProposePeace(tag, offer, false);
  }
}

void CAIForeignMinister::SueForPeace(CCountryTag const& tag, bool)
{
  ProposeTerms(tag, false);
}

// Spends a budget drawn from the lost score in a fixed order: first our claims on enemy land, then
// provinces the enemy already controls, then gold. A budget of exactly 0 still buys one more item
// in the first two steps, so the last item may overdraw it.
CPeaceOffer CAIForeignMinister::SurrenderTerms(CCountryTag const& tag, int score)
{
  CPeaceOffer offer;
  offer.SetIsDemanding(false);
  CCountry* us = Us();
  CCountry* enemy = CountryOfTag(tag);
  if (us == nullptr || enemy == nullptr)
    return offer;
  CCountryTag const& self = GetCountry();
  // Score -60 gives 12 points, or 36 once at least 41 percent of our provinces are occupied. A
  // score above -5 gives no points and so an offer without terms.
  int budget = -score / 5;
  if (PercOccupied(*us) >= 41)
    budget *= 3;
  bool spent = false;
  if (budget >= 1)
  {
    std::vector<CProvince*> claims;
    for (CProvince* province : ProvincesOf(enemy->GetOwnedProvinces()))
      if (province->IsCore(self))
        claims.push_back(province);
    while (!spent)
    {
      // Claims go by highest base tax at half their war value. With 12 points and war values of
      // 10, the budget runs 7, 2, -3, so three claims are given up.
      CProvince* best = Heaviest(claims, [&offer](CProvince& p) { return offer.ContainsCoreClaim(&p) ? 0.0f : BaseTax(p); });
      if (best == nullptr)
        break;
      offer.AddCoreClaim(best);
      budget -= best->GetWarValue() / 2;
      spent = budget < 0;
    }
  }
  // Land is given up only while more than 10 points are left after the claims; a smaller rest is
  // paid in gold.
  if (!spent && budget > 10)
  {
    CProvince const* capital = us->GetCapitalLocation();
    std::vector<CProvince*> held;
    // Only land the enemy controls is on offer, and never our capital.
    for (CProvince* province : ProvincesOf(us->GetOwnedProvinces()))
      if (SameTag(province->GetController(), tag) && province != capital)
        held.push_back(province);
    auto weigh = [&offer, capital](CProvince& p) {
      if (offer.ContainsProvince(&p))
        return 0.0f;
      // No tax counts as the highest weight.
      float weight = p.GetBaseTax() > CFixedPoint() ? 1.0f / BaseTax(p) : std::numeric_limits<float>::max();
      // Poor land goes first: tax 2 weighs 0.5 and tax 5 weighs 0.2, but overseas the latter
      // weighs 0.8 and goes before it. Overseas means both another area and another continent than
      // the capital; without a capital all land counts so.
      bool const overseas = capital == nullptr ||
                            (p.GetOwnerArea() != capital->GetOwnerArea() && p.GetContinent() != capital->GetContinent());
      return overseas ? weight * 4.0f : weight;
    };
    while (!spent)
    {
      CProvince* best = Heaviest(held, weigh);
      if (best == nullptr)
        break;
      offer.AddProvince(best);
      budget -= 2 * best->GetWarValue();
      spent = budget < 0;
    }
  }
  // Each point left is worth 25 gold, up to the treasury: 4 points offer 100, or 60 when that is
  // all we have.
  if (!spent && budget > 0)
    offer.SetGold(std::min(25 * budget, Truncated(us->GetTreasury())));
  return offer;
}

void CAIForeignMinister::DemandPeace(CCountryTag const& tag, bool)
{
  ProposeTerms(tag, true);
}

// Spends a budget on demands in order of preference: an emperor defending the empire sees to its
// fellow defenders first, then come our cores, conquests, claims on our land, vassalage and
// releases, and last any occupied land and gold. The lambdas share the budget and the offer, so
// the order of the calls decides what is still affordable.
CPeaceOffer CAIForeignMinister::DemandTerms(CCountryTag const& tag, int score)
{
  CPeaceOffer offer;
  offer.SetIsDemanding(true);
  CCountry* us = Us();
  CCountry* enemy = CountryOfTag(tag);
  CWar* war = WarWith(tag);
  if (us == nullptr || enemy == nullptr || war == nullptr)
    return offer;
  CCountryTag const& self = GetCountry();
  // Score 40 gives 60 points. Provinces of war value 8 cost 16 each, so the budget runs 44, 28,
  // 12, -4: the fourth is still taken and overdraws it.
  int budget = score + 20;
  CProvince const* theirCapital = enemy->GetCapitalLocation();
  std::vector<CProvince*> const theirs = ProvincesOf(enemy->GetOwnedProvinces());
  // Provinces the enemy owns and we hold.
  std::vector<CProvince*> occupied;
  for (CProvince* province : theirs)
    if (province != theirCapital && SameTag(province->GetController(), self))
      occupied.push_back(province);

  // Takes the heaviest candidate not yet in the offer and charges it while the budget is not
  // below 0: whether the candidates ran out (rather than the budget).
  auto repeat = [&budget](std::vector<CProvince*> const& candidates, auto weigh, auto take) {
    while (budget >= 0)
    {
      // The take function must add the pick to the offer and the weight must then be 0 for it;
      // otherwise the same province would be picked again and again.
      CProvince* best = Heaviest(candidates, weigh);
      if (best == nullptr)
        return true;
      budget -= take(*best);
    }
    return false;
  };
  auto newProvince = [&offer](auto weigh) {
    // Wraps a weight so that a province already in the offer counts 0. The steps below draw on
    // overlapping lists, and this keeps a province from being charged twice.
    return [&offer, weigh](CProvince& p) { return offer.ContainsProvince(&p) ? 0.0f : weigh(p); };
  };
  auto newClaim = [&offer](CProvince& p) { return offer.ContainsCoreClaim(&p) ? 0.0f : BaseTax(p); };
  auto claim = [&offer](CProvince& p) {
    offer.AddCoreClaim(&p);
    // Giving up a claim costs half the war value, rounded down, so 7 costs 3; ceding the same
    // province costs 14.
    return p.GetWarValue() / 2;
  };
  auto cede = [&offer](CProvince& p) {
    offer.AddProvince(&p);
    return 2 * p.GetWarValue();
  };
  auto release = [&]() {
    for (CCountryTag const& candidate : enemy->GetPossibleVassals())
    {
      if (budget < 0)
        return;
      // This step can run twice, for the emperor and again in the general part, so countries
      // already in the offer are passed over.
      if (offer.ContainsCountryToRelease(candidate))
        continue;
      // A release needs at least one core of the candidate that is not ceded in this offer and is
      // controlled by the enemy or by us. Its cost must fit the budget, so unlike a province it
      // never overdraws.
      bool held = false;
      for (CProvince* province : theirs)
        if (province->IsCore(candidate) && !offer.ContainsProvince(province) &&
            (SameTag(province->GetController(), tag) || SameTag(province->GetController(), self)))
          held = true;
      int const cost = offer.GetReleaseCost(tag, candidate);
      if (held && cost <= budget)
      {
        offer.AddCountryToRelease(candidate);
        budget -= cost;
      }
    }
  };
  auto cancelVassals = [&]() {
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    for (int index = 1; index < countries->GetNumberOfCountries() && budget >= 0; ++index)
    {
      CCountryTag const other = countries->IDToTag(index);
      CDiplomacyStatus const* bond = enemy->GetRelation(other);
      if (bond != nullptr && bond->IsLeadingVassal() && !offer.ContainsVassalToCancel(other))
      {
        offer.AddVassalToCancel(other);
        // Each bond costs a flat 20 while the budget is not below 0: 25 points run 5, -15 and
        // break two bonds.
        budget -= 20;
      }
    }
  };
  // Setting gold does not lower the budget, so the steps after it still have the same points to
  // spend.
  auto gold = [&]() { offer.SetGold(std::min(25 * budget, Truncated(enemy->GetTreasury()))); };

  bool const emperor = IsEmperor(self);
  bool const bothInEmpire = InEmpire(*us) && InEmpire(*enemy);
  bool over = false;  // the budget fell below 0: on to the vassal bonds
  bool otherDefenderInEmpire = false;
  CCountryList const& defenders = war->GetDefenders();
  for (CCountryTag const& defender : defenders)
    if (CCountry const* country = CountryOfTag(defender); country != nullptr && !SameTag(defender, self) && InEmpire(*country))
      otherDefenderInEmpire = true;
  // Applies when we are the emperor, lead the defence, and another defender belongs to the empire
  // as well.
  if (emperor && !defenders.IsEmpty() && SameTag(defenders.GetHeadData(), self) && otherDefenderInEmpire)
  {
    // Gathers the enemy's cores on the land of all defenders, ours included, so that it gives up
    // its claims on them.
    std::vector<CProvince*> defended;
    for (CCountryTag const& defender : defenders)
      if (CCountry* country = CountryOfTag(defender))
        for (CProvince* province : ProvincesOf(country->GetOwnedProvinces()))
          if (province->IsCore(tag))
            defended.push_back(province);
    over = !repeat(defended, newClaim, claim) || budget < 0;
    if (!over)
    {
      release();
      over = budget < 0;
    }
    if (!over)
    {
      cancelVassals();
      over = budget < 0;
    }
    if (!over)
    {
      CEmpire const& empire = State().GetEmpire();
      // Here the emperor takes occupied land only from outside the empire.
      std::vector<CProvince*> outside;
      for (CProvince* province : occupied)
        if (!empire.IsMember(province->GetID()))
          outside.push_back(province);
      over = !repeat(outside, newProvince([us](CProvince& p) { return ConquestWeight(*us, p); }), cede) || budget < 0;
    }
  }
  if (!over && emperor && budget > 0)
    gold();
  if (!over && budget > 0)
  {
    // Our cores are demanded even where the enemy still controls them; those held by a third
    // country and the enemy's capital are left out.
    std::vector<CProvince*> cores;
    for (CProvince* province : theirs)
      if (province != theirCapital && province->IsCore(self) &&
          (SameTag(province->GetController(), tag) || SameTag(province->GetController(), self)))
        cores.push_back(province);
    auto take = [&offer, &tag](CProvince& p) {
      offer.AddProvince(&p);
      // A core the enemy still controls costs double: at war value 5 it is 20 points against 10
      // for one we occupy.
      return (SameTag(p.GetController(), tag) ? 4 : 2) * p.GetWarValue();
    };
    over = !repeat(cores, newProvince([&self](CProvince& p) { return NearWeight(self, p); }), take) || budget < 0;
    // Between two members of the empire this step is skipped, though occupied land can still be
    // taken in the last step if points are left.
    if (!over && budget > 0 && !bothInEmpire)
    {
      // Conquests: a province beside none of ours and of a culture of another group is no candidate.
      std::vector<CProvince*> conquests;
      for (CProvince* province : occupied)
        if (province->IsAdjacentToOwned(self) || GroupOf(province->GetCulture()) == GroupOf(us->GetPrimaryCulture()))
          conquests.push_back(province);
      over = !repeat(conquests, newProvince([us](CProvince& p) { return ConquestWeight(*us, p); }), cede) || budget < 0;
    }
    if (!over && budget > 0)
    {
      std::vector<CProvince*> theirCores;
      for (CProvince* province : ProvincesOf(us->GetOwnedProvinces()))
        if (province->IsCore(tag))
          theirCores.push_back(province);
      over = !repeat(theirCores, newClaim, claim) || budget < 0;
      if (!over && budget >= 1)
      {
        // The null test is needed because two countries without a religion group would otherwise
        // pass as sharing one.
        if (GroupOf(enemy->GetReligion()) == GroupOf(us->GetReligion()) && GroupOf(us->GetReligion()) != nullptr)
          if (int const cost = offer.GetVassalCost(tag); cost <= budget)
          {
            offer.SetBecomeVassal(true);
            budget -= cost;
          }
        if (budget >= 1)
          release();
        over = budget < 0;
      }
    }
  }
  // An overdrawn budget also fails this test and the next, so once a step has gone below 0 nothing
  // more is added.
  if (score > 20 && budget > 0)
    cancelVassals();
  // What is left goes to the remaining occupied land, whatever its culture. Gold is asked for only
  // if that land runs out before the budget does.
  if (budget > 0 && repeat(occupied, newProvince([&self](CProvince& p) { return NearWeight(self, p); }), cede) && budget > 0)
    gold();
  return offer;
}
