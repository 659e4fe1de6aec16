/*
 * Works out the shares behind four pie charts of a country and draws them in a two by two layout.
 * The data functions count provinces or read fractions, turn them into whole percentages and
 * return slices. The page method stores those slices, then makes a chart object that draws the
 * pie, its heading and a legend with colour marks. The chart reads the slices in its constructor,
 * so they must be complete by then. It releases its text boxes and graphics objects when it is
 * killed, and the ledger keeps a pointer to each chart.
 */
#include "game/screens/ledgerpie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/graphics/graphics.h"
#include "engine/graphics/lineobject.h"
#include "engine/graphics/piechart.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/tradegoods.h"
#include "game/screens/ledgertablepage.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
constexpr size_t kMostSlices = 8;
constexpr int kColumnStep = 330, kRowStep = 230;
}  // namespace

void SortLedgerShares(std::vector<SLedgerShare>& shares)
{
  // Largest first. Equal shares go by name, since std::sort gives no fixed order to equals and a
  // slice's colour depends on its place.
  std::sort(shares.begin(), shares.end(), [](SLedgerShare const& a, SLedgerShare const& b) {
    return a.share != b.share ? a.share > b.share : a.name < b.name;
  });
}

void AddLedgerShareSlices(CPieChartData& pie, std::vector<SLedgerShare> shares, std::vector<CColor> const& palette,
                          int firstColour, CString const& otherText)
{
  SortLedgerShares(shares);
  // Exactly eight shares stay as they are; from nine on, the eighth and later are added into one.
  // The sum is taken before rounding, so three shares of 1.4 give 4.2 and show as 4 rather than 3.
  // The gathered slice stays last even when it is larger than those before it.
  if (shares.size() > kMostSlices)
  {
    float rest = 0;
    for (size_t i = kMostSlices - 1; i < shares.size(); ++i)
      rest += shares[i].share;
    shares.resize(kMostSlices - 1);
    shares.push_back({otherText, rest});
  }
  for (size_t k = 0; k < shares.size(); ++k)
  {
    // The place in the list picks the colour, and the palette starts over at its end: with 8
    // colours and a first colour of 1, the eighth slice takes colour 0. An empty palette is tested
    // first, as a remainder by zero is undefined.
    size_t const colour = k + static_cast<size_t>(firstColour);
    pie.AddSlice(SPieSlice(palette.empty() ? CColor() : palette[colour % palette.size()], shares[k].name,
                           static_cast<int>(std::trunc(shares[k].share + 0.5f))));
  }
}

int LedgerReligionShare(int provinces, int all)
{
  if (all <= 0)
    return 0;
  // Half is added before cutting, so 2 of 3 provinces give 67. One of 300 would come to 0, and the
  // lower bound of 1 keeps such a religion in the pie. Zero provinces would also give 1, which is
  // why LedgerReligionPie asks for at least one.
  int const share = static_cast<int>(std::trunc(static_cast<float>(provinces) / static_cast<float>(all) * 100.0f + 0.5f));
  return std::max(share, 1);
}

std::vector<SLedgerShare> LedgerCultureShares(std::vector<SLedgerShare> const& fractions, CString const& primary)
{
  std::vector<SLedgerShare> shares;
  float sum = 0;
  for (SLedgerShare const& culture : fractions)
  {
    // Percentages are cut, not rounded, and a culture under 2 percent is dropped. Fractions of
    // 0.625, 0.25 and 0.0125 give 62, 25 and 1; the last one goes, which leaves a sum of 87.
    float const p = std::trunc(culture.share * 100.0f);
    if (p < 2)
      continue;
    shares.push_back({culture.name, p});
    sum += p;
  }
  if (sum < 100)
  {
    // What cutting and dropping lost goes to the primary culture. With a sum of 87 the missing 13
    // raise it from 62 to 75, or from 25 to 38. If it was dropped or never listed, it gets an
    // entry of its own with 13.
    auto own = std::find_if(shares.begin(), shares.end(), [&](SLedgerShare const& s) { return s.name == primary; });
    if (own == shares.end())
      shares.push_back({primary, 100 - sum});
    else
      own->share += 100 - sum;
  }
  for (SLedgerShare& share : shares)
    share.share = std::trunc(share.share + 0.5f);
  return shares;
}

