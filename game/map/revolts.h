#pragma once
// The revolt manager turns revolt risk into rebel armies, and long rebel control of a province
// into a change of owner: the province defects to a neighbour or, with the other rebel-held
// cities that are its cores, becomes a new country. It also numbers the rebels' units.
//
// The rebels are the pseudo-country "REB": a province is held by rebels while its controller is
// "REB". What rebel armies do once raised is the units' and the combat's business. The manager
// keeps no state but the id counter, which the saved game carries as `rebel`.

#include <memory>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "game/country/countrytag.h"

class CCountry;
class CProvince;

class CRevoltManager
{
public:
  // The id type of rebel units and regiments.
  static constexpr uint32_t REBEL_ID_TYPE = 40;
  // Days of rebel control before a province may change hands.
  static constexpr int REBEL_PERIOD_DAYS = 1095;

  static CRevoltManager* AccessInstance();

  // A new rebel id; the counter goes up by one.
  static CID GetUniqueID();
  static int GetRebelIDIndex() { return _nRebelIDIndex; }
  static void SetRebelIDIndex(int index) { _nRebelIDIndex = index; }

  // A country's month: revolts, countries from revolts and defections, and the collapse of a
  // country the rebels hold more of than it holds itself. Nothing for the pseudo-countries.
  void MonthlyUpdate(CCountry* country);
  // One draw per province the country controls, in list order, as the list stood; a draw below
  // the province's revolt risk plus the extra chance raises a revolt there.
  void DoRevoltCheck(CCountry* country, int extra);
  // A rebel army of `size` regiments (at least one) of the province's land unit types.
  void CreateRevolt(CProvince* province, int size);
  // Rebel-held core cities whose country owns nothing become that country; then each
  // rebel-held province may defect. With `waive` the rebel period does not count and no war
  // follows. Returns 0.
  int CreateCountriesFromRevolts(CCountry* country, bool waive);
  // The tag's country takes the provinces by conquest and is announced.
  void CreateCountry(CCountryTag const& tag, CList<CProvince*>& provinces);
  // A province held by rebels for the whole period goes to the neighbour that wants it most.
  void DefectProvince(CProvince* province);
  void PerformDefectionOfProvince(CCountry* receiver, CProvince* province);

private:
  static int _nRebelIDIndex;
  static std::unique_ptr<CRevoltManager> _pInstance;
};
