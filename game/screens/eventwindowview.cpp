/*
 * Draws the window of an open event and turns a click on an option into an order posted on the
 * session. ShowEventWindows compares the manager's open models with the views the idler already
 * holds and registers a view for a firing that has none. The constructor builds the window and its
 * disabled buttons, Update enables them later and reports whether the view still has a purpose,
 * and Select asks the model for the order. All of these reach the model by a fresh FindModel
 * lookup, so a model that has gone shows up as null.
 */
#include "game/screens/eventwindowview.h"

#include <cmath>
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/clock.h"
#include "engine/frame/sound.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/textbox.h"
#include "engine/session/command.h"
#include "engine/session/session.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/script/event.h"
#include "game/script/eventwindow.h"

namespace
{
// The cast makes a missing name and a type of another kind alike give (0, 0). With no
// "event_option_offset" the option buttons therefore all land on one spot.
CPoint<int> PositionOf(CGui& gui, char const* name)
{
  if (auto* position = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name))))
    return position->GetPosition();
  return CPoint<int>(0, 0);
}

void SetText(CFixedWindow& window, char const* box, CString const& text)
{
  if (CTextBox* target = window.GetTextBox(CString(box)))
    target->ChangeString(text);
}
} // namespace

CEventWindowView::CEventWindowView(CQRVWindowIdler& idler, CEventManager::SFiring const& firing)
  : m_Idler(idler), m_Firing(firing),
    m_OptionGlue(*this, &CEventWindowView::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr)
{
  // Narrowed to float just as Update narrows the later reading, so the two are subtracted at the
  // same precision.
  m_fOpened = static_cast<float>(Now());
  CEventWindow* model = FindModel(firing);
  CGui& gui = idler.GetGui();
  m_pWindow = model != nullptr ? gui.CreateFixedWindow(CString("EventWindow"), idler.GetSet()) : nullptr;
  if (m_pWindow == nullptr)
  {
    // A model already gone is no error; only the missing layout is logged. In that case Update
    // keeps returning true while the model is open, so the view stays registered and
    // ShowEventWindows does not build another.
    if (model != nullptr)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No window layout \"EventWindow\"." << std::endl;
    return;
  }
  SetText(*m_pWindow, "Title", model->GetTitle());
  SetText(*m_pWindow, "Description", model->GetDescription());
  CPoint<int> point = PositionOf(gui, "event_option_start");
  CPoint<int> const step = PositionOf(gui, "event_option_offset");
  int const options = model->GetOptionCount();
  for (int i = 0; i < options; ++i)
  {
    CButtonStandard* button = gui.CreateButtonStandard(CString("EventOptionButton"));
    // Stopping, rather than skipping one, keeps a button's index in m_Buttons equal to its option
    // number, which Select passes to Choose.
    if (button == nullptr)
      break;
    button->SetText(model->GetOptionText(i), nullptr);
    button->MoveTo(CVector2<short>(static_cast<short>(point.x), static_cast<short>(point.y)));
    m_pWindow->AttachObject(CString(("event_option" + std::to_string(i)).c_str()), button);
    CEventScope const& scope = model->GetScope();
    button->SetScope(OptionScope(model->GetEvent()->GetNumber(), i, scope.GetSeed(), scope.GetProvince()));
    button->Attach(&m_OptionGlue);
    button->Disable();
    m_Buttons.push_back(button);
    point = CPoint<int>(point.x + step.x, point.y + step.y);
  }
  // Options past the second make the background one step taller each.
  if (options > 2)
    if (CButtonDrag* background = m_pWindow->GetDragBar())
    {
      CVector2<short> const size = m_pWindow->GetSize();
      // With 4 options, a step of 30 and a window 200 high, the background becomes 200 + 2 * 30 =
      // 260 high.
      background->SetSize(CVector2<short>(size.x, static_cast<short>(size.y + (options - 2) * step.y)));
    }
  m_pWindow->Show();
  m_pWindow->MoveToFront();
  if (CSound* sound = CSound::AccessInstance())
  {
    int const id = CSound::GetIdFromName(CString("events_general"), true);
    if (id != -1)
      sound->Play(id);
  }
}

