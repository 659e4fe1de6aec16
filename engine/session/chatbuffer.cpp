/*
 * Chat reaches a buffer through two commands: one carries a message object that is cloned into the
 * buffer's list and announced to observers, the other carries text and a sender that become one
 * line in the text widget. Both refer to their buffer by reference, resolve it in Execute and do
 * nothing when it does not resolve. IsAllowedFrom is more than a check: for a sender other than
 * the host it rewrites the command's sender and text, so it has to run before the command is
 * executed or passed on. The two lookups it uses are file-wide pointers shared by all buffers.
 */
#include "engine/session/chatbuffer.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/chatmessage.h"
#include "engine/session/chatmessagefactory.h"
#include "engine/session/chattextbuffer.h"

namespace
{
// The host is machine 1 of every session.
constexpr uint32_t HOST_MACHINE = 1;
// Null until the game installs a lookup, and null again if it passes null; the code below tests
// for that before calling.
CChatBuffer::PlayerNames s_PlayerNames = nullptr;
CChatBuffer::PlayerCountries s_PlayerCountries = nullptr;
}

void CChatBuffer::SetPlayerCountries(PlayerCountries countries)
{
  s_PlayerCountries = countries;
}

void CChatBuffer::SetPlayerNames(PlayerNames names)
{
  s_PlayerNames = names;
}

// Three outcomes: without a lookup it returns true and leaves sender as it was, with an empty name
// it returns false and also leaves sender alone, otherwise it overwrites sender. A caller that
// starts from an empty string must therefore not take true to mean that a name was filled in.
bool CChatBuffer::NameSender(uint32_t machineId, CString& sender)
{
  if (s_PlayerNames == nullptr)
    return true;
  CString const name = s_PlayerNames(machineId);
  if (name.IsEmpty())
    return false;
  sender = name;
  return true;
}

CChatBuffer::CChatBuffer(TTextBuffer* widget, CString const&, CID const& id)
  : CReferenceObject(id, CString()), m_pWidget(widget), m_nMaxRows(5), m_bFirstLine(true)
{
  if (m_pWidget != nullptr)
    m_pWidget->SetMaxChars(WIDGET_MAX_CHARS);
}

CChatBuffer::~CChatBuffer()
{
  // The list holds raw pointers to clones made in AddNewMessage, so they are deleted one by one
  // before the list is emptied.
  for (CChatMessage* message : m_Messages)
    delete message;
  m_Messages.RemoveAll();
  delete m_pWidget;
}

void CChatBuffer::Attach(CTextBufferObserver* observer)
{
  if (m_pWidget != nullptr)
    m_pWidget->Attach(observer);
}

void CChatBuffer::AddNewMessage(CChatMessage* message)
{
  if (message == nullptr)
    return;
  // The clone is stored before observers are told, so an observer that reads GetMessages during
  // the call finds the new message there. The pointer handed out stays owned by the buffer.
  CChatMessage* stored = message->Clone();
  m_Messages.Append(stored);
  NotifyNewMessage(stored);
}

void CChatBuffer::Write(CString const& line)
{
  // The break goes before a line rather than after it, so the widget never ends in an empty row:
  // writing "a" and then "b" gives "a", a break, "b".
  if (!m_bFirstLine && m_pWidget != nullptr)
    m_pWidget->Write(CString("\n"));
  m_bFirstLine = false;
  if (m_pWidget != nullptr)
    m_pWidget->Write(line);
}

// CSendChatMessage

CChatBuffer::CSendChatMessage::CSendChatMessage()
  : CCommand(KW_chatmessage), m_Buffer(CString()), m_pMessage(nullptr)
{
}

CChatBuffer::CSendChatMessage::CSendChatMessage(CChatMessage* message, CChatBuffer* buffer, CString const&)
  : CCommand(KW_chatmessage),
    m_Buffer(buffer != nullptr ? CRef<CChatBuffer>(buffer) : CRef<CChatBuffer>(CString())),
    m_pMessage(message)
{
}

// The message is cloned because the destructor deletes it; sharing the pointer would delete it
// twice.
CChatBuffer::CSendChatMessage::CSendChatMessage(CSendChatMessage const& other)
  : CCommand(other),
    m_Buffer(other.m_Buffer),
    m_pMessage(other.m_pMessage != nullptr ? other.m_pMessage->Clone() : nullptr)
{
}

CChatBuffer::CSendChatMessage::~CSendChatMessage()
{
  delete m_pMessage;
}

void CChatBuffer::CSendChatMessage::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_chatbuffer, m_Buffer);
  if (m_pMessage != nullptr)
    writer.Write(m_pMessage->GetSpecificTokenType(), *m_pMessage);
}

