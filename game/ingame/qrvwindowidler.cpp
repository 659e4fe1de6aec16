#include "game/ingame/qrvwindowidler.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/clock.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/textbox.h"
#include "engine/gui/textbuffer.h"
#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/updateable.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/screens/eventwindowview.h"
#include "game/screens/messagedialog.h"
#include "game/screens/qrvdialog.h"

namespace
{
// Between the instant and the delayed text of a tooltip.
char const* const DELAYED_SEPARATOR = "\n--------------\n";
// The mouse rests this long (seconds) before the delayed text shows.
constexpr double DELAYED_TEXT_WAIT = 1.0;
} // namespace

CQRVWindowIdler::CQRVWindowIdler(CQRVGui& gui) : m_Gui(gui) {}

CQRVWindowIdler::~CQRVWindowIdler() = default;

void CQRVWindowIdler::InitInput(CMouse* mouse, CKeyBoard* keyboard)
{
  m_pMouse = mouse;
  m_pKeyboard = keyboard;
}

void CQRVWindowIdler::SetNeedsUpdate(unsigned int mask, int province)
{
  m_nNeedsUpdate |= mask;
  if (province == 0)
    return;
  if (m_NeedsUpdateProvinces.size() == 1 && m_NeedsUpdateProvinces.front() == -1)
    return;  // every province is asked for already
  if (m_NeedsUpdateProvinces.size() < MAX_QUEUED_PROVINCES)
    m_NeedsUpdateProvinces.push_back(province);
  else
    m_NeedsUpdateProvinces.assign(1, -1);
}

void CQRVWindowIdler::ResetNeedsUpdate()
{
  m_nNeedsUpdate = 0;
  m_NeedsUpdateProvinces.clear();
}

void CQRVWindowIdler::AddUpdateable(CUpdateable* object)
{
  if (object == nullptr)
    return;
  // Listed twice it would be deleted twice.
  if (m_Updateables.Contains(object))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "An updateable was registered twice; kept once." << std::endl;
    return;
  }
  m_Updateables.Append(object);
}

void CQRVWindowIdler::ShowInfoDialog(CString const& layout, CString const& title, CString const& description)
{
  auto* dialog = new CQRVDialog(this, layout);
  dialog->SetTitle(title);
  dialog->SetDescription(description);
  dialog->MoveToFront();
  AddUpdateable(dialog);
}

void CQRVWindowIdler::Idle()
{
  // Every open event window gets its view before the walk, so one fired this frame shows now.
  CEventWindowView::ShowEventWindows(*this);
  // Every object is updated before any finished one goes, and each goes once, however often
  // it answers false (an object listed twice answers twice).
  std::vector<CUpdateable*> finished;
  for (auto it = m_Updateables.GetHead(); it.IsValid(); ++it)
    if (!(*it)->Update())
      finished.push_back(*it);
  for (CUpdateable* object : finished)
  {
    if (!m_Updateables.Contains(object))
      continue;  // gone already
    while (m_Updateables.Remove(object))
    {
    }
    delete object;
  }

  // Each incoming request opens its dialog once: the actions go once their dialogs are made.
  ShowIncomingActions(*this);
}

