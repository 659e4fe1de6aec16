/*
 * Holds sets of fixed-point values, one slot per modifier kind, and adds, scales, reads and
 * describes them. The shared list of definitions gives each kind its number, which is its position
 * in the list and its slot in every set. Each set keeps a span, from m_nSpanBegin up to but not
 * including m_nSpanEnd, outside which its values are 0; most loops visit the span alone, so
 * whoever writes a nonzero value must widen it. Sets also keep pointers to the sets added to them,
 * from which GetDescriptionFor later builds its lines.
 */
#include "game/rules/modifier.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"

// Owns the definitions. A definition's type must equal its position here, as GetDefinition looks
// it up by index.
CArray<CModifierDefinition*> CModifier::_Definitions;

namespace
{
// Built after the list and so destroyed before it: a process that never reached the
// application's shut-down still frees the definitions.
struct SDefinitionsAtExit
{
  // After an earlier DeinitDefinitions the list is empty and this does nothing.
  ~SDefinitionsAtExit() { CModifier::DeinitDefinitions(); }
} s_DefinitionsAtExit;
}

namespace
{
char const COLOUR_GOOD[] = "\xA7" "G";
char const COLOUR_BAD[] = "\xA7" "R";
char const COLOUR_NEUTRAL[] = "\xA7" "Y";
char const COLOUR_WHITE[] = "\xA7" "W";

struct SBuiltinKind
{
  char const* keyword;
  char const* key;
  bool percent;
  bool good;
};

// The rows are indexed by ModifierType, so their order must be that of the enumeration.
SBuiltinKind const BUILTIN_KINDS[] = {
#define MODIFIER_TABLE_ENTRY(keyword, key, percent, good) {#keyword, key, percent, good},
    MODIFIER_BUILTIN_KINDS(MODIFIER_TABLE_ENTRY)
#undef MODIFIER_TABLE_ENTRY
};
// Catches a kind added to only one of the two lists; the order of the rows it can't check.
static_assert(sizeof(BUILTIN_KINDS) / sizeof(BUILTIN_KINDS[0]) == MT_NUMBER_OF_BUILTIN);
}

CModifierEntry::CModifierEntry() : m_pDefinition(CNullModifier::GetNullModifier())
{
}

// Makes a slot for each definition known at this moment; for kinds added later, Grow makes room on
// demand.
CModifier::CModifier()
    : m_Values(static_cast<size_t>(_Definitions.GetSize())), m_nIcon(0), m_nSpanBegin(0), m_nSpanEnd(0)
{
}

// Starts without slots, so nothing is allocated until a value arrives.
CModifier::CModifier(SEmpty) : m_nIcon(0), m_nSpanBegin(0), m_nSpanEnd(0)
{
}

// Copies the source pointers, not the sets behind them, so those sets must outlive the copy's use
// of them too.
CModifier::CModifier(CModifier const& other)
    : CPersistent(other), m_Sources(other.m_Sources), m_Values(other.m_Values), m_nIcon(other.m_nIcon),
      m_nSpanBegin(other.m_nSpanBegin), m_nSpanEnd(other.m_nSpanEnd)
{
}

// Takes over values and span only; unlike the copy constructor it leaves this set's sources and
// icon as they were.
CModifier& CModifier::operator=(CModifier const& other)
{
  if (this == &other)
    return *this;
  // With equal sizes the work depends on the spans, not on the number of kinds. If the old span is
  // 2 to 5 and the new one 4 to 7 (ends excluded), slots 2 to 4 are zeroed and 4 to 6 copied.
  // Zeroing must come first, or it would wipe slot 4.
  if (m_Values.size() == other.m_Values.size())
  {
    // Only the two spans can hold values that are not 0.
    std::fill(m_Values.begin() + m_nSpanBegin, m_Values.begin() + m_nSpanEnd, CFixedPoint());
    std::copy(other.m_Values.begin() + other.m_nSpanBegin, other.m_Values.begin() + other.m_nSpanEnd,
              m_Values.begin() + other.m_nSpanBegin);
  }
  else
    m_Values = other.m_Values;
  m_nSpanBegin = other.m_nSpanBegin;
  m_nSpanEnd = other.m_nSpanEnd;
  return *this;
}

