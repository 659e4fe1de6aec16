/*
 * Reads one tutorial page and plays it, as a reading page or as an interactive one. Show runs the
 * page's effect, steers the game's views and makes the windows; Update checks the trigger each
 * frame, and the buttons reach Next and Hint through two glue objects the page owns. Those calls
 * only change the page's state or a window's visibility: the chapter sees Update return false and
 * then calls Hide, which releases the windows. Hide must run before the glues are destroyed, as
 * buttons may still refer to them.
 */
#include "game/screens/tutorialpage.h"

#include <cstdio>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/textbox.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/military/unitorders.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"

namespace
{
CString Word(CReader& reader)
{
  CToken& value = reader.GetValue();
  CString const word(value.GetString(), value.GetLength());
  reader.SkipToken();
  return word;
}

bool Yes(CReader& reader)
{
  // Only the exact word counts: "YES" is false.
  return Word(reader) == "yes";
}

// The result stays 0 if the reader stores nothing.
int Number(CReader& reader)
{
  int value = 0;
  reader.Read(value);
  return value;
}

// May be null, so callers check it before use.
CQRVIdler* Idler()
{
  return CCurrentGameState::AccessInstance().GetGraphicsOwner();
}

// Window positions and sizes are shorts; the pair's numbers have to fit between -32768 and 32767.
CVector2<short> Short(CTutorialPage::SPair pair)
{
  return CVector2<short>(static_cast<short>(pair.x), static_cast<short>(pair.y));
}

// Asks the interface whether it still knows the window before anyone uses the pointer, since a
// window may have gone while the page kept its address.
bool IsHeld(CFixedWindow* window)
{
  return window != nullptr && CGui::_pGui != nullptr && CGui::_pGui->IsValid(window);
}

// The pairs of an "args" block, filled from the first on.
class CArgsReader : public CPersistent
{
public:
  // The array is the caller's and must have room for MAX_ARGS pairs.
  explicit CArgsReader(CTutorialPage::SStringPair* pairs) : m_pPairs(pairs) {}
  void ReadMember(CReader& reader, int) override
  {
    CToken const& key = reader.GetKey();
    CString const name(key.GetString(), key.GetLength());
    // Read before the limit is checked, so an ignored argument is still consumed and the next key
    // is read correctly.
    CString const value = Word(reader);
    if (m_nNext >= CTutorialPage::MAX_ARGS)
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "A tutorial page's argument beyond the tenth is ignored: " << name << ", in " << reader.GetFileName()
          << std::endl;
      return;
    }
    m_pPairs[m_nNext].name = name;
    m_pPairs[m_nNext].value = value;
    ++m_nNext;
  }

private:
  CTutorialPage::SStringPair* m_pPairs;
  int m_nNext = 0;
};
} // namespace

