/*
 * Sets up before each test, and takes down after it, the global state that a province reads:
 * logger, rule databases, map, history factory and game state. SetUp reads the inline rule texts
 * first and makes the provinces only when the rules, the map and the factory are in place. Each
 * province then gets its own CRecordingHistory from MakeRecordingHistory, and a test reads back
 * through History what the province recorded. The fixture owns the provinces and lends them to the
 * game state, so TearDown empties the state before it deletes them.
 */
#pragma once
// A small world for the province tests: rule databases read from inline files (religions,
// cultures, buildings, trade goods, two technology groups, static modifiers whose roles each
// put one value on a key of their own), five countries, a drawn map of four land provinces and
// one sea zone, the provinces made over it, and the game state over them.
//
// Provinces record their history into CRecordingHistory, a fake that keeps what was recorded
// as dated blocks of one change, and into whose top a test can put entries as a history file
// would.
//
//   map:  1122      ids 1 to 4 are land, 5 is the sea zone
//         1122
//         3345
//         3345

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/modifier.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/technology.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/map/mapunits.h"
#include "tests/game/map/testmap.h"

// One entry of the fake history: a change or a dated block.
struct SHistoryNode : TProvinceHistoryNode
{
  // Stays at this value on the root and on dated blocks; a real keyword is set on changes only.
  int token = KW_province;
  CQRVDate date;
  CCountryTag tag;
  // Points into the rule database and is not owned, as are culture and religion below.
  CBuilding const* building = nullptr;
  bool built = false;
  CCulture* culture = nullptr;
  CReligion* religion = nullptr;
  CFixedPoint value;
  // Held by pointer, so a node keeps its address when the vector grows. The references that
  // AddTopLevel and AddDated return stay valid until Clear.
  std::vector<std::unique_ptr<SHistoryNode>> children;

  int GetToken() const override { return token; }
  CQRVDate GetDate() const override { return date; }
  int GetNumberOfEntries() const override { return static_cast<int>(children.size()); }
  // The index is not checked; it must lie from 0 to GetNumberOfEntries() - 1.
  TProvinceHistoryNode const* GetEntry(int index) const override { return children[static_cast<size_t>(index)].get(); }
  CCountryTag GetCountry() const override { return tag; }
  CBuilding const* GetBuilding() const override { return building; }
  bool IsBuilt() const override { return built; }
  CCulture* GetCulture() const override { return culture; }
  CReligion* GetReligion() const override { return religion; }
};

// Keeps entries in the order of the calls, without sorting by date or merging equal ones. Changes
// whose value has no field in SHistoryNode, such as trade goods or native ferocity, keep only
// keyword and date.
class CRecordingHistory : public TProvinceHistoryRecorder
{
public:
  TProvinceHistoryNode const& GetRoot() const override { return m_Root; }
  bool IsEmpty() const override { return m_Root.children.empty(); }
  void Clear() override { m_Root.children.clear(); }
  // Nothing of the fake is saved: the rounds trips run with empty histories.
  void Read(CReader& reader) override { reader.SkipToken(); }

  // A change as a history file's top level holds it (dated 1.1.1).
  SHistoryNode& AddTopLevel(int token)
  {
    // The entry is the change itself and has no children, which is how Tokens tells it from a
    // dated block.
    m_Root.children.push_back(std::make_unique<SHistoryNode>());
    m_Root.children.back()->token = token;
    return *m_Root.children.back();
  }
  // A dated block of one change.
  SHistoryNode& AddDated(int token, CQRVDate const& date)
  {
    auto block = std::make_unique<SHistoryNode>();
    block->date = date;
    block->children.push_back(std::make_unique<SHistoryNode>());
    // Taken before the block is moved into the root. Moving the unique_ptr does not move the node,
    // so the reference still holds when it is returned.
    SHistoryNode& change = *block->children.back();
    change.token = token;
    // The date is on both the block and its change, so a reader gets the same answer at either
    // level.
    change.date = date;
    m_Root.children.push_back(std::move(block));
    return change;
  }
  // The recorded changes' keywords, oldest first.
  std::vector<int> Tokens() const
  {
    std::vector<int> tokens;
    for (auto const& block : m_Root.children)
      tokens.push_back(block->children.empty() ? block->token : block->children.front()->token);
    // A dated block is named by its one change, a top-level entry by its own keyword.
    return tokens;
  }
  // Needs the newest entry to be a dated block: an empty history or a top-level entry at the end
  // has no change to return.
  SHistoryNode const& Last() const { return *m_Root.children.back()->children.front(); }
  // Finds top-level entries as well as recorded ones, since Tokens lists both.
  bool HasChangeOf(int token) const override
  {
    std::vector<int> const tokens = Tokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
  }

