#pragma once
// What a computer opponent's agent can be told: a countdown of days that wakes it, and one
// hook per kind of game event, each doing nothing until an agent wants it. The router
// (game/state/airouter.h) fans the events out to the subscribers of each type.
//
// Subscribers derive CReferenceObject for its persistence defaults only: they are never
// entered in the object registry (saves write each machine's highest registered id, and
// agents live on the hosting machine alone), and are reached by pointer. A subscriber leaving
// clears every entry the router keeps of it, so no walk ever calls into it later.

#include "engine/foundation/referenceobject.h"
#include "game/country/leadertype.h"
#include "game/state/airouter.h"

class CAlliance;
class CArmy;
class CBattleResult;
class CCombat;
class CCountry;
class CCountryTag;
class CNavy;
class CProvince;

class CAISubscriber : public CReferenceObject
{
public:
  CAISubscriber() = default;
  ~CAISubscriber() override;

  // Agents are never saved and never registered: these persistence steps do nothing.
  void Write(CWriter&) override {}
  void WriteMembers(CWriter&) override {}
  void Read(CReader&) override {}
  void ReadMember(CReader&, int) override {}
  void InitPostRead() override {}

  // The countdown: NotifyTick fires on the update that takes it from 1 to 0.
  void Tick(int days) { m_nTickCountdown = days; }
  int GetTickCountdown() const { return m_nTickCountdown; }
  virtual bool WantTicks() const { return true; }
  // One day: while ticks are wanted the countdown falls by one, firing at 1 -> 0.
  virtual void Update();
  virtual void NotifyTick() {}

  // Head of the type's list when front, else its tail. Twice makes two entries.
  void Subscribe(CAIRouter::ENotification type, bool front);
  // The first entry of this subscriber in the type's list is cleared (removed by the next walk).
  void Unsubscribe(CAIRouter::ENotification type);
  // Entries the router may still hold (a count kept so that leaving is cheap for those without).
  int GetRouterEntries() const { return m_nRouterEntries; }

  // The country whose opponent's generator the hooks draw from; none for a bare subscriber.
  virtual CCountryTag GetDrawingCountry() const;

  virtual void NotifyArmyMoved(CArmy&) {}
  virtual void NotifyFleetMoved(CNavy&) {}
  virtual void NotifyArmyStopped(CArmy&) {}
  virtual void NotifyFleetStopped(CNavy&) {}
  virtual void NotifyArmyCreated(CArmy&) {}
  virtual void NotifyFleetCreated(CNavy&) {}
  virtual void NotifyArmyDeleted(CArmy&) {}
  virtual void NotifyFleetDeleted(CNavy&) {}
  virtual void NotifyArmyConstructionCancelled(CArmy&) {}
  virtual void NotifyFleetConstructionCancelled(CNavy&) {}
  virtual void NotifyArmyInCombat(CArmy&) {}
  virtual void NotifyFleetInCombat(CNavy&) {}
  virtual void NotifyArmyFinishedCombat(CArmy&) {}
  virtual void NotifyFleetFinishedCombat(CNavy&) {}
  virtual void NotifyBattleResult(CCountryTag, CCombat&, CBattleResult&) {}
  virtual void NotifyHostileMovement(CCountry&, CCountry&, CProvince&, float) {}
  virtual void NotifyProvinceControllerChanged(CCountry&, CProvince&) {}
  virtual void NotifyProvinceOwnerChanged(CCountry*, CProvince&) {}
  virtual void NotifyRevoltOccurred(CProvince&) {}
  virtual void NotifySiegeOccurred(CProvince&) {}
  virtual void NotifyBlockade(CProvince&, bool) {}
  virtual void NotifyProvinceDiscovered(CCountry&, CProvince&) {}
  virtual void NotifyCBRecieved(CCountry&, CCountry&) {}
  virtual void NotifyTradeRefusal(CCountry&, CCountry&) {}
  virtual void NotifyPeace(CCountry&, CCountry&) {}
  virtual void NotifyWar(CCountry&, CCountry&) {}
  virtual void NotifyReligionChanged(CCountry&) {}
  virtual void NotifyJoinAlliance(CCountry&, CAlliance&) {}
  virtual void NotifyLeftAlliance(CCountry&, CAlliance&) {}
  virtual void NotifyRoyalMarriage(CCountry&, CCountry&) {}
  virtual void NotifyRoyalMarriageCancelled(CCountry&, CCountry&) {}
  virtual void NotifyVassalization(CCountry&, CCountry&) {}
  virtual void NotifyVassalizationCancelled(CCountry&, CCountry&) {}
  virtual void NotifyMarketOpened(CCountry&, CCountry&) {}
  virtual void NotifyMarketClosed(CCountry&, CCountry&) {}
  virtual void NotifyColonialAction(CCountry&, CProvince&) {}
  virtual void NotifyMerchantPlacement(CCountry&, CProvince&) {}
  virtual void NotifyLeaderArrived(CCountry&, LeaderType) {}

protected:
  // The countdown's day for a subscriber that wants ticks; whether it fired.
  bool CountDown()
  {
    --m_nTickCountdown;
    if (m_nTickCountdown != 0)
      return false;
    NotifyTick();
    return true;
  }

private:
  friend class CAIRouter;
  int m_nTickCountdown = 0;
  int m_nRouterEntries = 0;
};
