/*
 * Turns the statements of a country's history into change objects that can be carried out, taken
 * back and written out again. CCountryHistory sorts the keys into dated blocks and plain
 * statements, and the entry's ReadMember builds the matching change for the latter and adds it to
 * the history. Many changes note the present value when run forward and restore it when run
 * backward, so a backward run relies on the forward run before it. Names that are not found are
 * logged and replaced by null objects, which keeps later use free of null checks.
 */
#include "game/country/countryhistory.h"

#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/rules/culture.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"

namespace
{
// A missing game state counts as not started, so CMonarchChange then takes its reversible path.
bool GameHasStarted()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->HasGameStarted();
}

// Only reports. The callers go on with a null object, and the change is still added to the
// history.
void LogUnknownName(char const* what, CString const& name, CCountry const& country)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << what << name << " in " << country.GetName() << std::endl;
}

CString ValueText(CToken& value)
{
  CString text;
  value.ReadValue(text);
  return text;
}

// Swaps a null pointer for the type's null object, so that Write and Execute can use the member
// without a check.
template <class T>
T const* OrNull(T const* entry, T const* null)
{
  return entry != nullptr ? entry : null;
}

// Reads the value of the statement as a name and fills the change through its token setter.
template <class Change>
Change* ReadNamed(CReader& reader, Change* change)
{
  change->AssignMember(reader.GetValue());
  return change;
}
} // namespace

// ---- the entry and the top level

int CCountryHistoryEntry::GetToken() const
{
  return KW_country;
}

// The children write their own keys, in the order in which the entry holds them.
void CCountryHistoryEntry::WriteMembers(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
    child->Write(writer);
}

// Builds one change per statement and adds it at the end. Nothing is applied to the country here;
// that is left to the change's Execute. Keys without a fixed keyword are looked up by name in the
// databases.
void CCountryHistoryEntry::ReadMember(CReader& reader, int token)
{
  CHistoryEntry* change = nullptr;
  switch (token)
  {
  case KW_primary_culture: change = ReadNamed(reader, new CCountryPrimaryCultureChange(m_Country)); break;
  case KW_add_accepted_culture: change = ReadNamed(reader, new CCountryAddCultureChange(m_Country)); break;
  case KW_remove_accepted_culture: change = ReadNamed(reader, new CCountryRemCultureChange(m_Country)); break;
  case KW_religion: change = ReadNamed(reader, new CCountryReligionChange(m_Country)); break;
  case KW_government: change = ReadNamed(reader, new CGovernmentChange(m_Country)); break;
  case KW_technology_group: change = ReadNamed(reader, new CTechGroupChange(m_Country)); break;
  case KW_capital:
  {
    int id = 0;
    reader.Read(id);
    CCountryCapitalChange* capital = new CCountryCapitalChange(m_Country);
    capital->AssignProvince(id);
    change = capital;
    break;
  }
  case KW_monarch:
  {
    CMonarchChange* monarch = new CMonarchChange(m_Country);
    monarch->ReadMonarch(reader);
    change = monarch;
    break;
  }
  case KW_leader:
  {
    CLeaderChange* leader = new CLeaderChange(m_Country);
    leader->ReadLeader(reader);
    change = leader;
    break;
  }
  case KW_union:
  {
    int number = 0;
    reader.Read(number);
    CUnionMonarchChange* union_ = new CUnionMonarchChange(m_Country);
    // The history holds just the number, so the monarch type is put back here to make a full
    // identity; CUnionMonarchChange::Write gives out the number alone again.
    union_->AssignMember(CID(CMonarch::ID_TYPE, static_cast<uint32_t>(number)));
    change = union_;
    break;
  }
  case KW_elector:
  {
    CElectorChange* elector = new CElectorChange(m_Country);
    elector->AssignMember(reader.GetValue().Match(KW_yes));
    change = elector;
    break;
  }
  case KW_emperor:
    reader.SkipToken();  // the value is not read: the key alone makes the country emperor
    change = new CEmperorChange(m_Country);
    break;
  case KW_revolution_target:
    reader.SkipToken();
    change = new CRevolutionTargetChange(m_Country);
    break;
  case KW_set_country_flag:
  case KW_clr_country_flag:
  {
    CString name;
    reader.Read(name);
    // One class serves both keywords; the second argument is true for the clearing one and turns
    // the effect round.
    CAddCountryFlagChange* flag = new CAddCountryFlagChange(m_Country, token == KW_clr_country_flag);
    flag->AssignMember(name);
    change = flag;
    break;
  }
  default:
  {
    // The lookups run in a fixed order, policies, ideas, then technology tables, so a name known
    // to more than one of them is taken by the first. An unknown key leaves through the return and
    // adds nothing.
    CString const key = reader.GetKey().GetString();
    if (CPolicyDefinition const* policy = CPolicyDataBase::AccessInstance()->GetPolicy(key))
    {
      int position = 0;
      reader.Read(position);
      CPolicyChange* policyChange = new CPolicyChange(m_Country, policy);
      policyChange->AssignMember(position);
      change = policyChange;
    }
    else if (CIdea const* idea = CIdeaDataBase::AccessInstance()->GetIdea(key))
    {
      CIdeaChange* ideaChange = new CIdeaChange(m_Country, idea);
      ideaChange->AssignMember(reader.GetValue().Match(KW_yes));
      reader.SkipToken();
      change = ideaChange;
    }
    else if (CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable(key))
    {
      int level = 0;
      reader.Read(level);
      CTechnologyChange* technology = new CTechnologyChange(m_Country, table);
      technology->AssignMember(level);
      change = technology;
    }
    else
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << key << "'<==  for Country"
                                         << reader.GetFileName() << std::endl;
      // A block value goes whole, so that its statements are not read as the history's own.
      reader.SkipToken();
      return;
    }
    break;
  }
  }
  AddHistory(change);
}

