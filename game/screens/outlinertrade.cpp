/*
 * Shows the player's merchants at one centre of trade and opens that centre on a click. The texts,
 * the refresh and the tooltip all start from PlayerMerchant, which looks the entry up again
 * through the province instead of storing it. The last level and number on the way are kept, so
 * that the row's text is rewritten only when one of them changes.
 */
#include "game/screens/outlinertrade.h"

#include "game/country/centeroftrade.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

CCenterOfTradeMember::CCenterOfTradeMember(CProvince* province)
  : CProvinceKeyedMember(CString("outliner_standard_entry"), province)
{
  SetText("entry_text", province->GetName());
  if (CCoTMerchant const* merchant = PlayerMerchant())
  {
    m_nLevel = merchant->GetLevel();
    m_nEnroute = merchant->GetNumberEnroute();
    SetText("info_text", MerchantText(m_nLevel, m_nEnroute));
  }
}

CString CCenterOfTradeMember::MerchantText(int level, int enroute)
{
  // With 3 placed and none coming the text is "3"; with 0 placed and 2 coming it is "0(+2)".
  if (enroute <= 0)
    return CString(level);
  return CString(level) + "(+" + CString(enroute) + ")";
}

CCoTMerchant const* CCenterOfTradeMember::PlayerMerchant() const
{
  CCenterOfTrade* centre = m_pProvince->GetCenterOfTrade();
  // The centre must pass this test before it is dereferenced below.
  if (!IsRealCenter(centre))
    return nullptr;
  return centre->GetMerchant(CCurrentGameState::AccessInstance().GetPlayer());
}

void CCenterOfTradeMember::Update()
{
  CCoTMerchant const* merchant = PlayerMerchant();
  // Without an entry the row keeps its last text and counts.
  if (merchant == nullptr)
    return;
  int const level = merchant->GetLevel(), enroute = merchant->GetNumberEnroute();
  if (level == m_nLevel && enroute == m_nEnroute)
    return;
  m_nLevel = level;
  m_nEnroute = enroute;
  SetText("info_text", MerchantText(level, enroute));
}

bool CCenterOfTradeMember::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard", "info_text"});
}

CToolTip CCenterOfTradeMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  CCoTMerchant const* merchant = PlayerMerchant();
  if (merchant == nullptr)
    return tip;
  // The centre can be read directly here, because PlayerMerchant has just reached the entry
  // through it.
  tip.m_Instant = OutlinerText("OL_COT_DESC", {{"TOTAL", CString(m_pProvince->GetCenterOfTrade()->GetTotalValue(), 2)},
                                               {"NUM", CString(merchant->GetLevel())},
                                               {"VALUE", CString(merchant->GetValue(), 2)}});
  int const enroute = merchant->GetNumberEnroute();
  if (enroute <= 0)
    return tip;
  // The earliest arrival; of equal dates the first sent.
  CCoTEnroute const* first = nullptr;
  for (CCoTEnroute const* coming : merchant->GetEnroutes())
    if (coming != nullptr && (first == nullptr || coming->GetDate() < first->GetDate()))
      first = coming;
  // NUM counts everyone on the way, while DATE belongs to the earliest arrival alone.
  if (first != nullptr)
    tip.m_Instant += "\n" + OutlinerText("OL_ENROUTE_COT_DESC", {{"NUM", CString(enroute)},
                                                                 {"DATE", first->GetDate().GetLongQRVString()}});
  return tip;
}

void CCenterOfTradeMember::OnClick()
{
  CQRVIdler* owner = OutlinerOwner();
  if (owner == nullptr)
    return;
  owner->CenterToProvince(m_pProvince);
  // A province already selected keeps the selection as it is. Otherwise the old views and
  // selection are cleared before Select, and the trade page is asked for last, once the province
  // is selected.
  if (!m_pProvince->IsSelected())
  {
    owner->HideAll();
    owner->DeselectAll();
    owner->Select(m_pProvince);
  }
  owner->ForceCoTView(m_pProvince);
}
