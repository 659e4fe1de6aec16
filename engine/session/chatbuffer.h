#pragma once
// Players talk through chat buffers. A chat buffer collects the chat messages of a session on
// every machine and hands each new one to its observers (the screens that show chat); it can
// also write plain lines to a text widget. Chat travels as commands through the session, so
// every machine gets the same lines in the same order: a screen wraps a message in a
// CSendChatMessage for its buffer and posts it, and every machine, the sender included, adds
// it to its own buffer when the session executes the command. Buffers are registered under a
// well-known id, the same on every machine, so that the commands find them.

#include <cstdint>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "engine/session/chatmessageobserver.h"
#include "engine/session/command.h"

class CChatMessage;
class CReader;
class CTextBufferObserver;
class CWriter;
class TTextBuffer;

class CChatBuffer : public CReferenceObject, public CChatMessageObservable
{
public:
  // Characters the text widget is limited to.
  static constexpr int WIDGET_MAX_CHARS = 250;

  // Adds a chat message to the buffer on every machine. Synchronous; not kept for joining
  // machines.
  class CSendChatMessage : public CCommand
  {
  public:
    CSendChatMessage();
    // Takes ownership of the message; refers to the buffer by its id and session name.
    CSendChatMessage(CChatMessage* message, CChatBuffer* buffer, CString const& unused = CString());
    CSendChatMessage(CSendChatMessage const& other);
    ~CSendChatMessage() override;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;
    void Execute() override;
    int GetSpecificTokenType() override;
    bool MustSynch() override;
    CCommand* Clone(CString sessionName) override;
    // The buffer resolves on this machine.
    bool IsValid() override;
    // The host names the sender after the machine (see SetPlayerNames); a system line comes
    // from the host only.
    bool IsAllowedFrom(uint32_t machineId) override;

    CChatMessage* GetMessage() const { return m_pMessage; }
    CRef<CChatBuffer> const& GetBuffer() const { return m_Buffer; }

  private:
    CRef<CChatBuffer> m_Buffer; // "chatbuffer"
    CChatMessage* m_pMessage;   // owned; written under its own keyword
  };

  // Writes the plain line "sender> text" to the buffer's widget on every machine, and is
  // replayed on machines that join later.
  class CWriteToChatBuffer : public CCommand
  {
  public:
    CWriteToChatBuffer();
    CWriteToChatBuffer(CChatBuffer* buffer, CString const& text, CString const& sender);
    CWriteToChatBuffer(CWriteToChatBuffer const& other);

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;
    void Execute() override;
    int GetSpecificTokenType() override;
    bool MustSynch() override;
    CCommand* Clone(CString sessionName) override;
    bool IsValid() override;
    // The host names the sender after the machine (see SetPlayerNames).
    bool IsAllowedFrom(uint32_t machineId) override;

    CString const& GetText() const { return m_Text; }
    CString const& GetSender() const { return m_Sender; }

  private:
    CRef<CChatBuffer> m_Buffer; // "chatbuffer"
    CString m_Text;             // "chattext"
    CString m_Sender;           // "user"
  };

  // The name of the player at a machine of the session, empty for a machine with none.
  using PlayerNames = CString (*)(uint32_t machineId);
  // Installed by the game: from then on the host sets the sender of every chat line a client
  // posts to the name of the player at that machine, and refuses lines from machines without
  // one. Without it (null) lines keep the sender they came with.
  static void SetPlayerNames(PlayerNames names);
  // The sender the host gives a line from the machine; false when the line is refused.
  static bool NameSender(uint32_t machineId, CString& sender);
  // The country of the player at a machine: its index, and its name in name; -1 for none.
  using PlayerCountries = int32_t (*)(uint32_t machineId, CString& name);
  // Installed by the game: from then on the host gives every chat line a client posts the
  // country of the player at that machine. Without it lines keep the country they came with.
  static void SetPlayerCountries(PlayerCountries countries);

  // Registers the buffer under the id; the widget (optional, owned) is limited to
  // WIDGET_MAX_CHARS characters. The text argument is not used.
  CChatBuffer(TTextBuffer* widget, CString const& unused, CID const& id);
  ~CChatBuffer() override;

  void SetMaxRows(int rows) { m_nMaxRows = static_cast<uint16_t>(rows); }
  uint16_t GetMaxRows() const { return m_nMaxRows; }
  // Attaches an observer to the text widget, when there is one.
  void Attach(CTextBufferObserver* observer);
  using CChatMessageObservable::Attach;
  // Stores a clone of the message (the caller keeps its own) and tells every observer.
  void AddNewMessage(CChatMessage* message);
  // Writes a plain line to the widget, after a line break unless it is the first.
  void Write(CString const& line);
  using CReferenceObject::Write;

  CList<CChatMessage*> const& GetMessages() const { return m_Messages; }
  TTextBuffer* GetWidget() const { return m_pWidget; }

private:
  TTextBuffer* m_pWidget;          // owned; may be null
  uint16_t m_nMaxRows;             // rows the showing screens keep; 5 at first
  bool m_bFirstLine;               // no plain line written yet
  CList<CChatMessage*> m_Messages; // owned clones, oldest first; never trimmed
};
