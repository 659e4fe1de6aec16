// The setup page's start date: the bookmark rows, the date widget and the date texts. Both
// ways post the same date command; the page's date follows the game's once it has executed.
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/session/session.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetupbookmark.h"
#include "game/frontend/gamesetuptext.h"
#include "game/ingame/qrvgui.h"
#include "game/state/bookmark.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"

namespace
{
// Date arithmetic here counts in seconds, so a step of whole days is multiplied by this.
constexpr long long DAY = CQRVDate::nMySecondsInDay;
constexpr int DAYS_IN_YEAR = CQRVDate::nDaysInYear;

// A name that is unknown, or that belongs to another kind of type, gives (0, 0), so a row built
// from it still has a defined place.
CPoint<int> PositionOf(CGui& gui, char const* name)
{
  if (auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name))))
    return type->GetPosition();
  return CPoint<int>(0, 0);
}
} // namespace

// The row keeps the address of the bookmark, not a copy, so the bookmark must outlive the row.
CBookmarkEntry::CBookmarkEntry(CGui& gui, CGraphicsSet& set, CString const& layout, CBookmark const& bookmark,
                               CGameSetup* setup)
  : CStandardlistboxItem(gui, set, layout), m_Gui(gui), m_pBookmark(&bookmark),
    m_SelectGlue(*this, &CBookmarkEntry::OnSelected, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr),
    m_pSetup(setup)
{
  CFixedWindow* window = GetWindow();
  // Without a window the row has no texts and no click handler; GetButton answers null for it
  // later, so the other methods do nothing.
  if (window == nullptr)
    return;
  if (CInstantTextBox* title = window->GetInstantTextBox(CString("title")))
    title->ChangeString(bookmark.GetName());
  if (CInstantTextBox* date = window->GetInstantTextBox(CString("date")))
    date->ChangeString(bookmark.GetDate().GetLongQRVString());
  if (CButtonStandard* button = GetButton())
    button->Attach(&m_SelectGlue);
}

CBookmarkEntry::~CBookmarkEntry()
{
  // The glue is a member and dies with the row, so the button must let go of it first.
  if (CButtonStandard* button = GetButton())
    button->Detach(&m_SelectGlue);
}

// Null when the window is gone, the button is of another class or the interface no longer knows
// it, so every caller tests the result.
CButtonStandard* CBookmarkEntry::GetButton() const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return nullptr;
  auto* button = dynamic_cast<CButtonStandard*>(window->GetButton(CString("bookmark")));
  return button != nullptr && m_Gui.IsValid(button) ? button : nullptr;
}

void CBookmarkEntry::OnSelected()
{
  if (CSession* session = m_pSetup->GetSession())
    session->Post(new CSelectBookmark(*m_pBookmark));
}

void CBookmarkEntry::Disable()
{
  if (CButtonStandard* button = GetButton())
    button->SetState(BUTTON_DISABLED);
}

void CGameSetup::OnBookMarkSelected(CBookmark const& bookmark)
{
  m_SelectedBookmark = bookmark.GetName();
  CQRVDate date = bookmark.GetDate();
  // A bookmark dated outside the allowed range is posted as the nearest end of that range.
  CapDate(date);
  Post(new CSetHistoryDate(date));
  if (GetState() == LOBBY_SINGLEPLAYER)
    ShowSetupText(m_pWindow, "scenario_description", bookmark.GetText());
  // This also empties m_ShortcutTags, so it has to run before the new countries are stored there.
  KillShortcuts();
  m_ShortcutTags = bookmark.GetCountries();

  // A row centred x0 right of the screen's middle, y0 below its bottom edge.
  CGui& gui = GetFrontEnd()->GetGui();
  CPoint<int> const origin = PositionOf(gui, "shield_position");
  CPoint<int> const offset = PositionOf(gui, "shield_offset");
  CPoint<int> const screen = GetFrontEnd()->GetGraphics()->GetResolution();
  int const count = m_ShortcutTags.GetSize();
  // On a 1024 by 768 screen with origin (0, -100), offset (50, 0) and three countries, x starts at
  // 512 - 75 = 437 and y is 668; the shields stand at 437, 487 and 537.
  CPoint<int> at(origin.x + screen.x / 2 - offset.x * count / 2, origin.y + screen.y);
  for (CCountryTag const& tag : m_ShortcutTags)
  {
    CButtonStandard* shield = gui.CreateButtonStandard(CString("shield"));
    if (shield == nullptr)
      break;
    shield->Show();
    gui.MoveToFront(shield);
    shield->MoveTo(CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y)));
    // All shields share one glue, so the country's index travels on the button itself.
    shield->SetCustomValue(tag.GetIndex());
    shield->Attach(m_pShortcutGlue.get());
    shield->SetScope(CString("gamesetup"));
    m_ShortcutShields.Append(shield);
    at.x += offset.x;
    at.y += offset.y;
  }
}

