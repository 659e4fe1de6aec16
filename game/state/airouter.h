#pragma once
// What the computer opponents are told of the world's changes. The router keeps one list of
// subscribers per notification type and walks it when the game reports an event of that
// type; a unit's event reaches the unit's own agent first. Game code calls it on every
// machine; only the hosting machine has agents, so elsewhere every list is empty.
//
// A walk reads each entry as it reaches it and passes over cleared ones: unsubscribing, even
// from inside a hook of the same type, only clears the entry, and a subscriber that leaves
// clears all of its own. The walk that is not inside another walk of the same list removes
// the cleared entries it passes. The lists are emptied when the game state is cleared.

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"
// The callers that report a change of area controller rebuild the allied areas beside it.
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"

class CAISubscriber;
class CArmy;
class CCountry;
class CNavy;
class CProvince;
class CUnit;

class CAIRouter
{
public:
  enum ENotification
  {
    NOTIFY_ARMY_MOVED = 0,
    NOTIFY_FLEET_MOVED = 1,
    NOTIFY_ARMY_STOPPED = 2,
    NOTIFY_FLEET_STOPPED = 3,
    NOTIFY_ARMY_CREATED = 4,
    NOTIFY_FLEET_CREATED = 5,
    NOTIFY_ARMY_DELETED = 6,
    NOTIFY_FLEET_DELETED = 7,
    NOTIFY_CONSTRUCTION_CANCELLED = 8,
    NOTIFY_FLEET_CONSTRUCTION_CANCELLED = 9,
    NOTIFY_ARMY_IN_COMBAT = 10,
    NOTIFY_FLEET_IN_COMBAT = 11,
    NOTIFY_COMBAT_FINISHED = 12,
    NOTIFY_FLEET_COMBAT_FINISHED = 13,
    NOTIFY_BATTLE_RESULT = 14,
    NOTIFY_PEACE = 15,  // the first country made peace with the second
    NOTIFY_WAR = 16,    // the first country is now at war with the second
    NOTIFY_HOSTILE_MOVEMENT = 17,
    NOTIFY_PROVINCE_CONTROLLER_CHANGED = 18,
    NOTIFY_PROVINCE_OWNER_CHANGED = 19,  // the country lost the province to a conqueror
    NOTIFY_REVOLT = 20,
    NOTIFY_SIEGE = 21,
    NOTIFY_BLOCKADE = 22,
    NOTIFY_PROVINCE_DISCOVERED = 23,
    NOTIFY_CB_RECEIVED = 24,
    NOTIFY_TRADE_REFUSAL = 25,
    NOTIFY_RELIGION_CHANGED = 26,
    NOTIFY_ALLIANCE = 27,
    NOTIFY_ROYAL_MARRIAGE = 28,
    NOTIFY_VASSALIZATION = 29,
    NOTIFY_MARKET = 30,
    NOTIFICATION_TYPES = 31
  };

  // Types out of range are ignored.
  static void Subscribe(ENotification type, CAISubscriber* subscriber, bool front);
  static void Unsubscribe(ENotification type, CAISubscriber* subscriber);
  // Every entry of the subscriber, in every list, is cleared.
  static void RemoveSubscriber(CAISubscriber* subscriber);
  // Every list emptied: a new or loaded game starts with no subscriber.
  static void Clear();
  // Entries the list holds, cleared ones included until a walk removes them.
  static int GetListSize(ENotification type);
  // Live subscribers over all lists.
  static int CountSubscribers();

  // A pair of countries (war, peace and the other pair hooks): the list walk only. Tags that
  // name no country are ignored.
  static void Notify(ENotification kind, CCountryTag const& first, CCountryTag const& second);
  // The subscribers' NotifyProvinceOwnerChanged(country, province) for type 19, the country's
  // province hook of the other province types.
  static void Notify(ENotification kind, CCountry* country, CProvince* province);

  // Units: the unit's own agent first, then the type's list. A created unit is first offered
  // to its agent and, when it still has none, to the started king of its computer country;
  // a deleted one leaves its agent before the list hears of it.
  static void NotifyArmyCreated(CUnit* unit);
  static void NotifyFleetCreated(CUnit* unit);
  static void NotifyArmyMoved(CUnit* unit);
  static void NotifyFleetMoved(CUnit* unit);
  static void NotifyArmyDeleted(CUnit* unit);
  static void NotifyFleetDeleted(CUnit* unit);

private:
  template <class Call>
  static void Walk(ENotification type, Call call);
  static void NotifyUnit(ENotification type, CUnit* unit);
};
