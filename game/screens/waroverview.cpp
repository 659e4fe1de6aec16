/*
 * Shows the war between the player and one other country: score bar, members of both sides, land
 * battles and summed forces. Show finds the war, has WarViewOf decide which side the player is on,
 * and from then on speaks of "us" and "them" instead of attackers and defenders. Each country row
 * also adds its units to its side's totals, so the totals are written only after the rows are
 * made. The rows' shields point to an adapter owned by this object, which is why Close empties the
 * lists before the window goes.
 */
#include "game/screens/waroverview.h"

#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/battleresult.h"
#include "game/military/unitlist.h"
#include "game/screens/hreview.h"
#include "game/state/gamestate.h"

namespace
{
// The bar is 450 pixels wide; the marker and its percentage sit this far right of its place.
constexpr int BAR_WIDTH = 450;
constexpr int ICON_DX = 24, ICON_Y = 390;
constexpr int VALUE_DX = 34, VALUE_Y = 405;

// Builds the marker byte, then the colour letter, then the text. Nothing is added to end the
// colour.
CString Coded(char colour, CString const& text)
{
  return CString(static_cast<char>(0xA7)) + CString(colour) + text;
}

CInstantTextBox* Box(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr;
}

void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = Box(window, name))
    box->ChangeString(text);
}

CStandardlistbox* List(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetListbox(CString(name)) : nullptr;
}
} // namespace

// For values where more is better. Both limits themselves are yellow: with red 30 and green 70, 29
// is red, 30 and 70 are yellow and 71 is green.
CString MakeColorCoded(CString const& text, float red, float green, float value)
{
  if (value < red)
    return Coded('R', text);
  return Coded(value > green ? 'G' : 'Y', text);
}

CString MakeColorCodedLow(CString const& text, float red, float green, float value)
{
  if (value > red)
    return Coded('R', text);
  return Coded(value < green ? 'G' : 'Y', text);
}

// Maps a score of -100 to 100 onto the bar: -100 gives 0, 0 gives 225 and 100 gives 450. Fractions
// are cut, so 25 gives 281. The score is not clamped here; callers pass one within that range.
int WarScoreMarkerX(int score)
{
  return static_cast<int>(static_cast<float>(score + 100) / 200.0f * static_cast<float>(BAR_WIDTH));
}

// Adds to what is already there, so one object can gather a whole side, country by country.
void SWarSideTotals::Add(CUnitList const& units)
{
  // A regiment's strength is thousands of men in three decimals: its raw value is the men.
  values[INFANTRY] += units.GetTotal(SUBUNIT_INFANTRY).GetRaw();
  values[CAVALRY] += units.GetTotal(SUBUNIT_CAVALRY).GetRaw();
  values[ARTILLERY] += units.GetTotal(SUBUNIT_ARTILLERY).GetRaw();
  // Ships are counted in whole units, so the truncated value is used here, not the raw one.
  values[LIGHT_SHIPS] += units.GetTotal(SUBUNIT_LIGHT_SHIP).GetTruncated();
  values[BIG_SHIPS] += units.GetTotal(SUBUNIT_BIG_SHIP).GetTruncated();
  values[GALLEYS] += units.GetTotal(SUBUNIT_GALLEY).GetTruncated();
  values[TRANSPORTS] += units.GetTotal(SUBUNIT_TRANSPORT).GetTruncated();
}

// Gives the score as the player sees it. GetWarScore is asked with the attacker first, so a
// defending player gets the result negated: 30 for the attackers becomes -30. The first member of
// the other side stands for that side. A player not among the attackers is treated as a defender.
SWarView WarViewOf(CWar const& war, CCountryTag const& player)
{
  SWarView view;
  view.playerAttacks = war.GetAttackers().Contains(player);
  if (view.playerAttacks)
  {
    if (!war.GetDefenders().IsEmpty())
      view.score = war.GetWarScore(player, war.GetDefenders().GetHeadData());
  }
  else if (!war.GetAttackers().IsEmpty())
    view.score = -war.GetWarScore(war.GetAttackers().GetHeadData(), player);
  return view;
}

// WasWin is taken as the attacker's victory, so a defending player has won exactly when it is
// false.
bool BattleWon(CBattleResult const& battle, bool playerAttacks)
{
  return playerAttacks == battle.WasWin();
}

