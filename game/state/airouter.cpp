#include "game/state/airouter.h"

#include "game/ai/aiagent.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
using CSubscriberList = CList<CAISubscriber*>;

struct SRouterLists
{
  CSubscriberList lists[CAIRouter::NOTIFICATION_TYPES];
  int walks[CAIRouter::NOTIFICATION_TYPES] = {};  // walks of each list under way
};

// Never destroyed: subscribers and the game state may still leave it during the process's exit.
SRouterLists& Router()
{
  static SRouterLists* router = new SRouterLists();
  return *router;
}

bool InRange(int type)
{
  return type >= 0 && type < CAIRouter::NOTIFICATION_TYPES;
}

// Whether the type's list has anyone to call or remove: most unit events reach no list
// subscriber, and asked here the walk is not entered for them.
bool HasListEntries(int type)
{
  return InRange(type) && !Router().lists[type].IsEmpty();
}

CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries()
             ? state->GetCountryAt(tag.GetIndex())
             : nullptr;
}

// The opponent whose generator a subscriber's hooks draw from: its country's, or none.
CQRVAI* OpponentOf(CAISubscriber const& subscriber)
{
  CCountry* country = CountryOf(subscriber.GetDrawingCountry());
  return country != nullptr ? country->GetAI() : nullptr;
}

// The started king of the unit's country when a computer opponent plays it on this machine.
CAIKing* StartedKingOf(CUnit const& unit)
{
  CCountry* country = CountryOf(unit.GetCountry());
  CQRVAI* opponent = country != nullptr ? country->GetAI() : nullptr;
  CAIKing* king = opponent != nullptr ? opponent->GetKing() : nullptr;
  return king != nullptr && king->IsStarted() ? king : nullptr;
}
} // namespace

void CAIRouter::Subscribe(ENotification type, CAISubscriber* subscriber, bool front)
{
  if (!InRange(type) || subscriber == nullptr)
    return;
  CSubscriberList& list = Router().lists[type];
  if (front)
    list.Insert(subscriber);
  else
    list.Append(subscriber);
  ++subscriber->m_nRouterEntries;
}

// Outside a walk of its list an entry that leaves goes at once; a walk under way removes it
// itself. A peaceful world walks its war list seldom while its builders' plans come and go.
void CAIRouter::Unsubscribe(ENotification type, CAISubscriber* subscriber)
{
  if (!InRange(type) || subscriber == nullptr)
    return;
  SRouterLists& router = Router();
  CSubscriberList& list = router.lists[type];
  CSubscriberList::Iterator const at = list.Find(subscriber);
  if (!at.IsValid())
    return;
  --subscriber->m_nRouterEntries;
  if (router.walks[type] == 0)
    list.Remove(at);
  else
    *at = nullptr;
}

void CAIRouter::RemoveSubscriber(CAISubscriber* subscriber)
{
  if (subscriber == nullptr)
    return;
  SRouterLists& router = Router();
  for (int type = 0; type < NOTIFICATION_TYPES; ++type)
  {
    CSubscriberList& list = router.lists[type];
    CSubscriberList::Node* node = list.GetHead().GetNode();
    while (node != nullptr)
    {
      CSubscriberList::Node* next = node->GetNext();
      if (node->GetData() == subscriber)
      {
        if (router.walks[type] == 0)
          list.Remove(CSubscriberList::Iterator(node));
        else
          node->GetData() = nullptr;
      }
      node = next;
    }
  }
  subscriber->m_nRouterEntries = 0;
}

void CAIRouter::Clear()
{
  SRouterLists& router = Router();
  for (int type = 0; type < NOTIFICATION_TYPES; ++type)
  {
    CSubscriberList& list = router.lists[type];
    for (CAISubscriber*& entry : list)
      if (entry != nullptr)
      {
        --entry->m_nRouterEntries;
        entry = nullptr;
      }
    // A walk under way keeps its nodes; it removes the cleared entries itself.
    if (router.walks[type] == 0)
      list.RemoveAll();
  }
}

int CAIRouter::GetListSize(ENotification type)
{
  return InRange(type) ? Router().lists[type].GetSize() : 0;
}

int CAIRouter::CountSubscribers()
{
  int count = 0;
  for (CSubscriberList const& list : Router().lists)
    for (CAISubscriber* entry : list)
      if (entry != nullptr)
        ++count;
  return count;
}

template <class Call>
void CAIRouter::Walk(ENotification type, Call call)
{
  if (!InRange(type))
    return;
  SRouterLists& router = Router();
  CSubscriberList& list = router.lists[type];
  // Most unit events reach no list subscriber: an empty list has nothing to call or remove.
  if (list.IsEmpty())
    return;
  int& walks = router.walks[type];
  ++walks;
  // Nodes are removed only by the outermost walk, so the node in hand and its successor stay
  // valid across the call, whatever the hook subscribes, unsubscribes or deletes.
  CSubscriberList::Node* node = list.GetHead().GetNode();
  while (node != nullptr)
  {
    if (CAISubscriber* subscriber = node->GetData())
    {
      CAIRandomScope const scope(OpponentOf(*subscriber));
      call(*subscriber);
    }
    CSubscriberList::Node* next = node->GetNext();
    if (node->GetData() == nullptr && walks == 1)
      list.Remove(CSubscriberList::Iterator(node));
    node = next;
  }
  --walks;
}

