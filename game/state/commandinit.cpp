/*
 * Fills the command factory with a prototype for the game's commands and gives the chat buffer two
 * functions that turn a machine id into a player's name and country. InitOrders adds single
 * commands directly and lets helpers of the order families add their own groups in between. The
 * two lookups only run later, when the chat buffer calls them, and search the list of humans as it
 * is at that moment.
 */
#include "engine/lobby/loginmessages.h"
#include "game/state/commandinit.h"

#include "engine/session/chatbuffer.h"
#include "engine/session/commandfactory.h"
#include "engine/session/transfercommands.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/military/organisationorders.h"
#include "game/military/unitorders.h"
#include "game/script/eventoptioncommand.h"
#include "game/state/colonyorders.h"
#include "game/state/constructionorders.h"
#include "game/state/controlcommands.h"
#include "game/state/courtorders.h"
#include "game/state/countryorders.h"
#include "game/state/frontendcommands.h"
#include "game/state/ingamempcommands.h"
#include "game/state/leaderorders.h"
#include "game/state/papacyorders.h"
#include "game/state/realmorders.h"
#include "game/state/spyorders.h"
#include "game/state/statecraftorders.h"
#include "game/state/gamestate.h"
#include "game/state/timercommands.h"
#include "game/state/tradeorders.h"

namespace
{
// The host names a chat line's sender after the human playing at the machine that sent it.
CString PlayerAtMachine(uint32_t machineId)
{
  // The sign is tested before the cast, because a negative session id would turn into a large
  // unsigned number: -1 becomes 4294967295 and could equal a machine id.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() >= 0 && static_cast<uint32_t>(human.GetSessionID()) == machineId)
      return human.GetName();
  // No human at that machine: the caller gets an empty name.
  return CString();
}

// And the line's country after the country that human plays.
int32_t CountryAtMachine(uint32_t machineId, CString& name)
{
  // Here the human must also play a country. One who hasn't chosen yet is passed over, and the
  // search goes on.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() >= 0 && static_cast<uint32_t>(human.GetSessionID()) == machineId &&
        human.GetCountry().IsCountry())
    {
      name = human.GetCountry().GetName();
      return human.GetCountry().GetIndex();
    }
  // No match gives -1, which can't be mistaken for a country index, and leaves the caller's name
  // untouched.
  return -1;
}
} // namespace

// Each call hands the factory a new object, so running this twice would add a second set of
// prototypes.
void InitOrders()
{
  // In registration order; each family joins the list as it is built.
  CCommandFactory::AddPrototype(new CSetCountryControllerCommand());
  CCommandFactory::AddPrototype(new CClearAllControllersCommand());
  AddStatecraftOrderPrototypes();
  CCommandFactory::AddPrototype(new CDiplomaticActionCommand());
  CCommandFactory::AddPrototype(new CStartGame());
  CCommandFactory::AddPrototype(new CQuit());
  CCommandFactory::AddPrototype(new CSelectBookmark());
  CCommandFactory::AddPrototype(new CClearBookmark());
  CCommandFactory::AddPrototype(new CLoadGame());
  CCommandFactory::AddPrototype(new CLoadGameStart());
  CCommandFactory::AddPrototype(new CResetGame());
  CCommandFactory::AddPrototype(new CSetGamePlayOptions());
  CCommandFactory::AddPrototype(new CSetHistoryDate());
  CCommandFactory::AddPrototype(new CAddPlayer());
  CCommandFactory::AddPrototype(new CStartAICommand());
  CCommandFactory::AddPrototype(new CPlayerConnected());
  CCommandFactory::AddPrototype(new CSetRandomSeed());
  CCommandFactory::AddPrototype(new CPauseGame());
  CCommandFactory::AddPrototype(new CAutosave());
  CCommandFactory::AddPrototype(new CDailyTickCommand());
  CCommandFactory::AddPrototype(new CIncreaseGameSpeedCommand());
  CCommandFactory::AddPrototype(new CDecreaseGameSpeedCommand());
  AddUnitMovementOrderPrototypes();
  AddOrganisationOrderPrototypes();
  // Attack, burn and seize go in here among the unit orders, while the envoy orders come further
  // down, after conquest. That is why colonyorders has three separate functions.
  AddUnitColonyOrderPrototypes();
  AddUnitRenamingPrototypes();
  CCommandFactory::AddPrototype(new CChatBuffer::CSendChatMessage());
  CCommandFactory::AddPrototype(new CChatBuffer::CWriteToChatBuffer());
  AddTransferPrototypes();
  AddCountryOrderPrototypes();
  AddRealmOrderPrototypes();
  AddProvinceNamePrototype();
  AddConstructionOrderPrototypes();
  AddCreateUnitPrototype();
  AddLeaderOrderPrototypes();
  AddConquerPrototype();
  AddColonyOrderPrototypes();
  AddPapacyOrderPrototypes();
  AddSpyOrderPrototypes();
  AddCourtOrderPrototypes();
  AddTradeOrderPrototypes();
  CCommandFactory::AddPrototype(new CSelectEventOptionCommand());
  AddLobbyPrototypes();
  // Function pointers are passed, not results, so no game state is touched by these two calls.
  CChatBuffer::SetPlayerNames(&PlayerAtMachine);
  CChatBuffer::SetPlayerCountries(&CountryAtMachine);
}
