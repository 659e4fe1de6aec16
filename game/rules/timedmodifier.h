#pragma once
// A timed modifier is a static modifier held by a country or a province until an end date:
// the event modifiers that scripts add for a number of days. It is in force up to and
// including its end date; the owner's rebuild of its modifier sum on a later day removes it.
// In a saved game it is the block { modifier = "<name>" date = { ... } }; a name the static
// modifier database does not hold gives a timed modifier without a modifier, which adds
// nothing and is written without the name.

#include "engine/foundation/persistent.h"
#include "game/state/qrvdate.h"

class CStaticModifier;

class CTimedModifier : public CPersistent
{
public:
  // No modifier, the default date.
  CTimedModifier() = default;
  CTimedModifier(CStaticModifier const* modifier, CQRVDate const& endDate) : m_pModifier(modifier), m_EndDate(endDate) {}

  CStaticModifier const* GetModifier() const { return m_pModifier; }
  CQRVDate const& GetEndDate() const { return m_EndDate; }
  // In force on the day: the end date is not before it.
  bool IsInForce(CQRVDate const& today) const;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

private:
  CStaticModifier const* m_pModifier = nullptr;  // owned by the static modifier database
  CQRVDate m_EndDate;                            // the last day in force
};