CModifier::~CModifier() = default;

// Must run before AddTableDefinitions: with any definition already in the list it returns at once,
// and the built-in kinds would be missing.
void CModifier::InitDefinitions()
{
  if (!_Definitions.IsEmpty())
    return;
  for (int type = 0; type < MT_NUMBER_OF_BUILTIN; ++type)
  {
    SBuiltinKind const& kind = BUILTIN_KINDS[type];
    _Definitions.Add(new CModifierDefinition(CLexer::AddDynamicToken(kind.keyword), static_cast<ModifierType>(type),
                                             kind.key, kind.percent, kind.good));
  }
}

// Takes ownership; DeinitDefinitions deletes the definition.
void CModifier::AddDefinition(CModifierDefinition* definition)
{
  _Definitions.Add(definition);
}

namespace
{
ModifierType AddOrFindDefinition(CString const& keyword, bool percent, bool positiveIsGood)
{
  int token = CLexer::AddDynamicToken(keyword);
  // A keyword already defined keeps its type, so reading a table again adds no second kind; the
  // flags passed in are then ignored.
  if (CModifierDefinition* existing = CModifier::FindDefinition(token))
    return existing->GetType();
  // The current count is the position the new definition is about to get.
  ModifierType type = static_cast<ModifierType>(CModifier::GetNumberOfDefinitions());
  CModifier::AddDefinition(new CModifierDefinition(token, type, keyword, percent, positiveIsGood));
  return type;
}
}

// An investment is a plain number where more is good; a cost modifier is a percentage where more
// is bad.
void CModifier::AddTableDefinitions(CString const& tableName, ModifierType& investment, ModifierType& costModifier)
{
  investment = AddOrFindDefinition(tableName + "_investment", false, true);
  costModifier = AddOrFindDefinition(tableName + "_cost_modifier", true, false);
}

// The emptied list lets InitDefinitions fill it anew.
void CModifier::DeinitDefinitions()
{
  _Definitions.ForEach(Delete<CModifierDefinition>());
  _Definitions.RemoveAll();
}

// A type outside the list gives the null definition, so callers may use the result without a test
// for null.
CModifierDefinition const* CModifier::GetDefinition(int type)
{
  if (type < 0 || type >= _Definitions.GetSize())
    return CNullModifier::GetNullModifier();
  return _Definitions[type];
}

// Searches the list from the start and compares keyword tokens; null tells ReadMember that the key
// is no modifier.
CModifierDefinition* CModifier::FindDefinition(int keyword)
{
  for (int type = 0; type < _Definitions.GetSize(); ++type)
    if (_Definitions[type]->GetKeyword() == keyword)
      return _Definitions[type];
  return nullptr;
}

// A negative type is ignored. The slot is made if it is missing, even for a value of 0.
void CModifier::SetValue(ModifierType type, CFixedPoint value)
{
  if (type < 0)
    return;
  Grow(type + 1);
  m_Values[static_cast<size_t>(type)] = value;
  // Writing 0 does not narrow the span: it may cover zeros, but must not miss a nonzero value.
  if (value.GetRaw() != 0)
    Widen(type, type + 1);
}

void CModifier::SetFirstValues(int count, CFixedPoint value)
{
  if (count <= 0)
    return;
  Grow(count);
  std::fill(m_Values.begin(), m_Values.begin() + count, value);
  if (value.GetRaw() != 0)
    Widen(0, count);
}

CModifierEntry CModifier::GetEntry(ModifierType type) const
{
  return CModifierEntry(GetValue(type), GetDefinition(type));
}

// Only ever enlarges, so existing values survive; the new slots are 0 and need no change to the
// span.
void CModifier::Grow(int size)
{
  if (static_cast<size_t>(size) > m_Values.size())
    m_Values.resize(static_cast<size_t>(size));
}

