#pragma once
// A centre of trade: a market seated in one province, with the provinces of its trade area and
// a merchant entry for each country of the database (index 0 included, in index order). Only
// the countries with a stake hold a record of their own: over centuries most countries never
// trade in most centres, and a blank entry reads as level 0, nothing under way, priority 0 and
// no income. A record that is blank again is dropped when the month's income is paid.
// Countries send merchants; an arriving merchant takes a free place or competes with a rival,
// and every month the placed merchants draw income from the member provinces' trade values.
//
// Every draw of the daily arrivals comes from CRandom in a fixed order (entries in index order,
// merchants en route in the order they were sent), so every machine processes them alike.
//
// The null centre stands for "no centre" where a province was cleared; a province may also hold
// no centre at all. Both mean the province belongs to no centre.

#include <map>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/color.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/country/countrytag.h"
#include "game/country/messagevalue.h"
#include "game/military/selectable.h"
#include "game/state/qrvdate.h"

class CContinent;
class CCountry;
class CDiplomacyStatus;
class CProvince;

// One merchant under way, arriving on its date.
class CCoTEnroute : public CPersistent
{
public:
  // Without a date it arrives at the end of time.
  CCoTEnroute();
  explicit CCoTEnroute(CQRVDate const& arrival) : m_Arrival(arrival) { ++s_nMade; }
  // How many were ever made: while this stands, no centre gains a merchant under way (they
  // only move between entries of one centre).
  static uint64_t CountMade() { return s_nMade; }

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  CQRVDate const& GetDate() const { return m_Arrival; }

private:
  CQRVDate m_Arrival;
  static inline uint64_t s_nMade = 0;
};

// One country's stake in one centre: merchants placed, merchants under way, the income share
// at a yearly rate and the priority for automatic sending (0 excludes the centre, 3 is highest).
class CCoTMerchant : public CPersistent
{
public:
  explicit CCoTMerchant(CCountryTag const& country) : m_Country(country) {}
  ~CCoTMerchant() override;
  CCoTMerchant(CCoTMerchant const&) = delete;
  CCoTMerchant& operator=(CCoTMerchant const&) = delete;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Level, merchants under way or priority above 0, of a country that has an entry to write.
  bool NeedsSaving() const;
  // Nothing placed, under way, prioritised or earned: as a country without a record reads.
  bool IsBlank() const { return m_nLevel == 0 && m_Enroute.IsEmpty() && m_nPriority == 0 && m_Value == CFixedPoint(); }

  CCountryTag const& GetCountry() const { return m_Country; }
  int GetLevel() const { return m_nLevel; }
  void SetLevel(int level) { m_nLevel = level; }
  int GetPriority() const { return m_nPriority; }
  void SetPriority(int priority) { m_nPriority = priority; }
  int GetNumberEnroute() const { return m_Enroute.GetSize(); }
  CList<CCoTEnroute*>& GetEnroutes() { return m_Enroute; }
  CList<CCoTEnroute*> const& GetEnroutes() const { return m_Enroute; }
  void AddEnroute(CQRVDate const& arrival) { m_Enroute.Append(new CCoTEnroute(arrival)); }
  // Deletes every merchant under way.
  void DeleteEnroute();
  CFixedPoint GetValue() const { return m_Value; }
  void AddValue(CFixedPoint amount) { m_Value += amount; }
  void ClearValue() { m_Value = CFixedPoint(); }

private:
  CCountryTag m_Country;
  CList<CCoTEnroute*> m_Enroute;  // owned, in the order sent
  CFixedPoint m_Value;
  int m_nLevel = 0;
  int m_nPriority = 0;
};

class CCenterOfTrade : public CPersistent, public CSelectable
{
public:
  // Reading a save: no seat until its `location` is read.
  CCenterOfTrade();
  explicit CCenterOfTrade(CProvince* location);
  ~CCenterOfTrade() override;
  CCenterOfTrade(CCenterOfTrade const&) = delete;
  CCenterOfTrade& operator=(CCenterOfTrade const&) = delete;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  virtual bool IsValid() const { return true; }

  // Selecting a centre selects its seat instead and opens the centre's view.
  int GetType() const override { return SELECTABLE_CENTER_OF_TRADE; }
  bool IsSelectable() const override { return true; }
  CToolTip GetTooltip(CProvince* province) override;
  void OnSelect(CSelectionList* selection) override;
  void OnDeSelect() override {}
  void PerformAction(CProvince*, bool) override {}
  CString GetName() const override { return CString("cot"); }

