/*
 * Implements the order to send a spy against a province as a command that can be written, read
 * back, checked and run. Execute makes one roll for discovery and one for success, applies the
 * penalties and the action's effect, tells the local player if their country is the owner or the
 * sender, and charges the sender last. Only sounds and messages depend on who the player is; the
 * changes to the game do not.
 */
#include "game/state/spyorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/spies.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
constexpr EDebugRandom RANDOM_SPY = EDebugRandom(28);
// Added to the relation as it stands, so it has to be negative to be a penalty.
constexpr int DISCOVERED_RELATION = -25;

CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Null for a tag that is no country or whose index lies beyond the state's countries, so callers
// must test the result.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() && tag.GetIndex() < State().GetMaxNumberOfCountries() ? State().GetCountry(tag) : nullptr;
}

void PlayOutcome(bool succeeded)
{
  // Without a graphics owner the outcome is simply silent.
  if (CQRVIdler* idler = State().GetGraphicsOwner())
    idler->PlaySoundOnce(succeeded ? "spiesuccess" : "spiefailure");
}

// The first country need not be the real sender: Execute passes another tag for a spy who was not
// discovered.
void Dispatch(char const* typeName, CList<CMessageValue> const& values, CCountryTag const& first, CProvince const* target,
              CCountryTag const& second)
{
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(typeName), values, first, target, second), handler,
                     &CMessageHandler::ZoomToProvince);
}
} // namespace

CSpyCommand::CSpyCommand() : CCountryOrder(KW_send_spy, CCountryTag()) {}

// A missing target becomes -1, which GetTarget turns into null, so such an order is never valid.
CSpyCommand::CSpyCommand(CSpyAction const* action, CCountryTag const& country, CProvince const* target)
    : CCountryOrder(KW_send_spy, country), m_pAction(const_cast<CSpyAction*>(action)),
      m_nTarget(target != nullptr ? target->GetID() : -1)
{
}

void CSpyCommand::WriteMembers(CWriter& writer)
{
  // Calls CCommand directly, past CCountryOrder, and writes the country itself below. On reading,
  // every key but target and action goes to CCountryOrder.
  CCommand::WriteMembers(writer);
  writer.Write(KW_target, m_nTarget);
  // The action is written as its keyword, since a pointer would mean nothing to another process.
  if (m_pAction != nullptr)
    writer.WriteTokenValue(KW_action, m_pAction->GetKeyword());
  writer.Write(KW_country, m_Country.GetTag());
}

void CSpyCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_target)
    reader.Read(m_nTarget);
  else if (token == KW_action)
  {
    CString name;
    reader.Read(name);
    // Without the database the action is null, which both IsValid and Execute refuse.
    m_pAction = CSpyActionDataBase::HasInstance() ? CSpyActionDataBase::AccessInstance()->GetSpyAction(name) : nullptr;
  }
  else
    CCountryOrder::ReadMember(reader, token);
}

CProvince* CSpyCommand::GetTarget() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The id may come from a reader, so its range is checked on each use: with 100 provinces, 0 to
  // 99 pass.
  return state != nullptr && m_nTarget >= 0 && m_nTarget < state->GetMaxNumberOfProvinces()
             ? state->GetProvince(m_nTarget)
             : nullptr;
}

bool CSpyCommand::IsValid()
{
  CCountry* country = GetCountry();
  CProvince* target = GetTarget();
  return country != nullptr && target != nullptr && m_pAction != nullptr && country->CanSendSpy(m_pAction, target);
}

void CSpyCommand::Execute()
{
  CCountry* country = GetCountry();
  CProvince* target = GetTarget();
  // Tests just the pointers used below; whether the country may send this spy is for IsValid to
  // answer.
  if (country == nullptr || target == nullptr || m_pAction == nullptr)
    return;
  // Copied before the effect runs, so the relation and the messages concern the owner at the time
  // of the mission even if the effect changes it.
  CCountryTag const owner = target->GetOwner();
  CEventScope scope;
  scope.SetCountry(owner);
  scope.SetProvince(target->GetID());

  if (COpponentStats::IsComputer(m_Country))
    ++COpponentStats::Access().spies;
  // The roll runs from 1 to 100 and must be below the chance: a chance of 30 is met by 1 to 29, a
  // chance of 1 by nothing.
  bool const discovered =
      CRandom::GetInteger(RANDOM_SPY) % 100 + 1 < m_pAction->GetDiscoverChance(m_Country, *target);
  // Rolled whether or not the spy was discovered, so a spy can be caught and still succeed, and
  // the number of these rolls does not depend on the outcome.
  bool const succeeded = CRandom::GetInteger(RANDOM_SPY) % 100 + 1 < m_pAction->GetSuccessChance(m_Country, *target);

  CList<CMessageValue> values;
  values.Append(CMessageValue("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("TRUTH", GetLocalisedText(discovered ? "SPY_DISCOVERED" : "SPY_SECRET")));
  values.Append(CMessageValue("STATUS", GetLocalisedText(succeeded ? "SPY_ACCOMPLISHED" : "SPY_FAILED")));

  if (discovered)
  {
    country->AddPrestige(m_pAction->GetPrestigeCost());
    country->AddBadboy(CFixedPoint(m_pAction->GetBadboy()));
    // An unowned province has no victim, and then only the sender's prestige and bad reputation
    // value change.
    if (CCountry* victim = CountryOf(owner))
      victim->ChangeRelation(m_Country, CFixedPoint(DISCOVERED_RELATION));
  }
  if (succeeded)
    m_pAction->GetEffect().Execute(scope);

  CCountryTag const& player = State().GetPlayer();
  // The owner's side is tested first, so a player who is both owner and sender gets only this
  // message.
  if (player.IsCountry() && owner == player)
  {
    if (discovered)
      PlayOutcome(succeeded);
    CCountryTag first = m_Country;
    if (discovered)
      values.Append(CMessageValue("COUNTRY", m_Country.GetName()));
    else
    {
      values.Append(CMessageValue("COUNTRY", GetLocalisedText("SPY_UNKNOWN")));
      // The sender's tag is replaced as well as the name, so that the message does not give away
      // who sent the spy.
      first = CCountryDataBase::AccessInstance()->GetTag("REB");
    }
    values.Append(CMessageValue("DESCR", m_pAction->GetName()));
    values.Append(CMessageValue("PROV", target->GetName()));
    Dispatch("SPY_FOUND", values, first, target, owner);
  }
  else if (player.IsCountry() && m_Country == player)
  {
    PlayOutcome(succeeded);
    values.Append(CMessageValue("COUNTRY", target->GetName()));
    values.Append(CMessageValue("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN")));
    values.Append(CMessageValue("DESCR", m_pAction->GetName()));
    values.Append(CMessageValue("PROV", target->GetName()));
    Dispatch("SPY_DONE", values, m_Country, target, owner);
  }

  // Envoy and cost are spent whatever the rolls gave; only an order that returned at the top costs
  // nothing.
  country->UseEnvoy(ENVOY_SPY);
  country->AddExpense(EXPENSE_SPIES, CFixedPoint(m_pAction->GetCost(m_Country)));
}

CCommand* CSpyCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

void AddSpyOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CSpyCommand());
}