// Counts the three land arms only; AddBattleRows passes in land battles alone.
int BattleStrength(CBattleResult const& battle, bool attackerSide)
{
  CBattleSide const& side = attackerSide ? battle.GetAttacker() : battle.GetDefender();
  return side.GetEngaged(SUBUNIT_INFANTRY) + side.GetEngaged(SUBUNIT_CAVALRY) + side.GetEngaged(SUBUNIT_ARTILLERY);
}

CWarOverview::CWarOverview(CGui& gui, CGraphicsSet& set)
  : m_CloseGlue(*this, &CWarOverview::Close, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_Gui(gui), m_Set(set),
    m_ShieldGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CWarOverview::OpenDiplomacy, nullptr,
                 nullptr)
{
}

// Close detaches the adapters while they still exist, as they are members of this object.
CWarOverview::~CWarOverview()
{
  Close();
}

bool CWarOverview::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

// May be called repeatedly, since without a window it does nothing. Resetting the pointer at the
// end lets the next Show create a new window.
void CWarOverview::Close()
{
  if (m_pWindow == nullptr)
    return;
  // The rows' shields hold the glue: they go first.
  for (char const* name : {"them", "us", "battles"})
    if (CStandardlistbox* list = List(m_pWindow, name))
      list->DeleteAndRemoveAll();
  if (TButton* close = m_pWindow->GetButton(CString("close")))
    close->Detach(&m_CloseGlue);
  m_pWindow->Hide();
  m_pWindow->KillWindow();
  m_pWindow = nullptr;
}

void CWarOverview::SetText(char const* name, CString const& text) const
{
  Write(m_pWindow, name, text);
}

// Takes a country index, valid from 1 to one below the maximum. The checks on country and war come
// before any window is made or changed, so a refused call leaves an open window with its earlier
// contents.
void CWarOverview::Show(int country)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr || country < 1 || country >= state->GetMaxNumberOfCountries())
    return;
  CCountry* player = state->GetCountry(state->GetPlayer());
  CCountry* other = state->GetCountryAt(country);
  if (player == nullptr || other == nullptr || !player->IsAtWar())
    return;
  CDiplomacyStatus const* relation = player->GetRelation(other->GetTag());
  CWar* war = relation != nullptr ? relation->GetWar() : nullptr;
  if (war == nullptr)
    return;
  if (m_pWindow == nullptr)
  {
    m_pWindow = m_Gui.CreateFixedWindow(CString("waroverview"), m_Set);
    if (m_pWindow == nullptr)
      return;
    if (TButton* close = m_pWindow->GetButton(CString("close")))
      close->Attach(&m_CloseGlue);
  }
  SWarView const view = WarViewOf(*war, player->GetTag());
  CCountryList const& theirs = view.playerAttacks ? war->GetDefenders() : war->GetAttackers();
  CCountryList const& ours = view.playerAttacks ? war->GetAttackers() : war->GetDefenders();

  // The marker and the percentage share this x and differ only in their offsets: a score of 0
  // gives 225, placing them at 249 and 259.
  int const x = WarScoreMarkerX(view.score);
  if (CQRIcon* marker = m_pWindow->GetIcon(CString("waroverview_icon")))
    marker->MoveTo(CVector2<short>(static_cast<short>(x + ICON_DX), static_cast<short>(ICON_Y)));
  if (CInstantTextBox* value = Box(m_pWindow, "waroverview_value"))
  {
    value->MoveTo(CVector2<int>(x + VALUE_DX, VALUE_Y));
    value->ChangeString(CString(view.score) + CString("%"));
  }

  // The window is reused while open, so rows from an earlier call must go or they would appear
  // twice.
  for (char const* name : {"them", "us", "battles"})
    if (CStandardlistbox* list = List(m_pWindow, name))
      list->DeleteAndRemoveAll();
  SWarSideTotals theirTotals, ourTotals;
  for (CCountryTag const& tag : theirs)
    if (CCountry* member = state->GetCountry(tag))
      AddCountryRow("them", *member, theirTotals);
  for (CCountryTag const& tag : ours)
    if (CCountry* member = state->GetCountry(tag))
      AddCountryRow("us", *member, ourTotals);
  if (!theirs.IsEmpty())
  {
    SetText("nameofwar", war->GetName() + GetLocalisedText(CString("STARTED")) +
                             CString(war->GetStartDate().GetYear()));
    AddBattleRows(*war, view.playerAttacks);
  }
  WriteTotals("our", ourTotals);
  WriteTotals("enemy", theirTotals);

  m_pWindow->MoveToFront();
  m_pWindow->Show();
  // Only shown widgets take a scope; the war-score tooltip reads the other country's tag.
  m_pWindow->SetScope(CString(other->GetTag().GetTag()));
}

