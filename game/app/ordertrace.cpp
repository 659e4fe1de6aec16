/*
 * Prints one line on standard output for each stage of each command the session reports, apart
 * from daily ticks. TraceOrders installs or removes WriteStage as the session's stage hook.
 * WriteStage then gets the stage's name and the command, writes both, and tries the command
 * against one order class after another, appending the fields of those it matches. The fields of a
 * peace request go through WritePeaceTerms. Nothing is kept between calls, and apart from the
 * speed, which is read from the current game state, the values come from the command itself.
 */
#include "game/app/ordertrace.h"

#include <cstdio>
#include <string>

#include "engine/foundation/id.h"
#include "engine/foundation/lexer.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/country/leader.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/building.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/spies.h"
#include "game/script/eventoptioncommand.h"
#include "game/state/colonyorders.h"
#include "game/state/constructionorders.h"
#include "game/state/countryorders.h"
#include "game/state/courtorders.h"
#include "game/state/papacyorders.h"
#include "game/state/realmorders.h"
#include "game/state/spyorders.h"
#include "game/state/tradeorders.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "game/state/statecraftorders.h"
#include "game/state/timercommands.h"

namespace
{
// A peace request's terms: the flags and gold, then each list ("-" when empty).
void WritePeaceTerms(CPeaceOffer const& terms)
{
  // The six fields are written whatever their values, flags as 0 or 1, so they hold the same
  // places in every peace request. A demand for 50 gold and nothing else starts " demand 1 annex 0
  // gold 50 religion 0 vassal 0 union 0".
  std::printf(" demand %d annex %d gold %d religion %d vassal %d union %d", terms.IsDemanding() ? 1 : 0,
              terms.IsAnnex() ? 1 : 0, terms.GetGold(), terms.GetForceReligiousConversion() ? 1 : 0,
              terms.GetBecomeVassal() ? 1 : 0, terms.GetUnion() ? 1 : 0);
  // Writes a label and then the provinces' ids, so a list holding 12 and 34 under "cores" gives "
  // cores 12 34". Each entry is dereferenced, so the list must hold no null pointers.
  auto provinces = [](char const* name, CList<CProvince*> const& list) {
    std::printf(" %s", name);
    for (CProvince const* province : list)
      std::printf(" %d", province->GetID());
    // The dash gives an empty list a value of its own; without it the next label would follow this
    // one directly.
    if (list.IsEmpty())
      std::printf(" -");
  };
  // The same layout for countries, with tags in place of ids.
  auto countries = [](char const* name, CCountryList const& list) {
    std::printf(" %s", name);
    for (CCountryTag const& tag : list)
      std::printf(" %s", tag.GetTag());
    if (list.IsEmpty())
      std::printf(" -");
  };
  // Each list has its own label and the order is fixed. With one province and three empty lists
  // the line ends " provinces 12 cores - vassals - nations -".
  provinces("provinces", terms.GetProvinces());
  provinces("cores", terms.GetCoreClaims());
  countries("vassals", terms.GetVassalsToCancel());
  countries("nations", terms.GetCountriesToRelease());
}

// The stage hook. Most tests below are separate ifs and not one chain, so a command that matches
// several classes, such as a base order and a class derived from it, gets the fields of each, in
// the order of the code. A command that matches none still gets its stage and keyword. Fields for
// a new order belong before the closing newline, and moving a block changes the order of fields in
// the output.
void WriteStage(char const* stage, CCommand& command)
{
  // This has to come before the first printf, as a return further down would leave a line without
  // its end.
  if (dynamic_cast<CDailyTickCommand*>(&command) != nullptr)
    return;
  // The keyword is the lexer's text for the command's token. A token without text is written as
  // its number, so the second word of the line is not left blank.
  CString keyword = CLexer::GetString(static_cast<int>(command.GetTokenType()));
  if (keyword.IsEmpty())
    keyword = CString(static_cast<int>(command.GetTokenType()));
  // No newline yet: all that follows is appended to this line.
  std::printf("%s %s", stage, keyword.GetCharPtr());
  if (auto* order = dynamic_cast<CUnitOrder*>(&command))
    std::printf(" unit %u", order->GetUnitRef().GetID().GetNumber());
  // A split names its country, province, new id and kind; a rename its name; a leader's
  // order its unit and leader.
  if (auto* create = dynamic_cast<CCreateUnitCommand*>(&command))
    std::printf(" %s province %d id %u navy %d%s", create->GetCountry().GetTag(), create->GetProvince(),
                create->GetNewID().GetNumber(), create->IsNavy() ? 1 : 0, create->IsClientOnly() ? " client_only" : "");
  // The quotes hold a name with spaces together as one field. The name is passed as an argument
  // and not as the format, so a percent sign in it is printed as it stands.
  if (auto* rename = dynamic_cast<CRenameUnitCommand*>(&command))
    std::printf(" name \"%s\"", rename->GetName().GetCharPtr());
  // A regiment's or ship's order names it; a transfer its destination, a rename the name.
  if (auto* order = dynamic_cast<CSubUnitOrder*>(&command))
    std::printf(" subunit %u", order->GetSubUnitRef().GetID().GetNumber());
  if (auto* transfer = dynamic_cast<CTransferSubUnitCommand*>(&command))
    std::printf(" unit %u", transfer->GetTargetID().GetNumber());
  if (auto* rename = dynamic_cast<CRenameSubUnitCommand*>(&command))
    std::printf(" name \"%s\"", rename->GetName().GetCharPtr());
  if (auto* assign = dynamic_cast<CAssignLeaderCommand*>(&command))
  {
    std::printf(" unit %u", assign->GetUnitRef().GetID().GetNumber());
    // The test is on the leader the reference leads to, not on its id, so "none" is written
    // whenever GetPtr gives null.
    if (assign->GetLeaderRef().GetPtr() == nullptr)
      std::printf(" leader none");
    else
      std::printf(" leader %u", assign->GetLeaderRef().GetID().GetNumber());
  }
  if (auto* move = dynamic_cast<CMoveOrderCommand*>(&command))
    std::printf(" province %d", move->GetTarget());
  // A diplomatic action tells its kind, its answer and its countries.
  if (auto* diplomacy = dynamic_cast<CDiplomaticActionCommand*>(&command); diplomacy != nullptr && diplomacy->GetAction())
  {
    CDiplomaticAction const& action = *diplomacy->GetAction();
    // The keyword's characters are used within the same full expression that fetches them, so even
    // a temporary string lives until printf returns. Keeping only the pointer for a later
    // statement would not be sure of that.
    std::printf(" %s type %d %s %s", CLexer::GetString(action.GetToken()).GetCharPtr(), action.GetType(),
                action.GetActor().GetTag(), action.GetRecipient().GetTag());
    // A sale, a loan offer and a grant tell their terms, a peace offer its terms.
    if (auto const* sale = dynamic_cast<CSellProvince const*>(&action))
      std::printf(" price %d province %d", sale->GetPrice(), sale->GetProvince());
    if (auto const* loan = dynamic_cast<COfferLoan const*>(&action))
      std::printf(" amount %d interest %d duration %d", loan->GetAmount(), loan->GetIntrest(), loan->GetDuration());
    if (auto const* subsidy = dynamic_cast<CWarSubsidy const*>(&action))
      std::printf(" amount %d duration %d", subsidy->GetAmount(), subsidy->GetDuration());
    if (auto const* peace = dynamic_cast<CRequestPeaceAction const*>(&action))
      WritePeaceTerms(peace->GetPeaceTerms());
  }
  // A spy names its country, its action and the province.
  if (auto* spy = dynamic_cast<CSpyCommand*>(&command))
    std::printf(" %s %s province %d", spy->GetActingCountry().GetTag(),
                spy->GetAction() != nullptr ? spy->GetAction()->GetKey().GetCharPtr() : "none", spy->GetTargetId());
  // A recruit tells its type, its province and its mercenary offer.
  if (auto* build = dynamic_cast<CConstructUnitCommand*>(&command); build != nullptr && build->GetType() != nullptr)
    std::printf(" %s province %d mercenary %d", build->GetType()->GetKey().GetCharPtr(), build->GetProvinceId(),
                build->GetMercenaryProvince());
  // A cancelled recruit tells its type, its province and its place among the province's.
  if (auto* cancel = dynamic_cast<CCancelUnitConstructionCommand*>(&command); cancel != nullptr && cancel->GetType() != nullptr)
    std::printf(" %s province %d count %d", cancel->GetType()->GetKey().GetCharPtr(), cancel->GetProvinceId(),
                cancel->GetPosition());
  // The province orders name their country, then the province.
  auto* country = dynamic_cast<CCountryOrder*>(&command);
  // Relies on the cast above: a command that is not a country order leaves country null, and "---"
  // takes the place of the tag, so the province stays in the same position on the line.
  auto province = [country](int id) {
    std::printf(" %s province %d", country != nullptr ? country->GetActingCountry().GetTag() : "---", id);
  };
  // Unlike the tests around it this is a chain, so at most one branch writes a province. The
  // building branch does not use the helper: it writes the province and the building's key, with
  // no country tag.
  if (auto* envoy = dynamic_cast<CEnvoyOrder*>(&command))
    province(envoy->GetProvinceId());
  else if (auto* trade = dynamic_cast<CTradeOrder*>(&command))
  {
    province(trade->GetProvinceId());
    // Nested in the trade branch, so the priority always follows the country and province just
    // written.
    if (auto* priority = dynamic_cast<CChangePriorityInCotCommand*>(&command))
      std::printf(" priority %d", priority->GetPriority());
  }
  else if (auto* discover = dynamic_cast<CDiscoverCommand*>(&command))
    province(discover->GetProvinceId());
  else if (auto* capital = dynamic_cast<CMoveCapitalCommand*>(&command))
    province(capital->GetProvinceId());
  else if (auto* building = dynamic_cast<CConstructBuildingCommand*>(&command))
    std::printf(" province %d %s", building->GetProvinceId(),
                building->GetBuilding() != nullptr ? building->GetBuilding()->GetKey().GetCharPtr() : "none");
  // A release names the vassal, then the overlord who acts; a leader order its country, then its kind.
  if (auto* release = dynamic_cast<CCreateVassalCommand*>(&command))
    std::printf(" from %s to %s", release->GetVassal().GetTag(), release->GetActingCountry().GetTag());
  if (auto* leader = dynamic_cast<CLeaderOrder*>(&command))
    std::printf(" %s type %d", leader->GetActingCountry().GetTag(), static_cast<int>(leader->GetLeaderType()));
  // An advisor order its country, the seat and the advisor's id (none for a dismissal).
  if (auto* court = dynamic_cast<CChangeAdvisorCommand*>(&command))
  {
    std::printf(" %s index %d", court->GetActingCountry().GetTag(), court->GetIndex());
    // The advisor field is left out altogether for NOID, so such a line ends after the index.
    if (!(court->GetAdvisorRef().GetID() == NOID))
      std::printf(" advisor %u", court->GetAdvisorRef().GetID().GetNumber());
  }
  // The budget orders name their country, then the shares, the category or the loan.
  if (auto* investment = dynamic_cast<CChangeInvestmentCommand*>(&command))
  {
    std::printf(" %s shares", investment->GetActingCountry().GetTag());
    // The shares are written in list order without names or a count, so a reader must know what
    // each position means. Three decimals are kept: 0.25 is written as 0.250.
    for (int i = 0; i < investment->GetShares().GetSize(); ++i)
      std::printf(" %.3f", static_cast<double>(investment->GetShares()[i].Get()));
  }
  if (auto* maintenance = dynamic_cast<CChangeMaintenanceCommand*>(&command))
    std::printf(" %s land %.3f naval %.3f", maintenance->GetActingCountry().GetTag(),
                static_cast<double>(maintenance->GetLand().Get()), static_cast<double>(maintenance->GetNaval().Get()));
  if (auto* preferred = dynamic_cast<CChangePreferedUnit*>(&command))
    std::printf(" %s %s", preferred->GetActingCountry().GetTag(),
                preferred->GetType() != nullptr ? preferred->GetType()->GetKey().GetCharPtr() : "none");
  if (auto* boost = dynamic_cast<CBoostCommand*>(&command))
    std::printf(" %s tag %s", boost->GetActingCountry().GetTag(), boost->GetSliderTag().GetCharPtr());
  if (auto* loan = dynamic_cast<CTakeBankLoanCommand*>(&command))
    std::printf(" %s loan %u", loan->GetActingCountry().GetTag(), loan->GetLoanID().GetNumber());
  if (auto* taxes = dynamic_cast<CTakeWartaxesCommand*>(&command))
    std::printf(" %s", taxes->GetActingCountry().GetTag());
  // The realm orders name their country, then the slot and idea, the positions or the form.
  if (auto* idea = dynamic_cast<CChangeIdea*>(&command))
    std::printf(" %s value %d idea %s", idea->GetActingCountry().GetTag(), idea->GetSlot(),
                idea->GetIdea() != nullptr ? idea->GetIdea()->GetKey().GetCharPtr() : "none");
  if (auto* policies = dynamic_cast<CChangePolicies*>(&command))
  {
    std::printf(" %s data", policies->GetActingCountry().GetTag());
    // As many numbers follow "data" as there are positions, in index order.
    for (int i = 0; i < policies->GetPositions().GetSize(); ++i)
      std::printf(" %d", policies->GetPositions()[i]);
  }
  if (auto* form = dynamic_cast<CChangeFoG*>(&command))
    std::printf(" %s government %s", form->GetActingCountry().GetTag(),
                form->GetGovernment() != nullptr ? form->GetGovernment()->GetKey().GetCharPtr() : "none");
  // The religion orders and the bribe, in their saved form's order.
  if (auto* tolerance = dynamic_cast<CChangeTolerance*>(&command))
  {
    std::printf(" %s data", tolerance->GetActingCountry().GetTag());
    for (int i = 0; i < tolerance->GetValues().GetSize(); ++i)
      std::printf(" %.3f", static_cast<double>(tolerance->GetValues()[i].Get()));
  }
  if (auto* convert = dynamic_cast<CConvert*>(&command))
    std::printf(" %s religion %s", convert->GetActingCountry().GetTag(),
                convert->GetReligion() != nullptr ? convert->GetReligion()->GetKey().GetCharPtr() : "none");
  if (auto* claim = dynamic_cast<CClaimDefender*>(&command))
    std::printf(" %s", claim->GetActingCountry().GetTag());
  if (auto* bribe = dynamic_cast<CBribeCardinalCommand*>(&command))
    std::printf(" %s cardinal %u", bribe->GetActingCountry().GetTag(), bribe->GetCardinalID().GetNumber());
  // This is the option's number, not its text.
  if (auto* choice = dynamic_cast<CSelectEventOptionCommand*>(&command))
    std::printf(" option %d", choice->GetOption());
  // A speed order tells the speed it left.
  if (dynamic_cast<CGameSpeedCommand*>(&command) != nullptr && std::string(stage) == "execute")
    std::printf(" speed %d", CCurrentGameState::AccessInstance().GetGamespeed());
  // Ends the line for every command that got past the daily tick test, whichever fields were
  // added.
  std::printf("\n");
  // Output to a file or pipe is usually held in a buffer; flushing after each line means that the
  // orders traced before a crash are already written out.
  std::fflush(stdout);
}
} // namespace

// Switches the trace on or off. Calling it twice with the same value changes nothing further,
// since the hook is a plain function with no state to set up or free.
void TraceOrders(bool on)
{
  // A null hook is how the trace is turned off.
  SetCommandStageTrace(on ? &WriteStage : nullptr);
}
