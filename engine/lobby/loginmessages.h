#pragma once
// The messages that open, keep and close a user's login to the lobby host: the login request
// and its answer, the log-out, the keep-alive, the in-game login and the message of the day.
// The requests do the host's work in Execute; the replies call the client's handlers.

#include <cstdint>

#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/metaservercommand.h"

// A request carrying no verification keys: the user is not logged in yet.
class CRequestLogin : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 211;
  CRequestLogin();
  // Keeps the digest of the plain password.
  CRequestLogin(CString const& name, CString const& password, CRef<TLoginInterface> const& client);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Logs in (the host's decision), works out the user type, answers the result and, on success,
  // the message of the day. A database failure ends it without an answer, with one log line.
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CRequestLogin(*this); }

  CString const& GetName() const { return m_Name; }
  CString const& GetPassword() const { return m_Password; }
  CRef<TLoginInterface> const& GetLoginClient() const { return m_LoginClient; }

private:
  CString m_Name;
  CString m_Password; // the digest
  CRef<TLoginInterface> m_LoginClient;
};

class CLoginResult : public CLobbyReply
{
public:
  static constexpr int TOKEN = 212;
  CLoginResult() : CLobbyReply(TOKEN) {}
  CLoginResult(int result, CRef<TLoginInterface> const& client, uint32_t address, uint16_t port, unsigned int userId,
               int userType);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CLoginResult(*this); }

  int GetResult() const { return m_nResult; }
  int GetUserType() const { return m_nType; }
  unsigned int GetUserId() const { return m_nUserId; }

private:
  int m_nResult = 0;          // travels as its low 8 bits
  int m_nType = 0;            // travels as its low 8 bits
  unsigned int m_nUserId = 0;
  CRef<TLoginInterface> m_LoginClient;
};

class CLogout : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 216;
  CLogout() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CLogout(CString const& name, CString const& password) : CMetaserverCommand(TOKEN, name, password), m_Name(name) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Logs the verified user out; a name other than the verified one is logged and ignored.
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CLogout(*this); }

private:
  CString m_Name;
};

class CKeepAlive : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 249;
  CKeepAlive() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CKeepAlive(CString const& user, CString const& password) : CMetaserverCommand(TOKEN, user, password) {}
  // The sender check is the whole effect: a verified sender's activity is refreshed.
  void Execute() override { IsVerified(); }
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CKeepAlive(*this); }
};

// A login from a running game: processed, never answered.
class CInGameLogin : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 248;
  CInGameLogin() : CMetaserverCommand(TOKEN, CString(), CString()) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CInGameLogin(); }

private:
  CString m_Name;
  CString m_Password;
};

class CSendMessageOfTheDay : public CLobbyReply
{
public:
  static constexpr int TOKEN = 257;
  CSendMessageOfTheDay() : CLobbyReply(TOKEN) {}
  CSendMessageOfTheDay(CString const& text, uint32_t address, uint16_t port)
    : CLobbyReply(TOKEN, address, port), m_Text(text)
  {
  }

  void WriteMembers(CWriter& writer) override;
  // The text is read whole, line breaks included.
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSendMessageOfTheDay(*this); }

  CString const& GetText() const { return m_Text; }

private:
  CString m_Text;
};

// The lobby's messages as command prototypes, so that a session reads them.
void AddLobbyPrototypes();
