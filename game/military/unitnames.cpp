// The names a country gives what it raises: regiments numbered per home province, mercenary
// regiments after a leader and their arm, ships from the country's list, armies and navies
// numbered. Each generator passes over names a unit of the country still bears, as far as its
// sources reach; a name text that the localisation does not hold is taken as it is.
#include "game/country/country.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "game/country/countrytext.h"
#include "game/military/unitnames.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/rules/subunitdefinition.h"

namespace
{
constexpr EDebugRandom RANDOM_SHIP_NAME = EDebugRandom(11);
constexpr EDebugRandom RANDOM_MERCENARY_NAME = EDebugRandom(33);
constexpr int SHIP_NAME_DRAWS = 10;

// The names of the values a name text takes, made once: every candidate sets them.
struct SValueNames
{
  CString num{"NUM"};
  CString order{"ORDER"};
  CString home{"HOME"};
  CString leader{"LEADER"};
  CString type{"TYPE"};
};
SValueNames const& ValueNames()
{
  static SValueNames const names;
  return names;
}

// A value of a name text: its localised text when it is a key, else itself.
CString LookUp(CString const& value)
{
  return CTextDatabase::AccessInstance()->GetFormat(value) ? GetLocalisedText(value) : value;
}

// The ordinal suffix's key of a number: 11, 12 and 13 take "TH", others go by the last digit.
char const* OrdinalKey(int number)
{
  if (number == 11 || number == 12 || number == 13)
    return "TH";
  switch (number % 10)
  {
  case 1: return "ST";
  case 2: return "ND";
  case 3: return "RD";
  default: return "TH";
  }
}

// The key's text numbered 1, 2, ... in turn, with the ordinal of the number: one text whose
// numbers are set again for each candidate (the newest value of a name wins), the four
// ordinal suffixes looked up once.
class CNumberedText
{
public:
  explicit CNumberedText(char const* key) : m_Text(CCreateText(__FILE__, __LINE__)(key)) {}

  CText& For(int number)
  {
    m_Text.Set(ValueNames().num, LookUp(CString(number)));
    char const* ordinal = OrdinalKey(number);
    size_t slot = 0;
    while (slot < m_nOrdinals && std::strcmp(m_Ordinals[slot].key, ordinal) != 0)
      ++slot;
    if (slot == m_nOrdinals)
      m_Ordinals[m_nOrdinals++] = {ordinal, LookUp(CString(ordinal))};
    m_Text.Set(ValueNames().order, m_Ordinals[slot].text);
    return m_Text;
  }

private:
  struct SOrdinal
  {
    char const* key = nullptr;
    CString text;
  };
  CText m_Text;
  SOrdinal m_Ordinals[4];
  size_t m_nOrdinals = 0;
};

// Whether a name text failed: empty, the placeholder "aa", or the key itself.
bool IsFailedName(CString const& name, char const* key)
{
  return name.IsEmpty() || name == "aa" || name == key;
}

char const* MercenaryArmKey(SubUnitType type)
{
  if (type == SUBUNIT_ARTILLERY)
    return "MERC_GUNS";
  return type == SUBUNIT_CAVALRY ? "MERC_CAV" : "MERC_INF";
}
} // namespace

char const* OrdinalSuffixKey(int number)
{
  return OrdinalKey(number);
}

CString CCountry::GenerateName(CSubUnitDefinition const* definition, CProvince const* province, bool mercenary)
{
  if (definition == nullptr)
    return CString();
  if (definition->IsShip())
  {
    int const pool = m_ShipNames.GetSize();
    int const draws = pool < SHIP_NAME_DRAWS ? pool : SHIP_NAME_DRAWS;
    for (int i = 0; i < draws; ++i)
    {
      CString name = *m_ShipNames[CRandom::GetInteger(RANDOM_SHIP_NAME) % pool];
      if (!IsShipNameUsed(name))
        return name;
    }
    for (int i = 0; i < pool; ++i)
    {
      CString name = *m_ShipNames[i];
      if (!IsShipNameUsed(name))
        return name;
    }
    for (int id : m_OwnedProvinces)
    {
      CString name = GetProvinceName(FindProvince(id));
      if (!name.IsEmpty() && !IsShipNameUsed(name))
        return name;
    }
    return definition->GetTypeName();
  }

  int k = mercenary ? CRandom::GetInteger(RANDOM_MERCENARY_NAME) : 0;
  char const* const key = mercenary ? "MERCENARY_NAME" : "REGIMENT_NAME";
  CCountry const* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
  CNumberedText numbered(key);
  for (int i = 1;; ++i, ++k)
  {
    CText& text = numbered.For(i);
    if (mercenary)
    {
      if (owner != nullptr && owner->m_LeaderNames.GetSize() > 0)
        text.Set(ValueNames().leader, LookUp(*owner->m_LeaderNames[k % owner->m_LeaderNames.GetSize()]));
      text.Set(ValueNames().type, GetLocalisedText(MercenaryArmKey(definition->GetType())));
    }
    else if (i == 1)
      // The same home for every candidate: set once, it stands beside the newer numbers.
      text.Set(ValueNames().home, province != nullptr ? province->GetName() : CString());
    CString name = FinishText(text);
    if (IsFailedName(name, key) || !IsRegimentNameUsed(name))
      return name;
  }
}

