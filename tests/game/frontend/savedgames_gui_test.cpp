// The setup page's saved games alone, and the online lobby's game list, on the front end over
// a window of its own: the saved-game tab lists the folder's saves in one order, a good save
// loads and chooses its player's country, a damaged one says so, leaves the generator forbidden
// and the start date's game behind; a transfer under way holds the start and the new-game tab;
// the game list shows only open games of a reply, as given, and hands the lobby page a copy.
#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/frame/userinfo.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/checkbox.h"
#include "engine/session/session.h"
#include "game/country/countrydatabase.h"
#include "game/frontend/gamelist.h"
#include "game/frontend/savegameitem.h"
#include "tests/game/frontend/frontendwindow.h"

namespace
{
// A lobby game as a listing brings it: announced by the creator, dated, with the status given.
CGameInfo Game(char const* name, char const* creator, int status)
{
  // With a join password, so that a join keeps the page's copy for the password window instead of
  // connecting at once.
  CGameInfo game(CGameInfo::TYPE_ANNOUNCED, 0, 0, CString(name), CString(creator), false, CString("pw"),
                 CMetaserverDate(2008, 3, 5, 7, 4));
  game.SetStatus(static_cast<CGameInfo::GAMESTATUS>(status));
  return game;
}

class SavedGames : public FrontEnd
{
protected:
  void SetUp() override
  {
    FrontEnd::SetUp();
    setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
    ASSERT_NE(setup, nullptr);
    // The sample's two saves, a note and a folder named like a save.
    fs::path const source = fs::path(PROJECT_SOURCE_DIR) / "data" / "save games";
    fs::remove_all(Folder());
    fs::create_directories(Folder() / "folder.qrv");
    for (char const* name : {"b.qrv", "A.qrv", "notes.txt"})
      fs::copy_file(source / name, Folder() / name);
    Menu().SinglePlayer();
    Frames();
  }
  void TearDown() override
  {
    fs::remove_all(Folder());
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data" / "save games", Folder(), fs::copy_options::recursive);
    FrontEnd::TearDown();
  }
  static fs::path Folder() { return sFolder / "data" / "save games"; }
  void Frames(int count = 3)
  {
    for (int i = 0; i < count; ++i)
    {
      sApplication->Update();
      setup->Update();
    }
  }
  std::vector<CSavegameItem*> Rows() const
  {
    std::vector<CSavegameItem*> rows;
    CStandardlistbox* list = setup->GetWindow()->GetSubWindow(CString("save_games"))->GetListbox(CString("save_games_list"));
    for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it)
      rows.push_back(dynamic_cast<CSavegameItem*>(*it));
    return rows;
  }
  // Ticks the row's box as a click does, and runs what it posted; the page's messages.
  std::string Choose(CSavegameItem* row)
  {
    testing::internal::CaptureStdout();
    CCheckBox* box = row->GetCheckBox();
    box->SetDownWithoutNotify();
    setup->SaveSelected(box);
    Frames();
    return testing::internal::GetCapturedStdout();
  }
  static CCountryTag Player()
  {
    CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
    return humans.IsEmpty() ? CCountryTag() : humans.GetHeadData().GetCountry();
  }

  CGameSetup* setup = nullptr;
};

TEST_F(SavedGames, TheTabListsTheFoldersSavesByNameIgnoringCaseWithTheirDatesAndCountries)
{
  setup->ViewSave();
  CFixedWindow* window = setup->GetWindow();
  EXPECT_TRUE(window->GetSubWindow(CString("save_games"))->IsVisible());
  EXPECT_FALSE(window->GetSubWindow(CString("bookmarks"))->IsVisible());
  EXPECT_FALSE(window->GetSubWindow(CString("datewidget"))->IsVisible());
  EXPECT_EQ(window->GetButton(CString("savedgame_tab"))->GetFrame(), 2);
  std::vector<CSavegameItem*> const rows = Rows();
  ASSERT_EQ(rows.size(), 2u) << "no note, no folder";
  EXPECT_EQ(rows[0]->GetFileName(), CString("A.qrv"));
  EXPECT_EQ(rows[1]->GetFileName(), CString("b.qrv"));
  EXPECT_EQ(rows[0]->GetWindow()->GetInstantTextBox(CString("title"))->GetString(), CString("A"));
  EXPECT_EQ(rows[1]->GetWindow()->GetInstantTextBox(CString("title"))->GetString(), CString("b"));
  EXPECT_EQ(rows[0]->GetSaveDate().GetQrvString(), CString("1453.6.2"));
  EXPECT_EQ(rows[0]->GetWindow()->GetInstantTextBox(CString("date"))->GetString(),
            rows[0]->GetSaveDate().GetLongQRVString());
  EXPECT_EQ(rows[0]->GetTag().GetString(), CString("OSS"));
  EXPECT_EQ(rows[0]->GetWindow()->GetButton(CString("shield"))->GetCustomValue(), rows[0]->GetTag().GetIndex());
  EXPECT_FALSE(rows[1]->GetTag().IsCountry()) << "b's player is no country";
  EXPECT_EQ(CSavegameItem::Title(CString("x.qrv.qrv")), CString("x"));
  EXPECT_EQ(CSavegameItem::Title(CString("plain")), CString("plain"));
}

