#pragma once
// A person who may serve at a country's court: a name, a type, a skill, a home province and
// the date from which it exists. Serving advisors add their modifier (the type's set times the
// skill) to the country's sum. Advisors come from the advisor history files and from the
// monthly generation of the advisor management (advisorpool.h); until hired they wait in the
// pool of their province owner's technology group.
//
// Advisors are registered objects of id type 39, numbered by a class counter the game state
// saves. An advisor belongs to the province history entry that brought it in (CAdvisorChange):
// pools and courts only point to it, and it is deleted with that entry, so it outlives its
// death and its stay in a pool. Several rules depend on the advisors option of the game-play
// settings: historical mode is the value 1, the other modes 0 and 2.

#include <climits>
#include <cstdint>
#include <memory>

#include "engine/foundation/list.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/rules/modifier.h"
#include "game/state/qrvdate.h"

class CAdvisor;
class CAdvisorType;
class CCountry;
class CGameState;
class CProvince;

// The set an advisor carries; named after its advisor in modifier breakdowns. A long game keeps
// thousands of advisors (every one that ever lived stays in its province's history), so the set
// holds values only up to the last kind its type gives, and only while the advisor lives.
class CAdvisorModifier : public CModifier
{
public:
  explicit CAdvisorModifier(CAdvisor const* advisor) : CModifier(SEmpty()), m_pAdvisor(advisor) {}
  CString GetName() const override;

private:
  CAdvisor const* m_pAdvisor;  // the owner
};

