#pragma once
// Declares a leaf condition class: a class over one of the leaf bases of game/script/trigger.h
// that adds nothing but its test and its tooltip line.

#include "game/script/trigger.h"

#define DECLARE_TRIGGER_LEAF(Class, Base)                                        \
  class Class : public Base                                                      \
  {                                                                              \
  public:                                                                        \
    bool Evaluate(CEventScope& scope) const override;                            \
    CString GetToolTip(CEventScope& scope, bool negated, int indent) const override; \
  };
