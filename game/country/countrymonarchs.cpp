// The country's rulers and leaders as the record keeps them: the current ruler, the previous
// rulers in order, the active leaders, and the ids a saved block names until they resolve.
#include "engine/foundation/log.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countryhistory.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/messages/messagehandler.h"
#include "game/rules/gamelog.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

void CCountry::SetCurrentMonarch(CMonarch* monarch, bool history)
{
  // The accession date is reset for a new ruler and for none alike.
  m_AccessionDate = CQRVDate();
  // This keeps m_pCurrentMonarch from being null, which the country's other methods rely on when
  // they use it without a test.
  m_pCurrentMonarch = monarch != nullptr ? monarch : CNullMonarch::GetNullMonarch();
  // A history entry is made only on request and only for a valid ruler. Loading passes false,
  // since a ruler read from a save has not just come to the throne.
  if (history && m_pCurrentMonarch->IsValid())
  {
    CMonarchChange* change = new CMonarchChange(*this);
    change->AssignMember(m_pCurrentMonarch);
    AddHistory(change, GetToday());
  }
}

CArray<CMonarch*> CCountry::GetAllMonarchs()
{
  CArray<CMonarch*> all;
  for (CMonarch* monarch : m_PreviousMonarchs)
    all.Add(monarch);
  // The current ruler comes last, after the previous ones in their order. The null monarch is
  // added too, so the array has at least one entry.
  all.Add(m_pCurrentMonarch);
  return all;
}

int CCountry::GetAmountOf(LeaderType type) const
{
  int count = 0;
  for (CLeader* leader : m_ActiveLeaders)
    if (leader->GetType() == type)
      ++count;
  return count;
}

namespace
{
template <class T>
T* Resolve(CID const& id)
{
  // An id that names an object of another class gives null as well, so the callers drop and log it
  // just like an id that names nothing.
  return dynamic_cast<T*>(CReferenceObject::GetObjectFromID(id));
}

void LogDropped(CCountryTag const& tag, char const* key, CID const& id)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << tag.GetTag() << ": " << key << " id " << id.GetNumber() << " type " << id.GetType()
                                     << " names no object and is dropped" << std::endl;
}
} // namespace

void CCountry::ResolveSavedReferences()
{
  if (!m_bSavedReferences)
    return;
  // Clearing the flag first makes this a single pass. A second run over the same ids would append
  // the rulers and leaders again.
  m_bSavedReferences = false;
  if (!m_SavedMonarch.IsNull())
  {
    if (CMonarch* monarch = Resolve<CMonarch>(m_SavedMonarch))
      SetCurrentMonarch(monarch, false);
    else
      LogDropped(m_Tag, "monarch", m_SavedMonarch);
  }
  for (CID const& id : m_SavedPreviousMonarchs)
  {
    if (CMonarch* monarch = Resolve<CMonarch>(id))
      m_PreviousMonarchs.Append(monarch);
    else
      LogDropped(m_Tag, "previous_monarch", id);
  }
  for (CID const& id : m_SavedLeaders)
  {
    if (CLeader* leader = Resolve<CLeader>(id))
      m_ActiveLeaders.Append(leader);
    else
      LogDropped(m_Tag, "leader", id);
  }
  m_SavedMonarch = CID();
  m_SavedPreviousMonarchs.RemoveAll();
  m_SavedLeaders.RemoveAll();
  // A ruler who leads in person is among the active leaders, unless the save lists him with
  // another country (a union's lesser partner never held its ruler's leader).
  CLeader* own = m_pCurrentMonarch->GetLeader();
  // Reads own without a test, so it may be called only after the null check in the condition
  // below.
  auto const listedElsewhere = [this, own]() {
    CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
    for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
    {
      CCountry const* other = countries->FindCountry(index);
      if (other == nullptr || other == this)
        continue;
      // Countries are resolved one after another. One that had its turn shows the leader among its
      // active ones, while one still waiting has only the saved id, so both lists are searched.
      if (other->m_ActiveLeaders.Contains(own))
        return true;
      for (CID const& id : other->m_SavedLeaders)
        if (id == own->GetID())
          return true;
    }
    return false;
  };
  if (own != nullptr && !m_ActiveLeaders.Contains(own) && !listedElsewhere())
    m_ActiveLeaders.Append(own);
}

void CCountry::AddLeader(CLeader* leader, CQRVDate const& date, bool history)
{
  leader->SetActivation(date);
  m_ActiveLeaders.Append(leader);
  // With history the arrival is recorded and the method ends without a message. The entry carries
  // today's date, while the leader's activation uses the date passed in.
  if (history)
  {
    CLeaderChange* change = new CLeaderChange(*this);
    change->AssignMember(leader);
    AddHistory(change, GetToday());
    return;
  }
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The message needs a started game, the local player's country and the leader option at 1.
  if (state == nullptr || !state->HasGameStarted() || !IsLocalPlayer() ||
      state->GetGamePlaySettings().GetValue(CGamePlaySettings::LEADER) != 1)
    return;
  CList<CMessageValue> values;
  values.Append(CMessageValue("LEADERNAME", leader->GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType("LEADER_ARRIVED"), values, m_Tag, nullptr, CCountryTag()));
}

void CCountry::CutOffOldLeaders(CQRVDate const& date)
{
  // Years of service count whole years of each date separately: 25 years and 364 days may be 26.
  long long const year = date.GetJulianDay() / CGregorianDate::nDaysInYear;
  CLeader const* rulersOwn = m_pCurrentMonarch->GetLeader();
  CList<CLeader*> kept;
  for (CLeader* leader : m_ActiveLeaders)
  {
    long long const served = year - leader->GetActivation().GetJulianDay() / CGregorianDate::nDaysInYear;
    // The ruler's own leader does not retire by age, but the death date below still applies to
    // him.
    bool const old = served >= 26 && leader != rulersOwn;
    // A leader is kept on the day of his death date and goes once the date is later than that.
    if (!(date > leader->GetDeathDate()) && !old)
      kept.Append(leader);
  }
  // Leaders left out are only taken off the list. They are not deleted here.
  m_ActiveLeaders = kept;
}