CTutorialPage::CTutorialPage(CString const& window, bool exclusive, bool interactive, CCountryTag const& country)
  : m_TutorialWindow(window), m_bInteractive(interactive), m_bExclusive(exclusive), m_Country(country)
{
  // Only the first callback slot is used in each glue. Both are made once here and attached to
  // buttons when the page is shown.
  m_pNextGlue = std::make_unique<Glue>(*this, &CTutorialPage::Next, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
  m_pHintGlue = std::make_unique<Glue>(*this, &CTutorialPage::Hint, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
}

// The destructor's body runs before the members go, so the glues still exist while Hide detaches
// them.
CTutorialPage::~CTutorialPage()
{
  Hide();
}

// A malformed value leaves the pair as it was: "{ 100 200 }" gives x 100 and y 200, while "{ 100
// }" is reported and changes nothing. An unset pair stays zero, which Show takes as "keep the
// window's own".
void CTutorialPage::ReadPair(CReader& reader, SPair& pair)
{
  if (!IsScriptBlockValue(reader))
  {
    reader.ReportMalformed();
    reader.SkipToken();
    return;
  }
  CArray<int> numbers;
  reader.Read(numbers);
  if (numbers.GetSize() != 2)
  {
    reader.ReportMalformed();
    return;
  }
  pair.x = numbers[0];
  pair.y = numbers[1];
}

void CTutorialPage::ReadArgs(CReader& reader)
{
  if (!IsScriptBlockValue(reader))
  {
    reader.SkipToken();
    return;
  }
  // Each block starts again at the first pair, so a second "args" block overwrites the first one's
  // entries from the front.
  CArgsReader args(m_Args);
  reader.ReadMembers(args);
}

// These keys apply to the "window" read last: after two windows the result is 1.
int CTutorialPage::LastEntry(CReader& reader, char const* key)
{
  if (m_nWindowCount > 0)
    return m_nWindowCount - 1;
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
      << "A tutorial page's \"" << key << "\" before any \"window\" is ignored, in " << reader.GetFileName() << " # "
      << reader.GetLineNumber() << std::endl;
  return -1;
}

void CTutorialPage::ReadMember(CReader& reader, int token)
{
  // Relies on the ten text keywords having consecutive values in this order; KW_text3 goes to
  // index 2.
  if (token >= KW_text1 && token <= KW_text10)
  {
    m_Texts[token - KW_text1] = Word(reader);
    return;
  }
  switch (token)
  {
  case KW_tutorial_window:
    m_TutorialWindow = Word(reader);
    break;
  case KW_tutorial_window_position:
    ReadPair(reader, m_TutorialPosition);
    break;
  case KW_tutorial_window_size:
    ReadPair(reader, m_TutorialSize);
    break;
  case KW_window:
  {
    CString const name = Word(reader);
    if (m_nWindowCount >= MAX_WINDOWS)
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "A tutorial page's window beyond the tenth is ignored: " << name << ", in " << reader.GetFileName()
          << std::endl;
      break;
    }
    m_WindowNames[m_nWindowCount++] = name;
    break;
  }
  case KW_text:
  {
    CString const key = Word(reader);
    if (int const entry = LastEntry(reader, "text"); entry >= 0)
      m_WindowTexts[entry] = key;
    break;
  }
  case KW_window_position:
  case KW_window_size:
  {
    bool const position = token == KW_window_position;
    int const entry = LastEntry(reader, position ? "window_position" : "window_size");
    // Takes the pair when there is no window to give it to, so the reader still gets past the
    // block.
    SPair ignored;
    ReadPair(reader, entry < 0 ? ignored : position ? m_WindowPositions[entry] : m_WindowSizes[entry]);
    break;
  }
  case KW_args:
    ReadArgs(reader);
    break;
  case KW_close_window:
    m_Close.Append(Word(reader));
    break;
  case KW_panel:
  case KW_domestic_panel:
  case KW_province_panel:
    // The three keys share one list in file order; PanelAction later tells them apart by the
    // panel's name, not by the key.
    m_Panels.Append(Word(reader));
    break;
  case KW_select_province:
    m_nSelectProvince = Number(reader);
    break;
  case KW_goto:
    m_nGoto = Number(reader);
    break;
  case KW_mapmode:
    m_MapMode = Word(reader);
    break;
  case KW_zoom:
    m_nZoom = Number(reader);
    break;
  case KW_select_units:
    m_nUnitsProvince = Number(reader);
    break;
  case KW_interactive:
    m_bInteractive = Yes(reader);
    break;
  case KW_exclusive:
    m_bExclusive = Yes(reader);
    break;
  case KW_trigger:
    if (IsScriptBlockValue(reader))
      m_Trigger.Read(reader);
    else
      reader.SkipToken();
    break;
  case KW_effect:
    if (IsScriptBlockValue(reader))
      m_Effect.Read(reader);
    else
      reader.SkipToken();
    break;
  default:
    // Unknown keys are skipped when they carry a single value; a block is an error.
    if (IsScriptBlockValue(reader))
      reader.ReportUnexpected();
    reader.SkipToken();
    break;
  }
}

// A view's name is itself the action, so "court" gives the action "court" with empty arguments. A
// tab's name becomes an argument of the province action: "cot" gives "province", "tab", "cot". For
// any other name the outputs are left untouched.
bool CTutorialPage::PanelAction(CString const& panel, CString& action, CString& argument, CString& argument2)
{
  static char const* const VIEWS[] = {"overview", "economy", "policies", "court",   "military",
                                      "religion", "leader",  "hre",      "papacy",  "peace",
                                      "message_log", "outliner", "ledger"};
  static char const* const TABS[] = {"build_army", "build_navy", "build_buildings", "cot", "send_spies"};
  for (char const* view : VIEWS)
    if (panel == view)
    {
      action = panel;
      argument = argument2 = CString();
      return true;
    }
  for (char const* tab : TABS)
    if (panel == tab)
    {
      action = CString("province");
      argument = CString("tab");
      argument2 = panel;
      return true;
    }
  return false;
}

void CTutorialPage::Action(char const* action, CString const& argument, CString const& argument2, int number) const
{
  if (CQRVIdler* idler = Idler())
    idler->TutorialAction(CString(action), argument, argument2, number);
}

// Also null for an empty or unknown window type, so callers can pass names straight from the file.
// The window starts hidden to let them set its text and size before it is seen.
CFixedWindow* CTutorialPage::MakeWindow(CString const& type) const
{
  auto* idler = dynamic_cast<CQRVWindowIdler*>(Idler());
  if (idler == nullptr || CGui::_pGui == nullptr || type.IsEmpty() || CGui::_pGui->GetGuiType(type) == nullptr)
    return nullptr;
  CFixedWindow* window = CGui::_pGui->CreateFixedWindow(type, idler->GetSet());
  if (window != nullptr)
    window->Hide();
  return window;
}

// A missing window or button is passed over, so a window type need not have every button.
void CTutorialPage::Attach(CFixedWindow* window, char const* button, Glue* glue)
{
  if (window != nullptr)
    if (TButton* found = window->GetButton(CString(button)))
      found->Attach(glue);
}

// Each named argument's value is itself run through the text creator and formatted with the user's
// settings before it is put into the text. Only interactive pages use this; a reading page shows
// neither its window texts nor its arguments.
CString CTutorialPage::WindowText(int entry) const
{
  CCreateText const create(__FILE__, __LINE__);
  CText text = create(m_WindowTexts[entry]);
  STextFormatCondition const user = CSettings::AccessInstance()->GetTextFormatCondition();
  for (SStringPair const& pair : m_Args)
    if (!pair.name.IsEmpty())
      text.Set(pair.name, create(pair.value).GetString(user));
  return text.GetString(STextFormatCondition());
}

void CTutorialPage::Show()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CEventScope scope;
  scope.SetCountry(m_Country);
  scope.SetDate(state.GetDate());
  // Runs before the page opens any view or window, in the scope of the chapter's country and the
  // current date.
  m_Effect.Execute(scope);
  // Closing comes before ShowReading, or it would hit the views this page is about to open.
  for (CString const& entry : m_Close)
    if (entry == "all")
      Action("close_all");
  CQRVIdler* idler = Idler();
  // -1 means no "goto" was given; 0 still counts as a province number.
  if (m_nGoto >= 0 && idler != nullptr)
    idler->CenterToProvince(ProvinceInWorld(m_nGoto));
  if (m_bInteractive)
    ShowInteractive();
  else
    ShowReading(idler);
}

