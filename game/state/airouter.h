#pragma once
// What the computer opponents are told of the world's changes and the areas they plan their
// wars in. Opponents keep no war plans yet: the router and the allied areas are the one place
// that wars, peace and history call, and do nothing until the opponents listen.

#include "game/country/countrytag.h"
// The owner areas hear of a province's change of area controller beside the router.
#include "game/map/ownerarea.h"

class CCountry;
class CProvince;
class CUnit;

class CAIRouter
{
public:
  enum ENotification
  {
    NOTIFY_WAR = 0,    // the first country is now at war with the second
    NOTIFY_PEACE = 1,  // the first country made peace with the second
    NOTIFY_PROVINCE_OWNER_CHANGED = 19  // the country lost the province to a conqueror
  };

  static void Notify(ENotification kind, CCountryTag const& first, CCountryTag const& second);
  // The subscribers' NotifyProvinceOwnerChanged(country, province).
  static void Notify(ENotification kind, CCountry* country, CProvince* province);

  // Units created, placed and deleted. The router counts them (per kind, since the last
  // reset) until the opponents listen.
  enum EUnitNotice
  {
    ARMY_CREATED,
    FLEET_CREATED,
    ARMY_MOVED,
    FLEET_MOVED,
    ARMY_DELETED,
    FLEET_DELETED,
    UNIT_NOTICE_COUNT
  };
  static void NotifyArmyCreated(CUnit* unit) { Count(ARMY_CREATED, unit); }
  static void NotifyFleetCreated(CUnit* unit) { Count(FLEET_CREATED, unit); }
  static void NotifyArmyMoved(CUnit* unit) { Count(ARMY_MOVED, unit); }
  static void NotifyFleetMoved(CUnit* unit) { Count(FLEET_MOVED, unit); }
  static void NotifyArmyDeleted(CUnit* unit) { Count(ARMY_DELETED, unit); }
  static void NotifyFleetDeleted(CUnit* unit) { Count(FLEET_DELETED, unit); }
  static int GetUnitNotices(EUnitNotice kind) { return s_UnitNotices[kind]; }
  static void ResetUnitNotices();

private:
  static void Count(EUnitNotice kind, CUnit*) { ++s_UnitNotices[kind]; }
  static int s_UnitNotices[UNIT_NOTICE_COUNT];
};

class CAlliedArea
{
public:
  // After the history moved the relations and wars: the areas allies share are built anew.
  static void RebuildAlliedAreas();
};
