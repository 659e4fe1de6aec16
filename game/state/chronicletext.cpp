// Writing a reign's paragraph: one localised sentence per record, in a fixed order of sections,
// then the provinces gained and lost; a reign with nothing to tell gets the idle sentence.
#include <cstdlib>

#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/policy.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/religion.h"
#include "game/state/chronicle.h"
#include "game/state/gamestate.h"

namespace
{
// The most records of a section a paragraph tells.
constexpr std::size_t SECTION_LIMIT = 8;

// Null means that ChronicleRand falls back to std::rand.
ChronicleRandFunction s_Rand = nullptr;

// Every text created through here carries the file and line of this helper, not those of the
// caller.
CText Key(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

// The text of a prefix followed by a number ("bg_da_1_" and 2: "bg_da_1_2").
CString Numbered(char const* prefix, int n)
{
  return GetLocalisedText(CString(prefix) + CString(n));
}

// A player tag with index 0 counts as no country, and the lookup is skipped. The helpers built on
// this one turn null into an empty name or a null religion, so a paragraph can be written without
// a player country.
CCountry* PlayerCountry()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const& player = state.GetPlayer();
  return player.GetIndex() != 0 ? state.GetCountry(player) : nullptr;
}

// An id without a province gives an empty name, so the sentence is still written.
CString ProvinceName(int id)
{
  CProvince const* province = CCurrentGameState::AccessInstance().GetProvince(id);
  return province != nullptr ? province->GetName() : CString();
}

CString PlayerName()
{
  CCountry const* country = PlayerCountry();
  return country != nullptr ? country->GetName() : CString();
}

CReligion const* PlayerReligion()
{
  CCountry const* country = PlayerCountry();
  return country != nullptr ? country->GetReligion() : nullptr;
}

CString PronounOf(bool female)
{
  return GetLocalisedText(CString(female ? "bg_pl_her" : "bg_pl_his"));
}

// Appends the sentence, then trims the paragraph and puts one blank after it.
void Append(CString& paragraph, CString const& sentence)
{
  paragraph += sentence;
  paragraph = paragraph.Trim();
  paragraph += CString(" ");
}

// The limit counts records, not sentences: a record whose GetString returns an empty string still
// uses one of the eight places, and a ninth is not reached. Record types need a GetString taking
// name and title, which is why wars, cultures and ideas have loops of their own.
template <class Record>
void AppendSection(CString& paragraph, std::vector<Record> const& records, CString const& name, CString const& title)
{
  for (std::size_t i = 0; i < records.size() && i < SECTION_LIMIT; ++i)
    Append(paragraph, records[i].GetString(name, title));
}
} // namespace

// Passing null restores the std::rand fallback. The pointer is shared by the whole program, so a
// change affects every later idle sentence.
void SetChronicleRand(ChronicleRandFunction function)
{
  s_Rand = function;
}

int ChronicleRand()
{
  return s_Rand != nullptr ? s_Rand() : std::rand();
}

// Only manufactories are told; other buildings, unknown indexes and an absent database give an
// empty string. The seed is the building index plus the province id, so the wording depends on the
// record alone and stays the same when the paragraph is rebuilt. Building 3 in province 10 and
// building 4 in province 9 share seed 13.
CString CBackEndBuilding::GetString(CString const& monarchName, CString const& rulerTitle) const
{
  CBuildingDataBase const* buildings = (CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance() : nullptr);
  CBuilding const* building = buildings != nullptr ? buildings->GetBuildingChecked(m_nBuilding) : nullptr;
  if (building == nullptr || !building->IsManufactory())
    return CString();
  CSimpleRandom random;
  random.Seed(static_cast<unsigned int>(m_nBuilding + m_nProvince));
  // The first draw picks the sentence and later draws pick its adjectives, so adding or reordering
  // draws changes the wording for existing records.
  bool const first = random.GetInteger() % 2 == 1;
  CText text = Key(CString(first ? "bg_sbuilding_1" : "bg_sbuilding_2"));
  text.Set("MONARCHNAME", monarchName);
  text.Set("MONARCHTITLE", rulerTitle);
  if (first)
  {
    // The remainder plus one matches keys numbered from 1: a draw of 7 gives 7 % 5 + 1 = 3, so
    // "bg_da_1_3".
    text.Set("DESCRIPTIVEADJECTIVE", Numbered("bg_da_1_", random.GetInteger() % 5 + 1));
    text.Set("CONSTRUCTIONADJECTIVE", Numbered("bg_ca_1_", random.GetInteger() % 5 + 1));
  }
  else
  {
    text.Set("DESCRIPTIVEAJECTIVE2", Numbered("bg_da_2_", random.GetInteger() % 5 + 1));
    text.Set("CONSTRUCTIONADJECTIVE2", Numbered("bg_ca_2_", random.GetInteger() % 5 + 1));
  }
  text.Set("SBUILDINGNAME", building->GetName());
  text.Set("PROVINCE", ProvinceName(m_nProvince));
  return FinishText(text);
}