void CAIRouter::Notify(ENotification kind, CCountryTag const& first, CCountryTag const& second)
{
  CCountry* a = CountryOf(first);
  CCountry* b = CountryOf(second);
  if (a == nullptr || b == nullptr)
    return;
  switch (kind)
  {
  case NOTIFY_PEACE:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyPeace(*a, *b); });
    break;
  case NOTIFY_WAR:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyWar(*a, *b); });
    break;
  case NOTIFY_CB_RECEIVED:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyCBRecieved(*a, *b); });
    break;
  case NOTIFY_TRADE_REFUSAL:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyTradeRefusal(*a, *b); });
    break;
  case NOTIFY_ROYAL_MARRIAGE:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyRoyalMarriage(*a, *b); });
    break;
  case NOTIFY_VASSALIZATION:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyVassalization(*a, *b); });
    break;
  case NOTIFY_MARKET:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyMarketOpened(*a, *b); });
    break;
  default:
    break;
  }
}

void CAIRouter::Notify(ENotification kind, CCountry* country, CProvince* province)
{
  if (province == nullptr)
    return;
  switch (kind)
  {
  case NOTIFY_PROVINCE_OWNER_CHANGED:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyProvinceOwnerChanged(country, *province); });
    break;
  case NOTIFY_REVOLT:
    Walk(kind, [&](CAISubscriber& s) { s.NotifyRevoltOccurred(*province); });
    break;
  case NOTIFY_SIEGE:
    Walk(kind, [&](CAISubscriber& s) { s.NotifySiegeOccurred(*province); });
    break;
  case NOTIFY_PROVINCE_CONTROLLER_CHANGED:
    if (country != nullptr)
      Walk(kind, [&](CAISubscriber& s) { s.NotifyProvinceControllerChanged(*country, *province); });
    break;
  case NOTIFY_PROVINCE_DISCOVERED:
    if (country != nullptr)
      Walk(kind, [&](CAISubscriber& s) { s.NotifyProvinceDiscovered(*country, *province); });
    break;
  default:
    break;
  }
}

void CAIRouter::NotifyUnit(ENotification type, CUnit* unit)
{
  // One kind is asked: every unit is an army or a fleet.
  CArmy* army = unit->IsFleet() ? nullptr : unit->GetArmy();
  CNavy* navy = unit->IsFleet() ? unit->GetNavy() : nullptr;
  auto const hook = [&](CAISubscriber& s) {
    switch (type)
    {
    case NOTIFY_ARMY_MOVED:
      s.NotifyArmyMoved(*army);
      break;
    case NOTIFY_FLEET_MOVED:
      s.NotifyFleetMoved(*navy);
      break;
    case NOTIFY_ARMY_CREATED:
      s.NotifyArmyCreated(*army);
      break;
    case NOTIFY_FLEET_CREATED:
      s.NotifyFleetCreated(*navy);
      break;
    case NOTIFY_ARMY_DELETED:
      s.NotifyArmyDeleted(*army);
      break;
    case NOTIFY_FLEET_DELETED:
      s.NotifyFleetDeleted(*navy);
      break;
    default:
      break;
    }
  };
  if (CAIAgent* agent = unit->GetAgent())
  {
    CAIRandomScope const scope(OpponentOf(*agent));
    hook(*agent);
  }
  if (HasListEntries(type))
    Walk(type, hook);
}

void CAIRouter::NotifyArmyCreated(CUnit* unit)
{
  CArmy* army = unit != nullptr ? unit->GetArmy() : nullptr;
  if (army == nullptr)
    return;
  if (CAIAgent* agent = army->GetAgent())
  {
    CAIRandomScope const scope(OpponentOf(*agent));
    agent->AssignArmy(*army);
  }
  NotifyUnit(NOTIFY_ARMY_CREATED, army);
  if (army->GetAgent() == nullptr)
    if (CAIKing* king = StartedKingOf(*army))
    {
      CAIRandomScope const scope(OpponentOf(*king));
      king->AssignArmy(*army);
    }
}

void CAIRouter::NotifyFleetCreated(CUnit* unit)
{
  CNavy* navy = unit != nullptr ? unit->GetNavy() : nullptr;
  if (navy == nullptr)
    return;
  if (CAIAgent* agent = navy->GetAgent())
  {
    CAIRandomScope const scope(OpponentOf(*agent));
    agent->AssignFleet(*navy);
  }
  NotifyUnit(NOTIFY_FLEET_CREATED, navy);
  if (navy->GetAgent() == nullptr)
    if (CAIKing* king = StartedKingOf(*navy))
    {
      CAIRandomScope const scope(OpponentOf(*king));
      king->AssignFleet(*navy);
    }
}

void CAIRouter::NotifyArmyMoved(CUnit* unit)
{
  if (unit != nullptr && unit->GetArmy() != nullptr)
    NotifyUnit(NOTIFY_ARMY_MOVED, unit);
}

void CAIRouter::NotifyFleetMoved(CUnit* unit)
{
  if (unit != nullptr && unit->GetNavy() != nullptr)
    NotifyUnit(NOTIFY_FLEET_MOVED, unit);
}

void CAIRouter::NotifyArmyDeleted(CUnit* unit)
{
  CArmy* army = unit != nullptr ? unit->GetArmy() : nullptr;
  if (army == nullptr)
    return;
  if (CAIAgent* agent = army->GetAgent())
  {
    army->SetAgent(nullptr);
    CAIRandomScope const scope(OpponentOf(*agent));
    agent->DetachArmy(*army);
  }
  NotifyUnit(NOTIFY_ARMY_DELETED, army);
}

void CAIRouter::NotifyFleetDeleted(CUnit* unit)
{
  CNavy* navy = unit != nullptr ? unit->GetNavy() : nullptr;
  if (navy == nullptr)
    return;
  if (CAIAgent* agent = navy->GetAgent())
  {
    navy->SetAgent(nullptr);
    CAIRandomScope const scope(OpponentOf(*agent));
    agent->DetachFleet(*navy);
  }
  NotifyUnit(NOTIFY_FLEET_DELETED, navy);
}
