#pragma once
// The scope a condition is evaluated in and an effect run in: which country and which
// province the script is talking about, and the outermost scope of the script run, which
// "this" names. A scope is a small value: copies are independent,
// and a copy keeps pointing at the outermost scope of the one it was copied from.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "game/country/countrytag.h"

class CEventScope : public CPersistent
{
public:
  // No country ("---"), no province; the scope is its own outermost scope.
  CEventScope() : m_pParent(this) {}
  CEventScope(CEventScope const& other)
      : CPersistent(other), m_Country(other.m_Country), m_nProvince(other.m_nProvince), m_pParent(other.m_pParent)
  {
  }
  CEventScope& operator=(CEventScope const& other)
  {
    m_Country = other.m_Country;
    m_nProvince = other.m_nProvince;
    m_pParent = other.m_pParent;
    return *this;
  }

  CCountryTag const& GetCountry() const { return m_Country; }
  void SetCountry(CCountryTag const& country) { m_Country = country; }
  int32_t GetProvince() const { return m_nProvince; }
  void SetProvince(int32_t province) { m_nProvince = province; }
  CEventScope* GetParent() const { return m_pParent; }

private:
  CCountryTag m_Country;     // "---" for none
  int32_t m_nProvince = 0;   // province id; 0 for none
  CEventScope* m_pParent;    // outermost scope of the run; not owned
};
