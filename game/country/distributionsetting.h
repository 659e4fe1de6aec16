#pragma once
// The budget sliders of a country: each month's income is shared out between the treasury, the
// stability and research in every technology table. A slider holds its share (0..1) and knows
// whether its destination is full (a full slider's part goes to the treasury), its level and
// how it is named. The country owns one treasury slider, one stability slider and one
// technology slider per technology table, in that order.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "game/state/qrvdate.h"
#include "game/state/tooltip.h"

class CCountry;
class CTechnologyTable;

class CDistributionSetting
{
public:
  explicit CDistributionSetting(CCountry* country) : m_pCountry(country) {}
  virtual ~CDistributionSetting() = default;
  CDistributionSetting(CDistributionSetting const&) = delete;
  CDistributionSetting& operator=(CDistributionSetting const&) = delete;

  CFixedPoint GetValue() const { return m_Value; }
  void SetValue(CFixedPoint value) { m_Value = value; }
  CCountry* GetCountry() const { return m_pCountry; }

  // Spends this slider's part of the income; returns what goes to the treasury.
  virtual CFixedPoint Apply(CFixedPoint income) = 0;
  // The destination can take nothing more: its part goes to the treasury.
  virtual bool IsMaxed() const = 0;
  // "treasury", "stability" or the table's keyword.
  virtual CString GetTag() const = 0;
  // How far the destination has come toward its next level (0..1); -1 for the treasury.
  virtual CFixedPoint GetProgress() const = 0;
  // The slider's tooltip at the given share: what the share buys and when.
  virtual CToolTip GetProgressDescription(CFixedPoint share) const = 0;
  virtual int GetLevel() const { return 0; }
  virtual CQRVDate GetDefaultETA() const { return CQRVDate(); }
  virtual CTechnologyTable const* GetTechnologyTable() const { return nullptr; }
  // The localised title.
  virtual CString GetName() const = 0;

  // The day, as the tooltips write it ("mw w y"), that the remaining sum is reached at the
  // monthly rate: today + 1 + remaining / rate months (remaining at least 1), so a rate of 0
  // gives today (the quotient by zero is -0.001); "???" when the rate is negative.
  static CString GetExpectedDateText(CFixedPoint remaining, CFixedPoint rate);

protected:
  CFixedPoint m_Value;   // the share of the month's income
  CCountry* m_pCountry;  // the owner; not owned
};

class CDistributeTreasury : public CDistributionSetting
{
public:
  using CDistributionSetting::CDistributionSetting;
  CFixedPoint Apply(CFixedPoint income) override { return income * m_Value; }
  bool IsMaxed() const override { return false; }
  CString GetTag() const override { return "treasury"; }
  CFixedPoint GetProgress() const override { return CFixedPoint(-1); }
  // The yearly inflation terms at the share.
  CToolTip GetProgressDescription(CFixedPoint share) const override;
  CString GetName() const override;
};

class CDistributeStability : public CDistributionSetting
{
public:
  using CDistributionSetting::CDistributionSetting;
  // Invests its part and the `stability_investment` modifier; when maxed the part goes back.
  CFixedPoint Apply(CFixedPoint income) override;
  // Stability 3 is the most there is.
  bool IsMaxed() const override;
  CString GetTag() const override { return "stability"; }
  CFixedPoint GetProgress() const override;
  // When the next stability point comes at the share, what the month puts in.
  CToolTip GetProgressDescription(CFixedPoint share) const override;
  CString GetName() const override;
};

class CDistributeTechnology : public CDistributionSetting
{
public:
  CDistributeTechnology(CCountry* country, CTechnologyTable const* table) : CDistributionSetting(country), m_pTable(table) {}
  // Researches with its part and the table's speed modifier; a level gained may change the
  // preferred unit types and is told to the local player. When maxed the part goes back.
  CFixedPoint Apply(CFixedPoint income) override;
  // The first day research without any budget reaches the next level.
  CQRVDate GetDefaultETA() const override;
  // The country has the table's last level.
  bool IsMaxed() const override;
  CString GetTag() const override;
  CFixedPoint GetProgress() const override;
  // When the next level comes at the share, what it brings.
  CToolTip GetProgressDescription(CFixedPoint share) const override;
  int GetLevel() const override;
  CTechnologyTable const* GetTechnologyTable() const override { return m_pTable; }
  CString GetName() const override;

private:
  CTechnologyTable const* m_pTable;  // not owned
};
