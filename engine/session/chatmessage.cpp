/*
 * Each message class stores its text fields, writes and reads them under keywords, and builds its
 * display line in GetMsg. The classes form a chain: WriteMembers and MakePlain call the parent
 * first and then handle their own fields, while ReadMember takes its own keywords and passes the
 * rest up. A class that gains a text field has to extend MakePlain too, or that field keeps its
 * formatting bytes.
 */
#include "engine/session/chatmessage.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace
{
// A colour change for the bitmap fonts: 0xA7 and a capital letter.
CString ColourCode(char letter)
{
  // The array has no terminating zero, so the length is passed along.
  char const code[2] = {static_cast<char>(0xA7), letter};
  return CString(code, 2);
}
}

void CChatMessage::WriteMembers(CWriter& writer)
{
  writer.Write(KW_message, m_Message);
}

void CChatMessage::ReadMember(CReader& reader, int token)
{
  if (token == KW_message)
    reader.Read(m_Message);
  else
    CPersistent::ReadMember(reader, token);
}

CString CChatMessage::PlainText(CString const& text)
{
  std::string const& raw = text.GetStdString();
  std::string plain;
  plain.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i)
  {
    // Compared as unsigned, because where char is signed the bytes from 0x80 up would be negative
    // and fail the 0x20 test, losing accented letters.
    unsigned char const c = static_cast<unsigned char>(raw[i]);
    // The bytes 0xA7, 'Y', 'A', 'n', 'n', line feed come out as "Ann". A 0xA7 at the very end just
    // moves the index past the size and ends the loop.
    if (c == 0xA7)
      ++i; // the code and the letter after it
    else if (c >= 0x20 && c != 0x7F && c != '@' && c != 0xA4)
      plain += raw[i];
  }
  return CString(plain);
}

void CChatMessage::MakePlain()
{
  m_Message = PlainText(m_Message);
}

void CStandardChatMessage::MakePlain()
{
  CChatMessage::MakePlain();
  m_Sender = PlainText(m_Sender);
}

void CPersonalChatMessage::MakePlain()
{
  CChatMessage::MakePlain();
  m_Sender = PlainText(m_Sender);
  for (CString& recipient : m_Recipients)
    recipient = PlainText(recipient);
}

void CCountryChatMessage::MakePlain()
{
  CPersonalChatMessage::MakePlain();
  m_CountryName = PlainText(m_CountryName);
}

CString CChatMessage::GetMsg() const
{
  return m_Message;
}

int CSystemMessage::GetSpecificTokenType()
{
  return KW_systemmessage;
}

CChatMessage* CSystemMessage::Clone()
{
  return new CSystemMessage(*this);
}

void CStandardChatMessage::WriteMembers(CWriter& writer)
{
  CChatMessage::WriteMembers(writer);
  // An empty sender is left out, and a freshly created message that reads no such statement keeps
  // its empty default.
  if (!m_Sender.IsEmpty())
    writer.Write(KW_user, m_Sender);
}

void CStandardChatMessage::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
    reader.Read(m_Sender);
  else
    CChatMessage::ReadMember(reader, token);
}

int CStandardChatMessage::GetSpecificTokenType()
{
  return KW_standardchatmessage;
}

CChatMessage* CStandardChatMessage::Clone()
{
  return new CStandardChatMessage(*this);
}

CString CStandardChatMessage::GetMsg() const
{
  if (m_Sender.IsEmpty())
    return m_Message;
  // "Ann" saying "hi" becomes 0xA7 Y, "Ann", 0xA7 W, ": hi". The colour change is what sets the
  // name apart from the text, which is why PlainText drops such codes from both.
  return ColourCode('Y') + m_Sender + ColourCode('W') + CString(": ") + m_Message;
}

void CPersonalChatMessage::WriteMembers(CWriter& writer)
{
  CChatMessage::WriteMembers(writer);
  writer.Write(KW_alluserlist, m_bAllUsers);
  if (!m_Sender.IsEmpty())
    writer.Write(KW_user, m_Sender);
  // One statement per name, in list order; ReadMember appends them one at a time and so rebuilds
  // the same order.
  for (CString const& recipient : m_Recipients)
    writer.Write(KW_userslist, recipient);
}

void CPersonalChatMessage::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_alluserlist:
    reader.Read(m_bAllUsers);
    break;
  case KW_user:
    reader.Read(m_Sender);
    break;
  case KW_userslist:
  {
    CString recipient;
    reader.Read(recipient);
    // Appends without clearing, so reading into a message that already has recipients adds to
    // them.
    m_Recipients.Append(recipient);
    break;
  }
  default:
    CChatMessage::ReadMember(reader, token);
    break;
  }
}

int CPersonalChatMessage::GetSpecificTokenType()
{
  return KW_personalmessage;
}

CChatMessage* CPersonalChatMessage::Clone()
{
  return new CPersonalChatMessage(*this);
}

CString CPersonalChatMessage::GetMsg() const
{
  if (m_Sender.IsEmpty())
    return m_Message;
  // From "Ann" with text "hi" this gives "Ann*> hi" to all users and "Ann> hi" to a list.
  return m_Sender + CString(m_bAllUsers ? "*> " : "> ") + m_Message;
}

void CCountryChatMessage::WriteMembers(CWriter& writer)
{
  CPersonalChatMessage::WriteMembers(writer);
  // Index and name are written even when there is no country, as -1 and an empty string.
  writer.Write(KW_identity, static_cast<int>(m_nCountryIndex));
  writer.Write(KW_name, m_CountryName);
}

void CCountryChatMessage::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_identity:
  {
    int index = m_nCountryIndex;
    reader.Read(index);
    m_nCountryIndex = index;
    break;
  }
  case KW_name:
    reader.Read(m_CountryName);
    break;
  default:
    CPersonalChatMessage::ReadMember(reader, token);
    break;
  }
}

int CCountryChatMessage::GetSpecificTokenType()
{
  return KW_countrychat;
}

CChatMessage* CCountryChatMessage::Clone()
{
  return new CCountryChatMessage(*this);
}

CString CCountryChatMessage::GetMsg() const
{
  // The name decides, not the index: with an empty name the line falls back to the personal form
  // even if an index is set.
  if (m_CountryName.IsEmpty())
    return CPersonalChatMessage::GetMsg();
  return m_Sender + CString("(") + m_CountryName + CString(")") + CString(m_bAllUsers ? ": " : "*: ") + m_Message;
}