class CAdvisor : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = 39;
  // Days an advisor is kept for the owner of its home province.
  static constexpr int EXCLUSIVE_DAYS = 365;

  CAdvisor();
  ~CAdvisor() override = default;

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  int GetSkill() const { return m_nSkill; }
  void SetSkill(int skill) { m_nSkill = skill; }
  CAdvisorType* GetType() const { return m_pType; }
  // Null sets the null type.
  void SetType(CAdvisorType* type);
  int GetLocation() const { return m_nLocation; }
  void SetLocation(int id)
  {
    m_nLocation = id;
    ++_nHireFactEdits;
  }
  // The set as last computed (empty before the first CalculateModifier and after the death).
  CModifier const& GetModifier() const;
  CQRVDate GetDate() const { return CQRVDate(m_nDate); }
  void SetDate(CQRVDate const& date)
  {
    m_nDate = date.GetCount();
    m_nDateDay = date.GetJulianDay();
    ++_nHireFactEdits;
  }
  CQRVDate GetDeathDate() const { return CQRVDate(m_nDeathDate); }
  void SetDeathDate(CQRVDate const& date) { m_nDeathDate = date.GetCount(); }

  // The type's set times the skill, counted as one source.
  void CalculateModifier();
  // While today is earlier than the date plus 365 days.
  bool IsExclusive() const;
  // From the date plus 365 days for everybody; before that only for the home province's owner.
  bool Availiable(CCountryTag const& country) const;
  // 0 for a country no human plays; else economy define 0 x skill x (1 + "advisor_cost").
  CFixedPoint GetMonthlyCost(CCountryTag const& country) const;
  // The monthly cost x (30 - min(years since the date, 20)).
  CFixedPoint GetPurchaseCost(CCountryTag const& country, CQRVDate const& date) const;
  // Available, and the treasury strictly above the purchase cost today.
  bool CanHire(CCountryTag const& country) const;
  // What the hiring test reads of an advisor, as a pool keeps it side by side for its walk:
  // the advisors themselves lie far apart in memory.
  struct SHireEntry
  {
    static constexpr int32_t NO_HOME = INT32_MIN;  // no province of that id: no owner index
    CAdvisor* advisor = nullptr;
    // The Julian day from which everybody may hire; never for an empty entry, whose owner is
    // NO_HOME: a walk passes over it without asking for the advisor.
    int64_t exclusiveUntil = INT64_MAX;
    int32_t location = 0;
    int32_t homeOwner = NO_HOME;  // the home province's owner index, as last read
    bool operator==(SHireEntry const&) const = default;
  };
  // The entry of this advisor as things are now; a null advisor's entry for null.
  static SHireEntry HireEntryOf(CAdvisor* advisor);
  // The owner index of the province of that id in the current state, or NO_HOME.
  static int32_t HomeOwnerOf(int32_t location);
  // Counts the changes of any advisor's date or home: a kept entry made before a change may be
  // out of date.
  static uint64_t GetHireFactEdits() { return _nHireFactEdits; }
  // What CanHire reads of the country and of today, gathered once for a walk over a pool (the
  // state must not change while the terms are in use).
  struct SHireTerms
  {
    using Position = SHireEntry const*;

    CGameState const* state = nullptr;
    CCountryTag country;
    CCountry const* record = nullptr;
    bool paid = false;  // advisors cost the country something (no opponent plays it)
    // The treasury is above 0: all an unpaid country's purchase asks.
    bool funded = false;
    long long today = 0;  // the Julian day
    static SHireTerms Of(CCountryTag const& country);
    // From `from` on, the first entry whose advisor (not null) CanHire takes, or `to`: a pool's
    // walk in one call rather than one call per advisor.
    Position FindHireable(Position from, Position to) const;
  };
  bool CanHire(SHireTerms const& terms) const;
  // A random type and skill, today's date and the province's id, and a name from the
  // province owner's name generator. Draws with call-site code 2 (and the name's own).
  // No advisor type but the null one: nothing is drawn and the type stays the null type.
  void GeneratedRandom(CProvince* province);
  // Historical mode: on or after the death date. Other modes: from (country define 0) years
  // past the date, one draw (call-site code 1) per test.
  bool ShouldDie(CQRVDate const& date) const;
  // Announces the death to the player when the country names one whose capital the player
  // has discovered, then lets the set's values go: a dead advisor stays only as history, and
  // whoever serves again computes the set before reading it.
  void OnDeath(CCountryTag const& country);

  // Registers the advisor under the counter's next id.
  void SetHistoricalID();
  static int GetHistoricalAdvisorIndex() { return _nHistoricalAdvisorIndex; }
  static void SetHistoricalAdvisorIndex(int index) { _nHistoricalAdvisorIndex = index; }

  virtual bool IsValid() const { return true; }

  void WriteMembers(CWriter& writer) override;
  // The record keys; anything else goes to the id reader. An id of type 39 registers the
  // advisor and lifts the counter above it; a number past the int range is refused with a
  // log line (the caller then gives a fresh id).
  void ReadMember(CReader& reader, int token) override;

private:
  static bool IsHistoricalMode();
  bool IsExclusiveOn(long long today) const;
  bool AvailableOn(CCountryTag const& country, long long today) const;
  bool AvailableIn(CGameState const& state, CCountryTag const& country, long long today) const;

  CString m_Name;
  int32_t m_nSkill;
  int32_t m_nLocation;
  // Made when first computed or asked for, dropped at the death: a dead advisor keeps no set.
  mutable std::unique_ptr<CAdvisorModifier> m_pModifier;
  CAdvisorType* m_pType;  // never null; not owned
  // The dates as their counts: every advisor that ever lived stays in the history.
  int64_t m_nDate;
  int64_t m_nDeathDate;
  // The date's Julian day, kept with it: every hiring tests every advisor of a pool against it.
  int64_t m_nDateDay;

  static int _nHistoricalAdvisorIndex;  // the number the next fresh advisor gets; 1 at start
  static uint64_t _nHireFactEdits;
};

class CNullAdvisor : public CAdvisor
{
public:
  // The empty court slot, named by "NO_ADVISOR" when first needed; lives for the process.
  static CNullAdvisor* GetNullAdvisor();
  bool IsValid() const override { return false; }

private:
  CNullAdvisor() = default;
};
