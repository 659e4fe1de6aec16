/*
 * Builds one game message from its type name and sends it through the message handler, with the
 * player's capital as its place. The name picks the branch: colony and battle kinds also set the
 * pop-up type on the handler's type object, and the branches differ in their values, their second
 * country and the object and method passed along as the message's action. The values must be
 * appended before the message is constructed from them. Each branch returns the capital's id, or 0
 * without one.
 */
#include "game/ingame/launchmessage.h"

#include "engine/foundation/list.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/messagevalue.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// The first country of the game that is not the player's; the null tag when none.
CCountryTag OtherCountry(CCurrentGameState const& state, CCountryTag const& player)
{
  // The search begins at index 1 and the first null slot ends it, so the countries must stand
  // without gaps. With the player at index 1 the result is the tag at index 2.
  for (int index = 1; index < 1000; ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country == nullptr)
      break;
    if (country->GetTag() != player)
      return country->GetTag();
  }
  return CCountryTag();
}
} // namespace

int SendLaunchMessage(CString const& name)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  if (state == nullptr || name.IsEmpty())
    return 0;
  CCountryTag const player = state->GetPlayer();
  // A player tag that is no country leaves both country and capital null; the values drawn from
  // the capital are then left out and the result is 0.
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
  // The type object is the handler's own; the senders of these kinds set it the same way.
  auto* type = const_cast<CMessageType*>(handler->GetMessageType(name));
  CList<CMessageValue> values;
  if (capital != nullptr)
    values.Append(CMessageValue("PROV", capital->GetName()));
  if (name == "COLSUCCESS" || name == "COLFAIL")
  {
    type->m_ePopupType = POPUP_NEW_COLONY;
    if (capital != nullptr)
    {
      values.Append(CMessageValue("PROVINCE_ID", CString(capital->GetID())));
      values.Append(CMessageValue("TITLE", capital->GetName()));
    }
    // Either colony kind carries this sentence under the same key, so success fills FAILED as
    // well.
    values.Append(CMessageValue("FAILED", CString(name == "COLSUCCESS" ? "The colonists arrived." : "The colonists failed.")));
    handler->DoMessage(CMessage(type, values, player, capital, CCountryTag()), handler,
                       &CMessageHandler::SelectProvince);
    return capital != nullptr ? capital->GetID() : 0;
  }
  if (name == "LANDBATTLEOVER" || name == "NAVALBATTLEOVER")
  {
    type->m_ePopupType = name == "LANDBATTLEOVER" ? POPUP_END_OF_LAND_COMBAT : POPUP_END_OF_NAVAL_COMBAT;
    CCountryTag const other = OtherCountry(*state, player);
    values.Append(CMessageValue("WINORLOSE", GetLocalisedText("YOU_WON")));
    if (capital != nullptr)
      values.Append(CMessageValue("NAME", CString("battle of ") + capital->GetName()));
    // The flags travel as country indices, the player's first and then the other side's.
    values.Append(CMessageValue("OURFLAG", CString(player.GetIndex())));
    values.Append(CMessageValue("ENEMYFLAG", CString(other.GetIndex())));
    handler->DoMessage(CMessage(type, values, player, capital, other), country, &CCountry::SelectUnitFromMessage);
    return capital != nullptr ? capital->GetID() : 0;
  }
  if (name == "BUILDING_DONE" || name == "MERCHANTSUCCESS" || name == "MERCHANTFAIL")
  {
    // As the construction and the centres send them: the owner both tags, the screen's action.
    handler->DoMessage(CMessage(type, values, player, capital, player), GetCurrentMessageIdler(),
                       &CQRVIdler::OnMessageAction);
    return capital != nullptr ? capital->GetID() : 0;
  }
  handler->DoMessage(CMessage(type, values, player, capital, CCountryTag()));
  return capital != nullptr ? capital->GetID() : 0;
}
