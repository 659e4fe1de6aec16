#pragma once
// The one message handler of the game: it owns the message types and delivers every game
// message by its type's switches. While a game idler is attached and the handler is enabled, a
// message whose type logs goes to the idler's message log (a copy, or one that carries the
// sender's action), and every message's log text goes to the game log. Pop-ups and map texts
// belong to the drawn interface, which the idler's LogMessage reaches.

#include <memory>

#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"

class CReader;

class CMessageHandler
{
public:
  static CMessageHandler* AccessInstance();
  static void UninitialiseInstance();
  ~CMessageHandler();

  // Reads one message types file and deletes the reader. A faulty entry is logged and ends the
  // file; the entries before it stay. Of two entries with one name the first is kept.
  void InitTypes(CReader* reader);
  // The registered type, or the null type (logged: "Failed to find message type: ").
  CMessageType const* GetMessageType(CString const& name) const;
  CList<CMessageType*> GetTypes() const { return m_Types; }

  void Enable() { m_bEnabled = true; }
  void Disable() { m_bEnabled = false; }
  bool IsEnabled() const { return m_bEnabled; }

  // Delivers a message whose player action is the owner's member function.
  template <class T>
  void DoMessage(CMessage const& message, T* owner, bool (T::*action)(CMessage const&))
  {
    if (!IsDeliverable())
      return;
    if (message.GetType()->IsLog())
      Deliver(owner != nullptr && action != nullptr ? new CFunctionMessage<T>(owner, action, message) : message.Clone());
    WriteGameLog(message);
  }
  // Delivers a message without an action.
  void DoMessage(CMessage const& message);

  // Message actions: centre the map on the message's province (none: its countries' capitals).
  bool ZoomToProvince(CMessage const& message);
  // The localised text of a key.
  static CString GetLocalizedTitle(CString const& key);

private:
  CMessageHandler();
  bool IsDeliverable() const;
  // Hands the heap message to the idler's message log, which owns it.
  static void Deliver(CMessage* message);
  static void WriteGameLog(CMessage const& message);

  CHashTable<CString, CMessageType> m_Table;
  CList<CMessageType*> m_Types;  // owned, in registration order
  bool m_bEnabled = true;

  static std::unique_ptr<CMessageHandler> _pInstance;
};

// Reads "interface\messagetypes_custom.txt" when it exists, then "interface\messagetypes.txt".
void LoadMessageTypes();
