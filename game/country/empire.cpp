/*
 * Keeps the empire's membership flags, its electors and its emperor, and runs the vote. Clear has
 * to come first, once the game state knows its province count: until then there are no flags and
 * added provinces are dropped. ElectNewEmperor takes the winner from GetCurrentFavorite, seats it
 * through SetEmperor and then informs the player. The princes' modifier is a stored result that
 * changes only when SetPrincesModifier runs, not when a member joins or leaves.
 */
#include "game/country/empire.h"

#include <algorithm>

#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"

namespace
{
// Null counts as landless, so callers can pass the result of a country lookup straight in.
bool OwnsLand(CCountry* country)
{
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}
} // namespace

void CEmpire::Clear()
{
  // Assigning sizes the flags and zeroes them in one step, so none survive from an earlier map.
  m_Members.assign(static_cast<std::size_t>(std::max(0, m_State.GetMaxNumberOfProvinces())), 0);
  m_Electors.RemoveAll();
  m_Emperor = CCountryTag();
}

void CEmpire::AddMemberProvince(CProvince const* province)
{
  // A flag rather than a count: adding a province twice still makes it one member, and one removal
  // ends it.
  if (province != nullptr && province->GetID() >= 0 && static_cast<std::size_t>(province->GetID()) < m_Members.size())
    m_Members[static_cast<std::size_t>(province->GetID())] = 1;
}

void CEmpire::RemoveMemberProvince(CProvince const* province)
{
  if (province != nullptr && province->GetID() >= 0 && static_cast<std::size_t>(province->GetID()) < m_Members.size())
    m_Members[static_cast<std::size_t>(province->GetID())] = 0;
}

bool CEmpire::IsMember(int provinceId) const
{
  return provinceId >= 0 && static_cast<std::size_t>(provinceId) < m_Members.size() &&
         m_Members[static_cast<std::size_t>(provinceId)] != 0;
}

int CEmpire::GetNumberOfMemberProvinces() const
{
  int count = 0;
  for (uint8_t member : m_Members)
    count += member != 0 ? 1 : 0;
  return count;
}

// An emperor elected again records nothing new.
void CEmpire::SetEmperor(CCountryTag const& tag, bool record)
{
  // Compared before m_Emperor is overwritten; afterwards the tags would always match and nothing
  // would be recorded. Index 0 never counts as reigning.
  bool const reigns = tag.GetIndex() != 0 && tag.GetIndex() == m_Emperor.GetIndex();
  m_Emperor = tag;
  if (record && !reigns)
    if (CCountry* country = m_State.GetCountry(tag))
      country->AddHistory(new CEmperorChange(*country), CCountry::GetToday());
}

bool CEmpire::IsElector(CCountryTag const& tag) const
{
  return m_Electors.Contains(tag);
}

void CEmpire::AddElector(CCountryTag const& tag, bool record)
{
  m_Electors.Append(tag);
  if (record)
    if (CCountry* country = m_State.GetCountry(tag))
    {
      CElectorChange* change = new CElectorChange(*country);
      change->AssignMember(true);
      country->AddHistory(change, CCountry::GetToday());
    }
}

void CEmpire::RemoveElector(CCountryTag const& tag, bool record)
{
  // Takes out one entry, so a tag appended twice remains an elector until it is removed again.
  m_Electors.Remove(tag);
  if (record)
    if (CCountry* country = m_State.GetCountry(tag))
    {
      CElectorChange* change = new CElectorChange(*country);
      // The same kind of history entry serves appointment and loss; this flag tells them apart.
      change->AssignMember(false);
      country->AddHistory(change, CCountry::GetToday());
    }
}

int CEmpire::GetNumberOfPrinces() const
{
  int princes = 0;
  for (int i = 0; i < m_State.GetMaxNumberOfCountries(); ++i)
  {
    CCountry* country = m_State.GetCountryAt(i);
    if (OwnsLand(country) && IsMember(country->GetCapital()))
      ++princes;
  }
  return princes;
}

