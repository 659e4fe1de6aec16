// Applying the history database to the game: over a span of dates (start-up, a change of the
// start date), into the game's own histories at the start of a new game, and day by day for
// the rulers, leaders and advisors that the game-play options make historical.
#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomatichistory.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"
#include "game/rules/gamelog.h"
#include "game/state/airouter.h"
#include "game/state/applyhistory.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"

// Runs the span over provinces, countries, diplomacy and, while the database still holds them, the
// wars. The allied areas are rebuilt last on both paths, so they see the state the whole span
// leaves behind.
void CHistoryDataBase::Execute(CQRVDate const& from, CQRVDate const& to)
{
  if (from == to)
  {
    CAlliedArea::RebuildAlliedAreas();
    return;
  }
  Log(__FILE__, __LINE__, LOG_GAME) << "Executing History from " << from.GetQrvString() << " to  " << to.GetQrvString()
                                    << std::endl;
  for (int id = 0; id < m_Provinces.GetSize(); ++id)
    if (m_Provinces[id] != nullptr)
      m_Provinces[id]->Execute(from, to);
  for (int index = 0; index < m_Countries.GetSize(); ++index)
    if (m_Countries[index] != nullptr)
      m_Countries[index]->Execute(from, to);
  m_pDiplomacy->Execute(from, to);
  if (!m_bWarsHandedOver)
  {
    m_pWarsExecution->Execute(from, to);
    CList<CWar*> moved;
    // Both loops walk a copy, since Remove on the list being walked would disturb the walk. A war
    // that m_pWarsExecution has just made active changes list here, and one it has ended changes
    // back below.
    for (CWar* war : CList<CWar*>(m_InactiveWars))
      if (war->IsActive())
      {
        m_InactiveWars.Remove(war);
        m_ActiveWars.Append(war);
        moved.Append(war);
      }
    for (CWar* war : CList<CWar*>(m_ActiveWars))
      if (!moved.Contains(war) && !war->IsActive())
      {
        m_ActiveWars.Remove(war);
        m_InactiveWars.Append(war);
      }
  }
  CAlliedArea::RebuildAlliedAreas();
}

// The date is set first, so the game state already stands at the start date while the entries run.
// When start equals StartOfTime the second span is empty and only rebuilds the allied areas.
void CHistoryDataBase::ApplyUpTo(CQRVDate const& start)
{
  CCurrentGameState::AccessInstance().SetDate(start);
  Execute(CQRVDate::InitTime(), CQRVDate::StartOfTime());
  Execute(CQRVDate::StartOfTime(), start);
}

void CHistoryDataBase::MoveIntoGameState(CQRVDate const& date)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  // The index in m_Provinces is also the province id in the game state; an id that either side
  // lacks is skipped.
  for (int id = 0; id < m_Provinces.GetSize(); ++id)
  {
    CProvince* province = m_Provinces[id] != nullptr ? state.GetProvince(id) : nullptr;
    CProvinceHistory* own = province != nullptr ? GetOwnProvinceHistory(*province) : nullptr;
    if (own == nullptr)
      continue;
    for (CHistoryEntry* entry : m_Provinces[id]->GetEntries())
    {
      // Stopping at the first later entry relies on the entries standing in date order. An entry
      // dated on the day itself is still taken.
      if (entry->GetDate() > date)
        break;
      if (!entry->CanBeAddedToGameState())
        continue;
      own->SetDate(entry->GetDate());
      own->AddHistory(entry);
    }
  }
  for (int index = 0; index < m_Countries.GetSize(); ++index)
  {
    CCountry* country = m_Countries[index] != nullptr ? state.GetCountryAt(index) : nullptr;
    if (country == nullptr)
      continue;
    for (CHistoryEntry* entry : m_Countries[index]->GetEntries())
    {
      if (entry->GetDate() > date)
        break;
      if (!entry->CanBeAddedToGameState())
        continue;
      country->GetHistory()->SetDate(entry->GetDate());
      country->AddHistory(entry->GetCountryHistoryEntry());
    }
  }
  CDiplomacy& diplomacy = state.GetDiplomacy();
  for (CHistoryEntry* entry : m_pDiplomacy->GetEntries())
  {
    if (entry->GetDate() > date)
      break;
    diplomacy.GetHistory().SetDate(entry->GetDate());
    diplomacy.AddHistory(entry->GetDiplomaticHistoryEntry());
  }
  if (m_bWarsHandedOver)
    return;
  // From here on Execute leaves the wars alone, and a second call returns above instead of handing
  // them over again.
  m_bWarsHandedOver = true;
  // An inactive war that begins after the date stays in the database; one that begins on or before
  // it joins the previous wars.
  for (CWar* war : CList<CWar*>(m_InactiveWars))
    if (!(war->GetStartDate() > date))
    {
      HandOver(war);
      state.GetPreviousWars().Append(war);
    }
  for (CWar* war : CList<CWar*>(m_ActiveWars))
  {
    war->PurgeFuture();
    HandOver(war);
    state.GetCurrentWars().Append(war);
  }
}

void ExecuteHistoryOfTheDay(CGameState& state)
{
  CHistoryDataBase* database = CHistoryDataBase::GetInstance();
  if (database == nullptr)
    return;
  // The rulers and leaders of the history take their places in each country's daily update.
  CGamePlaySettings const& settings = state.GetGamePlaySettings();
  CQRVDate const& today = state.GetDate();
  // Advisors come from history only when the option has the value 1. The walk starts at id 1 and
  // passes over provinces without a history.
  if (settings.GetValue(CGamePlaySettings::ADVISOR) == 1)
    for (int id = 1; id < database->GetNumberOfProvinces(); ++id)
      if (CProvinceHistory* history = database->GetProvince(id))
        history->ExecuteLimited(today, KW_province, KW_advisor);
}
