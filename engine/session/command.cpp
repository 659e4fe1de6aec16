#include "engine/session/command.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

CCommand::CCommand(uint32_t tokenType, bool asynchronous, uint32_t recipientAddress, uint16_t recipientPort)
  : m_nRecipientAddress(recipientAddress),
    m_nRecipientPort(recipientPort),
    m_nTokenType(tokenType),
    m_Key(tokenType),
    m_nTickStamp(NO_TICKSTAMP),
    m_bAsynchronous(asynchronous),
    m_nIdentity(0)
{
}

CCommand::CCommand(CCommand const& other)
  : CPersistent(other),
    m_nRecipientAddress(other.m_nRecipientAddress),
    m_nRecipientPort(other.m_nRecipientPort),
    m_nTokenType(other.m_nTokenType),
    m_Key(other.m_nTokenType),
    m_nTickStamp(other.m_nTickStamp),
    m_bAsynchronous(other.m_bAsynchronous),
    m_nIdentity(other.m_nIdentity),
    m_nSender(other.m_nSender)
{
}

CCommand::~CCommand() = default;

namespace
{
// The base members as WriteMembers writes them, in one step.
constexpr SWrittenStatement BASE_MEMBERS[] = {
    {KW_tickstamp, TOKEN_NUMBER}, {KW_istargetasynchronous, TOKEN_BOOL}, {KW_identity, TOKEN_UNSIGNED}};
constexpr CWrittenRun BASE_MEMBERS_RUN(BASE_MEMBERS);
} // namespace

void CCommand::WriteMembers(CWriter& writer)
{
  uint32_t const values[] = {m_nTickStamp, m_bAsynchronous ? 1u : 0u, m_nIdentity};
  writer.Write(BASE_MEMBERS_RUN, values);
}

bool CCommand::TakeBaseMembers(CReader& reader)
{
  uint32_t values[3];
  if (!reader.TakeWrittenRun(BASE_MEMBERS_RUN, values))
    return false;
  SetBaseMembers(reader, values);
  return true;
}

void CCommand::SetBaseMembers(CReader& reader, uint32_t const* values)
{
  if (m_SessionName.IsEmpty())
    m_SessionName = reader.GetName();
  // A binary integer reads into the tick stamp as its low 16 bits.
  m_nTickStamp = static_cast<uint16_t>(values[0]);
  m_bAsynchronous = values[1] != 0;
  m_nIdentity = values[2];
}

void CCommand::BecomeReadBackBase(CCommand const& prototype, CString const& sessionName)
{
  SetSessionName(sessionName);
  m_nRecipientAddress = prototype.m_nRecipientAddress;
  m_nRecipientPort = prototype.m_nRecipientPort;
  m_nSender = prototype.m_nSender;
}

void CCommand::ReadMember(CReader& reader, int token)
{
  if (m_SessionName.IsEmpty())
    m_SessionName = reader.GetName();
  switch (token)
  {
  case KW_tickstamp:
  {
    reader.Read(m_nTickStamp);
    // WriteMembers puts the other two right after it: taken here, they spare two passes of
    // the statement loop. No command class reads these keys itself, so each would come here.
    static constexpr SWrittenStatement REST[] = {{KW_istargetasynchronous, TOKEN_BOOL}, {KW_identity, TOKEN_UNSIGNED}};
    static constexpr CWrittenRun RUN(REST);
    uint32_t values[2];
    if (reader.TakeWrittenRun(RUN, values))
    {
      m_bAsynchronous = values[0] != 0;
      m_nIdentity = values[1];
    }
    break;
  }
  case KW_istargetasynchronous:
    reader.Read(m_bAsynchronous);
    break;
  case KW_identity:
  {
    unsigned int identity = m_nIdentity;
    reader.Read(identity);
    m_nIdentity = identity;
    break;
  }
  default:
    // Unknown keys of a command are ignored, as every machine's older or newer command
    // classes may carry members this one does not know.
    reader.SkipToken();
    break;
  }
}

void CCommand::Execute()
{
}

uint32_t CCommand::GetRecipientAdress()
{
  return m_nRecipientAddress;
}

uint16_t CCommand::GetRecipientPort()
{
  return m_nRecipientPort;
}

void CCommand::SetRecipientPort(uint16_t port)
{
  m_nRecipientPort = port;
}

void CCommand::SetRecipientAdress(uint32_t address)
{
  m_nRecipientAddress = address;
}

bool CCommand::IsAllowedFrom(uint32_t)
{
  return true;
}

void CCommand::SetSessionName(CString const& name)
{
  if (m_SessionName != name)
    m_SessionName = name;
}

CString CCommand::DescribeForLog() const
{
  CString text = CLexer::GetString(static_cast<int>(m_nTokenType));
  if (text.IsEmpty())
    text = CString(static_cast<int>(m_nTokenType));
  CString const subject = GetRefusalSubject();
  return subject.IsEmpty() ? text : text + " " + subject;
}
