// devtool relations [--date Y.M.D]... [data folder]: starts the game of a data folder with no
// window on each date given (the game's start date when none) and prints the relations in
// force (kind, countries, start and end date) and every status that is not neutral.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool relations [--date Y.M.D]... [data folder]\n");
  return 2;
}

std::string DateText(CQRVDate const& date)
{
  // A date that is not past the first year counts as unset and prints as a dash.
  return IsLaterThanFirstYear(date) ? date.GetQrvString().GetStdString() : std::string("-");
}

void PrintRelations()
{
  for (CRelation* relation : CCurrentGameState::AccessInstance().GetDiplomacy().GetActiveRelations())
    std::printf("  %s %s %s from %s to %s\n", CLexer::GetString(relation->GetToken()).GetCharPtr(),
                relation->GetFirst().GetTag(), relation->GetSecond().GetTag(),
                DateText(relation->GetStartDate()).c_str(), DateText(relation->GetEndDate()).c_str());
}

std::string FixedText(CFixedPoint value)
{
  // The raw value counts thousandths. The sign is written separately because integer division
  // would drop it for small negatives: -500 gives "-", 0 and 500, so "-0.500", and -1250 gives
  // "-1.250".
  int const raw = value.GetRaw();
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%03d", raw < 0 ? "-" : "", (raw < 0 ? -raw : raw) / 1000,
                (raw < 0 ? -raw : raw) % 1000);
  return text;
}

// The status's standing in words; empty when it is neutral.
std::string Standing(CDiplomacyStatus const& status)
{
  std::string words;
  // Each word brings its own leading space, so the result can follow the colon in PrintStatuses
  // directly and stays empty when nothing holds.
  auto add = [&words](bool holds, char const* word) {
    if (holds)
      words += std::string(" ") + word;
  };
  // A value of zero adds nothing, so a pair with no ties and no value counts as neutral.
  if (status.GetValue() != CFixedPoint())
    words += " value " + FixedText(status.GetValue());
  add(status.HasAlliance(), "alliance");
  add(status.HasRoyalMarriage(), "royal-marriage");
  add(status.HasTradeAgreement(), "trade-agreement");
  add(status.HasOpenMarket(), "open-market");
  add(status.IsLeadingUnion(), "leads-union");
  add(status.IsLesserInUnion(), "lesser-in-union");
  add(status.IsLeadingVassal(), "overlord");
  add(status.IsLesserInVassal(), "vassal");
  add(status.IsGuaranting(), "guarantees");
  add(status.IsGuaranteed(), "guaranteed");
  add(status.IsWarning(), "warns");
  add(status.IsWarned(), "warned");
  add(status.PaySubsidies(), "pays-subsidies");
  add(status.RecievesSubsidies(), "receives-subsidies");
  add(!status.GetCasusBellis().IsEmpty(), "casus-belli");
  add(status.HasPermanentCasusBelli(), "permanent-casus-belli");
  add(status.IsEmbargoing(), "embargo");
  add(status.HasMilitaryAccess(), "military-access");
  add(status.HasTruce(), "truce");
  return words;
}

void PrintStatuses()
{
  CGameState const& state = CCurrentGameState::AccessInstance();
  // Index 0 is the tag index that stands for no country, so the walk starts at 1; slots without a
  // country are skipped.
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country == nullptr)
      continue;
    // The statuses belong to one country and point at a target, so the words describe the country
    // left of the arrow: "overlord" means that it is the overlord of the target. A pair can appear
    // twice, once from each side.
    for (CDiplomacyStatus* status : country->GetDiplomacy())
    {
      std::string const words = Standing(*status);
      if (!words.empty())
        std::printf("  %s -> %s:%s\n", country->GetTag().GetTag(), status->GetTarget().GetTag(), words.c_str());
    }
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  std::vector<std::string> dates;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    // A trailing "--date" without a value fails here and, as it starts with "--", also below,
    // which leads to the usage text.
    if (argument == "--date" && i + 1 < arguments.size())
      dates.push_back(arguments[++i]);
    else if (argument.rfind("--", 0) != 0 && i + 1 == arguments.size())
      options.dataFolder = argument;
    else
      return Usage();
  }
  // With no date given, the default start date already in the options is used, so the loop runs
  // once.
  if (dates.empty())
    dates.push_back(options.startDate);
  for (std::string const& date : dates)
  {
    options.startDate = date;
    // The game lives inside the loop body, so it is destroyed before the next date's game is
    // built. The printing functions read the global current state and must run while it exists.
    CHeadlessGame game(options);
    // A date that cannot start ends the whole run with status 1; the output of earlier dates has
    // already been printed.
    if (!game.Start())
    {
      std::fprintf(stderr, "devtool relations: %s\n", game.Error().c_str());
      return 1;
    }
    // Prints the date the running game reports rather than the text from the command line.
    std::printf("date %s\nrelations:\n", CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr());
    PrintRelations();
    std::printf("statuses:\n");
    PrintStatuses();
  }
  return 0;
}

DevCommand s_Relations("relations", "start a data folder's game and print the relations in force and the statuses",
                       &Run);
} // namespace
