// A country's place under another: the subject, vassal and union flags and the overlord derived
// from its dependencies, the countries it could release or annex from a war, and the end of the
// royal marriages a ruler made when his reign ends.
#include "game/country/country.h"

#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

CList<CCountryTag> CCountry::GetPossibleVassals() const
{
  // Landless countries with a core on one of our provinces (not the capital) whose own capital
  // we own: each once, in the order found.
  CList<CCountryTag> candidates;
  CGameState const& state = CCurrentGameState::AccessInstance();
  for (int id : m_OwnedProvinces)
  {
    CProvince const* province = state.GetProvince(id);
    if (province == nullptr || id == m_nCapital)
      continue;
    for (CCountryTag const& core : province->GetCores())
    {
      CCountry const* country = core.GetIndex() > 0 ? state.GetCountry(core) : nullptr;
      if (country == nullptr || core == m_Tag || candidates.Contains(core) ||
          country->m_OwnedProvinces.GetSize() > 0 ||
          !m_OwnedProvinces.Contains(country->GetCapital()))
        continue;
      candidates.Append(core);
    }
  }
  return candidates;
}

bool CCountry::CanAnnexFromWar(CCountryTag const& enemyTag)
{
  CGameState const& state = CCurrentGameState::AccessInstance();
  CCountry const* enemy = enemyTag.GetIndex() > 0 ? state.GetCountry(enemyTag) : nullptr;
  if (enemy == nullptr || enemyTag.GetIndex() >= m_Diplomacy.GetSize())
    return false;
  CWar const* war = m_Diplomacy[enemyTag.GetIndex()]->GetWar();
  CProvince const* capital = state.GetProvince(enemy->GetCapital());
  if (war == nullptr || !enemy->m_ControlledProvinces.IsEmpty() || capital == nullptr ||
      capital->GetController() != m_Tag)
    return false;
  CReligion const* religion = enemy->GetReligion();
  return (religion != nullptr && religion->CanBeAnnexed()) || enemy->m_OwnedProvinces.GetSize() <= 1 ||
         war->IsRevolutionaryWar();
}

bool CCountry::MayReleaseVassals() const
{
  return !m_bAtWar && !GetPossibleVassals().IsEmpty();
}

bool CCountry::UpdateSubjectStatus()
{
  CCountryTag const oldOverlord = m_Overlord;
  m_bVassal = m_bSubject = m_bLesserInUnion = false;
  m_Overlord = CCountryTag();
  // The last qualifying relation in index order names the overlord.
  for (CDiplomacyStatus const* status : m_Diplomacy)
  {
    if (status->IsLesserInUnion())
    {
      m_bSubject = m_bLesserInUnion = true;
      m_Overlord = status->GetTarget();
    }
    if (status->IsLesserInVassal())
    {
      m_bSubject = m_bVassal = true;
      m_Overlord = status->GetTarget();
    }
  }
  if (!(m_Overlord == oldOverlord))
    FriendSerial::TouchAbout(m_Tag.GetIndex());
  return true;
}

void CCountry::BreakOldRoyalMarriages()
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CDiplomacy& registry = CCurrentGameState::AccessInstance().GetDiplomacy();
  for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
  {
    if (index == m_Tag.GetIndex())
      continue;
    CRoyalMarriage* marriage = m_Diplomacy[index]->GetRoyalMarriage();
    // Marriages the other side's ruler made outlive this reign.
    if (marriage == nullptr || marriage->GetFirst() != m_Tag)
      continue;
    registry.EndRelation(marriage);
    CCountry* other = database->FindCountry(index);
    if (other == nullptr || !other->IsLocalPlayer())
      continue;
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    CList<CMessageValue> values = other->GetStandardMessageList();
    values.Append(CMessageValue("COUNTRY", GetName()));
    values.Append(CMessageValue("KING", GetRulerName()));
    handler->DoMessage(CMessage(handler->GetMessageType("RMEND"), values, m_Tag, nullptr, other->GetTag()));
  }
}