// The first three "window" entries have fixed roles: 0 is the task, 1 the hint, 2 the done window.
// Either all three are made or none is kept, and Update relies on that.
void CTutorialPage::ShowInteractive()
{
  for (int i = 0; i < 3; ++i)
    m_pOpen[i] = MakeWindow(m_WindowNames[i]);
  if (m_pOpen[0] == nullptr || m_pOpen[1] == nullptr || m_pOpen[2] == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
        << "A tutorial task page without its task, hint and done windows ends at once." << std::endl;
    // Releases whichever of the three were made; the flag below lets the next Update end the page.
    Hide();
    m_bBroken = true;
    return;
  }
  for (int i = 0; i < 3; ++i)
  {
    if (!m_WindowSizes[i].IsZero())
      m_pOpen[i]->SetSize(Short(m_WindowSizes[i]));
    if (CTextBox* box = m_pOpen[i]->GetTextBox(CString("Text1")); box != nullptr && !m_WindowTexts[i].IsEmpty())
      box->ChangeString(WindowText(i));
    m_pOpen[i]->Hide();
  }
  m_pOpen[0]->Show();
  Attach(m_pOpen[0], "NextButton", m_pNextGlue.get());
  Attach(m_pOpen[0], "HintButton", m_pHintGlue.get());
  // The hint window's close button shares the hint handler: it can be pressed only while that
  // window is visible, so the toggle hides it.
  Attach(m_pOpen[1], "CloseButton", m_pHintGlue.get());
  Attach(m_pOpen[2], "NextButton", m_pNextGlue.get());
}

