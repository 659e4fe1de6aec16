// The opponent's monthly decisions on the realm: its weights, centres of trade, government,
// troop types, ideas, policies and capital.
#include <cstdio>
#include <optional>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/policy.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/modifiervaluation.h"
#include "game/rules/religion.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "game/state/realmorders.h"
#include "game/state/tradeorders.h"

namespace
{
// The statistics of the ideas log line, shared by every opponent of the process.
int g_nIdeasCount = -1;
// Running score totals behind the average in the ideas log line, indexed by an idea's place in the
// database walk of AddSomeIdeas. The vector is allocated on first use and never freed, so the
// totals last as long as the process.
std::vector<float>& IdeasCheck()
{
  static auto* check = new std::vector<float>();
  return *check;
}

// A tag with a country that is not the placeholder "XXX".
bool IsRealTag(CCountryTag const& tag)
{
  return tag.GetIndex() != 0 && tag.GetString() != CString("XXX");
}

CProvince* ProvinceOf(int id)
{
  return CCurrentGameState::AccessInstance().GetProvince(id);
}
} // namespace

// Resets each weight to 1, then zeroes the cost and speed modifiers of the naval technology tables
// for a country without ports. The reset comes before the early return, so a country that has
// gained a port gets its naval weights back.
void CQRVAI::CalcTechWeights()
{
  SetFirstValues(GetNumberOfDefinitions(), CFixedPoint(1));
  CCountry* country = Country();
  if (country == nullptr || country->GetNumOfPorts() > 0 || !CTechnologyDataBase::HasInstance())
    return;
  for (CTechnologyTable const* table : CTechnologyDataBase::AccessInstance()->GetTables())
  {
    if (table == nullptr || table->GetNumberOfLevels() == 0)
      continue;
    // A table counts as naval by its first level alone: one shock value above zero for big ships,
    // light ships or galleys is enough.
    CTechnology const* first = table->GetTech(0);
    if (first->GetBigshipShock() > CFixedPoint() || first->GetLightshipShock() > CFixedPoint() ||
        first->GetGalleyShock() > CFixedPoint())
    {
      SetValue(table->GetCostModifier(), CFixedPoint());
      SetValue(table->GetSpeedModifier(), CFixedPoint());
    }
  }
}

// Posts an order for a centre of trade in the best owned province that may take one, or nothing
// when none scores above 0.
void CQRVAI::CreateNewCoT()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  if (country->IsAtWar() && country->GetReligion() != nullptr && country->GetReligion()->CanBeAnnexed())
    return;
  CProvince* best = nullptr;
  float bestScore = 0.0f;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince* province = ProvinceOf(id);
    if (province == nullptr || !country->CanCreateCoT(province))
      continue;
    // Base tax is the score, and a core counts 25 times: a core with tax 3 scores 75 and beats a
    // non-core with tax 12. A province without base tax never passes the strict comparison below,
    // and a tie keeps the earlier one.
    float score = province->GetBaseTax().Get();
    if (province->IsCore(m_Country))
      score *= 25.0f;
    if (score > bestScore)
    {
      bestScore = score;
      best = province;
    }
  }
  if (best != nullptr)
    PostOrder(new CCreateCoTCommand(m_Country, best));
}

// Runs the overload below with facts of its own, for a caller that has none to share.
bool CQRVAI::ImproveGovernment()
{
  std::optional<SCountryValuationFacts> countryTerms;
  return ImproveGovernment(countryTerms);
}

