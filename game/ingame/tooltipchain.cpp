// The interface tooltip chain: the widget under the mouse is answered by the first row whose
// name or scope test it passes, in the order below, and the box is placed against the widget.
// The order is the behaviour: a widget that several rows would take belongs to the first, even
// when that row has nothing to say (the box then stays hidden).
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/envoy.h"
#include "game/country/leadertype.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/tooltips.h"
#include "game/rules/building.h"
#include "game/screens/alertmanager.h"
#include "game/screens/combatview.h"
#include "game/screens/countryview.h"
#include "game/screens/economyview.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/hreview.h"
#include "game/screens/outliner.h"
#include "game/screens/papacyview.h"
#include "game/screens/peaceview.h"
#include "game/screens/provinceview.h"
#include "game/screens/siegeview.h"
#include "game/screens/statisticsledger.h"
#include "game/screens/unitview.h"

namespace
{
// The ledger's column icons and chapter buttons, answered by the ledger's texts.
char const* const kLedgerColumnScopes[] = {
    "ARMY_REGIMENTSLEDGER_O-SHOCK",         "ARMY_REGIMENTSLEDGER_D-SHOCK",
    "ARMY_REGIMENTSLEDGER_O-FIRE",          "ARMY_REGIMENTSLEDGER_D-FIRE",
    "ARMY_REGIMENTSLEDGER_O-MORALE",        "ARMY_REGIMENTSLEDGER_D-MORALE",
    "ARMY_REGIMENTSLEDGER_MANUEVER",        "BUILDINGSLEDGER_BUILDINGS_TEMPLE",
    "BUILDINGSLEDGER_BUILDINGS_WORKSHOP",   "BUILDINGSLEDGER_BUILDINGS_REGIMENTAL_CAMP",
    "BUILDINGSLEDGER_BUILDINGS_SHIPYARD",   "BUILDINGSLEDGER_BUILDINGS_CONSTABLE",
    "BUILDINGSLEDGER_BUILDINGS_COURTHOUSE", "BUILDINGSLEDGER_BUILDINGS_MARKETPLACE",
    "BUILDINGSLEDGER_BUILDINGS_TAX_ASSESSOR", "BUILDINGSLEDGER_BUILDINGS_WAR_COLLEGE",
    "BUILDINGSLEDGER_BUILDINGS_ADMIRALTY",  "BUILDINGSLEDGER_BUILDINGS_CUSTOMS_HOUSE",
    "HOSTILE_RELATIONLEDGER_CB_LEFT",       "HOSTILE_RELATIONLEDGER_CB_RIGHT",
    "HOSTILE_RELATIONLEDGER_EMBARGO_LEFT",  "HOSTILE_RELATIONLEDGER_EMBARGO_RIGHT",
    "COTLEDGER_COT_NUMBER_MERCHANTS",       "COTLEDGER_COT_PLACEMENT_COST",
    "COTLEDGER_COT_CHANCE",                 "COTLEDGER_COT_FREE_SLOT",
    "COTLEDGER_COT_AUTOSEND",               "COTLEDGER_COT_MONOPOLY",
    "COTLEDGER_COT_MERCHANT_ENROUTE",       "HOSTILE_RELATIONLEDGER_TRUCE"};
// Compared with the widget's name, letter for letter, so an entry has to be spelt exactly as the
// widget is.
char const* const kLedgerChapters[] = {"ledger_national_stastistics", "ledger_national_comparison", "ledger_economics",
                                       "ledger_military_statistics", "ledger_relations"};
// Compared with the widget's scope in GetToolTipPartTwo. Buildings of the rules that are not
// listed here are caught by IsLedgerBuildingButton.
char const* const kLedgerBuildingScopes[] = {"ledger_shipyard",    "ledger_temple",       "ledger_tax_assessor",
                                             "ledger_workshop",    "ledger_marketplace",  "ledger_constable",
                                             "ledger_courthouse",  "ledger_customs_house", "ledger_regimental_camp"};

// True when the text is one of the literals.
template <size_t N>
bool IsOneOf(CString const& text, char const* const (&literals)[N])
{
  // The array's length is deduced from the argument, so the tables above can grow without a count
  // to maintain. The match is exact and minds capitals.
  for (char const* literal : literals)
    if (text.GetStdString() == literal)
      return true;
  return false;
}

// A buildings overview header: the prefix and a building name of the rules in capitals.
bool IsLedgerBuildingColumn(CString const& scope)
{
  // For "BUILDINGSLEDGER_BUILDINGS_TEMPLE" the part after the prefix is "TEMPLE", which matches a
  // building whose key is "temple" once that key is in capitals.
  std::string const prefix = "BUILDINGSLEDGER_BUILDINGS_";
  std::string const& s = scope.GetStdString();
  // Searching backwards from position 0 can only find the prefix at the very start, so this is a
  // starts-with test. Before the building rules exist the answer is false, and only the fixed
  // table can match.
  if (s.rfind(prefix, 0) != 0 || !CBuildingDataBase::HasInstance())
    return false;
  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  // Counting starts at 1, so entry 0 is not considered, and empty entries are skipped.
  for (int i = 1; i < buildings.GetSize(); ++i)
    if (CBuilding const* building = buildings.GetBuilding(i))
    {
      // The capitals are made in a local string, so the key held by the rules keeps its own
      // spelling.
      CString name = building->GetKey();
      name.ToUpper();
      // The whole rest of the scope is compared, so a longer name that merely begins with a
      // building's name does not match.
      if (s.compare(prefix.size(), std::string::npos, name.GetStdString()) == 0)
        return true;
    }
  return false;
}

// A structure building button: "ledger_" and a building name of the rules.
bool IsLedgerBuildingButton(CString const& scope)
{
  // The same search as above, but the key is compared as written, without capitals:
  // "ledger_temple" matches the key "temple". The scope "ledger_flags" shares the prefix but is
  // taken by an earlier row of the chain.
  std::string const prefix = "ledger_";
  std::string const& s = scope.GetStdString();
  if (s.rfind(prefix, 0) != 0 || !CBuildingDataBase::HasInstance())
    return false;
  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  for (int i = 1; i < buildings.GetSize(); ++i)
    if (CBuilding const* building = buildings.GetBuilding(i))
      if (s.compare(prefix.size(), std::string::npos, building->GetKey().GetStdString()) == 0)
        return true;
  return false;
}

// The same exact test for a list written in braces at the call, which the template above cannot
// take.
bool IsOneOf(CString const& text, std::initializer_list<char const*> literals)
{
  for (char const* literal : literals)
    if (text.GetStdString() == literal)
      return true;
  return false;
}
}  // namespace