CPieChartData LedgerReligionPie(CCountry& country)
{
  CPieChartData pie(100);
  int const all = country.GetOwnedProvinces().GetSize();
  if (all == 0)
    return pie;
  // Each religion is rounded by itself, so the slices need not add up to 100: three religions with
  // one province of three each give 33, 33 and 33.
  CReligionDataBase const* religions = CReligionDataBase::AccessInstance();
  for (int i = 0; religions != nullptr && i < religions->GetNumberOfReligions(); ++i)
    if (CReligion const* religion = religions->GetReligion(i))
      if (int const n = country.GetNumOfReligionProvinces(religion); n >= 1)
        pie.AddSlice(SPieSlice(religion->GetMapColor(), religion->GetName(), LedgerReligionShare(n, all)));
  return pie;
}

CPieChartData LedgerProductionPie(CCountry& country, std::vector<CColor> const& palette)
{
  CPieChartData pie(100);
  int const all = country.GetOwnedProvinces().GetSize();
  if (all == 0)
    return pie;
  // Shares gather under the good's name, so three of four provinces with the same good add up to
  // 75. Rounding waits for AddLedgerShareSlices, since rounding each province's part would add up
  // the errors.
  std::map<std::string, SLedgerShare> byGood;
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int id : country.GetOwnedProvinces())
    if (CProvince const* province = state.GetProvince(id))
    {
      CTradeGoods const* good = province->GetTradeGoods();
      // Provinces without a good gather under the null good's name and are counted like the
      // others.
      if (good == nullptr)
        good = CNullTradeGoods::GetNullTradeGoods();
      SLedgerShare& share = byGood[good->GetName().GetStdString()];
      share.name = good->GetName();
      share.share += 100.0f / static_cast<float>(all);
    }
  std::vector<SLedgerShare> shares;
  for (auto const& [name, share] : byGood)
    shares.push_back(share);
  AddLedgerShareSlices(pie, shares, palette, 0, LedgerText("LEDGER_OTHER"));
  return pie;
}

CPieChartData LedgerCulturePie(CCountry& country, std::vector<CColor> const& palette)
{
  CPieChartData pie(100);
  if (country.GetOwnedProvinces().IsEmpty())
    return pie;
  std::vector<SLedgerShare> fractions;
  if (CCultureDataBase const* cultures = CCultureDataBase::AccessInstance())
    for (CCultureGroup const* group : cultures->GetGroups())
      if (group != nullptr)
        for (CCulture const* culture : group->GetCultures())
          fractions.push_back({culture->GetName(), country.GetNationCultureFraction(culture).Get()});
  CCulture const* primary = country.GetPrimaryCulture();
  AddLedgerShareSlices(pie, LedgerCultureShares(fractions, primary != nullptr ? primary->GetName() : CString()), palette,
                       1, LedgerText("LEDGER_OTHER"));
  return pie;
}

CPieChartData LedgerProvincePie(CCountry& country)
{
  CPieChartData pie(100);
  int const all = country.GetOwnedProvinces().GetSize();
  if (all == 0)
    return pie;
  int cores = 0;
  for (int id : country.GetOwnedProvinces())
    for (int core : country.GetCoreProvinces())
      if (core == id)
      {
        ++cores;
        // One match is enough; going on would count a province twice if its id stood twice among
        // the cores.
        break;
      }
  int const share = static_cast<int>(std::trunc(static_cast<float>(cores) / static_cast<float>(all) * 100.0f + 0.5f));
  pie.AddSlice(SPieSlice(CColor(1, 0, 0, 1), LedgerText("LEDGER_CORE"), share));
  // Taken from 100 rather than rounded by itself, so the two slices always add up to 100: 2 cores
  // of 3 provinces give 67 and 33.
  pie.AddSlice(SPieSlice(CColor(0, 0, 1, 1), LedgerText("LEDGER_NOT_CORE"), 100 - share));
  return pie;
}

// ---- the layout