TEST_F(SavedGames, AGoodSaveLoadsAndChoosesItsCountryADamagedOneSaysSoAndTheGameGoesOn)
{
  // A save whose army is a number: it cannot be read whole.
  std::ifstream in(fs::path(PROJECT_SOURCE_DIR) / "data" / "save games" / "forces.qrv", std::ios::binary);
  std::string broken((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t const army = broken.find("army={");
  ASSERT_NE(army, std::string::npos);
  broken.replace(army, 6, "army=5 x={");
  std::ofstream(Folder() / "broken.qrv", std::ios::binary) << broken;
  setup->ViewSave();
  std::vector<CSavegameItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();

  std::string const good = Choose(rows[0]);
  EXPECT_NE(good.find("setup: message SAVE_LOADED"), std::string::npos) << good;
  EXPECT_TRUE(state.IsSaveGame());
  EXPECT_EQ(setup->GetSaveName(), CString("A.qrv"));
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1453.6.2"));
  EXPECT_EQ(Player().GetString(), CString("OSS")) << "the save's country is the player's";
  EXPECT_TRUE(CRandom::IsForbidden());
  EXPECT_TRUE(rows[0]->IsChosen());

  std::string const bad = Choose(rows[2]);
  EXPECT_NE(bad.find("setup: message LOAD_GAME_FAILED"), std::string::npos) << bad;
  EXPECT_EQ(bad.find("SAVE_LOADED"), std::string::npos) << bad;
  EXPECT_TRUE(CRandom::IsForbidden()) << "a failed load forbids the draws again";
  EXPECT_FALSE(state.IsSaveGame()) << "the half-read game is replaced by the start date's";
  EXPECT_EQ(state.GetDate().GetQrvString(), CString(CQRVApplication::START_DATE));
  EXPECT_FALSE(rows[0]->IsChosen());
  EXPECT_FALSE(rows[0]->GetCheckBox()->IsDown()) << "only the new row's box stays down";
  // The page and the game run on.
  Frames(5);
  frontEnd->Idle();
  EXPECT_TRUE(setup->IsShown());
}

TEST_F(SavedGames, WhileASaveIsOnItsWayTheStartAndTheNewGameTabWait)
{
  setup->ViewSave();
  setup->NotifyLoadStart();
  EXPECT_TRUE(setup->IsTransferring());
  EXPECT_FALSE(setup->CanStart());
  setup->ViewCalender();
  EXPECT_FALSE(setup->GetWindow()->GetSubWindow(CString("bookmarks"))->IsVisible()) << "the tab does nothing";
  EXPECT_EQ(setup->GetWindow()->GetButton(CString("savedgame_tab"))->GetFrame(), 2);
  // Choosing another save waits too.
  std::vector<CSavegameItem*> const rows = Rows();
  ASSERT_FALSE(rows.empty());
  std::string const shown = Choose(rows[0]);
  EXPECT_EQ(shown.find("SAVE_LOADED"), std::string::npos) << shown;
  EXPECT_FALSE(CCurrentGameState::AccessInstance().IsSaveGame());
}

class GameList : public FrontEnd
{
protected:
  void SetUp() override
  {
    FrontEnd::SetUp();
    lobby = dynamic_cast<CMetaserverInterface*>(frontEnd->GetPage(CFrontEndView::VIEW_METASERVER));
    ASSERT_NE(lobby, nullptr);
  }
  std::unique_ptr<CGameList> Make(bool offline)
  {
    return std::make_unique<CGameList>(lobby, sApplication->GetSession(), *sGraphics, *sGui, frontEnd->GetSet(), user,
                                       offline);
  }
  // Hands the list a reply of records made here, which stay here.
  void Reply(CGameList& list, std::vector<CGameInfo> const& games)
  {
    std::vector<std::unique_ptr<CGameInfo>> owned;
    CArray<CGameInfo*> reply;
    for (CGameInfo const& game : games)
    {
      owned.push_back(std::make_unique<CGameInfo>(game));
      reply.Add(owned.back().get());
    }
    list.OnGameListReceived(reply);
  }
  static std::vector<std::string> Names(CGameList const& list)
  {
    std::vector<std::string> names;
    for (auto it = list.GetListbox()->GetItems().GetHead(); it.IsValid(); ++it)
    {
      auto* row = dynamic_cast<CGameSelectionOption*>(*it);
      names.push_back(row->GetWindow()->GetInstantTextBox(CString("button_text"))->GetString().GetStdString());
      EXPECT_EQ(row->GetCheckBox()->GetText().GetStdString(), names.back());
    }
    return names;
  }
  static CGameSelectionOption* Row(CGameList const& list, int index)
  {
    auto it = list.GetListbox()->GetItems().GetHead();
    for (int i = 0; i < index && it.IsValid(); ++i)
      ++it;
    return it.IsValid() ? dynamic_cast<CGameSelectionOption*>(*it) : nullptr;
  }
  static CString Info(CGameList const& list)
  {
    return list.GetInfoWindow()->GetInstantTextBox(CString("GameInfoBox"))->GetString();
  }

  CMetaserverInterface* lobby = nullptr;
  CUserInfo user{CString("me"), CString("secret"), 7};
};

TEST_F(GameList, OnlyOpenGamesAreListedInReplyOrderWithTheirNamesAsGiven)
{
  std::unique_ptr<CGameList> list = Make(false);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(METASERVER_GAMEHANDLER), list.get());
  CString const empty = Info(*list);
  std::vector<CGameInfo> games;
  for (int status = 0; status <= 5; ++status)
    games.push_back(Game(("game" + std::to_string(status)).c_str(), "host", status));
  games.push_back(Game("", "anon", 0));
  // A key of the text tables and control bytes are shown as they are, the control bytes replaced.
  games.push_back(Game("SAVE_LOADED", "x", 5));
  games.push_back(Game("a\nb\xA7Rc", "x", 0));
  Reply(*list, games);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"game0", "game5", "...", "SAVE_LOADED", "a?b?Rc"}));

  // Choosing a row shows its creator and date; the join hands the page a copy of the record.
  Row(*list, 1)->GetCheckBox()->SetDown();
  EXPECT_TRUE(Row(*list, 1)->IsSelected());
  CText text = CTextDatabase::AccessInstance()->CreateText(CString("METASERVER_GAME_INFO"));
  text.Set(CString("CREATOR"), CString("host"));
  text.Set(CString("DATE"), CString("2008-03-05 07:04"));
  EXPECT_EQ(Info(*list), text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  EXPECT_NE(Info(*list), empty);
  Row(*list, 0)->GetCheckBox()->SetDown();
  EXPECT_FALSE(Row(*list, 1)->IsSelected());
  EXPECT_FALSE(Row(*list, 1)->GetCheckBox()->IsDown()) << "the other row's box goes up";
  list->Join();
  ASSERT_NE(lobby->GetJoinGame(), nullptr);
  EXPECT_NE(lobby->GetJoinGame(), Row(*list, 0)->GetGame());
  EXPECT_EQ(lobby->GetJoinGame()->GetName(), CString("game0"));

  // A second reply replaces every row, the selection with them; the page's copy lives on.
  Reply(*list, {Game("later", "h", 0)});
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"later"}));
  EXPECT_TRUE(list->GetListbox()->GetSelected().IsEmpty());
  EXPECT_EQ(lobby->GetJoinGame()->GetName(), CString("game0"));
  list->Join();
  EXPECT_EQ(lobby->GetJoinGame()->GetName(), CString("game0")) << "no row chosen: no join";

  // A reply past the bound lists the first thousand.
  std::vector<CGameInfo> many(CGameList::MAX_GAMES + 5, Game("g", "h", 0));
  Reply(*list, many);
  EXPECT_EQ(list->GetListbox()->GetNumberOfItems(), CGameList::MAX_GAMES);
  list.reset();
  EXPECT_EQ(CReferenceObject::GetObjectFromID(METASERVER_GAMEHANDLER), nullptr);
}

TEST_F(GameList, OfflineTheRefreshEmptiesTheListAndTheJoinHandsNoRecord)
{
  std::unique_ptr<CGameList> list = Make(true);
  Reply(*list, {Game("one", "h", 0)});
  Row(*list, 0)->GetCheckBox()->SetDown();
  lobby->OnGameJoin(std::make_unique<CGameInfo>());
  list->Join();
  EXPECT_EQ(lobby->GetJoinGame(), nullptr);
  list->Refresh();
  EXPECT_EQ(list->GetListbox()->GetNumberOfItems(), 0);
}
} // namespace
