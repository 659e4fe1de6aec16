/*
 * Lets the player choose one owned province and a price, and posts the sale as a command. The
 * constructor clones the sale it is given, fills the list and leaves Agree disabled. From then on
 * Update polls the list's selection and the slider, and on a change writes both into the cloned
 * sale and renews the texts. Check boxes reach the dialog indirectly: a tick selects its row, and
 * Update finds the selected row. OnAccept brings the sale up to date once more, posts its command
 * and refreshes the diplomacy panel.
 */
#include "game/screens/sellprovincedialog.h"

#include <cstring>
#include <vector>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/moneyactions.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/screens/diplomacyview.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CString Localised(char const* key)
{
  return GetLocalisedText(CString(key));
}

float HighestPrice()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_PROVINCE_SALE_PRICE).Get();
}

// Ids of 0 or below give null without a lookup, which covers the -1 that stands for no choice.
CProvince* ProvinceOf(int id)
{
  return id > 0 ? CCurrentGameState::AccessInstance().GetProvince(id) : nullptr;
}
} // namespace

// This is the reverse of a less-than: given to std::sort it would yield descending names. The
// constructor asks it whether a name already placed belongs behind the new one.
bool CProvinceNameComparator::operator()(CProvince const* a, CProvince const* b) const
{
  return std::strcmp(a->GetName().GetCharPtr(), b->GetName().GetCharPtr()) > 0;
}

// ---- a row

CProvinceItem::CProvinceItem(CProvince const& province, CSellProvinceDialog* dialog, CGui& gui, CGraphicsSet& set)
  : CStandardlistboxItem(gui, set, CString("sell_province_entry")),
    m_CheckGlue(*this, nullptr, &CProvinceItem::OnDown, &CProvinceItem::OnUp, nullptr), m_pDialog(dialog),
    m_pProvince(&province)
{
  if (CCheckBox* box = GetCheckBox())
    box->Attach(&m_CheckGlue);
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* name = window->GetInstantTextBox(CString("info_text")))
      name->ChangeString(province.GetName());
}

CProvinceItem::~CProvinceItem()
{
  if (CCheckBox* box = GetCheckBox())
    box->Detach(&m_CheckGlue);
}

CCheckBox* CProvinceItem::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString("sell_prov_button")) : nullptr;
}

void CProvinceItem::OnDown()
{
  if (!IsSelected())
    Select();
}

void CProvinceItem::OnUp()
{
  if (IsSelected())
    Unselect();
}

void CProvinceItem::SetSelected(bool selected)
{
  // SetUpWithoutNotify keeps OnUp from running, which could call Unselect in the middle of the
  // selection change.
  if (!selected)
    if (CCheckBox* box = GetCheckBox())
      box->SetUpWithoutNotify();
  CStandardlistboxItem::SetSelected(selected);
}

// ---- the dialog

CSellProvinceDialog::CSellProvinceDialog(CQRVIdler* idler, CSellProvince const& sale, CDiplomacyPanelLink* panel)
  : CQRVDialog(idler, CString("SellProvDialog")), m_pSale(static_cast<CSellProvince*>(sale.Clone())), m_Panel(panel)
{
  SetLeftCountry(m_pSale->GetActor());
  SetRightCountry(m_pSale->GetRecipient());
  // The starting price is remembered as the last one seen, so Update rewrites the offer only once
  // a row is chosen or the slider moves.
  m_nPrice = SliderPrice();
  SetText("money_value", CString(m_nPrice));
  SetText("info_text", CString());
  SetText("chance_string", CString());
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(idler);
  CStandardlistbox* list = GetProvinceList();
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  if (windowIdler != nullptr && list != nullptr && country != nullptr)
  {
    // Sorted as they are inserted: each goes behind the last whose name does not sort after it,
    // so equal names keep the country's order.
    CProvinceNameComparator const after;
    std::vector<CProvince*> sorted;
    for (int id : country->GetOwnedProvinces())
      if (CProvince* province = ProvinceOf(id))
      {
        // With A and C placed, B starts at the end, steps back past C because C sorts after it,
        // stops at A and is inserted between them.
        auto at = sorted.end();
        while (at != sorted.begin() && after(*(at - 1), province))
          --at;
        sorted.insert(at, province);
      }
    for (CProvince* province : sorted)
      if (province->GetID() != country->GetCapital())
        list->Add(new CProvinceItem(*province, this, windowIdler->GetGui(), windowIdler->GetSet()), true);
    list->SetSingleChoice(true);
  }
  if (TButton* agree = GetAgreeButton())
    agree->Disable();
}

