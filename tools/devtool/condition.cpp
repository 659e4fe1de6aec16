// devtool condition FILE [--country TAG | --province ID] [data folder]: reads the file as one
// condition block, prints its tree (each condition's class, value, marks and target), starts
// the game of the data folder as the headless driver does, asks the block in a scope of the
// country or province (with a province alone, its owner is the scope's country), and prints the
// result, the tooltip lines in the data's localisation (markers shown as [met] / [unmet]) and
// the draws asking made.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/script/trigger.h"
#include "game/state/gamestate.h"
#include "engine/foundation/textdatabase.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"
#include "tools/headless/headlessgame.h"

namespace
{
struct SConditionOptions
{
  std::string file;
  std::string country;
  // Zero stands for "no province given", as an empty country string does for the country, so
  // "--province 0" acts like leaving the option out.
  int province = 0;
  std::string dataFolder = DevDefaultDataFolder();
};

std::string ClassName(std::type_info const& type)
{
  int status = 0;
  // With a null output buffer __cxa_demangle returns memory from malloc, so the text is copied
  // into a string before it is freed. On failure the pointer is null, the raw type name is used,
  // and free(nullptr) does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string Describe(CTrigger const& condition)
{
  // typeid on a reference gives the object's own derived class, not CTrigger.
  std::string text = ClassName(typeid(condition));
  // The first value class that matches ends the chain, so at most one value is printed: a
  // CIntTrigger holding 3 adds " value=3". A condition of none of these classes shows its class
  // name without a value.
  if (auto const* value = dynamic_cast<CValueTrigger const*>(&condition))
    text += " value=" + value->GetValue().ToText().GetStdString();
  else if (auto const* whole = dynamic_cast<CIntTrigger const*>(&condition))
    text += " value=" + std::to_string(whole->GetValue());
  else if (auto const* flag = dynamic_cast<CBoolTrigger const*>(&condition))
    text += flag->GetValue() ? " value=yes" : " value=no";
  else if (auto const* words = dynamic_cast<CStringTrigger const*>(&condition))
    text += " value=\"" + words->GetValue().GetStdString() + "\"";
  else if (auto const* tag = dynamic_cast<CTagTrigger const*>(&condition))
    text += std::string(" value=") + tag->GetTag().GetTag();
  if (condition.IsThis())
    text += " [this]";
  if (condition.IsFrom())
    text += " [from]";
  // Tested apart from the value chain, because a condition may have both a value and a target.
  if (auto const* context = dynamic_cast<CContextTrigger const*>(&condition))
  {
    // The token's text is copied by its length, so the copy does not rest on a terminator.
    CToken const& key = context->GetTarget().GetToken();
    text += " target=" + std::string(key.GetString(), static_cast<std::size_t>(key.GetLength()));
  }
  return text;
}

void PrintTree(CTrigger const& condition, int depth)
{
  // Only children are printed, so the enclosing block that Run passes in gets no line of its own.
  for (CTrigger const* child : condition)
  {
    // "%*s" pads an empty string to the given width: depth 1 indents by two spaces, depth 2 by
    // four.
    std::printf("%*s%s\n", depth * 2, "", Describe(*child).c_str());
    PrintTree(*child, depth + 1);
  }
}

// The lines with the colour-coded markers spelled out.
std::string Readable(std::string text)
{
  // Each search resumes after the inserted word, so replaced text is not scanned again. The
  // markers hold the colour code as the single byte 0xA7, which must match the encoding of the
  // tooltip text.
  for (auto const& [marker, word] : {std::pair<std::string, std::string>{"(\xA7G*\xA7W)", "[met] "},
                                     std::pair<std::string, std::string>{"(\xA7R*\xA7W)", "[unmet] "}})
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + word.size()))
      text.replace(at, marker.size(), word);
  return text;
}

