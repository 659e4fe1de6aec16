/*
 * Fills the player's military page with unit counts, preferred types, land and naval columns and
 * maintenance sliders, and runs the list from which another preferred type is picked. Show writes
 * the whole page; Update recomputes the maintenance costs and calls Show again when a preferred
 * type differs from the cached one. A type button swaps the page for the selection window, whose
 * rows only post an order, and the page returns once Update sees the new type. Slider positions
 * stay in the widgets until AtClose posts them in one command.
 */
#include "game/screens/militaryview.h"

#include <cstdio>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/military/unitlist.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/constructionorders.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"

namespace
{
CString const SCOPE("military_view");
CString const SELECT_WINDOW("domesticpanel_unit_select");
CString const SELECT_LIST("domesticpanel_unit_select_list");
// A category index is cast straight to SubUnitType and also indexes the name tables and
// m_Preferred: 0 to 2 are land, 3 to 6 ships. Reordering one table means reordering them all, and
// the enum with them.
constexpr int CATEGORIES = 7;
constexpr int LAND_CATEGORIES = 3;
char const* const TYPE_BUTTONS[LAND_CATEGORIES] = {"infantry_type_button", "cavalry_type_button",
                                                   "artillery_type_button"};
char const* const COUNTS[CATEGORIES] = {"infantry_count", "cavalry_count", "artillery_count", "ship1_count",
                                        "ship2_count",    "ship3_count",   "ship4_count"};
char const* const SHIP_LABELS[CATEGORIES - LAND_CATEGORIES] = {"ship1_type_label", "ship2_type_label",
                                                               "ship3_type_label", "ship4_type_label"};
char const* const ICONS[CATEGORIES] = {"unit_type_infantry", "unit_type_cavalry", "unit_type_artillery",
                                       "unit_type_bigship",  "unit_type_smallship", "unit_type_galley",
                                       "unit_type_transport"};
// The categories' own names, infantry .. transport.
char const* const CATEGORY_KEYS[CATEGORIES] = {"INF", "CAV", "ART", "BIGSHIP", "SMALLSHIP", "GALLEY", "TRANSPORT"};

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

CString Localised(char const* key)
{
  return Text(CString(key)).GetString(Condition());
}

// The text of the key with one value set as a text.
CString With(char const* key, char const* name, CString const& value)
{
  CText text = Text(CString(key));
  text.Set(CString(name), Text(value));
  return text.GetString(Condition());
}

CString OneDecimal(CFixedPoint value)
{
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value.Get()));
  return CString(buffer);
}

// Write and Frame pass over a null window or a widget the layout lacks, so callers need no check
// of their own.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

void Frame(CFixedWindow* window, char const* name, int frame)
{
  if (CQRIcon* icon = window != nullptr ? window->GetIcon(CString(name)) : nullptr)
    icon->SetFrame(frame);
}

int Count(CCountry& country, int category)
{
  return country.GetUnits()->GetCount(static_cast<SubUnitType>(category));
}

CSubUnitDefinition const* Preferred(CCountry& country, int category)
{
  return country.GetSubunitTypePreferred(static_cast<SubUnitType>(category));
}

bool Valid(CSubUnitDefinition const* type)
{
  return type != nullptr && type->IsValid();
}

CString Whole(CFixedPoint value)
{
  // The raw value counts thousandths and the fraction is dropped, not rounded: raw 12999 gives 12.
  return CString(static_cast<int>(value.GetRaw() / 1000));
}

// A type of no group is open to every country.
bool OpenTo(CSubUnitDefinition const& type, CTechnologyGroup const* group)
{
  // Groups are compared by address, so both sides must point to the same group object. An invalid
  // group counts as none, and a null group from the country leaves just the ungrouped types open.
  CTechnologyGroup const* own = type.GetTechnologyGroup();
  return own == nullptr || !own->IsValid() || own == group;
}

