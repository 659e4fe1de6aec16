// The setup page's game-play options window: thirteen rows of a value between two steppers,
// edited locally and sent to every machine as one command when the window is closed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/foundation/array.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/chatmessage.h"
#include "engine/session/session.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/optionitem.h"
#include "game/ingame/qrvgui.h"
#include "game/state/frontendcommands.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
struct SOptionRow
{
  char const* widget;          // the stem of "_box", "_prev" and "_next"
  char const* name;            // the name key
  // The position in this list is the number held in the game-play settings and sent in the
  // command, so reordering the values changes what a stored setting means.
  std::vector<char const*> values;
  int prevStep;                // what the "_prev" button does; "_next" does the opposite
};

// ROWS copies these lists while it is being initialised, and that happens in order of definition,
// so they must stay above it.
std::vector<char const*> const SPREAD = {"GO_25_YEARS", "GO_NORMAL_50_YEARS", "GO_75_YEARS", "GO_100_YEARS",
                                        "GO_200_YEARS"};
std::vector<char const*> const CHARACTERS = {"GO_NORMAL", "GO_HISTORICAL", "GO_EVENT"};
std::vector<char const*> const COSTS = {"GO_NORMAL", "GO_FREE"};

// In the game state's order. Missionaries, inflation, aggressiveness and spies step forward
// on their "_prev" button.
SOptionRow const ROWS[CGamePlaySettings::OPTION_COUNT] = {
    {"monarch", "FE_RULER", CHARACTERS, -1},
    {"advisor", "FE_ADVISORS", CHARACTERS, -1},
    {"leader", "FE_LEADERS", CHARACTERS, -1},
    {"colonist", "FE_COLONISTS", COSTS, -1},
    {"merchant", "FE_MERCHANTS", COSTS, -1},
    {"missionarie", "FE_MISSIONARIES", COSTS, +1},
    {"inflation", "FE_INFLATION", {"GO_NORMAL", "GO_FROM_GOLD", "GO_NONE"}, +1},
    {"sizeofcolonist", "FE_SIZE_OF_COLONISTS", {"GO_NORMAL", "200", "300", "400"}, -1},
    {"difficulty", "FE_DIFFICULTY", {"very easy", "easy", "normal", "hard", "very hard"}, -1},
    {"aiaggressiveness", "FE_AI_AGGRESSIVENESS", {"GO_NORMAL", "GO_LOW", "GO_HIGH"}, +1},
    {"spread1", "FE_SPREAD1", SPREAD, -1},
    {"spread2", "FE_SPREAD2", SPREAD, -1},
    {"spy", "FE_SPY", COSTS, +1},
};

// A value written as a figure ("200") is shown as it stands: it is no text key.
bool IsFigure(char const* value)
{
  // The first test is needed because all_of is true for an empty range; without it an empty string
  // would count as a figure. "200" passes, while "GO_NORMAL" fails at its first letter and is
  // looked up as a key.
  return *value != '\0' && std::all_of(value, value + std::strlen(value), [](char c) { return c >= '0' && c <= '9'; });
}

// Attaching, detaching, refreshing and recognising a click all build the name here, so they agree
// on it: row 0 gives "monarch_prev" and "monarch_next".
std::string Stepper(int row, bool prev)
{
  return std::string(ROWS[row].widget) + (prev ? "_prev" : "_next");
}
} // namespace

// --- a row

CString COptionItem::GetString() const
{
  // GetCurrent answers 0 for an empty row, which would index past the end, so the empty case is
  // caught first.
  if (m_Values.empty())
    return CString();
  return m_Values[static_cast<size_t>(GetCurrent())];
}

int COptionItem::GetCurrent() const
{
  // The value is clamped on reading, so a stored 7 in a row of three values reads as 2. The empty
  // case is kept apart because clamp needs its lower bound not to exceed its upper one.
  return m_Values.empty() ? 0 : std::clamp(m_nCurrent, 0, GetValueCount() - 1);
}

void COptionItem::Step(int delta)
{
  int const count = GetValueCount();
  if (count == 0)
    return;
  // Stepping starts from the clamped value and wraps round at either end: with three values, 2 + 1
  // gives 0 and 0 - 1 gives 2.
  m_nCurrent = GetCurrent() + delta;
  if (m_nCurrent >= count)
    m_nCurrent = 0;
  else if (m_nCurrent < 0)
    m_nCurrent = count - 1;
}

// --- the window

