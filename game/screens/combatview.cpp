/*
 * Builds and drives the window of one battle. The constructor creates the window, attaches the
 * markers and modifier boxes, fills in the values and starts the background loop; the destructor
 * undoes this. Each Update rewrites the values of both sides, refills the ship lists when the
 * number of ships has changed, and may start a battle noise. Markers and boxes are not held in
 * members: they are attached under fixed names and looked up by those names, so the code that
 * creates them and the code that updates them must agree. Tooltips work the other way round, from
 * a widget back to its leader, ship or modifier.
 */
#include "game/screens/combatview.h"

#include <cstdlib>
#include <string>

#include "engine/foundation/color.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/terrain.h"
#include "game/state/qrvidler.h"

namespace
{
// Columns per row of a land battle. Creating and updating the markers both run to this bound,
// giving the names "front_0" to "front_29" and "back_0" to "back_29".
constexpr int SLOTS = 30;
// The order matters: entry i takes icon frame i + 1 and the tooltip text at index i in GetTooltip.
// The names also serve as the keys by which a side's modifiers find their box, so a renamed entry
// would no longer be shown.
char const* const MODIFIER_BOXES[] = {"dice", "shock", "fire", "terrain", "crossing"};
CString const BACKGROUND("battle_background");
CString const NAVAL_BACKGROUND("battle_background_naval");

CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// A missing window or text box is skipped silently, so callers need not check which boxes the
// layout has.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

CQRIcon* Icon(CFixedWindow* window, CString const& name)
{
  return window != nullptr ? window->GetIcon(name) : nullptr;
}

void ShowIf(CGuiObject* object, bool shown)
{
  if (object != nullptr)
    shown ? object->Show() : object->Hide();
}

// Reads a named position from the interface definitions. An unknown name gives (0, 0); used as an
// offset, that puts all markers of a row on one spot.
CPoint<int> Place(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

// Ships or regiments over all units of a side, 0 for a missing side. Update compares it with the
// counts kept by PopulateNaval.
int SubUnits(CCombatant const* side)
{
  int count = 0;
  if (side != nullptr)
    for (CUnit* unit : side->GetUnits())
      count += unit->GetNumSubUnits();
  return count;
}

void FadeIfPlaying(CString const& name)
{
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(name, false);
  // -1 means the name has no sound. Only a loop that is playing is faded, so the caller may name
  // loops that were not started.
  if (id != -1 && sound->IsPlaying(id))
    sound->Fadeout(id);
}
} // namespace

// ---- a ship row

CNavyOption::CNavyOption(CSubUnit* ship, CGui& gui, CGraphicsSet& set)
  : CStandardlistboxItem(gui, set, CString("ship_unit")), m_Ship(ship)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || ship == nullptr)
    return;
  Write(window, "ship_name", ship->GetName());
  Write(window, "ship_str", ship->GetVisualStrength());
  // Frames are the unit type plus one, as in the side windows; frame 0 is left for a ship without
  // a type.
  if (CQRIcon* icon = window->GetIcon(CString("navy_icon")))
    icon->SetFrame(ship->GetSubUnitType() != nullptr ? ship->GetSubUnitType()->GetType() + 1 : 0);
  window->SetScope(CString("navy_option"));
}

bool CNavyOption::HasGuiObject(CGuiObject* widget) const
{
  // Compares the widgets themselves, not their names: every row has a "ship_name" and a
  // "navy_icon", so only the pointer tells the rows apart.
  CFixedWindow* window = GetWindow();
  return window != nullptr && widget != nullptr &&
         (widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("ship_name"))) ||
          widget == static_cast<CGuiObject*>(window->GetIcon(CString("navy_icon"))));
}

CToolTip CNavyOption::GetToolTip() const
{
  CToolTip tooltip;
  CSubUnit const* ship = m_Ship.GetPtr();
  if (ship == nullptr)
    return tooltip;
  tooltip.m_Instant = ship->GetName();
  CText text = CCreateText(__FILE__, __LINE__)(CString("NAVY_COMBAT_TOOLTIP"));
  text.Set(CString("TYPE"), CCreateText(__FILE__, __LINE__)(
                                ship->GetSubUnitType() != nullptr ? ship->GetSubUnitType()->GetName() : CString()));
  text.Set(CString("STR"), CCreateText(__FILE__, __LINE__)(ship->GetVisualStrength()));
  // The delayed text ends with the ship last fired at, or "---" when it has no target.
  CSubUnit const* target = ship->GetLastTarget();
  tooltip.m_Delayed = text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()) + "\n==> " +
                      (target != nullptr ? target->GetName() : CString("---"));
  return tooltip;
}

