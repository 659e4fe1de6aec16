#pragma once
// Who plays which country and from which date the game starts: players join and leave
// (addplayer), take countries (set_controller), all countries go back to the computer
// (clear_all_controllers), the start date moves (sethistoricaldate) and a dropped player's
// country is handed to the computer (ai_will_do). All but ai_will_do are replayed to a machine
// that joins, which rebuilds there the humans, their countries, the controllers and the date.
// The controller a country gets depends on the executing machine: local on the machine of the
// human who takes it, remote everywhere else.

#include "game/country/countrytag.h"
#include "game/state/gamecommandof.h"
#include "game/state/qrvdate.h"

// Adds a human (name, machine) or removes the human of that machine. Invalid without a name,
// when adding for no machine, and when adding a name another machine's human has: no two
// players of a game share a name. Given by the machine it names, or the host.
class CAddPlayer : public CGameCommandOf<CAddPlayer, KW_addplayer>
{
public:
  CAddPlayer() = default;
  CAddPlayer(CString const& name, int machineId, bool add) : m_Name(name), m_nMachineID(machineId), m_bAdd(add) {}

  // The base keys, then name, machineid and value (add).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override;
  ESenderRule GetSenderRule() const override { return FROM_NAMED_MACHINE; }
  int GetNamedMachine() const override { return m_nMachineID; }
  // The host refuses, with a line, a name already taken in the game.
  bool MayGiveNow(uint32_t machineId) const override;

  // Another machine's human has the name, as the chat shows it, trimmed and in small letters.
  static bool IsNameTaken(CString const& name, int machineId);
  // The name as two names are compared.
  static CString ComparableName(CString const& name);

private:
  CString m_Name;
  int m_nMachineID = -1;
  bool m_bAdd = true;
};

// The human of a machine takes a country and gives up another. Invalid unless the country
// taken names a country or is none ("---": the human plays no country any more). A joined
// machine gives it for itself only, only before the game starts, and only for a country no
// other human plays: the setup screen's choice. The host gives it at any time: to move a
// player, or to take a lost player's country away (none).
class CSetCountryControllerCommand : public CGameCommandOf<CSetCountryControllerCommand, KW_set_controller>
{
public:
  CSetCountryControllerCommand() = default;
  CSetCountryControllerCommand(CCountryTag const& country, CCountryTag const& other, int machineId)
    : m_nMachineID(machineId), m_Country(country), m_Other(other) {}

  // The base keys, then machineid, country, and other when it names a country.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  // Also invalid, for a human of a joined machine, for a country another human plays when it
  // runs: two machines that chose one country in one batch both pass the host's check on
  // arrival, and only the first runs.
  bool IsValid() override;
  ESenderRule GetSenderRule() const override { return FROM_NAMED_MACHINE; }
  int GetNamedMachine() const override { return m_nMachineID; }
  bool MayGiveNow(uint32_t machineId) const override;
  CString GetRefusalSubject() const override { return CString(m_Country.GetTag()); }

private:
  int m_nMachineID = -1;
  CCountryTag m_Country;
  CCountryTag m_Other;
};

// Every country to the computer, every human to no country; only the host gives it.
class CClearAllControllersCommand : public CGameCommandOf<CClearAllControllersCommand, KW_clear_all_controllers>
{
public:
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
};

// Applies (or undoes) history from the game date to the new date, which becomes the game date.
// Every setup page posts it when a bookmark applies; only the host's copy is taken, and the
// others are dropped without a log line.
class CSetHistoryDate : public CGameCommandOf<CSetHistoryDate, KW_sethistoricaldate>
{
public:
  CSetHistoryDate() = default;
  explicit CSetHistoryDate(CQRVDate const& date) : m_Date(date) {}

  // The base keys, then date as year.month.day.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
  bool IsRefusalLogged() const override { return false; }

  CQRVDate const& GetDate() const { return m_Date; }

private:
  CQRVDate m_Date;
};

// The computer takes over a country whose player left; the host runs its opponent. Given by
// the host or the machine that plays the country.
class CStartAICommand : public CGameCommandOf<CStartAICommand, KW_ai_will_do>
{
public:
  CStartAICommand() = default;
  explicit CStartAICommand(CCountryTag const& country) : m_Country(country) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool MustSynch() override { return false; }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER_OR_HOST; }
  CCountryTag GetActingCountry() const override { return m_Country; }

private:
  CCountryTag m_Country;
};

// The host's answer to machines the session lost (INFO_MACHINES_LOST), for a host without a
// dialog to ask: it reads the session's lost list and, for each lost machine's human, before
// the start removes the player (addplayer), once the game has started hands the human's
// country to the computer (ai_will_do) and takes it from the human (set_controller to none).
// Nothing on a machine that does not host.
class CSession;
void HandOverLostMachines(CSession& session);
