/*
 * Builds the policies page once from positions named in the interface data, then keeps it in step
 * with the player's country. m_IdeaButtons follows the country's idea slots by index, and
 * m_Sliders and m_SliderPlaces follow its policies, so the methods find a widget's data by its
 * place in the vector. Update carries state from the country to the widgets. Clicks go the other
 * way: they open a selection window or post an order to the session, and nothing here writes to
 * the country itself. m_pShownGovernment remembers the form of government last seen and feeds the
 * title, the limit marker and several tooltips.
 */
#include "game/screens/policyview.h"

#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/track.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/ideachoice.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"

namespace
{
CString const SCOPE("policy_view");
CString const SLIDER("policy_slider");
CString const FOG_LIST("domesticpanel_fog_select_list");

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

// Looked up afresh at each call, so the page follows the current player tag. The result is null
// when that tag is no country, and callers must allow for it.
CCountry* PlayerCountry()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// Zero without a country or a technology status, which leaves every idea button disabled.
int AllowedIdeas(CCountry const* country)
{
  CTechnologyStatus const* technology = country != nullptr ? country->GetTechnologyStatus() : nullptr;
  return technology != nullptr ? technology->GetAllowedIdeas() : 0;
}

// A name that is missing or is not a position type gives (0, 0), so a gap in the layout data
// stacks widgets in the corner instead of stopping the page.
CPoint<int> LayoutPosition(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

// Layout positions are ints while these MoveTo calls take shorts, so a coordinate has to fit the
// range of a short.
CVector2<short> Short(CPoint<int> point)
{
  return CVector2<short>(static_cast<short>(point.x), static_cast<short>(point.y));
}

// A missing window or text box is passed over silently, so callers need not test for either.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

// May be null for a slider window without the bar; callers test the result before they use it.
CScrollbar* SliderOf(CFixedWindow* window)
{
  return window != nullptr ? window->GetScrollbar(SLIDER) : nullptr;
}

// Compares addresses after converting each item to CGuiObject*, the type the tooltip code
// receives. Returns -1 when the widget is not among the items.
template <typename T>
int IndexOf(std::vector<T*> const& items, CGuiObject* widget)
{
  for (size_t i = 0; i < items.size(); ++i)
    if (static_cast<CGuiObject*>(items[i]) == widget)
      return static_cast<int>(i);
  return -1;
}
} // namespace

CPoliciesView::CPoliciesView(CString const& window, CInGameIdler& idler)
  : CCountryView(idler),
    m_ChangeGlue(*this, &CPoliciesView::Change, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_BackGlue(*this, &CPoliciesView::BackFromSelection, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr),
    m_PolicyGlue(*this, &CPoliciesView::ChangePolicy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr),
    m_FogGlue(*this, &CPoliciesView::OpenFogChange, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr)
{
  // Without the page window nothing else is built. The vectors stay empty and the selection
  // pointers null, which the other methods and the destructor allow for.
  CFixedWindow* page = MakeWindow(window);
  if (page == nullptr)
    return;
  ConfigureView();
  page->Hide();
  CCountry* country = PlayerCountry();
  // Must be set before Retitle, which takes the button's text from this field and not from the
  // country.
  m_pShownGovernment = country != nullptr ? country->GetGovernment() : nullptr;
  Retitle();
  if (TButton* fog = page->GetButton(CString("FOG_button")))
    fog->Attach(&m_FogGlue);

  CGui& gui = idler.GetGui();
  m_pIdeaSelection = gui.CreateFixedWindow(CString("domesticpanel_idea_select"), idler.GetSet());
  m_pFogSelection = gui.CreateFixedWindow(CString("domesticpanel_fog_select"), idler.GetSet());
  // Both back buttons share one glue, so BackFromSelection closes either selection without asking
  // which one was open.
  for (CFixedWindow* selection : {m_pIdeaSelection, m_pFogSelection})
    if (selection != nullptr)
    {
      if (TButton* back = selection->GetButton(CString("back_button")))
        back->Attach(&m_BackGlue);
      selection->Hide();
      selection->SetScope(SCOPE);
    }

  // A column per idea group, side by side in group order; a group without ideas takes none.
  CIdeaDataBase* ideas = CIdeaDataBase::AccessInstance();
  if (ideas == nullptr)
    return;
  CPoint<int> const start = LayoutPosition(gui, "idea_selection_start");
  CPoint<int> const step = LayoutPosition(gui, "idea_selection_offset");
  CPoint<int> at = start;
  for (CIdeaGroup* group : ideas->GetGroups())
  {
    // Skipped before the x step is taken, so an empty group leaves no gap between the columns.
    if (group == nullptr || group->GetIdeas().IsEmpty())
      continue;
    std::vector<CSelectNewIdea*> column;
    for (CIdea const* idea : group->GetIdeas())
    {
      // The entries are built once with slot -1, meaning no slot chosen yet; OpenIdeaChoice gives
      // them the real slot each time the selection opens.
      auto* entry = new CSelectNewIdea(&idler, idea, -1, m_pIdeaSelection);
      entry->MoveTo(at);
      column.push_back(entry);
      at.y += step.y;
    }
    // Next column, back at the top. With a start of (10, 20) and a step of (50, 30), the second
    // idea of the first group lands at (10, 50) and the first idea of the second group at (60,
    // 20).
    at.x += step.x;
    at.y = start.y;
    m_Entries.push_back(std::move(column));
  }
}

// The glues are members of this view and are destroyed before the base class takes down the page
// window. Each button must therefore be detached here, or it would go on holding a pointer to a
// dead observer.
CPoliciesView::~CPoliciesView()
{
  // The entries were created on the idea selection window, so they are deleted while that window
  // still exists.
  for (std::vector<CSelectNewIdea*>& column : m_Entries)
    for (CSelectNewIdea* entry : column)
      delete entry;
  for (CButtonStandard* button : m_IdeaButtons)
    button->Detach(&m_ChangeGlue);
  for (CFixedWindow* slider : m_Sliders)
    if (CScrollbar* bar = SliderOf(slider))
    {
      bar->GetDecButton()->Detach(&m_PolicyGlue);
      bar->GetIncButton()->Detach(&m_PolicyGlue);
    }
  if (CFixedWindow* page = GetFixedWindow())
    if (TButton* fog = page->GetButton(CString("FOG_button")))
      fog->Detach(&m_FogGlue);
  for (CFixedWindow* selection : {m_pIdeaSelection, m_pFogSelection})
    if (selection != nullptr)
    {
      if (TButton* back = selection->GetButton(CString("back_button")))
        back->Detach(&m_BackGlue);
      selection->KillWindow();
    }
  // The page window (and its slider windows with it) goes with the base.
}

// Runs once, from the constructor, after the page window is known to exist; the page is used here
// without a test.
void CPoliciesView::ConfigureView()
{
  CFixedWindow* page = GetFixedWindow();
  CCountry* country = PlayerCountry();
  CGui& gui = GetIdler().GetGui();
  // Recorded together with the button states set below. Update changes the states only when the
  // allowance differs from this value, so the two must agree from the start.
  m_nAppliedIdeas = AllowedIdeas(country);

  // Three rows of four.
  CPoint<int> const start = LayoutPosition(gui, "idea_start");
  CPoint<int> const step = LayoutPosition(gui, "idea_offset");
  CPoint<int> at = start;
  for (int i = 0; i < IDEA_BUTTONS; ++i)
  {
    CButtonStandard* button = gui.CreateButtonStandard(CString("idea_button"));
    // Stopping, and not skipping, keeps button i paired with idea slot i and keeps null out of
    // m_IdeaButtons, which later loops read without testing.
    if (button == nullptr)
      break;
    // The custom value holds the index of the idea whose picture the button carries; -1 marks a
    // button that has none yet.
    button->SetCustomValue(-1);
    button->MoveTo(Short(at));
    m_IdeaButtons.push_back(button);
    page->AttachObject(CString(("idea_button" + std::to_string(i)).c_str()), button);
    button->Attach(&m_ChangeGlue);
    at.x += step.x;
    // Wraps after the fourth and eighth button. Button 3 ends the first row, button 4 starts again
    // at start.x one step lower, and button 5 stands one step to its right.
    if (i == 3 || i == 7)
    {
      at.x = start.x;
      at.y += step.y;
    }
    // Slots count from zero: with 2 ideas allowed, buttons 0 and 1 stay usable and buttons 2 to 11
    // are disabled.
    if (i >= m_nAppliedIdeas)
      button->SetState(BUTTON_DISABLED);
  }

  // The sliders are made from the country's policies, so without a country the page has idea
  // buttons but no sliders.
  if (country == nullptr)
    return;
  CPoint<int> place = LayoutPosition(gui, "domestic_policy_slider_start");
  CPoint<int> const offset = LayoutPosition(gui, "domestic_policy_slider_offset");
  CArray<CPolicy*> const& policies = country->GetPolicies();
  for (int i = 0; i < policies.GetSize(); ++i)
  {
    // A window of its own hung under the page: shown, hidden and killed with it, placed
    // against it at every Show.
    CFixedWindow* slider = gui.CreateFixedWindow(CString("domestic_policy_slider_window"), GetIdler().GetSet());
    // Ends the loop for the same reason as with the buttons: m_Sliders[i] must belong to
    // policies[i], since Update, Show, ChangePolicy and the tooltips pair them by index.
    if (slider == nullptr)
      break;
    page->AttachSubWindow(CString(("slider_window" + std::to_string(i)).c_str()), slider);
    m_SliderPlaces.push_back(place);
    place = place + offset;
    CPolicyDefinition const* definition = policies[i]->GetPolicyDefinition();
    Write(slider, "policy_left", definition->GetLeftName());
    Write(slider, "policy_right", definition->GetRightName());
    if (CScrollbar* bar = SliderOf(slider))
    {
      // All arrows share one glue. ChangePolicy need not know which was pressed, because it sends
      // the positions of all sliders.
      bar->GetDecButton()->Attach(&m_PolicyGlue);
      bar->GetIncButton()->Attach(&m_PolicyGlue);
      bar->SetValue(static_cast<float>(policies[i]->GetPosition()), true);
    }
    if (CButtonStandard* restriction = gui.CreateButtonStandard(CString("restriction_button")))
    {
      slider->AttachObject(CString("restriction_button"), restriction);
      // Hidden until Show finds the one policy that the government limits and places the marker
      // there.
      restriction->Hide();
    }
    m_Sliders.push_back(slider);
  }
  page->SetScope(SCOPE);
}

// Without a known government the button keeps the text it has. Call this after changing
// m_pShownGovernment.
void CPoliciesView::Retitle()
{
  CFixedWindow* page = GetFixedWindow();
  TButton* fog = page != nullptr ? page->GetButton(CString("FOG_button")) : nullptr;
  if (fog != nullptr && m_pShownGovernment != nullptr)
    fog->SetText(m_pShownGovernment->GetName(), fog->GetFont());
}

void CPoliciesView::Update()
{
  CCountry* country = PlayerCountry();
  CFixedWindow* page = GetFixedWindow();
  if (country == nullptr || page == nullptr)
    return;
  // Comparing with the remembered government means the title is rewritten only when the form of
  // government changes.
  if (m_pShownGovernment != country->GetGovernment())
  {
    m_pShownGovernment = country->GetGovernment();
    Retitle();
  }
  if (TButton* fog = page->GetButton(CString("FOG_button")))
  {
    CMonarch* ruler = country->GetCurrentMonarch();
    // While a regent rules, the form of government cannot be changed from this page. A country
    // with no current ruler keeps the button enabled.
    ruler != nullptr && ruler->IsRegent() ? fog->Disable() : fog->Enable();
  }

  int const allowed = AllowedIdeas(country);
  // The buttons are touched only when the allowance moves, for instance from 2 to 3 after a
  // technology gain, which enables button 2.
  if (allowed != m_nAppliedIdeas)
  {
    for (size_t i = 0; i < m_IdeaButtons.size(); ++i)
      static_cast<int>(i) < allowed ? m_IdeaButtons[i]->Enable() : m_IdeaButtons[i]->Disable();
    m_nAppliedIdeas = allowed;
  }

  // A later slot than the buttons compares with the last button.
  CArray<CIdea const*>& slots = country->GetIdeas();
  CGraphics* graphics = GetIdler().GetGraphics();
  for (int slot = 0; slot < slots.GetSize() && !m_IdeaButtons.empty(); ++slot)
  {
    CButtonStandard* button = m_IdeaButtons[std::min(static_cast<size_t>(slot), m_IdeaButtons.size() - 1)];
    CIdea const* idea = slots[slot];
    // Passes over empty slots and ideas already drawn, so the sprite work below is done only when
    // a slot's idea has changed.
    if (idea == nullptr || !idea->IsValid() || idea->GetIndex() == button->GetCustomValue())
      continue;
    button->Hide();
    CString const sprite = CString("GFX_idea_") + idea->GetKey();
    if (graphics != nullptr && graphics->GetSpriteType(sprite) != nullptr)
      button->ChangeSprite(sprite);
    // Stored even when no sprite type was found. Otherwise the same missing picture would be
    // looked up again at every update.
    button->SetCustomValue(idea->GetIndex());
    button->Show();
  }

  CArray<CPolicy*> const& policies = country->GetPolicies();
  bool const unlocked = country->CanChangePolicy();
  for (size_t i = 0; i < m_Sliders.size() && static_cast<int>(i) < policies.GetSize(); ++i)
  {
    CScrollbar* bar = SliderOf(m_Sliders[i]);
    if (bar == nullptr)
      continue;
    // The country's position overrides whatever the bar shows, so a bar moved by the player stays
    // moved only once the posted order has changed the policy.
    bar->SetValue(static_cast<float>(policies[static_cast<int>(i)]->GetPosition()), true);
    if (unlocked)
    {
      bar->GetIncButton()->Enable();
      bar->GetDecButton()->Enable();
    }
    else
    {
      bar->GetIncButton()->Disable();
      bar->GetDecButton()->Disable();
    }
    // The end tests come after the general enabling so that they win over it. Positions are whole
    // numbers held as floats, so 4.99 catches 5 without an exact comparison and leaves 4 free; the
    // other end mirrors this at -5.
    if (bar->GetValue() >= 4.99f)
      bar->GetIncButton()->Disable();
    if (bar->GetValue() <= -4.99f)
      bar->GetDecButton()->Disable();
  }
}

void CPoliciesView::Show()
{
  CFixedWindow* page = GetFixedWindow();
  // The page is raised first and the sliders after it, so that the sliders end up in front of the
  // page they belong to.
  if (page != nullptr)
    page->MoveToFront();
  CCountryView::Show();
  CVector2<short> const origin = page != nullptr ? page->GetPosition() : CVector2<short>(0, 0);
  for (size_t i = 0; i < m_Sliders.size() && i < m_SliderPlaces.size(); ++i)
  {
    // The sliders are windows with screen positions, so the page's origin is added: a page at
    // (100, 50) and a place of (20, 300) put the slider at (120, 350).
    m_Sliders[i]->MoveTo(CVector2<short>(static_cast<short>(origin.x + m_SliderPlaces[i].x),
                                         static_cast<short>(origin.y + m_SliderPlaces[i].y)));
    m_Sliders[i]->MoveToFront();
  }
  CCountry* country = PlayerCountry();
  if (country != nullptr)
  {
    CArray<CPolicy*> const& policies = country->GetPolicies();
    for (size_t i = 0; i < m_Sliders.size() && static_cast<int>(i) < policies.GetSize(); ++i)
    {
      auto* restriction = dynamic_cast<CButtonStandard*>(m_Sliders[i]->GetGuiObject(CString("restriction_button")));
      if (restriction == nullptr)
        continue;
      CScrollbar* bar = SliderOf(m_Sliders[i]);
      CGovernment const* government = m_pShownGovernment;
      CPolicyDefinition const* limited = government != nullptr ? government->GetLimitingPolicy() : nullptr;
      // Only the slider whose policy definition is the government's limiting one gets the marker.
      // On the others it is hidden, which also clears a marker left from an earlier government.
      if (bar != nullptr && limited != nullptr && limited->IsValid() &&
          limited == policies[static_cast<int>(i)]->GetPolicyDefinition())
      {
        // The limit's place along the bar, in the slider window.
        CVector2<float> const along = bar->GetWindowPositionFromValue(static_cast<float>(government->GetLimitingPosition()));
        restriction->MoveTo(CVector2<short>(static_cast<short>(along.x), static_cast<short>(along.y)));
        // Frame 2 marks an upper limit, frame 1 a lower one.
        restriction->SetFrame(government->IsMaxPolicy() ? 2 : 1);
        restriction->Show();
      }
      else
        restriction->Hide();
    }
  }
  // The page always opens with no selection in front of it, whichever was open before.
  for (CFixedWindow* selection : {m_pIdeaSelection, m_pFogSelection})
    if (selection != nullptr)
      selection->Hide();
}

void CPoliciesView::Hide()
{
  // The selections are windows of their own, not attached to the page, so hiding the page alone
  // would leave them on the screen.
  for (CFixedWindow* selection : {m_pIdeaSelection, m_pFogSelection})
    if (selection != nullptr)
      selection->Hide();
  CCountryView::Hide();
}

// Goes through Show and not just the hiding of the selections, so the page and its sliders are
// raised and placed again.
void CPoliciesView::BackFromSelection()
{
  for (CFixedWindow* selection : {m_pIdeaSelection, m_pFogSelection})
    if (selection != nullptr)
      selection->Hide();
  Show();
}

void CPoliciesView::Change()
{
  // The twelve buttons share one glue whose callback names no sender, so the clicked button is
  // recognised by the mouse being over it; the first match wins.
  int slot = -1;
  for (size_t i = 0; i < m_IdeaButtons.size() && slot == -1; ++i)
    if (m_IdeaButtons[i]->IsMouseOver())
      slot = static_cast<int>(i);
  // A click that reached no button under the mouse chooses no slot.
  if (slot != -1)
    OpenIdeaChoice(slot);
}

void CPoliciesView::OpenIdeaChoice(int slot)
{
  if (m_pIdeaSelection == nullptr || slot < 0 || slot >= static_cast<int>(m_IdeaButtons.size()))
    return;
  // Kept after the call because the tooltip of "idea_selection_current" needs to know which slot
  // the window was opened for.
  m_nCurrentSlot = slot;
  for (std::vector<CSelectNewIdea*>& column : m_Entries)
    for (CSelectNewIdea* entry : column)
      entry->SetCurrentSlot(slot);
  m_pIdeaSelection->Show();
  m_pIdeaSelection->MoveToFront();
  // The slot's own idea beside the choice.
  CCountry* country = PlayerCountry();
  auto* current = dynamic_cast<CButtonStandard*>(m_pIdeaSelection->GetGuiObject(CString("idea_selection_current")));
  // A slot beyond the country's idea array leaves the picture as it was; a slot inside the array
  // without a valid idea gets the empty sprite below.
  if (current != nullptr && country != nullptr && slot < country->GetIdeas().GetSize())
  {
    CIdea const* idea = country->GetIdeas()[slot];
    CGraphics* graphics = GetIdler().GetGraphics();
    CString const sprite = idea != nullptr && idea->IsValid() ? CString("GFX_idea_") + idea->GetKey() : CString("GFX_idea_empty");
    if (graphics != nullptr && graphics->GetSpriteType(sprite) != nullptr)
      current->ChangeSprite(sprite);
  }
}

// Reads the bars, not the country's policies, and posts one order holding all of them in slider
// order. The country stays as it is here; Update shows the new positions once the policies
// themselves have them.
void CPoliciesView::ChangePolicy()
{
  CSession* session = GetIdler().GetSession();
  CCountry* country = PlayerCountry();
  if (session == nullptr || country == nullptr)
    return;
  CArray<int> positions;
  for (CFixedWindow* slider : m_Sliders)
  {
    CScrollbar* bar = SliderOf(slider);
    positions.Append(bar != nullptr ? static_cast<int>(bar->GetValue()) : 0);
  }
  session->Post(new CChangePolicies(country->GetTag(), positions), false);
}

void CPoliciesView::OpenFogChange()
{
  CCountry* country = PlayerCountry();
  CStandardlistbox* list = m_pFogSelection != nullptr ? m_pFogSelection->GetListbox(FOG_LIST) : nullptr;
  if (country == nullptr || list == nullptr)
    return;
  // The rows are made anew at each opening, because the current government and the available ones
  // may have changed since the last time.
  list->DeleteAndRemoveAll();
  CTechnologyStatus const* technology = country->GetTechnologyStatus();
  if (CGovernmentDataBase* governments = CGovernmentDataBase::AccessInstance())
    for (int i = 0; i < governments->GetSize(); ++i)
    {
      CGovernment const* government = governments->GetGovernment(i);
      // Offers a form of government only if the country's technology makes it available and it is
      // not the one in force. Without a technology status the list stays empty.
      if (government != nullptr && technology != nullptr && technology->IsGovernmentAvailable(government) &&
          government != country->GetGovernment() && government->IsValid())
        list->Add(new CSelectNewFoG(&GetIdler(), government), true);
    }
  if (m_pShownGovernment != nullptr)
  {
    Write(m_pFogSelection, "domestictext_fog_selection_name_current", m_pShownGovernment->GetName());
    Write(m_pFogSelection, "domestictext_fog_selection_name_effect", m_pShownGovernment->GetFullDescription());
  }
  m_pFogSelection->SetScope(SCOPE);
  m_pFogSelection->Show();
  m_pFogSelection->MoveToFront();
}

// ---- tooltips

int CPoliciesView::NextIdeaLevel(int allowed)
{
  CTechnologyDataBase* technologies = CTechnologyDataBase::AccessInstance();
  CTechnologyTable* table = technologies != nullptr ? technologies->GetTable(CString("government_tech")) : nullptr;
  if (table == nullptr)
    return 0;
  for (int level = 0; level < table->GetNumberOfLevels(); ++level)
    if (table->GetTech(level) != nullptr && table->GetTech(level)->GetAllowedIdeas() > allowed)
      return level;
  return table->GetNumberOfLevels();
}

// Returns 0 also when the country, its technology status or the table is missing, so 0 does not
// prove that a level was read.
int CPoliciesView::GovernmentLevel()
{
  CCountry* country = PlayerCountry();
  CTechnologyDataBase* technologies = CTechnologyDataBase::AccessInstance();
  CTechnologyTable* table = technologies != nullptr ? technologies->GetTable(CString("government_tech")) : nullptr;
  CTechnologyStatus const* status = country != nullptr ? country->GetTechnologyStatus() : nullptr;
  return table != nullptr && status != nullptr ? status->GetLevel(table) : 0;
}

// Accepts a slot out of range, such as the -1 that m_nCurrentSlot starts with, and answers with
// the "NOIDEA" text.
void CPoliciesView::SetIdeaTooltip(CToolTip& tooltip, int slot) const
{
  CCountry* country = PlayerCountry();
  CIdea const* idea = country != nullptr && slot >= 0 && slot < country->GetIdeas().GetSize() ? country->GetIdeas()[slot] : nullptr;
  if (idea != nullptr && idea->IsValid())
  {
    tooltip.m_Instant = idea->GetName();
    tooltip.m_Delayed = idea->GetFullDescription();
  }
  else
    tooltip.m_Instant = Text("NOIDEA").GetString(Condition());
}

// The description of the slider's policy one step along, read on a copy: the country's own
// policy and its modifiers never move for a tooltip.
CString CPoliciesView::PreviewDescription(int slider, int step) const
{
  CCountry* country = PlayerCountry();
  // The caller must pass an index below m_Sliders.size(); a negative one is answered with an empty
  // string.
  CScrollbar* bar = slider >= 0 ? SliderOf(m_Sliders[static_cast<size_t>(slider)]) : nullptr;
  if (country == nullptr || bar == nullptr || slider >= country->GetPolicies().GetSize())
    return CString();
  CPolicy const& policy = *country->GetPolicies()[slider];
  // Starts from the bar's value: at 2, the decrement arrow (step -1) describes position 1 and the
  // increment arrow describes position 3.
  CPolicy preview(policy.GetPolicyDefinition(), static_cast<int>(bar->GetValue()) + step);
  return preview.GetFullDescription();
}

// Adds nothing while the policies may be changed. Otherwise the note with the date of the last
// change is appended, so delayed text already in the tooltip is kept.
void CPoliciesView::AddLockNote(CToolTip& tooltip) const
{
  CCountry* country = PlayerCountry();
  if (country == nullptr || country->CanChangePolicy())
    return;
  CText note = Text("CANT_CHANGE");
  note.Set(CString("DATE"), CCreateText(__FILE__, __LINE__)(country->GetLastPolicyChange().GetLongQRVString()));
  tooltip.m_Delayed = tooltip.m_Delayed + note.GetString(Condition());
}

CToolTip CPoliciesView::GetToolTip(CGuiObject* widget)
{
  CToolTip tooltip;
  if (widget == nullptr)
    return tooltip;
  CString const name = widget->GetName();
  // Idea buttons are recognised by address before any name is compared, since each was attached
  // under a numbered name of its own.
  if (int const slot = IndexOf(m_IdeaButtons, widget); slot >= 0)
  {
    // A disabled button is a slot the country may not use yet, so the tooltip names the level
    // needed and the level reached in place of an idea.
    if (m_IdeaButtons[static_cast<size_t>(slot)]->GetState() == BUTTON_DISABLED)
    {
      CText text = Text("NOTECH_MORE_ADVANCED");
      text.Set(CString("NEWLEVEL"), CCreateText(__FILE__, __LINE__)(CString(NextIdeaLevel(AllowedIdeas(PlayerCountry())))));
      text.Set(CString("LEVEL"), CCreateText(__FILE__, __LINE__)(CString(GovernmentLevel())));
      tooltip.m_Instant = text.GetString(Condition());
    }
    else
      SetIdeaTooltip(tooltip, slot);
    return tooltip;
  }
  if (name == "policy_right" || name == "policy_left")
    return tooltip;
  if (name == "ds_upButton" || name == "ds_downButton")
  {
    // The bar's "up" button is the one that lowers the value, hence the step of -1 below.
    bool const decrement = name == "ds_upButton";
    // Each slider has arrows of the same names, so the name gives only the direction and the
    // address tells which slider is meant.
    for (size_t i = 0; i < m_Sliders.size(); ++i)
    {
      CScrollbar* bar = SliderOf(m_Sliders[i]);
      if (bar == nullptr ||
          widget != static_cast<CGuiObject*>(decrement ? bar->GetDecButton() : bar->GetIncButton()))
        continue;
      CString const description = PreviewDescription(static_cast<int>(i), decrement ? -1 : 1);
      // An empty description means the neighbouring position has no effects to list, and a neutral
      // text stands in for it.
      tooltip.m_Instant = description.IsEmpty()
                              ? Text("DOMESTIC_NEUTRAL").GetString(Condition())
                              : Text("DOMESTIC_INCDEC").GetString(Condition()) + "\n" + description;
      break;
    }
    AddLockNote(tooltip);
    return tooltip;
  }
  if (name == "idea_selection_current")
  {
    SetIdeaTooltip(tooltip, m_nCurrentSlot);
    return tooltip;
  }
  if (name == "idea_selection_button")
  {
    // The entries' buttons share one name, so the entry is found by comparing its button with the
    // widget.
    for (std::vector<CSelectNewIdea*> const& column : m_Entries)
      for (CSelectNewIdea* entry : column)
        if (static_cast<CGuiObject*>(entry->GetButton()) == widget)
          return entry->GetToolTip();
    return tooltip;
  }
  if (name == "fog_selection_button" || name == "gov_name" || name == "circle_text")
  {
    CStandardlistbox* list = m_pFogSelection != nullptr ? m_pFogSelection->GetListbox(FOG_LIST) : nullptr;
    if (list != nullptr)
      for (CStandardlistboxItem* item : list->GetItems())
        if (auto* row = dynamic_cast<CSelectNewFoG*>(item); row != nullptr && row->HasGuiObject(widget))
          return name == "circle_text" ? row->GetStabilityTooltip() : row->GetToolTip();
    return tooltip;
  }
  // Unlike the arrows, the handle and the track describe the policy at its present position, read
  // from the country itself.
  if (name == "ds_SliderButton" || name == "ds_TrackButton")
  {
    CCountry* country = PlayerCountry();
    for (size_t i = 0; i < m_Sliders.size(); ++i)
    {
      CScrollbar* bar = SliderOf(m_Sliders[i]);
      if (bar == nullptr || country == nullptr || static_cast<int>(i) >= country->GetPolicies().GetSize() ||
          (widget != static_cast<CGuiObject*>(bar->GetSliderButton()) &&
           widget != static_cast<CGuiObject*>(bar->GetTrackButton())))
        continue;
      CString const description = country->GetPolicies()[static_cast<int>(i)]->GetFullDescription();
      tooltip.m_Instant = description.IsEmpty() ? Text("NO_EFFECT").GetString(Condition()) : description;
      break;
    }
    AddLockNote(tooltip);
    return tooltip;
  }
  if (name == "restriction_button")
  {
    if (m_pShownGovernment != nullptr)
    {
      // The wording follows the kind of limit, matching the marker frame chosen in Show.
      CText text = Text(m_pShownGovernment->IsMaxPolicy() ? "POLRESTRICTMAX" : "POLRESTRICTMIN");
      text.Set(CString("VALUE"), CCreateText(__FILE__, __LINE__)(CString(m_pShownGovernment->GetLimitingPosition())));
      tooltip.m_Instant = text.GetString(Condition());
    }
    return tooltip;
  }
  if (name == "FOG_button" || name == "name")
  {
    if (m_pShownGovernment != nullptr)
      tooltip.m_Instant = m_pShownGovernment->GetFullDescription();
    return tooltip;
  }
  return tooltip;
}