CString CBackEndProvinceReligion::GetString(CString const&, CString const&) const
{
  CReligionDataBase const* religions = (CReligionDataBase::HasInstance() ? CReligionDataBase::AccessInstance() : nullptr);
  CReligion const* religion = religions != nullptr ? religions->GetReligionChecked(m_nReligion) : nullptr;
  if (religion == nullptr)
    return CString();
  // Compares addresses, so it holds only when both sides are the same database entry. The player's
  // religion is the one at the time of writing, not at m_Date; with no player country the change
  // is told with the BAD text, which also names the religion.
  bool const good = religion == PlayerReligion();
  CText text = Key(CString(good ? "RELIGION_CHANGE_PROVINCE_GOOD" : "RELIGION_CHANGE_PROVINCE_BAD"));
  text.Set("DATE", m_Date.GetLongQRVString());
  text.Set("PROVINCE", ProvinceName(m_nProvince));
  if (!good)
    text.Set("RELIGION", religion->GetName());
  return FinishText(text);
}

// Picks one of four texts from two questions about the player's present religion: is its group
// "christian", and is it still the one adopted here. Yes and yes gives bg_rel1, christian but
// since changed bg_rel2, not christian but the same bg_rel3, neither bg_rel4. Without a player
// religion both answers are no, so bg_rel4 is used.
CString CBackEndReligion::GetString(CString const& monarchName, CString const& rulerTitle) const
{
  CReligion const* current = PlayerReligion();
  bool const christian = current != nullptr && current->GetGroup() != nullptr &&
                         current->GetGroup()->GetKey() == CString("christian");
  // The record holds a name rather than an index, so the match is on the religion's name.
  bool const same = current != nullptr && current->GetName() == m_NewReligion;
  int const year = m_Date.GetYear();
  if (christian && same)
  {
    CText text = Key(CString("bg_rel1"));
    text.Set("YEAR", year);
    text.Set("MONARCHNAME", monarchName);
    text.Set("RELIGION", m_NewReligion);
    return FinishText(text);
  }
  if (!christian && same)
  {
    CText text = Key(CString("bg_rel3"));
    text.Set("MONARCHNAME", monarchName);
    text.Set("MONRACHTITLE", rulerTitle);
    text.Set("YEAR", year);
    text.Set("RELIGION", m_NewReligion);
    return FinishText(text);
  }
  CText text = Key(CString(christian ? "bg_rel2" : "bg_rel4"));
  text.Set("YEAR", year);
  text.Set("MONRACHTITLE", rulerTitle);
  text.Set("MONARCHNAME", monarchName);
  text.Set("RELIGION", m_NewReligion);
  return FinishText(text);
}

CString SBEGovernmentChange::GetString(CString const& monarchName, CString const&) const
{
  CText text = Key(CString("bg_new_gov"));
  text.Set("GOVERNMENT", m_NewGovernment);
  text.Set("MONARCHNAME", monarchName);
  text.Set("ADJECTIVE2", Numbered("bg_da_1_", 2));
  return FinishText(text);
}

