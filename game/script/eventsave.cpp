/*
 * Writes the event candidates, the firings and the computer's pending answers into a saved game
 * and reads them back. All of them pass through one entry type, whose flags choose the layout
 * written and tell the reader what it was given. Events are saved by number and countries by tag,
 * so both must be available before reading starts. An entry that no longer resolves is logged and
 * dropped, and the rest of the load goes on.
 */
#include "game/script/eventsave.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/rules/gamelog.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventoptioncommand.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"

namespace
{
// One member of the record: whose candidates (or whose firing) and the event ids.
class CRecordEntry : public CPersistent
{
public:
  // A country's tag; empty means none, and a firing then leaves the key out.
  CString Country;
  // Chooses between the province and the country key for candidates. A firing writes its province
  // regardless, 0 included.
  bool bHasProvince = false;
  int nProvince = 0;
  CArray<int> Ids;
  bool bListed = true;  // candidates: the ids as a list; a firing: one id
  // A firing's pending answer: the option the computer chose and the order's scope.
  int nOption = -1;
  // Together with bOpened this sorts the firings on loading: a scope without the opened key is a
  // pending answer, and no scope at all is a window whose scope is rebuilt.
  bool bHasScope = false;
  CEventScope Scope;
  // A human's firing: its window's scope and opening day (a scope without this key is a
  // computer's pending answer).
  bool bOpened = false;
  // Separates a saved opening day from the default value of Opened.
  bool bHasDate = false;
  CQRVDate Opened;

  void WriteMembers(CWriter& writer) override
  {
    if (bListed)
    {
      if (bHasProvince)
        writer.Write(KW_province, nProvince);
      else
        writer.Write(KW_country, Country);
      writer.WriteUniform(KW_id, Ids);
      return;
    }
    // Written as a bare number where candidates write a list; ReadMember tells the two apart by
    // the opening brace.
    writer.Write(KW_id, Ids.GetSize() > 0 ? Ids[0] : 0);
    if (!Country.IsEmpty())
      writer.Write(KW_country, Country);
    writer.Write(KW_province, nProvince);
    if (bOpened)
    {
      // A window's entry ends after its scope and never carries an option, since nobody has chosen
      // one yet.
      writer.Write(CEventGameRecord::OpenedKey(), true);
      writer.Write(KW_date, Opened);
      writer.Write(KW_scope, Scope);
      return;
    }
    if (!bHasScope)
      return;
    writer.Write(KW_option, nOption);
    writer.Write(KW_scope, Scope);
  }

  void ReadMember(CReader& reader, int token) override
  {
    switch (token)
    {
    case KW_country: reader.Read(Country); return;
    case KW_province:
      bHasProvince = true;
      reader.Read(nProvince);
      return;
    case KW_option: reader.Read(nOption); return;
    case KW_date:
      bHasDate = true;
      reader.Read(Opened);
      return;
    case KW_scope:
      bHasScope = true;
      Scope = CEventScope();
      Scope.SetParent(&Scope);
      Scope.Read(reader);
      return;
    case KW_id:
      // Single ids are appended, so an entry repeating the key ends up with several, which
      // ReadFiring does not take for a firing.
      if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
        reader.ReadUniform(Ids);
      else
      {
        int id = 0;
        reader.Read(id);
        Ids.Add(id);
      }
      return;
    default:
      // This token gets its number at run time and so cannot be a case label.
      if (token == CEventGameRecord::OpenedKey())
        reader.Read(bOpened);
      else
        reader.SkipToken();
      return;
    }
  }
};

// Only logs; leaving the entry out is up to the caller.
void LogDropped(CReader const& reader, char const* what, CString const& detail)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "Saved " << what << " " << detail << " is unknown, dropped in "
                                     << reader.GetFileName() << std::endl;
}

CString Number(int value)
{
  return CString(value);
}
} // namespace

// The word is registered with the lexer at run time, so the writing and the reading side both
// fetch its token here.
int CEventGameRecord::OpenedKey()
{
  return CLexer::AddDynamicToken(CString("opened"));
}

// The outer lists have a slot per country or province even when nothing is a candidate, so the
// inner lists are tested. Pending answers need no test: they are written only as part of a firing.
bool CEventGameRecord::IsEmpty() const
{
  auto const none = [](std::vector<std::vector<CEvent*>> const& lists) {
    return std::all_of(lists.begin(), lists.end(), [](std::vector<CEvent*> const& list) { return list.empty(); });
  };
  return none(m_Manager.m_CountryCandidates) && none(m_Manager.m_ProvinceCandidates) && m_Manager.m_Firings.empty();
}

