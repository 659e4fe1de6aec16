#pragma once
// A world for declarations, calls to arms and peace: ten countries (AAA declares, BBB is
// attacked, the others stand around them), a dozen provinces, one shared religion and helpers
// that start relations, send actions through their command and read what the messages said.

#include <memory>
#include <string>

#include "game/country/loan.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/rules/religion.h"
#include "tests/game/state/stateworld.h"

class CWarActionsWorld : public CStateWorld
{
public:
  CWarActionsWorld()
      : CStateWorld("AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nFFF = { }\nGGG = { }\nOOO = { }\nVVV = { }\n"
                    "WWW = { }\nREB = { }\n",
                    12),
        m_Group("faiths", 0), m_Faith(&m_Group, 0, "testfaith")
  {
    for (char const* tag : {"AAA", "BBB", "CCC", "DDD", "FFF", "GGG", "OOO", "VVV", "WWW"})
    {
      Country(tag)->SetReligion(&m_Faith, false);
      for (char const* other : {"AAA", "BBB", "CCC", "DDD", "FFF", "GGG", "OOO", "VVV", "WWW"})
        Country(tag)->GetRelation(Tag(other))->SetValue(CFixedPoint());
    }
  }
  ~CWarActionsWorld()
  {
    // The countries let go of the test's religion before it goes.
    for (char const* tag : {"AAA", "BBB", "CCC", "DDD", "FFF", "GGG", "OOO", "VVV", "WWW"})
      Country(tag)->SetReligion(CNullReligion::GetNullReligion(), false);
    State().Clear();
  }

  static CDiplomacyStatus& Status(char const* owner, char const* target)
  {
    return *Country(owner)->GetRelation(Tag(target));
  }
  template <class R>
  static R* Start(char const* first, char const* second)
  {
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), State().GetDate());
    State().GetDiplomacy().AddActive(relation);
    relation->OnEnable();
    return relation;
  }
  // Reads the statements of a block (without its braces) into the object.
  static void ReadInto(CPersistent& object, std::string const& text)
  {
    CBlob blob;
    std::string const block = text + "}\n";
    blob.Append(block.data(), static_cast<unsigned long>(block.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "test.txt");
    reader.Read(object);
  }
  static void Human(char const* tag) { State().SetController(Tag(tag), CGameState::CONTROLLER_LOCAL); }

  // The action through its command, as every machine executes it; false when refused.
  static bool Send(CDiplomaticAction const& action)
  {
    CDiplomaticActionCommand command(action.Clone());
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }
  static bool Answer(CDiplomaticAction const& request, int type)
  {
    std::unique_ptr<CDiplomaticAction> answer(request.Clone());
    answer->SetType(type);
    return Send(*answer);
  }
  // The declaration's diplomat is called home at once, so that the tests may go on that day.
  static bool Declare(char const* actor, char const* recipient)
  {
    bool const sent = Send(CDeclareWarAction(Tag(actor), Tag(recipient), false, State().GetDate()));
    Status(actor, recipient).SendDiplomat(CQRVDate());
    return sent;
  }
  static CWar* WarOf(char const* a, char const* b) { return Status(a, b).GetWar(); }

  // The calls to arms waiting in the country's incoming list.
  static int CallsTo(char const* tag)
  {
    int calls = 0;
    for (CDiplomaticAction const* action : Country(tag)->GetIncommingActions())
      calls += action->GetToken() == KW_callaction ? 1 : 0;
    return calls;
  }

  // The message keys told, in order (the test handler knows none and logs each).
  std::string Told() const
  {
    std::string const prefix = "Failed to find message type: ";
    std::string told;
    for (auto const& line : m_pLogger->m_Lines)
      if (line.second.rfind(prefix, 0) == 0)
      {
        std::string key = line.second.substr(prefix.size());
        while (!key.empty() && (key.back() == '\n' || key.back() == ' '))
          key.pop_back();
        told += (told.empty() ? "" : " ") + key;
      }
    return told;
  }

  CReligionGroup m_Group;
  CReligion m_Faith;
};
