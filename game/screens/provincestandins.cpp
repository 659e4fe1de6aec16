/*
 * Forwards the show, hide and visibility calls of a sub-view to its window; with a null window,
 * showing and hiding do nothing and the view counts as not shown.
 */
#include "engine/gui/fixedwindow.h"
#include "game/screens/provinceview.h"
#include "game/screens/subprovinceview.h"

namespace
{
void ShowIn(CFixedWindow* window, char const* scope)
{
  if (window == nullptr)
    return;
  window->Show();
  if (scope != nullptr)
    window->SetScope(CString(scope));
}

void HideIn(CFixedWindow* window)
{
  if (window != nullptr)
    window->Hide();
}

bool Visible(CFixedWindow const* window)
{
  return window != nullptr && window->IsVisible();
}
} // namespace

void CSubProvinceView::Show()
{
  ShowIn(m_pWindow, nullptr);
}

void CSubProvinceView::Hide()
{
  HideIn(m_pWindow);
}

bool CSubProvinceView::IsShown() const
{
  return Visible(m_pWindow);
}