// Decides by the key whether a dated block or a plain statement follows. A date begins with its
// year, so atoi gives a number other than zero for 1444.11.11 and zero for a word such as capital,
// which goes to the entry's own reader.
void CCountryHistory::ReadMember(CReader& reader, int token)
{
  char const* key = reader.GetKey().GetString();
  if (std::atoi(key) == 0)
  {
    CCountryHistoryEntry::ReadMember(reader, token);
    return;
  }
  CQRVDate date;
  // A key that looks like a date but lies outside the range is logged and adds no block.
  if (!date.SetFromStringInRange(CString(key)))
  {
    LogDateOutOfRange(reader);
    return;
  }
  // The block is an entry for the same country, so its statements pass through the same switch as
  // those of the top level.
  CCountryHistoryEntry* block = new CCountryHistoryEntry(m_Country);
  reader.Read(*block);
  SetJustOurDate(date);
  AddHistory(block);
}

void CCountryHistory::WriteMembers(CWriter& writer)
{
  WriteTopLevel(writer);
}

// ---- cultures and religion

CCountryPrimaryCultureChange::CCountryPrimaryCultureChange(CCountry& country)
    : CCountryHistoryEntry(country), m_pNew(CNullCulture::GetNullCulture()), m_pPrevious(CNullCulture::GetNullCulture())
{
}

// Keeps m_pNew from being null, which Write depends on when it asks the culture for its token.
void CCountryPrimaryCultureChange::AssignCulture(CCulture const* culture)
{
  m_pNew = OrNull<CCulture>(culture, CNullCulture::GetNullCulture());
}

// An unknown name is not dropped: the change stays in the history with the null culture, and
// running it sets that culture.
void CCountryPrimaryCultureChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CCulture const* culture = CCultureDataBase::AccessInstance()->GetCulture(name);
  if (culture == nullptr)
    LogUnknownName("Unknown primary culture ", name, m_Country);
  AssignCulture(culture);
}

int CCountryPrimaryCultureChange::GetToken() const { return KW_primary_culture; }

// Two changes of this kind share a key, and MatchValue compares their new cultures to tell an
// equal value from a different one.
CHistoryEntry::EKeyMatch CCountryPrimaryCultureChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CCountryPrimaryCultureChange::m_pNew, *this);
}

void CCountryPrimaryCultureChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_primary_culture, m_pNew->GetToken());
}

// The previous culture is read at the moment of the forward run, not when the history is loaded,
// because earlier changes may have altered it by then. Undoing a change that was never run would
// set the null culture from the constructor.
void CCountryPrimaryCultureChange::Execute(bool forward)
{
  if (forward)
  {
    m_pPrevious = m_Country.GetPrimaryCulture();
    m_Country.SetPrimaryCulture(m_pNew, false);
  }
  else
    m_Country.SetPrimaryCulture(m_pPrevious, false);
}

CCountryAddCultureChange::CCountryAddCultureChange(CCountry& country, bool remove)
    : CCountryHistoryEntry(country), m_pCulture(CNullCulture::GetNullCulture()), m_bRemove(remove)
{
}

