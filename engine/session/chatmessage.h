#pragma once
// Chat messages are small persistent records that travel inside the chat command
// (CChatBuffer::CSendChatMessage), each written as a block under its own keyword. A message
// knows its display text (GetMsg), which the screens show; a colour code in it is the byte
// 0xA7 followed by one capital letter, which the bitmap fonts read as a change of colour.

#include <cstdint>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;
class CWriter;

class CChatMessage : public CPersistent
{
public:
  CChatMessage() = default;
  explicit CChatMessage(CString const& message) : m_Message(message) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  virtual int GetSpecificTokenType() = 0;
  virtual CChatMessage* Clone() = 0;
  // The display text.
  virtual CString GetMsg() const;

  CString const& GetMessageText() const { return m_Message; }
  void SetMessageText(CString const& message) { m_Message = message; }
  // The line is told as coming from that player; a line without sender field keeps none.
  virtual void SetSender(CString const&) {}
  // The line is told as written from that country (-1 and an empty name: none); a line
  // without country fields keeps none.
  virtual void SetSenderCountry(int32_t, CString const&) {}
  // Every text field made plain (PlainText): what a peer sent is shown as text only.
  virtual void MakePlain();

  // A peer's typed text as one plain line: line breaks and other control characters are
  // dropped, and so is every colour code with the character it names, and the flag and icon
  // markers, so that nobody's line can pass for another's or draw what the fonts read as
  // formatting.
  static CString PlainText(CString const& text);

protected:
  CString m_Message; // the message text ("message")
};

// A line from the system; it arrives on the other machines as a standard message without sender.
class CSystemMessage : public CChatMessage
{
public:
  CSystemMessage() = default;
  explicit CSystemMessage(CString const& message) : CChatMessage(message) {}

  int GetSpecificTokenType() override;
  CChatMessage* Clone() override;
};

// A line to everyone, with the sender's name when there is one.
class CStandardChatMessage : public CChatMessage
{
public:
  CStandardChatMessage() = default;
  CStandardChatMessage(CString const& message, CString const& sender)
    : CChatMessage(message), m_Sender(sender) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  int GetSpecificTokenType() override;
  CChatMessage* Clone() override;
  // Without sender the text; with one: colour Y, sender, colour W, ": ", text.
  CString GetMsg() const override;

  CString const& GetSender() const { return m_Sender; }
  void SetSender(CString const& sender) override { m_Sender = sender; }
  void MakePlain() override;

protected:
  CString m_Sender; // "user"; written only when not empty
};

// A line to a list of users, or to all of them.
class CPersonalChatMessage : public CChatMessage
{
public:
  CPersonalChatMessage() = default;
  CPersonalChatMessage(CString const& message, CString const& sender, bool allUsers,
                       CList<CString> const& recipients)
    : CChatMessage(message), m_bAllUsers(allUsers), m_Sender(sender), m_Recipients(recipients) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  int GetSpecificTokenType() override;
  CChatMessage* Clone() override;
  // Without sender the text; with one: sender, "> " (or "*> " to all users), text.
  CString GetMsg() const override;

  bool IsToAllUsers() const { return m_bAllUsers; }
  CString const& GetSender() const { return m_Sender; }
  void SetSender(CString const& sender) override { m_Sender = sender; }
  CList<CString> const& GetRecipients() const { return m_Recipients; }
  void MakePlain() override;

protected:
  bool m_bAllUsers = false;    // "alluserlist"
  CString m_Sender;            // "user"; written only when not empty
  CList<CString> m_Recipients; // "userslist", one statement per name
};

// A personal message that also names the sender's country.
class CCountryChatMessage : public CPersonalChatMessage
{
public:
  CCountryChatMessage() = default;
  CCountryChatMessage(CString const& message, CString const& sender, bool allUsers,
                      CList<CString> const& recipients, int32_t countryIndex, CString const& countryName)
    : CPersonalChatMessage(message, sender, allUsers, recipients),
      m_nCountryIndex(countryIndex), m_CountryName(countryName) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  int GetSpecificTokenType() override;
  CChatMessage* Clone() override;
  // With a country: sender, "(", country, ")", then "*: " (not to all) or ": " (to all), text;
  // without one, as a personal message.
  CString GetMsg() const override;

  int32_t GetCountryIndex() const { return m_nCountryIndex; }
  CString const& GetCountryName() const { return m_CountryName; }
  void SetSenderCountry(int32_t index, CString const& name) override
  {
    m_nCountryIndex = index;
    m_CountryName = name;
  }
  void MakePlain() override;

protected:
  int32_t m_nCountryIndex = -1; // "identity"; -1 for none
  CString m_CountryName;        // "name"
};
