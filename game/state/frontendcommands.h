#pragma once
// The setup commands of a new game: the bookmark, the game-play options, a saved game to
// load, the start, a reset and quit. Every one is replayed to a machine that joins later,
// and only the host gives them. Most forward to the screen in front (the current idler): on
// the front end they reach the setup page, in a running game the bookmark and saved-game
// operations do nothing.

#include "engine/foundation/array.h"
#include "game/state/bookmark.h"
#include "game/state/gamecommandof.h"

class CBlob;

// The setup page applies the bookmark and posts its date.
class CSelectBookmark : public CGameCommandOf<CSelectBookmark, KW_selectbookmark>
{
public:
  CSelectBookmark() = default;
  explicit CSelectBookmark(CBookmark const& bookmark) : m_Bookmark(bookmark) {}

  // The base keys, then the bookmark's block under "bookmark".
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

  CBookmark const& GetBookmark() const { return m_Bookmark; }

private:
  CBookmark m_Bookmark;
};

class CClearBookmark : public CGameCommandOf<CClearBookmark, KW_clearbookmark>
{
public:
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
};

// The game-play options in their index order.
class CSetGamePlayOptions : public CGameCommandOf<CSetGamePlayOptions, KW_setgameplayoptions>
{
public:
  CSetGamePlayOptions() = default;
  explicit CSetGamePlayOptions(CArray<int> const& values) : m_Values(values) {}

  // The base keys, then the list under "setgameplayoptions" (nothing for an empty list).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  // Thirteen values, each inside its option's list: a peer's order is checked as it runs.
  bool IsValid() override;
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

  CArray<int> const& GetValues() const { return m_Values; }

private:
  CArray<int> m_Values;
};

// A saved game for the setup page; the command owns a copy of the bytes.
class CLoadGame : public CGameCommandOf<CLoadGame, KW_loadgame>
{
public:
  CLoadGame() = default;
  // Copies the blob (none for null).
  explicit CLoadGame(CBlob const* save);
  CLoadGame(CLoadGame const& other);
  CLoadGame& operator=(CLoadGame const&) = delete;
  ~CLoadGame() override;

  // The base keys, then the blob under "game".
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Hands a new copy to the idler, which owns it.
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return m_pSave != nullptr; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

  CBlob const* GetSave() const { return m_pSave; }

private:
  CBlob* m_pSave = nullptr; // owned
};

class CLoadGameStart : public CGameCommandOf<CLoadGameStart, KW_loadgamestart>
{
public:
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
};

// Starts the game on every machine. From then on the daily ticks wait on each machine until
// its first frame of the game has marked the game started, and the host admits no machine.
class CStartGame : public CGameCommandOf<CStartGame, KW_startgame>
{
public:
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
};

// Resets the game through the setup screen; clear also removes the humans.
class CResetGame : public CGameCommandOf<CResetGame, KW_resetgame>
{
public:
  CResetGame() = default;
  explicit CResetGame(bool clear) : m_bClear(clear) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

  bool IsClear() const { return m_bClear; }

private:
  bool m_bClear = false;
};

class CQuit : public CGameCommandOf<CQuit, KW_quit>
{
public:
  void Execute() override {}
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
};
