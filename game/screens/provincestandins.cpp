#include "engine/gui/button.h"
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

CStandInProvincePage::CStandInProvincePage(CFixedWindow* window, CProvinceView* owner)
  : CSubProvinceView(window, owner),
    m_BackGlue(*this, &CStandInProvincePage::Back, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr)
{
  if (TButton* back = window != nullptr ? window->GetButton(CString("back_button")) : nullptr)
    back->Attach(&m_BackGlue);
}

CStandInProvincePage::~CStandInProvincePage()
{
  if (TButton* back = m_pWindow != nullptr ? m_pWindow->GetButton(CString("back_button")) : nullptr)
    back->Detach(&m_BackGlue);
}

void CStandInProvincePage::Back()
{
  if (m_pOwner != nullptr)
    m_pOwner->Back();
}
