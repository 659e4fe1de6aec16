#pragma once
// A ruler: king, queen, president or regent, with three skills (administrative, diplomatic,
// military) that give the country a modifier. Rulers are registered objects of id type 37,
// numbered by a class counter the game state saves; a personal union puts one ruler on two
// thrones, so countries refer to rulers by pointer and never own them. A country without a
// ruler points to the shared null ruler, whose IsValid is false.

#include <cstdint>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "game/rules/modifier.h"

class CLeader;

// The modifier a ruler gives, named "CURRENT_MONARCH" among the country modifier's sources.
class CMonarchModifier : public CModifier
{
public:
  CString GetName() const override;
};

class CMonarch : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = 37;
  static constexpr int DEFAULT_SKILL = 3;

  CMonarch();
  // Destroys the ruler's own general.
  ~CMonarch() override;

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  int GetDiplomaticSkill() const { return m_nDIP; }
  int GetMilitarySkill() const { return m_nMIL; }
  int GetAdministrativeSkill() const { return m_nADM; }
  void SetDiplomaticSkill(int skill) { m_nDIP = skill; }
  void SetMilitarySkill(int skill) { m_nMIL = skill; }
  void SetAdministrativeSkill(int skill) { m_nADM = skill; }
  bool IsRegent() const { return m_bRegent; }
  void SetRegent(bool regent) { m_bRegent = regent; }
  bool IsFemale() const { return m_bFemale; }
  void SetFemale(bool female) { m_bFemale = female; }
  CLeader* GetLeader() const { return m_pLeader; }
  // A memory hint for the countries' daily pass (reads and changes nothing).
  void PrefetchLeader() const { __builtin_prefetch(&m_pLeader); }
  // The ruler takes over the leader (and destroys it with itself).
  void SetLeader(CLeader* leader) { m_pLeader = leader; }
  bool IsMilitaryLeader() const { return m_pLeader != nullptr; }
  // The static modifiers "monarch_adm", "monarch_dip", "monarch_mil" times the skills, as one
  // source, into the set (cleared first); a missing static modifier is skipped. The set is the
  // throne's: a long game keeps every past ruler in its history, and none of them needs one.
  void CalculateModifier(CMonarchModifier& modifier) const;
  // The full description of one skill's static modifier times the skill; empty without it.
  CString GetAdmDescription() const;
  CString GetDipDescription() const;
  CString GetMilDescription() const;

  // (one draw mod 6) + 3 + bonus, kept within 3..9.
  static int GetRandomStat(int bonus);
  // Sets the name, then draws DIP, ADM and MIL in this order.
  void GenerateStats(CString const& name, int bonus);
  // Registers the ruler under the next id of the counter.
  void SetHistoricalID();
  static int GetHistoricalMonarchIndex() { return _nHistoricalMonarchIndex; }
  static void SetHistoricalMonarchIndex(int index) { _nHistoricalMonarchIndex = index; }

  virtual bool IsValid() const { return true; }

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

private:
  // A long game keeps every past ruler: the flags share the skills' word.
  CString m_Name;     // with the regnal number, or the regent's title
  int32_t m_nDIP;
  int32_t m_nMIL;
  int32_t m_nADM;
  bool m_bRegent;
  bool m_bFemale;
  CLeader* m_pLeader;  // owned; the ruler's own general

  // The number the next new ruler gets; 1 at program start.
  static int _nHistoricalMonarchIndex;
};

class CNullMonarch : public CMonarch
{
public:
  // The one shared null ruler, "No Ruler", made on first use; it lives for the process.
  static CNullMonarch* GetNullMonarch();
  bool IsValid() const override { return false; }

private:
  CNullMonarch();
  static CNullMonarch* _pNullMonarch;
};
