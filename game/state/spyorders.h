#pragma once
// The order that sends one of a country's spies on a spy action against a province. It names
// its acting country, is checked again when it executes and runs on every machine:
//   send_spy  an action of the spy-action file, a province of the world, and a country that may
//             send it there (CCountry::CanSendSpy: a spy, the money, the placement rules and the
//             action's condition); two draws decide discovery and success, the spy and the
//             cost are spent whatever the outcome

#include "game/state/countryorders.h"

class CProvince;
class CSpyAction;

class CSpyCommand : public CCountryOrder
{
public:
  CSpyCommand();
  CSpyCommand(CSpyAction const* action, CCountryTag const& country, CProvince const* target);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // An unknown action or a target outside the world is invalid.
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  CSpyAction const* GetAction() const { return m_pAction; }
  int GetTargetId() const { return m_nTarget; }

private:
  // Resolved at every use: the province id comes from a peer.
  CProvince* GetTarget() const;

  CSpyAction* m_pAction = nullptr;
  int m_nTarget = -1;
};

// Registers the prototype of this order.
void AddSpyOrderPrototypes();