// The result is one unbroken range: 3 to 5 widened by 8 to 9 becomes 3 to 9, with the zeros
// between. An empty range is refused first, as its 0 to 0 would otherwise drag the start down to
// 0.
void CModifier::Widen(int begin, int end)
{
  if (begin >= end)
    return;
  if (m_nSpanBegin >= m_nSpanEnd)
  {
    m_nSpanBegin = begin;
    m_nSpanEnd = end;
    return;
  }
  m_nSpanBegin = std::min(m_nSpanBegin, begin);
  m_nSpanEnd = std::max(m_nSpanEnd, end);
}

void CModifier::Clear()
{
  ClearValues();
  m_Sources.clear();
}

// Keeps the slots and the sources; Clear drops the sources as well.
void CModifier::ClearValues()
{
  std::fill(m_Values.begin() + m_nSpanBegin, m_Values.begin() + m_nSpanEnd, CFixedPoint());
  m_nSpanBegin = 0;
  m_nSpanEnd = 0;
}

// Forgets the sources but keeps their sum. GetDescriptionFor then shows the set as a single line
// of its own.
void CModifier::EraseAdded()
{
  m_Sources.clear();
}

namespace
{
// AddRaw copies each value as one 32-bit word, which is valid only under these two conditions.
static_assert(sizeof(CFixedPoint) == sizeof(uint32_t) && std::is_trivially_copyable_v<CFixedPoint>);

// The sums on the raw numbers, wrapping as fixed-point addition does. Each value is read and
// written as a plain word, so the compiler adds several at once (a country's modifier adds
// some sixty sets a month). The two ranges belong to two sets and never overlap.
void AddRaw(CFixedPoint* __restrict values, CFixedPoint const* __restrict added, size_t count)
{
  // Unsigned, because overflow wraps there, while in signed arithmetic it would be undefined.
  for (size_t i = 0; i < count; ++i)
  {
    uint32_t sum;
    uint32_t term;
    std::memcpy(&sum, values + i, sizeof(sum));
    std::memcpy(&term, added + i, sizeof(term));
    sum += term;
    std::memcpy(static_cast<void*>(values + i), &sum, sizeof(sum));
  }
}
} // namespace

// Records the address of the other set, not a copy: it must stay alive while this set lists it,
// since GetDescriptionFor calls into it.
CModifier& CModifier::operator+=(CModifier const& other)
{
  Grow(static_cast<int>(other.m_Values.size()));
  if (&other != this)
  {
    size_t const begin = static_cast<size_t>(other.m_nSpanBegin);
    AddRaw(m_Values.data() + begin, other.m_Values.data() + begin, static_cast<size_t>(other.m_nSpanEnd) - begin);
    Widen(other.m_nSpanBegin, other.m_nSpanEnd);
  }
  else
    for (int i = m_nSpanBegin; i < m_nSpanEnd; ++i)
    {
      // AddRaw may not be given overlapping ranges, so a set added to itself is doubled in place,
      // with the same wrapping.
      CFixedPoint& value = m_Values[static_cast<size_t>(i)];
      value = CFixedPoint::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(value.GetRaw()) * 2u));
    }
  m_Sources.push_back(&other);
  return *this;
}

// Adds the values of the sum but lists the sum's sources instead of the sum itself, so the sum may
// be a temporary while its sources may not.
CModifier& CModifier::AddSourcesOf(CModifier const& sum)
{
  if (&sum == this)
  {
    // Adding a set to itself would break AddRaw's rule and insert a vector's own elements into it,
    // so a copy stands in.
    CModifier const copy(sum);
    return AddSourcesOf(copy);
  }
  Grow(static_cast<int>(sum.m_Values.size()));
  size_t const begin = static_cast<size_t>(sum.m_nSpanBegin);
  AddRaw(m_Values.data() + begin, sum.m_Values.data() + begin, static_cast<size_t>(sum.m_nSpanEnd) - begin);
  Widen(sum.m_nSpanBegin, sum.m_nSpanEnd);
  m_Sources.insert(m_Sources.end(), sum.m_Sources.begin(), sum.m_Sources.end());
  return *this;
}