// Ties a row's icon to the getter of its rating and to the text keys of its tooltip: key for the
// instant text, which receives the value, and description for the delayed one.
struct SRating
{
  char const* icon;
  int (CSubUnitDefinition::*rating)() const;
  char const* key;
  char const* description;
};
// The row's name tooltip walks its own key list in step with this order, so a rating added or
// moved here needs the same change there.
SRating const RATINGS[] = {
  {"fire_offensive", &CSubUnitDefinition::GetOffensiveFire, "OFFENSEFIRE", "FIREDESCR"},
  {"fire_defensive", &CSubUnitDefinition::GetDefensiveFire, "DEFENSEFIRE", "FIREDESCR"},
  {"shock_offensive", &CSubUnitDefinition::GetOffensiveShock, "OFFENSESHOCK", "SHOCKDESCR"},
  {"shock_defensive", &CSubUnitDefinition::GetDefensiveShock, "DEFENSESHOCK", "SHOCKDESCR"},
  {"morale_offensive", &CSubUnitDefinition::GetOffensiveMorale, "OFFENSEMORALE", "MORALEDESCR"},
  {"morale_defensive", &CSubUnitDefinition::GetDefensiveMorale, "DEFENSEMORALE", "MORALEDESCR"},
};
} // namespace

// ---- a row of the type list

CSelectNewUnitType::CSelectNewUnitType(CInGameIdler& idler, CSubUnitDefinition const* type)
  : CStandardlistboxItem(idler.GetGui(), idler.GetSet(), CString("domesticpanel_unit_selection_entry")),
    m_SelectGlue(*this, &CSelectNewUnitType::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr),
    m_pType(type), m_Idler(idler)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || type == nullptr)
    return;
  Write(window, "name", type->GetName());
  // Frames start at 1, so a rating of 0 shows frame 1 and a rating of 3 shows frame 4.
  for (SRating const& rating : RATINGS)
    Frame(window, rating.icon, (type->*rating.rating)() + 1);
  if (TButton* button = window->GetButton(CString("unit_selection_button")))
    button->Attach(&m_SelectGlue);
}

CSelectNewUnitType::~CSelectNewUnitType()
{
  // The glue is a member of this row and dies with it, so the button must let go of it first. The
  // button is looked up again because no pointer to it is kept.
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("unit_selection_button")))
      button->Detach(&m_SelectGlue);
}

// Nothing in the country changes here. The order carries the type and the player's tag, and the
// page learns of the result when CMilitaryView::Update compares the preferred types.
void CSelectNewUnitType::Select()
{
  CSession* session = m_Idler.GetSession();
  CCountryTag const player = m_Idler.GetPlayer();
  // The list stays: the page leaves it once the order has run.
  if (session != nullptr && m_pType != nullptr && player.IsCountry())
    session->Post(new CChangePreferedUnit(m_pType, player), false);
}

// Compares addresses, not names: all rows come from the same layout entry, so their widgets share
// names and just the address tells which row is meant. A null widget is turned away first, as it
// would otherwise equal the null result of a failed lookup.
bool CSelectNewUnitType::HasGuiObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || widget == nullptr)
    return false;
  if (widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("name"))))
    return true;
  for (SRating const& rating : RATINGS)
    if (widget == static_cast<CGuiObject*>(window->GetIcon(CString(rating.icon))))
      return true;
  return false;
}

