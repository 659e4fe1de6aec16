#pragma once
// A connected group of provinces one country holds. The computer opponents divide a country's
// provinces into these areas; colonists, missionaries and merchants reckon their sea routes
// from an area's best port. An area knows its provinces and keeps its best port once
// CalculateBestPort has run.

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"

class CProvince;

class COwnerArea
{
public:
  COwnerArea() = default;

  void AddProvince(int id);
  CList<int> const& GetProvinces() const { return m_Provinces; }
  // The port province with the highest truncated base tax (a province without port counts
  // 1); the first province when none is better; 0 for an empty area.
  void CalculateBestPort();
  int GetBestPort() const { return m_nBestPort; }

  // The province now counts as held by another country (its controller, or a besieger): the
  // computer opponents' areas are told. They keep no areas yet.
  static void NotifyControllerChanged(CProvince* province, CCountryTag const& now, CCountryTag const& before);

private:
  CList<int> m_Provinces;
  int m_nBestPort = 0;
};
