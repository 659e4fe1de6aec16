#pragma once
// Agents of the tests: each writes what it hears into a shared journal by its name, and runs
// an optional action from inside its hooks, so that a test can change the tree or the router
// in the middle of a walk.

#include <functional>
#include <string>
#include <vector>

#include "game/ai/aiking.h"
#include "game/ai/aiplan.h"
#include "game/military/unit.h"

using CJournal = std::vector<std::string>;

class CTestKing : public CAIKing
{
public:
  // Started as an agent only: it runs its tree without appointing ministers.
  explicit CTestKing(CCountryTag const& tag = CCountryTag()) : CAIKing(tag) { CAIAgent::Start(); }
  void CancelMyRequests(CAIPlan&) override { ++m_nCancelledRequests; }
  int m_nCancelledRequests = 0;
};

template <class Base>
class CJournalled : public Base
{
public:
  CJournalled(CAIKing& king, std::string name, CJournal& journal) : Base(king), m_Name(std::move(name)), m_Journal(journal) {}

  void NotifyTick() override { Hear("tick"); }
  void NotifyWar(CCountry&, CCountry&) override { Hear("war"); }
  void NotifyArmyMoved(CArmy&) override { Hear("moved"); }

  CUnitList* GetArmyList() override { return &m_Armies; }
  bool AssignArmy(CArmy& army) override { return &army != m_pRefused && this->AcceptUnit(army); }
  void DetachArmy(CArmy& army) override { m_Armies.Remove(&army); }

  // Made, listed under the parent and started, as an owner adds a child.
  CJournalled* Under(CAIAgent& parent)
  {
    this->Create(parent);
    parent.AddAgent(*this);
    this->Start();
    return this;
  }

  std::string m_Name;
  CJournal& m_Journal;
  std::function<void()> m_Action;  // run once, at the next hook
  CUnit* m_pRefused = nullptr;
  CUnitList m_Armies;

private:
  void Hear(char const* what)
  {
    m_Journal.push_back(m_Name + " " + what);
    if (m_Action)
    {
      std::function<void()> action = std::move(m_Action);
      m_Action = nullptr;
      action();
    }
  }
};

class CTestPlanBase : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return m_nKind; }
  int m_nKind = 12;
};

using CTestAgent = CJournalled<CAIPeon>;
using CTestPlan = CJournalled<CTestPlanBase>;