namespace
{
// The numbered army and navy names as the texts give them, kept while the text database and
// the text condition stand: a country with many units tries as many numbers for each new one.
// Each number also knows the first number whose name is the same text, so a unit's name marks
// every number it makes unusable by one lookup.
class CNumberedNames
{
public:
  // Makes the names up to the number, first dropping those made from texts since changed.
  // Nearly always the names stand and reach far enough: that check alone stays inline.
  void Reach(bool navy, int number)
  {
    SKind& kind = m_Kinds[navy ? 1 : 0];
    uint64_t const revision = CTextDatabase::AccessInstance()->GetRevision();
    STextFormatCondition const& condition = CSettings::AccessInstance()->GetTextFormatCondition();
    if (kind.revision != revision || !(kind.condition == condition) || Count(kind) < number)
      Renew(kind, navy, number, revision, condition);
  }

  // After Reach: the name of a number, the first number with the same name, and the first
  // number bearing a given text (0 when no number made so far bears it).
  CString const& Name(bool navy, int number) const { return m_Kinds[navy ? 1 : 0].names[Slot(number)]; }
  int FirstOfNumber(bool navy, int number) const { return m_Kinds[navy ? 1 : 0].first[Slot(number)]; }
  int FirstOfText(bool navy, std::string_view text) const
  {
    auto const& lookup = m_Kinds[navy ? 1 : 0].firstOfName;
    auto const found = lookup.find(text);
    return found != lookup.end() ? found->second : 0;
  }
  // How many names are made: no kept or looked-up number exceeds it.
  int Made(bool navy) const { return Count(m_Kinds[navy ? 1 : 0]); }
  // The first number of each number's name from 1 on (index 0 unused), after Reach.
  int const* FirstOfNumbers(bool navy) const { return m_Kinds[navy ? 1 : 0].first.data() - 1; }
  // The keys a unit's memo holds (below), taken once for a walk over the units: the memos
  // written meanwhile do not change them.
  struct SMemoKeys
  {
    uint64_t found;
    uint64_t absent;
  };
  SMemoKeys MemoKeys(bool navy) const
  {
    SKind const& kind = m_Kinds[navy ? 1 : 0];
    return {kind.generation << 32 | 0xFFFFFFFFu, kind.generation << 32 | static_cast<uint32_t>(Count(kind))};
  }
  // FirstOfText of a unit's name through the unit's memo. A number found stands until the
  // names are made afresh (names are only ever added); an absence only while no name is added.
  int FirstOfName(bool navy, CUnit const& unit, SMemoKeys const& keys) const
  {
    CUnit::SNameNumber& memo = unit.NameNumberMemo(navy);
    if (memo.key != keys.found && memo.key != keys.absent)
    {
      memo.number = FirstOfText(navy, unit.ViewName().GetStdString());
      memo.key = memo.number > 0 ? keys.found : keys.absent;
    }
#ifndef NDEBUG
    else if (memo.number != FirstOfText(navy, unit.ViewName().GetStdString()))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "the kept number of the unit name " << unit.ViewName()
                                         << " differs from a fresh lookup" << std::endl;
      std::abort();
    }
#endif
    return memo.number;
  }
  // A unit just given the name of the number (after Reach) knows its number at once, as a
  // lookup of the name would find it: the first number of that name.
  void Remember(bool navy, CUnit const& unit, int number) const
  {
    unit.NameNumberMemo(navy) = {MemoKeys(navy).found, FirstOfNumber(navy, number)};
  }

private:
  struct SKind;
  static size_t Slot(int number) { return static_cast<size_t>(number - 1); }
  // The names made: a count the vector keeps at hand (the deque's takes a few steps).
  static int Count(SKind const& kind) { return static_cast<int>(kind.first.size()); }
  [[gnu::noinline]] static void Renew(SKind& kind, bool navy, int number, uint64_t revision,
                                      STextFormatCondition const& condition)
  {
    if (kind.revision != revision || !(kind.condition == condition))
    {
      kind.names.clear();
      kind.first.clear();
      kind.firstOfName.clear();
      kind.revision = revision;
      kind.condition = condition;
      kind.generation = NextGeneration();
    }
    if (Count(kind) < number)
    {
      // Made in one go: the text looked up may add its key, which changes the revision.
      CNumberedText numbered(navy ? "NAVY_NAME" : "ARMY_NAME");
      for (int i = Count(kind) + 1; i <= number; ++i)
      {
        // A deque keeps its elements in place, so the views the lookup holds stay valid.
        CString const& name = kind.names.emplace_back(FinishText(numbered.For(i)));
        int const first = kind.firstOfName.try_emplace(name.GetStdString(), i).first->second;
        kind.first.push_back(first);
      }
      kind.revision = CTextDatabase::AccessInstance()->GetRevision();
    }
  }
  // Never 0, so a memo's empty key matches no generation.
  static uint64_t NextGeneration()
  {
    static uint64_t last = 0;
    return ++last;
  }

