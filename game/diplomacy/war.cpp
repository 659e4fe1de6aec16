// A war's sides, its history and battles, and its saved form.
#include "game/diplomacy/war.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/military/battleresult.h"
#include "game/rules/gamelog.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"

namespace
{
// A pair of countries has two records, one held by each, so code that changes a pair asks twice
// with the tags swapped. Null when the owner or its relation is missing.
CDiplomacyStatus* StatusOf(CCountryTag const& owner, CCountryTag const& target)
{
  CCountry* country = CCurrentGameState::AccessInstance().GetCountry(owner);
  return country != nullptr ? country->GetRelation(target) : nullptr;
}

void UpdateWarStatus(CCountryTag const& tag)
{
  if (CCountry* country = CCurrentGameState::AccessInstance().GetCountry(tag))
    country->UpdateWarStatus();
}

// Writes the flag into both records, and each is skipped on its own if missing.
void SetFightingTogether(CCountryTag const& a, CCountryTag const& b, bool together)
{
  if (CDiplomacyStatus* status = StatusOf(a, b))
    status->SetFightingWarTogether(together);
  if (CDiplomacyStatus* status = StatusOf(b, a))
    status->SetFightingWarTogether(together);
}

// Falls back on the tag's letters, so that a message still names a country that cannot be found.
CString NameOf(CCountryTag const& tag)
{
  CCountry const* country = CCurrentGameState::AccessInstance().GetCountry(tag);
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}

// The local player hears that a newcomer took over its side's lead.
void TellTakeover(CCountryTag const& leader, CCountryTag const& newcomer, CCountryList const& enemies)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const& player = state.GetPlayer();
  char const* type = nullptr;
  CCountryTag first;
  // Join() passes an unset tag when the side was empty; the index test keeps that from matching an
  // unset player.
  if (leader.GetIndex() != 0 && leader == player)
  {
    type = "ALLYTAKEOVER";
    first = newcomer;
  }
  else if (newcomer == player && player.IsCountry())
  {
    type = "ALLYTAKEOVERWE";
    first = player;
  }
  // Takeovers in which the local player is neither the old leader nor the newcomer stay silent.
  if (type == nullptr)
    return;
  CString targets;
  for (CCountryTag const& enemy : enemies)
  {
    // The comma goes before every name but the first, as in "A, B, C".
    if (!targets.IsEmpty())
      targets += ", ";
    targets += NameOf(enemy);
  }
  CList<CMessageValue> values;
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("TARGETLIST", targets));
  values.Append(CMessageValue("ACTOR", NameOf(newcomer)));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, first, nullptr, player));
}
} // namespace

CWar::CWar() : m_History(this) {}

CWar::~CWar()
{
  // GetInstance() may give null here, when the war goes after the game state; otherwise the state
  // must drop its pointer to this war before the object is gone.
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->ForgetWar(this);
  // The entries are unregistered while the history still holds them, ahead of the members' own
  // destruction.
  for (CHistoryEntry* entry : m_History.GetEntries())
    m_History.Unregister(entry);
  m_BattleResults.RemoveAll();
}

// ---- membership

bool CWar::IsSuccessionWar() const
{
  // One against one does not count as a succession war even with a target set. A third country
  // joining makes it one, and the last ally leaving ends that again.
  if (m_Attackers.GetSize() == 1 && m_Defenders.GetSize() == 1)
    return false;
  return m_SuccessionTarget.IsCountry();
}

void CWar::AddAttacker(CCountryTag const& country, bool record, bool mayLead)
{
  Join(true, country, record, mayLead);
}

void CWar::AddDefender(CCountryTag const& country, bool record, bool mayLead)
{
  Join(false, country, record, mayLead);
}

void CWar::RemoveAttacker(CCountryTag const& country, bool record)
{
  Leave(true, country, record);
}

void CWar::RemoveDefender(CCountryTag const& country, bool record)
{
  Leave(false, country, record);
}