// Fills the plain pointers through which the chain reaches the screens. They own nothing, so this
// has to run again after a screen is closed or replaced and before the next tooltip is asked for.
// The combat and siege views, for instance, are destroyed and rebuilt whenever the selection
// changes fights.
void CInGameIdler::RefreshTooltipOwners()
{
  // The frame's tooltip asks the screens the idler holds now; a screen closed or never built
  // answers nothing.
  STooltipOwners& owners = m_TooltipOwners;
  // Starting from an empty record clears the unit list, which would otherwise grow with repeated
  // entries, and leaves every screen null if there are no panels.
  owners = STooltipOwners();
  // Set before the test below because the request handler is held by the idler itself and not by
  // the panels.
  owners.requests = m_pDiplomessageHandler.get();
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  for (std::unique_ptr<CUnitView> const& view : panels->unitViews)
    owners.unitViews.push_back(view.get());
  // Bounded by both sizes, so neither array is overrun. A page without a view keeps the null it
  // got from the reset.
  for (std::size_t page = 0; page < owners.pages.size() && page < panels->countryViews.size(); ++page)
    owners.pages[page] = panels->countryViews[page].get();
  // These may be null when the screen is not open. The rows of the chain test the pointer before
  // they ask it, or pass the null on to a function that takes a pointer.
  owners.province = panels->provinceView.get();
  owners.combat = panels->combatView.get();
  owners.siege = panels->siegeView.get();
  owners.empire = panels->empire.get();
  owners.papacy = panels->papacy.get();
  owners.outliner = panels->outliner.get();
  owners.ledger = panels->ledger.get();
  owners.peace = panels->peace.get();
}