// ---- the battle window

CCombatView::CCombatView(CCombat* combat, CQRVIdler* idler)
  : m_pCombat(combat),
    m_CloseGlue(*this, &CCombatView::Close, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_pIdler(idler)
{
  // Only a window idler has the interface and graphics needed here. With any other idler m_pWindow
  // stays null, and the constructor stops before the background loop starts.
  auto* windows = dynamic_cast<CQRVWindowIdler*>(idler);
  if (windows != nullptr)
    m_pWindow = windows->GetGui().CreateFixedWindow(CString("combat"), windows->GetSet());
  if (m_pWindow == nullptr)
    return;
  bool const naval = IsNaval();
  // Land battles paint the terrain on both icons. The sprite is named after the terrain's tag: a
  // tag "forest" gives "GFX_combatterrain_forest".
  if (combat != nullptr && !naval && combat->GetTerrain() != nullptr)
  {
    CString const sprite = CString("GFX_combatterrain_") + combat->GetTerrain()->GetTag();
    for (char const* name : {"combat_terrain1", "combat_terrain2"})
      if (CQRIcon* icon = Icon(m_pWindow, CString(name)))
        icon->ChangeSprite(sprite);
  }
  // Must come before the first UpdateValues, which finds markers and modifier boxes by name and
  // passes over those that do not exist.
  AddRegimentMarkers(Side(true), true);
  AddRegimentMarkers(Side(false), false);
  // The sides go over the markers and the background within the window (a sub-window's own
  // MoveToFront would take it out of this window).
  for (char const* name : {"attacker", "defender"})
    if (CFixedWindow* side = m_pWindow->GetSubWindow(CString(name)))
      side->MoveToGuiFront();
  m_pWindow->SetScope(CString("combat_view"));
  if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
    close->Attach(&m_CloseGlue);
  // Fills the window before it appears. The second call, after Show, has the last word on what
  // stays hidden, such as modifier boxes not in force and the fourth unit type on land.
  UpdateValues();
  // Also sets the ship counts, so the first Update does not fill the lists again unless a fleet
  // has changed.
  if (naval)
    PopulateNaval();
  m_pWindow->Show();
  UpdateValues();
  // Both layouts live in the same window: the ship lists and sea background are for naval battles,
  // the land background and terrain icons for the rest.
  ShowIf(m_pWindow->GetSubWindow(CString("naval")), naval);
  ShowIf(Icon(m_pWindow, CString("combat_naval_bg")), naval);
  ShowIf(Icon(m_pWindow, CString("combat_bg")), !naval);
  for (char const* name : {"combat_terrain1", "combat_terrain2"})
    ShowIf(Icon(m_pWindow, CString(name)), !naval);
  if (combat != nullptr)
    Write(m_pWindow, "label_battlename", combat->GetName());
  m_Random.Seed();
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(naval ? NAVAL_BACKGROUND : BACKGROUND, true);
  // A loop that is fading out, perhaps from a battle window just closed, is started again; one
  // playing normally is left alone so that it does not restart.
  if (id != -1 && (sound->IsFading(id) || !sound->IsPlaying(id)))
    sound->Play(id, CSound::PLAY_LOOP);
}

CCombatView::~CCombatView()
{
  // Fades both loops instead of asking which kind of battle it was, so the destructor does not
  // have to read the combat.
  FadeIfPlaying(NAVAL_BACKGROUND);
  FadeIfPlaying(BACKGROUND);
  if (m_pWindow == nullptr)
    return;
  // The glue is a member of the view, so it is detached while the button still exists, before the
  // window is killed.
  if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
    close->Detach(&m_CloseGlue);
  m_pWindow->KillWindow();
}

bool CCombatView::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CCombatView::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CCombatView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

bool CCombatView::IsNaval() const
{
  return m_pCombat != nullptr && m_pCombat->GetCombatType() == COMBAT_NAVAL;
}

CFixedWindow* CCombatView::Side(bool attacker) const
{
  return m_pWindow != nullptr ? m_pWindow->GetSubWindow(CString(attacker ? "attacker" : "defender")) : nullptr;
}

// Runs once per side, from the constructor. A sea battle gets just the modifier boxes, a land
// battle the markers too.
void CCombatView::AddRegimentMarkers(CFixedWindow* window, bool attacker)
{
  auto* windows = dynamic_cast<CQRVWindowIdler*>(m_pIdler);
  if (window == nullptr || windows == nullptr)
    return;
  CGui& gui = windows->GetGui();
  if (!IsNaval())
  {
    // Each side has its own start and offset, so the two formations can be laid out independently.
    CPoint<int> const start = Place(gui, attacker ? "counter_start" : "counter_start2");
    CPoint<int> const offset = Place(gui, attacker ? "counter_offset" : "counter_offset2");
    int x = start.x;
    for (int i = 0; i < SLOTS; ++i)
    {
      // Two markers per column: the front one on the start line, the back one shifted by offset.y.
      // With start (10, 20) and offset (12, -15), column 2 stands at x 34, its front marker at y
      // 20 and its back marker at y 5.
      for (bool const back : {false, true})
        if (CQRIcon* marker = gui.CreateIcon(CString("counter"), windows->GetSet()))
        {
          marker->Show();
          marker->MoveTo(CVector2<short>(static_cast<short>(x), static_cast<short>(start.y + (back ? offset.y : 0))));
          // UpdateCombatSide looks the marker up by exactly this name, for example "back_7".
          window->AttachObject(CString(back ? "back_" : "front_") + CString(i), marker);
        }
      x += offset.x;
    }
  }
  for (int i = 0; i < 5; ++i)
    if (CFixedWindow* box = gui.CreateFixedWindow(CString("combat_modifier"), windows->GetSet()))
    {
      // The box is attached under the modifier's key, while the icon inside has the same name in
      // every box.
      window->AttachSubWindow(CString(MODIFIER_BOXES[i]), box);
      if (CQRIcon* icon = box->GetIcon(CString("modifier_icon")))
        icon->SetFrame(i + 1);
    }
}

// Starts at 1 and takes the highest morale of any country on either side: 2.5 and 3 give 3, while
// 0.5 and 0.8 give 1. Tags that are no country are passed over.
float CCombatView::GetMaxMorale() const
{
  float best = 1.0f;
  if (m_pCombat == nullptr)
    return best;
  bool const naval = IsNaval();
  for (CCombatant const* side : {m_pCombat->GetAttacker(), m_pCombat->GetDefender()})
    if (side != nullptr)
      for (CCountryTag const& tag : side->GetParticipatingCountries())
        if (CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr)
        {
          float const morale = (naval ? country->GetNavalMorale() : country->GetLandMorale()).Get();
          if (morale > best)
            best = morale;
        }
  return best;
}

// An average of 1.5 against a best of 3 gives frame 50. An average of 4 against 3 raises the best
// to 4 and gives 100, so the bar does not run past its end. A best of 0 or less gives 0 and avoids
// the division.
int CCombatView::MoraleFrame(float average, float best)
{
  if (average > best)
    best = average;
  return best > 0.0f ? static_cast<int>(average * 100.0f / best) : 0;
}

void CCombatView::UpdateValues()
{
  if (m_pWindow == nullptr || m_pCombat == nullptr)
    return;
  Write(m_pWindow, "phase_name", m_pCombat->GetPhaseName());
  if (m_pCombat->GetAttacker() != nullptr)
    UpdateCombatSide(*m_pCombat->GetAttacker(), Side(true));
  if (m_pCombat->GetDefender() != nullptr)
    UpdateCombatSide(*m_pCombat->GetDefender(), Side(false));
}

void CCombatView::UpdateCombatSide(CCombatant& side, CFixedWindow* window)
{
  if (window == nullptr)
    return;
  // The tag "---" is the fallback flag, for a side with neither a commander in a unit nor a
  // participating country.
  CCountryTag flag = CCountryDataBase::AccessInstance()->GetTag(CString("---"));
  CLeader const* leader = side.GetHighestCommander();
  // The commander must belong to a unit, since the flag is taken from that unit's country.
  if (leader != nullptr && leader->GetUnit() != nullptr)
  {
    flag = leader->GetUnit()->GetCountry();
    if (CQRIcon* icon = Icon(window, CString("leader_icon")))
      icon->SetFrame(static_cast<int>(leader->GetType()) + 1);
    Write(window, "leader_name", leader->GetName());
  }
  else if (!side.GetParticipatingCountries().IsEmpty())
  {
    // Without a commander the first participating country lends its flag.
    flag = side.GetParticipatingCountries().GetHeadData();
    Write(window, "leader_name", Localised("NO_COMMANDER"));
  }
  if (CQRIcon* shield = Icon(window, CString("shield")))
    shield->SetCustomValue(flag.GetIndex());
  Write(window, "morale_label", Localised("MORALE"));
  // Both sides are measured against the same best morale, so the two bars can be compared with
  // each other.
  if (CQRIcon* bar = Icon(window, CString("morale")))
    bar->SetFrame(MoraleFrame(side.GetUnits().GetAverageMorale().Get(), GetMaxMorale()));

  CUnitList const& units = side.GetUnits();
  if (IsNaval())
  {
    // The order decides the place: entry i goes to "unit_type_" plus i + 1, so light ships, at
    // index 1, fill "unit_type_2" and "unit_type_2_value".
    SubUnitType const ships[] = {SUBUNIT_BIG_SHIP, SUBUNIT_LIGHT_SHIP, SUBUNIT_GALLEY, SUBUNIT_TRANSPORT};
    for (int i = 0; i < 4; ++i)
    {
      std::string const icon = "unit_type_" + std::to_string(i + 1);
      Write(window, (icon + "_value").c_str(), CString(units.GetCount(ships[i])));
      if (CQRIcon* type = Icon(window, CString(icon.c_str())))
        type->SetFrame(ships[i] + 1);
    }
    // Sea battles use four types and land battles three, so the fourth icon and its value are
    // shown here and hidden in the other branch.
    ShowIf(window->GetInstantTextBox(CString("unit_type_4_value")), true);
    ShowIf(Icon(window, CString("unit_type_4")), true);
  }
  else
  {
    struct SLand
    {
      char const* icon;
      SubUnitType type;
    } const land[] = {{"unit_type_1", SUBUNIT_CAVALRY}, {"unit_type_2", SUBUNIT_INFANTRY}, {"unit_type_3", SUBUNIT_ARTILLERY}};
    for (SLand const& row : land)
    {
      if (CQRIcon* type = Icon(window, CString(row.icon)))
        type->SetFrame(row.type + 1);
      // Land strength goes through the regiments' own display format, whereas ships are simply
      // counted.
      Write(window, (std::string(row.icon) + "_value").c_str(), CRegiment::GetVisualStrength(units.GetTotal(row.type)));
    }
    ShowIf(window->GetInstantTextBox(CString("unit_type_4_value")), false);
    ShowIf(Icon(window, CString("unit_type_4")), false);
    // Only a land combatant has a front and a back row; for any other side the markers stay as
    // they are.
    if (auto* rows = dynamic_cast<CLandCombatant*>(&side))
      for (int i = 0; i < SLOTS; ++i)
        for (bool const back : {false, true})
        {
          // Attached markers are found among the window's attached objects, not its icons.
          auto* marker = dynamic_cast<CQRIcon*>(window->GetGuiObject(CString(back ? "back_" : "front_") + CString(i)));
          if (marker == nullptr)
            continue;
          CSubUnit const* regiment = back ? rows->GetBack(i) : rows->GetFrontLine(i);
          // An empty slot is a faint white marker with a neutral scope. This also clears the
          // colour and scope of a regiment that has left the slot.
          if (regiment == nullptr)
          {
            marker->SetModulateColor(CColor(1.0f, 1.0f, 1.0f, 0.2f));
            marker->SetScope(CString("regiment.0.0"));
            continue;
          }
          // A regiment without a unit, or whose unit belongs to no country, gets the default
          // colour.
          CCountry const* owner = regiment->GetUnit() != nullptr && regiment->GetUnit()->GetCountry().IsCountry()
                                    ? regiment->GetUnit()->GetCountry().GetCountry()
                                    : nullptr;
          CColor const colour = owner != nullptr ? owner->GetMapColor() : CColor();
          // Strength sets the opacity: full strength gives 1.0, half gives 0.6. The floor of 0.2
          // keeps a nearly destroyed regiment visible.
          marker->SetModulateColor(CColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(),
                                          0.2f + 0.8f * regiment->GetStrength().Get()));
          if (regiment->GetSubUnitType() != nullptr)
            marker->SetFrame(regiment->GetSubUnitType()->GetType() + 1);
          // The scope carries the regiment's id, so each marker can be traced to its regiment:
          // type 4 and number 17 give "regiment.4.17".
          marker->SetScope(CString("regiment.") + CString(static_cast<int>(regiment->GetID().GetType())) + "." +
                           CString(static_cast<int>(regiment->GetID().GetNumber())));
        }
  }

  // All boxes are hidden first and those in force shown again below, so a modifier that has ended
  // disappears.
  for (char const* name : MODIFIER_BOXES)
    ShowIf(window->GetSubWindow(CString(name)), false);
  auto* windows = dynamic_cast<CQRVWindowIdler*>(m_pIdler);
  if (windows == nullptr)
    return;
  CPoint<int> const start = Place(windows->GetGui(), "modifier_start");
  int const step = Place(windows->GetGui(), "modifier_offset").x;
  int x = start.x;
  // Boxes in force are packed from the left without gaps: with a start of 100 and a step of 30,
  // the third stands at x 160. A modifier whose key has no box is skipped and takes up no place.
  for (CCombatModifier const& modifier : side.GetModifers())
    if (CFixedWindow* box = window->GetSubWindow(modifier.GetKey()))
    {
      Write(box, "modifier_value", CString(modifier.GetValue()));
      box->MoveTo(CVector2<short>(static_cast<short>(x), static_cast<short>(start.y)));
      box->Show();
      x += step;
    }
}

