#pragma once
// The parts every game command class writes alike: its keyword id and a Clone made with the
// copy constructor. T is the class itself, TOKEN its keyword id.

#include "engine/foundation/keywords.h"
#include "game/state/gamecommand.h"

template <class T, int TOKEN>
class CGameCommandOf : public CGameCommand
{
public:
  CGameCommandOf() : CGameCommand(TOKEN) {}
  CGameCommandOf(CGameCommandOf const& other) = default;

  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString sessionName) override
  {
    T* copy = new T(static_cast<T const&>(*this));
    copy->SetSessionName(sessionName);
    return copy;
  }
};
