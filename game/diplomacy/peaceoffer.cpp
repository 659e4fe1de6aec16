// Peace terms: their saved form, who gives and takes, their price, what they may hold and
// their description.
#include "game/diplomacy/peaceoffer.h"

#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Reads the war from a's relation towards b. The result is null when a has no country, when the
// two have no relation, or when they are at peace, so callers must test it.
CWar* WarBetween(CCountryTag const& a, CCountryTag const& b)
{
  CCountry* country = State().GetCountry(a);
  CDiplomacyStatus* status = country != nullptr ? country->GetRelation(b) : nullptr;
  return status != nullptr ? status->GetWar() : nullptr;
}

// A tag without a country falls back to its letters, so a description still names someone.
CString NameOf(CCountryTag const& tag)
{
  CCountry const* country = State().GetCountry(tag);
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}

// 2 x the war values of the giver's provinces that pass the test.
template <class Test>
int TwiceTheWarValues(CCountryTag const& giver, Test test)
{
  // A giver without a country prices at 0, and province ids that lead nowhere are passed over.
  // Passing war values 3 and 5 give 2 x 8 = 16.
  CCountry* country = State().GetCountry(giver);
  if (country == nullptr)
    return 0;
  int sum = 0;
  for (int id : country->GetOwnedProvinces())
    if (CProvince const* province = State().GetProvince(id); province != nullptr && test(*province))
      sum += province->GetWarValue();
  return 2 * sum;
}

// ReadMember compares with KW_yes, so any other saved word reads back as false.
void WriteFlag(CWriter& writer, int key, bool value)
{
  writer.WriteTokenValue(key, value ? KW_yes : KW_no);
}

// The file and line given to the text are those of this helper, whichever method asked for it.
CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

CString Render(CText const& text)
{
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}
} // namespace

// The target keeps its own givers and takers, and a copy-constructed offer starts with none. Call
// SetGiversAndTakers on a copy before pricing it or asking for a province's taker. A new term has
// to be added here and also in HasSameTerms, WriteMembers, ReadMember and IsWhitePeace.
CPeaceOffer& CPeaceOffer::operator=(CPeaceOffer const& other)
{
  if (this == &other)
    return *this;
  m_bDemanding = other.m_bDemanding;
  m_bAnnex = other.m_bAnnex;
  m_bBetter = other.m_bBetter;
  m_nGold = other.m_nGold;
  m_bForceConversion = other.m_bForceConversion;
  m_bBecomeVassal = other.m_bBecomeVassal;
  m_bUnion = other.m_bUnion;
  m_Provinces = other.m_Provinces;
  m_CoreClaims = other.m_CoreClaims;
  m_VassalsToCancel = other.m_VassalsToCancel;
  m_CountriesToRelease = other.m_CountriesToRelease;
  return *this;
}

// Order counts: provinces A, B and B, A are different terms. Provinces compare by pointer, and the
// better flag is part of the comparison, so both sides of an exchange must carry the same value of
// it.
bool CPeaceOffer::HasSameTerms(CPeaceOffer const& other) const
{
  auto const same = [](auto const& one, auto const& two) {
    // Equal sizes are what keeps the second iterator inside its list, since the loop tests only
    // the end of the first.
    if (one.GetSize() != two.GetSize())
      return false;
    auto it = two.begin();
    for (auto const& item : one)
    {
      if (!(item == *it))
        return false;
      ++it;
    }
    return true;
  };
  return m_bDemanding == other.m_bDemanding && m_bAnnex == other.m_bAnnex && m_bBetter == other.m_bBetter &&
         m_nGold == other.m_nGold && m_bForceConversion == other.m_bForceConversion &&
         m_bBecomeVassal == other.m_bBecomeVassal && m_bUnion == other.m_bUnion &&
         same(m_Provinces, other.m_Provinces) && same(m_CoreClaims, other.m_CoreClaims) &&
         same(m_VassalsToCancel, other.m_VassalsToCancel) && same(m_CountriesToRelease, other.m_CountriesToRelease);
}

// ---- saved form