void CGameSetup::SetupOptionWindow()
{
  // Handlers without an argument go in the glue's first slot. The stepper glue below uses a later
  // slot whose handler receives the button, which lets one glue serve all the rows.
  auto plain = [this](void (CGameSetup::*handler)()) {
    return std::make_unique<Glue>(*this, handler, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr);
  };
  m_pOptionGlue = plain(&CGameSetup::Option);
  m_pCancelOptionGlue = plain(&CGameSetup::CancelOption);
  m_pCloseOptionGlue = plain(&CGameSetup::CloseOption);
  m_pStepGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &CGameSetup::OnOptionStep, nullptr, nullptr);
  m_pOptionWindow = GetFrontEnd()->GetGui().CreateFixedWindow(CString("option_window"), GetFrontEnd()->GetSet());
  // A missing window or button is passed over, so a layout lacking one button loses just that
  // button's function. Whatever is attached here needs its counterpart in TearDownOptionWindow.
  auto attach = [](CFixedWindow* window, std::string const& name, Glue* glue) {
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name.c_str())))
        button->Attach(glue);
  };
  attach(m_pWindow, "option_button", m_pOptionGlue.get());
  attach(m_pOptionWindow, "close_button", m_pCloseOptionGlue.get());
  attach(m_pOptionWindow, "cancel_button", m_pCancelOptionGlue.get());
  CGamePlaySettings const& settings = CCurrentGameState::AccessInstance().GetGamePlaySettings();
  for (int row = 0; row < CGamePlaySettings::OPTION_COUNT; ++row)
  {
    attach(m_pOptionWindow, Stepper(row, false), m_pStepGlue.get());
    attach(m_pOptionWindow, Stepper(row, true), m_pStepGlue.get());
    // Items are added in the order of ROWS, so one row number serves for ROWS, m_OptionItems and
    // the settings alike. The other option methods rely on this.
    auto item = std::make_unique<COptionItem>(SetupString(ROWS[row].name));
    for (char const* key : ROWS[row].values)
      item->AddValue(IsFigure(key) ? CString(key) : SetupString(key));
    item->SetCurrent(settings.GetValue(row));
    m_OptionItems.push_back(std::move(item));
  }
  // The window is created once and stays hidden until Option shows it.
  if (m_pOptionWindow != nullptr)
    m_pOptionWindow->Hide();
  UpdateOptions();
}

void CGameSetup::TearDownOptionWindow()
{
  // The buttons release the glues while the window still exists, hence before KillWindow. The
  // option button sits in the page's main window, which is not closed here, so it would otherwise
  // keep its glue.
  auto detach = [](CFixedWindow* window, std::string const& name, Glue* glue) {
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name.c_str())))
        button->Detach(glue);
  };
  detach(m_pWindow, "option_button", m_pOptionGlue.get());
  detach(m_pOptionWindow, "close_button", m_pCloseOptionGlue.get());
  detach(m_pOptionWindow, "cancel_button", m_pCancelOptionGlue.get());
  for (int row = 0; row < CGamePlaySettings::OPTION_COUNT; ++row)
  {
    detach(m_pOptionWindow, Stepper(row, false), m_pStepGlue.get());
    detach(m_pOptionWindow, Stepper(row, true), m_pStepGlue.get());
  }
  if (m_pOptionWindow != nullptr)
  {
    m_pOptionWindow->Hide();
    m_pOptionWindow->KillWindow();
    // With the pointer null and the items gone, the handlers that test for them do nothing if they
    // are called after this.
    m_pOptionWindow = nullptr;
  }
  m_OptionItems.clear();
}

COptionItem const& CGameSetup::GetOptionItem(int row) const
{
  // A row outside the list throws std::out_of_range here, whereas StepOption quietly ignores one.
  return *m_OptionItems.at(static_cast<size_t>(row));
}

