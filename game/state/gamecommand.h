#pragma once
// The base of the game's commands and the one place that decides which machine may give
// which command. The host asks every command a client sends (IsAllowedFrom) before it takes
// it into the sequence; a command refused there is logged with its sender by the host and
// dropped, so it never runs anywhere. Each class states its rule and, where the rule needs
// them, the country it acts for or the machine it names:
//
//   an order for a country: only from the machine of a human who plays that country; orders
//     for computer and pseudo countries (REB, NAT, PIR) and for no country only from the host;
//   a host command (setup, the daily tick, the game speed, the random seed, clearing the
//     controllers, conquests): only from the host;
//   a command naming a machine (a player joins, a controller is set): from the named machine
//     itself, or from the host;
//   a free command (the pause): from any machine;
//   handing a country to the computer: from the host, or the machine of a human who plays it
//     (the host gives it for a player whose machine dropped); a country's discovery of a
//     province likewise (the host's tells a request's recipient where its sender's capital is).
// A command that carries the id of an object it creates is also refused when that id is not
// of the sender's range (each machine issues ids of its own type) or names an object already
// there: a peer could otherwise take over or shadow any object of the game. Every such order
// checks its ids with IsNewIdOf. A game alone is not checked: it issues the ids of machine 0.
// A command may refuse more from the state of the game (MayGiveNow): the controller command
// of a joined machine is a choice of the setup only.
// The game's own rules act on the calendar machine for every country (a beaten army's
// retreat, a fleet sent out of a port it may no longer use): an order built while a
// CRuleDrivenOrders lives is the game's, and the host gives it for any country. The mark is
// never written: a peer cannot claim it.
//
// The wire form does not change: the rule is read from the command's own fields.

#include <cstdint>

#include "engine/foundation/id.h"
#include "engine/session/command.h"
#include "game/country/countrytag.h"

class CGameCommand : public CCommand
{
public:
  enum ESenderRule
  {
    FROM_ANY_MACHINE,
    FROM_HOST,
    FROM_COUNTRY_PLAYER,
    FROM_NAMED_MACHINE,
    FROM_COUNTRY_PLAYER_OR_HOST
  };

  // The host's machine id within every session.
  static constexpr uint32_t HOST_MACHINE = 1;

  explicit CGameCommand(uint32_t tokenType) : CCommand(tokenType, false, 0, 0), m_bRuleDriven(s_nRuleDepth > 0) {}
  CGameCommand(CGameCommand const& other) = default;

  bool IsAllowedFrom(uint32_t machineId) final;

  virtual ESenderRule GetSenderRule() const = 0;
  // The country a FROM_COUNTRY_PLAYER command acts for.
  virtual CCountryTag GetActingCountry() const { return CCountryTag(); }
  // The machine a FROM_NAMED_MACHINE command names (-1 for none).
  virtual int GetNamedMachine() const { return -1; }
  // Whether the ids of the objects the command creates are fresh ids of that machine; true for
  // the commands that create nothing under an id of their own.
  virtual bool AreNewIdsFrom(uint32_t /*machineId*/) const { return true; }
  // Whether the machine may give the command in the game as it stands; true unless the class
  // says otherwise.
  virtual bool MayGiveNow(uint32_t /*machineId*/) const { return true; }
  // The acting country's letters, for the refusal lines.
  CString GetRefusalSubject() const override;
  // An order of a computer country counts among the opponents' orders, and refused ones apart.
  void OnExecutionTurn() override;
  void OnRefused() override;

  // A fresh id of that machine: of its own run-time type, and naming nothing yet.
  static bool IsNewIdOf(CID const& id, uint32_t machineId);

  bool IsRuleDriven() const { return m_bRuleDriven; }

private:
  friend class CRuleDrivenOrders;
  bool IsSenderAllowed(uint32_t machineId) const;

  inline static int s_nRuleDepth = 0;
  bool m_bRuleDriven;
};

// While it lives, the orders built are the game's own (see above).
class CRuleDrivenOrders
{
public:
  CRuleDrivenOrders() { ++CGameCommand::s_nRuleDepth; }
  ~CRuleDrivenOrders() { --CGameCommand::s_nRuleDepth; }
  CRuleDrivenOrders(CRuleDrivenOrders const&) = delete;
  CRuleDrivenOrders& operator=(CRuleDrivenOrders const&) = delete;
};