// Records no source, so these values get no line of their own in GetDescriptionFor once the set
// has other sources.
void CModifier::AddScaledValues(CModifier const& other, CFixedPoint factor)
{
  Grow(static_cast<int>(other.m_Values.size()));
  bool const scaled = factor != CFixedPoint(1);
  for (int i = other.m_nSpanBegin; i < other.m_nSpanEnd; ++i)
  {
    CFixedPoint value = other.m_Values[static_cast<size_t>(i)];
    if (scaled && value.GetRaw() != 0)
      value *= factor;
    m_Values[static_cast<size_t>(i)] += value;
  }
  Widen(other.m_nSpanBegin, other.m_nSpanEnd);
}

// Writes just the other's span and then takes that span over. The caller must therefore have made
// enough slots and set all of them to 0, or stale values would lie outside the span.
void CModifier::CopySpanScaled(CModifier const& other, CFixedPoint factor)
{
  bool const scaled = factor != CFixedPoint(1);
  for (int i = other.m_nSpanBegin; i < other.m_nSpanEnd; ++i)
  {
    CFixedPoint value = other.m_Values[static_cast<size_t>(i)];
    if (scaled && value.GetRaw() != 0)
      value *= factor;
    m_Values[static_cast<size_t>(i)] = value;
  }
  m_nSpanBegin = other.m_nSpanBegin;
  m_nSpanEnd = other.m_nSpanEnd;
}

void CModifier::AssignScaled(CModifier const& other, CFixedPoint factor)
{
  // Clearing the target below would erase the input, so a set assigned to itself is scaled in
  // place.
  if (this == &other)
  {
    *this *= factor;
    return;
  }
  if (m_Values.size() == other.m_Values.size())
    std::fill(m_Values.begin() + m_nSpanBegin, m_Values.begin() + m_nSpanEnd, CFixedPoint());
  else
    m_Values.assign(other.m_Values.size(), CFixedPoint());
  CopySpanScaled(other, factor);
}

// Gives the set slots only up to the end of the other's span: with a span of 10 to 14 it gets 14
// slots, however many the other has. As in AssignScaled, the sources stay.
void CModifier::AssignScaledCompact(CModifier const& other, CFixedPoint factor)
{
  if (this == &other)
  {
    *this *= factor;
    return;
  }
  size_t const size = static_cast<size_t>(other.m_nSpanEnd);
  if (m_Values.size() == size)
    std::fill(m_Values.begin(), m_Values.end(), CFixedPoint());
  else
    std::vector<CFixedPoint>(size).swap(m_Values);  // exactly the room it needs
  CopySpanScaled(other, factor);
}

// The span is widened and not narrowed, even where values cancel to 0.
CModifier& CModifier::operator-=(CModifier const& other)
{
  Grow(static_cast<int>(other.m_Values.size()));
  for (int i = other.m_nSpanBegin; i < other.m_nSpanEnd; ++i)
    m_Values[static_cast<size_t>(i)] -= other.m_Values[static_cast<size_t>(i)];
  Widen(other.m_nSpanBegin, other.m_nSpanEnd);
  // Looks for the same object, not for equal values, and drops one entry: a set added twice and
  // subtracted once is still listed once.
  auto const listed = std::find(m_Sources.begin(), m_Sources.end(), &other);
  if (listed != m_Sources.end())
    m_Sources.erase(listed);
  return *this;
}

// Most values of a set are 0, and a product of 0 is 0: only the others are multiplied (the
// country's modifier scales some twenty sets every month).
CModifier& CModifier::operator*=(CFixedPoint factor)
{
  if (factor == CFixedPoint(1))
    return *this;
  for (int i = m_nSpanBegin; i < m_nSpanEnd; ++i)
    if (CFixedPoint& value = m_Values[static_cast<size_t>(i)]; value.GetRaw() != 0)
      value *= factor;
  return *this;
}

// Multiplies slot by slot, so a kind the other set has at 0 becomes 0 here, and the other is
// listed as a source.
CModifier& CModifier::operator*=(CModifier const& other)
{
  for (int i = m_nSpanBegin; i < m_nSpanEnd; ++i)
    if (CFixedPoint& value = m_Values[static_cast<size_t>(i)]; value.GetRaw() != 0)
      value *= other.GetValue(static_cast<ModifierType>(i));
  m_Sources.push_back(&other);
  return *this;
}

