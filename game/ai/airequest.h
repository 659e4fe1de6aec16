#pragma once
// What a plan asks the king for: people of a kind (manpower, colonists, diplomats, merchants),
// an army, a fleet, a barrack or a port. The king's store keeps the requests of each kind in
// order of the requesting plans' priorities and serves them from its own pools and from plans
// of lower priority. A request whose plan has gone keeps a null plan until its kind is handled,
// which deletes it.

#include "engine/foundation/list.h"
#include "game/country/leadertype.h"

class CAIAgent;
class CAIKing;
class CAIPlan;
class CProvince;

enum AIResourceType
{
  AI_RESOURCE_MANPOWER = 0,
  AI_RESOURCE_COLONISTS = 1,
  AI_RESOURCE_DIPLOMATS = 2,
  AI_RESOURCE_MERCHANTS = 3,
  AI_RESOURCE_ARMY = 4,
  AI_RESOURCE_FLEET = 5,
  AI_RESOURCE_BARRACK = 6,
  AI_RESOURCE_PORT = 7,
  AI_RESOURCE_TYPES = 8
};

class CAIRequest
{
public:
  CAIRequest(AIResourceType type, CAIPlan* plan) : m_eType(type), m_pPlan(plan) {}
  virtual ~CAIRequest() = default;
  CAIRequest(CAIRequest const&) = delete;
  CAIRequest& operator=(CAIRequest const&) = delete;

  // A new request of the type's class with its starting values; null outside the types.
  static CAIRequest* Construct(CAIPlan* plan, int type);

  virtual bool IsFullfilled() const { return m_fValue <= 0.000001f; }
  virtual bool IsUnitRequest() const { return false; }
  virtual void SetFullfilled() { m_fValue = 0.0f; }
  virtual float GetValue() const { return m_fValue; }
  // Takes what it can from the giver's pool or holdings.
  virtual void Collect(CAIAgent&) {}
  virtual void CollectUnits(CAIKing&) {}
  virtual void CollectOverflow(CAIKing&) {}
  // Never negative.
  virtual void SetValue(float value) { m_fValue = value < 0.0f ? 0.0f : value; }

  AIResourceType GetType() const { return m_eType; }
  CAIPlan* GetPlan() const { return m_pPlan; }
  void SetPlan(CAIPlan* plan) { m_pPlan = plan; }
  // The requesting plan's priority (0 once it has gone).
  float GetPriority() const;
  // The plan forgets the request, and the request its plan.
  void SetCanceled();

  CProvince* GetProvince() const { return m_pProvince; }
  void SetProvince(CProvince* province) { m_pProvince = province; }

protected:
  AIResourceType m_eType;
  CAIPlan* m_pPlan;  // not owned
  float m_fValue = 0.0f;
  CProvince* m_pProvince = nullptr;  // where it is wanted (ports, barracks and units); not owned
};

// People of one kind, served from a pool.
class CAIPeopleRequest : public CAIRequest
{
public:
  using CAIRequest::CAIRequest;
  void Collect(CAIAgent& giver) override;
};

// A port or a barrack near the request's province, from the giver's list.
class CAIProvinceRequest : public CAIRequest
{
public:
  CAIProvinceRequest(AIResourceType type, CAIPlan* plan) : CAIRequest(type, plan) { m_fValue = 1.0f; }
  void Collect(CAIAgent& giver) override;
};

class CAIUnitRequest : public CAIRequest
{
public:
  CAIUnitRequest(AIResourceType type, CAIPlan* plan, LeaderType leader) : CAIRequest(type, plan), m_eLeader(leader) {}
  bool IsUnitRequest() const override { return true; }
  LeaderType GetLeaderType() const { return m_eLeader; }
  void SetLeaderType(LeaderType type) { m_eLeader = type; }
  int GetTransportCapacity() const { return m_nCapacity; }
  void SetTransportCapacity(int capacity) { m_nCapacity = capacity; }

protected:
  LeaderType m_eLeader;
  int m_nCapacity = 0;
};

class CAIArmyRequest : public CAIUnitRequest
{
public:
  explicit CAIArmyRequest(CAIPlan* plan) : CAIUnitRequest(AI_RESOURCE_ARMY, plan, LEADER_GENERAL) {}
  void CollectUnits(CAIKing& king) override;
};

class CAIFleetRequest : public CAIUnitRequest
{
public:
  explicit CAIFleetRequest(CAIPlan* plan) : CAIUnitRequest(AI_RESOURCE_FLEET, plan, LEADER_ADMIRAL) {}
  bool IsFullfilled() const override { return CAIRequest::IsFullfilled() && m_nCapacity == 0; }
  void SetFullfilled() override
  {
    CAIRequest::SetFullfilled();
    m_nCapacity = 0;
  }
  void CollectUnits(CAIKing& king) override;
};

// Owned requests, highest priority first.
using CAIRequestList = CList<CAIRequest*>;