SLedgerPieLayout LedgerPieLayout(CPoint<int> screen, CPoint<int> upperLeft, CPoint<int> lowerRight)
{
  // The upper left position is an offset back from the screen's centre. On 1024 by 768 with
  // positions (300, 200) and (200, 130), the first chart sits at (212, 184) with a size of 100 by
  // 70, and the others follow 330 to the right and 230 down.
  int const x0 = screen.x / 2 - upperLeft.x, y0 = screen.y / 2 - upperLeft.y;
  return {CVector2<int>(upperLeft.x - lowerRight.x, upperLeft.y - lowerRight.y),
          {CVector2<int>(x0, y0), CVector2<int>(x0 + kColumnStep, y0), CVector2<int>(x0, y0 + kRowStep),
           CVector2<int>(x0 + kColumnStep, y0 + kRowStep)}};
}

CPieChartLedgerGraphical::CPieChartLedgerGraphical(CPieChartData* data, CGui& gui, CGraphics& graphics,
                                                   CVector2<int> size, CVector2<int> position,
                                                   CStatisticsLedger* ledger)
    : CGuiObject(nullptr, &gui), m_Gui(gui), m_pData(data), m_Graphics(graphics), m_Size(size), m_Position(position),
      m_pLedger(ledger)
{
  int const x = position.x, y = position.y, w = size.x;
  m_pPie = graphics.Create2dPieChart(nullptr);
  if (m_pPie != nullptr)
  {
    m_pPie->SetSize(CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y)));
    m_pPie->MoveTo(CPoint<int>(x, y));
  }
  m_pHeading = gui.CreateInstantTextBox(CString("pie_heading"));
  if (m_pHeading != nullptr)
  {
    m_pHeading->ChangeString(CString("Test"));
    m_pHeading->MoveTo(CVector2<int>(x - 70, y - 170));
    m_pHeading->Show();
    m_pHeading->MoveToFront();
  }
  CArray<C2dPieChart::SSlice> slices;
  int offset = 0;
  for (SPieSlice const& slice : data != nullptr ? data->GetSlices() : std::vector<SPieSlice>())
  {
    slices.Add(C2dPieChart::SSlice{slice.value, slice.colour});
    CInstantTextBox* text = gui.CreateInstantTextBox(CString("pie_text"));
    if (text != nullptr)
    {
      text->ChangeString(slice.name);
      text->MoveTo(CVector2<int>(x - w + 30, y + offset - 140));
      text->Show();
      text->MoveToFront();
      m_Legend.push_back(text);
    }
    if (C2dLineObject* mark = graphics.Create2dLineObject(nullptr))
    {
      mark->AddPoint(x - w + 10, y + offset - 132);
      mark->AddPoint(x - w + 15, y + offset - 132);
      mark->SetColor(slice.colour);
      mark->SetWidth(10.0f);
      mark->Deactivate();
      m_Marks.push_back(mark);
    }
    offset += text != nullptr ? text->GetMaxHeight() : 0;
  }
  if (m_pPie != nullptr)
    m_pPie->SetSliceSize(slices);
  gui.AppendGuiObject(this);
}

CPieChartLedgerGraphical::~CPieChartLedgerGraphical() { Clear(); }

// The lists are emptied once their objects are released, so the destructor's call after KillObject
// finds nothing left to release.
void CPieChartLedgerGraphical::Clear()
{
  for (CInstantTextBox* text : m_Legend)
    text->KillObject();
  m_Legend.clear();
  for (C2dLineObject* mark : m_Marks)
    m_Graphics.Delete2dObject(mark, false);
  m_Marks.clear();
}

void CPieChartLedgerGraphical::SetHeaderName(CString const& text)
{
  m_HeadingText = text;
  if (m_pHeading != nullptr)
    m_pHeading->ChangeString(text);
}

void CPieChartLedgerGraphical::Show()
{
  SetVisible(true);
  if (m_pPie != nullptr)
    m_pPie->Activate();
  for (CInstantTextBox* text : m_Legend)
  {
    text->Show();
    text->MoveToFront();
  }
  for (C2dLineObject* mark : m_Marks)
  {
    mark->Activate();
    m_Graphics.Move2dObjectToFront(mark, nullptr);
  }
  // Has to come last: the texts and marks were just moved to the front and would otherwise lie
  // over the ledger's keys.
  if (m_pLedger != nullptr)
    m_pLedger->MoveKeysToFront();
}

