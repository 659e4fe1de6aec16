#pragma once
// The state tests' small world with helpers to start relations as the game does (registry,
// then OnEnable) and to move the calendar.

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "tests/game/state/stateworld.h"

class CRelationsWorld : public CStateWorld
{
public:
  CRelationsWorld() : CStateWorld("AAA = { }\nBBB = { }\nCCC = { }\n", 4) {}

  static CDiplomacy& Registry() { return State().GetDiplomacy(); }
  static CDiplomacyStatus& Status(char const* owner, char const* target)
  {
    return *Country(owner)->GetRelation(Tag(target));
  }
  static void SetDate(char const* date) { State().SetDate(CQRVDate(CString(date))); }
  static CQRVDate Date(char const* date) { return CQRVDate(CString(date)); }
  static CQRVDate DaysAfter(char const* date, int days)
  {
    CQRVDate result = Date(date);
    result += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
    return result;
  }

  // A relation of the kind between the two, started on the date and put in force.
  template <class R>
  static R* Start(char const* first, char const* second, char const* date = "1453.5.30")
  {
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), Date(date));
    Registry().AddActive(relation, false);
    relation->OnEnable();
    return relation;
  }

  static std::string Written(CPersistent& object)
  {
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      object.WriteMembers(writer);
    }
    return std::string(blob.GetData(), blob.GetSize());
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
};
