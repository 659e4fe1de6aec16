#pragma once
// Peace terms one country at war puts to its enemy: provinces to cede, cores to renounce,
// vassals to free, countries to release, gold, forced conversion, vassalisation, personal
// union or annexation; nothing at all is a white peace. The terms are demanded (the first
// country takes) or offered (it gives); a war leader gives or takes for its whole side.
// The peace score prices them against the war score (war.h).
//
// The terms name provinces and tags only and own nothing. Terms come from peers and saves:
// a province id that names none is dropped (logged), a negative gold amount reads as 0.

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CProvince;

class CPeaceOffer : public CPersistent
{
public:
  CPeaceOffer() = default;
  CPeaceOffer(CPeaceOffer const& other) : CPersistent() { *this = other; }
  // The flags, the gold and the four lists of terms; not the givers and takers.
  CPeaceOffer& operator=(CPeaceOffer const& other);
  // The same flags, gold and lists in the same order: an answer carries the terms it was asked.
  bool HasSameTerms(CPeaceOffer const& other) const;

  // demand, annex, better, religion, vassal, union, treasury, then each province, core,
  // releasevassal and country.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  // ---- the terms
  bool IsDemanding() const { return m_bDemanding; }
  void SetIsDemanding(bool demanding) { m_bDemanding = demanding; }
  bool IsAnnex() const { return m_bAnnex; }
  void SetIsAnnex(bool annex) { m_bAnnex = annex; }
  bool IsBetter() const { return m_bBetter; }
  int GetGold() const { return m_nGold; }
  // A negative amount is stored as 0.
  void SetGold(int gold) { m_nGold = gold < 0 ? 0 : gold; }
  bool GetForceReligiousConversion() const { return m_bForceConversion; }
  void SetForceReligiousConversion(bool force) { m_bForceConversion = force; }
  bool GetBecomeVassal() const { return m_bBecomeVassal; }
  void SetBecomeVassal(bool vassal) { m_bBecomeVassal = vassal; }
  bool GetUnion() const { return m_bUnion; }
  void SetUnion(bool personalUnion) { m_bUnion = personalUnion; }
  CList<CProvince*> const& GetProvinces() const { return m_Provinces; }
  CList<CProvince*> const& GetCoreClaims() const { return m_CoreClaims; }
  CCountryList const& GetVassalsToCancel() const { return m_VassalsToCancel; }
  CCountryList const& GetCountriesToRelease() const { return m_CountriesToRelease; }
  CCountryList& GetGivers() { return m_Givers; }
  CCountryList& GetTakers() { return m_Takers; }
  CCountryList const& GetGivers() const { return m_Givers; }
  CCountryList const& GetTakers() const { return m_Takers; }

  // Adding appends (no test for duplicates); removing takes out the first match.
  void AddProvince(CProvince* province) { m_Provinces.Append(province); }
  void RemoveProvince(CProvince* province) { m_Provinces.Remove(province); }
  bool ContainsProvince(CProvince* province) const { return m_Provinces.Contains(province); }
  void AddCoreClaim(CProvince* province) { m_CoreClaims.Append(province); }
  void RemoveCoreClaim(CProvince* province) { m_CoreClaims.Remove(province); }
  bool ContainsCoreClaim(CProvince* province) const { return m_CoreClaims.Contains(province); }
  void AddVassalToCancel(CCountryTag const& tag) { m_VassalsToCancel.Append(tag); }
  void RemoveVassalToCancel(CCountryTag const& tag) { m_VassalsToCancel.Remove(tag); }
  bool ContainsVassalToCancel(CCountryTag const& tag) const { return m_VassalsToCancel.Contains(tag); }
  void AddCountryToRelease(CCountryTag const& tag) { m_CountriesToRelease.Append(tag); }
  void RemoveCountryToRelease(CCountryTag const& tag) { m_CountriesToRelease.Remove(tag); }
  bool ContainsCountryToRelease(CCountryTag const& tag) const { return m_CountriesToRelease.Contains(tag); }

  // ---- derived
  // No term at all.
  bool IsWhitePeace() const;
  // Who takes and who gives between the requester (`first`) and its enemy, through their war.
  void SetGiversAndTakers(CCountryTag const& first, CCountryTag const& second);
  // The taker that receives a ceded province; the takers must not be empty.
  CCountryTag GetProvinceTaker(CProvince const* province) const;
  // The price of the terms.
  int GetPeaceScore() const;
  int GetReleaseCost(CCountryTag const& giver, CCountryTag const& released) const;
  int GetVassalCost(CCountryTag const& country) const;
  // Demanded terms more modest than the war score allows are "better".
  void DetermineBetter(CCountryTag const& first, CCountryTag const& second);

  // What the terms may hold (each derives the givers and takers first).
  void BuildEligibleProvinces(CCountryTag const& first, CCountryTag const& second, CList<CProvince*>& list);
  void BuildEligibleCores(CCountryTag const& first, CCountryTag const& second, CList<CProvince*>& list);
  void BuildEligibleVassals(CCountryTag const& first, CCountryTag const& second, CCountryList& list);
  void BuildEligibleNations(CCountryTag const& first, CCountryTag const& second, CCountryList& list);

  // The localised text of the terms.
  CString CreateDescription(CCountryTag const& first, CCountryTag const& second) const;

private:
  bool m_bDemanding = false;
  bool m_bAnnex = false;
  bool m_bBetter = false;
  CList<CProvince*> m_Provinces;       // not owned
  CList<CProvince*> m_CoreClaims;      // not owned
  int m_nGold = 0;
  bool m_bForceConversion = false;
  bool m_bBecomeVassal = false;
  CCountryList m_VassalsToCancel;
  CCountryList m_CountriesToRelease;
  bool m_bUnion = false;
  CCountryList m_Givers;               // derived, not saved
  CCountryList m_Takers;               // derived, not saved
};