// Adds the country to one side and links it with every enemy already present. The head of a side's
// list is its leader. An attacker joining an empty war links with nobody; the first defender then
// sets up the pair in both directions. A country already on that side changes nothing, neither
// links nor history.
void CWar::Join(bool attacker, CCountryTag const& country, bool record, bool mayLead)
{
  CCountryList& side = attacker ? m_Attackers : m_Defenders;
  CCountryList const& enemies = attacker ? m_Defenders : m_Attackers;
  if (side.Contains(country))
    return;
  // Judged on the sides as they stand before the newcomer is added, so at one against one the
  // third country may still take the lead.
  if (IsSuccessionWar())
    mayLead = false;
  CGameState& state = CCurrentGameState::AccessInstance();
  bool leads = false;
  if (mayLead)
  {
    if (side.IsEmpty())
      leads = true;
    else
    {
      CCountryTag const& leader = side.GetHeadData();
      CCountry const* leaderCountry = state.GetCountry(leader);
      // A newcomer takes the lead only from a computer-run leader or from a subject; an
      // independent country led by a human keeps it.
      leads = state.IsControllerAI(leader) || (leaderCountry != nullptr && leaderCountry->IsSubject());
    }
  }
  if (leads)
  {
    // Has to come before Insert(), since afterwards the head is the newcomer and the old leader
    // could no longer be named.
    TellTakeover(side.IsEmpty() ? CCountryTag() : side.GetHeadData(), country, enemies);
    side.Insert(country);
  }
  else
    side.Append(country);
  for (CCountryTag const& member : side)
    SetFightingTogether(member, country, true);
  // Reading a war passes false, as the saved history already holds these entries and a second one
  // would be dated today.
  if (record)
  {
    CWarCountryChange* change = attacker ? static_cast<CWarCountryChange*>(new CAddAttackerChange(*this))
                                         : static_cast<CWarCountryChange*>(new CAddDefenderChange(*this));
    change->AssignMember(country);
    AddHistory(change, state.GetDate());
  }
  char const* illegal = attacker ? "Illegal AddAttacker:  " : "Illegal AddDefender:  ";
  for (CCountryTag const& enemy : enemies)
  {
    CDiplomacyStatus* ours = StatusOf(country, enemy);
    CDiplomacyStatus* theirs = StatusOf(enemy, country);
    // The country's own record is asked first, then the enemy's; either one naming a war is enough
    // for the log line.
    CWar const* other = ours != nullptr && ours->GetWar() != nullptr     ? ours->GetWar()
                        : theirs != nullptr && theirs->GetWar() != nullptr ? theirs->GetWar()
                                                                           : nullptr;
    if (other != nullptr)
      Log(__FILE__, __LINE__, LOG_ERROR) << illegal << country.GetTag() << " is already at war with "
                                         << enemy.GetTag() << " in " << other->GetName()
                                         << " when attempted to be added to " << m_Name << std::endl;
    // A record holds a single war, so this replaces whatever stood there; the log line above does
    // not stop the joining.
    if (ours != nullptr)
      ours->SetWar(this);
    if (theirs != nullptr)
      theirs->SetWar(this);
    // Refreshed only after both records point to this war, so that neither country works from a
    // half-made link.
    UpdateWarStatus(country);
    UpdateWarStatus(enemy);
    CAIRouter::Notify(CAIRouter::NOTIFY_WAR, country, enemy);
  }
}

// The reverse of Join(). The country leaves the list first, so the walk over the side touches only
// those who stay. The order of the rest is kept, so when a leader goes, the next in the list
// leads.
void CWar::Leave(bool attacker, CCountryTag const& country, bool record)
{
  CCountryList& side = attacker ? m_Attackers : m_Defenders;
  CCountryList const& enemies = attacker ? m_Defenders : m_Attackers;
  side.Remove(country);
  for (CCountryTag const& member : side)
    SetFightingTogether(member, country, false);
  if (record)
  {
    // The target is given up only on a recorded leave; without record it stays set although the
    // country is gone.
    if (m_SuccessionTarget == country)
      m_SuccessionTarget = CCountryTag();
    CWarCountryChange* change = attacker ? static_cast<CWarCountryChange*>(new CRemoveAttackerChange(*this))
                                         : static_cast<CWarCountryChange*>(new CRemoveDefenderChange(*this));
    change->AssignMember(country);
    AddHistory(change, CCurrentGameState::AccessInstance().GetDate());
  }
  char const* illegal = attacker ? "Illegal RemoveAttacker:  " : "Illegal RemoveDefender:  ";
  for (CCountryTag const& enemy : enemies)
  {
    CDiplomacyStatus* ours = StatusOf(country, enemy);
    CDiplomacyStatus* theirs = StatusOf(enemy, country);
    if ((ours != nullptr && ours->GetWar() != this) || (theirs != nullptr && theirs->GetWar() != this))
      Log(__FILE__, __LINE__, LOG_ERROR) << illegal << country.GetTag() << " is not at war with " << enemy.GetTag()
                                         << " in " << m_Name << std::endl;
    if (ours != nullptr)
      ours->SetWar(nullptr);
    if (theirs != nullptr)
      theirs->SetWar(nullptr);
    UpdateWarStatus(country);
    UpdateWarStatus(enemy);
    CAIRouter::Notify(CAIRouter::NOTIFY_PEACE, country, enemy);
  }
}

