#pragma once
// The commands that keep the machines of a game in step on matters that are no game orders:
// a player's machine arrived at or left the in-game lobby, the synchronised generator's state,
// the pause and a due autosave.

#include "engine/foundation/ref.h"
#include "game/state/gamecommandof.h"
#include "game/state/lobbyinterface.h"

// Tells the in-game lobby that a player's machine arrived (or left); invalid once the lobby
// is gone. Given by the machine it names, or the host.
class CPlayerConnected : public CGameCommandOf<CPlayerConnected, KW_playerconnected>
{
public:
  CPlayerConnected() = default;
  CPlayerConnected(CString const& name, int machineId, bool arrived, CIngameLobbyInterface* lobby);

  // The base keys, then name, machineid, value (arrived) and object (the lobby).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return m_Lobby.GetPtr() != nullptr; }
  ESenderRule GetSenderRule() const override { return FROM_NAMED_MACHINE; }
  int GetNamedMachine() const override { return m_nMachineID; }

private:
  CString m_Name;
  int m_nMachineID = -1;
  bool m_bArrived = true;
  CRef<CIngameLobbyInterface> m_Lobby;
};

// Seeds the synchronised generator and advances it by count draws; the next daily tick is
// checked against the result. Only the host gives it.
class CSetRandomSeed : public CGameCommandOf<CSetRandomSeed, KW_setrandom>
{
public:
  CSetRandomSeed() = default;
  CSetRandomSeed(int seed, int count) : m_nSeed(seed), m_nCount(count) {}

  // The base keys, then seed and count.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

  int GetSeed() const { return m_nSeed; }
  int GetCount() const { return m_nCount; }

private:
  int m_nSeed = 0;
  int m_nCount = 0;
};

// A pause request, applied on every machine in sequence; with only-if-running it never lifts
// a pause that began between posting and execution. Any machine may give it, for one of its own
// humans by name and never forced: a forced pause is only the local call of the machine that
// lost its host, so a peer can neither hold the game nor speak for another player.
class CPauseGame : public CGameCommandOf<CPauseGame, KW_pausegame>
{
public:
  CPauseGame() = default;
  CPauseGame(CString const& name, bool forced, bool onlyIfRunning)
    : m_Name(name), m_bForced(forced), m_bOnlyIfRunning(onlyIfRunning) {}

  // The base keys, then name, value (forced) and option (only if running).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_ANY_MACHINE; }
  bool MayGiveNow(uint32_t machineId) const override;

private:
  CString m_Name;
  bool m_bForced = false;
  bool m_bOnlyIfRunning = false;
};

// The host's autosave is due (start) or written (not start). Executed once, never replayed.
class CAutosave : public CGameCommandOf<CAutosave, KW_doautosave>
{
public:
  CAutosave() = default;
  explicit CAutosave(bool start) : m_bStart(start) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return false; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

private:
  bool m_bStart = false;
};
