/*
 * Fills the mercenary rows of the province panel from the pool's offers and posts a hire when a
 * banner is clicked. SetProvince and Show lead to UpdateMercs, which decides the rows to show and
 * rebuilds m_Offered, the list that RecruitMerc and GetToolTip read their types from. Update
 * refreshes the banners on each call, but refills the rows only when the pool reports a change. An
 * empty m_Offered means that there is nothing to hire, and clicks and tooltips both treat it so.
 */
#include "game/screens/buildmercview.h"

#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/ingame/ingameidler.h"
#include "game/map/province.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/mercenaryhire.h"
#include "game/screens/provinceview.h"
#include "game/screens/recruitrows.h"
#include "game/screens/recruittexts.h"
#include "game/state/gamestate.h"

using mercenaryhire::IsOffered;
using recruitrows::SetText;
using recruittexts::Is;
using recruittexts::Localised;
using recruittexts::WithNumber;

namespace
{
CString const BANNER("build_unit_banner");
CString const NOTHING("---");

// Null when there is no game state or the player's tag names no country; the callers below test
// for it.
CCountry* Player()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->GetPlayer().IsCountry() ? state->GetPlayer().GetCountry() : nullptr;
}

CCountry* OwnerOf(CProvince const* province)
{
  return province != nullptr && province->GetOwner().IsCountry() ? province->GetOwner().GetCountry() : nullptr;
}

// The rows offer infantry and cavalry in turn, the first infantry.
SubUnitType KindOfRow(int index)
{
  return index % 2 == 0 ? SUBUNIT_INFANTRY : SUBUNIT_CAVALRY;
}
} // namespace

