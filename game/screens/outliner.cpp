/*
 * Keeps a list box in step with the player's provinces and units, one block of rows per kind. Show
 * builds the rows and Initialise fills the list; after that Update compares the rows with freshly
 * collected sets, drops and adds rows, and resizes the list. The row lists own the rows while the
 * list box holds the same pointers, so a row leaves the list box before it is deleted. A kind
 * carries two flags: ChangeConfig sets only the wanted one, and the next Update acts on the
 * difference and copies it to the shown one. The open state lives in the settings list as an extra
 * mark.
 */
#include "game/screens/outliner.h"

#include <algorithm>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "game/country/country.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

namespace
{
CList<int>& SettingsList()
{
  // This is the settings' own list, not a copy, so appending or removing a kind through it changes
  // what SaveSettings later writes.
  return *CSettings::AccessInstance()->GetVisibleOutlinerTypes();
}

bool InList(CList<int> const& list, int value)
{
  return list.Contains(value);
}

// The object a row stands for, as the current sets hold it.
void const* KeyOf(COutLinerMember const& row)
{
  // Rows are matched by address alone. Both sides convert from the same pointer type, CUnit or
  // CProvince, to void; a key made from a base class pointer could differ for the same object.
  if (CUnit* unit = row.GetUnit())
    return unit;
  return row.GetProvince();
}

bool IsUnitKind(int kind)
{
  return kind == OUTLINER_ARMY || kind == OUTLINER_NAVY;
}

short HeightOf(CStandardlistboxItem* row)
{
  return row->GetSize().y;
}
} // namespace

COutLineClass::COutLineClass(COutLineClass&& other) noexcept
  : m_eKind(other.m_eKind), m_bShown(other.m_bShown), m_bWanted(other.m_bWanted), m_Rows(std::move(other.m_Rows))
{
  // The source must end without rows, because its destructor deletes whatever it still holds and
  // the rows now belong to the new object.
  other.m_Rows.clear();
}

void COutLineClass::Clear()
{
  // The member is emptied before the first delete, so code reached from a row's destructor finds
  // no half-deleted list.
  std::vector<COutLinerMember*> rows;
  rows.swap(m_Rows);
  for (COutLinerMember* row : rows)
    delete row;
}

int COutLiner::MaxListHeight(int screenHeight)
{
  // The division rounds down to whole rows: a height of 768 leaves 410, which is 25 rows or 400,
  // and less 48 gives 352. A height of 400 gives 32 less 48, or -16; Size raises such a result to
  // 0.
  return ((screenHeight - 358) / 16) * 16 - 48;
}

void COutLiner::CleanSettingsList(CList<int>& kinds)
{
  CList<int> kept;
  CString dropped;
  for (int kind : kinds)
  {
    // The first occurrence is kept and the order stays. From 3, 3, 17, 15 the list becomes 3, 15
    // and the log names 17; the repeated 3 goes without being named.
    if (kind >= 1 && kind <= OUTLINER_OPEN_MARK && !kept.Contains(kind))
      kept.Append(kind);
    else if (kind < 1 || kind > OUTLINER_OPEN_MARK)
      dropped += CString(" ") + CString(kind);
  }
  if (!dropped.IsEmpty())
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Settings: outliner kinds outside 1 .. 15 ignored:" << dropped.GetStdString() << std::endl;
  kinds = kept;
}

