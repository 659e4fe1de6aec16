// devtool country TAG [data folder]: starts the game of a data folder as the headless driver
// does (rules, world, history up to the start date, the countries set up) and prints one
// country: its record as its save block writes it, then its global modifier by source, each
// source's name (a static modifier's key when it has no localised name) and its values; then
// the budget: taxes, production, the inflation terms, the stability cost, the sliders with
// their default research dates, and the loans; last what it knows: neighbours, allies,
// guarantors, vassals, overlord, cores, the counters of the knowledge refresh, and its relation
// and monthly progress towards each country that owns land; then the forces: limits, upkeep,
// manpower, morale, discipline, strength, capacity for war, and build costs and times; last its
// ratings and rank, the lines of its diplomatic description and the vassals it could release.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/modifierdefinition.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Returns the entries as " key=value" pairs, each with a leading space, so callers put the text
// straight after a colon. A modifier whose entries are all zero gives " (nothing)" and not an
// empty string.
std::string Values(CModifier const& modifier)
{
  std::string text;
  for (int type = 0; type < modifier.GetNumberOfEntries(); ++type)
  {
    CFixedPoint const value = modifier.GetValue(static_cast<ModifierType>(type));
    // A default CFixedPoint is zero, so entries without effect are left out of the list.
    if (value == CFixedPoint())
      continue;
    // The definition holds its keyword as a token; the lexer turns it back into the word used in
    // the script files.
    text += " " + CLexer::GetString(CModifier::GetDefinition(type)->GetKeyword()).GetStdString() + "=" +
            value.ToText().GetStdString();
  }
  return text.empty() ? " (nothing)" : text;
}

void PrintCountry(CCountry& country)
{
  std::printf("country %s %s\n", country.GetTag().GetTag(), country.GetName().GetStdString().c_str());
  // The record is written to memory first and copied to standard output afterwards, so it goes
  // through the same WriteMembers the country uses for a CWriter.
  CBlob blob;
  {
    // The inner block destroys the writer before the blob is read, so whatever the writer still
    // does on destruction is finished by then.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    country.WriteMembers(writer);
  }
  // Written by size, since a blob is a run of bytes and not a terminated string that printf could
  // take.
  std::fwrite(blob.GetData(), 1, blob.GetSize(), stdout);
  std::printf("modifier by source:\n");
  for (CModifier const* source : country.GetGlobalModifier().GetSources())
  {
    std::string name = source->GetName().GetStdString();
    // A static modifier is listed under its key in place of its name. The other sources keep their
    // name, and one with an empty name shows as "(unnamed)".
    if (CStaticModifier const* named = dynamic_cast<CStaticModifier const*>(source); named != nullptr)
      name = named->GetKey().GetStdString();
    std::printf("  %s:%s\n", name.empty() ? "(unnamed)" : name.c_str(), Values(*source).c_str());
  }
  // The same formatting applied to the global modifier itself, which lets a reader compare the
  // total with the sources listed above it.
  std::printf("total:%s\n", Values(country.GetGlobalModifier()).c_str());
  // Returns a temporary string. The c_str() pointers taken from it below stay valid until the
  // whole printf call has ended, so they must not be stored for later use.
  auto text = [](CFixedPoint value) { return value.ToText().GetStdString(); };
  CLedger const& ledger = country.GetLedger();
  std::printf("budget: yearly tax %s, direct taxes %s, estimated monthly income %s\n", text(country.GetTaxIncome()).c_str(),
              text(country.GetDirectTaxes()).c_str(), text(country.GetEstimatedMonthlyIncome()).c_str());
  std::printf("production last month %s, gold %s, manufactories %s, efficiency %s\n",
              text(ledger.GetLastMonthsIncome(INCOME_PRODUCTION)).c_str(), text(ledger.GetLastMonthsIncome(INCOME_GOLD)).c_str(),
              text(ledger.GetLastMonthsIncome(INCOME_MANUFACTORY)).c_str(), text(country.GetProductionEfficiency()).c_str());
  std::printf("inflation %s: budget %s, gold %s, reduction %s\n", text(country.GetInflation()).c_str(),
              text(country.GetInflationFromBudget()).c_str(), text(country.GetInflationFromGold()).c_str(),
              text(country.GetInflationReduction()).c_str());
  std::printf("stability %s, investment %s, cost %s\n", text(country.GetStability()).c_str(),
              text(country.GetCurrentStabilityInvestment()).c_str(), text(country.GetStabilityCost()).c_str());
  // One output line is built from several printf calls; the optional parts follow the share and
  // level, and the newline comes last.
  for (CDistributionSetting* slider : country.GetDistribution())
  {
    std::printf("slider %s share %s level %d%s", slider->GetTag().GetStdString().c_str(), text(slider->GetValue()).c_str(),
                slider->GetLevel(), slider->IsMaxed() ? " maxed" : "");
    // A negative progress means there is none to show. Zero passes the test and is still printed.
    if (slider->GetProgress() >= CFixedPoint())
      std::printf(" progress %s", text(slider->GetProgress()).c_str());
    // A research date is asked for only when the slider has a technology table and has not reached
    // its maximum, so other sliders end without an "eta".
    if (slider->GetTechnologyTable() != nullptr && !slider->IsMaxed())
      std::printf(" eta %s", slider->GetDefaultETA().GetQrvString().GetStdString().c_str());
    std::printf("\n");
  }
  // The summary line appears even when there are no loans; the loop after it then adds nothing.
  // "%%" prints a single percent sign.
  std::printf("loans %d (bank interest %d%%, size %d)\n", country.GetLoans().GetSize(), country.GetBankLoanInterest(),
              country.GetLoanSize());
  for (CLoan* loan : country.GetLoans())
    std::printf("loan from %s: %d at %d%% due %s\n", loan->GetLender().GetTag(), loan->GetAmount(), loan->GetInterest(),
                loan->GetExpiryDate().GetQrvString().GetStdString().c_str());
}