CBuildMercView::CBuildMercView(CFixedWindow* window, CProvinceView* owner)
  : CSubProvinceView(window, owner),
    m_BackGlue(*this, &CBuildMercView::Back, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_RecruitGlue(*this, &CBuildMercView::RecruitMerc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr)
{
  // Without a window m_Rows stays empty, and the loops over it simply do nothing.
  if (m_pWindow == nullptr)
    return;
  if (TButton* back = m_pWindow->GetButton(CString("back_button")))
    back->Attach(&m_BackGlue);
  // The rows are made through the idler, so a view without an owner or idler has none. All banners
  // share the one recruit glue.
  if (CInGameIdler* idler = owner != nullptr ? owner->GetIdler() : nullptr)
    m_Rows = recruitrows::MakeRows(*idler, *m_pWindow, "merc", ROWS, &m_RecruitGlue);
}

CBuildMercView::~CBuildMercView()
{
  // The glues are members of this view, so the banners and the back button have to let go of them
  // before they are destroyed.
  recruitrows::DetachRows(m_Rows, &m_RecruitGlue);
  if (TButton* back = m_pWindow != nullptr ? m_pWindow->GetButton(CString("back_button")) : nullptr)
    back->Detach(&m_BackGlue);
}

CFixedWindow* CBuildMercView::GetRow(int index) const
{
  // The sign is tested before the cast, since -1 turned into size_t would be a huge index.
  return index >= 0 && index < static_cast<int>(m_Rows.size()) ? m_Rows[static_cast<size_t>(index)] : nullptr;
}

void CBuildMercView::Show()
{
  // With no province set every row is hidden, whereas UpdateMercs would show the first row with
  // its notice that none are available.
  CSubProvinceView::Show();
  if (m_pProvince != nullptr)
    UpdateMercs();
  else
    for (CFixedWindow* row : m_Rows)
      row->Hide();
}

void CBuildMercView::SetProvince(CProvince* province, CFixedWindow*)
{
  // The rows refill even for a null province, which offers nothing. RecruitMerc also calls this
  // with the unchanged province just to refill.
  m_pProvince = province;
  UpdateMercs();
}

void CBuildMercView::Back()
{
  if (m_pOwner != nullptr)
    m_pOwner->Back();
}

bool CBuildMercView::Offers(CCountry& player) const
{
  // The controller counts here, not the owner, so a city the player occupies can qualify. The null
  // test comes first because the later tests read the province.
  return m_pProvince != nullptr && m_pProvince->GetController() == player.GetTag() && m_pProvince->IsCity() &&
         mercenaryhire::InReach(player, *m_pProvince);
}

void CBuildMercView::UpdateMercs()
{
  // Emptied first, so the list holds only the types of this run.
  m_Offered.clear();
  CCountry* player = Player();
  CCountry* owner = OwnerOf(m_pProvince);
  CMercenaryGenerator const* pool = CMercenaryGenerator::AccessInstance();
  CTechnologyGroup const* group = player != nullptr ? player->GetTechnologyGroup() : nullptr;
  // A pending hire of the player's hides every offer until the pool reports it done.
  bool const open = player != nullptr && !pool->IsRecruiting(player->GetTag()) && Offers(*player);
  // Rows beyond the pool's count are hidden: with 2 offers, rows 0 and 1 go on and rows 2 and 3
  // are hidden.
  int const offers = pool->GetNoAvailableSubunit(group);
  int qualified = 0;
  for (int i = 0; i < static_cast<int>(m_Rows.size()); ++i)
  {
    CFixedWindow& row = *m_Rows[static_cast<size_t>(i)];
    if (!open || i + 1 > offers)
    {
      row.Hide();
      continue;
    }
    // The rows skipped above are either all of them or those at the end, so qualified equals i
    // here, and the kind agrees with the KindOfRow(i) that Update uses.
    SubUnitType const kind = KindOfRow(qualified++);
    // A cavalry row whose group has no cavalry type on offer falls back to infantry; if that is
    // not offered either, the row is hidden.
    CSubUnitDefinition const* type = pool->GetBuildableSubUnit(group, kind);
    if (!IsOffered(type))
      type = pool->GetBuildableSubUnit(group, SUBUNIT_INFANTRY);
    if (!IsOffered(type))
    {
      row.Hide();
      continue;
    }
    SetText(row, "unit_name", type->GetName());
    if (CQRIcon* icon = row.GetIcon(CString("icon_type")))
      icon->SetFrame(static_cast<int>(type->GetType()) + 1);
    recruitrows::FillRatings(row, *type);
    SetText(row, "unit_cost", recruitrows::Money(owner != nullptr ? owner->GetBuildCost(type->GetType(), true) : CFixedPoint()));
    SetText(row, "unit_buildtime", NOTHING);
    row.Show();
    // Only rows that are shown add a type, so the list is empty exactly when the loop has hidden
    // every row. The test below relies on that.
    m_Offered.push_back(type);
  }
  if (!m_Offered.empty() || m_Rows.empty())
    return;
  // The loop has just hidden this row; it comes back as the notice, with its icons cleared and
  // dashes for cost and time.
  CFixedWindow& first = *m_Rows.front();
  SetText(first, "unit_name", Localised("NONE_AVAILABLE"));
  recruitrows::ClearIcons(first, 0);
  SetText(first, "unit_cost", NOTHING);
  SetText(first, "unit_buildtime", NOTHING);
  first.Show();
}

void CBuildMercView::Update()
{
  if (m_pWindow == nullptr || m_pProvince == nullptr)
    return;
  CCountry* player = Player();
  CMercenaryGenerator* pool = CMercenaryGenerator::AccessInstance();
  CTechnologyGroup const* group = player != nullptr ? player->GetTechnologyGroup() : nullptr;
  // A battle or a siege in the province disables every banner, whatever the treasury holds.
  bool const fighting = m_pProvince->HasCombat() || m_pProvince->HasSiege();
  for (int i = 0; i < static_cast<int>(m_Rows.size()); ++i)
  {
    TButton* banner = m_Rows[static_cast<size_t>(i)]->GetButton(BANNER);
    if (banner == nullptr)
      continue;
    SubUnitType const kind = KindOfRow(i);
    // A treasury equal to the cost is enough: 10 against a cost of 10 enables the banner. Cavalry
    // also needs a preferred cavalry type of the player's own country.
    bool const may = player != nullptr && !fighting && IsOffered(pool->GetBuildableSubUnit(group, kind)) &&
                     !(player->GetTreasury() < player->GetBuildCost(kind, true)) &&
                     (kind != SUBUNIT_CAVALRY || IsOffered(player->GetSubunitTypePreferred(SUBUNIT_CAVALRY)));
    if (may)
      banner->Enable();
    else
      banner->Disable();
  }
  if (pool->HasChanged())
    UpdateMercs();
}

void CBuildMercView::RecruitMerc()
{
  CCountry* player = Player();
  // The first row may be showing the notice, so a click while nothing is offered must do nothing.
  if (m_Offered.empty() || player == nullptr || m_pProvince == nullptr)
    return;
  // The shared glue passes no row, so the clicked banner is found by the mouse position. Both
  // bounds are needed because fewer types than rows may be listed.
  for (size_t i = 0; i < m_Offered.size() && i < m_Rows.size(); ++i)
    if (TButton* banner = m_Rows[i]->GetButton(BANNER); banner != nullptr && banner->IsMouseOver())
    {
      mercenaryhire::PostHire(m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr, *player, m_Offered[i], *m_pProvince);
      // Refills at once instead of waiting for Update; as soon as the pool counts the hire as
      // pending, UpdateMercs hides the offers.
      SetProvince(m_pProvince, nullptr);
      return;
    }
}

CToolTip CBuildMercView::GetToolTip(CGuiObject* widget)
{
  CToolTip tip;
  if (widget == nullptr || m_pWindow == nullptr)
    return tip;
  static char const* const LABELS[][2] = {
      {"label_fire", "FIREDESCR"}, {"label_shock", "SHOCKDESCR"}, {"label_morale", "MORALEDESCR"}};
  // The labels belong to the page and not to a row, so they are compared by identity and explained
  // even when nothing is offered.
  for (auto const& label : LABELS)
    if (static_cast<CGuiObject*>(m_pWindow->GetTextBox(CString(label[0]))) == widget)
    {
      tip.m_Instant = Localised(label[1]);
      return tip;
    }
  if (m_Offered.empty())
  {
    // With no type to describe, the row's widgets are matched by name and all give the same
    // explanation; other widgets get an empty tooltip.
    static char const* const ROW_WIDGETS[] = {"build_unit_banner", "fire_offensive",   "fire_defensive",
                                              "shock_offensive",   "shock_defensive",  "morale_offensive",
                                              "morale_defensive",  "icon_type",        "unit_name"};
    CString const name = widget->GetName();
    for (char const* row : ROW_WIDGETS)
      if (name == CString(row))
        tip.m_Instant = Localised("NO_MERCS_DESC");
    return tip;
  }
  CCountry* player = Player();
  for (size_t i = 0; i < m_Offered.size() && i < m_Rows.size(); ++i)
  {
    CFixedWindow& row = *m_Rows[i];
    CSubUnitDefinition const& type = *m_Offered[i];
    if (Is(widget, row, "build_unit_banner"))
    {
      TButton* banner = row.GetButton(BANNER);
      if (banner != nullptr && banner->GetState() == BUTTON_DISABLED)
      {
        // A missing player or province counts as occupied, so the cost text is used only when both
        // exist.
        bool const occupied = player == nullptr || m_pProvince == nullptr || m_pProvince->GetController() != player->GetTag();
        int const cost = player != nullptr ? player->GetBuildCost(type.GetType(), true).GetTruncated() : 0;
        tip.m_Instant = occupied ? Localised("PROVINCE_OCCUPIED") : WithNumber("AFFORD_REGIMENT", "COST", cost);
      }
      else
      {
        tip.m_Instant = Localised("RECRUIT_REGIMENT");
        if (player != nullptr)
          tip.m_Delayed = player->GetBuildTimeCostString(&type, m_pProvince, true);
      }
      return tip;
    }
    // The helper fills the tip itself and returns true when the widget is one of this row's
    // ratings.
    if (recruitrows::RatingToolTip(widget, row, type, tip))
      return tip;
    if (Is(widget, row, "icon_type"))
    {
      tip.m_Instant = type.GetTypeName();
      return tip;
    }
    if (Is(widget, row, "unit_name"))
    {
      tip.m_Instant = type.GetDescription();
      return tip;
    }
  }
  return tip;
}
