// Armies and navies in the saved form: 3,000 units of 10 sub-units each (armies in the land
// provinces, navies at sea) written as the countries' unit blocks, and read back from that
// text. Target: each under 30 ms. Prints the synchronised generator's draw count and the state
// digest (which folds the countries' blocks, units included).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/frame/platformsystem.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"

#ifndef UNITS_BENCH_MAP_FOLDER
// A build may define its own folder; this default is relative to the working directory.
#define UNITS_BENCH_MAP_FOLDER "data/map"
#endif

namespace
{
constexpr int UNITS = 3000;
constexpr int SUB_UNITS = 10;
// These have to be the countries that World() declares in its text. MakeUnits picks both the
// country and the kind of unit by i % 3, so AAA and BBB get 1,000 armies each and CCC gets 1,000
// navies.
char const* const TAGS[] = {"AAA", "BBB", "CCC"};

// Overriding one Log hides the base class's other overloads; the using line keeps them callable.
class CQuietLogger : public CLogger
{
public:
  using CLogger::Log;
  void Log(int, CString const&, int, CString const&) override {}
};

// The countries' unit blocks as one text, and a reader of them.
class CUnitBlocks : public CPersistent
{
public:
  // Writes one entry for each tag, with the tag as key and the country's units as its block.
  // ReadMember finds the country again from that key.
  void WriteMembers(CWriter& writer) override
  {
    for (char const* tag : TAGS)
    {
      CCountry* country = CCountryDataBase::AccessInstance()->GetTag(tag).GetCountry();
      CCountryBlock block(country);
      writer.Write(CString(tag), &block);
    }
  }
  void ReadMember(CReader& reader, int) override
  {
    CCountryBlock block(CCountryDataBase::AccessInstance()->GetTag(reader.GetKey().GetString()).GetCountry());
    reader.Read(block);
  }

private:
  // Narrows a country to its units, so that nothing else of the country is written or read by the
  // benchmark.
  class CCountryBlock : public CPersistent
  {
  public:
    explicit CCountryBlock(CCountry* country) : m_pCountry(country) {}
    void WriteMembers(CWriter& writer) override { m_pCountry->WriteUnits(writer); }
    void ReadMember(CReader& reader, int token) override
    {
      // ReadUnit reports whether it took the member; what it refuses goes to the base class.
      if (!m_pCountry->ReadUnit(reader, token))
        CPersistent::ReadMember(reader, token);
    }

