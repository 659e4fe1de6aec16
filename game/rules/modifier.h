#pragma once
// A modifier set (CModifier) holds one fixed-point value for every modifier definition: the
// common currency of the rules. Buildings, governments, ideas, religions, static modifiers,
// rulers and advisors each carry one; a country and each province keep a computed set that is
// the sum of everything in force for them, and that set remembers the sets it was summed from
// (its sources), so a tooltip can explain a value by the rules behind it.
//
// The definition list is process-wide: 91 built-in kinds (game/rules/modifiertypes.h), then
// two per technology table. A set is sized to the list when it is built; sets built before
// the technology tables were read (null entries made early) and compact sets (an advisor's)
// are shorter and read as 0 beyond their end, and arithmetic grows the shorter side, so sets
// of any length combine safely.
//
// Rule files write a set as lines of a modifier keyword, "=" and a number; `icon` picks the
// frame of the set's icon. A key given twice keeps the last value.

#include <cstdint>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/rules/modifierdefinition.h"
#include "game/rules/modifiertypes.h"

class CCountryTag;
class CProvince;
struct SCountryValuationFacts;
struct SProvinceValuationFacts;

// One value with the definition it belongs to.
class CModifierEntry
{
public:
  CModifierEntry();
  CModifierEntry(CFixedPoint value, CModifierDefinition const* definition) : m_Value(value), m_pDefinition(definition) {}

  void Clear() { m_Value = CFixedPoint(); }
  CFixedPoint GetValue() const { return m_Value; }
  CModifierDefinition const* GetDefinition() const { return m_pDefinition; }

private:
  CFixedPoint m_Value;
  CModifierDefinition const* m_pDefinition;  // never null; the null definition by default
};

class CModifier : public CPersistent
{
public:
  CModifier();
  CModifier(CModifier const& other);
  // Copies the values only: the target keeps its sources and its icon.
  CModifier& operator=(CModifier const& other);
  ~CModifier() override;

  // Definition list. InitDefinitions builds the 91 built-in kinds unless the list is not
  // empty; AddDefinition appends one whose type is the next index; DeinitDefinitions deletes
  // them all (shut-down).
  static void InitDefinitions();
  static void AddDefinition(CModifierDefinition* definition);
  // The two kinds of a technology table: name + "_investment" (plain, positive is good) and
  // name + "_cost_modifier" (percent, positive is bad), keywords registered at run time and
  // used as their own localisation keys. A table read again finds its kinds already listed
  // and gets the same types back.
  static void AddTableDefinitions(CString const& tableName, ModifierType& investment, ModifierType& costModifier);
  static void DeinitDefinitions();
  // The definition of a type, or the null definition for a type outside the list.
  static CModifierDefinition const* GetDefinition(int type);
  // The first definition in type order with that keyword id, or null.
  static CModifierDefinition* FindDefinition(int keyword);
  static int GetNumberOfDefinitions() { return _Definitions.GetSize(); }
  // The number of definitions (every complete set has that many values).
  int GetNumberOfEntries() const { return GetNumberOfDefinitions(); }

  // In the header: the rules read single values millions of times a day.
  CFixedPoint GetValue(ModifierType type) const
  {
    if (type < 0 || static_cast<size_t>(type) >= m_Values.size())
      return CFixedPoint();
    return m_Values[static_cast<size_t>(type)];
  }
  void SetValue(ModifierType type, CFixedPoint value);
  // Every type below the count takes the value, as SetValue on each in turn would set it.
  void SetFirstValues(int count, CFixedPoint value);
  // Memory hints for walks over many scattered sets; they read and change nothing. The
  // set's own record first, then, once that has arrived, the line that holds one value.
  void PrefetchRecord() const { __builtin_prefetch(&m_Values); }
  void PrefetchValue(ModifierType type) const
  {
    if (type >= 0 && static_cast<size_t>(type) < m_Values.size())
      __builtin_prefetch(m_Values.data() + type);
  }
  CModifierEntry GetEntry(ModifierType type) const;
  int GetIcon() const { return m_nIcon; }
  void SetIcon(int icon) { m_nIcon = icon; }
  std::vector<CModifier const*> const& GetSources() const { return m_Sources; }

  // Every value 0 and no sources.
  void Clear();
  // Every value 0; the sources stay.
  void ClearValues();
  // No sources; the values stay.
  void EraseAdded();

