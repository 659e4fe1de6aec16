#pragma once
// The orders that change how a country believes and is governed, where it keeps its seat, and
// the end of the empire of princes. Each names its acting country, is checked again when it
// executes and runs on every machine:
//   convert          an allowed conversion (CCountry::CanConvertToReligion); -5 stability,
//                    relations of both faiths move, every alliance of the converter ends
//   claimdefender    CCountry::CanClaimDefenderOfFaith; a human pays the cost after the title
//   changetolerance  one value per religion
//   changeidea       a valid idea the country does not hold, into one of its slots; replacing
//                    costs 3 stability and a revolt check
//   changepolicies   one position per policy, on or after the policy date
//   changefog        a government the current one may convert to
//   move_capital     a core province of the map, not the capital, at peace; a human country
//                    also passes CCountry::CanMoveCapital (stability and treasury)
//   dismantleHRE     CCountry::CanDismantleHRE of the acting country; +1 prestige

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "game/state/countryorders.h"

class CGovernment;
class CIdea;
class CProvince;
class CReligion;

class CConvert : public CCountryOrder
{
public:
  explicit CConvert(CCountryTag const& country = CCountryTag(), CReligion* religion = nullptr);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;

  CReligion const* GetReligion() const { return m_pReligion; }

private:
  CReligion* m_pReligion;  // null when the name was unknown
};

class CClaimDefender : public CCountryOrder
{
public:
  explicit CClaimDefender(CCountryTag const& country = CCountryTag());
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CChangeTolerance : public CCountryOrder
{
public:
  CChangeTolerance();
  CChangeTolerance(CCountryTag const& country, CArray<CFixedPoint> const& values);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;

  CArray<CFixedPoint> const& GetValues() const { return m_Values; }

private:
  CArray<CFixedPoint> m_Values;  // in religion order
};

class CChangeIdea : public CCountryOrder
{
public:
  explicit CChangeIdea(CCountryTag const& country = CCountryTag(), CIdea const* idea = nullptr, int slot = -1);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  // The revolt check's bonus after replacing an idea at a stability: the whole points by which
  // stability - 3 lies below zero.
  static int ReplacementRevoltBonus(CFixedPoint stability);
  CIdea const* GetIdea() const { return m_pIdea; }
  int GetSlot() const { return m_nSlot; }

private:
  CIdea const* m_pIdea;  // null when the name was unknown
  int m_nSlot;
};

class CChangePolicies : public CCountryOrder
{
public:
  CChangePolicies();
  CChangePolicies(CCountryTag const& country, CArray<int> const& positions);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  CArray<int> const& GetPositions() const { return m_Positions; }

private:
  CArray<int> m_Positions;  // in the country's policy order
};

class CChangeFoG : public CCountryOrder
{
public:
  explicit CChangeFoG(CCountryTag const& country = CCountryTag(), CGovernment const* government = nullptr);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  // The stability a change of government costs: 2 x the conversion factor, at least 1; a
  // computer pays exactly 1. Whole points.
  static int StabilityCost(CGovernment const& from, CGovernment const& to, bool computer);
  CGovernment const* GetGovernment() const { return m_pGovernment; }

private:
  CGovernment const* m_pGovernment;  // null when the name was unknown
};

class CMoveCapitalCommand : public CCountryOrder
{
public:
  explicit CMoveCapitalCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  CMoveCapitalCommand(CCountryTag const& country, int provinceId);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  int GetProvinceId() const { return m_nProvince; }

private:
  int m_nProvince;
};

class CDismantleHRECommand : public CCountryOrder
{
public:
  explicit CDismantleHRECommand(CCountryTag const& country = CCountryTag());
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

// Registers the prototypes of these orders.
void AddRealmOrderPrototypes();