void CEmpire::SetPrincesModifier()
{
  if (!CStaticModifierDataBase::HasInstance())
    return;
  CStaticModifier const* modifier = CStaticModifierDataBase::AccessInstance()->GetStaticModifier("states_in_hre");
  if (modifier == nullptr)
    return;
  // Starts from a fresh copy each time. Scaling the stored modifier again would compound: 3
  // princes and then 4 would give 12 times the base instead of 4.
  m_PrincesModifier = *modifier;
  m_PrincesModifier *= CFixedPoint(GetNumberOfPrinces());
}

CCountryTag CEmpire::GetCurrentFavorite()
{
  int const countries = m_State.GetMaxNumberOfCountries();
  std::vector<float> scores(static_cast<std::size_t>(std::max(countries, 1)), 0.0f);
  auto const score = [&](CCountryTag const& tag) -> float* {
    int const index = tag.GetIndex();
    return index >= 0 && index < static_cast<int>(scores.size()) ? &scores[static_cast<std::size_t>(index)] : nullptr;
  };
  // Half a point is less than one vote, so it only settles ties: at 300 votes each the incumbent
  // wins with 300.5, but a rival with 400 beats it.
  if (m_Emperor.IsCountry())
    if (float* incumbent = score(m_Emperor))
      *incumbent += 0.5f;
  for (CCountryTag const& tag : m_Electors)
  {
    CCountry* elector = m_State.GetCountry(tag);
    if (!OwnsLand(elector))
      continue;
    // Each elector makes up its mind now, so the preference read next is current and not left from
    // an earlier vote.
    elector->DeterminePreferredForEmperor();
    if (float* preferred = score(elector->GetPreferredForEmperor()))
      *preferred += 100.0f;
  }
  int favourite = 0;
  // Below every possible score, since scores start at 0 and only grow, so index 0 is always taken
  // first.
  float best = -1000.0f;
  for (std::size_t i = 0; i < scores.size(); ++i)
    if (scores[i] > best)
    {
      best = scores[i];
      favourite = static_cast<int>(i);
    }
  CCountry* country = m_State.GetCountryAt(favourite);
  return country != nullptr ? country->GetTag() : CCountryTag();
}

void CEmpire::ElectNewEmperor()
{
  CCountryTag const favourite = GetCurrentFavorite();
  CCountry* emperor = m_State.GetCountry(favourite);
  // A landless favourite still takes the throne, but without a history entry or a message.
  SetEmperor(favourite, OwnsLand(emperor));
  if (!OwnsLand(emperor))
    return;
  CProvince const* capital = emperor->GetCapitalLocation();
  CCountryTag const& player = m_State.GetPlayer();
  // The election already stands here; only the news is withheld from a player who has not
  // discovered the capital.
  if (capital == nullptr || !player.IsCountry() || !capital->IsDiscoveredBy(player))
    return;
  CList<CMessageValue> values;
  values.Append(CMessageValue("KING", emperor->GetCurrentMonarch()->GetName()));
  values.Append(CMessageValue("COUNTRY", emperor->GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType("EMPEROR"), values, favourite, nullptr, CCountryTag()));
}

void CEmpire::PerformDismantle()
{
  // The vacancy goes into no country's history, unlike the elector removals below.
  SetEmperor(CCountryTag(), false);
  // Passes a copy of the tag: RemoveElector takes a reference and still uses it after the entry
  // has left the list.
  while (!m_Electors.IsEmpty())
    RemoveElector(CCountryTag(m_Electors.GetHeadData()), true);
  // Goes by province id, so flags cleared through RemoveMemberProvince along the way do not
  // disturb the loop.
  for (int id = 0; id < m_State.GetMaxNumberOfProvinces(); ++id)
    if (IsMember(id))
      if (CProvince* province = m_State.GetProvince(id))
        province->RemoveFromEmpire(true);
}