// Finds the tooltip for one widget and returns it placed on the screen. Some rows go by the
// widget's name and others by its scope, so a new row has to be put ahead of any row that would
// also match its widgets. What no row here takes goes on to GetToolTipPartTwo.
CToolTip CInGameIdler::GetInterfaceToolTip(CGuiObject* element)
{
  // Recorded before the null test, so moving off the widgets also clears the remembered one.
  m_pTooltipObject = element;
  CToolTip tooltip;
  // Without a widget the empty tooltip goes back as it is; PlaceToolTip would have no position to
  // start from.
  if (element == nullptr)
    return tooltip;
  CString const name = element->GetName();
  CString const& scope = element->GetScope();
  // This refers into the local name and s into the widget's scope, so both hold only during this
  // call.
  std::string const& n = name.GetStdString();
  std::string const& s = scope.GetStdString();
  // Null when the player's tag does not stand for a country. The rows pass it on as it is, so the
  // functions that take a player are handed null in that case.
  CCountry* player = GetPlayer().IsCountry() ? GetPlayer().GetCountry() : nullptr;
  STooltipOwners& owners = m_TooltipOwners;
  using namespace tooltips;

  // Scope rows placed early take whole windows: a widget named "icon_gold" inside the "outliner"
  // scope is answered by the outliner and does not reach the treasury row further down.
  if (s == "message_setting_item")
    tooltip = GetMessageSettingsToolTip(element);
  else if (n == "waroverview_value")
    tooltip = WarScore(player, scope);
  else if (n == "leader_type" || n == "leader_types")
    tooltip = LeaderKind(element->GetFrame());
  else if (s == "diplo_message")
  {
    // The handler gets the widget itself, since the scope is the same for the widgets this row
    // matches and cannot tell them apart.
    if (owners.requests != nullptr)
      tooltip = owners.requests->GetTooltip(element);
  }
  else if (s == "outliner")
  {
    if (owners.outliner != nullptr)
      tooltip = owners.outliner->GetTooltip(element);
  }
  else if (n == "icon_stability")
    tooltip = Stability(player);
  // "remove_unit_from_selection_button" closes the unit's panel, so it reads as a close button.
  else if (n == "closebutton" || n == "remove_unit_from_selection_button")
    tooltip = Keys("CLOSE");
  else if (s == "navy_option" || s == "combat_view")
  {
    // Two scopes lead to the one combat view, so "navy_option" widgets are silent while no combat
    // view is open.
    if (owners.combat != nullptr)
      tooltip = owners.combat->GetTooltip(element);
  }
  else if (n == "shield" && s == "chatplayer")
    return GetChatTooltip(element);  // placed by the chat
  else if (s == "hre_window")
  {
    if (owners.empire != nullptr)
      tooltip = owners.empire->GetToolTip(element);
  }
  else if (s == "papacy_window")
  {
    if (owners.papacy != nullptr)
      tooltip = owners.papacy->GetToolTip(element);
  }
  else if (IsOneOf(scope, {"court_view", "country_overview", "religion_view", "policy_view", "military_view"}))
    tooltip = GetViewStateToolTip(element);
  else if (s == "alert_scope")
  {
    // Asked from the idler directly and not through the owners, so this row does not depend on
    // RefreshTooltipOwners.
    if (GetAlertManager() != nullptr)
      tooltip = GetAlertManager()->GetToolTip(element);
  }
  else if (n == "icon_manpower")
    tooltip = Manpower(player);
  else if (n == "icon_gold")
    tooltip = Treasury(player);
  else if (n == "icon_missionary")
    tooltip = Envoys(player, ENVOY_MISSIONARY);
  else if (n == "icon_spy")
    tooltip = Envoys(player, ENVOY_SPY);
  else if (n == "icon_diplomat")
    tooltip = Envoys(player, ENVOY_DIPLOMAT);
  else if (n == "icon_settler")
    tooltip = Envoys(player, ENVOY_COLONIST);
  else if (n == "icon_merchant")
    tooltip = Envoys(player, ENVOY_MERCHANT);
  else if (n == "overview_religion_icon")
    tooltip = StateReligion(player);
  else if (n == "domestic_military_morale_value")
    tooltip = Morale(player, false);
  else if (n == "domestic_military_morale_value_naval")
    tooltip = Morale(player, true);
  else if (IsOneOf(name, {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton", "ds_SliderButton",
                          "ds_downButton", "ds_upButton"}))
    tooltip = BudgetSlider(player, dynamic_cast<CEconomyView*>(owners.pages[STooltipOwners::PAGE_ECONOMY]), scope);
  else if (IsOneOf(scope, {"province_view", "diplomacy_view", "colony_view", "spy_view"}))
  {
    // Four scopes are answered by the same province view object, which is handed the widget to
    // tell them apart. With no such view the tooltip stays empty, and the unit rows below are not
    // tried.
    if (owners.province != nullptr)
      tooltip = owners.province->GetToolTip(element);
  }
  else if (n == "unitstrength")
    tooltip = UnitStrength(GetUnitForToolTip(element));
  else if (n == "unitattrition")
    tooltip = UnitAttrition(GetUnitForToolTip(element));
  else if (n == "unitleader")
    tooltip = UnitLeader(GetUnitForToolTip(element));
  else if (n == "unit_morale")
    tooltip = UnitMorale(GetUnitForToolTip(element));
  else if (n == "domestictext_reputation")
    tooltip = Reputation(player);
  else if (n == "domestictext_inflation" || n == "domestictext_inflation_value")
    tooltip = Inflation(player);
  else if (n == "label_reputation")
    tooltip = ReputationLabel(player);
  else if (n == "domestictext_culture")
    tooltip = Culture(player);
  else if (n == "leader_maneuever")
    tooltip = Keys("MANEUEVER");
  else if (n == "leader_siege")
    tooltip = Keys("SIEGE");
  else if (n == "leader_fire")
    tooltip = Keys("FIRE");
  else if (n == "leader_shock")
    tooltip = Keys("SHOCK");
  else if (n == "button_makerulergeneral")
    tooltip = MakeRulerGeneral(player);
  else if (n == "button_recruit_explorer")
    tooltip = RecruitLeader(player, LEADER_EXPLORER);
  else if (n == "button_recruit_conquistador")
    tooltip = RecruitLeader(player, LEADER_CONQUISTADOR);
  else if (n == "button_recruit_admiral")
    tooltip = RecruitLeader(player, LEADER_ADMIRAL);
  else if (n == "button_recruit_general")
    tooltip = RecruitLeader(player, LEADER_GENERAL);
  else if (n == "navaltradition_value")
    tooltip = Tradition(player, true);
  else if (n == "landtradition_value")
    tooltip = Tradition(player, false);
  else if (n == "counter")
    tooltip = BattleMarker(scope);
  else if (n.compare(0, 17, "EventOptionButton") == 0)
    tooltip = EventOption(player, scope);
  else if (n == "boost_button")
    tooltip = Boost();
  else if (n == "disbandbutton")
    tooltip = Keys("DISBAND_UNIT", "DISBAND_UNIT_DRO");
  else if (n == "newunitbutton")
    tooltip = Keys("NEW_UNIT", "NEW_UNIT_DRO");
  // No widget is named "newunitbuttonremove_unit_from_selection_button" (two names run
  // together), so no deselect row stands here: the deselect button reads "CLOSE" above.
  else if (n == "mergebutton")
    tooltip = Keys("MERGE_UNITS", "MERGE_UNITS_DRO");
  else if (n == "reinforcebutton")
    tooltip = Keys("REINFORCE_UNITS", "REINFORCE_UNITS_DRO");
  else if (n == "reorganizebutton")
    tooltip = Reorganise(GetAmountSelected());
  else if (n == "transferbutton")
    tooltip = Keys("TRANSFER_SUB", "TRANSFER_SUB_DRO");
  else if (IsOneOf(name, {"dice", "shock", "fire", "terrain", "crossing"}))
    tooltip = BattleRoll(name);
  else if (n == "modifier_icon")
    tooltip = CountryModifier(player, scope);
  else if (n == "province_modifier")
    tooltip = ProvinceModifier(owners.province != nullptr ? owners.province->GetProvince() : nullptr, scope);
  else if (IsOneOf(name, {"mapmode_1", "mapmode_2", "mapmode_3", "mapmode_4", "mapmode_5", "mapmode_6", "zoom_in",
                          "zoom_out"}))
    tooltip = MenuBarButton(name);
  // Only the window showing a siege answers these; elsewhere the names go on down the chain.
  else if ((n == "has_breach" || n == "siege_town") && owners.siege != nullptr && owners.siege->GetSiege() != nullptr)
    tooltip = SiegeReadOut(name, *owners.siege->GetSiege());
  else if (n == "button_take_loan")
    tooltip = BankLoan(player);
  else if (n == "button_raise_war_taxes")
    tooltip = WarTaxes(player);
  else if (IsOneOf(scope, kLedgerColumnScopes) || IsLedgerBuildingColumn(scope))
    tooltip = LedgerColumn(scope);
  else if (IsOneOf(name, kLedgerChapters))
    tooltip = LedgerChapter(name);
  else if (s == "ledger_flags")
  {
    // The open ledger's page; closed, the page it will open on.
    int const page = owners.ledger != nullptr && owners.ledger->IsShown() ? owners.ledger->GetPage()
                     : m_pPanels != nullptr                               ? m_pPanels->ledgerPage
                                                                          : 0;
    // The row matches by scope alone, so the widget's custom value is what tells one flag from
    // another. The page goes along with it: a shown ledger on page 3 passes 3, a closed one passes
    // the stored page, and without panels it is 0.
    tooltip = LedgerFlag(player, element->GetCustomValue(), page);
  }
  else if (IsOneOf(name, {"subunit_entry", "band_regiment", "band_mercenary_regiment", "subunit_name"}))
    tooltip = SubUnitEntry(scope);
  // While the peace window is open it answers everything the rows above leave.
  else if (owners.peace != nullptr && owners.peace->IsShown())
    tooltip = owners.peace->GetToolTip(element);
  else if (n == "button_home" || n == "button_goto")
    tooltip = CameraButton(name);
  else if (n == "ledger_button")
    tooltip = Keys("M_LEDGER_BUTTON");
  else if (n == "menu_button")
    tooltip = Keys("M_MENU_BUTTON");
  else
    tooltip = GetToolTipPartTwo(element);

  // Reached by all rows except the chat's, which returns early because its tooltip already has its
  // place. A tooltip that stayed empty is moved too.
  PlaceToolTip(tooltip, element);
  return tooltip;
}