  // Value by value; += and *= (set) list the other set as a source (twice when added twice),
  // -= takes its first listing out.
  CModifier& operator+=(CModifier const& other);
  CModifier& operator-=(CModifier const& other);
  CModifier& operator*=(CFixedPoint factor);
  CModifier& operator*=(CModifier const& other);
  CModifier& operator+=(CModifierEntry const& entry);
  // A sum made elsewhere, added as its sources would be one by one (the values wrap, so they
  // come out the same): its values, and its sources listed in place of it.
  CModifier& AddSourcesOf(CModifier const& sum);
  // The other set's values times the factor, value by value as *= would scale a copy of it;
  // nothing is listed.
  void AddScaledValues(CModifier const& other, CFixedPoint factor);
  // The values `*this = other; *this *= factor;` leaves, in one pass over the two spans; the
  // sources and the icon stay.
  void AssignScaled(CModifier const& other, CFixedPoint factor);
  // The same values, kept only up to the end of the other set's span: the shorter set reads as
  // 0 beyond it and combines as any set does. For sets kept by the thousand, such as every
  // advisor's, where a full set would hold some hundred zeros each.
  void AssignScaledCompact(CModifier const& other, CFixedPoint factor);

  // `icon`, or a definition's keyword (its value replaces the old one); anything else is
  // logged as "unknown modifier" with the file and skipped, a block value whole.
  void ReadMember(CReader& reader, int token) override;

  // The display name; empty for a plain set.
  virtual CString GetName() const;
  // One line per value that is not 0, in type order: name, ": ", the coloured value.
  virtual CString GetFullDescription() const;
  // GetName(), ": " and the coloured value of one type scaled by the factor (even when 0).
  virtual CString GetActualDescription(ModifierType type, CFixedPoint factor) const;
  // The value of one type explained by the sets it was summed from, recursively.
  virtual CString GetDescriptionFor(ModifierType type, CFixedPoint factor) const;
  virtual bool IsProvinceModifier() const { return false; }
  // The name a province set is shown under in GetDescriptionFor; empty for other sets.
  virtual CString GetProvinceName() const { return CString(); }

  // Colour code, "+" for a positive value, the number (percent: x 100 with one decimal and
  // "%", else two decimals) and the code back to white.
  static CString FormatValue(CModifierDefinition const& definition, CFixedPoint value);

  // How good the set is, for the computer opponents only (modifiervaluation.cpp): fixed point,
  // products in a fixed order, nothing drawn or changed. GetQualityEven is the mean of a weight
  // per kind whose value is not 0 (the sizes do not count); GetQualityFor(country) the sum of
  // those values each transformed by its kind; GetQualityFor(province) the same over every kind
  // for the province and its owner (the fort term counts even at 0).
  virtual CFixedPoint GetQualityEven(CCountryTag const& country) const;
  virtual CFixedPoint GetQualityFor(CCountryTag const& country) const;
  CFixedPoint GetQualityFor(CProvince const* province) const;
  // The same over facts gathered beforehand.
  CFixedPoint QualityEven(SCountryValuationFacts const& facts) const;
  CFixedPoint QualityForCountry(SCountryValuationFacts const& facts) const;
  // QualityForCountry of a copy of the set times the weights (value by value), without the copy.
  CFixedPoint WeightedQualityForCountry(CModifier const& weights, SCountryValuationFacts const& facts) const;
  CFixedPoint QualityForProvince(SProvinceValuationFacts const& facts) const;

protected:
  struct SEmpty
  {
  };
  // No values at all (every one reads as 0) until a value is set or a set added.
  explicit CModifier(SEmpty);

private:
  // Takes the other set's span of values, each times the factor; the room is already there.
  void CopySpanScaled(CModifier const& other, CFixedPoint factor);
  void Grow(int size);
  // The span grows to take in [begin, end).
  void Widen(int begin, int end);

  // Sets added into this one, not owned. A vector keeps its room when cleared, so a set
  // rebuilt every month allocates nothing after its first rebuild.
  std::vector<CModifier const*> m_Sources;
  std::vector<CFixedPoint> m_Values;  // index = ModifierType
  int32_t m_nIcon;                    // frame of the set's icon
  // Every value outside [begin, end) is 0; a value inside may be 0 too. Most sets hold a few
  // values, so sums, products and clearing walk only the span. Empty: begin == end == 0.
  int32_t m_nSpanBegin;
  int32_t m_nSpanEnd;

  static CArray<CModifierDefinition*> _Definitions;  // index = type; owned
};
