#pragma once
// Declares a leaf condition class: a class over one of the leaf bases of game/script/trigger.h
// that adds nothing but its test and its tooltip line.

#include "game/script/scriptnumber.h"
#include "game/script/trigger.h"

#define DECLARE_TRIGGER_LEAF(Class, Base)                                        \
  class Class : public Base                                                      \
  {                                                                              \
  public:                                                                        \
    bool Evaluate(CEventScope& scope) const override;                            \
    CString GetToolTip(CEventScope& scope, bool negated, int indent) const override; \
  };

// An integer leaf compared with a fixed-point quantity: the value is also held as value x
// 1000, which saturates at the 32-bit range with the log line naming the statement read.
class CFixedIntTrigger : public CIntTrigger
{
public:
  void Assign(CToken const& token) override
  {
    CIntTrigger::Assign(token);
    m_FixedValue = ScriptIntegerToFixed(m_nValue);
  }
  CFixedPoint GetFixedValue() const { return m_FixedValue; }

protected:
  CFixedPoint m_FixedValue;
};
