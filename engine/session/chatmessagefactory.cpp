/*
 * Turns a message keyword into a new, empty chat message of the matching class.
 */
#include "engine/session/chatmessagefactory.h"

#include "engine/foundation/keywords.h"
#include "engine/session/chatmessage.h"

CChatMessage* CChatMessageFactory::Create(int token)
{
  switch (token)
  {
  case KW_standardchatmessage:
  case KW_systemmessage:
    return new CStandardChatMessage();
  case KW_personalmessage:
    return new CPersonalChatMessage();
  case KW_countrychat:
    return new CCountryChatMessage();
  default:
    // Callers must test for null, the answer to an unlisted keyword.
    return nullptr;
  }
}
