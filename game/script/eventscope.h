#pragma once
// The scope a condition is evaluated in and an effect run in: which country and which
// province the script is talking about, where the chain of events came from (the "from"
// country and province), the outermost scope of the script run (what "this" names), the date
// the scope was made for, and a small generator of its own for the random picks of scripts.
//
// A scope is a small value. A copy takes every field, the generator's state included, and
// keeps pointing at the outermost scope of the one it was copied from; draws on a copy never
// move the source's generator. Every default scope starts from the constant seed 41 and a
// different seed arrives only with a scope read from a command, so the picks a description
// shows (after ResetRandom) are the picks the execution makes, on every machine.
//
// A tag field names a country when its index is not 0 and its letters are not "XXX"
// (CCountryTag::IsCountry). A target that resolved to nothing gives a scope that is not
// valid; a token that names no target at all also marks the scope's target unknown.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/random.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CEventScope : public CPersistent
{
public:
  // The first number a fresh generator (state 1) gives: the seed of every default scope.
  static constexpr int32_t DEFAULT_SEED = 41;

  // No country ("---"), no province, seed 41, the default date (year 1); its own outermost
  // scope.
  CEventScope();
  // Every field, the generator's state and the outermost-scope link included.
  CEventScope(CEventScope const& other) = default;
  CEventScope& operator=(CEventScope const& other) = default;

  CCountryTag const& GetCountry() const { return m_Country; }
  void SetCountry(CCountryTag const& country) { m_Country = country; }
  int32_t GetProvince() const { return m_nProvince; }
  void SetProvince(int32_t province) { m_nProvince = province; }
  CQRVDate const& GetDate() const { return m_Date; }
  void SetDate(CQRVDate const& date) { m_Date = date; }
  CCountryTag const& GetFromCountry() const { return m_FromCountry; }
  void SetFromCountry(CCountryTag const& country) { m_FromCountry = country; }
  int32_t GetFromProvince() const { return m_nFromProvince; }
  void SetFromProvince(int32_t province) { m_nFromProvince = province; }
  // The outermost scope of the run; not owned, and it must outlive the copies that use it.
  CEventScope* GetParent() const { return m_pParent; }
  void SetParent(CEventScope* parent) { m_pParent = parent; }

  bool IsValid() const { return m_bValid; }
  void SetValid(bool valid) { m_bValid = valid; }
  bool IsUnknownTarget() const { return m_bUnknownTarget; }
  void SetUnknownTarget(bool unknown) { m_bUnknownTarget = unknown; }

  int32_t GetSeed() const { return m_nSeed; }
  void SetSeed(int32_t seed) { m_nSeed = seed; }
  // The generator back at the seed.
  void ResetRandom() { m_Random.Seed(static_cast<unsigned int>(m_nSeed)); }
  CSimpleRandom& GetRandom() { return m_Random; }

  // The country of the outermost scope; when it has none but a province, that province's
  // owner; otherwise its (empty) country.
  CCountryTag GetParentTargetCountry() const;

  // The "scope" block of a command: country, province, from_country, from_province (each only
  // when set) and seed (always).
  void WriteMembers(CWriter& writer) override;
  // Those keys; any other is ignored. The seed is stored, the generator left as it is.
  void ReadMember(CReader& reader, int token) override;

private:
  CCountryTag m_Country;          // the current country; "---" for none
  int32_t m_nProvince = 0;        // the current province id; 0 for none
  CSimpleRandom m_Random;         // the scope's own generator
  CQRVDate m_Date;                // the game date the scope was made for; never saved
  bool m_bValid = true;           // false when made by a target that resolved to nothing
  bool m_bUnknownTarget = false;  // true when made from a token that names no target
  int32_t m_nSeed = DEFAULT_SEED; // what ResetRandom puts into the generator
  CEventScope* m_pParent;         // outermost scope of the run; not owned
  CCountryTag m_FromCountry;      // the country the chain of events came from
  int32_t m_nFromProvince = 0;    // the province the chain of events came from
};