void CEventGameRecord::WriteMembers(CWriter& writer)
{
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (size_t index = 0; index < m_Manager.m_CountryCandidates.size(); ++index)
  {
    std::vector<CEvent*> const& candidates = m_Manager.m_CountryCandidates[index];
    CCountry const* country = countries->FindCountry(static_cast<int>(index));
    if (candidates.empty() || country == nullptr)
      continue;
    CRecordEntry entry;
    // The tag is saved, not the index; ReadCandidates looks the index up again in the loaded
    // game's database.
    entry.Country = CString(country->GetTag().GetTag());
    // The ids keep the order of the list, and reading appends them in that order, so the
    // candidates are tested in the same sequence after a load.
    for (CEvent const* event : candidates)
      entry.Ids.Add(event->GetNumber());
    writer.Write(KW_country_event, entry);
  }
  for (size_t id = 0; id < m_Manager.m_ProvinceCandidates.size(); ++id)
  {
    std::vector<CEvent*> const& candidates = m_Manager.m_ProvinceCandidates[id];
    if (candidates.empty())
      continue;
    CRecordEntry entry;
    entry.bHasProvince = true;
    entry.nProvince = static_cast<int>(id);
    for (CEvent const* event : candidates)
      entry.Ids.Add(event->GetNumber());
    writer.Write(KW_province_event, entry);
  }
  // Each pending answer goes with the first firing of its event and scope that has none yet.
  std::vector<bool> told(m_Manager.m_PendingAnswers.size(), false);
  // Firings are written in recorded order, which is also the order in which ReadFiring restores
  // them and their answers.
  for (CEventManager::SFiring const& firing : m_Manager.m_Firings)
  {
    CRecordEntry entry;
    entry.bListed = false;
    entry.Ids.Add(firing.event);
    if (firing.country.IsCountry())
      entry.Country = CString(firing.country.GetTag());
    entry.nProvince = firing.province;
    if (firing.bOpened)
    {
      entry.bOpened = true;
      entry.Opened = firing.opened;
      entry.Scope = firing.scope;
      // The link has to follow the copy into the entry, as it does for a pending answer's scope
      // below.
      entry.Scope.SetParent(&entry.Scope);
    }
    // An opened firing belongs to a human and skips the search, so it never takes an answer.
    for (size_t i = 0; i < told.size() && !entry.bOpened; ++i)
    {
      CEventManager::SPendingAnswer const& answer = m_Manager.m_PendingAnswers[i];
      if (told[i] || !(answer.firing == firing))
        continue;
      // With two equal firings and two answers, the first firing marks answer 0 as told; the
      // second passes over it and takes answer 1.
      told[i] = true;
      entry.nOption = answer.order->GetOption();
      entry.bHasScope = true;
      entry.Scope = answer.order->GetScope();
      entry.Scope.SetParent(&entry.Scope);
      break;
    }
    writer.Write(KW_select_event_option, entry);
  }
}

void CEventGameRecord::Read(CReader& reader)
{
  // The lists get their full size before any entry is read, because ReadCandidates accepts only an
  // index inside them. The lower bound of 0 keeps a negative count from turning into a huge size.
  m_Manager.m_CountryCandidates.assign(
      static_cast<size_t>(std::max(CCountryDataBase::AccessInstance()->GetNumberOfCountries(), 0)), {});
  m_Manager.m_ProvinceCandidates.assign(static_cast<size_t>(CEventManager::LandProvinceEnd()), {});
  // Whatever the manager held before goes, so the loaded firings are not mixed with those of
  // another game.
  m_Manager.m_Firings.clear();
  m_Manager.m_PendingAnswers.clear();
  CPersistent::Read(reader);
}

void CEventGameRecord::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_country_event: ReadCandidates(reader, false); return;
  case KW_province_event: ReadCandidates(reader, true); return;
  case KW_select_event_option: ReadFiring(reader); return;
  default: reader.SkipToken(); return;
  }
}

