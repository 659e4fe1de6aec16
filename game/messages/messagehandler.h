#pragma once
// The one message handler of the game: it owns the message types and delivers every game
// message by its type's switches. While a game idler is attached and the handler is enabled, a
// message asks the idler for its pop-up (popup or pausepopup on), pauses a game played alone
// (pausepopup), rises as a text on the map (onmap), goes to the idler's message log (log: a
// copy, or one that carries the sender's action), and its log text always goes to the game log.
// The handler reaches the screen only through CQRVIdler, so it stays free of widget types.

#include <memory>

#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"

class CReader;
class CUnit;

class CMessageHandler
{
public:
  // Pop-ups opened together step 10 pixels each, up to this many steps, then start again.
  static constexpr int NUDGE_LIMIT = 10;

  static CMessageHandler* AccessInstance();
  // The handler when one exists; never creates it.
  static CMessageHandler* GetInstance() { return _pInstance.get(); }
  static void UninitialiseInstance();
  ~CMessageHandler();

  // Reads one message types file and deletes the reader. A faulty entry is logged and ends the
  // file; the entries before it stay. Of two entries with one name the first is kept.
  void InitTypes(CReader* reader);
  // Writes every type, in registration order with all six switches, to the player's file
  // through a temporary file. On failure the old file stays whole, the failure is logged and
  // shown in the "DefaultInfoDialog", and false is returned; the switches in memory stay.
  bool SaveTypes();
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
    bool const withAction = owner != nullptr && action != nullptr;
    auto heapCopy = [&]() -> CMessage* {
      return withAction ? new CFunctionMessage<T>(owner, action, message) : message.Clone();
    };
    CMessageType const* type = message.GetType();
    if (type->IsPopup() || type->IsPausePopup())
    {
      if (!GetPopupLayout(type->m_ePopupType).IsEmpty())
        RequestPopup(heapCopy());
      PauseIfAlone(*type);
    }
    ShowMapText(message);
    if (type->IsLog())
      Deliver(heapCopy());
    WriteGameLog(message);
  }
  // Delivers a message without an action.
  void DoMessage(CMessage const& message);

  // Shows a text rising from the province on the map.
  void AddText(CProvince const* province, CString const& text);

  // Message actions; the answer keeps a pop-up open (true) or closes it (false).
  // Selects the message's province (none: its countries' capitals) and centres the map on it;
  // the pop-up's second button sends the player's colonist there instead, when one may go.
  bool SelectProvince(CMessage const& message);
  // Centres the map on the message's province (none: its countries' capitals).
  bool ZoomToProvince(CMessage const& message);
  // Selects the unit the message's object id names and centres the map on it; a destroyed or
  // unknown unit changes nothing.
  bool SelectUnit(CMessage const& message);

  // 1, 2, ... 10, then 0 and on again: the cascade step of the next pop-up.
  int GetNextNudge();
  // The type's settings title: the text of its name + "_SETUP".
  CString GetMessageSetupText(CMessageType const* type) const;
  // The localised text of a key.
  static CString GetLocalizedTitle(CString const& key);
  // The pop-up layout of a popup kind; empty for a kind without one.
  static CString GetPopupLayout(EMessagePopupType kind);
  // The player's message types file, relative to the working folder.
  static char const* GetCustomTypesFile();

private:
  CMessageHandler();
  bool IsDeliverable() const;
  // The idler's pop-up for the heap message, which it owns from now on.
  static void RequestPopup(CMessage* message);
  // A pause request for a pausing type in a running game played alone.
  static void PauseIfAlone(CMessageType const& type);
  // The type's "_MAP" text at the message's place, when it has one.
  void ShowMapText(CMessage const& message);
  // Hands the heap message to the idler's message log.
  static void Deliver(CMessage* message);
  static void WriteGameLog(CMessage const& message);

  CHashTable<CString, CMessageType> m_Table;
  CList<CMessageType*> m_Types;  // owned, in registration order
  int m_nNudge = 0;
  bool m_bEnabled = true;

  static std::unique_ptr<CMessageHandler> _pInstance;
};

// Reads "interface\messagetypes_custom.txt" when it exists, then "interface\messagetypes.txt";
// the game's file missing throws the file exception that ends the start-up.
void LoadMessageTypes();