// Rebuilds both ship lists from the units now in battle. Does nothing without the "naval"
// sub-window, a window idler or a combat.
void CCombatView::PopulateNaval()
{
  auto* windows = dynamic_cast<CQRVWindowIdler*>(m_pIdler);
  CFixedWindow* naval = m_pWindow != nullptr ? m_pWindow->GetSubWindow(CString("naval")) : nullptr;
  if (naval == nullptr || windows == nullptr || m_pCombat == nullptr)
    return;
  // Reset before counting, because the loop below adds to them through the pointers in the table.
  m_nAttackerShips = 0;
  m_nDefenderShips = 0;
  struct SList
  {
    char const* name;
    CCombatant const* side;
    int* count;
  } const lists[] = {{"left_side", m_pCombat->GetAttacker(), &m_nAttackerShips},
                     {"right_side", m_pCombat->GetDefender(), &m_nDefenderShips}};
  for (SList const& list : lists)
  {
    CStandardlistbox* box = naval->GetListbox(CString(list.name));
    if (box == nullptr)
      continue;
    // Emptied before the side is checked, so a side that no longer exists leaves an empty list,
    // not its old ships.
    box->DeleteAndRemoveAll();
    if (list.side == nullptr)
      continue;
    for (CUnit* unit : list.side->GetUnits())
    {
      *list.count += unit->GetNumSubUnits();
      for (CSubUnit* ship : unit->GetSubUnits())
        box->Add(new CNavyOption(ship, windows->GetGui(), windows->GetSet()), true);
    }
  }
}