void CEventGameRecord::ReadCandidates(CReader& reader, bool province)
{
  CRecordEntry entry;
  // The entry is read whole before it is judged, so its keys may come in any order and a dropped
  // entry still leaves the reader behind its block.
  reader.Read(entry);
  std::vector<CEvent*>* list = nullptr;
  if (province)
  {
    if (entry.nProvince >= 0 && entry.nProvince < static_cast<int>(m_Manager.m_ProvinceCandidates.size()))
      list = &m_Manager.m_ProvinceCandidates[static_cast<size_t>(entry.nProvince)];
    else
      LogDropped(reader, "event province", Number(entry.nProvince));
  }
  else
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(entry.Country);
    if (tag.IsCountry() && tag.GetIndex() < static_cast<int>(m_Manager.m_CountryCandidates.size()))
      list = &m_Manager.m_CountryCandidates[static_cast<size_t>(tag.GetIndex())];
    else
      LogDropped(reader, "event country", entry.Country);
  }
  if (list == nullptr)
    return;
  // Finding the number is not enough: a province event listed under a country is dropped, as is
  // the reverse.
  CList<CEvent*> const& kind = province ? m_Manager.m_ProvinceEvents : m_Manager.m_CountryEvents;
  for (int i = 0; i < entry.Ids.GetSize(); ++i)
  {
    CEvent* event = m_Manager.FindEvent(entry.Ids[i]);
    if (event != nullptr && kind.Contains(event))
      list->push_back(event);
    else
      LogDropped(reader, province ? "province event" : "country event", Number(entry.Ids[i]));
  }
}

void CEventGameRecord::ReadFiring(CReader& reader)
{
  CRecordEntry entry;
  reader.Read(entry);
  CEventManager::SFiring firing;
  // No id or more than one gives 0, which goes on only if an event has that number.
  firing.event = entry.Ids.GetSize() == 1 ? entry.Ids[0] : 0;
  firing.province = entry.nProvince;
  if (m_Manager.FindEvent(firing.event) == nullptr)
  {
    LogDropped(reader, "event firing", Number(firing.event));
    return;
  }
  // A firing without a country is legal, but one naming an unknown country is dropped whole and
  // not kept without it.
  if (!entry.Country.IsEmpty())
  {
    firing.country = CCountryDataBase::AccessInstance()->GetTag(entry.Country);
    if (!firing.country.IsCountry())
    {
      LogDropped(reader, "event firing's country", entry.Country);
      return;
    }
  }
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Province 0 passes as none. The upper bound is the number of all provinces, not the land
  // provinces that limit the candidates.
  if (firing.province < 0 || state == nullptr || firing.province >= state->GetMaxNumberOfProvinces())
  {
    LogDropped(reader, "event firing's province", Number(firing.province));
    return;
  }
  if (entry.bOpened || !entry.bHasScope)
  {
    // A human's window: its scope and opening day; a save from before they were kept opens
    // the window again from the day it is loaded.
    firing.bOpened = true;
    if (entry.bOpened && entry.bHasScope)
      firing.scope = entry.Scope;
    else
    {
      // The country and the province are all that such an entry tells, so the rest of the scope
      // stays at its defaults.
      firing.scope.SetCountry(firing.country);
      firing.scope.SetProvince(firing.province);
    }
    firing.scope.SetParent(&firing.scope);
    // The state's date must already be the loaded one here, since a window without a saved day
    // counts its months from it.
    firing.opened = state->GetDate();
    if (entry.bOpened && entry.bHasDate)
      firing.opened = entry.Opened;
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Saved event firing " << firing.event
                                        << " has no opening day, its window counts from " << state->GetDate().GetQrvString()
                                        << " in " << reader.GetFileName() << std::endl;
    // Set last, so the scope carries the opening day finally chosen, even over a date read with
    // it.
    firing.scope.SetDate(firing.opened);
    m_Manager.m_Firings.push_back(std::move(firing));
    return;
  }
  // Recorded before the answer is checked, because IsValid asks the manager whether the firing
  // exists. It is copied, as it is compared and stored again below, and it stays recorded even
  // when its answer is dropped.
  m_Manager.m_Firings.push_back(firing);
  // The answer is checked as its order is when it executes, and must be for this firing.
  auto answer = std::make_unique<CSelectEventOptionCommand>(m_Manager.FindEvent(firing.event), entry.Scope, entry.nOption);
  // IsValid comes first because it proves that the event resolves before it is dereferenced. It
  // would also accept a scope matching another recorded firing, so the comparison ties the answer
  // to this one: a scope in province 12 does not answer a firing in province 15.
  if (!answer->IsValid() || !(CEventManager::FiringOf(*answer->GetEvent(), answer->GetScope()) == firing))
  {
    LogDropped(reader, "event answer", Number(firing.event) + " option " + Number(entry.nOption));
    return;
  }
  // The true marks the answer as read from a save, with no posted order behind it, so that
  // RunRestoredAnswers has to run it.
  m_Manager.m_PendingAnswers.push_back(CEventManager::SPendingAnswer{firing, std::move(answer), true});
}
