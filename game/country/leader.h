#pragma once
// A commander a country employs: generals and conquistadors lead armies, admirals and explorers
// navies, and the latter two of each may explore. Leaders are registered objects of id type 38,
// numbered by a class counter the game state saves; a leader's whole block is saved in the
// history entry that brought it, the country lists its active leaders by id. Units point to
// their leader; a unit without one points to the shared null leader.

#include <cstdint>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/country/leadertype.h"
#include "game/state/qrvdate.h"
#include "game/state/tooltip.h"

class CUnit;

using SLeaderTooltip = CToolTip;

class CLeader : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = 38;
  // Rolled skills lie in 0..6.
  static constexpr int MAXIMUM_SKILL = 6;

  CLeader();
  // Releases its own members only; its unit keeps pointing to it.
  ~CLeader() override = default;

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  LeaderType GetType() const { return m_eType; }
  void SetType(LeaderType type) { m_eType = type; }
  int GetFire() const { return m_nFire; }
  int GetShock() const { return m_nShock; }
  int GetManuever() const { return m_nManuever; }
  int GetSiege() const { return m_nSiege; }
  void SetFire(int value) { m_nFire = value; }
  void SetShock(int value) { m_nShock = value; }
  void SetManuever(int value) { m_nManuever = value; }
  void SetSiege(int value) { m_nSiege = value; }
  CQRVDate GetActivation() const { return CQRVDate(m_nActivation); }
  void SetActivation(CQRVDate date) { m_nActivation = date.GetCount(); }
  CQRVDate GetDeathDate() const { return CQRVDate(m_nDeathDate); }
  void SetDeathDate(CQRVDate date) { m_nDeathDate = date.GetCount(); }
  // A memory hint for the daily walk over a country's leaders (reads and changes nothing).
  void PrefetchDates() const
  {
    __builtin_prefetch(&m_nActivation);
    __builtin_prefetch(&m_nDeathDate);
  }
  CUnit* GetUnit() const { return m_pUnit; }
  // Clears the link of the unit it commanded before (that unit gets the null leader).
  void SetUnit(CUnit* unit);

  bool IsArmy() const { return !IsNavy(); }
  bool IsNavy() const { return m_eType == LEADER_ADMIRAL || m_eType == LEADER_EXPLORER; }
  bool CanExplore() const { return CanExplore(m_eType); }
  static bool CanExplore(LeaderType type) { return type == LEADER_CONQUISTADOR || type == LEADER_EXPLORER; }

  // Name, skills and type of the other leader; not the dates, unit or id.
  void CopyStats(CLeader const* other);
  // Rolls the four skills from the strength (0..100, the tradition x 100) and the country's
  // luck and leader modifiers. Every draw uses call-site code 21.
  void GenerateRandomStats(CCountryTag country, CFixedPoint strength);
  // Direct taxes clamped to 5..50, raised by inflation and by 10 % per leader of the type.
  static CFixedPoint GetRecruitPrice(LeaderType type, CCountryTag country);
  // 2 x fire + 4 x siege + 2 x shock + manuever.
  CFixedPoint GetEvaluationScore() const;
  // The skill lines ("FIRE: 3\n" ...); siege only for land leaders of types 0 and 2.
  SLeaderTooltip GetTooltip() const;
  // The localised type name; empty for a value outside the four types.
  CString GetTypeName() const;
  // The save keyword of a type ("general" ...), or null.
  static char const* GetTypeKeyword(int type);

  // Registers the leader under the next id of the counter.
  void SetHistoricalID();
  static int GetHistoricalLeaderIndex() { return _nHistoricalLeaderIndex; }
  static void SetHistoricalLeaderIndex(int index) { _nHistoricalLeaderIndex = index; }

  virtual bool IsValid() const { return true; }

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  // The number the next fresh leader gets; 1 at program start.
  static int _nHistoricalLeaderIndex;

private:
  // The dates as their counts: every leader that ever served stays in the history.
  int64_t m_nActivation;   // year 1 = not set
  CString m_Name;
  LeaderType m_eType;
  int32_t m_nSiege;
  int32_t m_nShock;
  int32_t m_nFire;
  int32_t m_nManuever;
  CUnit* m_pUnit;          // not owned
  int64_t m_nDeathDate;    // the end of time = no fixed death
};

class CNullLeader : public CLeader
{
public:
  // The one shared null leader, named by "NO_LEADER" when first needed; lives for the process.
  static CNullLeader* GetNullLeader();
  bool IsValid() const override { return false; }

private:
  CNullLeader() = default;
  static CNullLeader* _pNullLeader;
};
