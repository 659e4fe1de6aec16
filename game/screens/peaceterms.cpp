/*
 * Fills the peace window's term lists with rows whose check boxes mirror and edit the view's
 * CPeaceOffer. The base class finds its widgets by name and does nothing for one that is missing;
 * the derived classes supply the test and the flip for one kind of subject. A click runs Select,
 * which calls Toggle on the terms and then has the view rebuild its map. The terms stay in the
 * view and are read through m_pView, so a row must not outlive its view.
 */
#include "game/screens/peaceterms.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/screens/peaceview.h"

CPeaceTermItem::CPeaceTermItem(CInGameIdler& idler, char const* layout, CPeaceView* view, CString const& name)
  : CStandardlistboxItem(idler.GetGui(), idler.GetSet(), CString(layout)), m_pView(view),
    m_Glue(*this, nullptr, &CPeaceTermItem::Select, &CPeaceTermItem::Select, nullptr)
{
  if (CCheckBox* box = SelectBox())
    box->Attach(&m_Glue);
  if (CFixedWindow* window = GetWindow())
    if (CTextBox* text = window->GetTextBox(CString("text")))
      text->ChangeString(name);
}

// The glue is a member of this row, so the box must let go of it while both still exist.
CPeaceTermItem::~CPeaceTermItem()
{
  if (CCheckBox* box = SelectBox())
    box->Detach(&m_Glue);
}

CCheckBox* CPeaceTermItem::SelectBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString("select")) : nullptr;
}

// Called by the derived constructors, not the base one: IsInTerms is pure virtual there and the
// subject is not stored yet. Setting the box without notice keeps Select from running and flipping
// the terms.
void CPeaceTermItem::ShowTicked()
{
  if (CCheckBox* box = SelectBox())
    IsInTerms() ? box->SetDownWithoutNotify() : box->SetUpWithoutNotify();
}

void CPeaceTermItem::WriteNumber(char const* name, CString const& text)
{
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
      box->ChangeString(text);
}

void CPeaceTermItem::SetShield(CCountryTag const& country)
{
  if (CFixedWindow* window = GetWindow())
    if (CQRIcon* shield = window->GetIcon(CString("shield")))
      shield->SetCustomValue(country.GetIndex());
}

// A row without a view ignores the click. The terms change before the map is rebuilt, since the
// province colours are read from them.
void CPeaceTermItem::Select()
{
  if (m_pView == nullptr)
    return;
  Toggle();
  m_pView->RebuildMapWidget();
}

// ---- provinces to cede

CSecedeProvinceItem::CSecedeProvinceItem(CInGameIdler& idler, CProvince* province, CPeaceView* view)
  : CPeaceTermItem(idler, "secede_province_entry", view, province->GetName()), m_pProvince(province)
{
  ShowTicked();
  // A province counts as occupied when its controller differs from its owner.
  WriteNumber("score", CString(Share(province->GetWarValue(), !(province->GetController() == province->GetOwner()))) + "%");
}

// A war value of 5 gives 10 when occupied and 20 when its owner still holds it.
int CSecedeProvinceItem::Share(int warValue, bool occupied)
{
  return occupied ? warValue * 2 : warValue * 4;
}

bool CSecedeProvinceItem::IsInTerms() const { return m_pView->GetTerms().ContainsProvince(m_pProvince); }

void CSecedeProvinceItem::Toggle()
{
  CPeaceOffer& terms = m_pView->AccessTerms();
  IsInTerms() ? terms.RemoveProvince(m_pProvince) : terms.AddProvince(m_pProvince);
}

// ---- core claims to give up

CRenounceCoreItem::CRenounceCoreItem(CInGameIdler& idler, CProvince* province, CPeaceView* view)
  : CPeaceTermItem(idler, "renounce_core_entry", view, province->GetName()), m_pProvince(province)
{
  ShowTicked();
  WriteNumber("score", CString(Share(province->GetWarValue())) + "%");
}

// Integer division: a war value of 5 gives 2, and 1 gives 0.
int CRenounceCoreItem::Share(int warValue) { return warValue / 2; }

bool CRenounceCoreItem::IsInTerms() const { return m_pView->GetTerms().ContainsCoreClaim(m_pProvince); }

void CRenounceCoreItem::Toggle()
{
  CPeaceOffer& terms = m_pView->AccessTerms();
  IsInTerms() ? terms.RemoveCoreClaim(m_pProvince) : terms.AddCoreClaim(m_pProvince);
}

// ---- vassals to set free

CCancelVassalItem::CCancelVassalItem(CInGameIdler& idler, CCountryTag const& country, CPeaceView* view)
  : CPeaceTermItem(idler, "cancel_vassal_entry", view, country.GetName()), m_Country(country)
{
  SetShield(country);
  ShowTicked();
}

bool CCancelVassalItem::IsInTerms() const { return m_pView->GetTerms().ContainsVassalToCancel(m_Country); }

void CCancelVassalItem::Toggle()
{
  CPeaceOffer& terms = m_pView->AccessTerms();
  IsInTerms() ? terms.RemoveVassalToCancel(m_Country) : terms.AddVassalToCancel(m_Country);
}

// ---- nations to release

CReleaseCountryItem::CReleaseCountryItem(CInGameIdler& idler, CCountryTag const& country, CPeaceView* view)
  : CPeaceTermItem(idler, "release_country_entry", view, country.GetName()), m_Country(country)
{
  SetShield(country);
  ShowTicked();
  // Release rows exist only while the terms have a giver: the nations are the first giver's.
  CCountryList const& givers = view->GetTerms().GetGivers();
  // An empty giver list has no head to read, so the cost then shows as 0%.
  int const cost = givers.IsEmpty() ? 0 : view->GetTerms().GetReleaseCost(givers.GetHeadData(), country);
  WriteNumber("desc", CString(cost) + "%");
}

bool CReleaseCountryItem::IsInTerms() const { return m_pView->GetTerms().ContainsCountryToRelease(m_Country); }

void CReleaseCountryItem::Toggle()
{
  CPeaceOffer& terms = m_pView->AccessTerms();
  IsInTerms() ? terms.RemoveCountryToRelease(m_Country) : terms.AddCountryToRelease(m_Country);
}
