#pragma once
// TStackUnit is what a province template asks of a unit when it places the unit's shield in
// one of its four stacks (standing, moving, attacking, defending). Units implement it; the
// template calls nothing else of them.

#include "engine/foundation/string.h"

class CProvinceTemplate;

class TStackUnit
{
public:
  virtual ~TStackUnit() = default;

  virtual bool IsArmy() const = 0;
  virtual bool IsNavy() const = 0;
  // The unit has a movement path.
  virtual bool IsMoving() const = 0;
  virtual bool IsRetreating() const = 0;
  // The unit fights a field battle.
  virtual bool InCombat() const = 0;
  // In a battle: the unit is among the units of the attacking side.
  virtual bool IsAttacker() const = 0;
  // The template of the province the unit stands in; null when it stands nowhere.
  virtual CProvinceTemplate const* GetLocationTemplate() const = 0;
  // The three-letter tag of the unit's owner with its NUL, held by the unit: a shield copies it
  // without making a string.
  virtual char const* GetCountryLetters() const = 0;
  CString GetCountryTag() const { return CString(GetCountryLetters()); }
};
