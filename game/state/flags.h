#pragma once
// A flag set: named on/off markers that scripts attach to a country or a province. Names
// compare without regard to case (the ternary tree folds A to Z), so "Reformed" and
// "reformed" are one flag. Clearing a missing flag creates it cleared; a cleared flag behaves
// like a missing one except that it stays in the tree. Asking never creates one. Only set flags are saved, one
// line each (name = yes), in the tree's order: case-insensitive alphabetical, a name before
// the longer names it begins.
//
// The set owns its CFlag objects.

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"

class CFlag
{
public:
  CFlag(CString const& name, bool set) : m_Name(name), m_bSet(set) {}

  CString const& GetName() const { return m_Name; }
  bool IsSet() const { return m_bSet; }
  void Set(bool set) { m_bSet = set; }

private:
  CString m_Name; // as first written
  bool m_bSet;
};

class CFlags : public CTernary<CFlag*>, public CPersistent
{
public:
  CFlags() = default;
  ~CFlags() override;

  void SetFlag(CString const& name);
  void ClearFlag(CString const& name);
  // True when the flag exists and is set; nothing is created.
  bool IsFlagSet(CString const& name);
  // The flag of that name, now in the given state; an existing flag is reused, so a block
  // that repeats a name keeps one flag (the last state read).
  CFlag* NewFlag(CString const& name, bool set);
  // Removes and deletes every flag.
  void Clear();

  // Every key is a flag name, set when its value is the keyword yes.
  void ReadMember(CReader& reader, int token) override;
  void WriteMembers(CWriter& writer) override;
  void InitPostRead() override {}
};