void CPeaceOffer::WriteMembers(CWriter& writer)
{
  // Flags and gold are written even at their defaults.
  WriteFlag(writer, KW_demand, m_bDemanding);
  WriteFlag(writer, KW_annex, m_bAnnex);
  WriteFlag(writer, KW_better, m_bBetter);
  WriteFlag(writer, KW_religion, m_bForceConversion);
  WriteFlag(writer, KW_vassal, m_bBecomeVassal);
  WriteFlag(writer, KW_union, m_bUnion);
  writer.Write(KW_treasury, m_nGold);
  // Each list entry gets a key of its own. ReadMember appends in the order read, so list order
  // survives saving, as HasSameTerms requires.
  for (CProvince const* province : m_Provinces)
    writer.Write(KW_province, province->GetID());
  for (CProvince const* province : m_CoreClaims)
    writer.Write(KW_core, province->GetID());
  for (CCountryTag const& tag : m_VassalsToCancel)
    writer.Write(KW_releasevassal, CString(tag.GetTag()));
  for (CCountryTag const& tag : m_CountriesToRelease)
    writer.Write(KW_country, CString(tag.GetTag()));
}

// Flags and gold are overwritten but list entries are appended, so reading into an offer that
// already holds terms adds to its lists.
void CPeaceOffer::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_demand: m_bDemanding = reader.GetValue().Match(KW_yes); return;
  case KW_annex: m_bAnnex = reader.GetValue().Match(KW_yes); return;
  case KW_better: m_bBetter = reader.GetValue().Match(KW_yes); return;
  case KW_religion: m_bForceConversion = reader.GetValue().Match(KW_yes); return;
  case KW_vassal: m_bBecomeVassal = reader.GetValue().Match(KW_yes); return;
  case KW_union: m_bUnion = reader.GetValue().Match(KW_yes); return;
  case KW_treasury:
  {
    int gold = 0;
    reader.Read(gold);
    SetGold(gold);  // a negative amount would pay the taker's gold to the giver
    return;
  }
  case KW_province:
  case KW_core:
  {
    int id = 0;
    reader.Read(id);
    CProvince* province = id > 0 ? State().GetProvince(id) : nullptr;
    // Returning here keeps null pointers out of both lists; the pricing, the writing and the
    // execution dereference their entries without a test.
    if (province == nullptr)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Peace terms name no province " << id << " in " << reader.GetFileName()
                                         << "; the term is dropped" << std::endl;
      return;
    }
    (token == KW_province ? m_Provinces : m_CoreClaims).Append(province);
    return;
  }
  case KW_releasevassal:
  case KW_country:
  {
    CString letters;
    reader.Read(letters);
    // Whether the giver can really free or release this tag is not decided here.
    // CRequestPeaceAction::ExecuteAccepted compares it with the eligible lists when the peace is
    // carried out.
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(letters);
    (token == KW_releasevassal ? m_VassalsToCancel : m_CountriesToRelease).Append(tag);
    return;
  }
  default: reader.SkipToken(); return;
  }
}

// ---- derived

bool CPeaceOffer::IsWhitePeace() const
{
  // The demanding and better flags are not terms, so a demand that asks for nothing is still a
  // white peace. An annexation is not one, although it adds nothing to the peace score.
  return !m_bForceConversion && m_nGold <= 0 && !m_bBecomeVassal && !m_bUnion && m_Provinces.IsEmpty() &&
         m_CoreClaims.IsEmpty() && m_VassalsToCancel.IsEmpty() && m_CountriesToRelease.IsEmpty() && !m_bAnnex;
}

