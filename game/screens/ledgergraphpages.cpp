/*
 * Prepares the ledger's graph pages: it picks the countries to compare, turns their recorded
 * series into coloured curves with axis labels, and creates the graph object over them. The size,
 * income and inflation pages share BuildGraphPage and differ only in title and series. Which
 * countries appear depends on m_nGraphSet, which SetGraph stores before it sets the current page
 * again.
 */
#include "game/screens/ledgergraphpages.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/foundation/color.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/graphledgerdata.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/graphics/graphics.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/screens/ledgergraph.h"
#include "game/screens/ledgertablepage.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"
#include "game/state/graphstatistics.h"

namespace
{
// Counts the player too, so at most seven others are compared.
constexpr size_t kMostKeys = 8;
// kGraphHeight goes to the curve data, kLayoutHeight to the graph object, which finds its top edge
// by half of it.
constexpr int kGraphWidth = 640, kGraphHeight = 400, kLayoutHeight = 380;
char const* const kKeySetLabels[] = {"LEDGER_NEIGHBOUR", "LEDGER_LARGEST", "LEDGER_FRIENDS", "LEDGER_ENEMIES"};

// The tag finds the country's series, the name labels its curve.
SLedgerGraphKey KeyOf(CCountry const& country)
{
  return {CString(country.GetTag().GetTag()), country.GetName()};
}
}  // namespace

