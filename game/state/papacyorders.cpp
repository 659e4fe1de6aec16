/*
 * Carries out the bribing of a cardinal as an order. The order travels as its country and a
 * cardinal reference, is tested by IsValid, and on execution draws the outcome, charges the briber
 * and, on success, hands the cardinal over. Each machine also works out which message, if any, its
 * own player gets; that part differs between machines and must leave the game state and the
 * synchronised generator alone.
 */
#include "game/state/papacyorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/state/qrvidler.h"
#include "game/rules/defines.h"
#include "game/rules/papacy.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_BRIBE = EDebugRandom(25);

// Null when there is no game, the tag names no country or its index is beyond the country table.
CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}

// The report of a bribe on this machine: the message type and whose name "OTHER" and "BRIBER"
// carry; no type when the machine's player is not concerned.
struct SBribeReport
{
  char const* type = nullptr;
  CCountryTag named;
};

// The first matching case wins: the controller who held the cardinal before, then the briber, then
// an onlooker. The first is told the briber's name, the other two the previous controller's.
// Onlookers hear only of successes, and only if they have discovered the briber's capital.
SBribeReport ReportFor(bool success, CCountry const& briber, CCountryTag const& previous)
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  bool const playerWasController = player.IsCountry() && previous == player;
  bool const playerBribed = player.IsCountry() && briber.GetTag() == player;
  if (playerWasController)
    return {success ? "CARDINALBRIBE" : "FCARDINABRIBE", briber.GetTag()};
  if (playerBribed)
    return {success ? "WECARDINALBRIBE" : "WEFCARDINABRIBE", previous};
  CProvince const* capital = briber.GetCapitalLocation();
  if (success && player.IsCountry() && capital != nullptr && capital->IsDiscoveredBy(player))
    return {"OHTERCARDINALBRIBE", previous};
  return {};
}
} // namespace

CBribeCardinalCommand::CBribeCardinalCommand(CCountryTag const& country, CCardinal const* cardinal)
    : CCountryOrder(KW_bribe_cardinal, country), m_Cardinal(cardinal)
{
}

void CBribeCardinalCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_cardinal, m_Cardinal.GetID());
}

void CBribeCardinalCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_cardinal)
    reader.Read(m_Cardinal);
  else
    CCountryOrder::ReadMember(reader, token);
}

bool CBribeCardinalCommand::IsValid()
{
  // The reference may resolve to no cardinal, so it is tested before the cardinal is asked.
  CCardinal const* cardinal = m_Cardinal.GetPtr();
  return cardinal != nullptr && GetCountry() != nullptr && cardinal->CanBeBribedBy(m_Country);
}

void CBribeCardinalCommand::Execute()
{
  CCardinal* cardinal = m_Cardinal.GetPtr();
  CCountry* briber = GetCountry();
  if (cardinal == nullptr || briber == nullptr)
    return;
  // The remainder runs from 0 to 99, so a chance of 30 succeeds on 0 to 29. The draw comes before
  // anything that depends on the local player, which keeps it the same on every machine.
  bool const success = CRandom::GetInteger(RANDOM_BRIBE) % 100 < cardinal->GetBribeChance(m_Country);
  // Copied now because a success replaces the controller below, and the report needs the old one.
  CCountryTag const previous = cardinal->GetController();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  SBribeReport const report = ReportFor(success, *briber, previous);
  if (report.type != nullptr)
  {
    CList<CMessageValue> values;
    if (CCountry* player = CountryOf(state.GetPlayer()))
      values = player->GetStandardMessageList();
    values.Append(CMessageValue("ACTOR", m_Country.GetName()));
    values.Append(CMessageValue("CARDINAL", cardinal->GetName()));
    values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_BISH")));
    // Both keys carry the same name, so a message text can use either.
    values.Append(CMessageValue("OTHER", report.named.GetName()));
    values.Append(CMessageValue("BRIBER", report.named.GetName()));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    // Acting on it (its log line, its pop-up) is the game screen's: it opens the papacy.
    handler->DoMessage(CMessage(handler->GetMessageType(report.type), values, m_Country, nullptr, previous),
                       GetCurrentMessageIdler(), &CQRVIdler::OnMessageAction);
  }
  // Paid whether or not the bribe succeeds, and priced before the cardinal can change hands.
  briber->AddExpense(EXPENSE_BRIBES, cardinal->GetBribePrice(m_Country));
  CDefines const* defines = CDefines::AccessInstance();
  if (success)
  {
    cardinal->SetNewController(m_Country);
    briber->AddPrestige(defines->GetValue(DIPLOMACY_BRIBE_PRESTIGE));
    // Must follow the change of controller, so that the papacy is decided with the cardinal on his
    // new side.
    state.GetPapacy().DetermineController();
  }
  else
    briber->AddPrestige(defines->GetValue(DIPLOMACY_BRIBE_FAILED_PRESTIGE));
  // The screen's picture of the college is of its moment: a shown one is made again.
  if (CQRVIdler* idler = state.GetGraphicsOwner())
    idler->OnCardinalBribed();
}

CCommand* CBribeCardinalCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

void AddPapacyOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CBribeCardinalCommand());
}
