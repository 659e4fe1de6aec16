// A missionary at work in a province: on the finished date a roll converts the province to the
// sending country's religion (and, from a religion that may be annexed, to its culture) or
// raises rebels there.
#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/script/effectoperations.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

namespace
{
// Handed to CRandom with the conversion roll in OnFinish, the one draw made here.
constexpr EDebugRandom RANDOM_MISSIONARY = EDebugRandom(10);

// Gives null when there is no game state, when the tag names no country, or when its index lies
// past the state's country count, so callers test the result before use.
CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}
} // namespace

int CMissionaryConstruction::GetToken() const
{
  return KW_missionary_construction;
}

bool CMissionaryConstruction::OnCreation()
{
  CCountry const* country = CountryOf(GetCountry());
  CReligionGroup const* group = country != nullptr ? country->GetReligion()->GetGroup() : nullptr;
  // The group's key goes before the suffix: a group keyed "x" selects "x_missionary".
  SetAnimation((group != nullptr ? group->GetKey() : CString()) + "_missionary");
  return true;
}

// The province passed in is ignored; the chance is reckoned for the construction's own location.
CToolTip CMissionaryConstruction::GetTooltip(CProvince*)
{
  CToolTip tip;
  CCountry const* country = CountryOf(GetCountry());
  CText text = CCreateText(__FILE__, __LINE__)("MIS_CONST_TIP");
  // The same truncated percentage OnFinish rolls against, so 0.237 shows as 23. OnFinish works it
  // out again, so the final chance can differ if the country or province changes meanwhile.
  text.Set("CHANCE",
           country != nullptr ? (country->GetMissionaryChance(GetLocation()) * CFixedPoint(100)).GetTruncated() : 0);
  text.Set("DATE", GetFinishedDate().GetLongQRVString());
  tip.m_Instant = FinishText(text);
  return tip;
}

bool CMissionaryConstruction::OnFinish()
{
  CCountry* country = CountryOf(GetCountry());
  CProvince* location = GetLocation();
  if (country == nullptr || location == nullptr)
    return true;
  // Whole percent, fraction dropped: a chance of 0.237 gives 23, and a non-negative draw then
  // succeeds on remainders 0 to 22.
  int const chance = (country->GetMissionaryChance(location) * CFixedPoint(100)).GetTruncated();
  bool const success = CRandom::GetInteger(RANDOM_MISSIONARY) % 100 < chance;
  // Converted by other means meanwhile: the draw was made, nothing more happens.
  if (location->GetReligion() == country->GetReligion())
    return true;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The message goes to the province's owner when that is the player, who need not be the country
  // that sent the missionary.
  CCountryTag const owner = location->GetOwner();
  if (owner.IsCountry() && owner == state.GetPlayer())
    if (CCountry* player = CountryOf(state.GetPlayer()))
    {
      // A copy, so the values appended below do not grow the list the country keeps.
      CList<CMessageValue> values = player->GetStandardMessageList();
      values.Append(CMessageValue("PROV", location->GetName()));
      values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_GOV")));
      CMessageHandler* handler = CMessageHandler::AccessInstance();
      handler->DoMessage(CMessage(handler->GetMessageType(success ? "MISSSUCC" : "MISSFAIL"), values, owner, location,
                                  CCountryTag()),
                         handler, &CMessageHandler::ZoomToProvince);
    }
  if (success)
  {
    // Must come before SetReligion: the test asks the religion being replaced, and afterwards it
    // would ask the new one.
    if (location->GetReligion() != nullptr && location->GetReligion()->CanBeAnnexed())
      location->SetCulture(const_cast<CCulture*>(country->GetPrimaryCulture()), true);
    location->SetReligion(country->GetReligion(), true);
    if (COpponentStats::IsComputer(country->GetTag()))
      ++COpponentStats::Access().conversions;
    return true;
  }
  // One rebel unit of size plus a third of the base tax, truncated after the sum: tax 0 gives 1,
  // tax 5 gives 2 (2.666 cut), tax 9 gives 4.
  int const rebels = (CFixedPoint(1) + location->GetBaseTax() / CFixedPoint(3)).GetTruncated();
  CEffectOperations::Access().CreateRevolt(*location, rebels);
  return true;
}