void CWarOverview::AddCountryRow(char const* list, CCountry& country, SWarSideTotals& totals)
{
  // Added before the list is looked up, so the side's totals are complete even if no row can be
  // shown.
  totals.Add(*country.GetUnits());
  CStandardlistbox* rows = List(m_pWindow, list);
  if (rows == nullptr)
    return;
  auto* row = new CStandardlistboxItem(m_Gui, m_Set, CString("waroverview_countryItem"));
  if (CFixedWindow* window = row->GetWindow())
  {
    int const capacity = country.CalcCapacityForWar();
    float const exhaustion = country.GetWarExhaustion().Get();
    int const stability = country.GetStability().GetTruncated();
    // The share is a fraction here: 0.25 becomes 25, which still shows yellow under the limits
    // below.
    float const blockade = (country.GetBlockadedPercent() * CFixedPoint(100)).Get();
    Write(window, "CountryName", Coded('Y', country.GetTag().GetName()));
    Write(window, "warCapacityValue",
          MakeColorCoded(CString(capacity) + CString("%"), 30.0f, 70.0f, static_cast<float>(capacity)));
    Write(window, "warExhaustionValue", MakeColorCodedLow(CString(exhaustion, 2), 5.0f, 3.0f, exhaustion));
    // Stability from -1 to 1 is yellow, -2 is red and 2 is green.
    Write(window, "StabilityValue",
          MakeColorCoded(CString(stability), -1.0f, 1.0f, static_cast<float>(stability)));
    Write(window, "blockadeValue", MakeColorCodedLow(CString(blockade) + CString("%"), 50.0f, 25.0f, blockade));
    if (TButton* shield = window->GetButton(CString("shield")))
    {
      // OpenDiplomacy reads this index back to learn which country's shield was clicked.
      shield->SetCustomValue(country.GetTag().GetIndex());
      shield->Attach(&m_ShieldGlue);
    }
  }
  rows->Add(row, true);
}

void CWarOverview::AddBattleRows(CWar const& war, bool playerAttacks)
{
  CStandardlistbox* rows = List(m_pWindow, "battles");
  if (rows == nullptr)
    return;
  CString const yellow = Coded('Y', CString());
  for (CBattleResult const* battle : war.GetBattleResults())
  {
    // Battles at sea are left out, as are entries without a location.
    if (battle == nullptr || battle->GetLocation() == nullptr || !battle->GetLocation()->IsLand())
      continue;
    auto* row = new CStandardlistboxItem(m_Gui, m_Set, CString("waroverview_battleItem"));
    if (CFixedWindow* window = row->GetWindow())
    {
      Write(window, "BattleName", battle->GetName());
      Write(window, "WinOrLoose", GetLocalisedText(CString(BattleWon(*battle, playerAttacks) ? "WON" : "LOST")));
      // The player's strength comes first, whichever side attacked. The colour is given again for
      // the second number.
      Write(window, "Numbers", yellow + CString(BattleStrength(*battle, playerAttacks)) + CString(" vs ") + yellow +
                                   CString(BattleStrength(*battle, !playerAttacks)));
    }
    rows->Add(row, true);
  }
}

// Widget names are prefix plus column, such as "ourinf" or "enemytrans". The names must stay in
// the order of the SWarSideTotals indices that Add writes to.
void CWarOverview::WriteTotals(char const* prefix, SWarSideTotals const& totals)
{
  static char const* const columns[SWarSideTotals::COLUMNS] = {"inf", "cav", "art", "small", "big", "gal", "trans"};
  for (int i = 0; i < SWarSideTotals::COLUMNS; ++i)
    SetText((CString(prefix) + CString(columns[i])).GetCharPtr(), CString(totals.values[static_cast<size_t>(i)]));
}

// A missing shield gives -1, which the range check turns away together with index 0 and anything
// past the last country.
void CWarOverview::OpenDiplomacy(CGuiObject* shield)
{
  int const index = shield != nullptr ? shield->GetCustomValue() : -1;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (index < 1 || state == nullptr || index >= state->GetMaxNumberOfCountries())
    return;
  if (CCountry* country = state->GetCountryAt(index))
    OpenCountryCapital(country->GetTag());
}