void CCountryAddCultureChange::AssignCulture(CCulture const* culture)
{
  m_pCulture = OrNull<CCulture>(culture, CNullCulture::GetNullCulture());
}

void CCountryAddCultureChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CCulture const* culture = CCultureDataBase::AccessInstance()->GetCulture(name);
  if (culture == nullptr)
    LogUnknownName(m_bRemove ? "Unknown rem-culture " : "Unknown add-culture ", name, m_Country);
  AssignCulture(culture);
}

int CCountryAddCultureChange::GetToken() const
{
  return m_bRemove ? KW_remove_accepted_culture : KW_add_accepted_culture;
}

void CCountryAddCultureChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(GetToken(), m_pCulture->GetToken());
}

void CCountryAddCultureChange::Execute(bool forward)
{
  // Adding forward and undoing a removal both end in AddAcceptedCulture: for an add, true != false
  // holds; for a removal run backward, false != true holds. The other two cases remove. No earlier
  // state is kept, the undo is simply the opposite call.
  if (forward != m_bRemove)
    m_Country.AddAcceptedCulture(m_pCulture, false);
  else
    m_Country.RemAcceptedCulture(m_pCulture, false);
}

CCountryReligionChange::CCountryReligionChange(CCountry& country)
    : CCountryHistoryEntry(country), m_pNew(CNullReligion::GetNullReligion()), m_pPrevious(CNullReligion::GetNullReligion())
{
}

void CCountryReligionChange::AssignReligion(CReligion* religion)
{
  m_pNew = religion != nullptr ? religion : CNullReligion::GetNullReligion();
}

// As with cultures, an unknown name is logged and the null religion takes its place in the change.
void CCountryReligionChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CReligion* religion = CReligionDataBase::AccessInstance()->GetReligion(name);
  if (religion == nullptr)
    LogUnknownName("Unknown religion ", name, m_Country);
  AssignReligion(religion);
}

int CCountryReligionChange::GetToken() const { return KW_religion; }

CHistoryEntry::EKeyMatch CCountryReligionChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CCountryReligionChange::m_pNew, *this);
}

void CCountryReligionChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_religion, m_pNew->GetKeyword());
}

void CCountryReligionChange::Execute(bool forward)
{
  // The old religion has to be fetched before the new one is set, or the undo would restore the
  // new one.
  if (forward)
  {
    m_pPrevious = m_Country.GetReligion();
    m_Country.SetReligion(m_pNew, false);
  }
  else
    m_Country.SetReligion(m_pPrevious, false);
}

// ---- government, technology group, capital

CGovernmentChange::CGovernmentChange(CCountry& country)
    : CCountryHistoryEntry(country), m_pNew(CNullGovernment::GetNullGovernment()),
      m_pPrevious(CNullGovernment::GetNullGovernment())
{
}

// The overload for code that already has the government; the token overload resolves a name and
// ends here, so both share the replacement of null.
void CGovernmentChange::AssignMember(CGovernment const* government)
{
  m_pNew = OrNull<CGovernment>(government, CNullGovernment::GetNullGovernment());
}

void CGovernmentChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CGovernment const* government = CGovernmentDataBase::AccessInstance()->GetGovernment(name);
  if (government == nullptr)
    LogUnknownName("Unknown government ", name, m_Country);
  AssignMember(government);
}

int CGovernmentChange::GetToken() const { return KW_government; }

CHistoryEntry::EKeyMatch CGovernmentChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CGovernmentChange::m_pNew, *this);
}

void CGovernmentChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_government, m_pNew->GetToken());
}

// Takes back to whatever government the country had when the change ran forward, which need not be
// the one named by the preceding history entry.
void CGovernmentChange::Execute(bool forward)
{
  if (forward)
  {
    m_pPrevious = m_Country.GetGovernment();
    m_Country.SetGovernment(m_pNew, false);
  }
  else
    m_Country.SetGovernment(m_pPrevious, false);
}

CTechGroupChange::CTechGroupChange(CCountry& country)
    : CCountryHistoryEntry(country), m_pPrevious(CNullTechnologyGroup::GetNullTechnologyGroup()),
      m_pNew(CNullTechnologyGroup::GetNullTechnologyGroup())
{
}

void CTechGroupChange::AssignMember(CTechnologyGroup const* group)
{
  m_pNew = OrNull<CTechnologyGroup>(group, CNullTechnologyGroup::GetNullTechnologyGroup());
}