  struct SKind
  {
    uint64_t revision = 0;
    STextFormatCondition condition;
    uint64_t generation = NextGeneration(); // of the names made since the last fresh start
    std::deque<CString> names;
    std::vector<int> first;
    std::unordered_map<std::string_view, int> firstOfName;
  };
  SKind m_Kinds[2];
};

CNumberedNames& Names()
{
  static CNumberedNames names;
  return names;
}

// The number of the country's first free army or navy name, its names made up to there.
int FirstFreeNumber(CNumberedNames& names, CCountry& country, bool navy)
{
  // A text that is the same for every number would never be free: after as many candidates as
  // there are units and one more, the last stands.
  int const tries = country.GetUnits()->GetSize() + 1;
  names.Reach(navy, tries);
  // The numbers whose name a unit bears, each marked at the first number of that name: a byte
  // each, cleared in one fill and marked without the bit shifts.
  static std::vector<unsigned char> used;
  // A slot for every name made, so a unit's number needs no bound; one bearing no numbered
  // name marks 0, which the search never reads.
  used.assign(static_cast<size_t>(names.Made(navy)) + 1, 0);
  auto const keys = names.MemoKeys(navy);
  unsigned char* const marks = used.data();
  // The units from their block: the marks need no order, and the block reads no list nodes.
  for (CUnit const* unit : country.UnitsInOrder())
  {
    int const number = names.FirstOfName(navy, *unit, keys);
    assert(number >= 0 && number <= names.Made(navy));
    marks[static_cast<unsigned>(number)] = 1;
  }
  int const* const first = names.FirstOfNumbers(navy);
  for (int i = 1; i < tries; ++i)
    if (!marks[first[i]])
      return i;
  return tries;
}
} // namespace

CString CCountry::GenerateUnitName(bool navy)
{
  CNumberedNames& names = Names();
  return names.Name(navy, FirstFreeNumber(names, *this, navy));
}

void NameNewUnit(CCountry& country, CUnit& unit, bool navy)
{
  CNumberedNames& names = Names();
  int const number = FirstFreeNumber(names, country, navy);
  unit.SetName(names.Name(navy, number));
  // Else the next name asked for would look the new name up.
  names.Remember(navy, unit, number);
}

bool CCountry::IsUnitNameUsed(CString& name)
{
  for (CUnit const* unit : m_Units)
    if (unit->ViewName() == name)
      return true;
  return false;
}

bool CCountry::IsRegimentNameUsed(CString& name)
{
  for (CUnit const* unit : m_Units)
    if (unit->IsArmy())
      for (CSubUnit const* subUnit : unit->GetSubUnits())
        if (subUnit->ViewName() == name)
          return true;
  return false;
}

bool CCountry::IsShipNameUsed(CString& name)
{
  for (CUnit const* unit : m_Units)
    if (unit->IsNavy())
      for (CSubUnit const* subUnit : unit->GetSubUnits())
        if (subUnit->ViewName() == name)
          return true;
  return false;
}
