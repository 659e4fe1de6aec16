#pragma once
// A relation is one treaty or standing claim between two countries: an alliance, a royal
// marriage, a trade agreement, a guarantee, a warning, war subsidies, a casus belli, an open
// market, a vassalage or a personal union. A two-sided relation is one object that both
// countries' statuses towards each other point to; a casus belli sits only in its holder's
// status. The game's registry (CDiplomacy) lists every relation in force.
//
// Life of a relation: start = CDiplomacy::AddActive and OnEnable (which fills the statuses);
// end = CDiplomacy::EndRelation (RemActive, OnDisable, Discard).
//
// Ownership. A relation is kept alive by whoever still needs it: the registry while it lists
// it, and every diplomatic history entry that refers to it (Hold / Unhold; a union read from a
// history file has two entries sharing it). Discard deletes it once neither holds it, so the
// code that ends a relation never frees one a history entry still points to, and one that
// leaves the history (the database destroyed) while in force is freed when the registry lets
// go of it.

#include "engine/foundation/persistent.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CCountry;
class CDiplomacyStatus;
class CReader;

class CRelation : public CPersistent
{
public:
  CRelation() = default;
  ~CRelation() override = default;
  CRelation(CRelation const&) = delete;
  CRelation& operator=(CRelation const&) = delete;

  // Sets both countries and the start date.
  void Init(CCountryTag const& first, CCountryTag const& second, CQRVDate const& date);
  void SetFirst(CCountryTag const& tag) { m_First = tag; }
  void SetSecond(CCountryTag const& tag) { m_Second = tag; }
  void SetStartDate(CQRVDate const& date) { m_StartDate = date; }
  void SetEndDate(CQRVDate const& date) { m_EndDate = date; }
  CCountryTag const& GetFirst() const { return m_First; }
  CCountryTag const& GetSecond() const { return m_Second; }
  CQRVDate const& GetStartDate() const { return m_StartDate; }
  CQRVDate const& GetEndDate() const { return m_EndDate; }
  void SetCancelMarker(bool cancel) { m_bCancelMarker = cancel; }
  bool IsCancelMarker() const { return m_bCancelMarker; }

  // "first", "second", a union's "end_date" while rulers are historical, then "cancel" or
  // "start_date". Unknown letters read as the null country.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  // Whether the relation has run its course today (checked monthly, unions daily).
  virtual bool CanExpire() const = 0;
  // The keyword the relation is saved under.
  virtual int GetToken() const = 0;
  // Enters the relation into the statuses of its countries / takes it out again.
  virtual void OnEnable() = 0;
  virtual void OnDisable() = 0;

  // A new empty relation of the kind saved under the keyword; null for any other keyword.
  static CRelation* Create(int token);

  // ---- keeping alive (see the header comment)
  bool IsListed() const { return m_bListed; }
  void SetListed(bool listed) { m_bListed = listed; }
  void Hold() { ++m_nHolders; }
  // One history entry lets go; frees the relation when nothing holds it any more.
  static void Unhold(CRelation* relation);
  // Frees the relation unless the registry lists it or a history entry holds it.
  static void Discard(CRelation* relation);

protected:
  // The first country's status towards the second and the reverse; null for a country or index
  // the world does not hold.
  CDiplomacyStatus* Forward() const;
  CDiplomacyStatus* Backward() const;
  static CDiplomacyStatus* StatusOf(CCountryTag const& owner, CCountryTag const& target);
  // Sets the changed flag of both statuses.
  void MarkChanged() const;

private:
  CCountryTag m_First;        // "---" until set
  CCountryTag m_Second;       // "---" until set
  CQRVDate m_StartDate;       // default date until set
  CQRVDate m_EndDate;         // default date: none
  bool m_bCancelMarker = false;
  bool m_bListed = false;     // the registry lists it
  int m_nHolders = 0;         // history entries that refer to it
};

// The two-sided kinds fill their pointer in both statuses of the pair.
class CAlliance : public CRelation
{
public:
  bool CanExpire() const override;
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

class CRoyalMarriage : public CRelation
{
public:
  bool CanExpire() const override { return false; }
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

class CTradeAgreement : public CRelation
{
public:
  bool CanExpire() const override { return false; }
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

// The first country guarantees the second; lapses 7300 days after its start.
class CGuarantee : public CRelation
{
public:
  bool CanExpire() const override;
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

// The first country warns the second; lapses 7300 days after its start.
class CWarning : public CRelation
{
public:
  bool CanExpire() const override;
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

// The first country pays the second a whole number of ducats a month for a number of months.
class CSubsidies : public CRelation
{
public:
  bool CanExpire() const override;
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  int GetAmount() const { return m_nAmount; }
  void SetAmount(int amount) { m_nAmount = amount; }
  int GetDuration() const { return m_nDuration; }
  void SetDuration(int months) { m_nDuration = months; }
  // The month (CQRVDate::GetTotalMonths) both sides last booked the payment in; the monthly
  // pass's first country of the pair books it for both, since the other may find the
  // subsidies ended by then. Not saved: a pass runs within one day.
  int GetBookedMonth() const { return m_nBookedMonth; }
  void SetBookedMonth(int month) { m_nBookedMonth = month; }

private:
  int m_nAmount = 0;    // ducats per month
  int m_nDuration = 0;  // months
  int m_nBookedMonth = -1;
};

// The first country holds a claim on the second for 365 days.
class CCasusBelli : public CRelation
{
public:
  bool CanExpire() const override;
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

class COpenMarket : public CRelation
{
public:
  bool CanExpire() const override { return false; }
  int GetToken() const override;
  void OnEnable() override;
  void OnDisable() override;
};

// The first country leads, the second is the lesser; both statuses' dependency.
class CDependency : public CRelation
{
public:
  bool CanExpire() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
};

class CVassal : public CDependency
{
public:
  int GetToken() const override;
};

// Ends on its end date, but only while rulers are historical.
class CUnion : public CDependency
{
public:
  bool CanExpire() const override;
  int GetToken() const override;
};

// A date of the second year or later: the default date (year 1) stands for none.
inline bool IsLaterThanFirstYear(CQRVDate const& date)
{
  return date.GetJulianDay() / CQRVDate::nDaysInYear > 1;
}

// The country of the tag's index; null when the country database holds none there.
inline CCountry* FindCountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

// A flag statement: true for the keyword "yes" (a quoted word is no keyword); a block is skipped.
bool ReadYes(CReader& reader);

// Days a guarantee or a warning lasts, and a casus belli.
constexpr int GUARANTEE_DAYS = 7300;
constexpr int CASUS_BELLI_DAYS = 365;
