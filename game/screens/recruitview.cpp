/*
 * Fills a province page's rows and build queue, then polls the game state to keep them in step.
 * SetProvince asks the subclass for the types and records what it showed; Update compares those
 * records with the current costs and number of works, and calls SetProvince again on a difference.
 * Clicks arrive through observer glues: a row's banner reaches Recruit, a queue entry's button
 * reaches Cancel, and both post a command to the session instead of changing the province
 * themselves. The glues must leave their buttons before they are destroyed, which both destructors
 * see to.
 */
#include "game/screens/recruitview.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/provinceview.h"
#include "game/screens/recruitrows.h"
#include "game/screens/recruittexts.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"

using recruitrows::Money;
using recruitrows::SetText;
using recruittexts::Localised;

namespace
{
CQRVWindowIdler* WindowIdler(CQRVIdler* idler)
{
  return dynamic_cast<CQRVWindowIdler*>(idler);
}

// Takes ownership of the command: the session receives it through release, and without an idler or
// session it is deleted on return.
void Post(CQRVIdler* idler, CCommand* command)
{
  std::unique_ptr<CCommand> owned(command);
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->Post(owned.release(), false);
}

CCountry* OwnerOf(CProvince const* province)
{
  return province != nullptr && province->GetOwner().IsCountry() ? province->GetOwner().GetCountry() : nullptr;
}

bool IsMilitary(CConstruction const* work)
{
  return work != nullptr && work->IsMilitary();
}
} // namespace

CRecruitView::CRecruitView(CFixedWindow* window, CProvinceView* owner, char const* rowType)
  : CSubProvinceView(window, owner)
{
  if (m_pWindow == nullptr)
    return;
  // The glue for Back must stay first and the one for Recruit second, since the destructor finds
  // them by position.
  m_Glues.push_back(std::make_unique<CButtonObserverGlue<CRecruitView>>(*this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                        nullptr, &CRecruitView::Back, nullptr, nullptr));
  if (TButton* back = m_pWindow->GetButton(CString("back_button")))
    back->Attach(m_Glues.back().get());
  CInGameIdler* idler = owner != nullptr ? owner->GetIdler() : nullptr;
  // Without an idler the page has a working back button but no rows, and m_Glues holds one entry.
  if (idler == nullptr)
    return;
  m_Glues.push_back(std::make_unique<CButtonObserverGlue<CRecruitView>>(*this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                        nullptr, &CRecruitView::Recruit, nullptr, nullptr));
  m_Rows = recruitrows::MakeRows(*idler, *m_pWindow, rowType, ROWS, m_Glues.back().get());
}

CRecruitView::~CRecruitView()
{
  // A second glue exists only if the constructor got as far as making the rows. Detaching happens
  // in the destructor's body because the members, glues included, are destroyed after it.
  if (m_Glues.size() > 1)
    recruitrows::DetachRows(m_Rows, m_Glues[1].get());
  if (TButton* back = m_pWindow != nullptr ? m_pWindow->GetButton(CString("back_button")) : nullptr)
    if (!m_Glues.empty())
      back->Detach(m_Glues.front().get());
}

CFixedWindow* CRecruitView::GetRow(int index) const
{
  return index >= 0 && index < static_cast<int>(m_Rows.size()) ? m_Rows[static_cast<size_t>(index)] : nullptr;
}

CStandardlistbox* CRecruitView::GetQueue() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("buildqueue")) : nullptr;
}

void CRecruitView::Show()
{
  CSubProvinceView::Show();
  // Rows from m_ShownTypes.size() on have no type behind them and must not appear with the window.
  for (size_t i = m_ShownTypes.size(); i < m_Rows.size(); ++i)
    m_Rows[i]->Hide();
}

void CRecruitView::Back(CGuiObject*)
{
  if (m_pOwner != nullptr)
    m_pOwner->Back();
}

CCountry* CRecruitView::Player()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->GetPlayer().IsCountry() ? state->GetPlayer().GetCountry() : nullptr;
}

// Also true when there is no province or the player has no country, so callers need no check of
// their own for those cases.
bool CRecruitView::Occupied() const
{
  CCountry const* player = Player();
  return m_pProvince == nullptr || player == nullptr || m_pProvince->GetController() != player->GetTag();
}

int CRecruitView::PlayerCost(CSubUnitDefinition const& type) const
{
  CCountry* player = Player();
  return player != nullptr ? player->GetBuildCost(type.GetType(), false).GetTruncated() : 0;
}

// Uses the same test as the queue's fill; Update compares the two counts, and a different test
// here would make it refill the page each time.
int CRecruitView::MilitaryWorks() const
{
  int count = 0;
  if (m_pProvince != nullptr)
    for (CConstruction const* work : m_pProvince->GetConstructions())
      count += IsMilitary(work) ? 1 : 0;
  return count;
}