void CPieChartLedgerGraphical::Hide()
{
  SetVisible(false);
  if (m_pPie != nullptr)
    m_pPie->Deactivate();
  for (CInstantTextBox* text : m_Legend)
    text->Hide();
  for (C2dLineObject* mark : m_Marks)
    mark->Deactivate();
}

void CPieChartLedgerGraphical::KillObject()
{
  if (IsKilled())
    return;
  CGuiObject::KillObject();
  if (m_pPie != nullptr)
    m_Graphics.Delete2dObject(m_pPie, false);
  m_pPie = nullptr;
  Clear();
  if (m_pHeading != nullptr)
    m_pHeading->KillObject();
  m_pHeading = nullptr;
}

void CPieChartLedgerGraphical::WritePositions(int index) const
{
  if (m_pLedger == nullptr || !m_pLedger->WritesPositions())
    return;
  // The engine puts the chart's centre a vertical radius below its position.
  std::printf("ledger: pie %d %d %d %d %d\n", index, m_Position.x, m_Position.y + m_Size.y, m_Size.x, m_Size.y);
  auto text = [](CInstantTextBox* box) {
    CVector2<short> const at = box->GetPositionAtScreen();
    std::printf("ledger: text %d %d %d %d %s\n", at.x, at.y, box->GetMaxWidth(), box->GetMaxHeight(),
                box->GetString().GetCharPtr());
  };
  if (m_pHeading != nullptr)
    text(m_pHeading);
  for (CInstantTextBox* box : m_Legend)
    text(box);
  std::fflush(stdout);
}

// ---- the page

void CStatisticsLedger::SetupCountryPieChart()
{
  SetTitle(LedgerText("LEDGER_PIE_CHARTS"));
  Show("ledger_overlay", false);
  Show("ledger_overlay_small", false);
  CCountryTag const& tag = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* player = tag.IsCountry() ? tag.GetCountry() : nullptr;
  auto* upperLeft = dynamic_cast<CPositionType*>(m_Gui.GetGuiType(CString("pie_UL")));
  auto* lowerRight = dynamic_cast<CPositionType*>(m_Gui.GetGuiType(CString("pie_LR")));
  // If either position type is missing, or the player has no country, the page shows its title
  // without new charts.
  if (player != nullptr && upperLeft != nullptr && lowerRight != nullptr)
  {
    SLedgerPieLayout const layout =
        LedgerPieLayout(m_Graphics.GetResolution(), upperLeft->GetPosition(), lowerRight->GetPosition());
    char const* const headings[4] = {"LEDGER_PIE_RELIGON", "LEDGER_PIE_PRODUCTION", "LEDGER_PIE_CULTURES",
                                     "LEDGER_PIE_PROVINCES"};
    // Each pie is made, headed and shown before the next one's data is read.
    for (int i = 0; i < 4; ++i)
    {
      CPieChartData data = i == 0   ? LedgerReligionPie(*player)
                           : i == 1 ? LedgerProductionPie(*player, m_Palette)
                           : i == 2 ? LedgerCulturePie(*player, m_Palette)
                                    : LedgerProvincePie(*player);
      // The chart is given a bare pointer, so the data lives in a member of the ledger and
      // outlasts this loop.
      m_PieData[static_cast<size_t>(i)] = std::make_unique<CPieChartData>(std::move(data));
      auto* pie = new CPieChartLedgerGraphical(m_PieData[static_cast<size_t>(i)].get(), m_Gui, m_Graphics,
                                               layout.size, layout.at[static_cast<size_t>(i)], this);
      pie->SetHeaderName(LedgerText(headings[i]));
      pie->Show();
      pie->WritePositions(i);
      m_Pies[static_cast<size_t>(i)] = pie;
    }
  }
  if (m_pWindow != nullptr && m_pWindow->GetSubWindow(CString("graph_background")) != nullptr)
  {
    Show("graph_background", false);
    Show("no_graph_data", false);
  }
}