// Deletes the rows, made with new in the constructor, while the list can still be reached through
// the window.
CSellProvinceDialog::~CSellProvinceDialog()
{
  if (CStandardlistbox* list = GetProvinceList())
    list->DeleteAndRemoveAll();
}

CStandardlistbox* CSellProvinceDialog::GetProvinceList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox(CString("provincelist")) : nullptr;
}

CScrollbar* CSellProvinceDialog::GetSlider() const
{
  return GetWindow() != nullptr ? GetWindow()->GetScrollbar(CString("money_slider")) : nullptr;
}

int CSellProvinceDialog::SliderPrice() const
{
  CScrollbar* slider = GetSlider();
  return SliderShare(slider != nullptr ? slider->GetValue() : 0.0f, HighestPrice());
}

// The list is single choice, so the head is the selected row. The result is -1 when nothing is
// selected, there is no list, or the row is of another class.
int CSellProvinceDialog::ChosenProvince() const
{
  CStandardlistbox* list = GetProvinceList();
  if (list == nullptr)
    return -1;
  CList<CStandardlistboxItem*>& selected = list->GetSelected();
  auto* row = selected.IsEmpty() ? nullptr : dynamic_cast<CProvinceItem*>(*selected.GetHead());
  return row != nullptr ? row->GetProvince()->GetID() : -1;
}

void CSellProvinceDialog::SetText(char const* box, CString const& text) const
{
  if (CInstantTextBox* widget = GetWindow() != nullptr ? GetWindow()->GetInstantTextBox(CString(box)) : nullptr)
    widget->ChangeString(text);
}

bool CSellProvinceDialog::Update()
{
  bool const result = CQRVDialog::Update();
  int const price = SliderPrice();
  int const chosen = ChosenProvince();
  // Both are compared with the values of the last change, so the acceptance estimate and the
  // summary are worked out only when the offer differs, not on each update.
  if (chosen != m_nProvince || price != m_nPrice)
  {
    m_nProvince = chosen;
    m_nPrice = price;
    SetText("money_value", CString(m_nPrice));
    m_pSale->SetDate(DiplomacyToday());
    m_pSale->SetPrice(m_nPrice);
    m_pSale->SetProvince(m_nProvince);
    if (m_nProvince == -1)
    {
      SetText("chance_string", CString());
      SetText("info_text", CString());
    }
    else
    {
      // Asked only after date, price and province are set above, since the estimate is made on the
      // sale object itself.
      SetText("chance_string", Localised(DiplomaticChanceKey(m_pSale->GetAIAcceptance())));
      CText summary = CCreateText(__FILE__, __LINE__)(CString("SELLPROV_OFFDESC"));
      summary.Set(CString("RECIPIENT"), m_pSale->GetRecipient().GetName());
      summary.Set(CString("PROV"), ProvinceOf(m_nProvince) != nullptr ? ProvinceOf(m_nProvince)->GetName() : CString());
      summary.Set(CString("PRICE"), CString(m_nPrice));
      SetText("info_text", summary.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
    }
  }
  // Ownership is tested on each update, not only after a change, because a province can change
  // hands while its row stays selected.
  if (TButton* agree = GetAgreeButton())
  {
    CProvince const* province = ProvinceOf(m_nProvince);
    if (province == nullptr)
      agree->Disable();
    else if (province->GetOwner().GetIndex() == m_pSale->GetActor().GetIndex())
      agree->Enable();
    else if (agree->GetState() != BUTTON_DISABLED)
    {
      // Changed hands since the list was made.
      agree->Disable();
      SetText("info_text", Localised("SELL_PROV_OWN"));
    }
  }
  return result;
}

void CSellProvinceDialog::OnAccept()
{
  // Update writes the sale only when the offer changes, so its date may be older than today. All
  // three values are written again before the command is made from them.
  m_pSale->SetDate(DiplomacyToday());
  m_pSale->SetPrice(m_nPrice);
  m_pSale->SetProvince(m_nProvince);
  if (CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr)
    session->Post(m_pSale->CreateCommand(), false);
  m_Panel.RefreshActionList();
  CQRVDialog::OnAccept();
}

bool CSellProvinceDialog::IsValid()
{
  return m_Panel.IsShown();
}
