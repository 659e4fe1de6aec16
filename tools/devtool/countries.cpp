// devtool countries [data folder]: builds the country registry of a data folder as start-up
// does (rules, graphical culture types, "countries.txt", then "country_colors.txt") and prints
// the setup lines it logs, then every tag with its map colour and its three unit colours.
// The error lines of the build go to standard error (the sample data has some on purpose: a
// definition without a graphical culture, pseudo-countries without ruler, leader and ship names); the exit status is
// 1 only when a file could not be read.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/graphicalculture.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruledatabases.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"

namespace
{
void LoadGraphicalCultures()
{
  CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(OpenRuleFile("graphicalculturetype.txt").release());
}

// "{ r g b }" in 0-255 integers.
std::string Components(CColor const& color)
{
  auto component = [](float value) { return std::to_string(static_cast<int>(value * 255.0f + 0.5f)); };
  return "{ " + component(color.GetRed()) + " " + component(color.GetGreen()) + " " + component(color.GetBlue()) + " }";
}

void PrintColours()
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  std::printf("countries: %d\n", database->GetNumberOfCountries());
  for (int i = 0; i < database->GetNumberOfCountries(); ++i)
  {
    CCountry const* country = database->FindCountry(i);
    std::printf("  %-3s %-14s map %-15s%s unit %s %s %s  look %s\n", country->GetTag().GetTag(), country->GetName().GetCharPtr(),
                Components(country->GetMapColor()).c_str(), country->IsMapColorDefined() ? "" : " (default)",
                Components(country->GetUnitColor(CCountry::UNIT_COLOR_1)).c_str(),
                Components(country->GetUnitColor(CCountry::UNIT_COLOR_2)).c_str(),
                Components(country->GetUnitColor(CCountry::UNIT_COLOR_3)).c_str(),
                country->GetGraphicalCulture() != nullptr ? country->GetGraphicalCulture()->GetKey().GetCharPtr() : "none");
  }
}

int Run(std::vector<std::string> const& arguments)
{
  DevRunOptions options;
  options.m_Usage = "[data folder]";
  options.m_bErrorsFail = false;  // the sample data's registry has errors on purpose
  CDevLogger* logger = new CDevLogger();
  return RunOverDataFolder("countries", arguments, options, logger,
                           [logger]
                           {
                             DevLoadTexts();
                             LoadRuleDataBases();
                             LoadGraphicalCultures();
                             logger->m_bSetup = true;
                             CCountryDataBase* database = CCountryDataBase::AccessInstance();
                             database->InitFromFile(OpenRuleFile("countries.txt").get());
                             database->ReadColors(OpenRuleFile("country_colors.txt").get());
                             logger->m_bSetup = false;
                             PrintColours();
                           },
                           []
                           {
                             CCountryDataBase::AccessInstance()->ReleaseCountries();
                             CCountryDataBase::UninitialiseInstance();
                             CGraphicalCultureTypeDataBase::UninitialiseInstance();
                             UnloadRuleDataBases();
                             CTextDatabase::SetInstance(nullptr);
                           });
}

DevCommand s_Countries("countries", "build the sample country registry and print its setup lines and colours", &Run);
} // namespace