// The player comes first and so has place 0 in the palette. An unknown key set gives him alone;
// without a player country the list is empty.
std::vector<SLedgerGraphKey> LedgerGraphKeys(int keySet)
{
  std::vector<SLedgerGraphKey> keys;
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const& playerTag = state.GetPlayer();
  CCountry* player = playerTag.IsCountry() ? playerTag.GetCountry() : nullptr;
  if (player == nullptr)
    return keys;
  keys.push_back(KeyOf(*player));
  int const count = state.GetMaxNumberOfCountries();
  // Null for a country without provinces as well, so the callers see only those that own land.
  auto owner = [&](int index) -> CCountry* {
    CCountry* country = state.GetCountryAt(index);
    return country != nullptr && !country->GetOwnedProvinces().IsEmpty() ? country : nullptr;
  };
  if (keySet == LEDGER_GRAPH_NEIGHBOURS)
  {
    // List order decides who gets in, as the search stops once eight keys are found.
    for (int i = 0; i < count && keys.size() < kMostKeys; ++i)
      if (CCountry* country = state.GetCountryAt(i);
          country != nullptr && country != player && player->IsNeighbour(country->GetTag()))
        keys.push_back(KeyOf(*country));
  }
  else if (keySet == LEDGER_GRAPH_LARGEST)
  {
    // All candidates are gathered before the cut, since a large country may stand late in the
    // list. With 12 provinces at index 3, 20 at 5 and 12 at 9 the order becomes 5, 9, 3.
    std::vector<std::pair<int, int>> ranked;  // province count, list index
    for (int i = 0; i < count; ++i)
      if (CCountry* country = owner(i); country != nullptr && country != player)
        if (CProvince* capital = country->GetCapitalLocation(); capital != nullptr && capital->IsDiscovered(playerTag))
          ranked.emplace_back(country->GetOwnedProvinces().GetSize(), i);
    // The most provinces first; of equal counts the later in the list first.
    std::sort(ranked.begin(), ranked.end(), [](auto const& a, auto const& b) {
      return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    for (auto const& [provinces, index] : ranked)
      if (keys.size() < kMostKeys)
        keys.push_back(KeyOf(*state.GetCountryAt(index)));
  }
  else if (keySet == LEDGER_GRAPH_FRIENDS || keySet == LEDGER_GRAPH_ENEMIES)
  {
    // Friends and enemies differ only in the test on the relation; a country without a relation to
    // the player is left out.
    for (int i = 0; i < count && keys.size() < kMostKeys; ++i)
      if (CCountry* country = owner(i))
        if (CDiplomacyStatus* relation = player->GetRelation(country->GetTag()))
          if (keySet == LEDGER_GRAPH_FRIENDS ? relation->HasFriendlyAgreement() : relation->GetWar() != nullptr)
            keys.push_back(KeyOf(*country));
  }
  return keys;
}

// The stream's default format has six significant digits and no trailing zeros: 22.5 stays 22.5,
// 15 gets no decimal point, and 1234567 becomes 1.23457e+06.
std::string LedgerGraphNumber(float value)
{
  std::ostringstream text;
  text << value;
  return text.str();
}

// A grid from 1453 to 1493 gives the times 1463, 1473, 1483 and 1493. If it covers a single date,
// the span counts as 4, and 1453 gives 1454 to 1457, four different labels.
void AddLedgerGraphLabels(CGraphLedgerData& data)
{
  int const low = data.GetGridMinX();
  int span = data.GetGridMaxX() - low;
  if (span == 0)
    span = 4;
  for (float fraction : {0.25f, 0.5f, 0.75f})
    data.AddVerticalNames(CString(static_cast<int>(std::trunc(static_cast<float>(low) + static_cast<float>(span) * fraction))));
  data.AddVerticalNames(CString(low + span));
  int top = data.GetGridMaxY();
  if (top == data.GetGridMinY())
    top = data.GetGridMinY() + 4;
  // Highest first: a top of 30 gives 30, 22.5, 15 and 7.5. The fractions keep their decimals,
  // unlike the times.
  data.AddHorizontalNames(CString(top));
  for (float fraction : {0.75f, 0.5f, 0.25f})
    data.AddHorizontalNames(CString(LedgerGraphNumber(static_cast<float>(top) * fraction).c_str()));
}

void FillLedgerGraph(CGraphLedgerData& data, CGraphStatistics& series, std::vector<SLedgerGraphKey> const& keys,
                     std::vector<CColor> const& palette)
{
  for (size_t k = 0; k < keys.size(); ++k)
  {
    // A country without a series of its own gets no curve; the others keep their place's colour.
    if (!series.HasKey(keys[k].first))
      continue;
    // Dates and values are paired by position, and the longer array is cut to the shorter.
    CArray<int> const x = series.GetDateByKey(keys[k].first), y = series.GetValueByKey(keys[k].first);
    CArray<CPoint<int>> points;
    for (int i = 0; i < x.GetSize() && i < y.GetSize(); ++i)
      points.Add(CPoint<int>(x[i], y[i]));
    if (points.GetSize() == 0)
      continue;
    // k counts the skipped keys as well. Colours repeat when the palette is short: with 5 of them,
    // place 6 takes colour 1.
    data.AddCurve(CGraphLedgerCurve(points, palette.empty() ? CColor() : palette[k % palette.size()], keys[k].second));
  }
  // Has to follow the last curve and precede the labels, which read the grid's bounds.
  data.AdjustData();
  AddLedgerGraphLabels(data);
}

// ---- the ledger's graph members

void CStatisticsLedger::UpdateGraphLabel()
{
  // The set indexes the four label keys, so a number out of range leaves the label as it is.
  if (m_nGraphSet < 0 || m_nGraphSet > 3 || m_pWindow == nullptr)
    return;
  if (CFixedWindow* graph = m_pWindow->GetSubWindow(CString("graph_background")))
    if (CInstantTextBox* label = graph->GetInstantTextBox(CString("graph_label")))
      label->ChangeString(LedgerText(kKeySetLabels[m_nGraphSet]));
}

void CStatisticsLedger::SetGraph(int set)
{
  m_nGraphSet = set;
  Trace("ledger key set %d", set);
  SetCurrentLedger(m_nPage);
  ShowElements();
  Show("ledger_overlay", false);
  Show("ledger_overlay_small", false);
}

void CStatisticsLedger::NextGraph() { SetGraph(m_nGraphSet + 1 > 3 ? 0 : m_nGraphSet + 1); }

// One set back, wrapping from 0 to 3.
void CStatisticsLedger::LastGraph() { SetGraph(m_nGraphSet == 0 ? 3 : m_nGraphSet - 1); }

void CStatisticsLedger::BuildGraphPage(char const* titleKey, CGraphStatistics& series)
{
  SetTitle(LedgerText(titleKey));
  Show("graph_background", true);
  // The graph object keeps a bare pointer to this data, so an earlier graph must not redraw once
  // its data is replaced here.
  m_pGraphData = std::make_unique<CGraphLedgerData>(kGraphWidth, kGraphHeight);
  CFixedWindow* background = m_pWindow != nullptr ? m_pWindow->GetSubWindow(CString("graph_background")) : nullptr;
  // With nothing recorded, the no_graph_data window takes the background's place and no graph
  // object is made.
  if (!series.HasData())
  {
    if (background != nullptr)
    {
      background->Hide();
      Show("no_graph_data", true);
    }
    return;
  }
  FillLedgerGraph(*m_pGraphData, series, LedgerGraphKeys(m_nGraphSet), m_Palette);
  auto* upperLeft = dynamic_cast<CPositionType*>(m_Gui.GetGuiType(CString("ledger_UL")));
  if (upperLeft == nullptr || background == nullptr)
    return;
  // The band's top-left at the table frame's: the origin half the layout's height below it.
  CPoint<int> const screen = m_Graphics.GetResolution();
  // On a 1024 x 768 screen with ledger_UL at (300, 250) the origin is (212, 324). The graph takes
  // 190 off again and starts at 134, which is 384 - 250, so the height used here and the one
  // passed on must be the same.
  CVector2<int> const origin(screen.x / 2 - upperLeft->GetPosition().x,
                             screen.y / 2 - upperLeft->GetPosition().y + kLayoutHeight / 2);
  m_pGraph = new CGraphLedgerGraphics(m_pGraphData.get(), m_Gui, m_Graphics, CVector2<int>(kGraphWidth, kLayoutHeight),
                                      origin, background, this);
}

// Worked out anew at each call, so it follows the present state of the game and not the curves on
// the screen.
std::vector<SLedgerGraphKey> CStatisticsLedger::GetKeysForCurrentGraph() const { return LedgerGraphKeys(m_nGraphSet); }

void CStatisticsLedger::SetupGraphOverNationsSize()
{
  BuildGraphPage("LEDGER_NATION_SIZE", CCurrentGameState::AccessInstance().GetNationSizeStatistics());
}

// The income page, drawn from the income series.
void CStatisticsLedger::SetupGraphOverTest()
{
  BuildGraphPage("LEDGER_NATION_INCOME", CCurrentGameState::AccessInstance().GetIncomeStatistics());
}

void CStatisticsLedger::SetupGraphOverInflation()
{
  BuildGraphPage("LEDGER_NATION_INFLATION", CCurrentGameState::AccessInstance().GetInflationStatistics());
}
