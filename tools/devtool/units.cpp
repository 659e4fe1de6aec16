// devtool units [data] [--read FILE]: the unit types in index order with their values; with a
// units file (country blocks of `army` and `navy` blocks, as a saved game's country holds them)
// each unit's totals, transport capacity, morale and men, and whether writing the units back
// gives the file's bytes again.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"

namespace
{
// Lists the loaded unit types and, when a units file is given, reads that file into the loaded
// countries, prints their units and writes them back to compare the bytes. Run hands
// RunOverDataFolder two callbacks: the first loads and prints, the second takes the same data down
// again. In between, CUnitsFile turns each top-level key into a country and lets that country read
// or write its own units, so the units live in the country database and not in the file object.
// The rules must be loaded before the types are printed, and the countries before the file is
// read.
void PrintTypes()
{
  CArray<CSubUnitDefinition*> const& types = CSubUnitDataBase::AccessInstance()->GetSubUnits();
  std::printf("unit types: %d\n", types.GetSize());
  for (CSubUnitDefinition const* type : types)
    std::printf("  #%d %s %s%s%s: maneuver %d, morale %d/%d, fire %d/%d, shock %d/%d, hull %d, cannons %d, "
                "sail speed %d\n",
                type->GetIndex(), type->GetKey().GetCharPtr(), CSubUnitDefinition::GetTypeKeyword(type->GetType()),
                type->GetTechnologyGroup()->IsValid() ? ", only " : "",
                type->GetTechnologyGroup()->IsValid() ? type->GetTechnologyGroup()->GetKey().GetCharPtr() : "",
                type->GetManeuver(), type->GetOffensiveMorale(), type->GetDefensiveMorale(), type->GetOffensiveFire(),
                type->GetDefensiveFire(), type->GetOffensiveShock(), type->GetDefensiveShock(), type->GetHullSize(),
                type->GetBaseCannons(), type->GetSailSpeed());
}

// The raw number counts thousandths, so a raw 1500 prints as 1.500 under the %.3f of the callers.
double Value(CFixedPoint value)
{
  return value.GetRaw() / 1000.0;
}

// Calls itself for the armies a navy carries, one level deeper each time. The width depth * 2 pads
// an empty string: a unit at depth 1 is indented by two spaces, an army aboard it by four. A unit
// without a location shows province 0.
void PrintUnit(CUnit const& unit, int depth)
{
  std::printf("%*s%s %u \"%s\" of %s in %d: %d sub-units, strength %.3f", depth * 2, "", unit.IsArmy() ? "army" : "navy",
              unit.GetID().GetNumber(), unit.GetName().GetCharPtr(), unit.GetCountry().GetTag(),
              unit.GetLocation() != nullptr ? unit.GetLocation()->GetID() : 0, unit.GetNumSubUnits(),
              Value(unit.GetTotalStrength()));
  // Kinds the unit has none of are left out, so an army's line is not filled with zero counts for
  // ships.
  for (int kind = 0; kind < SUBUNIT_TYPE_COUNT; ++kind)
    if (unit.GetCount(static_cast<SubUnitType>(kind)) > 0)
      std::printf(", %s %d (%.3f)", CSubUnitDefinition::GetTypeKeyword(static_cast<SubUnitType>(kind)),
                  unit.GetCount(static_cast<SubUnitType>(kind)), Value(unit.GetTotal(static_cast<SubUnitType>(kind))));
  std::printf(", capacity %d, morale %.3f, %s %s\n", unit.GetTPC(), Value(unit.GetAverageMorale()),
              unit.IsArmy() ? "men" : "ships", unit.GetVisualStrength().GetCharPtr());
  if (CNavy const* navy = unit.GetNavy())
    for (CUnit const* army : navy->GetUnitsOnBoard())
      PrintUnit(*army, depth + 1);
}

// A units file: one block per country tag, each of `army` and `navy` blocks.
class CUnitsFile : public CPersistent
{
public:
  // Called for each top-level key, which is taken as a country tag. Index 0 marks an unknown tag:
  // its value must still be skipped, or the reader would go on in the middle of that block, and
  // m_bFailed makes the command fail although the other countries are read and shown.
  void ReadMember(CReader& reader, int) override
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(reader.GetKey().GetString());
    if (tag.GetIndex() == 0)
    {
      std::fprintf(stderr, "error: %s is no country\n", reader.GetKey().GetString());
      reader.SkipToken();
      m_bFailed = true;
      return;
    }
    CCountryUnits block(tag.GetCountry());
    reader.Read(block);
    m_Countries.push_back(tag.GetCountry());
  }
  // Writes the blocks in the order they were read, since any other order would change the bytes.
  void WriteMembers(CWriter& writer) override
  {
    for (CCountry* country : m_Countries)
    {
      CCountryUnits block(country);
      writer.Write(country->GetTag().GetString(), &block);
    }
  }