CToolTip CSelectNewUnitType::GetToolTip(CGuiObject* widget) const
{
  CToolTip tooltip;
  CFixedWindow* window = GetWindow();
  if (widget == nullptr || window == nullptr || m_pType == nullptr)
    return tooltip;
  CString const name = widget->GetName();
  if (name == "name")
  {
    // Advanced once per entry of RATINGS, so it needs at least as many keys, in the same order:
    // offensive before defensive, for fire, shock and morale.
    char const* const keys[] = {"OFFENSIVE_FIRE",   "DEFENSIVE_FIRE",   "OFFENSIVE_SHOCK", "DEFENSIVE_SHOCK",
                                "OFFENSIVE_MORALE", "DEFENSIVE_MORALE"};
    CString lines;
    char const* const* key = keys;
    for (SRating const& rating : RATINGS)
      lines = lines + Localised(*key++) + " " + CString((m_pType->*rating.rating)()) + "\n";
    tooltip.m_Instant = lines + Localised("MANEUVER") + ": " + CString(m_pType->GetManeuver());
    tooltip.m_Delayed = m_pType->GetDescription();
    return tooltip;
  }
  // The name picks the rating and the address confirms that the icon belongs to this row.
  for (SRating const& rating : RATINGS)
    if (name == rating.icon && widget == static_cast<CGuiObject*>(window->GetIcon(name)))
    {
      char value[16];
      std::snprintf(value, sizeof value, "%d", (m_pType->*rating.rating)());
      tooltip.m_Instant = With(rating.key, "VALUE", CString(value));
      tooltip.m_Delayed = Localised(rating.description);
      return tooltip;
    }
  return tooltip;
}

// ---- the page

CMilitaryView::CMilitaryView(CString windowName, CInGameIdler& idler)
  : CCountryView(idler),
    m_ChangeGlue(*this, &CMilitaryView::UnitChange, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr),
    m_BackGlue(*this, &CMilitaryView::BackFromUnitChange, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr)
{
  if (CFixedWindow* window = MakeWindow(windowName))
  {
    // The three buttons share one glue, so the click handler is not told which was pressed and
    // UnitChange has to work it out.
    for (char const* name : TYPE_BUTTONS)
      if (TButton* button = window->GetButton(CString(name)))
        button->Attach(&m_ChangeGlue);
    window->SetScope(SCOPE);
    // The category icons never change afterwards: category 0 takes frame 1, category 6 takes frame
    // 7.
    for (int i = 0; i < CATEGORIES; ++i)
      Frame(window, ICONS[i], i + 1);
  }
  // One selection window is made with the page and reused, hidden between uses; UnitChange refills
  // its list each time.
  m_pSelect = idler.GetGui().CreateFixedWindow(SELECT_WINDOW, idler.GetSet());
  if (m_pSelect != nullptr)
  {
    if (TButton* back = m_pSelect->GetButton(CString("back_button")))
      back->Attach(&m_BackGlue);
    m_pSelect->Hide();
    m_pSelect->SetScope(SCOPE);
  }
}

// Both glues are members, so the buttons must drop them before they die. The interface may already
// have removed the selection window, so it is asked whether the pointer still holds before the
// window is touched.
CMilitaryView::~CMilitaryView()
{
  if (CFixedWindow* window = GetFixedWindow())
    for (char const* name : TYPE_BUTTONS)
      if (TButton* button = window->GetButton(CString(name)))
        button->Detach(&m_ChangeGlue);
  // The selection window stays the interface's; its rows go with it.
  if (m_pSelect != nullptr && GetIdler().GetGui().IsValid(m_pSelect))
    if (TButton* back = m_pSelect->GetButton(CString("back_button")))
      back->Detach(&m_BackGlue);
}

