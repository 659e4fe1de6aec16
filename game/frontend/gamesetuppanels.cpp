// The setup page's frame: it follows the game's date, refreshes the chosen country's panel
// (name, government, ruler, ratings, religion, subject status, the shields of its enemies and
// allies), enables the start button and launches once the start command has executed.
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/positiontype.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetupbookmark.h"
#include "engine/gui/standardlistbox.h"
#include "game/frontend/gamesetuptext.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/bookmark.h"
#include "game/state/gamestate.h"

namespace
{
// A row of shields shrinks until it fits this wide.
constexpr int SHIELD_ROW_WIDTH = 256;
// The difficulty bar's frames run 0 to 100 over the ratings 0 to 6.
constexpr int DIFFICULTY_FRAMES = 100, DIFFICULTY_RATINGS = 6;

// Null stands both for an unknown name and for a type of another kind; PlaceShieldRow treats the
// two alike.
CPositionType* PositionType(CGui& gui, char const* name)
{
  return dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
}

void HideWidget(CGuiObject* object)
{
  if (object != nullptr)
    object->Hide();
}
} // namespace

// Gives the x of each shield in a row centred on the given point. A count of 0 gives an empty row.
std::vector<int> CGameSetup::ShieldRow(int centre, int step, int count)
{
  std::vector<int> xs;
  // The loop below divides by the step, so zero must not get that far.
  if (step < 1)
    return xs;
  // The step is halved until the count fits: with step 40 and ten shields, 256 / 40 = 6 is too
  // few, and 256 / 20 = 12 is enough. The row then starts 100 left of the centre. The step stops
  // at 1, so more than 256 shields would still run wider than the limit.
  while (step > 1 && SHIELD_ROW_WIDTH / step < count)
    step /= 2;
  int x = centre - step * count / 2;
  for (int i = 0; i < count; ++i, x += step)
    xs.push_back(x);
  return xs;
}

void CGameSetup::Update()
{
  KeepLobbyAlive();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (state.GetDate() != m_Date)
  {
    // ChangeDateStrings formats m_Date, so the new date is stored first. That call also raises
    // m_bRefreshPanels, which is why this block stands before the test of the flag.
    m_Date = state.GetDate();
    ChangeDateStrings();
  }
  // The humans' flag is read (and reset) only when the date has not asked for a refresh.
  if (m_bRefreshPanels || state.HasHumansChanged())
  {
    // Lowered before the refresh, so a request raised during it is kept for the next pass.
    m_bRefreshPanels = false;
    RefreshPanels();
  }
  UpdateSaveTransfer();
  CSession* session = GetSession();
  bool const server = session != nullptr && session->IsHost();
  if (m_pWindow != nullptr)
    if (TButton* play = m_pWindow->GetButton(CString("play_button")))
    {
      // The button is for the host alone, and only while the game can start. This is checked again
      // on each pass, because either condition may change while the page is shown.
      if (CanStart() && server)
      {
        if (play->GetState() == BUTTON_DISABLED)
          play->Enable();
      }
      else
        play->Disable();
    }
  Report();
  ReportNetwork();
  // The host is not singled out here, so clients launch by the same test. CanStart is asked again,
  // so a start that is no longer possible does not launch.
  if (GetFrontEnd()->ReadyForGameStart() && CanStart())
    LaunchGame();
}

void CGameSetup::Report()
{
  // "setup: ..." lines on stdout for the window tests: the date and the country as they change.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CString const date = state.GetDate().GetQrvString();
  if (date != m_ReportedDate)
    std::printf("setup: date %s\n", date.GetCharPtr());
  m_ReportedDate = date;
  // An empty list has no head to read, so a default tag stands for no country. With several humans
  // the first one is reported.
  CCountryTag const country = state.GetHumans().IsEmpty() ? CCountryTag() : state.GetHumans().GetHeadData().GetCountry();
  if (country != m_ReportedCountry)
    std::printf("setup: country %s\n", country.GetTag());
  m_ReportedCountry = country;
  // Where the page's buttons stand, each once: "setup: widget NAME X Y W H".
  auto widget = [this](std::string const& name, TButton* object) {
    // A hidden button is not recorded, so it is still reported when it first becomes visible.
    if (object == nullptr || !object->IsVisible())
      return;
    CVector2<short> const at = object->GetPositionAtScreen();
    CVector2<short> const size = object->GetSize();
    std::string const line = "setup: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                             std::to_string(size.x) + " " + std::to_string(size.y);
    // The whole line is the key, position and size included, so a button that moves or changes
    // size is reported again at its new place.
    if (m_ReportedWidgets.insert(line).second)
      std::printf("%s\n", line.c_str());
  };
  if (m_pWindow != nullptr && m_pWindow->IsVisible())
  {
    for (char const* name : {"play_button", "back_button", "newgame_tab"})
      widget(name, m_pWindow->GetButton(CString(name)));
    if (CFixedWindow* dates = Sub("datewidget"))
      for (char const* name : DATE_BUTTON_NAMES)
        widget(name, dates->GetButton(CString(name)));
    if (CFixedWindow* panel = Sub("singleplayer"))
      widget("player_shield", panel->GetButton(CString("player_shield")));
    if (CFixedWindow* bookmarks = Sub("bookmarks"))
      if (CStandardlistbox* list = bookmarks->GetListbox(CString("bookmarks_list")))
        for (CStandardlistboxItem* row : list->GetItems())
          if (auto* entry = dynamic_cast<CBookmarkEntry*>(row))
            widget("bookmark_" + entry->GetBookmark().GetNameKey().GetStdString(), entry->GetButton());
    auto tag = m_ShortcutTags.GetHead();
    // Both lists were filled in the same order, so they are walked side by side. There may be
    // fewer shields than tags if creating one failed, and the walk ends with the shorter list.
    for (auto it = m_ShortcutShields.GetHead(); it.IsValid() && tag.IsValid(); ++it, ++tag)
      widget(std::string("shield_") + (*tag).GetTag(), *it);
  }
  std::fflush(stdout);
}

