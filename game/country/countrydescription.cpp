// The lines that sum up a country's diplomatic situation for the overview and diplomacy screens:
// its wars, truces, treaties, subjects, claims, guarantees, warnings, subsidies, trade and access.
#include "game/country/country.h"

#include <algorithm>

#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/state/gamestate.h"

namespace
{
// One list per row of the description, in the order the rows are emitted (after the wars).
enum EDescriptionRow
{
  // Each value is at once the row's place in the output, its index in the lists and its index in
  // the key table. A new row has to be put at the same position in both the enum and the table.
  ROW_TRUCE,
  ROW_ALLIED,
  ROW_LEADUNION,
  ROW_INUNION,
  ROW_MARRIAGE,
  ROW_OPENMARKET,
  ROW_LEADVASSAL,
  ROW_AMVASSAL,
  ROW_CASUSBELLI,
  ROW_GUARANTEED,
  ROW_GUARANTING,
  ROW_WARNED,
  ROW_WARNING,
  ROW_PAYSUB,
  ROW_GETSUB,
  ROW_AGREEMENT,
  ROW_ISEMBARGOED,
  ROW_ISEMBARGOING,
  ROW_GIVESACCESS,
  ROW_HASACCESS,
  // Must stay last, as it sizes the lists and the key table and bounds the loop that emits the
  // rows.
  ROW_COUNT
};

// Matched to the rows by position alone. The array has a fixed size, so a forgotten key would
// still compile and leave a null pointer in the last place.
char const* const kRowKeys[ROW_COUNT] = {"TRUCEWITH",      "ALLIEDWITH",      "LEADUNIONS",     "INUNION",
                                         "ROYALMARRIAGE",  "OPENEDMARKET",    "LEADVASSAL",     "AMVASSAL",
                                         "HASCBON",        "GUARANTEED",      "GUARANTING",     "WARNED",
                                         "WARNING",        "PAYSUB",          "GETSUB",         "CD_AGREEMENTS",
                                         "CD_ISEMBARGOED", "CD_ISEMBARGOING", "CD_GIVESACCESS", "CD_HASACCESS"};

CString ListLine(char const* key, CList<CCountryTag> const& list, CList<CCountryTag> const& marked)
{
  CText text = CCreateText(__FILE__, __LINE__)(key);
  text.Set("LIST", CCountry::GetCountryList(list, marked));
  return FinishText(text);
}
} // namespace

CArray<CString> CCountry::GetDiplomaticDescriptionArray()
{
  CGameState const& state = CCurrentGameState::AccessInstance();
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CList<CCountryTag> rows[ROW_COUNT];
  CList<CWar*> wars;
  // The smaller bound keeps the index inside this country's relation table as well as the number
  // of countries.
  int const count = std::min(state.GetMaxNumberOfCountries(), m_Diplomacy.GetSize());
  for (int index = 0; index < count; ++index)
  {
    CCountry* other = database->FindCountry(index);
    // Countries without provinces appear in no treaty row. A war is found only through a relation
    // with a country that still owns land.
    if (other == nullptr || other->m_OwnedProvinces.IsEmpty())
      continue;
    CDiplomacyStatus const* status = m_Diplomacy[index];
    // The other country's view of us, needed for embargoes and access, which run one way: our own
    // status tells whom we embargo, theirs whether they embargo us. If their table does not reach
    // our index, the pointer is null and those two rows leave them out.
    CDiplomacyStatus const* towardsUs =
        m_Tag.GetIndex() < other->m_Diplomacy.GetSize() ? other->m_Diplomacy[m_Tag.GetIndex()] : nullptr;
    CCountryTag const tag = other->GetTag();
    // Countries are visited by rising index, so each row lists its tags in that order.
    auto note = [&](EDescriptionRow row, bool holds) {
      if (holds)
        rows[row].Append(tag);
    };
    note(ROW_ALLIED, status->HasAlliance());
    note(ROW_LEADUNION, status->IsLeadingUnion());
    note(ROW_INUNION, status->IsLesserInUnion());
    note(ROW_LEADVASSAL, status->IsLeadingVassal());
    note(ROW_AMVASSAL, status->IsLesserInVassal());
    note(ROW_CASUSBELLI, status->HasCasusBelli());
    note(ROW_GUARANTEED, status->IsGuaranteed());
    note(ROW_GUARANTING, status->IsGuaranting());
    note(ROW_WARNED, status->IsWarned());
    note(ROW_WARNING, status->IsWarning());
    note(ROW_TRUCE, status->HasTruce());
    note(ROW_PAYSUB, status->PaySubsidies());
    note(ROW_GETSUB, status->RecievesSubsidies());
    note(ROW_AGREEMENT, status->HasTradeAgreement());
    note(ROW_ISEMBARGOED, towardsUs != nullptr && towardsUs->IsEmbargoing());
    note(ROW_ISEMBARGOING, status->IsEmbargoing());
    note(ROW_GIVESACCESS, towardsUs != nullptr && towardsUs->HasMilitaryAccess());
    note(ROW_HASACCESS, status->HasMilitaryAccess());
    note(ROW_MARRIAGE, status->HasRoyalMarriage());
    // The markets the country has opened to others are named like its other treaties.
    note(ROW_OPENMARKET, status->HasOpenMarket() && index != m_Tag.GetIndex());
    // A war against three countries turns up in three relations, but must give a single line.
    if (status->GetWar() != nullptr && !wars.Contains(status->GetWar()))
      wars.Append(status->GetWar());
  }

  // Each war's enemy side, its leader first; every side's leader is marked in every war row.
  CList<CCountryTag> leaders;
  // The sides are gathered first and turned into text later, because the marks need the leaders of
  // all wars. If the first war is against FRA and CAS and CAS leads the enemy in the second, CAS
  // is marked in the first line too.
  CArray<CList<CCountryTag>> enemies;
  for (CWar* war : wars)
  {
    // A country that is not among the attackers is taken to be defending.
    CCountryList const& side = war->IsAttacker(m_Tag) ? war->GetDefenders() : war->GetAttackers();
    CList<CCountryTag> enemy;
    for (CCountryTag const& tag : side)
      enemy.Append(tag);
    if (!enemy.IsEmpty() && !leaders.Contains(enemy.GetHeadData()))
      leaders.Append(enemy.GetHeadData());
    enemies.Add(enemy);
  }

  CArray<CString> lines;
  // Wars come first, in the order they were found, then the other rows in enum order. Empty lists
  // give no line, so a line's position does not tell which row it is.
  for (int i = 0; i < enemies.GetSize(); ++i)
    if (!enemies[i].IsEmpty())
      lines.Add(ListLine("ATWARWITH", enemies[i], leaders));
  for (int row = 0; row < ROW_COUNT; ++row)
    if (!rows[row].IsEmpty())
      lines.Add(ListLine(kRowKeys[row], rows[row], CList<CCountryTag>()));
  return lines;
}

CString CCountry::GetDiplomaticDescription()
{
  CArray<CString> const lines = GetDiplomaticDescriptionArray();
  CString text;
  for (int i = 0; i < lines.GetSize(); ++i)
  {
    // Lines alternate by position: 0 and 2 get 'W', 1 and 3 get 'Y'. The cast is needed because
    // 0xA7 does not fit a signed char and braces forbid narrowing; the final zero ends the string
    // for CString.
    char const colour[] = {static_cast<char>(0xA7), i % 2 == 0 ? 'W' : 'Y', '\0'};
    // Every line, the last included, ends in a line break; with no lines the text stays empty.
    text += CString(colour) + lines[i] + "\n";
  }
  return text;
}
