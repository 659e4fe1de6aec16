#pragma once
// A mean time to happen turns "this happens on average once in so many days" into the chance
// that it happens within a given number of days: 1 - 0.5^(n / m), so after m days the chance
// is one half. The base time m can be scaled by conditional factors, each a condition block
// with a `factor` that applies while its condition holds in the scope asked about:
//
//   mean_time_to_happen = { months = 6  modifier = { factor = 0.5  <conditions> } }
//
// The computation is part of the simulation: every machine compares the chance with the same
// random draw, so the roundings (single precision at the steps named in GetChance) are fixed.
//
// CAIMTTHChance is the variant that weighs an event option for the computer opponents: its
// `factor` is the option's weight, multiplied with the chance.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/script/trigger.h"

class CEventScope;
class CReader;

// One conditional factor: a condition block whose `factor` (default 1) scales the base time.
class CMTTHModifier : public CAndTrigger
{
public:
  CMTTHModifier();
  // `factor` as a fixed-point number; every other key is a condition.
  void ReadMember(CReader& reader, int token) override;
  CFixedPoint GetFactor() const { return m_Factor; }

private:
  CFixedPoint m_Factor;
};

class CMeanTimeToHappen : public CPersistent
{
public:
  // No base time, no factors.
  CMeanTimeToHappen() = default;
  CMeanTimeToHappen(CMeanTimeToHappen const&) = delete;
  CMeanTimeToHappen& operator=(CMeanTimeToHappen const&) = delete;
  ~CMeanTimeToHappen() override;

  // `days`, `factor` (the same), `months` (30 days), `years` (365 days): the base time, a
  // later key replacing an earlier one; `modifier` appends a conditional factor. Anything
  // else is logged with the file and skipped.
  void ReadMember(CReader& reader, int token) override;

  // The chance, from 0 to 1, that it happens within the days in the scope: 1 when the scaled
  // base time is not above 0.
  float GetChance(CEventScope& scope, int days) const;

  int GetDays() const { return m_nDays; }
  CList<CMTTHModifier*> const& GetModifiers() const { return m_Modifiers; }

protected:
  // The base-time and modifier keys; false for a key that is none of them.
  bool ReadTimeMember(CReader& reader, int token);
  void ReportUnknown(CReader& reader);

private:
  int m_nDays = 0;                     // base time in days
  CList<CMTTHModifier*> m_Modifiers;   // reading order; owned
};

class CAIMTTHChance : public CMeanTimeToHappen
{
public:
  CAIMTTHChance() = default;
  // `factor` is the weight, read as a float; every other key as in a mean time to happen.
  void ReadMember(CReader& reader, int token) override;
  // The weight times the chance, in single precision.
  float GetChance(CEventScope& scope, int days) const;
  float GetFactor() const { return m_fFactor; }

private:
  float m_fFactor = 1.0f;
};