// Turns requester and enemy into taker and giver by the demanding flag, then widens each to its
// whole side if it heads that side's list. Example: attackers A, C and defenders B, D; A demands
// from D. The takers become A and C, but the only giver is D, who does not lead. If A offered
// instead, D would take and both A and C would give.
void CPeaceOffer::SetGiversAndTakers(CCountryTag const& first, CCountryTag const& second)
{
  // Cleared before the war is looked up, so two countries without a war end with both lists empty
  // and repeated calls do not pile up.
  m_Givers.RemoveAll();
  m_Takers.RemoveAll();
  CCountryTag const taker = m_bDemanding ? first : second;
  CCountryTag const giver = m_bDemanding ? second : first;
  CWar const* war = WarBetween(taker, giver);
  if (war == nullptr)
    return;
  // Only the taker's side is asked for; the giver is taken to stand on the opposite one.
  bool const attacks = war->IsAttacker(taker);
  CCountryList const& takerSide = attacks ? war->GetAttackers() : war->GetDefenders();
  CCountryList const& giverSide = attacks ? war->GetDefenders() : war->GetAttackers();
  if (!takerSide.IsEmpty() && takerSide.GetHeadData() == taker)
    m_Takers = takerSide;
  else
    m_Takers.Append(taker);
  if (!giverSide.IsEmpty() && giverSide.GetHeadData() == giver)
    m_Givers = giverSide;
  else
    m_Givers.Append(giver);
}

// A taker that already controls the province comes first, then the leading taker if it has a core
// there, then the next taker in list order with a core, and last the leading taker without any
// claim.
CCountryTag CPeaceOffer::GetProvinceTaker(CProvince const* province) const
{
  // Without takers there is no head to read, so a default tag is returned.
  if (m_Takers.IsEmpty())
    return CCountryTag();
  if (m_Takers.Contains(province->GetController()))
    return province->GetController();
  CCountryTag const& first = m_Takers.GetHeadData();
  if (province->IsCore(first))
    return first;
  for (CCountryTag const& taker : m_Takers)
    if (province->IsCore(taker))
      return taker;
  return first;
}

// Counts every province the country owns, its capital included: war values 3, 5 and 2 cost 20.
int CPeaceOffer::GetVassalCost(CCountryTag const& country) const
{
  return TwiceTheWarValues(country, [](CProvince const&) { return true; });
}

// Only provinces the giver owns count, so cores of the released country in other hands cost
// nothing.
int CPeaceOffer::GetReleaseCost(CCountryTag const& giver, CCountryTag const& released) const
{
  return TwiceTheWarValues(giver, [&released](CProvince const& province) { return province.IsCore(released); });
}

// SetGiversAndTakers must have run for this war: with no givers, vassalisation and released
// countries are priced at 0. Example: conversion 50, one cancelled vassal 20 and 60 gold 2 make
// 72.
int CPeaceOffer::GetPeaceScore() const
{
  int score = 0;
  if (m_bForceConversion)
    score += 50;
  if (m_bBecomeVassal && !m_Givers.IsEmpty())
    score += GetVassalCost(m_Givers.GetHeadData());
  if (m_bUnion)
    score += 40;
  // A province still held by its owner costs twice as much as one held by someone else: at war
  // value 3, 12 against 6.
  for (CProvince const* province : m_Provinces)
    score += (province->GetController() == province->GetOwner() ? 4 : 2) * province->GetWarValue();
  // Whole-number division: a core of war value 5 costs 2, and one of value 1 costs nothing.
  for (CProvince const* province : m_CoreClaims)
    score += province->GetWarValue() / 2;
  score += 20 * m_VassalsToCancel.GetSize();
  // Only the leading giver's provinces are priced. A province that is a core of two released
  // countries is counted for both.
  if (!m_Givers.IsEmpty())
    for (CCountryTag const& released : m_CountriesToRelease)
      score += GetReleaseCost(m_Givers.GetHeadData(), released);
  if (m_nGold > 0)
  {
    // Gold counts one point for each full 25, but terms with gold never price below 1. A mere 10
    // gold would otherwise score 0, which the computer's answer treats like a white peace.
    score += m_nGold / 25;
    if (score < 1)
      score = 1;
  }
  return score;
}

