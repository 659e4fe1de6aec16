/*
 * Fills the marketplace page from the centre of trade in the current province and turns button
 * clicks into session commands or calls on the panel and idler. The constructor creates the
 * shields and en-route icons once, hidden; updates then only show, hide, move and restate them.
 * UpdateView rebuilds m_RowCountries in step with the shields, so the same row and index name both
 * a shield and its country, which the tooltips rely on. It does nothing until Show has set
 * m_bShown. The model is reached through Centre, whose result can become null between updates.
 */
#include "game/screens/cotview.h"

#include <algorithm>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/session/session.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/screens/provinceview.h"
#include "game/state/gamestate.h"
#include "game/state/tradeorders.h"

namespace
{
// A layout entry that is missing or is not a position gives 0, 0.
CPoint<int> LayoutPosition(CGui& gui, std::string const& name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name.c_str())));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

CVector2<short> At(int x, int y)
{
  return CVector2<short>(static_cast<short>(x), static_cast<short>(y));
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

CCountry* PlayerCountry()
{
  CCountryTag const player = Player();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

// The priority button's frames are 1 to 4 for the priorities 0 to 3.
constexpr int PRIORITY_FRAMES = 4;
} // namespace

// Only the first callback of each glue is set. At least one level is kept, so row 0 exists
// whatever the rules give. Both row lists are sized before the early returns, which lets the other
// methods loop over them even when no shields were made.
CCenterOfTradeView::CCenterOfTradeView(CFixedWindow* window, CProvinceView* owner)
  : CSubProvinceView(window, owner),
    m_BackGlue(*this, &CCenterOfTradeView::Back, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr),
    m_SendGlue(*this, &CCenterOfTradeView::SendMerchant, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr),
    m_PriorityGlue(*this, &CCenterOfTradeView::ChangePriority, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr),
    m_LedgerGlue(*this, &CCenterOfTradeView::LedgerShortcut, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr),
    m_nLevels(std::max(1, CCenterOfTrade::MonopolyLevel())), m_nPlaces(std::max(0, CCenterOfTrade::Capacity()))
{
  m_Rows.resize(static_cast<size_t>(m_nLevels));
  m_RowCountries.resize(static_cast<size_t>(m_nLevels));
  if (m_pWindow == nullptr)
    return;
  struct SBound
  {
    char const* name;
    CButtonObserverGlue<CCenterOfTradeView>* glue;
  } const bound[] = {{"Back_Button", &m_BackGlue},
                     {"send_merchant_button", &m_SendGlue},
                     {"autosend_priorities", &m_PriorityGlue},
                     {"ledger_shortcut", &m_LedgerGlue}};
  for (SBound const& b : bound)
    if (TButton* button = m_pWindow->GetButton(CString(b.name)))
      button->Attach(b.glue);
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  if (idler == nullptr)
    return;
  CGui& gui = idler->GetGui();
  for (int row = 0; row < m_nLevels; ++row)
  {
    int const level = m_nLevels - row;
    // A merchant of level L takes up L places, so a row needs at most places / L shields: with 20
    // places, level 4 gets 5 and level 3 gets 6. The top row holds the monopoly and gets one.
    int const count = row == 0 ? 1 : m_nPlaces / level;
    for (int k = 0; k < count; ++k)
    {
      CQRIcon* shield = gui.CreateIcon(CString("MarketShield"), idler->GetSet());
      if (shield == nullptr)
        break;
      std::string const name = row == 0 ? "merchants_level_0_0" : "merchants_" + std::to_string(level) + "_" + std::to_string(k);
      m_pWindow->AttachObject(CString(name.c_str()), shield);
      if (row == 0)
      {
        CPoint<int> const at = LayoutPosition(gui, "merchants_level_0");
        shield->MoveTo(At(at.x, at.y));
      }
      shield->Hide();
      // Row and index must equal the shield's position in m_Rows, because ShieldTip uses them to
      // look up the country in m_RowCountries.
      m_Places[shield] = SPlace{row, k};
      m_Rows[static_cast<size_t>(row)].push_back(shield);
    }
  }
  RearrangeIcons();
  CPoint<int> const start = LayoutPosition(gui, "merchant_en_route_start");
  CPoint<int> const step = LayoutPosition(gui, "merchant_en_route_offset");
  // One icon per level, each shifted by the layout's offset: with start 10, 5 and offset 8, 0 the
  // third sits at 26, 5.
  for (int j = 0; j < m_nLevels; ++j)
  {
    CQRIcon* icon = gui.CreateIcon(CString("merchant_en_route"), idler->GetSet());
    if (icon == nullptr)
      break;
    icon->MoveTo(At(start.x + j * step.x, start.y + j * step.y));
    m_pWindow->AttachObject(CString(("enroute_" + std::to_string(j)).c_str()), icon);
    icon->Hide();
    m_EnrouteIcons.push_back(icon);
  }
}

// The glue objects are members and end with the page, so a button that still held one would call
// into freed memory. The names must match those attached in the constructor.
CCenterOfTradeView::~CCenterOfTradeView()
{
  if (m_pWindow == nullptr)
    return;
  struct SBound
  {
    char const* name;
    CButtonObserverGlue<CCenterOfTradeView>* glue;
  } const bound[] = {{"Back_Button", &m_BackGlue},
                     {"ledger_shortcut", &m_LedgerGlue},
                     {"send_merchant_button", &m_SendGlue},
                     {"autosend_priorities", &m_PriorityGlue}};
  for (SBound const& b : bound)
    if (TButton* button = m_pWindow->GetButton(CString(b.name)))
      button->Detach(b.glue);
}

// Looked up anew on each call and not stored, so a centre that stops being real is noticed at the
// next use.
CCenterOfTrade* CCenterOfTradeView::Centre() const
{
  CCenterOfTrade* centre = m_pProvince != nullptr ? m_pProvince->GetCenterOfTrade() : nullptr;
  return IsRealCenter(centre) && centre->GetLocation() != nullptr ? centre : nullptr;
}

// The owner is sent back only if this page is the one it currently shows; otherwise the page just
// hides, so that another open page is not left by mistake.
bool CCenterOfTradeView::LeaveIfGone()
{
  if (Centre() != nullptr)
    return false;
  if (IsShown() && m_pOwner != nullptr && m_pOwner->GetPage(m_pOwner->GetCurrentPage()) == this)
    m_pOwner->Back();
  else
    Hide();
  return true;
}

void CCenterOfTradeView::SetText(char const* box, CString const& text) const
{
  if (m_pOwner != nullptr)
    m_pOwner->SetText(m_pWindow, box, text);
}

// The centre must have a location, which Centre checks for what it returns.
bool CCenterOfTradeView::Embargoes(CCenterOfTrade const& centre, CCountryTag const& country) const
{
  // A seat that is nobody's embargoes nobody.
  CCountryTag const owner = centre.GetLocation()->GetOwner();
  if (!owner.IsCountry() || owner.GetCountry() == nullptr)
    return false;
  CDiplomacyStatus const* relation = owner.GetCountry()->GetRelation(country);
  return relation != nullptr && relation->IsEmbargoing();
}

// Row 0 is left out because its single shield was placed in the constructor. The spacing follows
// the countries shown, not the shields made: 9 give 23 pixels, 12 give 15 and 15 give 10, so a
// crowded row is packed tighter.
void CCenterOfTradeView::RearrangeIcons()
{
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  if (idler == nullptr)
    return;
  for (int row = 1; row < m_nLevels; ++row)
  {
    CPoint<int> const at = LayoutPosition(idler->GetGui(), "merchants_level_" + std::to_string(row));
    size_t const shown = m_RowCountries[static_cast<size_t>(row)].size();
    int const step = shown < 10 ? LARGE_STEP : shown < 15 ? MEDIUM_STEP : SMALL_STEP;
    std::vector<CQRIcon*> const& shields = m_Rows[static_cast<size_t>(row)];
    for (size_t j = 0; j < shields.size(); ++j)
      shields[j]->MoveTo(At(at.x + step * static_cast<int>(j), at.y));
  }
}

// The shown total is remembered so that UpdateView rewrites the text only on a change. With 20
// places and merchants totalling 13 levels it shows 7.
void CCenterOfTradeView::WriteFreeSlots(CCenterOfTrade const& centre)
{
  m_nShownTotalLevel = centre.GetTotalLevel();
  CText text = CCreateText(__FILE__, __LINE__)(CString("COT_FREE_SLOT"));
  text.Set(CString("NUM"), CString(m_nPlaces - m_nShownTotalLevel));
  SetText("free_slots", text.GetString(Condition()));
  ++m_nFreeSlotWrites;
}

void CCenterOfTradeView::UpdateView()
{
  // The order matters: a page not shown must not send the panel back, and LeaveIfGone returning
  // false is what makes the dereference of Centre below valid.
  if (!m_bShown || m_pWindow == nullptr || LeaveIfGone())
    return;
  CCenterOfTrade& centre = *Centre();
  CCountry* player = PlayerCountry();
  if (TButton* send = m_pWindow->GetButton(CString("send_merchant_button")))
  {
    if (player != nullptr && player->CanPlaceMerchant(&centre))
      send->Enable();
    else
      send->Disable();
  }
  // Rows are cleared and hidden first, so a merchant that has gone leaves no shield behind.
  for (size_t row = 0; row < m_Rows.size(); ++row)
  {
    m_RowCountries[row].clear();
    for (CQRIcon* shield : m_Rows[row])
      shield->Hide();
  }
  // Each level fills its row in ascending country index; a level at or above the monopoly's
  // is the top row's, which shows one country, and a row shows no more than its shields.
  for (auto const& [index, merchant] : centre.GetMerchants())
  {
    // With 6 levels, level 8 is cut to 6 and goes to row 0, level 5 to row 1 and level 1 to row 5;
    // level 0 has no row and is skipped.
    int const level = std::min(merchant.GetLevel(), m_nLevels);
    if (level <= 0)
      continue;
    size_t const row = static_cast<size_t>(m_nLevels - level);
    std::vector<CCountryTag>& countries = m_RowCountries[row];
    // A full row skips this merchant but the loop goes on, since later ones may belong to other
    // rows.
    if (countries.size() >= m_Rows[row].size())
      continue;
    CQRIcon* shield = m_Rows[row][countries.size()];
    countries.push_back(merchant.GetCountry());
    shield->SetCustomValue(index);
    shield->Show();
    shield->SetState(Embargoes(centre, merchant.GetCountry()) ? BUTTON_DISABLED : BUTTON_UP);
  }
  // Must follow the loop, as the spacing depends on the new country counts.
  RearrangeIcons();
  CCoTMerchant const* ours = player != nullptr ? centre.GetMerchant(Player()) : nullptr;
  SetText("totalvalueoftrade_value", CString(centre.GetTotalValue(), 2));
  SetText("valueofourtrade_value", CString(ours != nullptr ? ours->GetValue() : CFixedPoint(), 2));
  SetText("merchant_cost", CString(player != nullptr ? player->GetMerchantCost(&centre) : CFixedPoint(), 2));
  SetText("merchant_successchance",
          CString(CFixedPoint(player != nullptr ? player->GetPlacementChance(&centre) : 0), 2) + CString("%"));
  if (centre.GetTotalLevel() != m_nShownTotalLevel)
    WriteFreeSlots(centre);
}

// The count is kept in m_nEnroute for the tooltip and may exceed the number of icons; the loop
// then shows all of them.
void CCenterOfTradeView::UpdateEnroute()
{
  if (!IsShown())
    return;
  CCenterOfTrade const* centre = Centre();
  CCoTMerchant const* ours = centre != nullptr ? centre->GetMerchant(Player()) : nullptr;
  m_nEnroute = ours != nullptr ? ours->GetNumberEnroute() : 0;
  for (size_t j = 0; j < m_EnrouteIcons.size(); ++j)
  {
    if (static_cast<int>(j) < m_nEnroute)
      m_EnrouteIcons[j]->Show();
    else
      m_EnrouteIcons[j]->Hide();
  }
  if (CInstantTextBox* label = m_pWindow->GetInstantTextBox(CString("merchantsenroute_label")))
  {
    if (m_nEnroute > 0)
      label->Show();
    else
      label->Hide();
  }
}

void CCenterOfTradeView::Show()
{
  CSubProvinceView::Show();
  for (std::vector<CQRIcon*> const& row : m_Rows)
    for (CQRIcon* shield : row)
      shield->Hide();
  // Written whatever total was shown last, so the box is filled even when the total equals the
  // initial 0 and UpdateView would see no change.
  if (CCenterOfTrade const* centre = Centre())
    WriteFreeSlots(*centre);
  m_bShown = true;
  UpdateEnroute();
}

void CCenterOfTradeView::Hide()
{
  CSubProvinceView::Hide();
  for (std::vector<CQRIcon*> const& row : m_Rows)
    for (CQRIcon* shield : row)
      shield->Hide();
  m_bShown = false;
}

void CCenterOfTradeView::SetProvince(CProvince* province, CFixedWindow*)
{
  m_pProvince = province;
  UpdateView();
  UpdateEnroute();
  CCenterOfTrade const* centre = Centre();
  CCoTMerchant const* ours = centre != nullptr ? centre->GetMerchant(Player()) : nullptr;
  // The priority is read from the model here and not in UpdateView, so a frame chosen by a click
  // is not reset by each update. Priority 0 is frame 1.
  if (TButton* priority = m_pWindow != nullptr ? m_pWindow->GetButton(CString("autosend_priorities")) : nullptr)
    priority->SetFrame((ours != nullptr ? ours->GetPriority() : 0) + 1);
}

void CCenterOfTradeView::Update()
{
  UpdateView();
  UpdateEnroute();
}

void CCenterOfTradeView::Back()
{
  if (m_pOwner != nullptr)
    m_pOwner->Back();
}

void CCenterOfTradeView::SendMerchant()
{
  CCenterOfTrade* centre = Centre();
  CCountry* player = PlayerCountry();
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  // CanPlaceMerchant is asked again because the button's state dates from the last UpdateView.
  if (centre == nullptr || player == nullptr || idler == nullptr || idler->GetSession() == nullptr ||
      !player->CanPlaceMerchant(centre))
    return;
  idler->GetSession()->Post(new CSendMerchantCommand(Player(), centre), false);
}

void CCenterOfTradeView::ChangePriority()
{
  TButton* button = m_pWindow != nullptr ? m_pWindow->GetButton(CString("autosend_priorities")) : nullptr;
  if (button == nullptr)
    return;
  // Frame 4 wraps to 1, which posts priority 0; frame 2 steps to 3, which posts priority 2.
  int const frame = button->GetFrame() >= PRIORITY_FRAMES ? 1 : button->GetFrame() + 1;
  button->SetFrame(frame);
  CCenterOfTrade* centre = Centre();
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  if (centre == nullptr || idler == nullptr || idler->GetSession() == nullptr)
    return;
  idler->GetSession()->Post(new CChangePriorityInCotCommand(Player(), centre, frame - 1), false);
}

void CCenterOfTradeView::LedgerShortcut()
{
  if (CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr)
    idler->OpenStatisticsLedgerPage(21);
}
