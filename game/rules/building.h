#pragma once
// Buildings, read from "buildings.txt": every kind of building a province can have. A building
// is a modifier set (the values a province adds to its own sum while it has the building) with
// the rules of building it: cost, time in months, capital-only and port-only, the buildings it
// needs (prerequisites) and those whose presence forbids it (blockers), whether the player must
// confirm the order, and the manufactory flag with the trade goods that profit from it.
//
// The database has the one-level shape of every rule database: the null building "nobuilding"
// at index 0, then the file's buildings from 1 in file order; provinces keep one slot per index.
// Prerequisites and blockers are written as names and resolved once the whole file is read;
// the bonus goods once the trade goods are read (the trade goods database asks for it).
// Two counters change during a game: the world count, rebuilt every month, and the quality the
// computer opponents use, computed once per game start.

#include <vector>

#include "engine/foundation/list.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabase.h"

class CTradeGoods;

class CBuilding : public CModifier
{
public:
  // The defaults; the name becomes a keyword and its display name is looked up now.
  CBuilding(CString const& name, int index);
  ~CBuilding() override;

  // cost, time, capital, port, onmap, confirm, the three name lists; any other key is a
  // modifier value.
  void ReadMember(CReader& reader, int token) override;

  // The display name, looked up when the building was built.
  CString GetName() const override;
  // For a manufactory its income line (naming the bonus goods), then the modifier values.
  CString GetFullDescription() const override;
  // The localisation text of the name followed by "_short".
  virtual CString GetShortName() const;
  virtual bool IsValid() const { return true; }

  CString GetKey() const { return m_Name; }
  CString const& GetTag() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  int GetToken() const { return m_nToken; }
  // The year of the technology level that makes the building available; 9999 until set.
  int GetTechnologyYear() const { return m_nTechnologyYear; }
  void SetTechnologyYear(int year) { m_nTechnologyYear = year; }

  CFixedPoint GetBaseCost() const { return m_Cost; }
  int GetBaseTimeInMonths() const { return m_nTime; }
  bool IsOnlyInCapital() const { return m_bCapital; }
  bool IsOnlyInPort() const { return m_bPort; }
  bool Confirm() const { return m_bConfirm; }
  bool IsManufactory() const { return m_bManufactory; }
  bool ShowOnMap() const { return m_bManufactory; }
  CList<CBuilding const*> const& GetPreRequisites() const { return m_PreRequisites; }
  CList<CBuilding const*> const& GetBlockers() const { return m_Blockers; }
  CList<CTradeGoods const*> const& GetBonusGoods() const { return m_BonusGoods; }
  bool IsBonus(CTradeGoods const* goods) const;

  // fort_level above 0.02.
  bool IsFort() const;
  // Never for a manufactory; a fort, or a building that raises traditions, manpower or
  // recruiting speed.
  bool IsMilitary() const;
  // Never for a manufactory; a building that raises taxes, growth or direct taxes, or changes
  // the local revolt risk.
  bool IsEconomical() const;

  // The quality of the building at the capital of this machine's player; 0 when there is no
  // player country or it has no capital (an observer, a host that plays no country).
  void CalculateAIQuality();
  float GetAIQuality() const { return m_fAIQuality; }

  void ClearTotalCountInWorld() { m_nWorldCount = 0; }
  void IncreaseTotalCountInWorld() { ++m_nWorldCount; }
  int GetTotalCountInWorld() const { return m_nWorldCount; }

  // Resolves the prerequisite and blocker names (after the whole file is read).
  void PostReadConvertLists();
  // Resolves the bonus goods names (after the trade goods are read).
  void DetermineBonusGoods();

private:
  int m_nTechnologyYear;
  int m_nToken;             // keyword id of the name
  CString m_Name;
  CString m_DisplayName;
  int m_nIndex;
  CFixedPoint m_Cost;
  int m_nTime;              // months
  bool m_bCapital;
  bool m_bPort;
  float m_fAIQuality;       // for the computer opponents only, never the simulation
  bool m_bManufactory;      // key `onmap`
  int m_nWorldCount;        // provinces of the world that have it
  CList<CBuilding const*> m_PreRequisites;
  std::vector<CString> m_PreRequisiteNames;  // until PostReadConvertLists
  CList<CBuilding const*> m_Blockers;
  std::vector<CString> m_BlockerNames;       // until PostReadConvertLists
  std::vector<CString> m_BonusGoodsNames;    // until DetermineBonusGoods
  CList<CTradeGoods const*> m_BonusGoods;
  bool m_bConfirm;
};

class CNullBuilding : public CBuilding
{
public:
  bool IsValid() const override { return false; }
  // "nobuilding", index 0; made on first use, lives for the process.
  static CNullBuilding* GetNullBuilding();

private:
  CNullBuilding();
  static CNullBuilding* _pNullBuilding;
};

class CBuildingDataBase : public CRuleDataBaseInstance<CBuildingDataBase>
{
public:
  // Takes the building names out of the condition keys.
  ~CBuildingDataBase();
  // Reads the whole file, resolves the name lists and logs one line per building.
  void InitFromFile(CReader* reader);

  // The building of that name (the later of two), or null.
  CBuilding* GetBuilding(CString const& name) const { return m_Table.Find(name); }
  // The building at an index from 0 to GetSize() - 1.
  CBuilding* GetBuilding(int index) const { return m_Table.Get(index); }
  // The same for an index read from outside: null outside the table.
  CBuilding* GetBuildingChecked(int index) const { return m_Table.GetChecked(index); }
  int GetSize() const { return m_Table.GetSize(); }
  CArray<CBuilding*> const& GetBuildings() const { return m_Table.GetArray(); }

private:
  CRuleTable<CBuilding> m_Table;
};
