#pragma once
// diplomaticactioncommand carries one diplomatic action to every machine. Executing it checks
// the action, sends the actor's diplomat with a request, runs the action's own work and drops
// a copy into the incoming list of the country that must react: the recipient for a request,
// the actor for an answer.
//
// The order comes from peers. A request acts for its actor, an answer for its recipient (the
// sender check covers that). An answer is valid only while the request it answers is pending
// (the same class, countries, date and terms, see CPendingDiplomaticRequests): it runs the
// pending copy with the answer's type, so a forged field changes nothing, and the first
// answer consumes the request.

#include <functional>

#include "game/state/gamecommand.h"

class CDiplomaticAction;

class CDiplomaticActionCommand : public CGameCommand
{
public:
  // Holds the null action (the factory's prototype).
  CDiplomaticActionCommand();
  // Takes the action over.
  explicit CDiplomaticActionCommand(CDiplomaticAction* action);
  // A copy of the other's action (a new null action for the null action) with its last command
  // date.
  CDiplomaticActionCommand(CDiplomaticActionCommand const& other);
  CDiplomaticActionCommand& operator=(CDiplomaticActionCommand const&) = delete;
  ~CDiplomaticActionCommand() override;

  void WriteMembers(CWriter& writer) override;
  // An action keyword met while the command holds a null action makes and reads that action.
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override;
  bool MustSynch() override { return false; }
  CCommand* Clone(CString sessionName) override;
  // Never for the null action or a type outside 0..2; a request not while the actor's diplomat
  // is en route; an answer only to a pending request; then the action's own test.
  bool IsValid() override;
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER; }
  CCountryTag GetActingCountry() const override;
  // The action's own ids (a loan offer's loan).
  bool AreNewIdsFrom(uint32_t machineId) const override;
  // A joined machine's request is one the diplomacy screen offers between the two countries
  // (CCountry::CreateDiplomaticActions: the keyword and the form), and no pseudo country
  // (rebels, natives, pirates) is a party to what a joined machine sends.
  bool MayGiveNow(uint32_t machineId) const override;

  CDiplomaticAction* GetAction() const { return m_pAction; }

  // Told of every action executed, after its work (the headless journal); none by default.
  using TListener = std::function<void(CDiplomaticAction const&)>;
  static void SetExecutionListener(TListener listener);
  // Tells the listener of an action executed without the command (a script's war or treaty).
  static void NotifyExecuted(CDiplomaticAction const& action);

private:
  void SetAction(CDiplomaticAction* action);
  // Only the hosting machine, before the action runs: when the recipient does not know where
  // the actor's capital lies, an order that it discover it (the envoy came from there).
  void PostCapitalDiscovery() const;

  CDiplomaticAction* m_pAction;  // owned unless the static null action
};
