/*
 * Asks the player to confirm a province order and turns acceptance into a posted command. Each
 * dialog takes the page or view it belongs to and the province; its constructor hands the idler,
 * the text keys and a finished cost line to the common base. On acceptance the base calls the
 * virtual CreateOrder and passes the result to the session. The derived classes differ in the
 * command, in the validity test and, for the missionary, in what declining undoes. The cost is
 * read when the dialog is built, so it does not follow later changes.
 */
#include "game/screens/provinceconfirm.h"

#include <cstdio>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/screens/provinceoverview.h"
#include "game/screens/provinceview.h"
#include "game/state/colonyorders.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"
#include "game/state/tradeorders.h"
#include "game/ingame/ingameidler.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText TextOf(char const* key)
{
  // The file and line handed over are those of this helper, so they are the same whichever key is
  // asked for.
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

// A number printed as the texts show it.
CString Number(char const* format, double value)
{
  // The buffer holds 63 characters and the closing zero; snprintf shortens a longer result instead
  // of writing past the end. 12.34 with "%.1f" gives 12.3.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return CString(buffer);
}

CString Whole(int value)
{
  return CString(value);
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// Null when the player's tag is no country, so callers test the result before using it.
CCountry* PlayerCountry()
{
  CCountryTag const player = Player();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

double Economy(EconomyDefines index)
{
  return static_cast<double>(CDefines::AccessInstance()->GetValue(index).Get());
}

CQRVIdler* IdlerOf(CProvinceView const* view)
{
  return view != nullptr ? view->GetOwner() : nullptr;
}

CQRVIdler* IdlerOf(CProvinceOverview const* page)
{
  return page != nullptr ? IdlerOf(page->GetOwner()) : nullptr;
}
} // namespace

namespace ProvinceConfirmTexts
{
CString MissionaryCost(CProvince const* province)
{
  CCountry const* country = PlayerCountry();
  CText text = TextOf("COST_TIME");
  // Without a country or a province the text is still built, with a cost of 0.0 and a time of 0.
  double const cost = country != nullptr && province != nullptr ? country->GetMissionaryCost(province).Get() : 0.0;
  int const days = country != nullptr && province != nullptr ? country->GetMissionaryTime(province) : 0;
  text.Set(CString("AMOUNT"), Number("%.1f", cost));
  text.Set(CString("TIME"), Whole(days));
  return text.GetString(Condition());
}

CString CapitalCost()
{
  CText text = TextOf("COST_STABILITY");
  text.Set(CString("AMOUNT"), Number("%.1f", Economy(ECONOMY_CAPITAL_MOVE_COST)));
  text.Set(CString("STABILITY"), Whole(CDefines::AccessInstance()->GetValue(ECONOMY_CAPITAL_MOVE_STABILITY).GetTruncated()));
  return text.GetString(Condition());
}

CString CreateCoTCost()
{
  CText text = TextOf("CCOT_COST");
  text.Set(CString("AMOUNT"), Number("%.1f\xA4", Economy(ECONOMY_COT_FOUND_COST)));
  return text.GetString(Condition());
}

CString DestroyCoTCost()
{
  CText text = TextOf("DCOT_COST");
  // The define is scaled by 100 and printed without decimals: 0.25 is shown as 25.
  text.Set(CString("AMOUNT"), Number("%.0f", Economy(ECONOMY_COT_DESTROY_PRESTIGE) * 100.0));
  return text.GetString(Condition());
}
} // namespace ProvinceConfirmTexts

// The cost arrives as finished text because the derived classes work it out in their initialiser
// lists, before the base exists. Only free functions and the constructor's own arguments may be
// used there, no members.
CProvinceConfirm::CProvinceConfirm(CQRVIdler* idler, CProvince* province, char const* title, char const* description,
                                   CString const& cost)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pProvince(province)
{
  SetTitle(TextOf(title).GetString(Condition()));
  CText text = TextOf(description);
  text.Set(CString("PROV"), province != nullptr ? province->GetName() : CString());
  SetDescription(text.GetString(Condition()) + CString("\n") + cost);
  // Centred as the other confirmations of the game screen.
  auto* windows = dynamic_cast<CQRVWindowIdler*>(idler);
  CGraphics* graphics = windows != nullptr ? windows->GetGraphics() : nullptr;
  if (CQRVDialogGui* window = GetWindow(); window != nullptr && graphics != nullptr)
  {
    // Half the window is taken from half the screen: on 1024 x 768 a window of 300 x 200 goes to
    // 362, 284. Without a window or graphics this step is skipped and the dialog is only brought
    // to the front.
    CPoint<int> const screen = graphics->GetResolution();
    CVector2<short> const size = window->GetSize();
    MoveTo(CVector2<short>(static_cast<short>(screen.x / 2 - size.x / 2), static_cast<short>(screen.y / 2 - size.y / 2)));
  }
  MoveToFront();
}

// The order is created only once a session is there to take it, so none is left over without one.
// The base handles the acceptance in either case, and last, because IsAnswered has to be read
// before it.
void CProvinceConfirm::OnAccept()
{
  if (!IsAnswered() && m_pProvince != nullptr)
    if (CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr)
      session->Post(CreateOrder(), false);
  CQRVDialog::OnAccept();
}

CConfirmMissionary::CConfirmMissionary(CProvinceOverview* owner, CProvince* province)
  : CProvinceConfirm(IdlerOf(owner), province, "CONFIRMMISSIONTITLE", "CONFIRMMISSIONTEXT",
                     ProvinceConfirmTexts::MissionaryCost(province)),
    m_pOwner(owner)
{
}

// Convert switched the missionary button off when it opened this dialog, so declining has to
// switch it on again. The page is held by a plain pointer and must still exist at that moment.
void CConfirmMissionary::OnDecline()
{
  if (!IsAnswered() && m_pOwner != nullptr)
    m_pOwner->CancelConvert();
  CProvinceConfirm::OnDecline();
}

CCommand* CConfirmMissionary::CreateOrder() const
{
  // The player is looked up on acceptance, not when the dialog was opened.
  return new CSendMissionaryCommand(Player(), m_pProvince);
}

CConfirmMoveCapital::CConfirmMoveCapital(CProvinceOverview* owner, CProvince* province)
  : CProvinceConfirm(IdlerOf(owner), province, "CONFIRMOVECAPITALTITLE", "CONFIRMMOVECAPITALTEXT",
                     ProvinceConfirmTexts::CapitalCost()),
    m_pOwner(owner)
{
}

CCommand* CConfirmMoveCapital::CreateOrder() const
{
  return new CMoveCapitalCommand(Player(), m_pProvince);
}

CConfirmCreateCoT::CConfirmCreateCoT(CProvinceView* owner, CProvince* province)
  : CProvinceConfirm(IdlerOf(owner), province, "CONFIRMCREATECOT", "CONFIRMCREATECOTTEXT",
                     ProvinceConfirmTexts::CreateCoTCost()),
    m_pOwner(owner)
{
}

// Replaces the base test, so the province is checked for null again before the founding rule is
// asked.
bool CConfirmCreateCoT::IsValid()
{
  CCountry* country = PlayerCountry();
  return m_pProvince != nullptr && country != nullptr && country->CanCreateCoT(m_pProvince);
}

CCommand* CConfirmCreateCoT::CreateOrder() const
{
  return new CCreateCoTCommand(Player(), m_pProvince);
}

CConfirmDestroyCoT::CConfirmDestroyCoT(CProvinceView* owner, CProvince* province)
  : CProvinceConfirm(IdlerOf(owner), province, "CONFIRMDESTROYCOT", "CONFIRMDESTROYCOTTEXT",
                     ProvinceConfirmTexts::DestroyCoTCost()),
    m_pOwner(owner)
{
}

// The same pattern for dissolving: the rule is asked anew on each call, not remembered from the
// opening.
bool CConfirmDestroyCoT::IsValid()
{
  CCountry* country = PlayerCountry();
  return m_pProvince != nullptr && country != nullptr && country->CanDestroyCoT(m_pProvince);
}

CCommand* CConfirmDestroyCoT::CreateOrder() const
{
  return new CDestroyCoTCommand(Player(), m_pProvince);
}
