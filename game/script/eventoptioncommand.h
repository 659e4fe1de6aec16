#pragma once
// select_event_option: the option chosen for a fired event, posted by the computer opponent's
// host or by the event window of the country's player, and executed on every machine: the
// local player hears of it (EVENTHAPPENUS for his own country, EVENTHAPPENOTHER[OPTION] when he
// knows the country's capital), then the option's effects run on the scope with its generator
// reset to the scope's seed, so every machine draws the same picks.
//
// The order comes from peers: it acts for the scope's event country (so the sender check covers
// it), and it is valid only for an event that resolves, an option among its options, a scope
// province of the world (or none), and a firing of that event for that scope not yet answered;
// the first answer consumes the firing.
//
// The scope kept here is an outermost scope of its own: its parent link points at itself.

#include "engine/foundation/id.h"
#include "game/script/eventscope.h"
#include "game/state/gamecommand.h"

class CEvent;

class CSelectEventOptionCommand : public CGameCommand
{
public:
  // The registry's prototype: no event, option 0, a default scope.
  CSelectEventOptionCommand();
  CSelectEventOptionCommand(CEvent const* event, CEventScope const& scope, int option);
  CSelectEventOptionCommand(CSelectEventOptionCommand const& other);
  CSelectEventOptionCommand& operator=(CSelectEventOptionCommand const&) = delete;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  int GetSpecificTokenType() override { return static_cast<int>(GetTokenType()); }
  bool MustSynch() override { return false; }
  // The player of the scope's country answers it; the host only for a country nobody plays.
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER; }
  CCountryTag GetActingCountry() const override { return m_Scope.GetParentTargetCountry(); }

  CEvent* GetEvent() const;
  CEventScope const& GetScope() const { return m_Scope; }
  int GetOption() const { return m_nOption; }

private:
  void SendMessage(CEvent const& event);

  CID m_Event;
  int m_nOption = 0;
  CEventScope m_Scope;
};
