// The province panel's page switches and its centre-of-trade confirmations.
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "game/country/centeroftrade.h"
#include "game/ingame/ingameidler.h"
#include "game/map/province.h"
#include "game/screens/provinceconfirm.h"
#include "game/screens/provinceview.h"
#include "game/screens/spyview.h"
#include "game/screens/subprovinceview.h"

// Hides the old page while m_nCurrentPage still names it, so the number may change only
// afterwards. The new page is not shown here: each caller fetches it with GetPage, gives it the
// province and shows it.
void CProvinceView::SwitchPage(int page)
{
  if (CSubProvinceView* current = GetPage(m_nCurrentPage))
    current->Hide();
  m_nCurrentPage = page;
  Trace("provinceview page %d province %d", page, m_pProvince != nullptr ? m_pProvince->GetID() : 0);
}

void CProvinceView::ShowBuildBuildingsView()
{
  SwitchPage(2);
  if (CSubProvinceView* page = GetPage(2))
  {
    page->SetProvince(m_pProvince, nullptr);
    page->Show();
  }
  // Only this page switch has a sound, and it plays even when page 2 is null.
  if (CSound* sound = CSound::AccessInstance())
    sound->Play(CSound::GetIdFromName(CString("build_building"), true));
}

void CProvinceView::ShowBuildArmyView()
{
  SwitchPage(3);
  if (CSubProvinceView* page = GetPage(3))
  {
    page->Show();
    page->SetProvince(m_pProvince, nullptr);
  }
}

void CProvinceView::ShowBuildMercView()
{
  SwitchPage(4);
  if (CSubProvinceView* page = GetPage(4))
  {
    page->Show();
    page->SetProvince(m_pProvince, nullptr);
  }
}

void CProvinceView::ShowBuildNavyView()
{
  SwitchPage(5);
  if (CSubProvinceView* page = GetPage(5))
  {
    page->Show();
    page->SetProvince(m_pProvince, nullptr);
  }
}

void CProvinceView::ShowCotView()
{
  // Only a real centre with a seat has a page to show.
  CCenterOfTrade const* centre = m_pProvince != nullptr ? m_pProvince->GetCenterOfTrade() : nullptr;
  if (!IsRealCenter(centre) || centre->GetLocation() == nullptr)
    return;
  // Kept before ChangeProvince, which makes the centre's seat the panel's province. Opened from
  // province 12 with the seat in 40, page 1 shows 40 and Back returns to 12.
  CProvince* from = m_pProvince;
  ChangeProvince(centre->GetLocation());
  m_pReturnProvince = from;
  SwitchPage(1);
  if (CSubProvinceView* page = GetPage(1))
  {
    page->SetProvince(m_pProvince, nullptr);
    page->Show();
  }
}

// The page number goes to 0 before ChangeProvince and ResetView, so both run with the overview as
// the current page. Without a return province the panel stays on its present one. The return
// province is cleared last, so a second Back does not jump again.
void CProvinceView::Back()
{
  if (CSubProvinceView* current = GetPage(m_nCurrentPage))
    current->Hide();
  m_nCurrentPage = 0;
  if (m_pReturnProvince != nullptr)
    ChangeProvince(m_pReturnProvince);
  ResetView();
  m_pReturnProvince = nullptr;
  Trace("provinceview page 0 province %d", m_pProvince != nullptr ? m_pProvince->GetID() : 0);
}

// The spy panel is no numbered page: m_nCurrentPage stays, and the current page is hidden, then
// filled and shown again once the spy panel is up.
void CProvinceView::ShowSendSpies()
{
  if (m_pProvince == nullptr)
    return;
  if (CSubProvinceView* current = GetPage(m_nCurrentPage))
    current->Hide();
  m_pSpyView->SetCountry(m_pProvince->GetOwner());
  m_pSpyView->Show();
  if (CSubProvinceView* current = GetPage(m_nCurrentPage))
  {
    current->SetProvince(m_pProvince, nullptr);
    current->Show();
  }
  HideCotButtons();
}

// Nothing is ordered yet. The dialog receives the province selected at the click, and the idler
// takes the dialog over, so no pointer to it is kept here.
void CProvinceView::CreateCot()
{
  if (m_pProvince != nullptr && m_pIdler != nullptr)
    m_pIdler->AddUpdateable(new CConfirmCreateCoT(this, m_pProvince));
}

void CProvinceView::DestroyCot()
{
  if (m_pProvince != nullptr && m_pIdler != nullptr)
    m_pIdler->AddUpdateable(new CConfirmDestroyCoT(this, m_pProvince));
}
