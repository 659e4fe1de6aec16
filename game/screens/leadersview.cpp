/*
 * A country page for the player's leaders: a row per active leader, the army and navy tradition,
 * the discipline, and buttons that recruit a leader or turn the ruler into one. The constructor
 * writes the fixed captions and attaches the buttons; Show writes the figures and rebuilds the
 * rows. Update, meant to run repeatedly, enables or disables the buttons and calls Show again when
 * the number of leaders no longer matches the rows. The player's country is looked up anew for
 * each of these steps, and without one they leave the page's contents alone.
 */
#include "game/screens/leadersview.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/military/unit.h"

namespace
{
// Shared by the window and its rows, which set it on themselves when they are made.
CString const SCOPE("leader_view");

// The text is looked up at the moment of the call. Captions and labels set in the constructor are
// not written again by Show or Update.
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// The page's buttons: caption, and the leader type it recruits (-1: the ruler's button).
struct SPageButton
{
  char const* name;
  char const* caption;
  int type;
};
// The order is binding: the constructor and destructor pair entry i with glue i of their own
// arrays, so a new or moved button must change in all three places.
SPageButton const BUTTONS[] = {
    {"button_recruit_general", "RECRUIT_GENERAL", LEADER_GENERAL},
    {"button_recruit_admiral", "RECRUIT_ADMIRAL", LEADER_ADMIRAL},
    {"button_recruit_explorer", "RECRUIT_EXPLORER", LEADER_EXPLORER},
    {"button_recruit_conquistador", "RECRUIT_CONQUISTADOR", LEADER_CONQUISTADOR},
    {"button_makerulergeneral", "RULER_TO_GENERAL", -1},
};

void SetFrame(CFixedWindow* window, char const* name, int frame)
{
  if (CQRIcon* icon = window->GetIcon(CString(name)))
    icon->SetFrame(frame);
}

// A layout may use either kind of text box for a name. The instant one is tried first, and a name
// that is neither is ignored.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
    box->ChangeString(text);
  else if (CTextBox* plain = window->GetTextBox(CString(name)))
    plain->ChangeString(text);
}
} // namespace

CLeaderEntry::CLeaderEntry(CInGameIdler* idler, CLeader* leader)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("leader_list_entry")), m_Leader(leader)
{
  CFixedWindow* window = GetWindow();
  // A row without a leader keeps the layout's own contents and gets no scope.
  if (window == nullptr || leader == nullptr)
    return;
  // Type and abilities select the frame one above their value, so a shock of 2 shows frame 3.
  SetFrame(window, "leader_types", static_cast<int>(leader->GetType()) + 1);
  Write(window, "leader_name", leader->GetName());
  // A leader without a unit shows dashes. The text is written once, so a later change of unit
  // appears only when the rows are rebuilt.
  Write(window, "leader_assignment", leader->GetUnit() != nullptr ? leader->GetUnit()->GetName() : CString("---"));
  SetFrame(window, "leader_fire", leader->GetFire() + 1);
  SetFrame(window, "leader_shock", leader->GetShock() + 1);
  SetFrame(window, "leader_siege", leader->GetSiege() + 1);
  SetFrame(window, "leader_maneuever", leader->GetManuever() + 1);
  SetScope(SCOPE);
}

CLeaderEntry::~CLeaderEntry() = default;

// Compares the widget itself, not its name, because every row is built from the same layout and
// repeats the same names. Only the type icon counts as the row's own.
bool CLeaderEntry::HasGuiObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr && widget != nullptr &&
         widget == static_cast<CGuiObject*>(window->GetIcon(CString("leader_types")));
}

// Here the handlers sit in the glue's first callback slot, which takes functions without a widget
// argument. The glues are plain members, so they exist before the body attaches them.
CLeadersView::CLeadersView(CString const& windowType, CInGameIdler& idler)
  : CCountryView(idler),
    m_GeneralGlue(*this, &CLeadersView::RecruitGeneral, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr),
    m_AdmiralGlue(*this, &CLeadersView::RecruitAdmiral, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr),
    m_ExplorerGlue(*this, &CLeadersView::RecruitExplorer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr),
    m_ConquistadorGlue(*this, &CLeadersView::RecruitConquistador, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr),
    m_RulerGlue(*this, &CLeadersView::ConvertKing, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  CFixedWindow* window = MakeWindow(windowType);
  if (window == nullptr)
    return;
  // Same order as BUTTONS: index 0 is the general in both, index 4 the ruler.
  CButtonObserverGlue<CLeadersView>* glues[] = {&m_GeneralGlue, &m_AdmiralGlue, &m_ExplorerGlue, &m_ConquistadorGlue,
                                                &m_RulerGlue};
  for (size_t i = 0; i < std::size(BUTTONS); ++i)
    if (TButton* button = window->GetButton(CString(BUTTONS[i].name)))
    {
      button->SetText(Localised(BUTTONS[i].caption), button->GetFont());
      button->Attach(glues[i]);
    }
  Write(window, "navaltradition_label", Localised("NAVY_TRADITION"));
  Write(window, "landtradition_label", Localised("ARMY_TRADITION"));
  Write(window, "discipline_label", Localised("DISCIPLINE"));
  window->SetScope(SCOPE);
}