// Looks for a government with more quality per point of administrative efficiency and posts the
// change; true means an order was posted. The facts are filled only when a quality is first
// needed, so they can still be empty on return. A caller may hand the same object to
// ChangePolicies, which reuses what it finds there.
bool CQRVAI::ImproveGovernment(std::optional<SCountryValuationFacts>& countryTerms)
{
  CCountry* country = Country();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (country == nullptr || country->GetStability() < CFixedPoint() || IsRealTag(state.GetRevolutionTarget()) ||
      !CGovernmentDataBase::HasInstance())
    return false;
  CGovernment const* current = country->GetGovernment();
  if (current == nullptr)
    return false;
  CTechnologyStatus const* technology = country->GetTechnologyStatus();
  CGovernment const* best = current;
  // Nothing changes while the forms are valued: the country's facts are read once, when first
  // needed (a government's worth is its set's, GetQualityFor).
  auto const quality = [this, &countryTerms](CGovernment const& government) {
    if (!countryTerms)
      countryTerms = SCountryValuationFacts::ForCountryTerms(m_Country);
    return government.QualityForCountry(*countryTerms).Get();
  };
  float const efficiency = current->GetAdministrativeEfficiency().Get();
  // With a current efficiency of 0 or less no division takes place, and no candidate can win: it
  // would need an efficiency above 0 and below the current one.
  float bestRatio = efficiency > 0.0f ? quality(*current) / efficiency : 0.0f;
  for (CGovernment const* government : CGovernmentDataBase::AccessInstance()->GetGovernments())
  {
    float const admin = government->GetAdministrativeEfficiency().Get();
    // A government without administrative efficiency is never chosen.
    if (!government->IsValid() || admin <= 0.0f || technology == nullptr || !technology->IsGovernmentAvailable(government) ||
        !best->IsConversionAllowed(government) || government->IsRepublicanName() != best->IsRepublicanName() ||
        government->AllowRoyalMarriage() != best->AllowRoyalMarriage())
      continue;
    float const ratio = quality(*government) / admin;
    // A candidate needs both a better ratio and a lower efficiency than the best so far. From
    // quality 6 at efficiency 1.0 (ratio 6), quality 5 at 0.8 (6.25) is taken; a later quality 8
    // at 0.9 (about 8.9) is then passed over because 0.9 is above 0.8.
    if (ratio > bestRatio && admin < best->GetAdministrativeEfficiency().Get())
    {
      best = government;
      bestRatio = ratio;
    }
  }
  if (best == current)
    return false;
  PostOrder(new CChangeFoG(m_Country, best));
  return true;
}

void CQRVAI::UpgradeTroops()
{
  CCountry* country = Country();
  if (country == nullptr || country->IsAtWar() || country->GetTechnologyStatus() == nullptr)
    return;
  CList<CSubUnitDefinition const*> const& available = country->GetTechnologyStatus()->GetAvailableSubUnits();
  CList<CSubUnitDefinition const*>& history = country->GetHistoricalSubUnits();
  // The history is walked from its tail to its head, and definitions the country's technology does
  // not offer are passed over.
  for (auto it = history.GetTail(); it.IsValid(); --it)
  {
    CSubUnitDefinition const* definition = it.GetData();
    if (definition == nullptr || !definition->IsValid() || !available.Contains(definition))
      continue;
    // The comparison is within one troop type: a definition is ordered when the type has no
    // preferred unit yet or when its index is higher than the preferred one's. An equal index
    // posts nothing.
    CSubUnitDefinition const* preferred = country->GetSubunitTypePreferred(definition->GetType());
    if (preferred == nullptr || definition->GetIndex() > preferred->GetIndex())
      PostOrder(new CChangePreferedUnit(definition, m_Country));
  }
}