void CChatBuffer::CSendChatMessage::ReadMember(CReader& reader, int token)
{
  if (token == KW_chatbuffer)
  {
    reader.Read(m_Buffer);
    return;
  }
  // The message has no fixed keyword: its own type token opens the block, so the factory is asked
  // first and a token it does not know goes to the base class.
  CChatMessageFactory factory;
  if (CChatMessage* message = factory.Create(token))
  {
    // A second message block replaces the first instead of leaking it.
    delete m_pMessage;
    m_pMessage = message;
    reader.Read(*m_pMessage);
    return;
  }
  CCommand::ReadMember(reader, token);
}

void CChatBuffer::CSendChatMessage::Execute()
{
  // AddNewMessage stores its own clone, so the command still owns its message afterwards.
  CChatBuffer* buffer = m_Buffer.GetPtr();
  if (buffer != nullptr && m_pMessage != nullptr)
    buffer->AddNewMessage(m_pMessage);
}

int CChatBuffer::CSendChatMessage::GetSpecificTokenType()
{
  return KW_chatmessage;
}

bool CChatBuffer::CSendChatMessage::MustSynch()
{
  return false;
}

CCommand* CChatBuffer::CSendChatMessage::Clone(CString sessionName)
{
  CSendChatMessage* copy = new CSendChatMessage(*this);
  copy->SetSessionName(sessionName);
  return copy;
}

bool CChatBuffer::CSendChatMessage::IsValid()
{
  return m_Buffer.GetPtr() != nullptr;
}

bool CChatBuffer::CSendChatMessage::IsAllowedFrom(uint32_t machineId)
{
  if (m_pMessage == nullptr || machineId == HOST_MACHINE)
    return true;
  // A system line has no sender field, so a player's name could not be put on it; it is refused
  // instead.
  if (m_pMessage->GetSpecificTokenType() == KW_systemmessage)
    return false;
  CString sender;
  if (!NameSender(machineId, sender))
    return false;
  // What a peer sent is shown as text, never as formatting, with its own name and country.
  m_pMessage->MakePlain();
  // Without a lookup the local sender is still empty, and setting it would erase the name the
  // message came with. That name has already been made plain above.
  if (s_PlayerNames != nullptr)
    m_pMessage->SetSender(CChatMessage::PlainText(sender));
  if (s_PlayerCountries != nullptr)
  {
    CString name;
    // A negative index means no country, and the name is then cleared whatever the lookup wrote
    // into it.
    int32_t const index = s_PlayerCountries(machineId, name);
    m_pMessage->SetSenderCountry(index, index >= 0 ? CChatMessage::PlainText(name) : CString());
  }
  return true;
}

// CWriteToChatBuffer

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer() : CCommand(KW_writetochatbuffer), m_Buffer(CString())
{
}

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer(CChatBuffer* buffer, CString const& text, CString const& sender)
  : CCommand(KW_writetochatbuffer),
    m_Buffer(buffer != nullptr ? CRef<CChatBuffer>(buffer) : CRef<CChatBuffer>(CString())),
    m_Text(text),
    m_Sender(sender)
{
}

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer(CWriteToChatBuffer const& other)
  : CCommand(other), m_Buffer(other.m_Buffer), m_Text(other.m_Text), m_Sender(other.m_Sender)
{
}

void CChatBuffer::CWriteToChatBuffer::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_chatbuffer, m_Buffer);
  writer.Write(KW_chattext, m_Text);
  writer.Write(KW_user, m_Sender);
}

void CChatBuffer::CWriteToChatBuffer::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_chatbuffer:
    reader.Read(m_Buffer);
    break;
  case KW_chattext:
    reader.Read(m_Text);
    break;
  case KW_user:
    reader.Read(m_Sender);
    break;
  default:
    CCommand::ReadMember(reader, token);
    break;
  }
}

void CChatBuffer::CWriteToChatBuffer::Execute()
{
  CChatBuffer* buffer = m_Buffer.GetPtr();
  // Sender "Ann" and text "hi" give the line "Ann> hi".
  if (buffer != nullptr)
    buffer->Write(m_Sender + CString("> ") + m_Text);
}

bool CChatBuffer::CWriteToChatBuffer::IsAllowedFrom(uint32_t machineId)
{
  if (machineId == HOST_MACHINE)
    return true;
  // The name goes straight into the member, so without a lookup the sender that was sent stays and
  // is made plain below.
  if (!NameSender(machineId, m_Sender))
    return false;
  m_Sender = CChatMessage::PlainText(m_Sender);
  m_Text = CChatMessage::PlainText(m_Text);
  return true;
}

int CChatBuffer::CWriteToChatBuffer::GetSpecificTokenType()
{
  return KW_writetochatbuffer;
}

bool CChatBuffer::CWriteToChatBuffer::MustSynch()
{
  return true;
}

CCommand* CChatBuffer::CWriteToChatBuffer::Clone(CString sessionName)
{
  CWriteToChatBuffer* copy = new CWriteToChatBuffer(*this);
  copy->SetSessionName(sessionName);
  return copy;
}

bool CChatBuffer::CWriteToChatBuffer::IsValid()
{
  return m_Buffer.GetPtr() != nullptr;
}
