#pragma once
// A small world for the province and relation conditions: the sample rules, the sample map's
// provinces 1 to 7 (with its neighbours and continents) in a game of the countries AAA, BBB,
// CCC, DDD and the natives NAT, and helpers that read a condition text and ask it, or describe
// it, in a scope. AAA owns 1 and 2, BBB 4 and 5, CCC 6; province 3 has no owner.

#include <memory>
#include <string>

#include "engine/foundation/referenceobject.h"
#include "game/map/map.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/script/eventscope.h"
#include "game/script/trigger.h"
#include "tests/game/country/ruleworld.h"
#include "tests/game/map/pathworld.h"

class ProvinceConditionTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    PathWorld::UserFolder();
    CReferenceObject::TotalInit(0, 0);
    // The map comes first, so that the game's provinces take its templates.
    m_pMap = CMap::CreateFromFile(CString(PROJECT_SOURCE_DIR "/data/map"), false);
    RuleWorldTest::SetUp();
    for (int id = 1; id <= 6; ++id)
    {
      char const* owner = id <= 2 ? "AAA" : id == 3 ? "---" : id <= 5 ? "BBB" : "CCC";
      Province(id).SetOwner(Tag(owner), State().GetDate(), false);
      Province(id).SetController(Tag(owner), State().GetDate(), false);
    }
  }
  void TearDown() override
  {
    for (CUnit* unit : m_Units)
    {
      if (unit->GetLocation() != nullptr)
        unit->GetLocation()->RemoveUnit(unit);
      Tag(unit->GetCountry().GetTag()).GetCountry()->RemoveUnit(unit);
      delete unit;
    }
    RuleWorldTest::TearDown();
    m_pMap.reset();
    CReferenceObject::TotalCleanup();
  }

  std::string Countries() const override { return "AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nNAT = { }\nREB = { }\n"; }

  static CProvince& Province(int id) { return *State().GetProvince(id); }

  static CEventScope Scope(char const* letters, int province = 0)
  {
    CEventScope scope;
    scope.SetCountry(Tag(letters));
    scope.SetProvince(province);
    scope.SetDate(State().GetDate());
    return scope;
  }

  // The text as the body of a root block, read from "conditions.txt".
  static std::unique_ptr<CAndTrigger> Condition(std::string const& text)
  {
    std::string const body = text + " }";
    CBlob blob;
    blob.Append(body.data(), static_cast<unsigned long>(body.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "conditions.txt");
    auto condition = std::make_unique<CAndTrigger>();
    reader.Read(*condition);
    return condition;
  }
  static bool Holds(std::string const& text, CEventScope scope) { return Condition(text)->Evaluate(scope); }
  static std::string Lines(std::string const& text, CEventScope scope)
  {
    return Condition(text)->BuildToolTip(scope, false, 0).GetStdString();
  }

  // A unit of the country in the province with `count` sub-units of the type at the strength.
  template <class Unit>
  Unit* AddUnit(char const* tag, int province, char const* type, int count, float strength)
  {
    Unit* unit = new Unit();
    unit->Create(CUnit::GetNextID(), "");
    Tag(tag).GetCountry()->AddUnit(unit);
    CSubUnitDefinition const* definition = CSubUnitDataBase::AccessInstance()->GetSubUnit(CString(type));
    for (int i = 0; i < count; ++i)
    {
      CSubUnit* subUnit = definition->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
      subUnit->Create(CUnit::GetNextID(), "");
      subUnit->SetSubUnitType(definition);
      subUnit->SetStrength(CFixedPoint(strength));
      unit->AddSubUnit(subUnit);
    }
    unit->SetLocation(&Province(province));
    m_Units.push_back(unit);
    return unit;
  }

  std::unique_ptr<CMap> m_pMap;
  std::vector<CUnit*> m_Units;
};