// Joins the tags with a space before each: AAA and BBB give " AAA BBB", and an empty list gives "
// (none)". The callers' formats have no space after the colon for this reason.
std::string Tags(CList<CCountryTag> const& tags)
{
  std::string text;
  for (CCountryTag const& tag : tags)
    text += std::string(" ") + tag.GetTag();
  return text.empty() ? " (none)" : text;
}

void PrintKnowledge(CCountry& country)
{
  std::printf("neighbours:%s\n", Tags(country.GetNeighbours()).c_str());
  std::printf("allies:%s\n", Tags(country.GetAllies()).c_str());
  std::printf("guarantors:%s\n", Tags(country.GetGuarantees()).c_str());
  // The three notes are tested separately, so a country can show several at once, such as ",
  // vassal, at war".
  std::printf("overlord %s%s%s%s\n", country.GetOverlord().GetTag(), country.IsVassal() ? ", vassal" : "",
              country.IsLesserInUnion() ? ", lesser in union" : "", country.IsAtWar() ? ", at war" : "");
  std::string cores;
  for (int id : country.GetCoreProvinces())
    cores.append(" ").append(std::to_string(id));
  std::printf("cores:%s\n", cores.empty() ? " (none)" : cores.c_str());
  // Every placeholder is %d, so the compiler cannot notice two arguments in the wrong order. When
  // adding or moving a counter, change the label and the argument at the same position.
  std::printf("counters: cities %d, controlled cities %d, colonies %d, overseas %d, revolts %d, ports %d of %d, "
              "war worth %d, manufactories %d, mercenaries %d, allies %d, vassals %d, unions %d, royal marriages %d, "
              "trade agreements %d, embargoes %d\n",
              country.GetNumOfCities(), country.GetNumOfControlledCities(), country.GetNumOfColonies(),
              country.GetNumOfOverseas(), country.GetNumOfRevolts(), country.GetNumOfPorts(), country.GetNumOfTotalPorts(),
              country.GetTotalWarWorth(), country.GetNumOfManufactories(), country.GetNumOfMercenaries(),
              country.GetNumOfAllies(), country.GetNumOfVassals(), country.GetNumOfUnions(),
              country.GetNumOfRoyalMarriages(), country.GetNumOfTradeAgreements(), country.GetNumOfTradeEmbargoes());
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  // Starts at 1 because index 0 is not a real country; Run rejects a tag with that index for the
  // same reason.
  for (int index = 1; index < database->GetNumberOfCountries(); ++index)
  {
    CCountry* other = database->FindCountry(index);
    // Skips the country itself and those that own no province, which keeps the list to countries
    // with land.
    if (other == nullptr || other == &country || other->GetOwnedProvinces().IsEmpty())
      continue;
    CDiplomacyStatus const* status = country.GetRelation(other->GetTag());
    // Prints the relation's value, then the monthly progress, which comes from the country and not
    // from the status object.
    std::printf("relation %s %s progress %s%s\n", other->GetTag().GetTag(), status->GetValue().ToText().GetStdString().c_str(),
                country.GetRelationProgress(other->GetTag()).ToText().GetStdString().c_str(),
                status->HasPermanentCasusBelli() ? " permanent casus belli" : "");
  }
}