// Groups are found in the technology database, the same one that supplies the technology tables
// for the plain keys.
void CTechGroupChange::AssignMember(CToken& value)
{
  CString const name = ValueText(value);
  CTechnologyGroup const* group = CTechnologyDataBase::AccessInstance()->GetGroup(name);
  if (group == nullptr)
    LogUnknownName("Unknown tech-group ", name, m_Country);
  AssignMember(group);
}

int CTechGroupChange::GetToken() const { return KW_technology_group; }

CHistoryEntry::EKeyMatch CTechGroupChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CTechGroupChange::m_pNew, *this);
}

void CTechGroupChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_technology_group, m_pNew->GetKeyword());
}

void CTechGroupChange::Execute(bool forward)
{
  // The same record-then-set order as for the government: the previous group is valid only after a
  // forward run.
  if (forward)
  {
    m_pPrevious = m_Country.GetTechnologyGroup();
    m_Country.SetTechnologyGroup(m_pNew, false);
  }
  else
    m_Country.SetTechnologyGroup(m_pPrevious, false);
}

int CCountryCapitalChange::GetToken() const { return KW_capital; }

CHistoryEntry::EKeyMatch CCountryCapitalChange::MatchKey(CHistoryEntry const& older) const
{
  return MatchValue(older, &CCountryCapitalChange::m_nNew, *this);
}

void CCountryCapitalChange::Write(CWriter& writer)
{
  writer.Write(KW_capital, m_nNew);
}

// The capital is kept as a province number, so there is no null object here and no lookup when the
// history is read or written.
void CCountryCapitalChange::Execute(bool forward)
{
  if (forward)
  {
    m_nPrevious = m_Country.GetCapital();
    m_Country.SetCapital(m_nNew, false);
  }
  else
    m_Country.SetCapital(m_nPrevious, false);
}

// ---- rulers and leaders

CMonarchChange::CMonarchChange(CCountry& country)
    : CCountryHistoryEntry(country), m_pNew(CNullMonarch::GetNullMonarch()), m_pPrevious(CNullMonarch::GetNullMonarch())
{
}

// Frees the monarch only if it was read by ReadMonarch. One passed in through AssignMember, or the
// shared null monarch, belongs to someone else.
CMonarchChange::~CMonarchChange()
{
  if (m_bOwned)
    delete m_pNew;
}

// Releases a monarch the change owned before and takes the new one without ownership. Do not pass
// the monarch it already owns: that object is deleted before the pointer is stored.
void CMonarchChange::AssignMember(CMonarch* monarch)
{
  if (m_bOwned)
    delete m_pNew;
  m_bOwned = false;
  m_pNew = monarch != nullptr ? monarch : CNullMonarch::GetNullMonarch();
}

void CMonarchChange::ReadMonarch(CReader& reader)
{
  CMonarch* monarch = new CMonarch();
  reader.Read(*monarch);
  if (!monarch->IsCreated())
    monarch->SetHistoricalID();
  AssignMember(monarch);
  // Set after AssignMember, which clears the flag. Set earlier, it would make AssignMember delete
  // the pointer held until then, which after construction is the shared null monarch.
  m_bOwned = true;
}

int CMonarchChange::GetToken() const { return KW_monarch; }

void CMonarchChange::Write(CWriter& writer)
{
  if (m_pNew->IsValid())
    writer.Write(KW_monarch, *m_pNew);
}

// Works in two ways. Once the game has started, the new monarch is installed for good: nothing is
// recorded and a backward run does nothing. Before that, the change is fully reversible, and the
// backward part mirrors the forward one.
void CMonarchChange::Execute(bool forward)
{
  if (GameHasStarted())
  {
    if (!forward)
      return;
    m_Country.CreateNewMonarch(m_pNew);
    if (CLeader* leader = m_pNew->GetLeader())
      m_Country.AddLeader(leader, GetDate(), false);
    return;
  }
  if (forward)
  {
    m_pPrevious = m_Country.GetCurrentMonarch();
    // Only a valid predecessor enters the list of previous monarchs. The backward run makes the
    // same test before removing the last one, so additions and removals stay in balance.
    if (m_pPrevious->IsValid())
      m_Country.AddPreviousMonarch(m_pPrevious);
    m_Country.SetCurrentMonarch(m_pNew, false);
    if (CLeader* leader = m_pNew->GetLeader())
      m_Country.AddLeader(leader, GetDate(), false);
    // The old ruler's leader goes with him; the new ruler's was added above with the date of this
    // change.
    if (CLeader* leader = m_pPrevious->GetLeader())
      m_Country.RemoveLeader(leader);
    return;
  }
  if (m_pPrevious->IsValid())
    m_Country.RemoveLastPreviousMonarch();
  m_Country.SetCurrentMonarch(m_pPrevious, false);
  if (CLeader* leader = m_pNew->GetLeader())
    m_Country.RemoveLeader(leader);
  // The returning leader gets his own activation date back, not the date of the change being
  // undone.
  if (CLeader* leader = m_pPrevious->GetLeader())
    m_Country.AddLeader(leader, leader->GetActivation(), false);
}