// Sets the flag that makes a refusal costly: Execute lowers the stability of a recipient who
// declines better terms. The price relies on the givers derived by an earlier SetGiversAndTakers,
// which is not called here.
void CPeaceOffer::DetermineBetter(CCountryTag const& first, CCountryTag const& second)
{
  // Reset first, so an old result does not outlive changed terms.
  m_bBetter = false;
  if (!m_bDemanding || IsWhitePeace())
    return;
  CWar const* war = WarBetween(first, second);
  if (war == nullptr)
    return;
  // The terms must lie more than 40 points under the war score. At war score 70 the margin is 30:
  // terms priced 29 are better, terms priced 30 are not. A war score of 40 or less never
  // qualifies.
  int const margin = war->GetWarScore(first, second) - 40;
  m_bBetter = margin > 0 && margin > GetPeaceScore();
}

// ---- what the terms may hold

void CPeaceOffer::BuildEligibleProvinces(CCountryTag const& first, CCountryTag const& second,
                                         CList<CProvince*>& list)
{
  // Entries are appended to the caller's list, which is not emptied first; the other three
  // builders do the same.
  SetGiversAndTakers(first, second);
  for (CCountryTag const& giver : m_Givers)
  {
    CCountry* country = State().GetCountry(giver);
    if (country == nullptr)
      continue;
    for (int id : country->GetOwnedProvinces())
    {
      CProvince* province = State().GetProvince(id);
      // A giver's capital is never on offer.
      if (province == nullptr || country->GetCapital() == id)
        continue;
      // A core of a country these terms already release is held back, so that the same land is not
      // both ceded and released.
      bool released = false;
      for (CCountryTag const& tag : m_CountriesToRelease)
        released = released || province->IsCore(tag);
      if (released)
        continue;
      CCountryTag const& controller = province->GetController();
      bool coreOfTaker = false;
      for (CCountryTag const& taker : m_Takers)
        coreOfTaker = coreOfTaker || province->IsCore(taker);
      // Land occupied by a taker qualifies without any claim. Unoccupied land needs a core of some
      // taker and must be held by its owner or by the tag REB; when another country holds it, even
      // a core does not help.
      if (m_Takers.Contains(controller) ||
          (coreOfTaker && (controller == giver || std::string(controller.GetTag()) == "REB")))
        list.Append(province);
    }
  }
}

// Only the leading giver renounces cores. Provinces it owns itself are left out, while those owned
// by countries outside the war are included.
void CPeaceOffer::BuildEligibleCores(CCountryTag const& first, CCountryTag const& second, CList<CProvince*>& list)
{
  SetGiversAndTakers(first, second);
  if (m_Givers.IsEmpty())
    return;
  CCountryTag const& giver = m_Givers.GetHeadData();
  CCountry* country = State().GetCountry(giver);
  if (country == nullptr)
    return;
  for (int id : country->GetCoreProvinces())
    if (CProvince* province = State().GetProvince(id); province != nullptr && province->GetOwner() != giver)
      list.Append(province);
}

void CPeaceOffer::BuildEligibleVassals(CCountryTag const& first, CCountryTag const& second, CCountryList& list)
{
  SetGiversAndTakers(first, second);
  if (m_Givers.IsEmpty())
    return;
  CCountry* giver = State().GetCountry(m_Givers.GetHeadData());
  if (giver == nullptr)
    return;
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  // Index 0 is the tag of no country, so the search starts at 1.
  for (int index = 1; index < database->GetNumberOfCountries(); ++index)
  {
    CCountryTag const tag = database->IDToTag(index);
    // The relation is read from the giver's side, so the test finds countries bound to the giver,
    // not the giver's own overlord.
    CDiplomacyStatus const* status = giver->GetRelation(tag);
    if (status != nullptr && status->IsLeadingVassal())
      list.Append(tag);
  }
}

// A candidate qualifies through a single core province that the terms do not already cede and that
// the giver or a taker controls. Control decides here, not ownership; ExecuteAccepted looks at
// ownership when it gathers the land.
void CPeaceOffer::BuildEligibleNations(CCountryTag const& first, CCountryTag const& second, CCountryList& list)
{
  SetGiversAndTakers(first, second);
  if (m_Givers.IsEmpty())
    return;
  CCountryTag const& giver = m_Givers.GetHeadData();
  CCountry* country = State().GetCountry(giver);
  if (country == nullptr)
    return;
  for (CCountryTag const& candidate : country->GetPossibleVassals())
  {
    // Also skips tags the caller had in the list beforehand.
    if (list.Contains(candidate))
      continue;
    CCountry* released = State().GetCountry(candidate);
    if (released == nullptr)
      continue;
    for (int id : released->GetCoreProvinces())
    {
      CProvince* province = State().GetProvince(id);
      if (province == nullptr || m_Provinces.Contains(province))
        continue;
      CCountryTag const& controller = province->GetController();
      if (controller == giver || m_Takers.Contains(controller))
      {
        list.Append(candidate);
        // One province is enough; going on would append the candidate again.
        break;
      }
    }
  }
}

