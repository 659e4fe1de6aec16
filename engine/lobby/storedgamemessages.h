#pragma once
// The games the lobby host keeps: a user's stored games listed ("requestusersgames"), one
// fetched with its bytes ("requestgame" / "sendgame"), the owner's own fetched to host again
// ("requeststartown" / "startown"), and a stored game handed to a new owner ("changeowner"),
// which only its creator, a staff member or an administrator may do.

#include <cstdint>

#include "engine/foundation/string.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/metaservercommand.h"

class CRequestUsersGames : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 304;
  CRequestUsersGames() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CRequestUsersGames(CString const& creator, CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_Creator(creator)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CRequestUsersGames(*this); }

private:
  CString m_Creator;
};

// "requestgame" and "requeststartown": the record of the id comes back with its stored bytes.
class CRequestGame : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 305;
  CRequestGame() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CRequestGame(int id, CString const& user, CString const& password) : CRequestGame(TOKEN, id, user, password) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return m_nToken; }
  CCommand* Clone(CString) override { return new CRequestGame(*this); }

protected:
  CRequestGame(int token, int id, CString const& user, CString const& password);
  explicit CRequestGame(int token) : CMetaserverCommand(token, CString(), CString()), m_nToken(token) {}

private:
  int m_nToken = TOKEN;
  CGameInfo m_Game;
};

class CReqestStartOwn : public CRequestGame
{
public:
  static constexpr int TOKEN = 282;
  CReqestStartOwn() : CRequestGame(TOKEN) {}
  CReqestStartOwn(int id, CString const& user, CString const& password) : CRequestGame(TOKEN, id, user, password) {}
  CCommand* Clone(CString) override { return new CReqestStartOwn(*this); }
};

// "sendgame" and "startown": a stored game for the ladder view or the player's own games.
class CSendGame : public CLobbyReply
{
public:
  static constexpr int TOKEN = 306;
  CSendGame() : CLobbyReply(TOKEN) {}
  CSendGame(CGameInfo const& game, uint32_t address, uint16_t port) : CSendGame(TOKEN, game, address, port) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return m_nToken; }
  CCommand* Clone(CString) override { return new CSendGame(*this); }

protected:
  CSendGame(int token, CGameInfo const& game, uint32_t address, uint16_t port)
    : CLobbyReply(token, address, port), m_Game(game), m_nToken(token)
  {
  }
  explicit CSendGame(int token) : CLobbyReply(token), m_nToken(token) {}
  CGameInfo m_Game;

private:
  int m_nToken = TOKEN;
};

class CStartOwn : public CSendGame
{
public:
  static constexpr int TOKEN = 283;
  CStartOwn() : CSendGame(TOKEN) {}
  CStartOwn(CGameInfo const& game, uint32_t address, uint16_t port) : CSendGame(TOKEN, game, address, port) {}
  void Execute() override;
  CCommand* Clone(CString) override { return new CStartOwn(*this); }
};

class CChangeOwner : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 284;
  CChangeOwner() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CChangeOwner(unsigned int id, CString const& newOwner, CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_NewOwner(newOwner), m_nId(id)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CChangeOwner(*this); }

private:
  CString m_NewOwner;
  uint32_t m_nId = 0;
};
