// CGui: the input pass of a frame and the keyboard focus.
#include <algorithm>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/gui.h"
#include "engine/gui/guiobject.h"

// Holds the pass open: the live-widget list locked, so that entries taken out stay in the
// chain until the end; at the end, however the pass is left, the list is purged and what
// ClearObjects doomed is deleted.
class CGui::CPassScope
{
public:
  explicit CPassScope(CGui& gui) : m_Gui(gui)
  {
    m_Gui.m_bInPass = true;
    m_Gui.m_Widgets.Lock();
  }
  ~CPassScope()
  {
    m_Gui.m_Widgets.Unlock();
    ++m_Gui.m_nListVersion;
    m_Gui.m_bInPass = false;
    m_Gui.m_bCleared = false;
    m_Gui.DeleteDoomed();
  }
  CPassScope(CPassScope const&) = delete;
  CPassScope& operator=(CPassScope const&) = delete;

private:
  CGui& m_Gui;
};

template <class Visit>
bool CGui::WalkWidgets(Visit visit)
{
  // The entries present now end at the present tail: an entry added meanwhile goes before
  // the head or after this tail, and is not reached.
  Entry const last = m_Widgets.GetTail();
  for (Entry it = m_Widgets.GetHead(); it.IsValid() && !m_bCleared; ++it)
  {
    if (!it.IsRemoved() && !(*it)->IsKilled() && visit(*it))
      return true;
    if (it == last)
      break;
  }
  return false;
}

void CGui::SweepKilled()
{
  m_Widgets.Lock();
  for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
    if (!it.IsRemoved() && (*it)->IsKilled())
    {
      if (m_pFocus == *it)
        m_pFocus = nullptr;
      m_Doomed.push_back(*it);
      m_Present.erase(*it);
      m_Widgets.Remove(it);
    }
  m_Widgets.Unlock();
  ++m_nListVersion;
  DeleteDoomed();
}

void CGui::FollowScreenSize()
{
  int const version = m_Graphics.GetScreenSizeVersion();
  if (version == m_nScreenSizeVersion)
    return;
  m_nScreenSizeVersion = version;
  CPoint<int> const screen = m_Graphics.GetResolution();
  WalkWidgets([screen](CGuiObject* widget) {
    widget->FollowScreen(screen);
    return false;
  });
}

void CGui::HandelInput(CMouse* mouse, CKeyBoard* keyboard, CKeyEvent key)
{
  m_Events.RemoveAll();
  m_Events.Append(CInputEvent(key));
  HandelInput(mouse, keyboard, m_Events);
}

void CGui::HandelInput(CMouse* mouse, CKeyBoard* keyboard, CList<CInputEvent>& events)
{
  if (m_bInPass)
  {
    // A handler asked for a pass inside the pass: the walks of the outer one would not hold.
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "An input pass was asked for inside one; ignored."
                                                        << std::endl;
    return;
  }
  m_pKeyBoard = keyboard;
  SweepKilled();
  CPassScope pass(*this);
  FollowScreenSize();

  CPoint<int> const at = mouse->GetAbsPos();
  CVector2<float> const point(static_cast<float>(at.x), static_cast<float>(at.y));
  m_pObjectUnderMouse = nullptr;
  CheckMouse(point);

  events.Lock();
  for (CList<CInputEvent>::Iterator it = events.GetHead(); it.IsValid(); ++it)
  {
    if (it.IsRemoved() || it->IsTaken())
      continue;
    CInputEvent& event = *it;
    bool taken = false;
    CGuiObject* taker = nullptr;
    if (event.GetType() == CInputEvent::KEY_EVENT)
    {
      taker = OfferKeyEvent(event, mouse);
      taken = taker != nullptr;
    }
    else
      taker = OfferMouseEvent(event, mouse, point, taken);
    if (taken)
    {
      OnEventTaken(event, taker);
      events.Remove(it);
    }
  }
  for (CList<CInputEvent>::Iterator it = events.GetHead(); it.IsValid(); ++it)
  {
    if (it.IsRemoved())
      continue;
    // An event taken before the pass is consumed already: the rules leave it alone.
    if (!it->IsTaken())
    {
      HandleGuiEvent(*it);
      if (it->IsTaken())
        OnEventTaken(*it, nullptr);
    }
    if (it->IsTaken())
      events.Remove(it);
  }
  events.Unlock();

  UpdateWidgets(mouse);
  GrantFocusRequest();
}

CGuiObject* CGui::OfferKeyEvent(CInputEvent& event, CMouse* mouse)
{
  CGuiObject* taker = nullptr;
  WalkWidgets([&](CGuiObject* object) {
    if (!object->IsVisible())
      return false;
    object->ProcessInput(event, mouse);
    if (!event.IsTaken())
      return false;
    taker = object;
    return true;
  });
  return taker;
}