// Ends the war for all at once, with no history entries and no word to the AI router. The members
// are copied first because both lists are emptied before the links are undone.
void CWar::Disband()
{
  CCountryList members = m_Attackers;
  members.Merge(m_Defenders);
  m_Attackers.RemoveAll();
  m_Defenders.RemoveAll();
  // The double walk meets each pair in both orders, so one record per step is enough: 4 members
  // make 16 steps.
  for (CCountryTag const& member : members)
    for (CCountryTag const& other : members)
    {
      CDiplomacyStatus* status = StatusOf(member, other);
      if (status == nullptr)
        continue;
      // A link to another war is left alone; only the flag of fighting together is cleared in any
      // case.
      if (status->GetWar() == this)
        status->SetWar(nullptr);
      status->SetFightingWarTogether(false);
    }
  // Runs after all pairs are undone, so each country's state is worked out from the final links.
  for (CCountryTag const& member : members)
    UpdateWarStatus(member);
}

// Tags are replaced in place, so the order of the sides, and with it the lead, stays. The
// relations and the history are not touched here.
void CWar::ChangeTag(CCountryTag const& from, CCountryTag const& to)
{
  if (m_SuccessionTarget == from)
    m_SuccessionTarget = to;
  for (CCountryList* side : {&m_Attackers, &m_Defenders})
    for (CCountryList::Iterator it = side->GetHead(); it.IsValid(); ++it)
      if (*it == from)
        *it = to;
}

// ---- history and battles

void CWar::AddHistory(CWarHistoryEntry* change, CQRVDate const& date)
{
  // The change is wrapped in a block of its own that carries the date, so the history is two
  // levels deep: history, dated block, change. The date walks read the blocks, and ListBattlesOf()
  // has to descend to find the changes.
  CWarHistoryEntry* block = new CWarHistoryEntry(this);
  block->SetJustOurDate(date);
  block->AddHistory(change);
  m_History.SetJustOurDate(date);
  m_History.AddHistory(block);
}

void CWar::AddBattleResult(CBattleResult* result, bool record)
{
  // Without record the battle is not even listed, so record false makes the call do nothing.
  if (!record || result == nullptr)
    return;
  m_BattleResults.Add(result);
  CBattleResultChange* change = new CBattleResultChange(*this);
  change->AssignMember(result);
  AddHistory(change, CCurrentGameState::AccessInstance().GetDate());
}

void CWar::RemoveBattleResult(CBattleResult* result)
{
  // Only the list lets go of the result; the history entry made by AddBattleResult() stays.
  m_BattleResults.Remove(result);
}

CQRVDate CWar::GetStartDate() const
{
  // Takes the first fitting entry in list order, not the smallest date, so it relies on the
  // history being kept in order of time. Entries not later than the first year are passed over; if
  // none is left, a default date comes back.
  for (CHistoryEntry const* entry : m_History.GetEntries())
    if (IsLaterThanFirstYear(entry->GetDate()))
      return entry->GetDate();
  return CQRVDate();
}

CQRVDate CWar::GetEndDate() const
{
  CHistoryEntry::EntryList const& entries = m_History.GetEntries();
  // The same walk from the tail, so a war with a single dated entry has equal start and end dates.
  for (CHistoryEntry::EntryList::Iterator it = entries.GetTail(); it.IsValid(); --it)
    if (IsLaterThanFirstYear((*it)->GetDate()))
      return (*it)->GetDate();
  return CQRVDate();
}