// A page whose window cannot be made still sends its view actions below, but opens none of the
// extra windows.
void CTutorialPage::ShowReading(CQRVIdler* idler)
{
  m_pTutorialWindow = MakeWindow(m_TutorialWindow);
  if (m_pTutorialWindow == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
        << "A tutorial page without its window \"" << m_TutorialWindow << "\" ends at once." << std::endl;
    m_bBroken = true;
  }
  else
  {
    // A zero pair means "not given", so "{ 0 0 }" keeps the window's own position, while "{ 0 50
    // }" moves it.
    if (!m_TutorialPosition.IsZero())
      m_pTutorialWindow->MoveToOriented(Short(m_TutorialPosition));
    if (!m_TutorialSize.IsZero())
      m_pTutorialWindow->SetSize(Short(m_TutorialSize));
    STextFormatCondition const user = CSettings::AccessInstance()->GetTextFormatCondition();
    CCreateText const create(__FILE__, __LINE__);
    // Fills the boxes "Text1" to "Text10" that the window has. A box without a text is emptied, so
    // nothing from the window type remains in it.
    for (int n = 1; n <= MAX_TEXTS; ++n)
      if (CTextBox* box = m_pTutorialWindow->GetTextBox(CString("Text") + CString(std::to_string(n).c_str())))
        box->ChangeString(m_Texts[n - 1].IsEmpty() ? CString() : create(m_Texts[n - 1]).GetString(user));
    Attach(m_pTutorialWindow, "NextButton", m_pNextGlue.get());
    if (CButtonDrag* drag = m_pTutorialWindow->GetDragBar())
      drag->SetExclusive(m_bExclusive);
    m_pTutorialWindow->Show();
  }
  if (m_nSelectProvince >= 0)
  {
    // The map is centred first, then the province is opened by the action.
    if (idler != nullptr)
      idler->CenterToProvince(ProvinceInWorld(m_nSelectProvince));
    Action("province", CString("open"), CString(), m_nSelectProvince);
  }
  if (m_nZoom > 0)
    Action("zoom", CString(), CString(), m_nZoom);
  if (!m_MapMode.IsEmpty())
    Action("mapmode", m_MapMode);
  // Unlike the province numbers above, 0 does nothing here, and neither does the default -1.
  if (m_nUnitsProvince > 0)
    Action("units", CString(), CString(), m_nUnitsProvince);
  for (CString const& panel : m_Panels)
  {
    CString action, argument, argument2;
    // A panel name without an action is skipped silently.
    if (PanelAction(panel, action, argument, argument2))
      Action(action.GetCharPtr(), argument, argument2);
  }
  if (m_pTutorialWindow != nullptr)
  {
    for (int j = 0; j < MAX_WINDOWS; ++j)
    {
      if (m_WindowNames[j].IsEmpty())
        continue;
      m_pOpen[j] = MakeWindow(m_WindowNames[j]);
      if (m_pOpen[j] == nullptr)
        continue;
      m_pOpen[j]->Show();
      if (!m_WindowPositions[j].IsZero())
        m_pOpen[j]->MoveToOriented(Short(m_WindowPositions[j]));
      if (!m_WindowSizes[j].IsZero())
        m_pOpen[j]->SetSize(Short(m_WindowSizes[j]));
    }
    // The extra windows were shown after the tutorial window and could cover it and its Next
    // button.
    m_pTutorialWindow->MoveToFront();
  }
  // Sent for "no" as well, so a reading page states its own answer instead of leaving an earlier
  // page's in place.
  Action("exclusive", CString(m_bExclusive ? "yes" : "no"));
}