  // In file order, not owned. A tag that occurs twice is entered twice.
  std::vector<CCountry*> m_Countries;
  bool m_bFailed = false;

private:
  // Stands for the inside of one country block. It stores nothing itself: reading and writing go
  // straight to the country, which must outlive it.
  class CCountryUnits : public CPersistent
  {
  public:
    explicit CCountryUnits(CCountry* country) : m_pCountry(country) {}
    void ReadMember(CReader& reader, int token) override
    {
      // The country is offered the token first; what it does not take as a unit gets the base
      // class's handling.
      if (!m_pCountry->ReadUnit(reader, token))
        CPersistent::ReadMember(reader, token);
    }
    void WriteMembers(CWriter& writer) override { m_pCountry->WriteUnits(writer); }

  private:
    CCountry* m_pCountry;
  };
};

// Binary mode keeps line ends as they are, which the byte comparison in ShowUnits needs. ok tells
// only whether the file opened, so an empty file gives an empty string with ok true.
std::string ReadAll(std::string const& file, bool& ok)
{
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Prints the units of the file; false when it cannot be read.
bool ShowUnits(std::string const& file)
{
  bool ok = false;
  std::string const text = ReadAll(file, ok);
  if (!ok)
  {
    std::fprintf(stderr, "error: cannot read %s\n", file.c_str());
    return false;
  }
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  // Has its own scope, as has the writer below: the reader is gone before the units are printed,
  // and the writer before its output is compared.
  CUnitsFile units;
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), CString(file.c_str()));
    reader.ReadMembers(units);
  }
  for (CCountry* country : units.m_Countries)
  {
    std::printf("%s:\n", country->GetTag().GetTag());
    // An army aboard a ship is skipped here because PrintUnit lists it under its navy; otherwise
    // it would appear twice.
    for (CUnit const* unit : *country->GetUnits())
      if (unit->GetArmy() == nullptr || !unit->GetArmy()->IsLoaded())
        PrintUnit(*unit, 1);
  }
  CBlob out;
  {
    CWriter writer(new CMemoryFile(&out, true, FILE_TYPE_TEXT));
    writer.WriteTopLevelList(units);
  }
  // The length is passed explicitly, so the whole output is compared, even past a zero byte. On a
  // difference the written text goes to stdout, to be held against the file.
  bool const same = std::string(out.GetData(), out.GetSize()) == text;
  std::printf("written back: %s\n", same ? "identical" : "different");
  if (!same)
    std::fwrite(out.GetData(), 1, out.GetSize(), stdout);
  // A file that was read also counts as failed when the text differs or a tag was unknown.
  return same && !units.m_bFailed;
}

int Run(std::vector<std::string> const& arguments)
{
  std::vector<std::string> rest;
  std::string file;
  bool bad = false;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    // A --read with no file after it falls through to the last branch and is bad, as is any other
    // argument that starts with a dash.
    if (arguments[i] == "--read" && i + 1 < arguments.size())
      file = arguments[++i];
    else if (!arguments[i].empty() && arguments[i][0] != '-')
      rest.push_back(arguments[i]);
    else
      bad = true;
  }
  DevRunOptions options;
  options.m_Usage = "[data folder] [--read FILE]";
  // The countries file's own complaints say nothing about units.
  options.m_bErrorsFail = false;
  // One argument against a limit of zero: resize(1) makes sure there is exactly one, even when
  // rest was empty.
  if (bad)
    options.m_nMaxArguments = 0, rest.resize(1);
  bool failed = false;
  // Declared outside the callbacks because the first one fills it and the second destroys it.
  // Without a units file it stays null and the reset does nothing.
  std::unique_ptr<CMap> map;
  int const status = RunOverDataFolder(
      "units", rest, options, nullptr,
      [&] {
        LoadRuleDataBases();
        PrintTypes();
        if (file.empty())
          return;
        // ReadMember looks its tags up among these countries, and the provinces are handed to the
        // game state before any unit is read.
        DevLoadCountries();
        map = CMap::CreateFromFile((DevDataFolder(rest) + "/map").c_str(), true);
        CCurrentGameState::AccessInstance().AssignProvincesFromMap(map->GetProvinces());
        failed = !ShowUnits(file);
      },
      [&] {
        // Taken down against the order of loading: the countries are cleared while the map and the
        // rules still exist, then the state gives up its province pointers before the map goes,
        // and the rules go last.
        CCountryDataBase* countries = CCountryDataBase::AccessInstance();
        for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
          if (CCountry* country = countries->FindCountry(index))
            country->Clear();
        CCurrentGameState::AccessInstance().AssignProvincesFromMap(CArray<CProvince*>());
        map.reset();
        countries->ReleaseCountries();
        CCountryDataBase::UninitialiseInstance();
        UnloadRuleDataBases();
      });
  // A status from RunOverDataFolder comes first; a failed units file turns only a 0 into 1.
  return status != 0 ? status : (failed ? 1 : 0);
}

DevCommand s_Units("units", "the unit types; with --read FILE the units of a units file, written back", &Run);
} // namespace