CString SBEAddCulture::GetString() const
{
  CText text = Key(CString("bg_new_culture"));
  text.Set("CULTURE", m_Culture);
  return FinishText(text);
}

CString SBERemoveCulture::GetString() const
{
  CText text = Key(CString("bg_lost_culture"));
  text.Set("CULTURE", m_Culture);
  return FinishText(text);
}

CString SBEMoveCapital::GetString(CString const& monarchName, CString const&) const
{
  CText text = Key(CString("bg_move_capital"));
  text.Set("PROVINCE", ProvinceName(m_nNewCapital));
  text.Set("MONARCHNAME", monarchName);
  return FinishText(text);
}

// Only a record that grants the status has a sentence; one that takes it away returns an empty
// string.
CString SBEElector::GetString(CString const&, CString const&) const
{
  if (!m_bElector)
    return CString();
  CText text = Key(CString("bg_elector"));
  text.Set("YEAR", m_Date.GetYear());
  text.Set("COUNTRY", PlayerName());
  return FinishText(text);
}

CString SBEEmperor::GetString(CString const& monarchName, CString const& rulerTitle) const
{
  CText text = Key(CString("bg_emperor"));
  text.Set("YEAR", m_Date.GetYear());
  text.Set("MONARCHNAME", monarchName);
  text.Set("MONRACHTITLE", rulerTitle);
  return FinishText(text);
}

// The sign of the value chooses the side of the slider and its distance from zero chooses the
// group of adjectives. A value of -2 takes the left name and a "bg_slider_2_" adjective; 4 takes
// the right name and "bg_slider_3_". Zero counts as a small move to the right.
CString SBEPolicy::GetString(CString const& monarchName, CString const& rulerTitle) const
{
  CPolicyDataBase const* policies = (CPolicyDataBase::HasInstance() ? CPolicyDataBase::AccessInstance() : nullptr);
  CPolicyDefinition const* policy = policies != nullptr ? policies->GetPolicyChecked(m_nPolicy) : nullptr;
  if (policy == nullptr)
    return CString();
  CSimpleRandom random;
  // Value, policy and name length fix the adjective, so the same move reads the same each time. A
  // negative sum is fine as a seed, since the cast to unsigned wraps by definition.
  random.Seed(static_cast<unsigned int>(m_nValue + m_nPolicy + monarchName.GetSize()));
  char const* size = "bg_slider_3_";
  // The narrow range must be tested first, because the wider one below also contains it.
  if (m_nValue >= -1 && m_nValue <= 1)
    size = "bg_slider_1_";
  else if (m_nValue >= -3 && m_nValue <= 3)
    size = "bg_slider_2_";
  CText text = Key(CString("bg_slider_1"));
  text.Set("MONARCHTITLE", rulerTitle);
  text.Set("MONARCHNAME", monarchName);
  text.Set("ADJECTIVE", Numbered(size, random.GetInteger() % 3 + 1));
  text.Set("SLIDERNAME", m_nValue < 0 ? policy->GetLeftName() : policy->GetRightName());
  return FinishText(text);
}

// Sets nothing despite its name: it returns the sentences on gained and lost provinces, and an
// empty string when both lists are empty. It reads m_MonarchName and m_bFemale, which GetString
// must have stored beforehand.
CString CBackEndData::SetProvinceList() const
{
  CString sentences;
  if (!m_ProvincesGained.IsEmpty())
  {
    CText text = Key(CString("bg_pl_2"));
    text.Set("MONARCHNAME", m_MonarchName);
    text.Set("PROVINCE", CCountry::GetProvinceList(m_ProvincesGained));
    text.Set("GAINED", GetLocalisedText(CString("bg_pl_gained")));
    sentences += FinishText(text);
  }
  if (!m_ProvincesLost.IsEmpty())
  {
    CText text = Key(CString("bg_pl_1"));
    text.Set("PRONOUN", PronounOf(m_bFemale));
    text.Set("PROVINCE", CCountry::GetProvinceList(m_ProvincesLost));
    text.Set("GAINED", GetLocalisedText(CString("bg_pl_lost")));
    sentences += FinishText(text);
  }
  return sentences;
}