void CGameSetup::KillCountryShields()
{
  // The lists are reached by address so that emptying them acts on the members themselves. They
  // are emptied even when the icons are already gone, so no dead pointer is met on the next call.
  for (auto* list : {&m_EnemyShields, &m_AllyShields})
  {
    // Widgets the interface has already let go (a cleared interface) are not touched.
    for (CQRIcon* icon : *list)
      if (GetFrontEnd()->GetGui().IsValid(icon))
      {
        icon->Hide();
        icon->KillObject();
      }
    list->RemoveAll();
  }
}

void CGameSetup::RefreshPanels()
{
  bool const alone = GetState() == LOBBY_SINGLEPLAYER;
  if (!alone)
  {
    ShowSub("singleplayer", false);
    ShowSub("no_player", false);
  }
  else
  {
    ShowSub("multiplayer", false);
    if (m_pWindow != nullptr)
      HideWidget(m_pWindow->GetEditBox(CString("lobby_chat_edit")));
    // The placeholder is the starting point, and ShowCountry swaps it for the panel when a human
    // has a valid country. With no humans it stays; with several, the last one is what remains
    // shown.
    ShowSub("no_player", true);
    ShowSub("singleplayer", false);
    for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
      ShowCountry(human.GetCountry());
  }
  if (m_pWindow != nullptr)
    m_pWindow->SetScope(CString("gamesetup"));
}