// The later half of the chain, reached when no earlier row matched, which also means that the
// peace window is closed, since that window takes all that is left. The rows return at once, still
// in order, and the caller places the result, so nothing here may call PlaceToolTip.
CToolTip CInGameIdler::GetToolTipPartTwo(CGuiObject* element)
{
  CString const name = element->GetName();
  CString const& scope = element->GetScope();
  std::string const& n = name.GetStdString();
  std::string const& s = scope.GetStdString();
  CCountry* player = GetPlayer().IsCountry() ? GetPlayer().GetCountry() : nullptr;
  STooltipOwners& owners = m_TooltipOwners;
  using namespace tooltips;

  // Returning directly does the work of the else chain above: the first match wins and the later
  // tests are not run.
  if (n == "discipline_value")
    return Discipline(player);
  if (s == "leader_view")
  {
    // The leaders page is taken by its fixed index and not by the current tab, unlike in
    // GetViewStateToolTip. It answers whenever the page exists.
    CCountryView* leaders = owners.pages[STooltipOwners::PAGE_LEADERS];
    return leaders != nullptr ? leaders->GetToolTip(element) : CToolTip();
  }
  if (n == "move_capital")
    return MoveCapital();
  // The fixed table is tried first, and the rules are searched only when it fails. The ledger
  // supplies part of the text; without a ledger an empty string goes in its place and the scope
  // still tells the building.
  if (IsOneOf(scope, kLedgerBuildingScopes) || IsLedgerBuildingButton(scope))
    return LedgerBuilding(owners.ledger != nullptr ? owners.ledger->GetToolTipForBuildings(element) : CString(), scope);
  if (n == "hre_button")
    return Keys("M_HRE_BUTTON");
  if (n == "vatican_button")
    return Keys("M_VATICAN_BUTTON");
  // The flag is true for a multiplayer game in which this machine is not the host, or has no
  // session. In single player, and for the host, it is false.
  if (n == "button_speedup" || n == "button_speeddown")
    return Speed(IsMultiplayer() && (GetSession() == nullptr || !GetSession()->IsHost()));
  // This icon and the siege, fire and shock icons below use the same text keys as the "leader_"
  // rows of the first half. Only the widget names differ, so a change of key has to be made in
  // both places.
  if (n == "maneuver_icon")
    return Keys("MANEUEVER");
  if (n == "siege_icon")
    return Keys("SIEGE");
  if (n == "consolidate_button")
    return Keys("CONSOLIDATE_BUTTON");
  if (n == "fire_icon")
    return Keys("FIRE");
  if (n == "shock_icon")
    return Keys("SHOCK");
  // Four widgets share this row; the name goes along so that Colony can tell them apart, and the
  // scope carries what else it needs.
  if (IsOneOf(name, {"Days_Text_Value", "Chance_Text_Value", "Cost_Text_Value", "NewColSendButton"}))
    return Colony(player, name, scope);
  if (n == "domestictext_taxes_modifier")
    return TaxBreakdown(player);
  // The row of the war list is identified by its scope, since the name is the same for the buttons
  // matched here.
  if (n == "button_war_overview_item")
    return WarRow(player, scope);
  // The end of the chain: a widget that no row has taken is looked up by itself, so what it
  // answers is also the answer for names nobody has listed.
  return tooltips::ButtonRecord(element);
}

