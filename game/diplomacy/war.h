#pragma once
// A war: two sides (attackers and defenders), each an ordered list of countries led by its
// first member, a generated name, the date of its last action, an optional succession target,
// the battles fought in it and its dated history (warhistory.h).
//
// Joining a side points every enemy pair's statuses at the war and marks the side's pairs as
// fighting together; leaving clears both. The war score of one participant against another
// (-100 .. 100) weighs the battles and the provinces each side holds of the other; only a
// complete victory reaches 100. Peace terms are priced against it (peaceoffer.h).
//
// Ownership: the war owns its history, every entry in it and through them its battle results
// (each battle change owns its result). The battle list only points into them. A war leaves
// the game state's lists when it is destroyed, and the history database's replay list forgets
// the entries it listed.

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/diplomacy/warhistory.h"
#include "game/state/qrvdate.h"

class CBattleResult;

class CWar : public CPersistent
{
public:
  // A battle is worth at most one point; the battles together at most 25.
  static constexpr int MAX_BATTLE_SCORE = 25;
  // Battles from this many on are described in one line.
  static constexpr int BATTLE_LINES = 16;

  CWar();
  ~CWar() override;
  CWar(CWar const&) = delete;
  CWar& operator=(CWar const&) = delete;

  // name, history, attacker..., defender..., succession (a real target), revolutionary_war
  // (when set), action.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // A war of a saved game lists the battles its history holds.
  void InitPostRead() override;

  // ---- accessors
  CCountryList& GetAttackers() { return m_Attackers; }
  CCountryList& GetDefenders() { return m_Defenders; }
  CCountryList const& GetAttackers() const { return m_Attackers; }
  CCountryList const& GetDefenders() const { return m_Defenders; }
  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  bool IsRevolutionaryWar() const { return m_bRevolutionary; }
  CCountryTag GetSuccessionTarget() const { return m_SuccessionTarget; }
  void SetSuccessionTarget(CCountryTag const& tag) { m_SuccessionTarget = tag; }
  CQRVDate GetLastAction() const { return m_LastAction; }
  void SetLastAction(CQRVDate const& date) { m_LastAction = date; }
  CWarHistory& GetHistory() { return m_History; }
  CArray<CBattleResult*> const& GetBattleResults() const { return m_BattleResults; }

  // ---- membership
  // Joins a side; a country already in it changes nothing. `record` adds a dated change to
  // the history; `mayLead` asks that the newcomer lead the side (never in a succession war,
  // never over a human independent leader).
  void AddAttacker(CCountryTag const& country, bool record, bool mayLead);
  void AddDefender(CCountryTag const& country, bool record, bool mayLead);
  // Leaves a side; the relations to every enemy are cleared even when the country was not in it.
  void RemoveAttacker(CCountryTag const& country, bool record);
  void RemoveDefender(CCountryTag const& country, bool record);
  bool IsAttacker(CCountryTag const& country) const { return m_Attackers.Contains(country); }
  bool IsDefender(CCountryTag const& country) const { return m_Defenders.Contains(country); }
  // Every member leaves quietly (no history, no log, no notice): the statuses that point to
  // this war let go of it. Before a war is deleted with the game or the history database.
  void Disband();
  // Both sides have a member.
  bool IsActive() const { return !m_Attackers.IsEmpty() && !m_Defenders.IsEmpty(); }
  // More than one against one, about a real country's succession.
  bool IsSuccessionWar() const;
  // Every tag of `from`'s index (target, attackers, defenders) becomes `to`.
  void ChangeTag(CCountryTag const& from, CCountryTag const& to);

  // ---- history and battles
  // The change in a new block of this war dated `date`, filed in the history.
  void AddHistory(CWarHistoryEntry* change, CQRVDate const& date);
  // With `record` the result is listed and a battle change dated today takes it over (it
  // owns it from then on); without, nothing happens and the caller keeps it.
  void AddBattleResult(CBattleResult* result, bool record);
  void RemoveBattleResult(CBattleResult* result);
  // The first (last) history entry after the first year; the default date when none.
  CQRVDate GetStartDate() const;
  CQRVDate GetEndDate() const;
  // At the start of a game: entries dated after today are deleted, the battles up to today listed.
  void PurgeFuture();

  // Names the war with the first free ordinal ("2ND ", "11TH " ...) of its key's text.
  void GenerateName(bool succession, bool revolution, bool casusBelli);
  // The ordinal put before a repeated name: empty for 1, else the number, its suffix, a blank.
  static CString GetOrderText(int n);

  // ---- score
  // The score of `a` against `b` (-100 .. 100, positive while `a` wins).
  int GetWarScore(CCountryTag const& a, CCountryTag const& b) const;
  // The winner's part (its whole side when it leads) holds every city the loser owns, and the
  // loser holds no city at all.
  bool HasACompleteVictory(CCountryTag const& winner, CCountryList const& winnerSide,
                           CCountryTag const& loser) const;
  // The battles' points, for the attackers, truncated.
  int GetBattleScore() const;
  // What one occupier's provinces score against `key`'s part, truncated once.
  int GetOccupiedScore(CList<int> const& provinces, CCountryTag const& key, CCountryList const& keySide,
                       int worth) const;

  CString GetWarScoreDesc(CCountryTag const& a, CCountryTag const& b) const;
  CString GetBattleScoreDesc(int sign) const;
  CString GetOccupiedScoreDesc(CList<int> const& provinces, CCountryTag const& key, CCountryList const& keySide,
                               int sign, int worth) const;

private:
  void Join(bool attacker, CCountryTag const& country, bool record, bool mayLead);
  void Leave(bool attacker, CCountryTag const& country, bool record);
  // A battle's points: both loss ratios times 4, at most 1.
  static CFixedPoint GetBattleValue(CBattleResult const& result);
  // The war's score parts from `a`'s view, shared by the score and its text.
  struct SOrientation;
  SOrientation Orient(CCountryTag const& a, CCountryTag const& b) const;
  // Whether the blockade of a city of the list counts for `key`'s part.
  static bool IsBlockadedBy(int provinceId, CCountryList const& keyPart);
  void ListBattlesOf(CHistoryEntry const& entry);

  bool m_bRevolutionary = false;
  CQRVDate m_LastAction;
  CString m_Name;
  CCountryList m_Attackers;                // the first leads
  CCountryList m_Defenders;                // the first leads
  CArray<CBattleResult*> m_BattleResults;  // in order of adding; owned by the history
  CWarHistory m_History;
  CCountryTag m_SuccessionTarget;          // "---" when none
};
