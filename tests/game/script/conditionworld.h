#pragma once
// A small world for the condition tests: the state world's countries AAA, BBB and CCC with
// values read from save blocks, a named ruler for AAA, a static modifier AAA carries for a
// time, AAA played by the local player, and a helper that reads a condition text into a root
// block and asks it in a country scope dated 1453.5.30.

#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/script/eventscope.h"
#include "game/script/trigger.h"
#include "tests/game/state/stateworld.h"

class CConditionWorld : public CStateWorld
{
public:
  CConditionWorld() : CStateWorld("AAA = { }\nBBB = { }\nCCC = { }\n")
  {
    {
      CBlob blob;
      CStaticModifierDataBase::AccessInstance()->InitFromFile(Reader(blob, "my_mod = { }\nother_mod = { }\n").get());
    }
    ReadObject(*Country("AAA"),
               "treasury = 100 stability = 1 prestige = 0.5 inflation = 5 badboy = 30 war_exhaustion = 2 "
               "manpower = 10 army_tradition = 0.5 luck = yes flags = { reformed = yes } "
               "ledger = { lastmonthincometable = { 10 0 0 30 0 0 0 0 0 0 0 0 0 0 } } }");
    ReadObject(*Country("BBB"), "stability = -1 treasury = 99.999 }");
    m_Ruler.SetName("Karl der Grosse");
    Country("AAA")->SetCurrentMonarch(&m_Ruler, false);
    Country("AAA")->GetTemporaryModifiers().Append(new CTimedModifier(
        CStaticModifierDataBase::AccessInstance()->GetStaticModifier("my_mod"), CQRVDate(CString("1460.1.1"))));
    State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  }
  ~CConditionWorld()
  {
    Country("AAA")->SetCurrentMonarch(nullptr, false);
    // The record does not free its timed modifiers yet.
    CList<CTimedModifier*>& timed = Country("AAA")->GetTemporaryModifiers();
    for (CTimedModifier* modifier : timed)
      delete modifier;
    timed.RemoveAll();
    CStaticModifierDataBase::UninitialiseInstance();
  }

  // A scope of the country (or of none for "---") on the world's date.
  static CEventScope Scope(char const* letters, int province = 0)
  {
    CEventScope scope;
    scope.SetCountry(Tag(letters));
    scope.SetProvince(province);
    scope.SetDate(State().GetDate());
    return scope;
  }

  // The condition text read as the body of a root block ("}" closes it).
  static std::unique_ptr<CAndTrigger> Condition(std::string const& text)
  {
    auto condition = std::make_unique<CAndTrigger>();
    ReadObject(*condition, text + " }");
    return condition;
  }

  // A reader over the text in the blob, named "conditions.txt".
  static std::unique_ptr<CReader> Reader(CBlob& blob, std::string const& text)
  {
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    return std::make_unique<CReader>(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "conditions.txt");
  }
  static void ReadObject(CPersistent& object, std::string const& text)
  {
    CBlob blob;
    Reader(blob, text)->Read(object);
  }

private:
  CMonarch m_Ruler;
};