CModifier& CModifier::operator+=(CModifierEntry const& entry)
{
  ModifierType type = entry.GetDefinition()->GetType();
  // Goes through SetValue so that slots and span follow; no source is recorded for a single entry.
  SetValue(type, GetValue(type) + entry.GetValue());
  return *this;
}

void CModifier::ReadMember(CReader& reader, int token)
{
  if (token == KW_icon)
  {
    int icon = m_nIcon;
    reader.Read(icon);
    m_nIcon = icon;
    return;
  }
  if (CModifierDefinition* definition = FindDefinition(token))
  {
    // The value read replaces the old one: for a key written twice, the later line counts.
    CFixedPoint value = GetValue(definition->GetType());
    reader.Read(value);
    SetValue(definition->GetType(), value);
    return;
  }
  Log(__FILE__, __LINE__, LOG_ERROR) << "unknown modifier '" << reader.GetKey().GetString() << "' in file "
                                     << reader.GetFileName() << std::endl;
  // A mistyped key that opens a block must not turn the block's lines into this set's keys.
  reader.SkipToken();
}

CString CModifier::GetName() const
{
  return CString();
}

// The colour depends on sign and kind together: -0.1 of a cost modifier is coloured good, as a
// positive one would be bad. For a percentage the value is multiplied by 100, so 0.1 is shown as
// 10 with "+" before and "%" behind. The closing code returns to white for the text that follows.
CString CModifier::FormatValue(CModifierDefinition const& definition, CFixedPoint value)
{
  CString text;
  if (value == CFixedPoint())
    text = COLOUR_NEUTRAL;
  else if ((value > CFixedPoint()) == definition.IsPositiveGood())
    text = COLOUR_GOOD;
  else
    text = COLOUR_BAD;
  if (value > CFixedPoint())
    text += "+";
  if (definition.IsPercent())
    text += CString(value * CFixedPoint(100), 1) + "%";
  else
    text += CString(value, 2);
  return text + COLOUR_WHITE;
}

CString CModifier::GetFullDescription() const
{
  CString text;
  for (size_t i = 0; i < m_Values.size(); ++i)
  {
    // Zeros get no line, so the text lists just the kinds in effect, in the order of their types.
    if (m_Values[i] == CFixedPoint())
      continue;
    CModifierDefinition const* definition = GetDefinition(static_cast<int>(i));
    if (!text.IsEmpty())
      text += "\n";
    text += definition->GetName() + ": " + FormatValue(*definition, m_Values[i]);
  }
  return text;
}

CString CModifier::GetActualDescription(ModifierType type, CFixedPoint factor) const
{
  return GetName() + ": " + FormatValue(*GetDefinition(type), GetValue(type) * factor);
}

// A set without sources gives one line for its own value, or nothing at 0. A set with sources
// shows only theirs, going down through the sources of each; the factor is handed on unchanged and
// applied at the end of each chain.
CString CModifier::GetDescriptionFor(ModifierType type, CFixedPoint factor) const
{
  CString text;
  if (m_Sources.empty() && GetValue(type) != CFixedPoint())
    text = GetActualDescription(type, factor);
  // A source's line goes after a break when the text grew since the last break (for the first
  // source: when the text is not empty); a source that adds nothing keeps the break before it.
  int mark = 0;
  for (CModifier const* source : m_Sources)
  {
    if (text.GetSize() != mark)
      text += "\n";
    // With sources giving "x", nothing and "y", the break after "x" sets the mark to 2; the empty
    // one leaves the size at 2, so "y" follows without a second break.
    mark = text.GetSize();
    CString part = source->GetDescriptionFor(type, factor);
    // The province name is written only before a text, so a source that adds nothing leaves no
    // bare name.
    if (source->IsProvinceModifier() && !part.IsEmpty())
      text += source->GetProvinceName() + ": ";
    text += part.Trim();
  }
  return text;
}
