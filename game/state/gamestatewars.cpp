// The game state's wars: the two lists, their saved form, and the daily white peace that ends
// wars nobody fights any more.
#include <cstdint>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/stackedcopy.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/rules/ruletext.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"

namespace
{
// A war nobody has acted in for three years is stalled.
constexpr long long STALLED_DAYS = 1095;

// Falls back on the tag's letters where the state has no such country, so a message never lacks a
// name.
CString NameOf(CGameState const& state, CCountryTag const& tag)
{
  CCountry const* country = state.GetCountry(tag);
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}
} // namespace

// Ended wars count too, so their names stay taken for as long as they are kept in m_PreviousWars.
bool CGameState::DoesWarNameExist(CString const& name) const
{
  for (CList<CWar*> const* list : {&m_CurrentWars, &m_PreviousWars})
    for (CWar const* war : *list)
      if (war->GetName() == name)
        return true;
  return false;
}

// Takes the war out of both lists, so the caller need not know which one holds it. The war itself
// is not deleted here.
void CGameState::ForgetWar(CWar* war)
{
  m_CurrentWars.Remove(war);
  m_PreviousWars.Remove(war);
}

CString CGameState::MakeList(CCountryList const& countries)
{
  CGameState const& state = CCurrentGameState::AccessInstance();
  CString text;
  int const count = countries.GetSize();
  int index = 0;
  for (CCountryTag const& tag : countries)
  {
    text += NameOf(state, tag);
    ++index;
    // The last name gets no separator and the one before it gets the rule text for AND, so two
    // names read "A and B". One name stands alone, and an empty list gives an empty text.
    if (index == count)
      break;
    if (index == count - 1)
      text += CString(" ") + GetRuleText("AND") + " ";
    else
      text += " ,";
  }
  return text;
}

// Looks one way only: whether a country of the second list controls a province owned by one of the
// first. Land held by anyone else, such as rebels, does not count. The white peace asks it both
// ways round.
bool CGameState::OccupiedBy(CCountryList const& owners, CCountryList const& occupiers) const
{
  for (CCountryTag const& owner : owners)
  {
    CCountry* country = GetCountry(owner);
    if (country == nullptr)
      continue;
    for (int id : country->GetOwnedProvinces())
    {
      CProvince const* province = GetProvince(id);
      if (province == nullptr || province->GetController() == owner)
        continue;
      if (occupiers.Contains(province->GetController()))
        return true;
    }
  }
  return false;
}

