#pragma once
// What the game's orders answer alike. An order's keyword is its specific type, it runs
// without a synchronisation step, and by default only the player of its acting country (or
// the host, for the computer's countries) may give it; an order with another sender rule
// overrides GetSenderRule.

#include "game/state/gamecommand.h"

class CPlayerOrder : public CGameCommand
{
public:
  using CGameCommand::CGameCommand;

  int GetSpecificTokenType() override { return static_cast<int>(GetTokenType()); }
  bool MustSynch() override { return false; }
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER; }
};

// The members each concrete order defines in its source file: the check it makes again when
// it executes, the execution, and its copy for a session.
#define ORDER_MEMBERS                \
  bool IsValid() override;           \
  void Execute() override;           \
  CCommand* Clone(CString sessionName) override