void CGameSetup::Option()
{
  // The rows are reloaded from the game each time the window opens, which drops any edits left
  // over from a cancelled visit.
  CGamePlaySettings const& settings = CCurrentGameState::AccessInstance().GetGamePlaySettings();
  for (size_t row = 0; row < m_OptionItems.size(); ++row)
    m_OptionItems[row]->SetCurrent(settings.GetValue(static_cast<int>(row)));
  if (m_pOptionWindow != nullptr)
  {
    m_pOptionWindow->Show();
    m_pOptionWindow->MoveToFront();
    // Where the steppers and the close button stand, for the window tests.
    for (int row = 0; row < CGamePlaySettings::OPTION_COUNT; ++row)
      for (bool prev : {true, false})
        if (TButton* button = m_pOptionWindow->GetButton(CString(Stepper(row, prev).c_str())))
        {
          CVector2<short> const at = button->GetPositionAtScreen();
          CVector2<short> const size = button->GetSize();
          std::printf("setup: widget %s %d %d %d %d\n", Stepper(row, prev).c_str(), at.x, at.y, size.x, size.y);
        }
    for (char const* name : {"close_button", "cancel_button"})
      if (TButton* button = m_pOptionWindow->GetButton(CString(name)))
      {
        CVector2<short> const at = button->GetPositionAtScreen();
        CVector2<short> const size = button->GetSize();
        std::printf("setup: widget %s %d %d %d %d\n", name, at.x, at.y, size.x, size.y);
      }
    // Output to a pipe is usually buffered, so it is flushed for a waiting reader to see the lines
    // at once.
    std::fflush(stdout);
  }
  UpdateOptionGui();
}

void CGameSetup::UpdateOptionGui()
{
  if (m_pOptionWindow == nullptr || m_OptionItems.empty())
    return;
  // The first row takes its name from the window's own "monarch" text in place of the one set up
  // from its key. Index 0 is therefore tied to the monarch row of ROWS.
  if (CInstantTextBox* monarch = m_pOptionWindow->GetInstantTextBox(CString("monarch")))
    m_OptionItems[0]->SetName(monarch->GetString());
  bool const client = GetState() == LOBBY_CLIENT;
  for (int row = 0; row < CGamePlaySettings::OPTION_COUNT; ++row)
  {
    std::string const box = std::string(ROWS[row].widget) + "_box";
    if (CInstantTextBox* text = m_pOptionWindow->GetInstantTextBox(CString(box.c_str())))
      text->ChangeString(m_OptionItems[static_cast<size_t>(row)]->GetString());
    for (bool prev : {true, false})
      if (TButton* button = m_pOptionWindow->GetButton(CString(Stepper(row, prev).c_str())))
      {
        // A client may look at the options but not change them. For the others a button is enabled
        // only from the disabled state, so a refresh leaves a button in any other state untouched.
        if (client)
          button->Disable();
        else if (button->GetState() == BUTTON_DISABLED)
          button->Enable();
      }
  }
}

void CGameSetup::OnOptionStep(CGuiObject* button)
{
  if (button == nullptr)
    return;
  std::string const name = button->GetName().GetStdString();
  for (int row = 0; row < CGamePlaySettings::OPTION_COUNT; ++row)
    for (bool prev : {true, false})
      if (name == Stepper(row, prev))
      {
        // "monarch_prev" steps by -1 and "monarch_next" by +1; for "missionarie" the signs are the
        // other way round.
        StepOption(row, prev ? ROWS[row].prevStep : -ROWS[row].prevStep);
        return;
      }
}

// The change stays in the local item; nothing reaches the game until CloseOption posts the whole
// set.
void CGameSetup::StepOption(int row, int delta)
{
  if (row < 0 || row >= static_cast<int>(m_OptionItems.size()))
    return;
  COptionItem& item = *m_OptionItems[static_cast<size_t>(row)];
  item.Step(delta);
  // The refresh comes before the message because it may set the first row's name, which the
  // message uses.
  UpdateOptionGui();
  CText text = SetupText("OPTION_CHANGED");
  // In this text FROM receives the option's name and TO its new value, not the old and new values.
  text.Set(CString("FROM"), item.GetName());
  text.Set(CString("TO"), item.GetString());
  ShowSystemMessage(FormatSetupText(text));
}

// The edited values remain in the items after hiding; Option overwrites them at the next opening.
void CGameSetup::CancelOption()
{
  if (m_pOptionWindow != nullptr)
    m_pOptionWindow->Hide();
}

void CGameSetup::CloseOption()
{
  if (m_pOptionWindow != nullptr)
    m_pOptionWindow->Hide();
  // A client closes the window without sending anything.
  if (GetState() == LOBBY_CLIENT)
    return;
  CArray<int> values;
  // The command carries bare numbers, told apart by position alone, so they must follow the order
  // of ROWS. GetCurrent supplies them clamped to each row's range.
  for (auto const& item : m_OptionItems)
    values.Add(item->GetCurrent());
  Post(new CSetGamePlayOptions(values));
}
