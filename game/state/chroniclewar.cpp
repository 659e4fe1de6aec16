// A war's sentence in one reign: a family of texts by the war's relation to the reign, a variant
// that is never the reign's previous war's, and the war's name, length, start and outcome with a
// few adjectives, all drawn from a generator seeded by the war's start and the monarch's name.
#include <cstdint>

#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/state/chronicle.h"
#include "game/state/gamestate.h"

namespace
{
CText Key(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

CString Numbered(char const* prefix, int n)
{
  return GetLocalisedText(CString(prefix) + CString(n));
}

CString PlayerName()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const& player = state.GetPlayer();
  CCountry const* country = player.GetIndex() != 0 ? state.GetCountry(player) : nullptr;
  return country != nullptr ? country->GetName() : CString();
}
} // namespace

// A type outside the range returns an empty string before lastVariant is touched, so the next war
// is still compared with the last one actually told. Otherwise lastVariant is read and then
// overwritten with the variant chosen here.
CString CBackEndWar::GetString(CString const& monarchName, CString const& rulerTitle, int& lastVariant) const
{
  int const type = static_cast<int>(m_eType);
  if (type < WAR_BEGUN_ATTACKING || type > WAR_BEGUN_DEFENDING)
    return CString();
  // Counts calendar years, not elapsed time: a war from December 1500 to January 1501 has a length
  // of 1, and one within a single year has 0.
  int const years = m_End.GetYear() - m_Start.GetYear();
  bool const ended = type == WAR_INHERITED || type == WAR_WITHIN;
  bool const even = m_ProvincesGained.size() == m_ProvincesLost.size();

  CSimpleRandom random;
  // The date count is cut to its low 32 bits and the name's length added in unsigned arithmetic,
  // where overflow wraps harmlessly. Equal start dates and equally long names give the same
  // sequence of draws.
  random.Seed(static_cast<uint32_t>(static_cast<uint64_t>(m_Start.GetCount())) + static_cast<uint32_t>(monarchName.GetSize()));
  int variants = 3;
  // The texts for WAR_THROUGHOUT come in two variants. For an ended war of less than a year, the
  // third variant is left out.
  if (type == WAR_THROUGHOUT || (ended && years < 1))
    variants = 2;
  int variant = 0;
  // Redraws until the variant differs from the previous war's. This needs at least two variants,
  // or the loop could run forever. The previous number counts even if that war used another family
  // of texts, and each redraw also shifts the adjectives drawn afterwards.
  do
    variant = random.GetInteger() % variants + 1;
  while (variant == lastVariant);
  lastVariant = variant;

  // Captures the generator by reference, so all draws advance one sequence. Moving a Set line that
  // draws therefore changes the words chosen.
  auto draw = [&random](int kinds) { return random.GetInteger() % kinds + 1; };
  // m is the number of the variant asking. Equal counts of provinces gained and lost, including
  // none at all, take ending 4 without a draw, so variant 2 then uses "bg_result2_4".
  auto result = [&](int m) {
    CString const prefix = CString("bg_result") + CString(m) + CString("_");
    return GetLocalisedText(prefix + CString(even ? 4 : draw(2)));
  };
  // Lengths of 0 and 1 take the singular word, 2 and above the plural.
  CString const yearsWord = GetLocalisedText(CString(years < 2 ? "bg_year" : "bg_years"));
  int const startYear = m_Start.GetYear();

  if (ended)
  {
    if (variant == 1)
    {
      CText text = Key(CString("bg_war_1_1"));
      text.Set("WARADJECTIVE1", Numbered("bg_time_", draw(7)));
      text.Set("WARNAME", m_Name);
      text.Set("NUMBEROF", CString(years));
      text.Set("YEARS", yearsWord);
      text.Set("RESULT1", result(1));
      return FinishText(text);
    }
    if (variant == 2)
    {
      CText text = Key(CString("bg_war_1_2"));
      text.Set("MONARCHTITLE", rulerTitle);
      text.Set("MONARCHNAME", monarchName);
      text.Set("WARADJECTIVE2", Numbered("bg_part_1_", draw(7)));
      text.Set("WARADJECTIVE1", Numbered("bg_time_", draw(7)));
      text.Set("WARNAME", m_Name);
      text.Set("RESULT2", result(2));
      return FinishText(text);
    }
    // Only variant 3 gets here. It draws its result first and gives the full start date rather
    // than the year.
    CText text = Key(CString("bg_war_1_3"));
    text.Set("RESULT3", result(3));
    text.Set("WARNAME", m_Name);
    text.Set("STARTYEAR", m_Start.GetLongQRVString());
    text.Set("NUMBEROF", years);
    text.Set("YEARS", yearsWord);
    return FinishText(text);
  }
  if (type == WAR_THROUGHOUT)
  {
    // The two texts name the monarch's placeholder differently, so key and placeholder must be
    // chosen by the same test.
    CText text = Key(CString(variant == 1 ? "bg_war_3_1" : "bg_war_3_2"));
    text.Set(variant == 1 ? "MOANRCHNAME" : "MONARCHNAME", monarchName);
    text.Set("WARNAME", m_Name);
    return FinishText(text);
  }
  if (type == WAR_BEGUN_DEFENDING)
  {
    if (variant == 1)
    {
      CText text = Key(CString("bg_war_5_1"));
      text.Set("YEAR", startYear);
      text.Set("ADJECTIVE1", Numbered("bg_war_5_adj_1_", draw(4)));
      text.Set("ADJECTIVE2", Numbered("bg_war_5_adj_2_", draw(4)));
      return FinishText(text);
    }
    if (variant == 2)
    {
      CText text = Key(CString("bg_war_5_2"));
      text.Set("COUNTRY", PlayerName());
      text.Set("YEAR", startYear);
      text.Set("ADJECTIVE2", Numbered("bg_war_5_adj_2_", draw(4)));
      text.Set("WARNAME", m_Name);
      return FinishText(text);
    }
    CText text = Key(CString("bg_war_5_3"));
    text.Set("MORNACHNAME", monarchName);
    text.Set("ADJECTIVE1", Numbered("bg_war_5_adj_1_", draw(4)));
    text.Set("ADJECITVE2", Numbered("bg_war_5_adj_2_", draw(4)));
    text.Set("WARNAME", m_Name);
    return FinishText(text);
  }
  // Reached by the types that the ended, throughout and defending branches did not take,
  // WAR_BEGUN_ATTACKING among them.
  if (variant == 1)
  {
    CText text = Key(CString("bg_war_A_1"));
    text.Set("MONRACHNAME", monarchName);
    text.Set("WARNAME", m_Name);
    text.Set("ADJECTIVE1", Numbered("bg_war_A_adj_1_", draw(4)));
    text.Set("ADJECTIVE2", Numbered("bg_war_A_adj_2_", draw(4)));
    return FinishText(text);
  }
  if (variant == 2)
  {
    CText text = Key(CString("bg_war_A_2"));
    text.Set("MONARCHNAME", monarchName);
    text.Set("WARNAME", m_Name);
    text.Set("ADJECTIVE2", Numbered("bg_war_A_adj_2_", draw(4)));
    text.Set("ADJECTIVE3", Numbered("bg_war_A_adj_3_", draw(4)));
    return FinishText(text);
  }
  CText text = Key(CString("bg_war_A_3"));
  text.Set("AJECTIVE1", Numbered("bg_war_A_adj_1_", draw(4)));
  text.Set("ADJECTIVE2", Numbered("bg_war_A_adj_2_", draw(4)));
  text.Set("WARNAME", m_Name);
  text.Set("YEAR", startYear);
  return FinishText(text);
}
