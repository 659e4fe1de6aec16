// Text look-ups per second against a text database of realistic size: some 20,000 keys
// in the shapes the game's tables use (province and country names, event titles and
// descriptions with values, tooltips with plurals and dependent parts).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/log.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"

namespace
{
constexpr int nProvinces = 2000;
constexpr int nCountries = 200;
constexpr int nEvents = 3000;
constexpr int nTooltips = 2000;

// Joins two texts; appending sidesteps a false -Wrestrict of GCC 12 on literal + string.
std::string Cat(std::string a, std::string const& b)
{
    a.append(b);
    return a;
}

std::string Row(std::string const& key, std::string const& text)
{
    std::string row = key;
    for (int language = 1; language <= 13; ++language)
        row.append(";").append(text);
    return row.append("\n");
}

std::string Tables()
{
    std::string tables;
    for (int i = 0; i < nProvinces; ++i)
        tables += Row(Cat("PROV", std::to_string(i)), Cat("Province ", std::to_string(i)));
    for (int i = 0; i < nCountries; ++i)
    {
        std::string const tag = Cat("C", std::to_string(100 + i));
        tables += Row(tag, Cat("Country ", tag));
        tables += Row(Cat(tag, "_ADJ"), "@Countrish|FEMININE@");
    }
    for (int i = 0; i < nEvents; ++i)
    {
        tables += Row(Cat("EVTNAME", std::to_string(i)), Cat("The event number ", std::to_string(i)));
        tables += Row(Cat("EVTDESC", std::to_string(i)),
                      "In $PROVINCE$ the people of $COUNTRY$ rise: $COUNT$ $REGIMENTS_WORD#COUNT$ gather.");
        tables += Row(Cat("EVTOPTA", std::to_string(i)), "So be it~So be they\xA3PLURAL");
    }
    for (int i = 0; i < nTooltips; ++i)
        tables += Row(Cat("TOOLTIP_BUILDING_COST_", std::to_string(i)), "Costs $COST:%d ducats$ and takes $MONTHS$ months.\\n");
    tables += Row("REGIMENTS_WORD", "regiment~regiments\xA3PLURAL");
    return tables;
}

void Install()
{
    static bool installed = false;
    if (installed)
        return;
    CLogger::SetInstance(nullptr); // the null logger: the load report is not measured
    std::string const tables = Tables();
    CBlob blob;
    blob.Append(tables.data(), static_cast<unsigned long>(tables.size()));
    CTextDatabase::InitFromBlob(blob, 1);
    installed = true;
}

STextFormatCondition const s_English(STextFormatCondition::SINGULAR, STextFormatCondition::SUBJECT,
                                     STextFormatCondition::MASCULINE, STextFormatCondition::ENGLISH);

std::vector<CString> Keys(char const* prefix, int count)
{
    std::vector<CString> keys;
    for (int i = 0; i < count; ++i)
        keys.emplace_back(Cat(prefix, std::to_string((i * 7919) % count)));
    return keys;
}

// A plain name: the most common call (province names on the map, list entries).
void BM_LookupPlainText(benchmark::State& state)
{
    Install();
    std::vector<CString> const keys = Keys("PROV", nProvinces);
    std::size_t i = 0;
    for (auto _ : state)
    {
        CString const text = CCreateText(__FILE__, __LINE__)(keys[i++ % keys.size()]).GetString(s_English);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupPlainText);

// An event description with three values, one of them a nested text, and a plural.
void BM_LookupTextWithValues(benchmark::State& state)
{
    Install();
    std::vector<CString> const keys = Keys("EVTDESC", nEvents);
    std::vector<CString> const provinces = Keys("PROV", nProvinces);
    std::size_t i = 0;
    for (auto _ : state)
    {
        CCreateText const create(__FILE__, __LINE__);
        CText text = create(keys[i % keys.size()]);
        text.Set("PROVINCE", create(provinces[i % provinces.size()]));
        text.Set("COUNTRY", CString("Norland"));
        text.Set("COUNT", static_cast<int>(i % 5));
        CString const result = text.GetString(s_English);
        benchmark::DoNotOptimize(result);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupTextWithValues);

// A tooltip with a classic number format.
void BM_LookupClassicFormat(benchmark::State& state)
{
    Install();
    std::vector<CString> const keys = Keys("TOOLTIP_BUILDING_COST_", nTooltips);
    std::size_t i = 0;
    for (auto _ : state)
    {
        CText text = CCreateText(__FILE__, __LINE__)(keys[i % keys.size()]);
        text.Set("COST", static_cast<int>(i));
        text.Set("MONTHS", 12);
        CString const result = text.GetString(s_English);
        benchmark::DoNotOptimize(result);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupClassicFormat);

// Building the database from the joined tables, as start-up does.
void BM_LoadTables(benchmark::State& state)
{
    CLogger::SetInstance(nullptr);
    std::string const tables = Tables();
    CBlob blob;
    blob.Append(tables.data(), static_cast<unsigned long>(tables.size()));
    for (auto _ : state)
        CTextDatabase::InitFromBlob(blob, 1);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tables.size()));
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