  // AddDated returns the new change, so each recorder below only fills in the value it has to
  // keep.
  void RecordOwner(CCountryTag const& tag, CQRVDate const& date) override { AddDated(KW_owner, date).tag = tag; }
  void RecordController(CCountryTag const& tag, CQRVDate const& date) override { AddDated(KW_controller, date).tag = tag; }
  void RecordAddCore(CCountryTag const& tag, CQRVDate const& date) override { AddDated(KW_add_core, date).tag = tag; }
  void RecordRemoveCore(CCountryTag const& tag, CQRVDate const& date) override { AddDated(KW_remove_core, date).tag = tag; }
  void RecordCulture(CCulture const* culture, CQRVDate const& date) override
  {
    // The node's getter returns a non-const pointer, hence the cast; the fake itself changes
    // nothing through it.
    AddDated(KW_culture, date).culture = const_cast<CCulture*>(culture);
  }
  void RecordReligion(CReligion const* religion, CQRVDate const& date) override
  {
    AddDated(KW_religion, date).religion = const_cast<CReligion*>(religion);
  }
  void RecordTradeGoods(CTradeGoods const*, CQRVDate const& date) override { AddDated(KW_trade_goods, date); }
  void RecordEmpireStatus(bool, CQRVDate const& date) override { AddDated(KW_hre, date); }
  void RecordNativeSize(CFixedPoint size, CQRVDate const& date) override { AddDated(KW_native_size, date).value = size; }
  void RecordNativeFerocity(int, CQRVDate const& date) override { AddDated(KW_native_ferocity, date); }
  void RecordNativeHostileness(int, CQRVDate const& date) override { AddDated(KW_native_hostileness, date); }
  void RecordBuilding(CBuilding const* building, bool built, CQRVDate const& date) override
  {
    SHistoryNode& node = AddDated(KW_building, date);
    // The building and the flag are kept together, so one keyword serves for a building put up and
    // one taken down.
    node.building = building;
    node.built = built;
  }
  void RecordCapital(CString const&, CQRVDate const& date) override { AddDated(KW_capital, date); }
  void RecordCitySize(CFixedPoint size, CQRVDate const& date) override { AddDated(KW_citysize, date).value = size; }
  void RecordRevoltRisk(CFixedPoint risk, CQRVDate const& date) override { AddDated(KW_revolt_risk, date).value = risk; }
  void RecordManpower(CFixedPoint manpower, CQRVDate const& date) override { AddDated(KW_manpower, date).value = manpower; }
  void RecordBaseTax(CFixedPoint tax, CQRVDate const& date) override { AddDated(KW_base_tax, date).value = tax; }
  void RecordDiscovery(CCountryTag const& tag, CQRVDate const& date) override { AddDated(KW_discovered_by, date).tag = tag; }

private:
  SHistoryNode m_Root;
};

// Has the form SetHistoryFactory expects. The province is not used, as each history starts out
// empty.
inline std::unique_ptr<TProvinceHistoryRecorder> MakeRecordingHistory(CProvince&)
{
  return std::make_unique<CRecordingHistory>();
}

// Two religions share a group and one stands apart, so a test can reach the same religion, the
// same group and another group. Only catholic carries a province modifier.
char const PROVINCE_RELIGIONS[] =
    "christian = {\n"
    "  catholic = { color = { 200 200 200 } province = { local_revolt_risk = 1 } }\n"
    "  protestant = { color = { 100 100 200 } }\n"
    "}\n"
    "muslim = { sunni = { color = { 0 200 0 } } }\n";
// Swedish and danish share a group, and french is in another.
char const PROVINCE_CULTURES[] = "nordic = { swedish danish }\nlatin = { french }\n";
// The order matters: the mill comes before the weaver, and the test of manufactory income relies
// on the first one in this list earning.
char const PROVINCE_BUILDINGS[] =
    "fort = { fort_level = 2 }\n"
    "palace = { capital = yes local_tax_modifier = 0.5 }\n"
    "mill = { onmap = yes manufactory = { grain } }\n"
    "weaver = { onmap = yes manufactory = { cloth } }\n";
char const PROVINCE_GOODS[] =
    "grain = { base_price = 5 }\ncloth = { base_price = 8 war = 0.1 }\ngold = { base_price = 20 goldtype = yes }\n";
