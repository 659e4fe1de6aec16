#pragma once
// What the computer opponents are told of the world's changes and the areas they plan their
// wars in. Opponents keep no war plans yet: the router and the allied areas are the one place
// that wars, peace and history call, and do nothing until the opponents listen.

#include "game/country/countrytag.h"
// The owner areas hear of a province's change of area controller beside the router.
#include "game/map/ownerarea.h"

class CCountry;
class CProvince;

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
};

class CAlliedArea
{
public:
  // After the history moved the relations and wars: the areas allies share are built anew.
  static void RebuildAlliedAreas();
};