int CUnionMonarchChange::GetToken() const { return KW_union; }

void CUnionMonarchChange::Write(CWriter& writer)
{
  writer.Write(KW_union, static_cast<int>(m_Monarch.GetNumber()));
}

CLeaderChange::CLeaderChange(CCountry& country) : CCountryHistoryEntry(country), m_pLeader(CNullLeader::GetNullLeader()) {}

CLeaderChange::~CLeaderChange()
{
  if (m_bOwned)
    delete m_pLeader;
}

// Follows the same ownership rule as the monarch change: the old leader is deleted if owned, and
// the new one stays the caller's until ReadLeader claims it.
void CLeaderChange::AssignMember(CLeader* leader)
{
  if (m_bOwned)
    delete m_pLeader;
  m_bOwned = false;
  m_pLeader = leader != nullptr ? leader : CNullLeader::GetNullLeader();
}

void CLeaderChange::ReadLeader(CReader& reader)
{
  CLeader* leader = new CLeader();
  reader.Read(*leader);
  // Only the years are compared: a death in the last possible year is taken as not set. The leader
  // is reported but kept.
  if (leader->GetDeathDate().GetYear() == CQRVDate::EndOfTime().GetYear())
    Log(__FILE__, __LINE__, LOG_ERROR) << leader->GetName() << " (" << m_Country.GetTag().GetTag()
                                       << ") lacks a death_date set." << std::endl;
  if (!leader->IsCreated())
    leader->SetHistoricalID();
  AssignMember(leader);
  m_bOwned = true;
}

int CLeaderChange::GetToken() const { return KW_leader; }

void CLeaderChange::Write(CWriter& writer)
{
  if (m_pLeader->IsValid())
    writer.Write(KW_leader, *m_pLeader);
}

void CLeaderChange::Execute(bool forward)
{
  // The null leader, which stands in when none was assigned, is neither added nor removed; Write
  // leaves it out as well.
  if (!m_pLeader->IsValid())
    return;
  if (forward)
    m_Country.AddLeader(m_pLeader, GetDate(), false);
  else
    m_Country.RemoveLeader(m_pLeader);
}

// ---- the empire, the revolution, flags

int CElectorChange::GetToken() const { return KW_elector; }

void CElectorChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_elector, m_bElector ? KW_yes : KW_no);
}

void CElectorChange::Execute(bool forward)
{
  CEmpire& empire = CCurrentGameState::AccessInstance().GetEmpire();
  // The equality covers four cases: granting forward and undoing a withdrawal add the elector,
  // while withdrawing forward and undoing a grant remove him.
  if (forward == m_bElector)
    empire.AddElector(m_Country.GetTag(), false);
  else
    empire.RemoveElector(m_Country.GetTag(), false);
}

int CEmperorChange::GetToken() const { return KW_emperor; }

void CEmperorChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_emperor, KW_yes);
}

void CEmperorChange::Execute(bool forward)
{
  CEmpire& empire = CCurrentGameState::AccessInstance().GetEmpire();
  if (forward)
  {
    // The former emperor is noted by tag before the title moves, so the undo hands it back to that
    // country and does not merely take it from this one.
    m_Previous = empire.GetEmperor();
    empire.SetEmperor(m_Country.GetTag(), false);
  }
  else
    empire.SetEmperor(m_Previous, false);
}

int CRevolutionTargetChange::GetToken() const { return KW_revolution_target; }

void CRevolutionTargetChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(KW_revolution_target, KW_yes);
}

void CRevolutionTargetChange::Execute(bool forward)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  if (forward)
  {
    // The target is a single value of the whole game state, so the country that held it before
    // must be remembered here for the undo.
    m_Previous = state.GetRevolutionTarget();
    state.SetRevolutionTarget(m_Country.GetTag(), false);
  }
  else
    state.SetRevolutionTarget(m_Previous, false);
}