void CQRVWindowIdler::UpdateTooltip()
{
  CPoint<int> const mouse = m_pMouse != nullptr ? m_pMouse->GetAbsPos() : CPoint<int>(0, 0);
  CToolTip const tooltip = GetCurrentTooltip();
  CString text = tooltip.m_Instant;
  CClock* clock = GetClock();
  double const now = clock != nullptr ? clock->GetTime() : 0.0;
  if (mouse.x != m_LastMousePosition.x || mouse.y != m_LastMousePosition.y)
  {
    m_fLastMoveTime = std::floor(now);
    m_LastMousePosition = mouse;
  }
  if (now - m_fLastMoveTime > DELAYED_TEXT_WAIT && !tooltip.m_Delayed.IsEmpty())
    text = text + CString(DELAYED_SEPARATOR) + tooltip.m_Delayed;
  if (m_pTooltipBox == nullptr)
    return;

  if (text != m_LastTooltipText)
  {
    m_LastTooltipText = text;
    if (text.IsEmpty())
      m_pTooltipBox->Hide();
    else
    {
      CFont* font = GetGraphics() != nullptr ? GetGraphics()->GetFont(m_pTooltipBox->GetFontName()) : nullptr;
      CString wrapped = text;
      if (font != nullptr)
      {
        CClipboard clipboard;
        CTextBuffer buffer(clipboard, font);
        buffer.SetPixelSize(m_pTooltipBox->GetMaxWidth() - 3 * static_cast<int>(m_pTooltipBox->GetBorderSize().x),
                            2000);
        buffer.SetString(text);
        wrapped = buffer.GetWrappedString();
      }
      m_pTooltipBox->ChangeString(wrapped, FONT_FORMAT_LEFT, true);
      m_pTooltipBox->Show();
    }
  }

  // The box opens downwards from its position, or upwards when the flag says so, and is kept
  // inside the window's right and bottom edges only.
  CVector2<short> const size = m_pTooltipBox->GetSize();
  int x = tooltip.m_nX;
  int y = tooltip.m_nY;
  if (tooltip.m_nFlags == 0)
    y -= size.y;
  if (CDisplayWindow* window = GetDisplayWindow())
  {
    int const width = static_cast<int>(window->GetWidth());
    int const height = static_cast<int>(window->GetHeight());
    if (x + size.x > width)
      x = width - size.x;
    if (y + size.y > height)
      y = height - size.y;
  }
  m_pTooltipBox->MoveTo(CVector2<short>(static_cast<short>(x), static_cast<short>(y)));
}

void CQRVWindowIdler::RestoreDeviceObjects()
{
  m_pTooltipBox = m_Gui.CreateTextBox(CString("ToolTip"));
  if (m_pTooltipBox == nullptr)
    return;
  // Left inactive until a tooltip shows it: activating it now would draw its text only for the
  // Hide below to drop it.
  m_pTooltipBox->SetAllwaysToFront();
  m_pTooltipBox->SetNoCollisions();
  m_pTooltipBox->Hide();
}

void CQRVWindowIdler::FreeDeviceObjects()
{
  if (m_pTooltipBox != nullptr)
  {
    m_pTooltipBox->Deactivate();
    m_pTooltipBox->KillObject();
    m_pTooltipBox = nullptr;
  }
  m_LastTooltipText = CString();
  Deinitialize();
}

void CQRVWindowIdler::Deinitialize()
{
  while (!m_Updateables.IsEmpty())
  {
    CUpdateable* object = m_Updateables.GetHeadData();
    while (m_Updateables.Remove(object))
    {
    }
    delete object;
  }
}

void CQRVWindowIdler::ShowMessagePopup(CMessage* message)
{
  std::unique_ptr<CMessage> owned(message);
  if (owned == nullptr)
    return;
  CString const layout = CMessageHandler::GetPopupLayout(owned->GetType()->m_ePopupType);
  if (layout.IsEmpty())
    return;
  Log(__FILE__, __LINE__, LogCategory::GAME) << "pop-up " << owned->GetType()->GetName() << std::endl;
  AddUpdateable(new CMessageDialog(this, owned.release(), layout));
}

CPoint<int> CQRVWindowIdler::GetMousePosition() const
{
  return m_pMouse != nullptr ? m_pMouse->GetAbsPos() : CPoint<int>(0, 0);
}

void CQRVWindowIdler::WriteShownWidgets()
{
  auto write = [this](CGuiObject* object, CString const& name, CVector2<short> at) {
    if (name.IsEmpty() || !object->IsVisible() || !m_ShownWidgets.insert(object->GetSerial()).second)
      return;
    CVector2<short> size(0, 0);
    if (auto* button = dynamic_cast<TButton*>(object))
      size = button->GetSize();
    std::printf("widget %s %d %d %d %d\n", name.GetCharPtr(), at.x, at.y, size.x, size.y);
  };
  std::vector<CGuiObject*> const objects = GetGui().GetObjects();
  for (CGuiObject* object : objects)
    if (auto* window = dynamic_cast<CFixedWindow*>(object); window != nullptr && window->IsVisible())
      for (CString const& name : window->GetAttachedNames())
        if (CGuiObject* attached = window->GetGuiObject(name))
        {
          CVector2<short> const origin = window->GetPositionAtScreen(), at = attached->GetPosition();
          write(attached, name, CVector2<short>(static_cast<short>(origin.x + at.x), static_cast<short>(origin.y + at.y)));
        }
  for (CGuiObject* object : objects)
    write(object, object->GetName(), object->GetPositionAtScreen());
  std::fflush(stdout);
}