void CGameSetup::KillShortcuts()
{
  CGui& gui = GetFrontEnd()->GetGui();
  // Shields the interface has already dropped are skipped, but both lists are emptied regardless,
  // so no stale pointer stays behind and a second call does nothing.
  for (CButtonStandard* shield : m_ShortcutShields)
    if (gui.IsValid(shield))
    {
      shield->Hide();
      shield->KillObject();
    }
  m_ShortcutShields.RemoveAll();
  m_ShortcutTags.RemoveAll();
}

void CGameSetup::ClearBookmark()
{
  m_SelectedBookmark = CString();
  ShowSetupText(m_pWindow, "scenario_description", CString());
  KillShortcuts();
}

// The button's place in DATE_BUTTON_NAMES decides the step: 0 to 5 are years, 6 and 7 months, 8
// and 9 days. Reordering the names changes what the buttons do. A button that is not found leaves
// the date as it was, and nothing is posted.
void CGameSetup::ChangeDate(CGuiObject* button)
{
  CQRVDate date = m_Date;
  CFixedWindow* dates = Sub("datewidget");
  int match = -1;
  for (int i = 0; i < DATE_BUTTONS && match < 0 && dates != nullptr; ++i)
    if (static_cast<CGuiObject*>(dates->GetButton(CString(DATE_BUTTON_NAMES[i]))) == button)
      match = i;
  long long const yearSteps[6] = {100, -100, 10, -10, 1, -1};
  // A year is a fixed number of days here. ChangeDateStrings divides by the same constant, so one
  // step of a year moves the shown year by exactly one. Index 3, for example, goes back ten years.
  if (match >= 0 && match < 6)
    date += yearSteps[match] * DAYS_IN_YEAR * DAY;
  else if (match == 6 || match == 7)
    date.AddMonths(match == 6 ? 1 : -1);
  else if (match == 8 || match == 9)
    date += match == 8 ? DAY : -DAY;
  if (date == m_Date)
    return;
  PlaySound(date > m_Date ? "time_forward" : "time_back");
  CapDate(date);
  // A date stepped by hand no longer matches the chosen bookmark, so the bookmark is cleared along
  // with it.
  Post(new CClearBookmark());
  Post(new CSetHistoryDate(date));
}

// Both ends of the range are allowed values; a date between them is left alone.
void CGameSetup::CapDate(CQRVDate& date) const
{
  if (date < m_MinDate)
    date = m_MinDate;
  else if (date > m_MaxDate)
    date = m_MaxDate;
}

void CGameSetup::ChangeDateStrings()
{
  int const year = static_cast<int>(m_Date.GetJulianDay() / DAYS_IN_YEAR);
  CFixedWindow* dates = Sub("datewidget");
  ShowSetupText(dates, "year", CString(std::to_string(year).c_str()));
  // The day of the month counts from 0, so 0 is shown as "1".
  ShowSetupText(dates, "daymonth",
          CString(std::to_string(m_Date.GetDayOfMonth() + 1).c_str()) + " " +
              FormatSetupText(m_Date.GetMonthString(CGregorianDate::MONTHFORMAT_FULL)));
  CText label = SetupText("WORLD_YEAR");
  label.Set(CString("YEAR"), year);
  ShowSetupText(m_pWindow, "year_label", FormatSetupText(label));
  // Update tests this flag right after calling here, so the country panel follows the new date in
  // the same pass.
  m_bRefreshPanels = true;
}

void CGameSetup::ResetDate()
{
  m_SelectedBookmark = CString();
  // The page's date is set together with the game's, so Update sees no difference afterwards and
  // does not call ChangeDateStrings for this change.
  m_Date = m_MinDate;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The history runs from the state's present date to the new one, so it must execute before
  // SetDate overwrites the starting point.
  if (CHistoryDataBase* history = CHistoryDataBase::AccessInstance())
    history->Execute(state.GetDate(), m_Date);
  state.SetDate(m_Date);
  state.RefreshKnowledge();
  GetFrontEnd()->UseFrontendMapColours();
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMapOptions(CFrontEnd::MAP_OPTIONS);
  options->SetMode(static_cast<CMapRenderingOptions::MODE>(CFrontEnd::MAP_MODE));
}

void CGameSetup::PlaySound(char const* name) const
{
  CSound* sound = CSound::AccessInstance();
  if (sound == nullptr)
    return;
  int const id = CSound::GetIdFromName(CString(name), true);
  // A sound that is still playing is not started again, so quick clicks do not restart it.
  if (!sound->IsPlaying(id))
    sound->Play(id);
}