// Draw 2 gives "battle_event_cannon_3" at sea, "battle_event_swordhit_3" in the shock phase on
// land and "battle_event_musket_3" otherwise. Naval is tested first, so a sea battle's shock phase
// still sounds like cannon.
CString CCombatView::Noise(int c, bool naval, bool shock)
{
  if (c < 0 || c >= 5)
    return CString();
  return CString("battle_event_") + (naval ? "cannon_" : shock ? "swordhit_" : "musket_") + CString(c + 1);
}

bool CCombatView::Update()
{
  UpdateValues();
  // The rows are written when they are built, so the lists are rebuilt only when a side's number
  // of ships differs from the count last stored.
  if (m_pCombat != nullptr && IsNaval() &&
      (SubUnits(m_pCombat->GetAttacker()) != m_nAttackerShips || SubUnits(m_pCombat->GetDefender()) != m_nDefenderShips))
    PopulateNaval();
  CSound* sound = CSound::AccessInstance();
  // One noise at a time: nothing is drawn while the last one is still playing.
  if (m_nEventSound == -1 || !sound->IsPlaying(m_nEventSound))
  {
    // Of the draws 0 to 49 only 0 to 4 name a noise, so about one draw in ten is heard and the
    // battle has pauses between noises.
    CString const name = Noise(std::abs(m_Random.GetInteger()) % 50, IsNaval(),
                               m_pCombat != nullptr && m_pCombat->GetPhase() == PHASE_SHOCK);
    if (!name.IsEmpty())
    {
      m_nEventSound = CSound::GetIdFromName(name, false);
      if (m_nEventSound != -1)
        sound->Play(m_nEventSound, CSound::PLAY_ONCE);
    }
  }
  return !m_bClosed;
}