bool ParseArguments(std::vector<std::string> const& arguments, SConditionOptions& options)
{
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    // An option in last place has no value and falls through to the "--" test, so "FILE --country"
    // is rejected instead of reading past the end of the list.
    bool const hasValue = i + 1 < arguments.size();
    if (argument == "--country" && hasValue)
      options.country = arguments[++i];
    else if (argument == "--province" && hasValue)
      options.province = std::atoi(arguments[++i].c_str());
    else if (argument.rfind("--", 0) == 0)
      return false;
    else
      positional.push_back(argument);
  }
  // One positional argument is the file, a second is the data folder; none or three fail the
  // parse.
  if (positional.empty() || positional.size() > 2)
    return false;
  options.file = positional[0];
  if (positional.size() > 1)
    options.dataFolder = positional[1];
  return true;
}

std::unique_ptr<CAndTrigger> ReadCondition(std::string const& path)
{
  auto condition = std::make_unique<CAndTrigger>();
  if (!DevReadScriptFile(path, *condition))
    return nullptr;
  return condition;
}

int Run(std::vector<std::string> const& arguments)
{
  SConditionOptions options;
  if (!ParseArguments(arguments, options))
  {
    std::fprintf(stderr, "usage: devtool condition FILE [--country TAG | --province ID] [data folder]\n");
    return 2;
  }
  // Resolved before the game starts, so the file stays the same one whatever start-up does to the
  // working directory.
  std::string const path = std::filesystem::absolute(options.file).string();
  SHeadlessOptions game;
  game.dataFolder = options.dataFolder;
  // Declared before the condition and the scope, so it is destroyed after them.
  CHeadlessGame headless(game);
  if (!headless.Start())
  {
    std::fprintf(stderr, "devtool condition: %s\n", headless.Error().c_str());
    return 1;
  }
  // The lines in the data's localisation.
  DevLoadTexts();
  // Read after the rules and the countries, so that rule names and tags are known as keys.
  std::unique_ptr<CAndTrigger> condition = ReadCondition(path);
  if (condition == nullptr)
  {
    std::fprintf(stderr, "devtool condition: cannot read %s\n", options.file.c_str());
    return 1;
  }
  std::printf("tree:\n");
  PrintTree(*condition, 1);

  CEventScope scope;
  // A named country takes precedence over the province's owner, but the province is set in either
  // case. With both options the scope may therefore pair a country with a province it does not
  // own.
  if (!options.country.empty())
  {
    scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(CString(options.country.c_str())));
    if (!scope.GetCountry().IsCountry())
    {
      std::fprintf(stderr, "devtool condition: no country %s\n", options.country.c_str());
      return 1;
    }
  }
  else if (options.province != 0)
    scope.SetCountry(CScriptWorld::GetOwner(options.province));
  scope.SetProvince(options.province);
  scope.SetDate(CCurrentGameState::AccessInstance().GetDate());
  std::printf("scope: country %s province %d\n", scope.GetCountry().GetTag(), scope.GetProvince());

  // Taken before both the evaluation and the tooltip, so the difference printed at the end covers
  // the two together: a counter going from 120 to 123 prints 3.
  int const synchronised = CSystem::_nRandomCount;
  bool const holds = condition->Evaluate(scope);
  std::string const lines = condition->BuildToolTip(scope, false, 0).GetStdString();
  std::printf("result: %s\ntooltip:\n", holds ? "holds" : "fails");
  // The tooltip is one string with line breaks; splitting it lets each line be indented under the
  // heading.
  std::istringstream stream(Readable(lines));
  for (std::string line; std::getline(stream, line);)
    std::printf("  %s\n", line.c_str());
  std::printf("synchronised draws: %d\n", CSystem::_nRandomCount - synchronised);
  CTextDatabase::SetInstance(nullptr);
  return 0;
}

DevCommand s_Condition("condition", "read a condition block, print its tree, ask it in a scope and print its tooltip",
                       &Run);
} // namespace
