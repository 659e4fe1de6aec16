// The choice of the "lucky" computer countries, at most eight at a time among those that own
// land. Each candidate scores its value divided by 8 plus a synchronised draw modulo value + 1,
// and the best scores fill the free places.

#include <vector>
#include "engine/foundation/logcategories.h"

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"

namespace
{
constexpr int LUCKY_PLACES = 8;

// The research modifier of the country's technology group; a country without one adds nothing.
CFixedPoint TechnologyGroupModifier(CCountry const& country)
{
  CTechnologyGroup const* group = country.GetTechnologyGroup();
  return group != nullptr ? group->GetModifier() : CFixedPoint();
}

// A country that passed every filter, held by tag so that the final pass can look the country up
// again.
struct SCandidate
{
  CCountryTag tag;
  int score;
};
} // namespace

// Works in three passes: count the places still free, score and rank the eligible countries, then
// mark the top of the ranking. The flag is only ever set here, so a country already lucky stays
// so.
void CGameState::DetermineLuckyCountries()
{
  // Lucky countries that own land use up places whoever controls them; a landless one does not.
  // With three such countries, five places remain.
  int places = LUCKY_PLACES;
  for (CCountry* country : m_Countries)
    if (country != nullptr && country->IsLucky() && country->GetOwnedProvinces().GetSize() > 0)
      --places;
  // Leaves before any country is scored, so a full set of lucky countries costs no draw.
  if (places <= 0)
    return;

  bool const logging = CRandom::IsLogging();
  std::vector<SCandidate> ranking; // best first; equal scores keep the order of the indexes
  int best = -0x7FFFFFFF;
  // Scoring draws from the synchronised generator, so the candidates must be visited in the same
  // order on every machine; index order gives that.
  for (size_t index = 0; index < m_Countries.size(); ++index)
  {
    CCountry* country = m_Countries[index];
    if (country == nullptr)
      continue;
    if (country->GetOwnedProvinces().GetSize() == 0)
    {
      if (logging)
        Log(__FILE__, __LINE__, LogCategory::GAME) << "Luckycheck: " << country->GetName() << " does not exist." << std::endl;
      continue;
    }
    // m_Controllers runs parallel to m_Countries, hence the shared index.
    if (m_Controllers[index] != CONTROLLER_AI)
    {
      if (logging)
        Log(__FILE__, __LINE__, LogCategory::GAME) << "Luckycheck: " << country->GetName() << " Not AI." << std::endl;
      continue;
    }
    if (country->IsLucky())
    {
      if (logging)
        Log(__FILE__, __LINE__, LogCategory::GAME) << "Luckycheck: " << country->GetName() << " allready Lucky." << std::endl;
      continue;
    }
    CFixedPoint const modifier = TechnologyGroupModifier(*country);
    CFixedPoint const tax = country->GetPotentialBaseTax();
    CFixedPoint doubleTax = tax * CFixedPoint(2);
    if (doubleTax > CFixedPoint(100))
      doubleTax = CFixedPoint(100);
    // Lost cores raise the value, and owning more provinces than cores lowers it. For a modifier
    // of 0.5, 12 cores, 9 provinces and a tax of 60: 50 + 30 + 100 (120 capped) = 180.
    CFixedPoint const value = modifier * CFixedPoint(100) +
                              CFixedPoint(country->GetCoreProvinces().GetSize() - country->GetOwnedProvinces().GetSize()) *
                                  CFixedPoint(10) +
                              doubleTax;
    int const score = LuckyScore(value.GetTruncated());
    // Insertion sort: the new entry goes behind all scores at least as high as its own.
    size_t place = 0;
    while (place < ranking.size() && ranking[place].score >= score)
      ++place;
    ranking.insert(ranking.begin() + static_cast<long>(place), SCandidate{country->GetTag(), score});
    if (logging)
    {
      Log(__FILE__, __LINE__, LogCategory::GAME) << "Lucky Check " << country->GetName() << std::endl;
      Log(__FILE__, __LINE__, LogCategory::GAME) << "TechgroupMod " << modifier.GetTruncated() << std::endl;
      Log(__FILE__, __LINE__, LogCategory::GAME) << "Tax " << tax.GetTruncated() << std::endl;
      if (score > best)
        Log(__FILE__, __LINE__, LogCategory::GAME) << "compare " << score << " best " << best << std::endl;
    }
    // The running best feeds only the log above; the choice rests on the ranking.
    if (score > best)
      best = score;
  }
  // Stops at whichever ends first, the ranking or the free places, so fewer candidates than places
  // leaves some unfilled.
  for (size_t i = 0; i < ranking.size() && static_cast<int>(i) < places; ++i)
  {
    CCountry* country = GetCountry(ranking[i].tag);
    if (country == nullptr)
      continue;
    country->SetLucky(true);
    Log(__FILE__, __LINE__, LogCategory::GAME) << ranking[i].tag.GetString() << " is a 'lucky' nation." << ranking[i].score
                                      << std::endl;
  }
}