COutLiner::COutLiner()
  : m_pIdler(dynamic_cast<CQRVWindowIdler*>(CCurrentGameState::AccessInstance().GetGraphicsOwner())),
    m_CloseGlue(*this, &COutLiner::HideConfig, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
  // One entry per kind, made in kind order, so that a kind is its own index. This happens before
  // the early return, so the entries can be indexed even without an idler.
  m_Classes.reserve(OUTLINER_KINDS);
  for (int kind = 0; kind < OUTLINER_KINDS; ++kind)
    m_Classes.emplace_back(static_cast<EOutLinerMemberType>(kind));
  if (m_pIdler == nullptr)
    return;
  CGui& gui = m_pIdler->GetGui();
  CGraphicsSet& set = m_pIdler->GetSet();
  m_pWindow = gui.CreateFixedWindow(CString("outliner"), set);
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  if (CGraphics* graphics = m_pIdler->GetGraphics())
    m_nMaxListHeight = MaxListHeight(graphics->GetResolution().y);
  m_pConfigWindow = gui.CreateFixedWindow(CString("outliner_configuration"), set);
  if (m_pConfigWindow != nullptr)
    if (TButton* close = m_pConfigWindow->GetButton(CString("close_button")))
      close->Attach(&m_CloseGlue);
  if (CQRVGui* qrv = dynamic_cast<CQRVGui*>(&gui))
    m_pBottom = qrv->CreateIcon(CString("outliner_bottom"), set);
  if (m_pWindow != nullptr && m_pBottom != nullptr)
    m_pWindow->AttachObject(CString("bottom"), m_pBottom);

  // Naval combats are wanted unless the player unticks them.
  m_Classes[OUTLINER_NAVAL_COMBAT].m_bShown = m_Classes[OUTLINER_NAVAL_COMBAT].m_bWanted = true;
  CList<int>& settings = SettingsList();
  // The cleaning must come before the loop below, which uses the numbers as indexes into the
  // classes.
  CleanSettingsList(settings);
  bool open = false;
  for (int kind : settings)
  {
    if (kind == OUTLINER_OPEN_MARK)
      open = true;
    else
      m_Classes[static_cast<size_t>(kind)].m_bShown = m_Classes[static_cast<size_t>(kind)].m_bWanted = true;
  }
  if (CStandardlistbox* list = GetConfigList())
    for (int kind = 1; kind < OUTLINER_KINDS; ++kind)
    {
      auto* row = new CConfigMember(this, static_cast<EOutLinerMemberType>(kind), InList(settings, kind));
      m_ConfigRows.push_back(row);
      list->Add(row, true);
    }
  if (m_pConfigWindow != nullptr)
    m_pConfigWindow->Hide();
  // Opening comes last because Show builds rows from the shown flags and sizes the list with the
  // height allowance, both set above.
  if (open)
    Show();
}

// Unlike Hide, this leaves the open mark in the settings, so a panel that was open when destroyed
// opens again with the next one built from them.
COutLiner::~COutLiner()
{
  // The list box would delete what it holds: the rows are the row lists'.
  if (CStandardlistbox* list = GetList())
    list->RemoveAll();
  for (COutLineClass& rows : m_Classes)
    rows.Clear();
  if (m_pIdler == nullptr)
    return;
  CGui& gui = m_pIdler->GetGui();
  // The interface owns the windows and may have dropped them already, so the pointer is checked
  // with the interface before it is used.
  if (m_pConfigWindow != nullptr && gui.IsValid(m_pConfigWindow))
  {
    if (TButton* close = m_pConfigWindow->GetButton(CString("close_button")))
      close->Detach(&m_CloseGlue);
    m_pConfigWindow->KillWindow();
  }
  if (m_pWindow != nullptr && gui.IsValid(m_pWindow))
    m_pWindow->KillWindow();
}

CStandardlistbox* COutLiner::GetList() const
{
  // The list is looked up on each call and not kept, and null comes back once the interface no
  // longer knows the window. Callers have to check for that.
  if (m_pWindow == nullptr || m_pIdler == nullptr || !m_pIdler->GetGui().IsValid(m_pWindow))
    return nullptr;
  return m_pWindow->GetListbox(CString("outliner_list"));
}

CStandardlistbox* COutLiner::GetConfigList() const
{
  if (m_pConfigWindow == nullptr || m_pIdler == nullptr || !m_pIdler->GetGui().IsValid(m_pConfigWindow))
    return nullptr;
  return m_pConfigWindow->GetListbox(CString("outliner_configuration_list"));
}