// Tries the commanders first, then ship rows, then modifier icons. Both sides use the same widget
// names, so the final match is by pointer.
CToolTip CCombatView::GetTooltip(CGuiObject* widget) const
{
  if (widget == nullptr || m_pWindow == nullptr || m_pCombat == nullptr)
    return CToolTip();
  for (bool const attacker : {true, false})
  {
    CFixedWindow* side = Side(attacker);
    CCombatant const* combatant = attacker ? m_pCombat->GetAttacker() : m_pCombat->GetDefender();
    CLeader const* leader = combatant != nullptr ? combatant->GetHighestCommander() : nullptr;
    // Requires the commander to have a unit, as UpdateCombatSide does; otherwise the name box
    // reads "no commander" and there is no leader to describe.
    if (side != nullptr && leader != nullptr && leader->GetUnit() != nullptr &&
        (widget == static_cast<CGuiObject*>(side->GetIcon(CString("leader_icon"))) ||
         widget == static_cast<CGuiObject*>(side->GetInstantTextBox(CString("leader_name")))))
      return leader->GetTooltip();
  }
  CString const name = widget->GetName();
  // The name only narrows the search; HasGuiObject then finds the one row that owns the widget.
  if (name == "navy_icon" || name == "ship_name")
  {
    if (CFixedWindow* naval = m_pWindow->GetSubWindow(CString("naval")))
      for (char const* list : {"left_side", "right_side"})
        if (CStandardlistbox* box = naval->GetListbox(CString(list)))
          for (CStandardlistboxItem* item : box->GetItems())
            if (auto* row = dynamic_cast<CNavyOption*>(item); row != nullptr && row->HasGuiObject(widget))
              return row->GetToolTip();
    return CToolTip();
  }
  if (name == "modifier_icon")
  {
    // Runs parallel to MODIFIER_BOXES and must keep the same order.
    char const* const texts[] = {"COMBAT_DICE", "COMBAT_SHOCK", "COMBAT_FIRE", "COMBAT_TERRAIN", "COMBAT_CROSSING"};
    for (bool const attacker : {true, false})
    {
      CFixedWindow* side = Side(attacker);
      CCombatant const* combatant = attacker ? m_pCombat->GetAttacker() : m_pCombat->GetDefender();
      for (int i = 0; i < 5 && side != nullptr && combatant != nullptr; ++i)
      {
        CFixedWindow* box = side->GetSubWindow(CString(MODIFIER_BOXES[i]));
        if (box == nullptr || widget != static_cast<CGuiObject*>(box->GetIcon(CString("modifier_icon"))))
          continue;
        // The box tells which modifier is meant; its name and value are looked up in the side's
        // current modifiers, the text below them is fixed per box.
        for (CCombatModifier const& modifier : combatant->GetModifers())
          if (modifier.GetKey() == MODIFIER_BOXES[i])
          {
            CToolTip tooltip;
            tooltip.m_Instant = modifier.GetName() + " " + CString(modifier.GetValue());
            tooltip.m_Delayed = Localised(texts[i]);
            return tooltip;
          }
        // The widget's box has been found but its modifier is not in force, so the search ends
        // with an empty tooltip.
        return CToolTip();
      }
    }
  }
  return CToolTip();
}