void CGameSetup::ShowCountry(CCountryTag const& tag)
{
  CFixedWindow* panel = Sub("singleplayer");
  // A tag that names no country and a country the game does not have both end as null and take the
  // blank panel below.
  CCountry* country = tag.IsCountry() ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    ShowSub("singleplayer", false);
    ShowSub("no_player", true);
    for (char const* name : {"selected_nation_label", "selected_fog", "selected_ruler", "selected_nation_status_label"})
      ShowSetupText(panel, name, CString());
    for (char const* name : {"military_value", "economy_value", "diplomacy_value", "religion_icon"})
      SetIconFrame(panel, name, 1);
    // The middle of the bar's 0 to 100 frames, so an empty panel leans neither way.
    SetIconFrame(panel, "difficultybar", 50);
    KillCountryShields();
    return;
  }
  if (panel != nullptr)
    if (TButton* shield = panel->GetButton(CString("player_shield")))
      shield->SetCustomValue(tag.GetIndex());
  ShowSetupText(panel, "selected_nation_label", tag.GetName());
  ShowSetupText(panel, "selected_fog", country->GetGovernment() != nullptr ? country->GetGovernment()->GetName() : CString());
  SetIconFrame(panel, "military_value", country->GetMilitaryRating());
  SetIconFrame(panel, "economy_value", country->GetEconomyRating());
  SetIconFrame(panel, "diplomacy_value", country->GetDiplomacyRating());
  // Multiplying first keeps the integer division from losing the rating: 4 gives 400 / 6 = 66,
  // whereas 4 / 6 would already be 0.
  SetIconFrame(panel, "difficultybar", country->GetDifficultyRating() * DIFFICULTY_FRAMES / DIFFICULTY_RATINGS);
  SetIconFrame(panel, "religion_icon", country->GetReligion() != nullptr ? country->GetReligion()->GetIndex() : 0);

  m_EnemyTags.RemoveAll();
  m_AllyTags.RemoveAll();
  // The old icons go before new ones are made; PlaceShieldRow only appends, so they would
  // otherwise pile up with every refresh.
  KillCountryShields();
  CCountryTag lord, overlord;
  // One pass sorts the relations, and a single status may count in several ways, for instance as
  // an ally and as the overlord.
  for (CDiplomacyStatus const* status : country->GetDiplomacy())
  {
    if (status == nullptr)
      continue;
    if (status->GetWar() != nullptr)
      m_EnemyTags.Append(status->GetTarget());
    if (status->HasAlliance())
      m_AllyTags.Append(status->GetTarget());
    if (status->IsLesserInUnion())
      lord = status->GetTarget();
    if (status->IsLesserInVassal())
      overlord = status->GetTarget();
  }
  auto subject = [](char const* key, CCountryTag const& over) {
    CText text = SetupText(key);
    text.Set(CString("LORD"), over.GetName());
    return FormatSetupText(text);
  };
  // A country that is both a vassal and the lesser partner of a union is described as a vassal.
  ShowSetupText(panel, "selected_nation_status_label",
          overlord.IsCountry() ? subject("VASSAL_SUBJECT", overlord)
          : lord.IsCountry()   ? subject("UNION_SUBJECT", lord)
                               : SetupString("INDEPENDANT"));
  // The lesser partner of a union is shown with its senior partner's monarch. A vassal keeps its
  // own ruler here, although the status label names its overlord.
  CCountryTag const ruled = lord.IsCountry() ? lord : tag;
  CCountry* ruling = ruled.IsCountry() ? CCurrentGameState::AccessInstance().GetCountry(ruled) : nullptr;
  CText ruler = SetupText("SELECTED_RULER");
  // The dashes stand in when the country or its monarch cannot be found.
  ruler.Set(CString("KING"), ruling != nullptr && ruling->GetCurrentMonarch() != nullptr
                                 ? ruling->GetCurrentMonarch()->GetName()
                                 : CString("--"));
  ShowSetupText(panel, "selected_ruler", FormatSetupText(ruler));

  PlaceShieldRow("warshield_position", m_EnemyTags, m_EnemyShields);
  PlaceShieldRow("alliesshield_position", m_AllyTags, m_AllyShields);
  ShowSetupText(panel, "wars_label", SetupString(m_EnemyTags.IsEmpty() ? "ATPEACE" : "ATWAR"));
  ShowSetupText(panel, "allies_label", SetupString(m_AllyTags.IsEmpty() ? "NOALLIES" : "ALLIES"));
  // The panel is brought up after all its parts are set, so it does not appear with the previous
  // country's values.
  ShowSub("singleplayer", true);
  ShowSub("no_player", false);
}

void CGameSetup::PlaceShieldRow(char const* position, CList<CCountryTag> const& tags, CList<CQRIcon*>& shields)
{
  if (tags.IsEmpty())
    return;
  CGui& gui = GetFrontEnd()->GetGui();
  CPositionType const* at = PositionType(gui, position);
  // Both rows take their spacing from this one type; only the position differs between enemies and
  // allies.
  CPositionType const* offset = PositionType(gui, "warshield_offset");
  if (at == nullptr || offset == nullptr || offset->GetPosition().x < 1)
  {
    // Without a step the row has no width to divide: no shields.
    static bool s_bReported = false;
    // The flag is shared by both rows, so the error is logged once per run, whichever row meets it
    // first.
    if (!s_bReported)
      Log(__FILE__, __LINE__, LOG_ERROR) << "The setup page's shield rows need \"" << position
                                         << "\" and a \"warshield_offset\" with an x of 1 or more" << std::endl;
    s_bReported = true;
    return;
  }
  int const width = GetFrontEnd()->GetGraphics()->GetResolution().x;
  // The position's x counts from the right edge of the screen: -200 on a width of 1024 centres the
  // row at 824. Three shields with a step of 40 then stand at 764, 804 and 844.
  std::vector<int> const xs = ShieldRow(at->GetPosition().x + width, offset->GetPosition().x, tags.GetSize());
  size_t n = 0;
  for (CCountryTag const& tag : tags)
  {
    CQRIcon* icon = gui.CreateIcon(CString("war_shield"), GetFrontEnd()->GetSet());
    if (icon == nullptr)
      return;
    icon->Show();
    icon->SetCustomValue(tag.GetIndex());
    // The step was checked above, so there is one x for every tag and the index stays in range.
    // Unlike x, the y is used as given, from the top of the screen.
    icon->MoveTo(CPoint<int>(xs[n++], at->GetPosition().y));
    // Recorded so that KillCountryShields can remove it, including when a later icon fails and the
    // row is cut short.
    shields.Append(icon);
    icon->SetScope(CString("gamesetup"));
  }
}