void CGui::CheckMouse(CVector2<float> const& point)
{
  // The observers are copied: a handler may detach records, which the graphics' list points at.
  m_MouseObservers.clear();
  for (CCollisionObject* record : m_Graphics.CheckMouseOver(point))
    m_MouseObservers.push_back(&record->GetObserver());
  m_nMouseCheckVersion = m_Graphics.GetCollisionVersion();
}

void CGui::IndexWidgets()
{
  // Entries taken out during the pass are still in the chain: they make an observer ours
  // without a widget to offer.
  m_ListedObservers.clear();
  for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
  {
    CGuiObject*& widget = m_ListedObservers[static_cast<TCollisionObserver const*>(*it)];
    if (!it.IsRemoved())
      widget = *it;
  }
  m_nIndexedListVersion = m_nListVersion;
}

CGuiObject* CGui::OfferMouseEvent(CInputEvent& event, CMouse* mouse, CVector2<float> const& point, bool& taken)
{
  // The pass's check holds while no record and nothing under the mouse changed since.
  if (m_Graphics.GetCollisionVersion() != m_nMouseCheckVersion)
    CheckMouse(point);
  std::vector<TCollisionObserver*> const observers = m_MouseObservers;
  for (TCollisionObserver* observer : observers)
  {
    if (m_bCleared)
      break;
    // A widget of this interface is offered the event while it is listed, alive and visible;
    // one taken out of the list during the pass (even deleted) is not touched again.
    if (m_nIndexedListVersion != m_nListVersion)
      IndexWidgets();
    CGuiObject* widget = nullptr;
    auto const listed = m_ListedObservers.find(observer);
    bool const ours = listed != m_ListedObservers.end();
    if (ours)
      widget = listed->second;
    if (ours && (widget == nullptr || widget->IsKilled()))
      continue;
    if (!observer->IsShown())
      continue;
    observer->ProcessInput(event, mouse);
    if (event.IsTaken())
    {
      taken = true;
      return widget;
    }
  }
  return nullptr;
}

void CGui::UpdateWidgets(CMouse* mouse)
{
  WalkWidgets([mouse](CGuiObject* object) {
    if (object->IsVisible())
      object->GuiUpdate(mouse);
    return false;
  });
}

void CGui::GrantFocusRequest()
{
  CGuiObject* candidate = nullptr;
  WalkWidgets([&candidate](CGuiObject* object) {
    if (object->IsVisible() && object->CheckWantFocus())
      candidate = object;
    return false;
  });
  if (candidate == nullptr || m_bCleared || candidate->IsKilled())
    return;
  if (m_pFocus != nullptr && m_pFocus->HasLock())
    return;
  if (m_pFocus != nullptr)
    m_pFocus->RemoveFocus();
  m_pFocus = candidate;
  candidate->GiveFocus();
}

void CGui::HandleGuiEvent(CInputEvent& event)
{
  if (event.GetType() == CInputEvent::MOUSE_EVENT)
  {
    if (m_pFocus != nullptr && event.GetMouse() != nullptr && event.GetMouse()->IsPressedLeft())
    {
      CGuiObject* holder = m_pFocus;
      m_pFocus = nullptr;
      holder->RemoveFocus();
    }
    return;
  }
  if (event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent().IsTab() && AdvanceFocus())
    event.Take();
}

void CGui::SetFocus(CGuiObject* object)
{
  if (object == nullptr)
    return;
  if (m_pFocus != nullptr)
    m_pFocus->RemoveFocus();
  m_pFocus = object;
  object->GiveFocus();
}

bool CGui::CanReceiveFocus(Entry entry, CGuiObject const* current) const
{
  CGuiObject* object = *entry;
  return !entry.IsRemoved() && object != current && !object->IsKilled() && object->IsVisible() &&
         object->CanTakeFocus();
}

CGuiObject* CGui::FindNextFocusObject(Entry from, CGuiObject const* current) const
{
  for (Entry it = from; it.IsValid(); --it)
    if (CanReceiveFocus(it, current))
      return *it;
  return nullptr;
}

bool CGui::AdvanceFocus()
{
  if (m_bCleared)
    return false;
  CGuiObject* next = nullptr;
  if (m_pFocus != nullptr)
    if (Entry holder = FindEntry(m_pFocus))
      next = FindNextFocusObject(Entry(holder.GetNode()->GetPrev()), m_pFocus);
  if (next == nullptr)
    next = FindNextFocusObject(m_Widgets.GetTail(), m_pFocus);
  if (next == nullptr)
    return false;
  SetFocus(next);
  return true;
}