  CProvince* GetLocation() const { return m_pLocation; }
  int GetTotalLevel() const { return m_nTotalLevel; }
  CList<CProvince*>& GetProvinces() { return m_Provinces; }
  CList<CProvince*> const& GetProvinces() const { return m_Provinces; }
  // The centre's position among the seats the trade attachment last gathered: a hint its user
  // checks against the seats at hand; -1 before any gathering.
  int GetSeatHint() const { return m_nSeatHint; }
  void SetSeatHint(int position) { m_nSeatHint = position; }
  // The records of the countries that have had a stake, by country index.
  using MerchantRecords = std::map<int, CCoTMerchant>;
  MerchantRecords const& GetMerchants() const { return m_Merchants; }
  // The entry at the tag's index: its record, or the country's blank entry while it has none;
  // null for a tag of no database entry (as the database stood when the centre was made).
  CCoTMerchant const* GetMerchant(CCountryTag const& tag) const;
  // The record at the tag's index, made on first use; null for a tag of no database entry.
  CCoTMerchant* AccessMerchant(CCountryTag const& tag);
  // The record at the tag's index; null while the country has none.
  CCoTMerchant* FindMerchant(CCountryTag const& tag);
  CFixedPoint GetTotalValue() const { return m_TotalValue; }
  CFixedPoint GetStagnation() const { return m_Stagnation; }
  void SetStagnation(CFixedPoint stagnation) { m_Stagnation = stagnation; }
  bool HasMonopoly(CCountryTag const& tag) const;
  bool HasAMonopoly() const;
  void CalculateTotalLevel();
  void CalculateTotalValue();
  void ClearMerchantValues();
  CColor GetMapColor() const { return m_MapColor; }
  void SetMapColor(CColor const& color) { m_MapColor = color; }

  // Processes every merchant whose arrival date has come: competition or placement.
  void DailyUpdate();
  // Pays the month's trade income and returns the number of payments counted (pairs of
  // member province and country with a merchant). The records left blank once the month's
  // values are cleared are dropped first: a record met before may be gone after.
  int ProcessMonthlyIncome();
  // A country's yearly-rate income from one member province, and what one more merchant of it
  // would bring.
  CFixedPoint GetTradeIncome(CProvince const* province, CCoTMerchant const* merchant) const;
  CFixedPoint GetTradeIncomeForOneShare(CProvince const* province, CCoTMerchant const* merchant) const;

  // The two constants of the trade model: the monopoly level and the places of a centre.
  static int MonopolyLevel();
  static int Capacity();

private:
  void Init();
  // One arrival: competition when the country competes, else placement.
  void Compete(CCountry& arriving, CList<CMessageValue>& values);
  void Place(CCountry& arriving, CList<CMessageValue>& values);
  CFixedPoint IncomeForShares(CProvince const* province, CCoTMerchant const* merchant, int shares) const;
  void PostMessage(char const* type, CList<CMessageValue> const& values, CCountryTag const& first,
                   CCountryTag const& second) const;

  // A placed merchant as the month's income reads it: its country's terms, fixed for the pass.
  struct SPaidMerchant
  {
    CCoTMerchant* merchant = nullptr;
    CCountry* country = nullptr;  // null: the merchant earns nothing
    CFixedPoint share;            // shares / places
    CFixedPoint efficiency;
    bool hasCapital = false;
    CContinent const* capitalContinent = nullptr;
    CFixedPoint overseas;
    // The month's income booked for the country, trade and gold, summed over the provinces.
    CFixedPoint booked[2];
    bool anyBooked[2] = {false, false};
  };

  CColor m_MapColor;
  CProvince* m_pLocation = nullptr;       // the seat; not owned
  int m_nCountries = 0;                   // the database's entries when the centre was made
  MerchantRecords m_Merchants;            // the countries with a record, by index
  CList<CProvince*> m_Provinces;          // the trade area in order of attachment; not owned
  CFixedPoint m_Stagnation;
  int m_nTotalLevel = 0;
  CFixedPoint m_TotalValue;
  // What the day's pass left under way when CCoTEnroute::CountMade() was m_nArrivalsKeptAt:
  // whether any, and the first arrival. While the count stands nobody comes sooner.
  bool m_bArrivalsKept = false;
  bool m_bAnyUnderWay = false;
  uint64_t m_nArrivalsKeptAt = 0;
  CQRVDate m_NextArrival;
  int m_nSeatHint = -1;
};

// The shared "no centre" a cleared province points at; made on first use, kept for the process.
class CNullCenter : public CCenterOfTrade
{
public:
  static CNullCenter* GetNullCenter();
  bool IsValid() const override { return false; }
};

// A real centre: neither missing nor the null centre.
inline bool IsRealCenter(CCenterOfTrade const* center)
{
  return center != nullptr && center->IsValid();
}

// The relation record of one country towards another; null without a game or such a country.
CDiplomacyStatus* TradeRelation(CCountryTag const& from, CCountryTag const& towards);
// The first country embargoes the second.
bool IsEmbargoing(CCountryTag const& from, CCountryTag const& towards);