void CGameState::AutomaticWhitePeaces()
{
  // The daily copy and marks keep their room from one day to the next.
  CStackedCopy<CWar*> const wars(m_CurrentWars);
  // Every day at war is the last day of the war so far (the truce counts from it), and an
  // enemy learns where the capital lies.
  // A country in several wars is brought up to date once: a second pass would find the same
  // wars, set the same date and find the capital discovered already.
  static std::vector<uint8_t> updated;
  // Clears every mark while keeping the vector's storage, and follows any change in the number of
  // countries.
  updated.assign(m_Countries.size(), 0);
  for (CWar* war : wars)
    for (CCountryList const* side : {&war->GetAttackers(), &war->GetDefenders()})
      for (CCountryTag const& tag : *side)
        if (CCountry* country = GetCountry(tag))
        {
          size_t const index = static_cast<size_t>(tag.GetIndex());
          // A tag beyond the marks is still updated, only without being remembered.
          if (index < updated.size())
          {
            if (updated[index] != 0)
              continue;
            updated[index] = 1;
          }
          country->UpdateWarStatus();
        }
  // This walks the copy, because a war that ends is taken out of m_CurrentWars inside the loop.
  for (CWar* war : wars)
  {
    CCountryTag const target = war->GetSuccessionTarget();
    if (war->IsSuccessionWar())
    {
      // A succession target that has no land left, or no country behind it, is cleared whether or
      // not the war ends today.
      CCountry* country = GetCountry(target);
      if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
        war->SetSuccessionTarget(CCountryTag());
    }
    CQRVDate stalled = war->GetLastAction();
    stalled += STALLED_DAYS * CQRVDate::nMySecondsInDay;
    // An empty side ends the war without the three years' wait; otherwise the war must be stalled
    // first.
    if (!(m_Date >= stalled) && !war->GetAttackers().IsEmpty() && !war->GetDefenders().IsEmpty())
      continue;
    // Any province occupied by the other side keeps a stalled war going. An empty side can neither
    // occupy nor be occupied, so it never holds the war open here.
    if (OccupiedBy(war->GetAttackers(), war->GetDefenders()) || OccupiedBy(war->GetDefenders(), war->GetAttackers()))
      continue;
    CCountryList attackers;
    CCountryList defenders;
    CCountryList everyone;
    while (!war->GetAttackers().IsEmpty())
    {
      // The tag is copied, since its entry leaves the list in the next lines. The local lists
      // remember who fought, as the war's own sides are empty from here on.
      CCountryTag const tag = war->GetAttackers().GetHeadData();
      war->RemoveAttacker(tag, true);
      war->GetAttackers().Remove(tag);  // a country the side cannot lose would loop forever
      attackers.Append(tag);
      everyone.Append(tag);
    }
    while (!war->GetDefenders().IsEmpty())
    {
      CCountryTag const tag = war->GetDefenders().GetHeadData();
      war->RemoveDefender(tag, true);
      war->GetDefenders().Remove(tag);
      defenders.Append(tag);
      everyone.Append(tag);
    }
    bool const playerAttacks = attackers.Contains(m_Player);
    bool const playerDefends = defenders.Contains(m_Player);
    bool notify = m_Player.IsCountry() && (playerAttacks || playerDefends);
    // A player outside the war hears of it if the capital of at least one participant is
    // discovered; the first one found settles it.
    for (CCountryTag const& tag : everyone)
    {
      if (notify)
        break;
      CCountry const* country = GetCountry(tag);
      CProvince const* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
      notify = m_Player.IsCountry() && capital != nullptr && capital->IsDiscoveredBy(m_Player);
    }
    // Told only after both sides have been emptied, so no country is notified with half of the war
    // still standing.
    for (CCountryTag const& tag : everyone)
      if (CCountry* country = GetCountry(tag))
        country->AtWarStatusChange();
    CCountry* player = GetCountry(m_Player);
    // A war that ended because one side was empty has nobody to make peace with, and passes
    // without a message.
    if (!attackers.IsEmpty() && !defenders.IsEmpty() && notify && player != nullptr)
    {
      CList<CMessageValue> values = player->GetStandardMessageList();
      values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
      char const* type = "WHITEPEACEWE";
      CCountryTag first;
      CCountryTag second = m_Player;
      // A player who took part is named the other side alone; an onlooker gets both sides and the
      // other message type.
      if (playerAttacks)
      {
        values.Append(CMessageValue("COUNTRYSIDE", MakeList(defenders)));
        first = defenders.GetHeadData();
      }
      else if (playerDefends)
      {
        values.Append(CMessageValue("COUNTRYSIDE", MakeList(attackers)));
        first = attackers.GetHeadData();
      }
      else
      {
        values.Append(CMessageValue("COUNTRYSIDE", MakeList(attackers)));
        values.Append(CMessageValue("OTHER", MakeList(defenders)));
        values.Append(CMessageValue("COUNTRY", NameOf(*this, attackers.GetHeadData())));
        type = "WHITEPEACEOTHER";
        first = attackers.GetHeadData();
        second = defenders.GetHeadData();
      }
      CMessageHandler* handler = CMessageHandler::AccessInstance();
      handler->DoMessage(CMessage(handler->GetMessageType(type), values, first, nullptr, second), player,
                         &CCountry::MessageZoomToCapital);
    }
    // The war is moved, not deleted: it is still saved, and its name still counts as used.
    m_CurrentWars.Remove(war);
    m_PreviousWars.Append(war);
  }
}

void CGameState::ClearWars()
{
  for (CList<CWar*>* list : {&m_CurrentWars, &m_PreviousWars})
  {
    // The list is copied and emptied first, so that a war leaving its list while it is disbanded
    // or deleted cannot disturb this loop.
    CList<CWar*> const wars = *list;
    list->RemoveAll();
    for (CWar* war : wars)
    {
      war->Disband();
      // The history must drop its pointer before the war is deleted, or it would be left pointing
      // at freed memory.
      if (CHistoryDataBase* history = CHistoryDataBase::GetInstance())
        history->RemoveWar(war);
      delete war;
    }
  }
}

void CGameState::WriteWars(CWriter& writer)
{
  // The keyword alone records which list a war belongs to.
  for (CWar* war : m_CurrentWars)
    writer.Write(KW_active_war, war);
  for (CWar* war : m_PreviousWars)
    writer.Write(KW_previous_war, war);
}

void CGameState::ReadWar(CReader& reader, bool current)
{
  // The war is in its list before its block is read, so a failed read has to undo more than the
  // allocation.
  CWar* war = new CWar();
  (current ? m_CurrentWars : m_PreviousWars).Append(war);
  if (ReadWholeBlock(reader, *war, "war"))
    return;
  // Out of the relations it has entered, then gone (it leaves its list as it goes).
  war->Disband();
  delete war;
}