// Turns the tooltip's offset from the widget into a position on the screen, in place. It must run
// once per tooltip, since a second run would add the widget's position again.
void CInGameIdler::PlaceToolTip(CToolTip& tooltip, CGuiObject* element)
{
  CVector2<short> const at = element->GetPositionAtScreen();
  // The values coming in are offsets: a widget at x 300 and an offset of 12 give 312. The sum is
  // narrowed to 16 bits, as the fields are.
  tooltip.m_nX = static_cast<int16_t>(at.x + tooltip.m_nX);
  tooltip.m_nY = static_cast<int16_t>(at.y + tooltip.m_nY);
  // The limit is four fifths of the window's height. Without a display window it is 0, so a
  // tooltip at any y above 0 takes the first branch.
  float const bottomFifth = m_pDisplayWindow != nullptr ? 0.8f * static_cast<float>(m_pDisplayWindow->GetHeight()) : 0.0f;
  // In a window 1000 high the limit is 800. A tooltip at y 200 is moved down to 264 and keeps its
  // flags, while one at y 850 stays at 850 with its flags cleared. Exactly 800 still counts as the
  // upper part.
  if (static_cast<float>(tooltip.m_nY) > bottomFifth)
    tooltip.m_nFlags = 0;
  else
    tooltip.m_nY = static_cast<int16_t>(tooltip.m_nY + 64);
}

