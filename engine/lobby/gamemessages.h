#pragma once
// The lobby's open games: a listing the host sends one client, announcing a game (stored,
// dated and listed under its creator, then confirmed), withdrawing it, and replacing a stored
// game's bytes. The requests act only for their verified sender's own games, or for a staff
// member or an administrator.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/metaservercommand.h"

class CBlob;

class CSendGameListing : public CLobbyReply
{
public:
  static constexpr int TOKEN = 239;
  enum EListingType : int32_t
  {
    LISTING_MY_GAMES = 0,
    LISTING_OPEN_GAMES = 1,
    LISTING_USER_GAMES = 2,
  };
  CSendGameListing() : CLobbyReply(TOKEN) {}
  // The records stay their owner's unless `owns`, when the listing frees them.
  CSendGameListing(uint32_t address, uint16_t port, CArray<CGameInfo*> const& records, bool owns, EListingType kind)
    : CLobbyReply(TOKEN, address, port), m_Records(records), m_eKind(kind), m_bOwned(owns)
  {
  }
  CSendGameListing(CSendGameListing const& other);
  CSendGameListing& operator=(CSendGameListing const&) = delete;
  ~CSendGameListing() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Calls the handler of the listing's kind; none registered, or another kind: nothing.
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSendGameListing(*this); }

  CArray<CGameInfo*> const& GetRecords() const { return m_Records; }
  EListingType GetKind() const { return m_eKind; }
  bool OwnsRecords() const { return m_bOwned; }

private:
  CArray<CGameInfo*> m_Records;
  EListingType m_eKind = LISTING_OPEN_GAMES;
  bool m_bOwned = false;
};

class CAnnounceGame : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 240;
  // The game port of direct play, which every announced game is listed with.
  static constexpr unsigned short GAME_PORT = 1632;
  CAnnounceGame() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  // The record stays the caller's.
  CAnnounceGame(CGameInfo* game, CString const& user, CString const& password, bool store)
    : CMetaserverCommand(TOKEN, user, password), m_pGame(game), m_bStore(store)
  {
  }
  CAnnounceGame(CAnnounceGame const& other);
  CAnnounceGame& operator=(CAnnounceGame const&) = delete;
  ~CAnnounceGame() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // The record, its creator made the verified sender, is dated and filed (store), listed at the
  // sender's address and confirmed (store); the creator joins it and leaves his channel.
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CAnnounceGame(*this); }
  CGameInfo* GetGame() const { return m_pGame; }

private:
  CGameInfo* m_pGame = nullptr;
  bool m_bStore = true;
  bool m_bOwned = false; // a record read from the stream, until the host lists it
};

// The confirmation of a stored announce; its record is a copy of the listed one, its own.
class CGameAnnounced : public CLobbyReply
{
public:
  static constexpr int TOKEN = 245;
  CGameAnnounced() : CLobbyReply(TOKEN) {}
  CGameAnnounced(CGameInfo const& game, uint32_t address, uint16_t port)
    : CLobbyReply(TOKEN, address, port), m_pGame(new CGameInfo(game))
  {
  }
  CGameAnnounced(CGameAnnounced const& other);
  CGameAnnounced& operator=(CGameAnnounced const&) = delete;
  ~CGameAnnounced() override { delete m_pGame; }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CGameAnnounced(*this); }
  CGameInfo* GetGame() const { return m_pGame; }

private:
  CGameInfo* m_pGame = nullptr;
};

class CRemoveGame : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 242;
  CRemoveGame() : CMetaserverCommand(TOKEN, CString(), CString()), m_Key("0") {}
  // The key is the creator's name the host lists the game under.
  CRemoveGame(CString const& key, CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_Key(key)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CRemoveGame(*this); }

private:
  CString m_Key;
};

class CUpdateGame : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 250;
  CUpdateGame() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  // A stored game's new bytes (taken) for the row of the id; for the tools that send one.
  CUpdateGame(int id, CBlob* game, CString const& user, CString const& password);
  CUpdateGame(CUpdateGame const& other);
  CUpdateGame& operator=(CUpdateGame const&) = delete;
  ~CUpdateGame() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CUpdateGame(*this); }
  int GetGameId() const { return m_nId; }

private:
  int32_t m_nId = 0;
  CBlob* m_pGame = nullptr;
};
