// devtool country TAG [data folder]: starts the game of a data folder as the headless driver
// does (rules, world, history up to the start date, the countries set up) and prints one
// country: its record as its save block writes it, then its global modifier by source, each
// source's name (a static modifier's key when it has no localised name) and its values.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/rules/modifierdefinition.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::string Values(CModifier const& modifier)
{
  std::string text;
  for (int type = 0; type < modifier.GetNumberOfEntries(); ++type)
  {
    CFixedPoint const value = modifier.GetValue(static_cast<ModifierType>(type));
    if (value == CFixedPoint())
      continue;
    text += " " + CLexer::GetString(CModifier::GetDefinition(type)->GetKeyword()).GetStdString() + "=" +
            value.ToText().GetStdString();
  }
  return text.empty() ? " (nothing)" : text;
}

void PrintCountry(CCountry& country)
{
  std::printf("country %s %s\n", country.GetTag().GetTag(), country.GetName().GetStdString().c_str());
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    country.WriteMembers(writer);
  }
  std::fwrite(blob.GetData(), 1, blob.GetSize(), stdout);
  std::printf("modifier by source:\n");
  for (CModifier const* source : country.GetGlobalModifier().GetSources())
  {
    std::string name = source->GetName().GetStdString();
    if (CStaticModifier const* named = dynamic_cast<CStaticModifier const*>(source); named != nullptr)
      name = named->GetKey().GetStdString();
    std::printf("  %s:%s\n", name.empty() ? "(unnamed)" : name.c_str(), Values(*source).c_str());
  }
  std::printf("total:%s\n", Values(country.GetGlobalModifier()).c_str());
}

int Run(std::vector<std::string> const& arguments)
{
  if (arguments.empty() || arguments.size() > 2)
  {
    std::fprintf(stderr, "usage: devtool country TAG [data folder]\n");
    return 2;
  }
  SHeadlessOptions options;
  options.dataFolder = arguments.size() > 1 ? arguments[1] : DevDefaultDataFolder();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool country: %s\n", game.Error().c_str());
    return 1;
  }
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(arguments[0].c_str()));
  CCountry* country = tag.GetIndex() != 0 ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool country: no country %s\n", arguments[0].c_str());
    return 1;
  }
  PrintCountry(*country);
  return 0;
}

DevCommand s_Country("country", "start the game and print one country's record and its modifier by source", &Run);
} // namespace