  private:
    CCountry* m_pCountry;
  };
};

struct SWorld
{
  std::unique_ptr<CMap> map;
  // The first sea province's id, so land provinces run from 1 to land - 1 and sea provinces from
  // land to provinces - 1.
  int land = 0;
  int provinces = 0;
};

SWorld& World()
{
  // Built on the first call and kept until exit. System and logger come first, then the countries,
  // then the map whose provinces the game state is initialised with.
  static SWorld s_World = [] {
    SWorld world;
    CSystem::SetInstance(new CMSWIN_DX_System());
    CLogger::SetInstance(new CQuietLogger());
    CReferenceObject::TotalInit(0, 0);
    std::string const countries = "AAA = { }\nBBB = { }\nCCC = { }\n";
    CBlob blob;
    blob.Append(countries.data(), static_cast<unsigned long>(countries.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
    world.map = CMap::CreateFromFile(CString(UNITS_BENCH_MAP_FOLDER));
    world.land = world.map->GetSeaStart();
    world.provinces = world.map->GetMaxNumberOfProvinces();
    CCurrentGameState::AccessInstance().Initialise(world.map->GetProvinces());
    // One type of each kind the units use.
    CSubUnitDataBase* types = CSubUnitDataBase::AccessInstance();
    // The order matters: MakeUnits picks types by position, with infantry at 0, cavalry at 1,
    // big_ship at 2 and transport at 3.
    for (char const* text : {"type = infantry\noffensive_fire = 2\n", "type = cavalry\noffensive_shock = 3\n",
                             "type = big_ship\nbase_cannons = 20\nsail_speed = 4\n", "type = transport\nsail_speed = 3\n"})
    {
      std::string const name = std::string("type") + std::to_string(types->GetNextIndex());
      auto* type = new CSubUnitDefinition(CString(name.c_str()), types->GetNextIndex());
      types->AddSubUnit(type);
      CBlob file;
      file.Append(text, static_cast<unsigned long>(std::string(text).size()));
      CReader typeReader(new CTextLexer(new CMemoryFile(&file, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
      type->Read(typeReader);
    }
    return world;
  }();
  return s_World;
}

// Every country's units deleted, the counter back at 1.
void DeleteUnits()
{
  for (char const* tag : TAGS)
  {
    CUnitList* units = CCountryDataBase::AccessInstance()->GetTag(tag).GetCountry()->GetUnits();
    // Takes the head again each time instead of iterating, because the loop relies on DeleteUnit
    // removing the unit from this list.
    while (!units->IsEmpty())
      CCurrentGameState::AccessInstance().DeleteUnit(units->GetHeadData());
  }
  CCountry::_nStartUnitIndex = 1;
}

// 3,000 units: two of three armies of infantry and cavalry on land, the rest fleets at sea.
void MakeUnits()
{
  SWorld& world = World();
  CArray<CSubUnitDefinition*> const& types = CSubUnitDataBase::AccessInstance()->GetSubUnits();
  for (int i = 0; i < UNITS; ++i)
  {
    bool const navy = i % 3 == 2;
    CUnit* unit = navy ? static_cast<CUnit*>(new CNavy()) : new CArmy();
    unit->Create(CUnit::GetNextID(), "");
    unit->SetName(CString("Unit ") + CString(i));
    CCountryDataBase::AccessInstance()->GetTag(TAGS[i % 3]).GetCountry()->AddUnit(unit);
    // With land 100, i = 0 gives province 1, i = 98 gives 99 and i = 99 wraps to 1. Id 0 is left
    // out, and the map needs at least one land province.
    int const land = 1 + i % (world.land - 1);
    // With land 100 and 130 provinces this runs from 100 to 129 and wraps.
    int const sea = world.land + i % (world.provinces - world.land);
    for (int s = 0; s < SUB_UNITS; ++s)
    {
      CSubUnit* subUnit = navy ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
      subUnit->Create(CUnit::GetNextID(), "");
      // Sub-units alternate: infantry and cavalry in an army, big_ship and transport in a navy.
      subUnit->SetSubUnitType(types[navy ? 2 + s % 2 : s % 2]);
      subUnit->SetName(CString("Sub-unit ") + CString(s));
      // Ships get a land home too; only the unit's location below is at sea.
      subUnit->SetHome(world.map->GetProvince(land));
      // Raw strength stays between 501 and 1000: i + s = 499 gives 501, and 500 gives 1000 again.
      // Raw morale runs from 500 to 1400 over the ten sub-units.
      subUnit->SetStrength(CFixedPoint::FromRaw(1000 - (i + s) % 500));
      subUnit->SetMorale(CFixedPoint::FromRaw(500 + s * 100));
      unit->AddSubUnit(subUnit);
    }
    unit->SetLocation(world.map->GetProvince(navy ? sea : land));
  }
}

std::string WriteUnits()
{
  CBlob blob;
  {
    // The inner block destroys the writer before the blob is read, so anything it still does on
    // closing is in the returned text.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    CUnitBlocks blocks;
    writer.WriteTopLevelList(blocks);
  }
  return std::string(blob.GetData(), blob.GetSize());
}

// Adds to whatever units the countries hold, so the caller deletes the old ones first. The blob is
// declared before the reader and so outlives it.
void ReadUnits(std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CUnitBlocks blocks;
  reader.ReadMembers(blocks);
}

void Report(char const* what, std::string const& text)
{
  std::printf("%s: %d units, %zu bytes; draws %d digest %08x\n", what, UNITS, text.size(), CSystem::_nRandomCount,
              GameStateDigest(CCurrentGameState::AccessInstance()));
}

// Deletes before making, since the library may call this function several times and the units
// would otherwise pile up.
void BM_WriteUnits(benchmark::State& state)
{
  World();
  DeleteUnits();
  MakeUnits();
  std::string text;
  for (auto _ : state)
    text = WriteUnits();
  Report("write", text);
}

// The text is taken once, before the loop deletes the units it came from. Each round then reads
// into empty countries, with the deletion kept out of the timing.
void BM_ReadUnits(benchmark::State& state)
{
  World();
  DeleteUnits();
  MakeUnits();
  std::string const text = WriteUnits();
  for (auto _ : state)
  {
    state.PauseTiming();
    DeleteUnits();
    state.ResumeTiming();
    ReadUnits(text);
  }
  Report("read", text);
  // The units of the last round are still there, so writing them again checks the round trip. A
  // difference is printed and does not fail the run.
  if (WriteUnits() != text)
    std::printf("read: the units written again differ\n");
}
} // namespace

BENCHMARK(BM_WriteUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUnits)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The last benchmark leaves its units in the countries. They are deleted here, before the map
  // held by the static in World() is destroyed at exit, which is why main is written out.
  DeleteUnits();
  benchmark::Shutdown();
  return 0;
}
