#pragma once
// The sample rules over a small game whose provinces keep their own histories, with helpers
// to hand out land, set technology groups and religions, play a country, and choose the next
// value the synchronised generator draws.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/map/provincehistory.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/advisortype.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/technology.h"
#include "tests/game/country/ruleworld.h"

class AdvisorWorldTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    InstallProvinceHistory();
    RuleWorldTest::SetUp();
    // The rules' folder is the working directory here, which the load's look-up for the
    // optional file does not search: the types are read as the load reads them.
    if (CAdvisorTypeDataBase::AccessInstance()->GetSize() == 0)
      CAdvisorTypeDataBase::AccessInstance()->InitFromFile(OpenRuleFile("advisortypes.txt").get());
  }

  std::string Countries() const override { return "AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nPAP = { }\n"; }

  // The next draw of the synchronised generator gives the value (0 to 32767).
  static void NextDrawIs(int value)
  {
    uint32_t const a = 214013u;
    uint32_t inverse = a;
    for (int i = 0; i < 5; ++i)
      inverse *= 2u - a * inverse;
    CRandom::_Random = ((static_cast<uint32_t>(value) << 16) - 2531011u) * inverse;
  }
  static int Draws() { return CSystem::_nRandomCount; }

  void Give(int id, char const* tag, double baseTax = 1.0)
  {
    CProvince* province = m_Provinces[id];
    province->SetOwner(Tag(tag), State().GetDate(), false);
    province->SetController(Tag(tag), State().GetDate(), false);
    province->SetBaseTax(CFixedPoint(static_cast<float>(baseTax)), false);
    if (Country(tag).GetCapital() == 0)
      Country(tag).SetCapital(id, false);
  }
  static CTechnologyGroup const* Group(char const* name)
  {
    return CTechnologyDataBase::AccessInstance()->GetGroup(CString(name));
  }
  static void SetGroup(char const* tag, char const* group) { Country(tag).SetTechnologyGroup(Group(group), false); }
  static CReligion* Faith(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(CString(name)); }
  static CAdvisorManagement& Pools() { return State().GetAdvisorManagement(); }
  static CPapacy& Papacy() { return State().GetPapacy(); }

  // An advisor of the first sample type, owned by the test.
  CAdvisor* MakeAdvisor(int location, char const* date, int skill = 1)
  {
    m_Advisors.push_back(std::make_unique<CAdvisor>());
    CAdvisor* advisor = m_Advisors.back().get();
    advisor->SetType(CAdvisorTypeDataBase::AccessInstance()->GetAdvisorType(1));
    advisor->SetLocation(location);
    advisor->SetDate(CQRVDate(CString(date)));
    advisor->SetSkill(skill);
    advisor->SetHistoricalID();
    return advisor;
  }

  void TearDown() override
  {
    // Pools and courts let go first, as the game state's Clear does.
    Pools().Clear();
    RuleWorldTest::TearDown();
    m_Advisors.clear();
  }

  // The members the object writes.
  static std::string Written(CPersistent& object)
  {
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      object.WriteMembers(writer);
    }
    return std::string(blob.GetData(), blob.GetSize());
  }
  // Reads the members of the text (a block's inside) into the object.
  static void ReadText(CPersistent& object, std::string const& text)
  {
    CBlob blob;
    std::string const block = text + "}\n";
    blob.Append(block.data(), static_cast<unsigned long>(block.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    reader.Read(object);
  }

  std::vector<std::unique_ptr<CAdvisor>> m_Advisors;
};
