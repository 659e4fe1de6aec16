#include "game/state/commandinit.h"

#include "engine/session/chatbuffer.h"
#include "engine/session/commandfactory.h"
#include "engine/session/transfercommands.h"
#include "game/state/timercommands.h"

void InitOrders()
{
  // In registration order; each family joins the list as it is built.
  CCommandFactory::AddPrototype(new CDailyTickCommand());
  CCommandFactory::AddPrototype(new CIncreaseGameSpeedCommand());
  CCommandFactory::AddPrototype(new CDecreaseGameSpeedCommand());
  CCommandFactory::AddPrototype(new CChatBuffer::CSendChatMessage());
  CCommandFactory::AddPrototype(new CChatBuffer::CWriteToChatBuffer());
  AddTransferPrototypes();
}