// Force limits with their descriptions, upkeep at both slider ends, morale, discipline,
// strength, capacity for war, and what each kind of unit costs and takes to raise.
void PrintForces(CCountry& country)
{
  auto text = [](CFixedPoint value) { return value.ToText().GetStdString(); };
  // Turns line breaks into bars so that a description of several lines fits inside the brackets of
  // one output line: "a", newline, "b" becomes "a|b".
  auto lines = [](CString const& value) {
    std::string flat = value.GetStdString();
    for (char& c : flat)
      if (c == '\n')
        c = '|';
    return flat;
  };
  std::printf("forces: land limit %s (%s), naval limit %s (%s)\n", text(country.GetLandForceLimit()).c_str(),
              lines(country.GetLandForceLimitDescr()).c_str(), text(country.GetNavalForceLimit()).c_str(),
              lines(country.GetNavalForceLimitDescr()).c_str());
  // The upkeep figures are asked for at 0 and at 1, so "land X..Y" shows the range the maintenance
  // slider can reach.
  std::printf("men %s ships %s, upkeep land %s..%s naval %s..%s, manpower %s of %s (+%s a month)\n",
              text(country.GetTotalMen()).c_str(), text(country.GetTotalShips()).c_str(),
              text(country.GetLandMaintenance(CFixedPoint())).c_str(), text(country.GetLandMaintenance(CFixedPoint(1))).c_str(),
              text(country.GetNavalMaintenance(CFixedPoint())).c_str(),
              text(country.GetNavalMaintenance(CFixedPoint(1))).c_str(), text(country.GetManpower()).c_str(),
              text(country.GetMaxManpower()).c_str(), text(country.GetMonthlyManpower()).c_str());
  std::printf("morale land %s naval %s, discipline %s, military power %s, capacity for war %d\n",
              text(country.GetLandMorale()).c_str(), text(country.GetNavalMorale()).c_str(),
              text(country.GetDiscipline()).c_str(), text(country.GetMilitaryPower()).c_str(), country.CalcCapacityForWar());
  // Used for the unit build times and for the question whether a building is allowed; the latter
  // is asked only when there is a capital.
  CProvince* capital = country.GetCapitalLocation();
  // Relies on the unit types being numbered without gaps from 0 up to SUBUNIT_TYPE_COUNT, which is
  // itself not a type.
  for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
  {
    SubUnitType const kind = static_cast<SubUnitType>(type);
    // The cost is asked for twice: the flag false gives the ordinary price, true the hired one
    // shown in brackets. The time is in days, while buildings below are in months.
    std::printf("build %s: %s (hired %s), %d days\n", CSubUnitDefinition::GetTypeKeyword(kind),
                text(country.GetBuildCost(kind, false)).c_str(), text(country.GetBuildCost(kind, true)).c_str(),
                country.GetBuildTime(kind, capital));
  }
  // Entries that are not valid are passed over without a line.
  for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    if (building->IsValid())
      std::printf("build %s: %s, %d months%s\n", building->GetKey().GetCharPtr(), text(country.GetBuildCost(building)).c_str(),
                  country.GetBuildTimeInMonth(building),
                  capital != nullptr && country.IsBuildingAllowed(building, capital) ? ", allowed at the capital" : "");
}

// The set-up ratings with their raw values, the rank by prestige, the diplomatic description's
// lines and the countries it could release.
void PrintStanding(CCountry& country)
{
  // Each rating is followed in brackets by the raw value calculated for it, so a rating that looks
  // wrong can be checked against its source number.
  std::printf("ratings: military %d (%d), diplomacy %d (%d), economy %d (%d), difficulty %d (%d); rank %d\n",
              country.GetMilitaryRating(), country.CalcMilitaryRatingValue(), country.GetDiplomacyRating(),
              country.CalcDiplomacyRatingValue(), country.GetEconomyRating(), country.CalcEconomyRatingValue(),
              country.GetDifficultyRating(), country.CalcDifficultyRatingValue(), country.CalculateCurrentRank());
  // Holds one description line per element; an empty array prints nothing, not even a heading.
  CArray<CString> const lines = country.GetDiplomaticDescriptionArray();
  for (int i = 0; i < lines.GetSize(); ++i)
    std::printf("description: %s\n", lines[i].GetStdString().c_str());
  CList<CCountryTag> const vassals = country.GetPossibleVassals();
  std::string names;
  for (CCountryTag const& tag : vassals)
    names += std::string(" ") + tag.GetTag();
  // The closing note does not depend on the list: possible vassals can be named and still be
  // followed by ", may release none" when the country may not release them now.
  std::printf("possible vassals:%s%s\n", names.empty() ? " (none)" : names.c_str(),
              country.MayReleaseVassals() ? "" : ", may release none");
}

int Run(std::vector<std::string> const& arguments)
{
  // The tag is required and the folder optional, so one or two arguments are accepted.
  if (arguments.empty() || arguments.size() > 2)
  {
    std::fprintf(stderr, "usage: devtool country TAG [data folder]\n");
    return 2;
  }
  SHeadlessOptions options;
  options.dataFolder = arguments.size() > 1 ? arguments[1] : DevDefaultDataFolder();
  // Must live until the last print, because the country printed below belongs to the game it
  // started.
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool country: %s\n", game.Error().c_str());
    return 1;
  }
  // Asked only after the start has succeeded, since the country registry is filled by it.
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(arguments[0].c_str()));
  // Index 0 marks a tag that names no country, so it is not looked up. That case and a failed
  // lookup both give a null pointer and share one error message.
  CCountry* country = tag.GetIndex() != 0 ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool country: no country %s\n", arguments[0].c_str());
    return 1;
  }
  // The printers take references and do not test for null, so the check above has to come first.
  // Their order is the order of the report.
  PrintCountry(*country);
  PrintKnowledge(*country);
  PrintForces(*country);
  PrintStanding(*country);
  return 0;
}

DevCommand s_Country("country", "start the game and print one country's record and its modifier by source", &Run);
} // namespace