int CAddCountryFlagChange::GetToken() const
{
  return m_bClear ? KW_clr_country_flag : KW_set_country_flag;
}

void CAddCountryFlagChange::Write(CWriter& writer)
{
  writer.Write(GetToken(), m_Name);
}

void CAddCountryFlagChange::Execute(bool forward)
{
  // Setting forward and undoing a clear both set the flag; the other two cases clear it. An undone
  // clear sets the flag whether or not it was set before.
  if (forward != m_bClear)
    m_Country.GetFlags().SetFlag(m_Name);
  else
    m_Country.GetFlags().ClearFlag(m_Name);
}

// ---- policies, ideas, technology

int CPolicyChange::GetToken() const { return KW_policy; }

// Being the same kind of change is not enough, the policy is part of the key. Two changes of one
// policy to position 2 are the same value, to 2 and 3 another value, and changes of two different
// policies do not compete at all.
CHistoryEntry::EKeyMatch CPolicyChange::MatchKey(CHistoryEntry const& older) const
{
  CPolicyChange const* same = dynamic_cast<CPolicyChange const*>(&older);
  if (same == nullptr || same->m_pPolicy != m_pPolicy)
    return EKeyMatch::OTHER_KEY;
  return same->m_nNew == m_nNew ? EKeyMatch::SAME_VALUE : EKeyMatch::OTHER_VALUE;
}

void CPolicyChange::Write(CWriter& writer)
{
  // Writes the policy's own token and not KW_policy, because the reader finds a policy by its name
  // among the keys without a fixed keyword.
  writer.Write(m_pPolicy->GetToken(), m_nNew);
}

void CPolicyChange::Execute(bool forward)
{
  int const index = m_pPolicy->GetIndex();
  if (forward)
  {
    CPolicy const* current = m_Country.GetPolicy(index);
    // A country without this policy is recorded as position 0, and the undo then moves it to 0.
    m_nPrevious = current != nullptr ? current->GetPosition() : 0;
    m_Country.ChangePolicy(index, m_nNew, false);
  }
  else
    m_Country.ChangePolicy(index, m_nPrevious, false);
}

int CIdeaChange::GetToken() const { return KW_idea; }

void CIdeaChange::Write(CWriter& writer)
{
  writer.WriteTokenValue(m_pIdea->GetToken(), m_bAdd ? KW_yes : KW_no);
}

// Remembers whether the country had the idea, so that the undo restores the fact and does not just
// reverse the call: if the idea was already there when the change added it, m_bHadIt is true and
// it is still there after the undo.
void CIdeaChange::Execute(bool forward)
{
  bool add = m_bAdd;
  if (forward)
    m_bHadIt = m_Country.HasIdea(m_pIdea);
  else
    add = m_bHadIt;
  if (add)
    m_Country.AddIdea(m_pIdea, false);
  else
    m_Country.RemoveIdea(m_pIdea);
}

int CTechnologyChange::GetToken() const { return KW_technology; }

// The table plays the part that the policy plays above: levels are compared only within one table,
// so changes to two different technologies have different keys.
CHistoryEntry::EKeyMatch CTechnologyChange::MatchKey(CHistoryEntry const& older) const
{
  CTechnologyChange const* same = dynamic_cast<CTechnologyChange const*>(&older);
  if (same == nullptr || same->m_pTable != m_pTable)
    return EKeyMatch::OTHER_KEY;
  return same->m_nNew == m_nNew ? EKeyMatch::SAME_VALUE : EKeyMatch::OTHER_VALUE;
}

void CTechnologyChange::Write(CWriter& writer)
{
  writer.Write(m_pTable->GetKeyword(), m_nNew);
}

void CTechnologyChange::Execute(bool forward)
{
  // A country without a technology status is passed over in both directions, and no previous level
  // is noted.
  CTechnologyStatus* status = m_Country.GetTechnologyStatus();
  if (status == nullptr)
    return;
  if (forward)
  {
    // Going from level 3 to 5 stores 3 here, and the backward run sets 3 again. Both directions
    // then reach the reapplying of effects below.
    m_nPrevious = status->GetLevel(m_pTable);
    status->SetLevel(m_pTable, m_nNew, false);
  }
  else
    status->SetLevel(m_pTable, m_nPrevious, false);
  status->ApplyAllTechnologies();  // the levels' effects follow the levels
}
