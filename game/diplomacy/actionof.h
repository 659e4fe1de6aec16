#pragma once
// The copy every action class makes of itself: a new object of the class with every field.

#include "game/diplomacy/diplomaticaction.h"

template <class T>
class CDiplomaticActionOf : public CDiplomaticAction
{
public:
  using CDiplomaticAction::CDiplomaticAction;
  CDiplomaticAction* Clone() const override { return new T(static_cast<T const&>(*this)); }
};
