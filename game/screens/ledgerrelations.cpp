/*
 * Builds two table pages that show how the player stands with other countries, one for friendly
 * links and one for hostile ones. Each page function returns a definition whose columns are fixed
 * at once, while its row filler reads the game state when it is run. Both fillers walk the
 * countries through the same loop, which hands them the player's status towards a country and that
 * country's status towards the player. A row's cells are added in column order, so the columns and
 * the marks have to change together.
 */
#include "game/screens/ledgerrelations.h"

#include <vector>

#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
char const* const kFriendly = "ledger_friendly_relations";
char const* const kLesser = "ledger_friendly_relations_lesser";
char const* const kHostile = "ledger_hostile_marker";
char const* const kTruce = "ledger_truce";

// Mark and blank cells share their text, so a sort by a mark column finds the rows equal.
CTableLedgerItem Mark(char const* picture)
{
  return CTableLedgerItem::TextAndPicture(CString(" "), picture != nullptr ? CString(picture) : CString());
}

// The landed, named countries with the player's status towards each and theirs towards it.
template <class Visit>
void ForEachRelation(CCountryTag const& playerTag, Visit const& visit)
{
  // A tag that is no country, or has no country object, leaves the table without rows.
  CCountry* player = playerTag.IsCountry() ? playerTag.GetCountry() : nullptr;
  if (player == nullptr)
    return;
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
  {
    CCountry* country = state.GetCountryAt(i);
    // The null test has to come first, as a slot in the range may hold no country and the other
    // two tests read through the pointer.
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty() || country->GetName().IsEmpty())
      continue;
    CDiplomacyStatus* mine = player->GetRelation(country->GetTag());
    CDiplomacyStatus* theirs = country->GetRelation(playerTag);
    // The visitors take references and read them without a test, so a country with a status
    // missing in either direction is passed over.
    if (mine != nullptr && theirs != nullptr)
      visit(*country, *mine, *theirs);
  }
}

CTableLedgerItem CountryCell(CCountry const& country)
{
  return CTableLedgerItem::FlagWithText(country.GetTag().GetIndex(), country.GetName());
}
}  // namespace

SLedgerTableDefinition FriendlyRelationsPage(CCountryTag const& player)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_FRIENDLY_RELATION";
  page.scope = CString("friendly_relations");
  page.columns = ExtentColumns({{"LEDGER_COUNTRY", {0, 150}},
                                {"LEDGER_ALLIANCE", {150, 225}},
                                {"LEDGER_RM", {225, 275}},
                                {"LEDGER_VASSAL", {275, 345}},
                                {"LEDGER_UNION", {345, 415}},
                                {"LEDGER_TRADE_AGREEMENT", {415, 535}},
                                {"LEDGER_GUARANTEE", {535, 620}},
                                {"LEDGER_ACCESS", {620, 705}}});
  // The tag is captured by value because the filler outlives this call; a captured reference could
  // dangle by the time the table is filled. The inner lambda may capture by reference, since it
  // runs within the filler's own call.
  page.fill = [player](CTableLedgerData& table) {
    ForEachRelation(player, [&](CCountry const& country, CDiplomacyStatus const& p, CDiplomacyStatus const&) {
      if (!p.HasFriendlyAgreement())
        return;
      // In the order of columns 1 to 7, a null leaving the cell blank. Where two sides are
      // possible the leading one is tested first: if the player guarantees a country that also
      // guarantees the player, the cell gets kFriendly and not kLesser.
      char const* const marks[] = {
          p.HasAlliance() ? kFriendly : nullptr,
          p.HasRoyalMarriage() ? kFriendly : nullptr,
          p.IsLeadingVassal() ? kFriendly : p.IsLesserInVassal() ? kLesser : nullptr,
          p.IsLeadingUnion() ? kFriendly : p.IsLesserInUnion() ? kLesser : nullptr,
          p.HasTradeAgreement() ? kFriendly : nullptr,
          p.IsGuaranting() ? kFriendly : p.IsGuaranteed() ? kLesser : nullptr,
          // The Access column has its cells: military access through the country.
          p.HasMilitaryAccess() ? kFriendly : nullptr,
      };
      CTableLedgerData::Row cells;
      cells.Add(CountryCell(country));
      bool marked = false;
      for (char const* mark : marks)
      {
        cells.Add(Mark(mark));
        marked = marked || mark != nullptr;
      }
      // Subsidies alone are a friendly agreement with no column.
      if (marked)
        table.AddDataByKey(country.GetName(), cells, true);
    });
  };
  return page;
}

SLedgerTableDefinition HostileRelationsPage(CCountryTag const& player)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_HOSTILE_RELATION";
  page.scope = CString("Hostile_relation");
  page.columns = ExtentColumns({{"LEDGER_COUNTRY", {0, 150}},
                                {"ledger_CB_left", {150, 250}},
                                {"ledger_CB_right", {250, 325}},
                                {"ledger_Embargo_left", {325, 400}},
                                {"ledger_Embargo_right", {400, 475}},
                                {"ledger_truce", {475, 500}}});
  // Columns 1 to 5 carry picture names as headers. The flag keeps MakeLedgerTable from looking
  // them up as localisation keys; column 0 stays a localised text.
  for (size_t i = 1; i < page.columns.size(); ++i)
    page.columns[i].picture = true;
  page.fill = [player](CTableLedgerData& table) {
    ForEachRelation(player, [&](CCountry const& country, CDiplomacyStatus const& p, CDiplomacyStatus const& q) {
      CTableLedgerData::Row cells;
      cells.Add(CountryCell(country));
      // One side's agreement is enough. Unlike on the friendly page, the row does not depend on a
      // mark being set.
      if (p.HasHostileAgreement() || q.HasHostileAgreement())
      {
        cells.Add(Mark(p.HasCasusBelli() ? kHostile : nullptr));
        cells.Add(Mark(q.HasCasusBelli() ? kHostile : nullptr));
        cells.Add(Mark(p.IsEmbargoing() ? kHostile : nullptr));
        cells.Add(Mark(q.IsEmbargoing() ? kHostile : nullptr));
        cells.Add(Mark(q.HasTruce() ? kHostile : nullptr));
      }
      else if (q.HasTruce())
      {
        // Blanks for the two casus belli and the two embargo columns, so that the truce mark lands
        // in the sixth cell, under its own header.
        for (int i = 0; i < 4; ++i)
          cells.Add(Mark(nullptr));
        cells.Add(Mark(kTruce));
      }
      else
        return;
      table.AddDataByKey(country.GetName(), cells, true);
    });
  };
  return page;
}

void CStatisticsLedger::SetupFriendlyRelation()
{
  BuildTablePage(FriendlyRelationsPage(CCurrentGameState::AccessInstance().GetPlayer()));
}

void CStatisticsLedger::SetupHostileRelation()
{
  BuildTablePage(HostileRelationsPage(CCurrentGameState::AccessInstance().GetPlayer()));
}