// Null when the idler's tag is no country; callers must test for it before they read any figure.
CCountry* CMilitaryView::Player() const
{
  CCountryTag const player = GetIdler().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// Turns a bar value into the fraction the country's maintenance methods take: 75 becomes 0.75.
// Show does the reverse when it sets the bars.
CFixedPoint CMilitaryView::Position(float value)
{
  return CFixedPoint(value * 0.01f);
}

int CMilitaryView::MoraleFrame(CFixedPoint morale)
{
  // Scales, cuts off the fraction and caps at 6: morale 4.0 gives 3.4 and so frame 3, morale 10.0
  // gives 8.5 and so frame 6.
  int const frame = static_cast<int>(morale.Get() * 0.85f);
  return frame <= 6 ? frame : 6;
}

CFixedPoint CMilitaryView::SliderPosition(char const* slider) const
{
  CFixedWindow* window = GetFixedWindow();
  CScrollbar* bar = window != nullptr ? window->GetScrollbar(CString(slider)) : nullptr;
  // Without the bar the position is 1, the same as a bar at 100.
  return bar != nullptr ? Position(bar->GetValue()) : CFixedPoint(1);
}

void CMilitaryView::Show()
{
  CFixedWindow* window = GetFixedWindow();
  if (window != nullptr)
    window->MoveToFront();
  m_bShown = true;
  CCountryView::Show();
  CCountry* country = Player();
  if (window != nullptr && country != nullptr)
  {
    for (int i = 0; i < LAND_CATEGORIES; ++i)
    {
      if (TButton* button = window->GetButton(CString(TYPE_BUTTONS[i])))
        button->SetText(Preferred(*country, i)->GetName(), button->GetFont());
      Write(window, COUNTS[i], CString(Count(*country, i)));
    }
    for (int i = LAND_CATEGORIES; i < CATEGORIES; ++i)
    {
      Write(window, SHIP_LABELS[i - LAND_CATEGORIES], Preferred(*country, i)->GetName());
      Write(window, COUNTS[i], CString(Count(*country, i)));
    }
    // The cache must be filled before the Update at the end. Update calls Show when a cached type
    // differs from the country's, so with stale entries here the two would keep calling each
    // other.
    for (int i = 0; i < CATEGORIES; ++i)
      m_Preferred[static_cast<size_t>(i)] = Preferred(*country, i);

    // Land and naval widgets share their names up to the suffix, so one loop fills both columns.
    // Even the naval heading is built on the land name: "domestic_military_land_label_naval".
    struct SColumn
    {
      char const* suffix;
      char const* name;
      CFixedPoint total, limit, slider, morale;
    } const columns[] = {
      {"", "MVIEW_LAND", country->GetTotalMen(), country->GetLandForceLimit(), country->GetLandMaintenanceSlider(),
       country->GetLandMorale()},
      {"_naval", "MVIEW_NAVAL", country->GetTotalShips(), country->GetNavalForceLimit(),
       country->GetNavalMaintenanceSlider(), country->GetNavalMorale()},
    };
    for (SColumn const& column : columns)
    {
      std::string const s = column.suffix;
      Write(window, ("domestic_military_land_label" + s).c_str(), Localised(column.name));
      Write(window, ("domestic_military_morale_label" + s).c_str(), Localised("MVIEW_MORALE"));
      Write(window, ("domestic_military_total_label" + s).c_str(), Localised("MVIEW_TOTAL"));
      Write(window, ("domestic_military_maximum_label" + s).c_str(), Localised("MVIEW_MAXIMUM"));
      Write(window, ("domestic_military_maintenance" + s).c_str(), Localised("MVIEW_MAINTENANCE"));
      Write(window, ("domestic_military_total_value" + s).c_str(), Whole(column.total));
      Write(window, ("domestic_military_maximum_value" + s).c_str(), Whole(column.limit));
      // The bars do not follow the suffix rule, so the empty suffix picks the land one. The
      // country holds a fraction and the bar a percentage: 0.5 sets the bar to 50, in place of
      // whatever position it had.
      if (CScrollbar* bar = window->GetScrollbar(CString(s.empty() ? "land_slider" : "naval_slider")))
        bar->SetValue(column.slider * 100, true);
      Frame(window, ("domestic_military_morale_value" + s).c_str(), MoraleFrame(column.morale));
    }
  }
  // Also ends a selection: when Update calls Show for a newly chosen type, the list closes and the
  // page takes its place.
  if (m_pSelect != nullptr)
    m_pSelect->Hide();
  // Must come after the bars are set, since the costs it writes are computed from their positions.
  Update();
}

void CMilitaryView::Hide()
{
  // With this false, Update still refreshes its cache when a type changes but does not bring the
  // hidden page up.
  m_bShown = false;
  CCountryView::Hide();
  if (m_pSelect != nullptr)
    m_pSelect->Hide();
}

void CMilitaryView::AtClose()
{
  CSession* session = GetIdler().GetSession();
  CCountryTag const player = GetIdler().GetPlayer();
  // The bars receive the country's values in Show, so a page not shown since it was built has no
  // positions worth posting.
  if (session == nullptr || !player.IsCountry() || !WasShownSinceBuilt())
    return;
  CFixedPoint const naval = SliderPosition("naval_slider");
  CFixedPoint const land = SliderPosition("land_slider");
  // The command takes land before naval, the reverse of the order they are read in above.
  session->Post(new CChangeMaintenanceCommand(player, land, naval), false);
}

void CMilitaryView::Update()
{
  CCountry* country = Player();
  CFixedWindow* window = GetFixedWindow();
  if (country == nullptr || window == nullptr)
    return;
  // Both costs are taken from the bars' present positions, so they follow the slider before
  // anything is posted.
  Write(window, "domestic_military_maintenance_value_naval",
        OneDecimal(country->GetNavalMaintenance(SliderPosition("naval_slider"))));
  Write(window, "domestic_military_maintenance_value",
        OneDecimal(country->GetLandMaintenance(SliderPosition("land_slider"))));
  bool changed = false;
  // One differing category is enough, and once it is found the rest are not compared.
  for (int i = 0; i < CATEGORIES; ++i)
    changed = changed || m_Preferred[static_cast<size_t>(i)] != Preferred(*country, i);
  if (changed)
  {
    if (m_bShown)
      Show();
    // Show has filled the cache already if it ran; this loop serves the hidden page, where the
    // difference would otherwise be found again on every Update.
    for (int i = 0; i < CATEGORIES; ++i)
      m_Preferred[static_cast<size_t>(i)] = Preferred(*country, i);
  }
  // A category without a valid type gets a disabled button, so its empty list is not offered.
  // Ships have labels instead of buttons and are left out.
  for (int i = 0; i < LAND_CATEGORIES; ++i)
    if (TButton* button = window->GetButton(CString(TYPE_BUTTONS[i])))
      Valid(m_Preferred[static_cast<size_t>(i)]) ? button->Enable() : button->Disable();
}

void CMilitaryView::UnitChange()
{
  CFixedWindow* window = GetFixedWindow();
  CCountry* country = Player();
  if (window == nullptr || m_pSelect == nullptr || country == nullptr)
    return;
  auto over = [window](char const* name) {
    TButton* button = window->GetButton(CString(name));
    return button != nullptr && button->IsMouseOver();
  };
  // Finds the pressed button by the pointer's position. Infantry is the fallback, so it is also
  // chosen when the pointer is over none of the three.
  int const category = over("cavalry_type_button") ? 1 : over("artillery_type_button") ? 2 : 0;
  if (CStandardlistbox* list = m_pSelect->GetListbox(SELECT_LIST))
  {
    // The rows depend on the category and on the technology reached, so the old ones are deleted
    // and the list is built anew at each opening.
    list->DeleteAndRemoveAll();
    CCountryTag const tag = CCurrentGameState::AccessInstance().GetPlayer();
    CCountry* own = tag.IsCountry() ? tag.GetCountry() : nullptr;
    CTechnologyGroup const* group = own != nullptr ? own->GetTechnologyGroup() : nullptr;
    // The technology supplies the types available so far; those of the chosen category that are
    // open to the player's group become rows. Without a technology status the list stays empty.
    if (CTechnologyStatus* technology = country->GetTechnologyStatus())
      for (CSubUnitDefinition const* type : technology->GetAvailableSubUnits())
        if (type != nullptr && static_cast<int>(type->GetType()) == category && OpenTo(*type, group))
          list->Add(new CSelectNewUnitType(GetIdler(), type), true);
  }
  m_pSelect->SetScope(SCOPE);
  // Hides the window alone, not the page: m_bShown stays true, and that is what lets Update call
  // Show once the ordered type has taken effect.
  window->Hide();
  m_pSelect->Show();
  m_pSelect->MoveToFront();
}

// Leaves the list without posting an order. Since UnitChange hid just the page's window, showing
// that window again is enough.
void CMilitaryView::BackFromUnitChange()
{
  if (CFixedWindow* window = GetFixedWindow())
    window->Show();
  if (m_pSelect != nullptr)
    m_pSelect->Hide();
}

// ---- tooltips

CToolTip CMilitaryView::TypeButtonTip(int category) const
{
  CToolTip tooltip;
  CCountry* country = Player();
  CSubUnitDefinition const* type = country != nullptr ? Preferred(*country, category) : nullptr;
  // The null type stands for a category without any: its name is no name.
  CString const name = Valid(type) ? type->GetName() : CString();
  // Cavalry and artillery have a text of their own for a missing type; infantry without one gets
  // no instant text. The delayed description is set in every case.
  if (!name.IsEmpty())
    tooltip.m_Instant = With("MIL_VIEW_TYPE", "TYPE", name);
  else if (category == 2)
    tooltip.m_Instant = Localised("NO_CANNON");
  else if (category == 1)
    tooltip.m_Instant = Localised("NO_HORSE");
  tooltip.m_Delayed = Localised("MIL_VIEW_TYPE_DESCR");
  return tooltip;
}

CToolTip CMilitaryView::MaintenanceTip(bool land) const
{
  CToolTip tooltip;
  CCountry* country = Player();
  CFixedWindow* window = GetFixedWindow();
  CScrollbar* bar = window != nullptr ? window->GetScrollbar(CString(land ? "land_slider" : "naval_slider")) : nullptr;
  if (country == nullptr)
    return tooltip;
  // The tooltip uses the bar's present position, as Update does, so its total agrees with the cost
  // on the page while the slider is being moved.
  CFixedPoint const position = bar != nullptr ? CFixedPoint(bar->GetValue() / 100.0f) : CFixedPoint(1);
  CFixedPoint const core = land ? country->GetLandMaintenanceCore() : country->GetNavalMaintenanceCore();
  CFixedPoint const extra =
    land ? country->GetLandMaintenanceExtraFactor() : country->GetNavalMaintenanceExtraFactor();
  CFixedPoint const total = land ? country->GetLandMaintenance(position) : country->GetNavalMaintenance(position);
  CText text = Text(CString("MIL_VIEW_MAINT"));
  text.Set(CString("COST"), Text(CString(core, 2)));
  // The extra factor is a fraction shown as a percentage: 0.25 is passed on as 25.
  text.Set(CString("EXTRACOST"), Text(CString(extra.Get() * 100.0f, 1)));
  text.Set(CString("TOTAL"), Text(CString(total, 2)));
  tooltip.m_Instant = text.GetString(Condition());
  CString const effect =
    land ? country->GetPredictedLandMaintenanceDesc(position) : country->GetPredictedNavalMaintenanceDesc(position);
  // An empty prediction is replaced by a fixed line of 0%. Each hex escape ends before R or W
  // because those are not hex digits; a letter from A to F in that place would be read as part of
  // the escape.
  tooltip.m_Delayed =
    !effect.IsEmpty() ? effect : Localised(land ? "LAND_MORALE" : "NAVAL_MORALE") + ":\xA7R 0%\xA7W";
  return tooltip;
}

// Picks the tooltip by widget name, and the first match returns. List rows come last and are
// matched by address, because their widget names repeat from row to row. Without a player country
// no widget gets a tooltip.
CToolTip CMilitaryView::GetToolTip(CGuiObject* widget)
{
  CCountry* country = Player();
  if (widget == nullptr || country == nullptr)
    return CToolTip();
  std::string const name = widget->GetName().GetStdString();
  CToolTip tooltip;
  for (int i = 0; i < CATEGORIES; ++i)
  {
    // Banners are numbered from 1, so category 0 answers to "military_overview_banner_1". The test
    // on i must stand before the SHIP_LABELS lookup: it keeps the index from going negative, and
    // category 3 reads entry 0.
    bool const named = name == ICONS[i] || name == "military_overview_banner_" + std::to_string(i + 1) ||
                       (i >= LAND_CATEGORIES && name == SHIP_LABELS[i - LAND_CATEGORIES]);
    if (named)
    {
      tooltip.m_Instant = Localised(CATEGORY_KEYS[i]);
      return tooltip;
    }
  }
  for (int i = 0; i < CATEGORIES; ++i)
    if (name == COUNTS[i])
    {
      CText number = Text(CString("MIL_VIEW_NUMBER"));
      // The category key goes in as a text of its own, so the name is localised before it is
      // placed in the sentence.
      number.Set(CString("TYPE"), Text(CString(CATEGORY_KEYS[i])));
      number.Set(CString("NO"), Text(CString(Count(*country, i))));
      tooltip.m_Instant = number.GetString(Condition());
      return tooltip;
    }
  for (int i = 0; i < LAND_CATEGORIES; ++i)
    if (name == TYPE_BUTTONS[i])
      return TypeButtonTip(i);
  if (name == "domestic_military_morale_value" || name == "domestic_military_morale_value_naval")
  {
    // The two names differ just by the suffix, and after the test above an exact match with the
    // shorter one means land.
    bool const land = name == "domestic_military_morale_value";
    tooltip.m_Instant =
      With(land ? "MIL_VIEW_LAND" : "MIL_VIEW_NAVAL", "VALUE",
           CString(land ? country->GetLandMorale() : country->GetNavalMorale())) +
      "\n" + (land ? country->GetLandMoraleDescr() : country->GetNavalMoraleDescr());
    // Both columns explain morale with the same text.
    tooltip.m_Delayed = Localised("MIL_VIEW_LAND_DESCR");
    return tooltip;
  }
  if (name == "domestic_military_total_value" || name == "domestic_military_total_value_naval")
  {
    bool const land = name == "domestic_military_total_value";
    tooltip.m_Instant = With(land ? "MIL_VIEW_LAND_TOTAL" : "MIL_VIEW_NAVAL_TOTAL", "NO",
                             CString(land ? country->GetTotalMen() : country->GetTotalShips()));
    return tooltip;
  }
  if (name == "domestic_military_maximum_value" || name == "domestic_military_maximum_value_naval")
  {
    bool const land = name == "domestic_military_maximum_value";
    tooltip.m_Instant = With(land ? "MIL_VIEW_LAND_SUPPORT" : "MIL_VIEW_NAVAL_SUPPORT", "NO",
                             CString(land ? country->GetLandForceLimit() : country->GetNavalForceLimit()));
    tooltip.m_Delayed = land ? country->GetLandForceLimitDescr() : country->GetNavalForceLimitDescr();
    return tooltip;
  }
  for (bool const land : {true, false})
  {
    // The parts of a bar are named with a prefix that differs from the bar's own name:
    // "landslider_SliderButton" belongs to "land_slider". Pointing at a part gives the same
    // tooltip as pointing at the cost.
    std::string const slider = land ? "landslider_" : "navalslider_";
    if (name == (land ? "domestic_military_maintenance_value" : "domestic_military_maintenance_value_naval") ||
        name == slider + "SliderButton" || name == slider + "TrackButton" || name == slider + "upButton")
      return MaintenanceTip(land);
  }
  // The cast skips list items of other classes, and the row that owns the widget writes the
  // tooltip.
  if (CStandardlistbox* list = m_pSelect != nullptr ? m_pSelect->GetListbox(SELECT_LIST) : nullptr)
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CSelectNewUnitType*>(item); row != nullptr && row->HasGuiObject(widget))
        return row->GetToolTip(widget);
  return CToolTip();
}