// Rebuilds the whole page, and serves both a change of province and a refresh of the current one.
// A null province leaves the rows hidden and the queue empty.
void CRecruitView::SetProvince(CProvince* province, CFixedWindow*)
{
  m_pProvince = province;
  m_ShownTypes.clear();
  m_ShownCosts.clear();
  ++m_nFills;
  CCountry* owner = OwnerOf(province);
  std::vector<CSubUnitDefinition const*> const types = province != nullptr ? TypesOf(*province) : std::vector<CSubUnitDefinition const*>();
  CString const days = Localised("DAYS");
  for (CSubUnitDefinition const* type : types)
  {
    // Ends at the first null type or when the rows run out. Row i, m_ShownTypes[i] and
    // m_ShownCosts[i] therefore describe the same type, which Update, Recruit and GetToolTip rely
    // on.
    if (m_ShownTypes.size() >= m_Rows.size() || type == nullptr)
      break;
    CFixedWindow& row = *m_Rows[m_ShownTypes.size()];
    SetText(row, "unit_name", type->GetName());
    // The kind's number plus one, so that kind 0 gets frame 1 and not the empty frame 0.
    if (CQRIcon* kind = row.GetIcon(CString("icon_type")))
      kind->SetFrame(static_cast<int>(type->GetType()) + 1);
    FillRatings(row, *type);
    // Without an owning country the cost and the days are written as 0.
    CFixedPoint const cost = owner != nullptr ? owner->GetBuildCost(type->GetType(), false) : CFixedPoint();
    SetText(row, "unit_cost", Money(cost));
    m_ShownCosts.push_back(cost.Get());
    int const time = owner != nullptr ? owner->GetBuildTime(type->GetType(), province) : 0;
    SetText(row, "unit_buildtime", CString(time) + CString(" ") + days);
    row.Show();
    m_ShownTypes.push_back(type);
  }
  for (size_t i = m_ShownTypes.size(); i < m_Rows.size(); ++i)
    m_Rows[i]->Hide();

  int works = 0;
  if (CStandardlistbox* queue = GetQueue())
  {
    // The old entries go first, since their indices belong to the previous list of works.
    queue->DeleteAndRemoveAll();
    CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
    if (province != nullptr)
      for (CConstruction* work : province->GetConstructions())
        if (IsMilitary(work))
        {
          auto const* military = static_cast<CMilitaryConstruction const*>(work);
          // The index counts military works alone: for a building, a regiment and another
          // regiment, the entries get 0 and 1. Cancel counts in the same way to find the work
          // again.
          queue->Add(new CBuildQueueEntry(idler, military->GetSubUnit(), work->GetFinishedDate(), works, province), true);
          ++works;
        }
  }
  else
    works = MilitaryWorks();
  // The label gets the number of works even when the window has no list box.
  CText size = CCreateText(__FILE__, __LINE__)(CString("QUEUE_SIZE"));
  size.Set(CString("SIZE"), CString(works));
  SetText(*m_pWindow, "label_buildq", size.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
}

// Brings the banners up to date in place, but leaves a changed cost or queue to a full refill
// after the loop, because SetProvince clears the vectors the loop is walking.
void CRecruitView::Update()
{
  if (m_pWindow == nullptr || m_pProvince == nullptr)
    return;
  CCountry* player = Player();
  CCountry* owner = OwnerOf(m_pProvince);
  bool changed = false;
  for (size_t i = 0; i < m_ShownTypes.size(); ++i)
  {
    CSubUnitDefinition const& type = *m_ShownTypes[i];
    if (TButton* banner = m_Rows[i]->GetButton(CString("build_unit_banner")))
    {
      bool const may = player != nullptr && MayRecruit(*player, type);
      // The state is read first so that Enable and Disable are called only on a change.
      bool const disabled = banner->GetState() == BUTTON_DISABLED;
      if (may && disabled)
        banner->Enable();
      else if (!may && !disabled)
        banner->Disable();
    }
    // The shown cost back in thousandths, as it was written from them.
    int32_t const shown = static_cast<int32_t>(std::floor((static_cast<double>(m_ShownCosts[i]) + 0.0005) * 1000.0));
    // The half thousandth guards against float rounding: a raw cost of 10400 is kept as about
    // 10.3999996, which would floor to 10399 without it and look like a change at each update.
    if (owner != nullptr && owner->GetBuildCost(type.GetType(), false).GetRaw() != shown)
      changed = true;
  }
  CStandardlistbox* queue = GetQueue();
  // The refill records the new costs and count, so the next call finds no difference. Without a
  // list box only a cost can cause one.
  if (changed || (queue != nullptr && MilitaryWorks() != queue->GetNoOfOptions()))
    SetProvince(m_pProvince, nullptr);
}

void CRecruitView::Recruit(CGuiObject* banner)
{
  CCountry* player = Player();
  if (banner == nullptr || player == nullptr || m_pProvince == nullptr)
    return;
  // The banner's address tells which row was clicked, as one observer serves them all.
  for (size_t i = 0; i < m_ShownTypes.size(); ++i)
    if (static_cast<CGuiObject*>(m_Rows[i]->GetButton(CString("build_unit_banner"))) == banner)
    {
      // Drawn in separate statements so that their order is fixed; C++ leaves the order of
      // evaluation among a call's arguments open.
      CID const unit = CReferenceObject::GetUniqueID();
      CID const regiment = CReferenceObject::GetUniqueID();
      Post(m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr,
           new CConstructUnitCommand(player->GetTag(), m_ShownTypes[i], unit, regiment, m_pProvince->GetID(), -1));
      return;
    }
}

// The page's labels are tried before the rows, and a widget that belongs to neither gives an empty
// tooltip.
CToolTip CRecruitView::GetToolTip(CGuiObject* widget)
{
  CToolTip tip;
  if (widget == nullptr || m_pWindow == nullptr)
    return tip;
  static char const* const LABELS[] = {"label_fire", "label_shock", "label_morale"};
  for (int label = 0; label < 3; ++label)
    if (static_cast<CGuiObject*>(m_pWindow->GetTextBox(CString(LABELS[label]))) == widget)
    {
      tip.m_Instant = Localised(LabelKey(label));
      return tip;
    }
  for (size_t i = 0; i < m_ShownTypes.size(); ++i)
  {
    TButton* banner = m_Rows[i]->GetButton(CString("build_unit_banner"));
    // Passed on so that the subclass can give a different text for a type that cannot be raised
    // now.
    bool const disabled = banner != nullptr && banner->GetState() == BUTTON_DISABLED;
    if (RowToolTip(widget, *m_Rows[i], *m_ShownTypes[i], disabled, tip))
      return tip;
  }
  return tip;
}

// ---- a queue row

CBuildQueueEntry::CBuildQueueEntry(CQRVIdler* idler, CSubUnitDefinition const* type, CQRVDate const& date, int index,
                                   CProvince* province)
  : CStandardlistboxItem(WindowIdler(idler)->GetGui(), WindowIdler(idler)->GetSet(), CString("queue_entry")),
    m_pIdler(idler), m_pType(type), m_Date(date), m_nIndex(index), m_pProvince(province)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // The glue points at this entry, so it lives and dies with it.
  m_pGlue = std::make_unique<CButtonObserverGlue<CBuildQueueEntry>>(*this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                    nullptr, &CBuildQueueEntry::Cancel, nullptr, nullptr);
  if (TButton* cancel = window->GetButton(CString("qband_regiment")))
    cancel->Attach(m_pGlue.get());
  if (CInstantTextBox* name = window->GetInstantTextBox(CString("unit_name")); name != nullptr && type != nullptr)
    name->ChangeString(type->GetName());
  if (CQRIcon* kind = window->GetIcon(CString("icon_type")); kind != nullptr && type != nullptr)
    kind->SetFrame(static_cast<int>(type->GetType()) + 1);
  // The entry at index 0 shows its completion date; the later ones show the queued text instead.
  if (CInstantTextBox* when = window->GetInstantTextBox(CString("subunit_date")))
    when->ChangeString(index == 0 ? date.GetLongQRVString() : Localised("UNIT_QUEUED"));
}