// ---- description

CString CPeaceOffer::CreateDescription(CCountryTag const& first, CCountryTag const& second) const
{
  CCountryTag const& player = State().GetPlayer();
  // Annexation hides all other terms. The index test matters when there is no player: a party tag
  // of index 0 would otherwise match and give the player's own wording.
  if (m_bAnnex)
    return Render(Text(first == player && player.GetIndex() != 0    ? "WEANNEX"
                       : second == player && player.GetIndex() != 0 ? "ANNEX"
                                                                    : "OTHERANNEX"));
  if (IsWhitePeace())
    return Render(Text("WHITE_PEACE"));
  // The clauses name second as the one who gives, whatever the demanding flag says. Callers
  // therefore pass the taker first, as Execute does with winner and loser.
  CString const who = NameOf(second);
  CCountry const* firstCountry = State().GetCountry(first);
  CString description;
  // Clauses are joined by a trailing blank. Gold goes without one because it is the last clause; a
  // new clause after it would need the blank.
  auto clause = [&description](CText const& text, bool blank) {
    description += Render(text);
    if (blank)
      description += " ";
  };
  if (m_bForceConversion)
  {
    CText text = Text("CONVERT_RELIGION");
    text.Set("WHO", who);
    CReligion const* religion = firstCountry != nullptr ? firstCountry->GetReligion() : nullptr;
    text.Set("RELIGION", religion != nullptr ? religion->GetName() : CString());
    clause(text, true);
  }
  if (m_bBecomeVassal)
  {
    CText text = Text("BECOME_VASSAL");
    text.Set("WHO", who);
    clause(text, true);
  }
  CWar const* war = WarBetween(first, second);
  // The country to be united is known only from the war, so without a war this clause is left out.
  if (m_bUnion && war != nullptr)
  {
    CText text = Text("BECOME_UNION");
    text.Set("SECOND", NameOf(war->GetSuccessionTarget()));
    text.Set("FIRST", NameOf(first));
    CMonarch const* monarch = firstCountry != nullptr ? firstCountry->GetCurrentMonarch() : nullptr;
    CGovernment const* government = firstCountry != nullptr ? firstCountry->GetGovernment() : nullptr;
    text.Set("NAME", monarch != nullptr ? monarch->GetName() : CString());
    text.Set("RULER", government != nullptr ? government->GetRulerTitle(monarch != nullptr && monarch->IsFemale())
                                            : CString());
    clause(text, true);
  }
  auto listClause = [&](char const* key, CString const& what) {
    CText text = Text(key);
    text.Set("WHO", who);
    text.Set("WHAT", what);
    clause(text, true);
  };
  if (!m_Provinces.IsEmpty())
    listClause("SECEDE_PROVINCES", CCountry::GetProvinceList(m_Provinces));
  if (!m_CoreClaims.IsEmpty())
    listClause("CORE_GIVEUP", CCountry::GetProvinceList(m_CoreClaims));
  if (!m_VassalsToCancel.IsEmpty())
    listClause("VASSAL_GIVEUP", CCountry::GetCountryList(m_VassalsToCancel, CList<CCountryTag>()));
  if (!m_CountriesToRelease.IsEmpty())
    listClause("COUNTRY_RELEASE", CCountry::GetCountryList(m_CountriesToRelease, CList<CCountryTag>()));
  if (m_nGold > 0)
  {
    CText text = Text("PAY_CASH");
    text.Set("WHO", who);
    text.Set("WHAT", m_nGold);
    clause(text, false);
  }
  return description;
}