CEventWindowView::~CEventWindowView()
{
  // The glue is a member and dies with the view, so the buttons must let go of it before that.
  for (CButtonStandard* button : m_Buttons)
    button->Detach(&m_OptionGlue);
  m_Buttons.clear();
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

double CEventWindowView::Now() const
{
  CClock* clock = m_Idler.GetClock();
  // Without a clock the time stands at 0, so the waiting second does not pass.
  return clock != nullptr ? clock->GetTime() : 0.0;
}

bool CEventWindowView::Update()
{
  float const elapsed = static_cast<float>(Now()) - m_fOpened;
  bool const ready = !(elapsed < 1.0f);  // a difference that is not a number enables too
  for (CButtonStandard* button : m_Buttons)
    if (ready)
      button->Enable();
    else
      button->Disable();
  return !m_bChosen && FindModel(m_Firing) != nullptr;
}

// The glue does not say which button was clicked, so the one under the mouse is looked up. Its
// index is the option number.
void CEventWindowView::Select()
{
  if (m_bChosen)
    return;
  for (size_t i = 0; i < m_Buttons.size(); ++i)
  {
    if (!m_Buttons[i]->IsMouseOver())
      continue;
    CEventWindow* model = FindModel(m_Firing);
    if (model == nullptr)
      return;
    CCommand* order = model->Choose(static_cast<int>(i));
    // No order leaves m_bChosen false, so the player can click again.
    if (order == nullptr)
      return;
    // Blocks a second order and makes the next Update return false, even if the model is still
    // open then.
    m_bChosen = true;
    // Without a session nobody takes the order over, so it is deleted here.
    if (CSession* session = m_Idler.GetSession())
      session->Post(order, false);
    else
      delete order;
    return;
  }
}

// The manager keeps ownership of the window returned; use the pointer at once and do not store it.
// A window without an event is skipped before FiringOf would dereference it.
CEventWindow* CEventWindowView::FindModel(CEventManager::SFiring const& firing)
{
  if (!CEventManager::HasInstance())
    return nullptr;
  for (auto const& window : CEventManager::AccessInstance()->GetEventWindows())
    if (!window->IsClosed() && window->GetEvent() != nullptr &&
        CEventManager::FiringOf(*window->GetEvent(), window->GetScope()) == firing)
      return window.get();
  return nullptr;
}

void CEventWindowView::ShowEventWindows(CQRVWindowIdler& idler)
{
  if (!CEventManager::HasInstance())
    return;
  // The firings are copied first because building a view searches the manager's windows itself.
  std::vector<CEventManager::SFiring> open;
  for (auto const& window : CEventManager::AccessInstance()->GetEventWindows())
    if (!window->IsClosed() && window->GetEvent() != nullptr)
      open.push_back(CEventManager::FiringOf(*window->GetEvent(), window->GetScope()));
  for (CEventManager::SFiring const& firing : open)
  {
    bool shown = false;
    for (auto it = idler.GetUpdateables().GetHead(); it.IsValid() && !shown; ++it)
      if (auto* view = dynamic_cast<CEventWindowView*>(*it))
        shown = view->GetFiring() == firing;
    if (!shown)
      idler.AddUpdateable(new CEventWindowView(idler, firing));
  }
}

// Event 1000, option 2, seed 7 and province 300 give "1000_2_7_300". The event number is written
// unsigned, so -1 would read 4294967295.
CString CEventWindowView::OptionScope(int event, int option, int seed, int province)
{
  std::string const text = std::to_string(static_cast<unsigned int>(event)) + "_" + std::to_string(option) + "_" +
                           std::to_string(seed) + "_" + std::to_string(province);
  return CString(text.c_str());
}