char const PROVINCE_TECHNOLOGY[] = "groups = { western = 1 eastern = 0.8 }\n";
// Each role puts one value on a key of its own, so a sum shows which roles it holds.
char const PROVINCE_STATIC_MODIFIERS[] =
    "core = { land_morale = 1 }\n"
    "non_coastal = { naval_morale = 1 }\n"
    "coastal = { naval_morale = 10 }\n"
    "coastal_sea = { naval_morale = 100 }\n"
    "land_province = { attrition = 1 }\n"
    "sea_zone = { attrition = 10 }\n"
    "no_adjacent_controlled = { spies = 1 }\n"
    "occupied = { colonists = 1 }\n"
    "non_accepted_culture = { missionaries = 1 }\n"
    "same_culture_group = { missionaries = 10 }\n"
    "different_religion = { merchants = 1 }\n"
    "same_religion_group = { merchants = 10 }\n"
    "overseas = { diplomats = 1 }\n"
    "looted = { interest = 1 }\n"
    "under_siege = { leader_fire = 1 }\n"
    "blockaded = { leader_shock = 1 }\n"
    "mild_winter = { attrition = 100 }\n"
    "severe_winter = { attrition = 300 }\n"
    "tolerance = { local_spy_defence = 1 }\n"
    "revolt_risk = { local_tax_modifier = -0.1 }\n"
    "provincial_tax_income = { tax_income = 1 }\n"
    "manpower = { local_manpower = 0.1 }\n"
    "colony_level = { population_growth = 0.01 }\n"
    "city = { build_cost = 1 }\n"
    "city_population = { trade_income = 0.5 }\n"
    "native_aggressiveness = { local_colonist_cost = 0.1 }\n"
    "nationalism = { local_revolt_risk = 0.1 }\n"
    "plague = { local_revolt_risk = 5 }\n"
    "supply_depot = { supply_limit = 0.3 }\n";
char const PROVINCE_COUNTRIES[] = "AAA = { }\nBBB = { }\nCCC = { }\nREB = { }\nNAT = { }\n";