bool COutLiner::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void COutLiner::ShowConfig()
{
  if (m_pConfigWindow != nullptr)
  {
    m_pConfigWindow->Show();
    m_pConfigWindow->MoveToFront();
  }
}

void COutLiner::HideConfig()
{
  if (m_pConfigWindow != nullptr)
    m_pConfigWindow->Hide();
  // A failed write is only logged and no exception reaches the button that called this. The ticks
  // stay in force for the running game.
  try
  {
    CSettings::AccessInstance()->SaveSettings();
  }
  catch (...)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Settings: the outliner's kinds were not written."
                                                        << std::endl;
  }
}

void COutLiner::ChangeConfig(EOutLinerMemberType kind, bool wanted)
{
  // Entry 0 holds the titles and cannot be switched, and the open mark is no kind of its own, so
  // both are turned away.
  if (kind > OUTLINER_TITLE && kind < OUTLINER_KINDS)
    m_Classes[static_cast<size_t>(kind)].m_bWanted = wanted;
}

void COutLiner::CollectSets(SOutlinerSets& sets) const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Without a player country the sets stay empty. The next Update then finds no object for any row
  // and removes them all.
  if (!state.GetPlayer().IsCountry())
    return;
  if (CCountry* country = state.GetPlayer().GetCountry())
    CollectOutlinerSets(*country, sets);
}

std::vector<COutLinerMember*> COutLiner::MakeRows(EOutLinerMemberType kind, SOutlinerSets const& sets,
                                                  std::vector<void const*> const& seen)
{
  std::vector<COutLinerMember*> made;
  auto make = [&](CProvince* province, CUnit* unit) {
    void const* key = unit != nullptr ? static_cast<void const*>(unit) : province;
    // Objects that already have a row are skipped. Show passes an empty list and so gets a row for
    // every object that CreateOutlinerRow accepts.
    if (std::find(seen.begin(), seen.end(), key) != seen.end())
      return;
    if (COutLinerMember* row = CreateOutlinerRow(kind, province, unit))
    {
      // The row list takes ownership at once; the returned vector only tells the caller which rows
      // still have to be placed in the list box.
      m_Classes[kind].m_Rows.push_back(row);
      made.push_back(row);
    }
  };
  if (IsUnitKind(kind))
    for (CUnit* unit : sets.units[kind])
      make(nullptr, unit);
  else
    for (CProvince* province : sets.provinces[kind])
      make(province, nullptr);
  return made;
}

void COutLiner::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  CList<int>& settings = SettingsList();
  // The mark may be present already, as when the constructor reopens the panel, and must not be
  // entered twice.
  if (!settings.Contains(OUTLINER_OPEN_MARK))
    settings.Append(OUTLINER_OPEN_MARK);
  // A title is made for every kind, ticked or not, because Update may need one as soon as a kind
  // gains its first row. Until then it stays out of the list box.
  for (int kind = 1; kind < OUTLINER_KINDS; ++kind)
    m_Classes[OUTLINER_TITLE].m_Rows.push_back(new CTitleMember(static_cast<EOutLinerMemberType>(kind)));
  SOutlinerSets sets;
  CollectSets(sets);
  std::vector<void const*> const none;
  for (int kind = 1; kind < OUTLINER_KINDS; ++kind)
    if (m_Classes[static_cast<size_t>(kind)].m_bShown)
      MakeRows(static_cast<EOutLinerMemberType>(kind), sets, none);
  Initialise();
}

