// devtool trade [data folder] [--days N] [--script F] [--load F]: starts the game of a data folder
// (N days played) and prints every centre of trade (seat, members, value, stagnation, total level
// and each country's entry) and, per country with land and per centre, how far its merchant
// travels from the capital (the effective distance), what sending him would cost, how long he
// travels, his chance of a place, and why he may not go.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Status 2 marks a wrong command line, as opposed to 1 for a game that does not start.
int Usage()
{
  std::fprintf(stderr, "usage: devtool trade [data folder] [--days N] [--script FILE] [--load FILE]\n");
  return 2;
}

bool IsNumber(std::string const& text)
{
  // Accepts digits only: an empty text, a sign or a blank fails, so "--days -5" ends in the usage
  // message.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Prints the centre's totals, its member provinces, then one line for each country's record.
void PrintCenter(CCenterOfTrade const& center)
{
  CProvince const* seat = center.GetLocation();
  std::printf("cot %d %s value %s stagnation %s level %d\n", seat->GetID(), seat->GetName().GetCharPtr(),
              center.GetTotalValue().ToText().GetCharPtr(), center.GetStagnation().ToText().GetCharPtr(),
              center.GetTotalLevel());
  std::printf("  members %d:", center.GetProvinces().GetSize());
  for (CProvince const* member : center.GetProvinces())
    std::printf(" %d", member->GetID());
  std::printf("\n");
  for (auto const& [index, record] : center.GetMerchants())
  {
    CCoTMerchant const* merchant = &record;
    // Records that would not be written to a save are left out, which keeps countries with nothing
    // to record here off the list.
    if (!merchant->NeedsSaving())
      continue;
    std::printf("  %s level %d value %s priority %d enroute", merchant->GetCountry().GetTag(), merchant->GetLevel(),
                merchant->GetValue().ToText().GetCharPtr(), merchant->GetPriority());
    // One date is printed for each merchant still on his way, so the line may end without any.
    for (CCoTEnroute const* enroute : merchant->GetEnroutes())
      std::printf(" %s", enroute->GetDate().GetQrvString().GetCharPtr());
    std::printf("\n");
  }
}

// Every centre is listed, including those the country may not send to, so that the terms can be
// compared.
void PrintCountry(CCountry& country, CList<CCenterOfTrade*> const& centers)
{
  std::printf("%s merchants %s treasury %s monopolies %d placed %d cots %d\n", country.GetTag().GetTag(),
              country.GetAmountOfEnvoys(ENVOY_MERCHANT).ToText().GetCharPtr(), country.GetTreasury().ToText().GetCharPtr(),
              country.GetNumOfMonopolies(), country.GetNumOfPlacedMerchants(), country.GetNumOfCots());
  for (CCenterOfTrade* center : centers)
  {
    // The reason may be empty; the colon is then left out too. It is asked for separately from
    // CanPlaceMerchant(), which decides between "may send" and "may not send".
    CString const reason = country.GetNoMerchantReason(center);
    std::printf("  %d distance %s cost %s days %d chance %d %s%s\n", center->GetLocation()->GetID(),
                CString(country.GetEffectiveDistanceFromCapital(center->GetLocation()), 1).GetCharPtr(),
                country.GetMerchantCost(center).ToText().GetCharPtr(), country.GetMerchantTime(center),
                country.GetPlacementChance(center), country.CanPlaceMerchant(center) ? "may send" : "may not send",
                reason.IsEmpty() ? "" : (CString(": ") + reason).GetCharPtr());
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  // This default holds unless the first argument is a folder. A folder in a later place is
  // refused.
  options.dataFolder = DevDefaultDataFolder();
  int days = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    // An option lacking its value fails this test and matches no later branch, so it reaches
    // Usage(). The ++i steps over the value, which would otherwise be read as an argument itself.
    if (argument == "--days" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--script" && i + 1 < arguments.size())
      options.script = arguments[++i];
    else if (argument == "--load" && i + 1 < arguments.size())
      options.load = arguments[++i];
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  // The game must have started before the state is read below, and it stays alive until Run
  // returns.
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool trade: %s\n", game.Error().c_str());
    return 1;
  }
  // Without --days this plays 0 days, and the output shows the game as started or loaded.
  game.RunDays(days);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CTradeManagement const& trade = state.GetTradeManagement();
  std::printf("date %s centres %d needed %d stagnated %d\n", state.GetDate().GetQrvString().GetCharPtr(),
              trade.GetCenters().GetSize(), trade.GetCentersNeeded(), trade.GetStagnated().GetSize());
  for (CCenterOfTrade const* center : trade.GetCenters())
    PrintCenter(*center);
  // Index 0 is passed over because it stands for no country. Empty places and countries without
  // provinces are skipped as well.
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index); country != nullptr && !country->GetOwnedProvinces().IsEmpty())
      PrintCountry(*country, trade.GetCenters());
  return 0;
}

// Connects the command name with Run, which nothing else here calls.
DevCommand s_Trade("trade", "start a data folder's game and print the centres of trade and each country's merchant terms",
                   &Run);
} // namespace