// Answers for the widgets of the country screen by way of the page that is open. The scope that
// led here is not used to choose the page.
CToolTip CInGameIdler::GetViewStateToolTip(CGuiObject* element)
{
  // The current page answers even while a sub-window of its own stands in for its window.
  if (!IsCountryViewOpen())
    return CToolTip();
  // The tab is checked against both ends before it is used as an index, so a tab of -1 or one past
  // the last page gives an empty tooltip and not a read outside the array.
  int const tab = GetCurrentTab();
  CCountryView* page = tab >= 0 && tab < STooltipOwners::PAGE_COUNT ? m_TooltipOwners.pages[static_cast<size_t>(tab)] : nullptr;
  return page != nullptr ? page->GetToolTip(element) : CToolTip();
}

// Finds the unit whose panel holds the widget. The panels use the same widget names,
// "unitstrength" for one, so the name alone cannot tell which unit is meant.
CUnit* CInGameIdler::GetUnitForToolTip(CGuiObject* element)
{
  CString const name = element->GetName();
  // Goes through the panels as RefreshTooltipOwners last listed them, so the list has to be fresh
  // or a removed panel would still be asked.
  for (CUnitView* view : m_TooltipOwners.unitViews)
  {
    CFixedWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    if (window == nullptr)
      continue;
    // The widget's kind is not known, so the panel is asked for its icon, text box, instant text
    // box and button of that name, and the addresses are compared. The widget is not null at this
    // point, so a lookup that finds nothing cannot match by accident.
    if (static_cast<CGuiObject*>(window->GetIcon(name)) == element ||
        static_cast<CGuiObject*>(window->GetTextBox(name)) == element ||
        static_cast<CGuiObject*>(window->GetInstantTextBox(name)) == element ||
        static_cast<CGuiObject*>(window->GetButton(name)) == element)
      return view->GetUnit();
  }
  // A widget of the right name outside the unit panels ends here, and the unit rows of the chain
  // then pass null on to their text functions.
  return nullptr;
}
