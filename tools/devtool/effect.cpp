// devtool effect FILE [--country TAG | --province ID] [--seed N] [--save FILE] [data folder]: reads the file
// as one effect block, prints its tree (each effect's class, value, marks, target, limit and
// children), starts the game of the data folder as the headless driver does, runs the block on
// a scope of the country or province (seed N, 41 when not given), prints its description on
// that scope, and prints every line of a
// country's or province's save block that the run changed, the draws the block made from the
// scope's generator and from the synchronised one. With --save the game after the run is saved
// there, for the headless driver's --load to continue.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/script/effect.h"
#include "game/script/effectleaves.h"
#include "game/script/effecttargets.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"
#include "tools/devtool/scripttree.h"
#include "tools/headless/headlessgame.h"

namespace
{
struct SEffectOptions
{
  std::string file;
  std::string country;
  int province = 0;
  int seed = CEventScope::DEFAULT_SEED;
  std::string save;
  std::string dataFolder = DevDefaultDataFolder();
};

// The save block of every country and province, one line each, by the object's name.
std::map<std::string, std::vector<std::string>> Snapshot()
{
  std::map<std::string, std::vector<std::string>> blocks;
  auto add = [&blocks](std::string const& name, CPersistent& object) {
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      object.WriteMembers(writer);
    }
    std::istringstream lines(std::string(blob.GetData(), blob.GetSize()));
    for (std::string line; std::getline(lines, line);)
      blocks[name].push_back(line);
  };
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      add(std::string("country ") + country->GetTag().GetTag(), *country);
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id))
      add("province " + std::to_string(id), *province);
  return blocks;
}

// Lines of each block that the run removed (-) or added (+).
void PrintChanges(std::map<std::string, std::vector<std::string>> const& before,
                  std::map<std::string, std::vector<std::string>> const& after)
{
  bool any = false;
  for (auto const& [name, lines] : after)
  {
    auto const found = before.find(name);
    std::multiset<std::string> removed, added(lines.begin(), lines.end());
    if (found != before.end())
    {
      for (std::string const& line : found->second)
      {
        if (auto match = added.find(line); match != added.end())
          added.erase(match);
        else
          removed.insert(line);
      }
    }
    if (removed.empty() && added.empty())
      continue;
    any = true;
    std::printf("%s:\n", name.c_str());
    for (std::string const& line : removed)
      std::printf("  - %s\n", line.c_str());
    for (std::string const& line : added)
      std::printf("  + %s\n", line.c_str());
  }
  if (!any)
    std::printf("  (nothing)\n");
}

// How many numbers the generator has given since it was seeded, up to a limit.
int DrawsSince(int seed, CSimpleRandom const& generator)
{
  constexpr int LIMIT = 100000;
  CSimpleRandom reference;
  reference.Seed(static_cast<unsigned int>(seed));
  for (int draws = 0; draws < LIMIT; ++draws)
  {
    // Four numbers in a row pin the state well enough for a report.
    CSimpleRandom a = generator, b = reference;
    bool same = true;
    for (int i = 0; i < 4 && same; ++i)
      same = a.GetInteger() == b.GetInteger();
    if (same)
      return draws;
    reference.GetInteger();
  }
  return -1;
}

bool ParseArguments(std::vector<std::string> const& arguments, SEffectOptions& options)
{
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    if (argument == "--country" && hasValue)
      options.country = arguments[++i];
    else if (argument == "--province" && hasValue)
      options.province = std::atoi(arguments[++i].c_str());
    else if (argument == "--seed" && hasValue)
      options.seed = std::atoi(arguments[++i].c_str());
    else if (argument == "--save" && hasValue)
      options.save = arguments[++i];
    else if (argument.rfind("--", 0) == 0)
      return false;
    else
      positional.push_back(argument);
  }
  if (positional.empty() || positional.size() > 2)
    return false;
  options.file = positional[0];
  if (positional.size() > 1)
    options.dataFolder = positional[1];
  return true;
}

std::unique_ptr<CEffect> ReadEffect(std::string const& path)
{
  auto effect = std::make_unique<CEffect>();
  if (!DevReadScriptFile(path, *effect))
    return nullptr;
  return effect;
}

int Run(std::vector<std::string> const& arguments)
{
  SEffectOptions options;
  if (!ParseArguments(arguments, options))
  {
    std::fprintf(stderr, "usage: devtool effect FILE [--country TAG | --province ID] [--seed N] [--save FILE] [data folder]\n");
    return 2;
  }
  std::string const path = std::filesystem::absolute(options.file).string();
  SHeadlessOptions game;
  game.dataFolder = options.dataFolder;
  CHeadlessGame headless(game);
  if (!headless.Start())
  {
    std::fprintf(stderr, "devtool effect: %s\n", headless.Error().c_str());
    return 1;
  }
  // The block is read after the rules, so policy and technology names are known.
  std::unique_ptr<CEffect> effect = ReadEffect(path);
  if (effect == nullptr)
  {
    std::fprintf(stderr, "devtool effect: cannot read %s\n", options.file.c_str());
    return 1;
  }
  std::printf("tree:\n");
  PrintEffectTree(*effect, 1);

  CEventScope scope;
  if (!options.country.empty())
  {
    scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(CString(options.country.c_str())));
    if (!scope.GetCountry().IsCountry())
    {
      std::fprintf(stderr, "devtool effect: no country %s\n", options.country.c_str());
      return 1;
    }
  }
  scope.SetProvince(options.province);
  scope.SetSeed(options.seed);
  scope.SetDate(CCurrentGameState::AccessInstance().GetDate());
  scope.ResetRandom();
  std::printf("scope: country %s province %d seed %d\n", scope.GetCountry().GetTag(), scope.GetProvince(),
              scope.GetSeed());

  auto const before = Snapshot();
  int const synchronised = CSystem::_nRandomCount;
  // The description picks what the run then picks: both start from the seed.
  std::string const description = effect->GetCompleteDesc(scope).GetStdString();
  std::printf("description:\n%s%s", description.c_str(), description.empty() || description.back() == '\n' ? "" : "\n");
  if (Snapshot() != before || CSystem::_nRandomCount != synchronised)
    std::printf("the description changed the game\n");
  scope.ResetRandom();
  // Effects run inside a command in a game; model operations they call may draw.
  CRandom::SetForBidden(false);
  effect->Execute(scope);
  CRandom::SetForBidden(true);
  std::printf("changed:\n");
  PrintChanges(before, Snapshot());
  std::printf("scope draws: %d\nsynchronised draws: %d\n", DrawsSince(scope.GetSeed(), scope.GetRandom()),
              CSystem::_nRandomCount - synchronised);
  if (!options.save.empty())
  {
    if (!headless.Save(std::filesystem::absolute(options.save).string()))
    {
      std::fprintf(stderr, "devtool effect: cannot save %s\n", options.save.c_str());
      return 1;
    }
    std::printf("saved: %s\n", options.save.c_str());
  }
  return 0;
}

DevCommand s_Effect("effect", "read an effect block, print its tree, run it on a scope and print what changed", &Run);
} // namespace
