#pragma once
// Recreates a chat message from the keyword it was written under. A system message comes back
// as a standard message without sender: the other machines show it as a plain line.

#include "engine/foundation/persistent.h"

class CChatMessage;

class CChatMessageFactory : public CFactory
{
public:
  // An empty message for standardchatmessage and systemmessage (a CStandardChatMessage),
  // personalmessage and countrychat; none for any other keyword. Owned by the caller.
  CChatMessage* Create(int token);
  using CFactory::Create;
};
