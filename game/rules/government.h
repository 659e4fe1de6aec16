#pragma once
// Governments, read from "governments.txt": every country has one form of government. A
// government is a modifier set the country adds to its own while it has it, with: the other
// governments a country may change to and at what cost factor (a change needs a factor above
// 0), a limit on one domestic policy slider (an upper bound from `maximum_policy`, a lower one
// from `minimum_policy`), an administrative efficiency whose whole part is the number of years
// a policy change holds the sliders back, and three flags: religious, republican ruler names,
// royal marriages allowed.
//
// The first game-play option (the monarch option of the game setup) overrides two rules: at 1
// no government may be changed and no royal marriage made; above 1 conversions follow their
// costs but royal marriages are still forbidden. It is read at each call, as it may differ
// from game to game.
//
// The database has the one-level shape: the null government "nogovernment" at index 0, then
// the file's governments from 1; conversion targets are resolved once the whole file is read.

#include <vector>

#include "game/rules/modifier.h"
#include "game/rules/ruledatabase.h"
#include "game/rules/staticmodifier.h"

class CCountry;
class CPolicyDefinition;

class CGovernment : public CModifier
{
public:
  // One allowed change as written: the target's name and its cost factor.
  struct FoGConversion
  {
    CString m_Government;
    CFixedPoint m_Cost;
  };

  // The defaults; the name becomes a keyword.
  CGovernment(CString const& name, int index);
  ~CGovernment() override;

  // allowed_conversion, minimum_policy, maximum_policy, adm_efficiency, religion,
  // republican_name, royal_marriage; any other key is a modifier value.
  void ReadMember(CReader& reader, int token) override;

  // The localisation texts of the name, of the name with "_desc", and of the ruler's title
  // (the name with "_ruler", then "_female" for a woman), looked up at each call.
  CString GetName() const override;
  virtual CString GetDesc() const;
  virtual CString GetRulerTitle(bool female) const;
  // "ADM_EFF_EFFECT", " : ", the whole years of administrative efficiency, then the values.
  CString GetFullDescription() const override;
  virtual bool IsValid() const { return true; }

  CString GetKey() const { return m_Name; }
  CString const& GetTag() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  int GetToken() const { return m_nToken; }

  CFixedPoint GetAdministrativeEfficiency() const { return m_AdmEfficiency; }
  // The whole part of the administrative efficiency, truncated toward zero (2.9 gives 2).
  int GetAdministrativeYears() const { return m_AdmEfficiency.GetTruncated(); }
  bool IsReligious() const { return m_bReligious; }
  bool IsRepublicanName() const { return m_bRepublicanName; }
  // False while the monarch option is above 0; else the royal marriage flag.
  bool AllowRoyalMarriage() const;
  // False while the monarch option is 1; else whether the cost factor to the target is above 0.
  bool IsConversionAllowed(CGovernment const* target) const;
  // The cost factor to the target; 0 when the file allows no change to it.
  CFixedPoint GetConversionCostModifier(CGovernment const* target) const;
  std::vector<FoGConversion> const& GetAllowedConversions() const { return m_Conversions; }

  // The limited policy (the null policy for none), the limit's position and whether it is an
  // upper bound.
  CPolicyDefinition const* GetLimitingPolicy() const { return m_pLimitingPolicy; }
  int GetLimitingPosition() const { return m_nLimitingPosition; }
  bool IsMaxPolicy() const { return m_bMaxPolicy; }
  // The slider steps by which the country's slider of the limited policy passes the limit; 0
  // within it, for no limit, and for a country without that slider.
  int GetLimitExcess(CCountry const& country) const;
  // The same for a slider standing at the position.
  int GetLimitExcess(int position) const;
  // The penalty of the country's slider passing the limit: the set "policy_restricted" whose
  // global_revolt_risk is the excess in slider steps (0 within the limit).
  CStaticModifier GetLimitApplied(CCountry const& country) const;
  // The same penalty written into a kept set (its sources stay), as the monthly rebuild of a
  // country's modifier wants it: no set is built, so nothing is allocated.
  void ApplyLimit(CCountry const& country, CStaticModifier& penalty) const;

  // Builds the conversion costs from the records (after the whole file is read).
  void PostReadConvertLists();

private:
  void ReadLimit(CReader& reader, bool maximum);

  CFixedPoint m_AdmEfficiency;
  CPolicyDefinition const* m_pLimitingPolicy;  // the null policy for no limit
  bool m_bMaxPolicy;
  int m_nLimitingPosition;
  std::vector<CFixedPoint> m_ConversionCosts;  // by government index; empty until resolved
  std::vector<FoGConversion> m_Conversions;    // file order
  int m_nToken;
  CString m_Name;
  int m_nIndex;
  bool m_bRepublicanName;
  bool m_bRoyalMarriage;
  bool m_bReligious;
};

class CNullGovernment : public CGovernment
{
public:
  bool IsValid() const override { return false; }
  // "nogovernment", index 0; made on first use, lives for the process.
  static CNullGovernment* GetNullGovernment();

private:
  CNullGovernment();
  static CNullGovernment* _pNullGovernment;
};

class CGovernmentDataBase : public CRuleDataBaseInstance<CGovernmentDataBase>
{
public:
  // Reads the whole file, resolves the conversions and logs one line per government.
  void InitFromFile(CReader* reader);

  // The government of that name (the later of two), or null.
  CGovernment* GetGovernment(CString const& name) const { return m_Table.Find(name); }
  // The government at an index from 0 to GetSize() - 1.
  CGovernment* GetGovernment(int index) const { return m_Table.Get(index); }
  // The same for an index read from outside: null outside the table.
  CGovernment* GetGovernmentChecked(int index) const { return m_Table.GetChecked(index); }
  int GetSize() const { return m_Table.GetSize(); }
  CArray<CGovernment*> const& GetGovernments() const { return m_Table.GetArray(); }

private:
  CRuleTable<CGovernment> m_Table;
};