// Two sources of chance are at work. ChronicleRand picks the sentence, so that can differ between
// calls, while the adjectives come from a generator seeded with the name's length and are fixed
// for a given name and sentence.
CString CBackEndData::GetIdleStringBG(CString const& monarchName, bool isFemale) const
{
  CSimpleRandom random;
  random.Seed(static_cast<unsigned int>(monarchName.GetSize()));
  if (ChronicleRand() % 2 == 1)
  {
    CText text = Key(CString("bg_idle_1"));
    text.Set("MONARCHNAME", monarchName);
    text.Set("ADJECTIVE1", Numbered("bg_idle_afj_1_", random.GetInteger() % 5 + 1));
    return FinishText(text);
  }
  CText text = Key(CString("bg_idle_2"));
  text.Set("MONARCHNAME", monarchName);
  text.Set("ADJECTIVE2", Numbered("bg_idle_afj_2_", random.GetInteger() % 5 + 1));
  text.Set("ADJECTIVE3", Numbered("bg_idle_afj_3_", random.GetInteger() % 5 + 1));
  text.Set("PRONOUN2", PronounOf(isFemale));
  return FinishText(text);
}

// Not const, because it stores name, title and gender for SetProvinceList before writing. The
// order of the sections below is the order in the paragraph, and each section tells its records in
// stored order.
CString CBackEndData::GetString(CString const& monarchName, CString const& rulerTitle, bool isFemale, bool isRegent)
{
  CString name = monarchName;
  CString title = rulerTitle;
  if (isRegent)
  {
    // A regent has no title, so the sentences get an empty one.
    title = CString();
    // The stored name is wrapped in one character on each side; a shorter one is kept whole.
    if (name.GetSize() >= 2)
      name = name.GetSubstring(1, name.GetSize() - 1);
  }
  m_MonarchName = name;
  m_RulerTitle = title;
  m_bFemale = isFemale;

  CString paragraph;
  // Variants are numbered from 1, so 0 leaves the first war free to take any of them. The value is
  // passed from war to war within this call only.
  int lastVariant = 0;
  for (std::size_t i = 0; i < m_Wars.size() && i < SECTION_LIMIT; ++i)
    Append(paragraph, m_Wars[i].GetString(name, title, lastVariant));
  AppendSection(paragraph, m_Buildings, name, title);
  AppendSection(paragraph, m_ProvinceReligions, name, title);
  AppendSection(paragraph, m_Religions, name, title);
  // Only the latest change of government is told, however many were recorded.
  if (!m_Governments.empty())
    Append(paragraph, m_Governments.back().GetString(name, title));
  for (std::size_t i = 0; i < m_AddedCultures.size() && i < SECTION_LIMIT; ++i)
    Append(paragraph, m_AddedCultures[i].GetString());
  for (std::size_t i = 0; i < m_RemovedCultures.size() && i < SECTION_LIMIT; ++i)
    Append(paragraph, m_RemovedCultures[i].GetString());
  AppendSection(paragraph, m_Capitals, name, title);
  AppendSection(paragraph, m_Electors, name, title);
  // Here the earliest record is told, in contrast to governments, where it is the last.
  if (!m_Emperors.empty())
    Append(paragraph, m_Emperors.front().GetString(name, title));
  AppendSection(paragraph, m_Policies, name, title);
  for (std::size_t i = 0; i < m_Ideas.size() && i < SECTION_LIMIT; ++i)
    Append(paragraph, CString("We have a new idea") + m_Ideas[i].m_Idea);
  paragraph += SetProvinceList();
  // Append leaves a blank even after an empty sentence, so a paragraph with nothing told may hold
  // a single space. A plain test for emptiness would miss that and drop the idle sentence.
  if (paragraph.IsSpaceOnly())
    paragraph += isRegent ? GetLocalisedText(CString("bg_regent")) : GetIdleStringBG(name, isFemale);
  paragraph += CString("  \n");
  paragraph += CString("  \n");
  return paragraph;
}