// The base of the province tests. A derived fixture with its own SetUp calls this one first, and
// with its own TearDown calls this one last.
class ProvinceWorld : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // In place before any rules are read, so that whatever the readers log is captured.
    m_pLog = new CCaptureLogger();
    CLogger::SetInstance(m_pLog);
    // The rule texts below are full of modifier keys such as attrition and supply_limit, so the
    // definitions come before them.
    CModifier::InitDefinitions();
    ReadRules(PROVINCE_TECHNOLOGY, [](CReader* r) { CTechnologyDataBase::AccessInstance()->InitFromFile(r); });
    ReadRules(PROVINCE_STATIC_MODIFIERS, [](CReader* r) { CStaticModifierDataBase::AccessInstance()->InitFromFile(r); });
    ReadRules(PROVINCE_CULTURES, [](CReader* r) { CCultureDataBase::AccessInstance()->InitFromFile(r); });
    ReadRules(PROVINCE_RELIGIONS, [](CReader* r) { CReligionDataBase::AccessInstance()->InitFromFile(r); });
    ReadRules(PROVINCE_BUILDINGS, [](CReader* r) { CBuildingDataBase::AccessInstance()->InitFromFile(r); });
    ReadRules(PROVINCE_GOODS, [](CReader* r) { CTradeGoodsDataBase::AccessInstance()->InitFromFile(r); });
    ReadRules(PROVINCE_COUNTRIES, [](CReader* r) { CCountryDataBase::AccessInstance()->InitFromFile(r); });
    // Each digit of the rows sits at its own index in the second string, so the character drawn is
    // the province id.
    m_pMap = std::make_unique<CTestMap>(std::vector<std::string>{"1122", "1122", "3345", "3345"}, ".12345", 5);
    // Set before the first province is made. The cast in History relies on each province having a
    // CRecordingHistory.
    CProvince::SetHistoryFactory(&MakeRecordingHistory);
    // Id 0 gets a province too, although the map does not draw it, so that the index in the array
    // equals the id.
    for (int id = 0; id <= 5; ++id)
      m_Provinces.Add(new CProvince(id));
    State().Initialise(m_Provinces);
    State().SetDate(CQRVDate(CString("1500.1.1")));
    // Drops what the setup logged, so CountErrors and DumpLog cover the test body only.
    m_pLog->m_Lines.clear();
  }

  void TearDown() override
  {
    State().Clear();
    // Handing over empty arrays makes the state let go of the pointers before the objects behind
    // them are deleted.
    State().AssignProvincesFromMap(CArray<CProvince*>());
    State().AssignCountriesFromWorld(CArray<CCountry*>());
    for (int i = 0; i < m_Provinces.GetSize(); ++i)
      delete m_Provinces[i];
    // These were never part of the game state, so only the fixture knows them.
    for (CProvince* province : m_Extra)
      delete province;
    CProvince::SetHistoryFactory(nullptr);
    m_pMap.reset();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    CTradeGoodsDataBase::UninitialiseInstance();
    CBuildingDataBase::UninitialiseInstance();
    CReligionDataBase::UninitialiseInstance();
    CCultureDataBase::UninitialiseInstance();
    CStaticModifierDataBase::UninitialiseInstance();
    CTechnologyDataBase::UninitialiseInstance();
    CLexer::DestroyTokens();
    // Last, so that anything logged during the teardown still goes to the capture logger.
    CLogger::SetInstance(nullptr);
  }

  template <class F>
  static void ReadRules(char const* text, F read)
  {
    // The input is declared before the reader and so outlives it, as the reader works on its text.
    SScriptInput input(text);
    std::unique_ptr<CReader> reader = input.TextReader();
    read(reader.get());
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  // The letters must be one of the tags in PROVINCE_COUNTRIES, since the result is dereferenced
  // without a check.
  static CCountry& Country(char const* letters) { return *Tag(letters).GetCountry(); }
  static CCulture* Culture(char const* name) { return CCultureDataBase::AccessInstance()->GetCulture(name); }
  static CReligion* Religion(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(name); }
  static CBuilding* Building(char const* name) { return CBuildingDataBase::AccessInstance()->GetBuilding(name); }
  static CTradeGoods* Goods(char const* name) { return CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(name); }
  static CStaticModifier* Static(char const* name)
  {
    return CStaticModifierDataBase::AccessInstance()->GetStaticModifier(name);
  }
  // The id is the array index, from 0 to 5.
  CProvince& Province(int id) { return *m_Provinces[id]; }
  static CRecordingHistory& History(CProvince& province)
  {
    // An unchecked cast, valid because SetUp installs the factory that makes this type before any
    // province exists.
    return static_cast<CRecordingHistory&>(province.AccessHistory());
  }
  // A second province of the same id over the same template, for reading blocks into.
  CProvince& Fresh(int id)
  {
    // Kept apart from m_Provinces, so Province(id) and the game state go on using the first one.
    // TearDown deletes it.
    m_Extra.push_back(new CProvince(id));
    return *m_Extra.back();
  }
  // Owner and controller without history; the country's culture and religion set.
  void Own(int id, char const* tag)
  {
    // The false keeps the change out of the history, so a test can count entries from zero.
    Province(id).SetOwner(Tag(tag), CQRVDate(), false);
    Province(id).SetController(Tag(tag), CQRVDate(), false);
  }
  static void SetCountry(char const* tag, char const* culture, char const* religion)
  {
    Country(tag).SetPrimaryCulture(Culture(culture), false);
    Country(tag).SetReligion(Religion(religion), false);
  }
  static void DeclareWar(char const* a, char const* b)
  {
    // Writes the two lists directly, one entry on each side, with no check for a war already
    // there. A test ends the war by emptying both lists.
    Country(a).GetCurrentAtWarWith().Append(Tag(b));
    Country(b).GetCurrentAtWarWith().Append(Tag(a));
  }
  // The province block as the game state writes it, without the braces.
  static std::string Block(CProvince& province)
  {
    return WriteWith(false, [&](CWriter& writer) { writer.WriteTopLevelList(province); }, -1);
  }
  // The counterpart of Block: reads such text into a province that already exists.
  static void ReadBlock(CProvince& province, std::string const& text)
  {
    SScriptInput input(text);
    std::unique_ptr<CReader> reader = input.TextReader();
    province.Read(*reader);
  }
  std::string DumpLog() const
  {
    std::string text;
    // Lists entries of every category, one per line with the category's number in front, for use
    // in failure messages.
    for (auto const& line : m_pLog->m_Lines)
      text += "\n" + std::to_string(line.first) + ": " + line.second;
    return text;
  }
  int CountErrors(std::string const& part) const
  {
    int count = 0;
    // Counts only game errors whose text contains the given part; an empty part matches them all.
    for (auto const& line : m_pLog->m_Lines)
      if (line.first == LogCategory::GAME_ERROR && line.second.find(part) != std::string::npos)
        ++count;
    return count;
  }

  CCaptureLogger* m_pLog = nullptr;
  std::unique_ptr<CTestMap> m_pMap;
  // Owned here through plain pointers, which TearDown deletes once the game state has let go of
  // them.
  CArray<CProvince*> m_Provinces;
  std::vector<CProvince*> m_Extra;
};