// Scores each idea the country may take and does not hold, adds a bonus for historical ideas and a
// random part, and posts the winner for the slot after the ideas already counted. Besides the
// order, it updates the process-wide totals and count used by the log line.
void CQRVAI::AddSomeIdeas()
{
  CCountry* country = Country();
  if (country == nullptr || !CIdeaDataBase::HasInstance())
    return;
  CIdeaDataBase* ideas = CIdeaDataBase::AccessInstance();
  // The count starts at -1 and becomes 1 on the first call, so the average below never divides by
  // zero.
  if (g_nIdeasCount < 0)
    g_nIdeasCount = 1;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  bool const port = country->GetNumOfPorts() > 0;
  float const inland = country->CalcInlandSeaPortRatio().Get();
  CTechnologyGroup const* group = country->GetTechnologyGroup();
  float const minimumTaxes = 2.0f * CDefines::AccessInstance()->GetValue(ECONOMY_COLONIST_COST).Get();
  // Exploration needs all of these at once: a port, colonists, three or more provinces, an inland
  // port ratio of at most 0.6, a sufficient technology group (or none) and direct taxes of at
  // least twice the colonist cost.
  bool const mayExplore = port && country->GetGlobalModifier().GetValue(MT_colonists) != CFixedPoint() &&
                          country->GetOwnedProvinces().GetSize() >= 3 && inland <= 0.6f &&
                          (group == nullptr || group->GetModifier() > CFixedPoint::FromRaw(800)) &&
                          !(country->GetDirectTaxes().Get() < minimumTaxes);
  CGovernment const* government = country->GetGovernment();
  bool const revolution = IsRealTag(state.GetRevolutionTarget());
  CCountryTag tag = m_Country;
  CIdea const* chosen = nullptr;
  std::optional<SCountryValuationFacts> facts;
  int bestFinal = 0;
  int number = 0;
  for (CIdeaGroup const* ideaGroup : ideas->GetGroups())
    for (CIdea const* idea : ideaGroup->GetIdeas())
    {
      // Numbered before any idea is skipped, so an idea keeps the same index in the totals
      // whichever country is choosing.
      int const index = number++;
      if (!idea->MayTake(tag) || country->HasIdea(idea))
        continue;
      // The country's facts are the same for every idea: gathered at the first one weighed.
      if (!facts)
        facts = SCountryValuationFacts::Of(m_Country);
      float score = 100.0f * idea->QualityEven(*facts).Get();
      if (idea->MayExplore())
      {
        if (!mayExplore)
          continue;
        // This replaces the quality score instead of adding to it. An inland ratio of 0.2 and a
        // colonial power of 0.5 give 20 + 40 + 12.5 = 72.5.
        score = 25.0f * (1.0f - inland) + 40.0f + 25.0f * country->CalcColonialPower().Get();
      }
      if (idea->MayAttackReligiousEnemies())
        score += 100.0f * country->CalcReligionPower().Get();
      if (idea->MayAttackGovernmentEnemies())
      {
        if ((government == nullptr || !government->IsRepublicanName()) && revolution)
          score += 100.0f;
        if (state.GetRevolutionTarget() == m_Country)
          score += 1000.0f;
      }
      // The cap comes after the bonuses, so the 1000 for the revolution target itself lifts even a
      // strongly negative score to the full 100.
      if (score > 100.0f)
        score = 100.0f;
      std::vector<float>& check = IdeasCheck();
      if (static_cast<int>(check.size()) <= index)
        check.resize(static_cast<std::size_t>(index) + 1, 0.0f);
      check[static_cast<std::size_t>(index)] += score;
      int const g = static_cast<int>(score);
      int value = g;
      // The bonus depends on the place in the historical list: weight 3 for the first entry, 2 for
      // the second, 1 from the third on. Each weight is worth an eighth of the score in whole
      // numbers, so a score of 80 held second becomes 80 + 2 * 10 = 100.
      int h = 3;
      for (CIdea const* held : country->GetHistoricalIdeas())
      {
        if (held == idea)
          value += h * (g / 8);
        h = h - 1 > 1 ? h - 1 : 1;
      }
      // The random part stays below a third of the score: for 80, d is 26. The floor of 1 keeps
      // the modulo from dividing by zero when the score is under 3.
      int const d = g / 3 > 1 ? g / 3 : 1;
      int const final = Rand() % d + value;
      Log(__FILE__, __LINE__, LogCategory::AI)
          << "Ideas: " << country->GetName() << " considers " << idea->GetName() << " to be worth " << final << "("
          << value << "+d" << d << ")  Average = "
          << check[static_cast<std::size_t>(index)] / static_cast<float>(g_nIdeasCount) << std::endl;
      // On a tie the later idea wins, and a final value of 0 can still be chosen; a negative one
      // cannot.
      if (final >= bestFinal)
      {
        bestFinal = final;
        chosen = idea;
      }
    }
  // The order refuses to replace an idea while the country is unstable: a slot left held
  // past the ones counted is not offered then.
  int const slot = country->GetCurrentAmountOfIdeas();
  CArray<CIdea const*> const& slots = country->GetIdeas();
  // The size test comes first because the slot equals the number of ideas counted and may lie past
  // the end of the array.
  bool const replaces = slot < slots.GetSize() && slots[slot] != nullptr && slots[slot]->IsValid();
  if (chosen != nullptr && !(replaces && country->GetStability() < CFixedPoint()))
    PostOrder(new CChangeIdea(m_Country, chosen, slot));
  // Counts calls, not weighings: it also rises when no idea was chosen, so an idea that is often
  // skipped shows a lower average.
  ++g_nIdeasCount;
}

void CQRVAI::ChangePolicies()
{
  std::optional<SCountryValuationFacts> countryTerms;
  ChangePolicies(countryTerms);
}