void COutLiner::Initialise()
{
  CStandardlistbox* list = GetList();
  if (list == nullptr)
    return;
  list->RemoveAll();
  int total = 0;
  for (int kind = 1; kind < OUTLINER_KINDS; ++kind)
  {
    COutLineClass const& rows = m_Classes[static_cast<size_t>(kind)];
    // A kind without rows gets no title either.
    if (!rows.m_bShown || rows.m_Rows.empty())
      continue;
    if (CTitleMember* title = FindTitle(static_cast<EOutLinerMemberType>(kind)))
    {
      list->Add(title, false);
      total += HeightOf(title);
    }
    for (COutLinerMember* row : rows.m_Rows)
    {
      list->Add(row, false);
      total += HeightOf(row);
    }
  }
  // The size is forced because the list was refilled: even at an unchanged height the new rows
  // have to be laid out.
  Size(total, true);
  m_nRowsSized = list->GetOptions().GetSize();
  list->UpdateGraphics();
}

void COutLiner::Hide()
{
  SettingsList().Remove(OUTLINER_OPEN_MARK);
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  // The list box has to let go of the rows before they are deleted below. That loop includes entry
  // 0, so the titles go too and Show makes new ones.
  if (CStandardlistbox* list = GetList())
    list->RemoveAll();
  for (COutLineClass& rows : m_Classes)
    rows.Clear();
}

CTitleMember* COutLiner::FindTitle(EOutLinerMemberType kind) const
{
  for (COutLinerMember* row : m_Classes[OUTLINER_TITLE].m_Rows)
    if (auto* title = dynamic_cast<CTitleMember*>(row); title != nullptr && title->GetMemberType() == kind)
      return title;
  return nullptr;
}

void COutLiner::Update()
{
  if (!IsShown())
    return;
  CStandardlistbox* list = GetList();
  if (list == nullptr)
    return;
  SOutlinerSets sets;
  CollectSets(sets);
  bool changed = false;
  for (int k = 1; k < OUTLINER_KINDS; ++k)
  {
    auto const kind = static_cast<EOutLinerMemberType>(k);
    COutLineClass& rows = m_Classes[static_cast<size_t>(k)];
    // Stays empty for a kind that was not shown, so a newly ticked kind gets rows for its whole
    // set.
    std::vector<void const*> seen;
    if (rows.m_bShown)
    {
      std::vector<void const*> current;
      if (IsUnitKind(k))
        current.assign(sets.units[k].begin(), sets.units[k].end());
      else
        current.assign(sets.provinces[k].begin(), sets.provinces[k].end());
      // The sets are sorted once, so that matching stays cheap for large countries.
      std::vector<void const*> sorted = current;
      std::sort(sorted.begin(), sorted.end());
      std::vector<COutLinerMember*> kept;
      for (COutLinerMember* row : rows.m_Rows)
      {
        void const* key = KeyOf(*row);
        // An unticked kind keeps nothing, so all its rows go in this pass. A null key means the
        // row has lost its object.
        bool const stays = rows.m_bWanted && key != nullptr && std::binary_search(sorted.begin(), sorted.end(), key);
        if (stays)
        {
          // The refresh can cost the row its object. Such a row is still kept for this pass, and
          // the next one finds its key null and deletes it.
          row->Update();
          // A unit that went during the refresh is not seen.
          if (void const* after = KeyOf(*row); after != nullptr)
            seen.push_back(after);
          kept.push_back(row);
        }
        else
        {
          // The row leaves the list box first, as the pointer is dead after the delete.
          list->Remove(row, false);
          delete row;
          changed = true;
        }
      }
      rows.m_Rows.swap(kept);
      // The title is only taken out of the list box, not deleted; it stays among the titles for
      // the next time the kind has rows.
      if (rows.m_Rows.empty() || !rows.m_bWanted)
        if (CTitleMember* title = FindTitle(kind); title != nullptr && list->GetOptions().Contains(title))
        {
          title->Hide();
          list->Remove(title, true);
        }
    }
    if (rows.m_bWanted)
    {
      std::sort(seen.begin(), seen.end());
      // MakeRows has already added these to the row list, so InsertNew only has to place them in
      // the list box.
      std::vector<COutLinerMember*> const made = MakeRows(kind, sets, seen);
      InsertNew(kind, made);
      changed = true;
    }
    rows.m_bShown = rows.m_bWanted;
  }
  // Setting the size (for a new height, or new rows to scroll over) lays the rows out already.
  int const count = list->GetOptions().GetSize();
  // The size is forced when the number of rows differs from the last sizing, even if the height
  // stays at its limit.
  bool const resized = Size(list->GetSize().y, count != m_nRowsSized);
  m_nRowsSized = count;
  if (!resized && changed)
    list->UpdateGraphics();
}