// The glues are destroyed after this body but before the base class, through which the window is
// reached. Buttons still attached by then would keep pointers to dead glues.
CLeadersView::~CLeadersView()
{
  CFixedWindow* window = GetFixedWindow();
  if (window == nullptr)
    return;
  CButtonObserverGlue<CLeadersView>* glues[] = {&m_GeneralGlue, &m_AdmiralGlue, &m_ExplorerGlue, &m_ConquistadorGlue,
                                                &m_RulerGlue};
  for (size_t i = 0; i < std::size(BUTTONS); ++i)
    if (TButton* button = window->GetButton(CString(BUTTONS[i].name)))
      button->Detach(glues[i]);
}

// Null when the idler's player is no country; callers test for it.
CCountry* CLeadersView::Player() const
{
  CCountryTag const player = GetIdler().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// Takes a fraction, not a percentage: 0.25 is scaled to 25 before the sign is added.
CString CLeadersView::Percent(float share)
{
  return CString(share * 100.0f, 0) + "%";
}

// Also the refresh path of Update, so it must be fit to run while the page is already shown. The
// base class is shown even when there is no country to fill in.
void CLeadersView::Show()
{
  CFixedWindow* window = GetFixedWindow();
  if (window != nullptr)
    window->MoveToFront();
  CCountryView::Show();
  CCountry* country = Player();
  if (window == nullptr || country == nullptr)
    return;
  Write(window, "landtradition_value", Percent(country->GetArmyTradition().Get()));
  Write(window, "navaltradition_value", Percent(country->GetNavyTradition().Get()));
  Write(window, "discipline_value", Percent(country->GetDiscipline().Get()));
  RebuildLeaderList();
}

void CLeadersView::RebuildLeaderList()
{
  CFixedWindow* window = GetFixedWindow();
  CCountry* country = Player();
  CStandardlistbox* list = window != nullptr ? window->GetListbox(CString("leaderlist")) : nullptr;
  if (list == nullptr || country == nullptr)
    return;
  // The old rows go first; otherwise each refresh would add the whole list again.
  list->DeleteAndRemoveAll();
  for (CLeader* leader : country->GetActiveLeaders())
    list->Add(new CLeaderEntry(&GetIdler(), leader), true);
  // Set again because the rows are new since the constructor gave the window its scope.
  window->SetScope(SCOPE);
}

void CLeadersView::Update()
{
  CFixedWindow* window = GetFixedWindow();
  CCountry* country = Player();
  if (window == nullptr || country == nullptr)
    return;
  for (SPageButton const& entry : BUTTONS)
    if (TButton* button = window->GetButton(CString(entry.name)))
    {
      // A negative type marks the ruler's button and must be tested before the cast, as -1 is only
      // a marker here and not a type to recruit.
      bool const may = entry.type < 0 ? country->CanConvertRuler() : country->CanRecruit(static_cast<LeaderType>(entry.type));
      may ? button->Enable() : button->Disable();
    }
  CStandardlistbox* list = window->GetListbox(CString("leaderlist"));
  // Only the counts are compared, which keeps the rows from being rebuilt on every call. With
  // three rows and two active leaders left, Show runs and the counts agree again.
  if (list != nullptr && list->GetNumberOfItems() != country->GetActiveLeaders().GetSize())
    Show();
}

// Common end of the four recruit handlers, which exist because a glue callback carries no leader
// type.
void CLeadersView::Recruit(int type)
{
  if (CCountry* country = Player())
    country->Recruit(static_cast<LeaderType>(type));
}

void CLeadersView::RecruitGeneral() { Recruit(LEADER_GENERAL); }
void CLeadersView::RecruitAdmiral() { Recruit(LEADER_ADMIRAL); }
void CLeadersView::RecruitExplorer() { Recruit(LEADER_EXPLORER); }
void CLeadersView::RecruitConquistador() { Recruit(LEADER_CONQUISTADOR); }

// Handler of the ruler's button, the one entry in BUTTONS without a leader type.
void CLeadersView::ConvertKing()
{
  if (CCountry* country = Player())
    country->ConvertRuler();
}

// Rows are searched first, by widget; the page's own icons follow, by name. A widget known to
// neither gets an empty tooltip.
CToolTip CLeadersView::GetToolTip(CGuiObject* widget)
{
  CToolTip tooltip;
  if (widget == nullptr)
    return tooltip;
  CFixedWindow* window = GetFixedWindow();
  CString const name = widget->GetName();
  if (CStandardlistbox* list = window != nullptr ? window->GetListbox(CString("leaderlist")) : nullptr)
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CLeaderEntry*>(item); row != nullptr && row->HasGuiObject(widget))
      {
        // A row may outlive its leader until the next rebuild, so the reference is tested and the
        // tooltip then stays empty.
        if (name == CString("leader_types") && row->GetLeader() != nullptr)
          tooltip.m_Instant = row->GetLeader()->GetTypeName();
        return tooltip;
      }
  std::string const& n = name.GetStdString();
  if (n == "maneuver_icon")
    tooltip.m_Instant = Localised("MANEUEVER");
  else if (n == "siege_icon")
    tooltip.m_Instant = Localised("SIEGE");
  else if (n == "fire_icon")
    tooltip.m_Instant = Localised("FIRE");
  else if (n == "shock_icon")
    tooltip.m_Instant = Localised("SHOCK");
  return tooltip;
}