// Tries each slider one step either way and posts the single move with the largest gain in
// quality; without a positive gain it posts nothing.
void CQRVAI::ChangePolicies(std::optional<SCountryValuationFacts>& countryTerms)
{
  CCountry* country = Country();
  if (country == nullptr || !country->CanChangePolicy())
    return;
  CArray<CPolicy*> const& policies = country->GetPolicies();
  int bestIndex = -1;
  int bestPosition = 0;
  float bestGain = 0.0f;
  // A slider's position moves its own values only, never the country's: one set of facts
  // serves every position weighed.
  // SCountryValuationFacts::Of: the country terms and the direct taxes.
  if (!countryTerms)
    countryTerms = SCountryValuationFacts::ForCountryTerms(m_Country);
  // The direct taxes go into a copy, so the caller's shared facts keep the country terms alone.
  SCountryValuationFacts facts = *countryTerms;
  if (CCountry* owner = m_Country.IsCountry() ? m_Country.GetCountry() : nullptr)
    facts.directTaxes = owner->GetDirectTaxes();
  for (int i = 0; i < policies.GetSize(); ++i)
  {
    CPolicy* policy = policies[i];
    int const p = policy->GetPosition();
    float const q0 = policy->QualityEven(facts).Get();
    // Measured on the live policy, restored at once: nothing else runs in between.
    for (int step : {-1, 1})
    {
      // Positions run from -5 to 5: at -5 only the step up is tried, at 5 only the step down.
      if ((step < 0 && p < -4) || (step > 0 && p > 4))
        continue;
      policy->SetPosition(p + step);
      float const gain = policy->QualityEven(facts).Get() - q0;
      policy->SetPosition(p);
      if (gain > bestGain)
      {
        bestGain = gain;
        bestIndex = i;
        bestPosition = p + step;
      }
    }
  }
  if (bestIndex < 0)
    return;
  CArray<int> positions;
  // The order carries a position for every slider, not just the moved one: from 2, -1, 0 with the
  // second moving up, it holds 2, 0, 0.
  for (int i = 0; i < policies.GetSize(); ++i)
    positions.Add(i == bestIndex ? bestPosition : policies[i]->GetPosition());
  PostOrder(new CChangePolicies(m_Country, positions));
}

// Moves the capital out of a small home area into a much larger connected one, in peacetime and
// only while the whole country is undisturbed.
void CQRVAI::SwitchCapital()
{
  CCountry* country = Country();
  if (country == nullptr || country->IsAtWar() || country->GetOwnerAreaList().GetSize() == 1)
    return;
  COwnerArea* home = country->GetHomeArea();
  int const owned = country->GetOwnedProvinces().GetSize();
  int const homeSize = home != nullptr ? home->GetSize() : 0;
  // The division is in whole numbers: with 30 provinces the limit is 3, so a home area of 3 may be
  // left and one of 4 may not. Below 8 provinces the limit is 0.
  if (home == nullptr || homeSize > 4 || homeSize > owned / 8)
    return;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince const* province = ProvinceOf(id);
    // One province occupied, besieged or fought over calls off the whole move. The loop below
    // relies on this pass having returned on a null province, since it does not test for one.
    if (province == nullptr || !(province->GetController() == m_Country) || province->HasSiege() || province->HasCombat())
      return;
  }
  CProvince* best = nullptr;
  float bestScore = 0.0f;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince* province = ProvinceOf(id);
    COwnerArea* area = province->GetOwnerArea();
    if (province->GetCulture() != country->GetPrimaryCulture() || province->GetReligion() != country->GetReligion() ||
        !province->IsCore(m_Country) || province->GetFortLevel() <= 0 || area == nullptr || area->GetSize() <= 4 * homeSize)
      continue;
    // Tax, manpower and fort level are summed and multiplied by the area's size: (5 + 3 + 2) * 16
    // = 160. A port makes that 320, and each neighbour owned by another country halves it, so two
    // bring it down to 80. Unowned neighbours cost nothing.
    float score = (province->GetBaseTax().Get() + province->GetManpower().Get() + static_cast<float>(province->GetFortLevel())) *
                  static_cast<float>(area->GetSize());
    if (province->HasPort())
      score *= 2.0f;
    if (CProvinceTemplate const* map = province->GetTemplate())
      for (int i = 0; i < map->GetNumberOfAdjacencies(); ++i)
        if (CProvince const* neighbour = ProvinceOf(map->GetNeighbour(i));
            neighbour != nullptr && IsRealTag(neighbour->GetOwner()) && !(neighbour->GetOwner() == m_Country))
          score *= 0.5f;
    if (province->GetID() == country->GetCapital())
      score *= 2.0f;
    if (score > bestScore)
    {
      bestScore = score;
      best = province;
    }
  }
  // Never into the home area: the move would gain nothing.
  if (best != nullptr && best->GetID() != country->GetCapital() && best->GetOwnerArea() != home)
    PostOrder(new CMoveCapitalCommand(m_Country, best));
}