// The base class is still whole while this body runs, so the window can be asked for the button
// here.
CBuildQueueEntry::~CBuildQueueEntry()
{
  if (CFixedWindow* window = GetWindow())
    if (TButton* cancel = window->GetButton(CString("qband_regiment")); cancel != nullptr && m_pGlue != nullptr)
      cancel->Detach(m_pGlue.get());
}

// Looks the work up afresh, because the province may have changed since the entry was made.
void CBuildQueueEntry::Cancel(CGuiObject*)
{
  CCountry* player = CCurrentGameState::AccessInstance().GetPlayer().IsCountry()
                         ? CCurrentGameState::AccessInstance().GetPlayer().GetCountry()
                         : nullptr;
  if (m_pProvince == nullptr || player == nullptr)
    return;
  int count = 0;
  for (CConstruction const* work : m_pProvince->GetConstructions())
  {
    if (!IsMilitary(work))
      continue;
    // Both the place and the type must match. If the first of two works finishes before the list
    // is refilled, the entry with index 1 finds nothing at its place and posts nothing.
    if (count == m_nIndex && static_cast<CMilitaryConstruction const*>(work)->GetSubUnit() == m_pType)
    {
      Post(m_pIdler, new CCancelUnitConstructionCommand(player->GetTag(), m_pType, m_pProvince->GetID(), m_nIndex));
      return;
    }
    ++count;
  }
}
