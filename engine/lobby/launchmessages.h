#pragma once
// Taking part in a listed game: a player joins or leaves it ("joingame"), its host asks the
// lobby to record the launch ("launch": the running status, the stored bytes, the players, the
// ladder), and the lobby confirms ("gamelaunched"), on which the host's setup screen starts.
// Only the game's owner may launch it.

#include <cstdint>

#include "engine/foundation/string.h"
#include "engine/lobby/metaservercommand.h"

class CBlob;

class CJoinGame : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 243;
  CJoinGame() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  // The key names the game: its creator, or else its name (the first open game of that name).
  CJoinGame(CString const& game, CString const& user, bool join, CString const& gamePassword,
            CString const& userPassword)
    : CMetaserverCommand(TOKEN, user, userPassword), m_Key(game), m_Password(gamePassword), m_bJoin(join)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CJoinGame(); }

private:
  CString m_Key;
  CString m_Password;
  bool m_bJoin = true;
};

class CLaunchRequest : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 246;
  CLaunchRequest() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  // Takes the blob (may be null) and carries its bytes bzip2-compressed.
  CLaunchRequest(int gameId, CBlob* game, CString const& user, CString const& password);
  CLaunchRequest(CLaunchRequest const&) = delete;
  CLaunchRequest& operator=(CLaunchRequest const&) = delete;
  ~CLaunchRequest() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CLaunchRequest(); }

private:
  // Whether the verified sender owns the game of the id.
  bool IsOwner();
  int32_t m_nId = 0;
  CBlob* m_pGame = nullptr;
};

class CLaunchGame : public CLobbyReply
{
public:
  static constexpr int TOKEN = 247;
  CLaunchGame(uint32_t address = 0, uint16_t port = 0) : CLobbyReply(TOKEN, address, port) {}
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CLaunchGame(); }
};