int COutLiner::InsertNew(EOutLinerMemberType kind, std::vector<COutLinerMember*> const& rows)
{
  CStandardlistbox* list = GetList();
  if (rows.empty() || list == nullptr)
    return 0;
  CTitleMember* title = FindTitle(kind);
  int added = 0;
  auto append = [&](CStandardlistboxItem* row) {
    list->Add(row, false);
    added += HeightOf(row);
  };
  if (list->GetOptions().IsEmpty())
  {
    if (title != nullptr)
      append(title);
    for (COutLinerMember* row : rows)
      append(row);
    return added;
  }
  bool titleFound = false;
  // The flag and the iterator answer different questions: a block at the very end of the list
  // gives an invalid iterator but a found title, and then the rows are appended without a second
  // title.
  CList<CStandardlistboxItem*>::Iterator const next = FindNextAfter(kind, titleFound);
  if (next.IsValid())
  {
    for (COutLinerMember* row : rows)
    {
      // Each row goes directly before the same following row, so the new ones keep their order at
      // the end of their block.
      list->InsertBefore(row, next, false);
      added += HeightOf(row);
    }
    return added;
  }
  if (title != nullptr && !titleFound)
    append(title);
  for (COutLinerMember* row : rows)
    append(row);
  return added;
}

CList<CStandardlistboxItem*>::Iterator COutLiner::FindNextAfter(EOutLinerMemberType kind, bool& titleFound)
{
  CStandardlistbox* list = GetList();
  if (list == nullptr)
    return CList<CStandardlistboxItem*>::Iterator();
  bool inBlock = false;
  for (auto it = list->GetOptions().GetHead(); it.IsValid(); ++it)
  {
    auto* row = dynamic_cast<COutLinerMember*>(*it);
    if (row == nullptr)
      continue;
    if (row->GetType() == OUTLINER_TITLE && static_cast<CTitleMember*>(row)->GetMemberType() == kind)
      titleFound = true;
    // A title row has the title type and not its kind's, so the block begins at its first real
    // row. The first row of another type after that is the place to insert.
    if (row->GetType() == kind)
      inBlock = true;
    else if (inBlock)
      return it;
  }
  return CList<CStandardlistboxItem*>::Iterator();
}

bool COutLiner::Size(int total, bool force)
{
  CStandardlistbox* list = GetList();
  if (list == nullptr)
    return false;
  // A screen too low for the allowance leaves no list at all.
  int const height = std::max(total < m_nMaxListHeight ? total : m_nMaxListHeight, 0);
  // The bottom piece is placed before the early return, so it follows the list even when the size
  // is left alone. With the list at 30 and a height of 320 it stands at 350.
  if (m_pBottom != nullptr)
    m_pBottom->MoveTo(CVector2<short>(0, static_cast<short>(height + list->GetPosition().y)));
  CVector2<short> const area = list->GetAreaSize();
  if (area.y == height && !force)
    return false;
  list->SetSize(CVector2<short>(area.x, static_cast<short>(height)));
  return true;
}

CToolTip COutLiner::GetTooltip(CGuiObject* object) const
{
  CToolTip tip;
  CStandardlistbox* list = GetList();
  if (list == nullptr || object == nullptr)
    return tip;
  // Rows that are not outliner members are passed over, and if several rows claimed the widget the
  // last one would give the tip.
  for (CStandardlistboxItem* item : list->GetOptions())
    if (auto* row = dynamic_cast<COutLinerMember*>(item); row != nullptr && row->HasGuiObject(object))
      tip = row->GetTooltip(object);
  return tip;
}