// The result is the chapter's signal to hide this page and go on. A press of Next between two
// frames is seen here, before the trigger is evaluated.
bool CTutorialPage::Update()
{
  if (m_bBroken)
    m_bDone = true;
  if (m_bDone)
    return false;
  // Repeated every frame, because windows the player opens later would otherwise lie above these.
  if (m_bExclusive && m_pTutorialWindow != nullptr)
    m_pTutorialWindow->MoveToFront();
  else if (m_bInteractive)
    for (int i = 0; i < 3; ++i)
      if (m_pOpen[i] != nullptr)
        m_pOpen[i]->MoveToFront();
  CEventScope scope;
  scope.SetCountry(m_Country);
  scope.SetDate(CCurrentGameState::AccessInstance().GetDate());
  // An empty trigger never ends a page, which then waits for Next. The scope is rebuilt each frame
  // because the date moves on.
  if (!m_Trigger.IsEmpty() && m_Trigger.Evaluate(scope))
  {
    // A reading page ends in this same frame. An interactive page only swaps its windows and goes
    // on until Next is pressed in the done window.
    if (!m_bInteractive)
      m_bDone = true;
    else if (m_pOpen[2] != nullptr)
    {
      // Needs no null checks: an interactive page holds all three windows or none, and the third
      // was just tested.
      m_pOpen[0]->Hide();
      m_pOpen[1]->Hide();
      m_pOpen[2]->Show();
    }
  }
  return !m_bDone;
}

// Runs from the button's own callback, so it only marks the page as done; the windows are released
// later, from the chapter's update. Detaching the glue keeps a second press on a reading page from
// coming here again.
void CTutorialPage::Next()
{
  m_bDone = true;
  if (m_pTutorialWindow != nullptr)
    if (TButton* button = m_pTutorialWindow->GetButton(CString("NextButton")))
      button->Detach(m_pNextGlue.get());
}

// Serves both the task window's hint button and the hint window's close button, so it toggles
// instead of only showing.
void CTutorialPage::Hint()
{
  if (m_pOpen[1] == nullptr)
    return;
  if (m_pOpen[1]->IsVisible())
    m_pOpen[1]->Hide();
  else
    m_pOpen[1]->Show();
  // Enabled after each toggle, so the hint can be asked for again.
  if (m_pOpen[0] != nullptr)
    if (TButton* button = m_pOpen[0]->GetButton(CString("HintButton")))
      button->Enable();
}

// Takes the pointer by reference so that the page's own member becomes null. If the interface no
// longer knows the window, only the pointer is dropped and the window is not touched.
void CTutorialPage::Forget(CFixedWindow*& window)
{
  if (IsHeld(window))
  {
    // The glues die with the page: no button of a window that stays may keep them.
    for (char const* name : {"NextButton", "HintButton", "CloseButton"})
      if (TButton* button = window->GetButton(CString(name)))
      {
        // Both glues are detached from each button, whichever was attached, so this need not
        // follow the pairs made in the Show methods.
        button->Detach(m_pNextGlue.get());
        button->Detach(m_pHintGlue.get());
      }
    window->Hide();
    window->KillWindow();
  }
  window = nullptr;
}

// May run more than once, for example from the chapter and again from the destructor: after the
// first call the pointers are null and Forget has nothing to do.
void CTutorialPage::Hide()
{
  Forget(m_pTutorialWindow);
  // The loop variable must be a reference; with a copy, m_pOpen would keep the addresses of killed
  // windows.
  for (CFixedWindow*& window : m_pOpen)
    Forget(window);
}