// Collects battles at any depth below the entry. The Find() test makes repeated calls harmless: a
// result already listed is not added again.
void CWar::ListBattlesOf(CHistoryEntry const& entry)
{
  if (auto const* battle = dynamic_cast<CBattleResultChange const*>(&entry))
  {
    if (battle->GetBattleResult() != nullptr && !m_BattleResults.Find(battle->GetBattleResult()).IsValid())
      m_BattleResults.Add(battle->GetBattleResult());
    return;
  }
  for (CHistoryEntry const* child : entry.GetEntries())
    ListBattlesOf(*child);
}

void CWar::PurgeFuture()
{
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  // A copy is walked, because RemoveEntry() changes the history's own list during the loop.
  CHistoryEntry::EntryList const entries = m_History.GetEntries();
  for (CHistoryEntry* entry : entries)
  {
    // Entries dated today stay; only later ones go.
    if (entry->GetDate() > today)
    {
      // The entry is unregistered and taken out of the list before it is deleted, so neither keeps
      // a pointer to freed memory.
      m_History.Unregister(entry);
      m_History.RemoveEntry(entry);
      delete entry;
      continue;
    }
    ListBattlesOf(*entry);
  }
}

void CWar::InitPostRead()
{
  // The battle list is not written by WriteMembers(), so after loading a saved game it is rebuilt
  // from the history.
  if (!CCurrentGameState::AccessInstance().IsSaveGame())
    return;
  for (CHistoryEntry const* entry : m_History.GetEntries())
    ListBattlesOf(*entry);
}

// ---- saved form

void CWar::WriteMembers(CWriter& writer)
{
  // The name comes first, so that the log lines of ReadMember() can already say which war they
  // mean.
  writer.Write(KW_name, m_Name);
  writer.Write(KW_history, m_History);
  // Written in list order with one statement per country; reading appends in the same order, so
  // the leader comes back as leader.
  for (CCountryTag const& tag : m_Attackers)
    writer.Write(KW_attacker, CString(tag.GetTag()));
  for (CCountryTag const& tag : m_Defenders)
    writer.Write(KW_defender, CString(tag.GetTag()));
  // Succession and the revolutionary mark are written only when set; their absence leaves the
  // reading war's values as they were.
  if (m_SuccessionTarget.IsCountry())
    writer.Write(KW_succession, CString(m_SuccessionTarget.GetTag()));
  if (m_bRevolutionary)
    writer.WriteTokenValue(KW_revolutionary_war, KW_yes);
  writer.Write(KW_action, m_LastAction);
}

// Handles one statement per call; attacker and defender may come many times, once per country.
void CWar::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); return;
  case KW_history:
    // A history without an opening brace is skipped rather than read as a block.
    if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
      reader.Read(m_History);
    else
      reader.SkipToken();
    return;
  case KW_attacker:
  case KW_defender:
  {
    CString letters;
    reader.Read(letters);
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(letters);
    // An unknown tag drops this one member; the rest of the war is still read.
    if (!tag.IsCountry())
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown country tag for " << (token == KW_attacker ? "attacker " : "defender ")
                                         << letters << " in war - " << m_Name << "; dropped, in " << reader.GetFileName()
                                         << " # " << reader.GetLineNumber() << std::endl;
      return;
    }
    // Neither recorded nor allowed to lead: the history is read separately, and the saved order
    // must not be reshuffled. Join() still links the country with the enemies read so far, so the
    // relations are rebuilt on the way.
    if (token == KW_attacker)
      AddAttacker(tag, false, false);
    else
      AddDefender(tag, false, false);
    return;
  }
  case KW_succession:
  {
    CString letters;
    reader.Read(letters);
    // An unknown tag is stored all the same, but IsSuccessionWar() and WriteMembers() both ask
    // IsCountry() and so treat it as no target.
    m_SuccessionTarget = CCountryDataBase::AccessInstance()->GetTag(letters);
    if (!m_SuccessionTarget.IsCountry())
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown country tag for succession " << letters << " in war - " << m_Name
                                         << "; taken as none, in " << reader.GetFileName() << " # "
                                         << reader.GetLineNumber() << std::endl;
    return;
  }
  // Any value other than yes reads as false.
  case KW_revolutionary_war: m_bRevolutionary = reader.GetValue().Match(KW_yes); return;
  case KW_action: reader.Read(m_LastAction); return;
  default:
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown statement " << reader.GetKey().GetString() << " in war -" << m_Name
                                       << std::endl;
    // The value is skipped so that reading can go on after the unknown statement.
    reader.SkipToken();
    return;
  }
}
