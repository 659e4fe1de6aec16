// The online lobby page on the front end over a window of its own: the login window reached
// from the multiplayer menu, its masked password box, the offline word and the main window's
// views, an address where no lobby answers, and a real lobbyhost on 127.0.0.1 at the lobby port
// over SQLite and over PostgreSQL: the login answers' texts, the channels, chat and game list,
// the host refusing the page's sender check, and Back's logout reaching the host.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <optional>
#include <fstream>
#include <thread>

#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/lobby/loginmessages.h"
#include "engine/frame/sessionconfiguration.h"
#include "engine/session/session.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "engine/gui/textbox.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "lobbyhost/lobbyschema.h"
#include "engine/gui/instanttextbox.h"
#include "game/frontend/channelhandler.h"
#include "game/frontend/chatmessagehandler.h"
#include "game/frontend/gamelist.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/state/gameversion.h"
#include "engine/frame/platformsystem.h"
#include "tests/game/frontend/frontendwindow.h"
#include "tests/lobbyhost/testcluster.h"
#include "tests/lobbyhost/testdatabases.h"
#include "tests/tools/toolrun.h"

namespace
{
std::string const kHost = std::string(TEST_BINARY_DIR) + "/lobbyhost/lobbyhost";
std::string const kAdmin = std::string(TEST_BINARY_DIR) + "/lobbyhost/lobbyadmin";
std::string const kPeer = std::string(TEST_BINARY_DIR) + "/tools/lobbypeer";
std::string const kNetpeer = std::string(TEST_BINARY_DIR) + "/tools/netpeer";
// Registered while the program's statics are built, so before the tests run. GoogleTest takes over
// the object and deletes it; the pointer here is only a handle and must not be deleted.
auto* const sCluster = ::testing::AddGlobalTestEnvironment(new CTestPostgresCluster);

// The games a game list shows, in order.
std::vector<std::string> Games(CGameList* list)
{
  // Rows of another kind and rows without a game are passed over, and a missing list gives the
  // same empty result as an empty one. Tests that need to tell the two apart check GetGameList()
  // first.
  std::vector<std::string> names;
  if (list != nullptr && list->GetListbox() != nullptr)
    for (CStandardlistboxItem* item : list->GetListbox()->GetItems())
      if (auto* row = dynamic_cast<CGameSelectionOption*>(item); row != nullptr && row->GetGame() != nullptr)
        names.push_back(row->GetGame()->GetName().GetStdString());
  return names;
}

// The names of a list's rows, in order.
std::vector<std::string> Names(CStandardlistbox* list)
{
  // Serves the channel list and the user list alike, since both hold CChannelSelectionOption rows;
  // a null list gives no names.
  std::vector<std::string> names;
  if (list != nullptr)
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CChannelSelectionOption*>(item))
        names.push_back(row->GetName().GetStdString());
  return names;
}

// The chat's lines as shown, without colour escapes.
std::vector<std::string> Lines(CChatMessagehandler* chat)
{
  // One entry is made for each row of the list, not for each message: a long message wrapped over
  // three rows gives three entries. A chat that does not exist yet gives none, so the tests can
  // poll this from the first frame.
  std::vector<std::string> lines;
  if (chat == nullptr || chat->GetRows() == nullptr)
    return lines;
  for (CStandardlistboxItem* row : chat->GetRows()->GetItems())
    if (CFixedWindow* window = row->GetWindow())
      if (CInstantTextBox* box = window->GetInstantTextBox(CString("ChatMemberText")))
      {
        // An escape is the byte 0xA7 and the one byte after it, and both are dropped: "\xA7Wabc"
        // becomes "abc". The cast is needed because a plain char may be signed, and 0xA7 would
        // then be negative and never match. An escape byte at the very end just ends the loop.
        std::string plain;
        std::string const text = box->GetString().GetStdString();
        for (std::size_t i = 0; i < text.size(); ++i)
          if (static_cast<unsigned char>(text[i]) == 0xA7)
            ++i;
          else
            plain += text[i];
        lines.push_back(plain);
      }
  return lines;
}

// Matches a whole line only: "alice: hello" is not found by looking for "hello".
bool Has(std::vector<std::string> const& lines, std::string const& line)
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Keeps the lobby page open on its login window with the lobby's address set to this machine, but
// starts no lobby. Tests on this class therefore see only what the page does alone; LobbyHost adds
// the server.
class LobbyPage : public FrontEnd
{
protected:
  void SetUp() override
  {
    FrontEnd::SetUp();
    // The version belongs to the application, which outlives the page, so it is kept here and put
    // back in TearDown. Without that, a test that changes it, as the ones with another version do,
    // would alter what later tests log in with.
    sSaved = sApplication->AccessVersion();
    CVersion version{CString(GAME_VERSION_NAME)};
    MakeGameVersionOver(PROJECT_SOURCE_DIR "/data", version);
    sApplication->AccessVersion() = version;
    CSettings::AccessInstance()->SetMetaserverAdress(CString("127.0.0.1"));
    // The cast gives null for a page of another class. The assertion then leaves SetUp early,
    // which is why the TearDown of LobbyHost tests page before using it.
    page = dynamic_cast<CMetaserverInterface*>(frontEnd->GetPage(CFrontEndView::VIEW_METASERVER));
    ASSERT_NE(page, nullptr);
    // Goes through the multiplayer menu as a player would; the tests expect Back on the lobby page
    // to return to that view.
    Menu().MultiPlayer();
    frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
  }
  void TearDown() override
  {
    sApplication->AccessVersion() = sSaved;
    FrontEnd::TearDown();
  }
  CEditBox* Edit(char const* name) const { return page->GetLoginWindow()->GetEditBox(CString(name)); }
  CString Result() const
  {
    // A missing text box reads as "(none)" and not as an empty text, so a check for an empty
    // result fails visibly when the window has no such box.
    CTextBox* box = page->GetLoginWindow()->GetTextBox(CString("LoginResultText"));
    return box != nullptr ? box->GetText() : CString("(none)");
  }
  void LogIn(char const* name, char const* password)
  {
    // Only starts the login. What a host answers is handled in later frames, so a caller with a
    // host waits with FramesUntil; the offline word and a failed connection show their result as
    // soon as this returns.
    Edit("LoginNameEditbox")->SetString(CString(name));
    Edit("LoginPassEditbox")->SetString(CString(password));
    page->Login();
  }
  // Frames until the condition holds or the seconds pass.
  template <class F>
  bool FramesUntil(F done, double seconds)
  {
    // The condition is asked before each frame and once more at the end, so one that comes true in
    // the last frame still counts. It may run many times and must bear that. A condition that is
    // never true turns this into a plain wait during which the page keeps working.
    auto const end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end)
    {
      sApplication->Update();
      // The page is looked up again for each frame because an answer may change the view during
      // the wait, for example from the lobby page to VIEW_GAMESETUP. Only the page on show is
      // updated; an update of the lobby page alone would leave the setup page standing still.
      frontEnd->GetPage(frontEnd->GetViewState())->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  inline static CVersion sSaved;
  // Borrowed from the front end; the fixture never deletes it.
  CMetaserverInterface* page = nullptr;
};

TEST_F(LobbyPage, EveryTextKeyHasAnEnglishText)
{
  // A result equal to its own key is taken to mean that the text is missing, so no English text
  // may be worded exactly like its key.
  for (std::string const& key : CMetaserverInterface::TextKeys())
    EXPECT_NE(SetupString(key.c_str()), CString(key.c_str())) << key;
  EXPECT_EQ(SetupString("MS_CONNECTION_LOST"), CString("The connection to the lobby was lost."));
  EXPECT_EQ(SetupString(CMetaserverInterface::LoginResultKey(LOGINRESPONCE_BAD_PASSWORD)), CString("Wrong password."));
  // A null key means that this answer brings no text of its own, so a caller must test for null
  // before it looks the text up.
  EXPECT_EQ(CMetaserverInterface::LoginResultKey(LOGINRESPONCE_DATABASE_ERROR), nullptr) << "the text stays";
}

TEST_F(LobbyPage, TheMenuOpensTheLoginWindowWhosePasswordIsDrawnAsStars)
{
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetLoginWindow()->IsVisible());
  EXPECT_FALSE(page->GetMainWindow()->IsVisible());
  CEditBox* password = Edit("LoginPassEditbox");
  ASSERT_NE(password, nullptr);
  EXPECT_TRUE(password->IsMasked());
  EXPECT_FALSE(Edit("LoginNameEditbox")->IsMasked());
  password->SetString(CString("s3cret"));
  // The shown row is built by this call and not by SetString, so it has to come before
  // GetShownRow. The six characters of "s3cret" then read as six stars, while GetString still
  // gives the text itself.
  password->UpdateEditSprite();
  EXPECT_EQ(password->GetString(), CString("s3cret")) << "the text stays as typed";
  EXPECT_EQ(password->GetShownRow(), CString("******"));
  CEditBox* name = Edit("LoginNameEditbox");
  name->SetString(CString("alice"));
  name->UpdateEditSprite();
  EXPECT_EQ(name->GetShownRow(), CString("alice"));
}

TEST_F(LobbyPage, TheOfflineWordLogsInWithoutALobbyAndBackReturnsToTheMenu)
{
  // No frames are run after this: with the offline word the login is complete when Login()
  // returns.
  LogIn("offline", "offline");
  EXPECT_TRUE(page->IsLoggedIn());
  EXPECT_EQ(sApplication->GetMetaserverSession(), nullptr) << "no connection";
  EXPECT_EQ(sApplication->GetMetaserverUser(), CString("OFFLINE"));
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  EXPECT_FALSE(page->GetLoginWindow()->IsVisible());
  // The key is looked up letter by letter, so its spelling has to stay as it is in the text files.
  EXPECT_EQ(Result(), SetupString("Login Successfull"));
  // The main window's views: the channels with fifteen stand-in users per showing, the game list.
  CChannelHandler* channels = page->GetChannelHandler();
  ASSERT_NE(channels, nullptr);
  ASSERT_NE(page->GetGameList(), nullptr);
  EXPECT_TRUE(page->GetGameList()->GetActionWindow()->IsVisible());
  EXPECT_EQ(Names(channels->GetUsers()), std::vector<std::string>(15, "TestUser"));
  EXPECT_TRUE(Names(channels->GetChannels()).empty());
  EXPECT_TRUE(channels->GetChannels()->IsVisible());
  page->ListGames();
  EXPECT_TRUE(page->GetGameList()->GetActionWindow()->IsVisible());
  EXPECT_FALSE(channels->GetChannels()->IsVisible()) << "the games without the channel list";
  page->ShowAdmin();
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  EXPECT_FALSE(page->GetGameList()->GetActionWindow()->IsVisible());
  EXPECT_FALSE(channels->GetChannels()->IsVisible());
  EXPECT_TRUE(channels->GetUsers()->IsVisible());
  // The user list is not emptied between showings: the 15 rows checked above and 15 new ones make
  // 30.
  EXPECT_EQ(Names(channels->GetUsers()).size(), 30u);
  page->DisplayChannelList();
  EXPECT_TRUE(channels->GetChannels()->IsVisible());
  // Create game: the box offers the name's game; offline, Start only closes the window.
  page->CreateGame();
  CFixedWindow* create = page->GetCreateWindow();
  ASSERT_NE(create, nullptr);
  EXPECT_TRUE(create->IsVisible());
  EXPECT_FALSE(page->GetMainWindow()->IsVisible());
  // The offer is built from the user name the application holds, which is "OFFLINE" here, and not
  // from the "offline" typed into the login window.
  EXPECT_EQ(create->GetEditBox(CString("HostEditBox"))->GetString(), CString("OFFLINE's Game"));
  // The four names are an edit box, a check box and buttons among them, so each is looked for by
  // all three getters and has to be found by one.
  for (char const* name : {"HostPassEditBox", "UsePasswordCheckBox", "StartGameButton", "BackButton"})
    EXPECT_TRUE(create->GetEditBox(CString(name)) != nullptr || create->GetCheckbox(CString(name)) != nullptr ||
                create->GetButton(CString(name)) != nullptr)
      << name;
  page->HideCreateGame();
  EXPECT_FALSE(create->IsVisible());
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  page->CreateGame();
  page->OnGameStart();
  EXPECT_FALSE(create->IsVisible());
  // Shown again offline: the login window (with the last name); Back from the main window.
  frontEnd->ChangeState(CFrontEndView::VIEW_MULTIPLAYER);
  frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetLoginWindow()->IsVisible());
  EXPECT_FALSE(page->GetMainWindow()->IsVisible());
  // Coming back to the page keeps the name that was typed but clears the result of the last login.
  EXPECT_EQ(Edit("LoginNameEditbox")->GetString(), CString("offline"));
  EXPECT_TRUE(Result().IsEmpty());
  LogIn("offline", "offline");
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  page->Back();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MULTIPLAYER);
  EXPECT_FALSE(page->IsLoggedIn());
  // After the logout the page has no game list at all, so a test has to fetch it again after the
  // next login and not go on with an earlier pointer.
  EXPECT_EQ(page->GetGameList(), nullptr);
  frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetLoginWindow()->IsVisible()) << "logged out: the login window";
}

TEST_F(LobbyPage, ChatLinesAreTrimmedToTheNewest500AndJoinNeedsAChannel)
{
  // Both handlers are built without a session, so everything this test sees is done locally. The
  // channel handler takes a pointer to the chat, and the chat gets its pointer back through
  // SetChannelHandler, so the chat must be made first; it is also destroyed last.
  CChatMessagehandler chat(nullptr, CUserInfo(CString("alice"), CString("pw"), 1), frontEnd->GetGui(), frontEnd->GetSet());
  CChannelHandler channels(nullptr, CUserInfo(CString("alice"), CString("pw"), 1), &chat, frontEnd->GetGui(),
                           frontEnd->GetSet());
  chat.SetChannelHandler(&channels);
  CEditBox* edit = chat.GetWindow()->GetEditBox(CString("ChatWindowEditBox"));
  edit->SetString(CString("   "));
  chat.Send();
  EXPECT_EQ(edit->GetString(), CString("   ")) << "nothing sent, the text kept";
  // A text that starts with a slash command is dealt with on the spot: outside a channel it yields
  // just this one notice. That notice is also the first line counted in the trimming below.
  edit->SetString(CString("/join x"));
  chat.Send();
  EXPECT_EQ(Lines(&chat), (std::vector<std::string>{"You are not in a channel."}));
  for (int i = 0; i < 502; ++i)
    chat.AddLine(CString(std::to_string(i).c_str()));
  std::vector<std::string> const lines = Lines(&chat);
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_EQ(lines.front(), "2");
  EXPECT_EQ(lines.back(), "501");
  // A message three rows wide on a full list: one row given up, 502 rows; the later rows white.
  std::string wide;
  // Each round adds 17 characters, so the loop ends after nine rounds with 153.
  while (static_cast<int>(wide.size()) < 150)
    wide += "lobby chat words ";
  chat.AddLine(CString(wide.c_str()));
  CList<CStandardlistboxItem*> const& rows = chat.GetRows()->GetItems();
  // The list held 500 rows and gave up one for the new message, which leaves 499 old rows;
  // whatever is above that belongs to the message. With three rows the list has 502 and this is 3.
  // The limit is thus applied per message, and the list may stand above 500 rows for a while.
  int const taken = rows.GetSize() - 499;
  EXPECT_GE(taken, 2) << "wrapped";
  EXPECT_EQ(Lines(&chat).front(), "3");
  // The message starts at index 499, whose row is not looked at here. From index 500 on come its
  // continuation rows, and each must carry the colour itself because a row is drawn from its own
  // text.
  int n = 0;
  for (CStandardlistboxItem* row : rows)
    if (n++ >= 500)
    {
      std::string const text = row->GetWindow()->GetInstantTextBox(CString("ChatMemberText"))->GetString().GetStdString();
      EXPECT_EQ(text.rfind("\xA7W", 0), 0u) << text;
    }
  // Another channel's user list, own notices and a leave without a row: only what is its own.
  CArray<CString> users;
  users.Add(CString("alice"));
  // The escape in the literal ends at the Y, which is not a hexadecimal digit. A name going on
  // with a letter from a to f would be swallowed into the byte and would need the literal split in
  // two.
  users.Add(CString("bad\xA7Yname"));
  channels.OnUserListReceived(users, CString("GENERAL"));
  EXPECT_EQ(Names(channels.GetUsers()), (std::vector<std::string>{"alice", "bad\xA7Yname"}));
  // Counted after the first user list has come in, so that whatever that one wrote to the chat is
  // not mistaken for a notice of the calls below.
  int const before = static_cast<int>(Lines(&chat).size());
  // The same list for the same channel again must neither double the rows nor greet anyone anew.
  channels.OnUserListReceived(users, CString("GENERAL"));
  // Three changes that must leave no trace: the player's own leaving, the leaving of carol who has
  // no row here, and an arrival in Trade while GENERAL is the channel shown.
  channels.OnUserChange(CString("alice"), CString("GENERAL"), false);
  channels.OnUserChange(CString("carol"), CString("GENERAL"), false);
  channels.OnUserChange(CString("carol"), CString("Trade"), true);
  EXPECT_EQ(static_cast<int>(Lines(&chat).size()), before) << "no notice";
  EXPECT_EQ(Names(channels.GetUsers()).size(), 2u);
}

TEST_F(LobbyPage, NoLobbyAtTheAddressSaysSo)
{
  // Needs the lobby port on this machine to be free of any listener. The result is read without
  // running a frame, so the failed connection is reported from within Login().
  LogIn("alice", "pw");
  EXPECT_EQ(Result(), SetupString("MS_CONNECTION_FAILED"));
  EXPECT_EQ(sApplication->GetMetaserverSession(), nullptr);
  EXPECT_FALSE(page->IsLoggedIn());
}

// A lobbyhost at the lobby port over a fresh SQLite file or a PostgreSQL database of its own,
// the accounts of alice and bob made by lobbyadmin.
class LobbyHost : public LobbyPage, public ::testing::WithParamInterface<ELobbyDialect>
{
protected:
  void SetUp() override
  {
    LobbyPage::SetUp();
    // mkdtemp writes the name it chose over the six X, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/lobbypageXXXXXX";
    folder = mkdtemp(pattern);
    if (GetParam() == ELobbyDialect::POSTGRESQL)
    {
      // An empty text means that PostgreSQL can be used, otherwise it is the reason shown for the
      // skip. GTEST_SKIP leaves only this SetUp: a derived SetUp goes on unless it asks
      // IsSkipped(), and TearDown still runs, with pid 0 and no database.
      std::string const missing = PostgresMissing();
      if (!missing.empty())
        GTEST_SKIP() << missing;
      postgres = std::make_unique<CTestPostgresDatabase>();
      // The prefix tells a PostgreSQL connection from the plain file path used for SQLite. The
      // same string goes into the host's configuration and into the queries of this fixture, so
      // both look at one database.
      database = "postgresql:" + postgres->Connection();
    }
    else
      database = folder + "/lobby.sqlite";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the commands below read it. The port is fixed, so two of these tests cannot run at
    // the same time on one machine. The data folder is the one the page's version was made from,
    // which lets the login's version check pass.
    std::ofstream(folder + "/host.txt") << "name = \"hostA\"\naddress = \"127.0.0.1\"\nport = 1636\n"
                                        << "game = \"grandstrategy\"\nmotd = \"Welcome\"\n"
                                        << "channellist = { channel = { name = \"GENERAL\" type = 1 } "
                                        << "channel = { name = \"Trade\" type = 1 } }\n"
                                        << "database = \"" << database << "\"\ndatafolder = \"" << PROJECT_SOURCE_DIR
                                        << "/data\"\n" << ExtraConfig();
    std::string const config = " --config " + folder + "/host.txt";
    // The order counts: first the tables, then the accounts in them, then the host that serves
    // both.
    ASSERT_EQ(RunCommand("cd " + folder + " && " + kHost + config + " --init-db").nStatus, 0);
    // The password reaches lobbyadmin on its standard input, not among its arguments.
    ASSERT_EQ(RunCommand("cd " + folder + " && echo 'alicepw' | " + kAdmin + config + " add-user alice").nStatus, 0);
    ASSERT_EQ(RunCommand("cd " + folder + " && echo 'bobpw' | " + kAdmin + config + " add-user bob").nStatus, 0);
    // The host goes to the background and the shell prints its process number, which is all that
    // RunCommand gets to read. The host's own output goes to a file, which the tests search for
    // passwords later.
    SRun const started =
      RunCommand("cd " + folder + " && (" + kHost + config + " > host-output.txt 2>&1 & echo $!)");
    pid = std::atoi(started.Output.c_str());
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The host's process exists well before its port is open, and a login tried in between would
    // fail. The line in its output marks the moment it can be reached; after 30 s without it the
    // assertion below fails and shows what the host wrote.
    while (Contents(folder + "/host-output.txt").find("lobbyhost: listening") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(Contents(folder + "/host-output.txt").find("lobbyhost: listening"), std::string::npos)
      << Contents(folder + "/host-output.txt");
  }
  void TearDown() override
  {
    // The logout goes first, while the host still runs to receive it. The tests for null cover a
    // SetUp that ended early.
    if (frontEnd != nullptr && page != nullptr && page->IsLoggedIn())
      page->Back();
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    // The overload with an error code is used so that a folder that cannot be removed does not
    // throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Let go only after the host was told to stop, as the host works on this database.
    postgres.reset();
    LobbyPage::TearDown();
  }
  // More lines of the lobby host's configuration.
  virtual std::string ExtraConfig() const { return std::string(); }
  int IdleTime(char const* name)
  {
    // Opens a connection of its own beside the host's and reads the stored row, so the answer is
    // what the host has written and not what the page believes. The tests read 0 as logged out and
    // any other value as logged in.
    std::unique_ptr<CLobbyDatabase> open = OpenLobbyDatabase(CString(database.c_str()));
    return std::atoi(open
                       ->Query("SELECT idletime FROM " + LobbyTables::CommonUsers() + " WHERE username = $1",
                               LobbyValues({CString(name)}))
                       .GetValue(0, 0)
                       .GetCharPtr());
  }

  // Counts only games in the status 'created', so a game that was withdrawn or launched is no
  // longer in the number even if its row is still stored.
  int CreatedGamesOf(char const* name)
  {
    std::unique_ptr<CLobbyDatabase> open = OpenLobbyDatabase(CString(database.c_str()));
    return open
      ->Query("SELECT id FROM " + LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)) +
                " WHERE creator = $1 AND status = 'created'",
              LobbyValues({CString(name)}))
      .GetNumberOfRows();
  }

  // The statuses of the name's stored games, by id.
  std::vector<std::string> StatusesOf(char const* name)
  {
    // Takes games of every status, unlike CreatedGamesOf. As the rows come by id, callers read the
    // last entry as the game stored last.
    std::unique_ptr<CLobbyDatabase> open = OpenLobbyDatabase(CString(database.c_str()));
    CQueryResponce const rows = open->Query("SELECT status FROM " + LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)) +
                                              " WHERE creator = $1 ORDER BY id",
                                            LobbyValues({CString(name)}));
    std::vector<std::string> statuses;
    for (int row = 0; row < rows.GetNumberOfRows(); ++row)
      statuses.push_back(rows.GetValue(row, 0).GetCharPtr());
    return statuses;
  }

  std::string folder, database;
  // Zero means that there is no host to stop. A test that ends the host itself sets this back to
  // zero.
  pid_t pid = 0;
  std::unique_ptr<CTestPostgresDatabase> postgres;
};

// Runs each test of the fixture once per database. The names returned become part of the test
// names, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, LobbyHost, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         [](::testing::TestParamInfo<ELobbyDialect> const& info) {
                           return info.param == ELobbyDialect::POSTGRESQL ? "PostgreSQL" : "SQLite";
                         });

TEST_P(LobbyHost, TheAnswersTextsThenAloginAndBackLoggingOut)
{
  // Wrong password, unknown name: the window says which, the page stays on the login window.
  struct SCase
  {
    char const* name;
    char const* password;
    char const* key;
  };
  for (SCase const& c : {SCase{"alice", "wrong", "Bad password!"}, SCase{"nobody", "x", "Bad username!"}})
  {
    LogIn(c.name, c.password);
    // The refusal comes over the network, so frames have to run until its text is there. The
    // second case starts from the window the first one left, which shows that a refused login can
    // be followed by another.
    EXPECT_TRUE(FramesUntil([&] { return Result() == SetupString(c.key); }, 10)) << c.name << ": " << Result().GetCharPtr();
    EXPECT_FALSE(page->IsLoggedIn());
    EXPECT_TRUE(page->GetLoginWindow()->IsVisible());
  }
  LogIn("alice", "alicepw");
  ASSERT_TRUE(FramesUntil([&] { return page->IsLoggedIn(); }, 10)) << Result().GetCharPtr();
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  EXPECT_EQ(sApplication->GetMetaserverUser(), CString("alice"));
  EXPECT_NE(sApplication->GetMetaserverSession(), nullptr);
  EXPECT_NE(IdleTime("alice"), 0) << "logged in";

  // The channels, the users of GENERAL, and the own join's notice.
  CChannelHandler* channels = page->GetChannelHandler();
  CChatMessagehandler* chat = page->GetChat();
  ASSERT_NE(channels, nullptr);
  ASSERT_NE(chat, nullptr);
  // Waits for both lists together, because a filled channel list does not yet mean that the users
  // have come.
  EXPECT_TRUE(FramesUntil([&] { return Names(channels->GetChannels()).size() == 2 && !Names(channels->GetUsers()).empty(); }, 10));
  EXPECT_EQ(Names(channels->GetChannels()), (std::vector<std::string>{"GENERAL", "Trade"}));
  EXPECT_EQ(Names(channels->GetUsers()), (std::vector<std::string>{"alice"}));
  EXPECT_EQ(channels->GetCurrentChannel(), CString("GENERAL"));
  EXPECT_TRUE(Has(Lines(chat), "You joined GENERAL.")) << Lines(chat).size();

  // bob comes and goes: a row and a notice each way.
  std::ofstream(folder + "/bob.txt") << "login\nwait 1\njoin GENERAL\nwait 3\nlogout\nwait 1\n";
  // bob is a separate process that follows the script: he logs in, joins after 1 s and logs out 3
  // s later. alice's line has to be sent within those 3 s, otherwise his output lacks the
  // distributechat looked for at the end.
  FILE* bob = StartCommand("echo bobpw | " + kPeer + " session --address 127.0.0.1 --port 1636 --name bob --script " +
                           folder + "/bob.txt");
  EXPECT_TRUE(FramesUntil([&] { return Has(Lines(chat), "bob joined."); }, 10));
  EXPECT_TRUE(Has(Names(channels->GetUsers()), "bob"));
  // A line in the channel comes back with its writer's name.
  chat->GetWindow()->GetEditBox(CString("ChatWindowEditBox"))->SetString(CString("hello"));
  chat->Send();
  // Send empties the box itself; the line shows up in the chat later, when frames have run.
  EXPECT_TRUE(chat->GetWindow()->GetEditBox(CString("ChatWindowEditBox"))->GetString().IsEmpty());
  EXPECT_TRUE(FramesUntil([&] { return Has(Lines(chat), "alice: hello"); }, 10));
  EXPECT_TRUE(FramesUntil([&] { return Has(Lines(chat), "bob left."); }, 10));
  EXPECT_FALSE(Has(Names(channels->GetUsers()), "bob"));
  SRun const bobRun = FinishCommand(bob);
  EXPECT_NE(bobRun.Output.find("distributechat"), std::string::npos) << bobRun.Output;

  page->Back();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MULTIPLAYER);
  EXPECT_EQ(sApplication->GetMetaserverSession(), nullptr);
  EXPECT_TRUE(sApplication->GetMetaserverPass().IsEmpty()) << "the password is not kept after leaving";
  // Back() returns without waiting for the host to store the logout, so the database is asked
  // again for up to a second.
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (IdleTime("alice") != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(IdleTime("alice"), 0) << "the logout reached the host";
  std::string const written = Contents(folder + "/host-output.txt");
  EXPECT_EQ(written.find("alicepw"), std::string::npos) << "no password in the host's output";
}
} // namespace

namespace
{
TEST_P(LobbyHost, TheGameListShowsAnnouncedGamesAndARefusedSenderCheckKeepsIt)
{
  // bob's game is open before alice comes: her main window lists it.
  std::ofstream(folder + "/bob.txt") << "login\nannounce bobgame\nwait 6\n";
  // The game is offered for the 6 s that bob's script waits after announcing it, so alice has to
  // log in, find it and choose it in that time.
  FILE* bob = StartCommand("echo bobpw | " + kPeer + " session --address 127.0.0.1 --port 1636 --name bob --script " +
                           folder + "/bob.txt");
  LogIn("alice", "alicepw");
  ASSERT_TRUE(FramesUntil([&] { return page->IsLoggedIn(); }, 10)) << Result().GetCharPtr();
  CGameList* games = page->GetGameList();
  ASSERT_NE(games, nullptr);
  EXPECT_TRUE(games->GetActionWindow()->IsVisible());
  // The announce may land after the first listing: Refresh until it shows.
  auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each Refresh gets up to 1 s of frames for its answer, and the rounds stop after about 10 s.
  // The assertion after the loop decides, so running out of time shows the list as it was.
  while (Games(games) != std::vector<std::string>{"bobgame"} && std::chrono::steady_clock::now() < until)
  {
    games->Refresh();
    FramesUntil([&] { return !Games(games).empty(); }, 1);
  }
  ASSERT_EQ(Games(games), (std::vector<std::string>{"bobgame"}));
  // The list was just found to hold exactly one game, so its first row is bob's.
  auto* row = dynamic_cast<CGameSelectionOption*>(games->GetListbox()->GetItems().GetHeadData());
  ASSERT_NE(row, nullptr);
  // Stands in for a click: the check box is put down and the row's handler is then called
  // directly, with no mouse event in between.
  row->GetCheckBox()->SetDown();
  row->OnDown();
  std::string const info =
    games->GetInfoWindow()->GetInstantTextBox(CString("GameInfoBox"))->GetString().GetStdString();
  EXPECT_NE(info.find("bob"), std::string::npos) << info;
  page->CreateGame();
  EXPECT_EQ(page->GetCreateWindow()->GetEditBox(CString("HostEditBox"))->GetString(), CString("alice's Game"));
  page->HideCreateGame();

  // Another channel, then the page shown again: back in GENERAL.
  CChannelHandler* channels = page->GetChannelHandler();
  channels->JoinChannel(CString("Trade"));
  ASSERT_TRUE(FramesUntil([&] { return Has(Lines(page->GetChat()), "You joined Trade."); }, 10));
  frontEnd->ChangeState(CFrontEndView::VIEW_MULTIPLAYER);
  frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  EXPECT_TRUE(FramesUntil([&] { return channels->GetCurrentChannel() == CString("GENERAL") &&
                                       Has(Lines(page->GetChat()), "You joined GENERAL."); }, 10));

  // A sender check the host refuses (a keep-alive with another password): the login window
  // says the lobby is lost; the session, the login and the game list stay.
  page->GetSession()->Post(new CKeepAlive(CString("alice"), CString("not her password")));
  EXPECT_TRUE(FramesUntil([&] { return page->GetLoginWindow()->IsVisible(); }, 10));
  EXPECT_EQ(Result(), SetupString("MS_CONNECTION_LOST"));
  // The same pointer as before: the list itself survived and was not built anew, while the channel
  // and server handlers are gone.
  EXPECT_EQ(page->GetGameList(), games);
  EXPECT_EQ(page->GetChannelHandler(), nullptr);
  EXPECT_EQ(page->GetServerHandler(), nullptr);
  EXPECT_NE(page->GetSession(), nullptr);
  // Logged out on the host first, alice logs in again on the same session.
  page->Back();
  LogIn("alice", "alicepw");
  EXPECT_TRUE(FramesUntil([&] { return page->IsLoggedIn(); }, 10)) << Result().GetCharPtr();
  page->Back();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // The host is stopped already; with zero here TearDown sends no signal to a process number that
  // may have been given to another program by then.
  pid = 0;
  FinishCommand(bob);
}

TEST_P(LobbyHost, AGameWithAPasswordIsJoinedThroughItsWindowAndAnAnnouncedGameIsHosted)
{
  std::ofstream(folder + "/bob.txt") << "login\nannounce bobgame Secret\nwait 6\n";
  // The second word after announce is the game's join password, spelled with a capital S; the
  // tries below depend on that.
  FILE* bob = StartCommand("echo bobpw | " + kPeer + " session --address 127.0.0.1 --port 1636 --name bob --script " +
                           folder + "/bob.txt");
  LogIn("alice", "alicepw");
  ASSERT_TRUE(FramesUntil([&] { return page->IsLoggedIn(); }, 10)) << Result().GetCharPtr();
  CGameList* games = page->GetGameList();
  auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Games(games).empty() && std::chrono::steady_clock::now() < until)
  {
    games->Refresh();
    FramesUntil([&] { return !Games(games).empty(); }, 1);
  }
  ASSERT_EQ(Games(games), (std::vector<std::string>{"bobgame"}));
  auto* row = dynamic_cast<CGameSelectionOption*>(games->GetListbox()->GetItems().GetHeadData());
  row->GetCheckBox()->SetDown();
  row->OnDown();
  games->Join();
  // A game with a password makes Join() open this window and stay on the lobby page; the view
  // changes only after the right password.
  CFixedWindow* ask = page->GetJoinPasswordWindow();
  ASSERT_TRUE(ask->IsVisible());
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  // Compared exactly: another letter case is wrong and the box says so.
  CEditBox* typed = ask->GetEditBox(CString("HostEditBox"));
  typed->SetString(CString("secret"));
  page->JoinPassGame();
  // The refusal takes the place of the typed text in the same box. The next try therefore has to
  // set the whole text again, as SetString does below.
  EXPECT_EQ(typed->GetString(), SetupString("BAD PASSWORD"));
  EXPECT_TRUE(ask->IsVisible());
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  typed->SetString(CString("Secret"));
  page->JoinPassGame();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MULTIPLAYER);
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_CLIENT);
  CSessionConfiguration& join = frontEnd->GetMultiplayerConfiguration().GetConfiguration();
  // The address comes from the lobby's list as a number, and the text form stays empty. Code that
  // looks only at the text would find no address for a game joined this way.
  EXPECT_TRUE(join.GetAddressAsString().IsEmpty());
  EXPECT_NE(join.GetAddress(), 0u) << "the game's listed address";
  // The port of the game, not the 1636 on which the lobby listens.
  EXPECT_EQ(join.GetPort(), 1632);
  EXPECT_EQ(join.GetName(), CString("bobgame"));
  EXPECT_FALSE(frontEnd->GetMultiplayerConfiguration().IsGameOwner());
  ASSERT_NE(page->GetSession()->GetMetaserverGame(), nullptr);
  EXPECT_EQ(page->GetSession()->GetMetaserverGame()->GetName(), CString("bobgame"));
  // bob's machine hosts nothing: back from the menu's connection window is the lobby page.
  auto* menu = dynamic_cast<CMultiplayerMenuView*>(frontEnd->GetPage(CFrontEndView::VIEW_MULTIPLAYER));
  ASSERT_NE(menu, nullptr);
  menu->BackFromConnection();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  FinishCommand(bob);

  // Back on the lobby page alice announces her own game with a join password: the host's
  // confirmation hosts it on the game port and opens the setup page.
  frontEnd->ChangeSession(nullptr);
  // The session of the failed join is dropped before the page is shown again, so that alice hosts
  // from a front end without a game session.
  frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
  ASSERT_TRUE(page->GetMainWindow()->IsVisible());
  page->CreateGame();
  CFixedWindow* create = page->GetCreateWindow();
  EXPECT_EQ(create->GetEditBox(CString("HostEditBox"))->GetString(), CString("alice's Game"));
  create->GetCheckbox(CString("UsePasswordCheckBox"))->SetDown();
  create->GetEditBox(CString("HostPassEditBox"))->SetString(CString("pw"));
  page->OnGameStart();
  ASSERT_TRUE(FramesUntil([&] { return frontEnd->GetViewState() == CFrontEndView::VIEW_GAMESETUP; }, 10));
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_HOST);
  ASSERT_NE(frontEnd->GetSession(), nullptr);
  // This is the name of the network session. The name the player gave the game is held in the
  // configuration, checked below, and the two must not be mixed up.
  EXPECT_EQ(frontEnd->GetSession()->GetName(), CString("LobbySession"));
  EXPECT_TRUE(frontEnd->GetMultiplayerConfiguration().IsGameOwner());
  EXPECT_EQ(frontEnd->GetMultiplayerConfiguration().GetConfiguration().GetPort(), 1632);
  EXPECT_EQ(frontEnd->GetMultiplayerConfiguration().GetConfiguration().GetName(), CString("alice's Game"));
  CGameInfo const* listed = page->GetSession()->GetMetaserverGame();
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetName(), CString("alice's Game"));
  EXPECT_EQ(listed->GetPassword(), CString("pw"));
  EXPECT_EQ(listed->GetCreator(), CString("alice"));
  EXPECT_NE(sApplication->GetMetaserverSession(), nullptr) << "the lobby stays beside the game";
  // Ending alice's game session gives up port 1632, which the blocker below has to take. The state
  // is set back by hand because it is static and would otherwise still say LOBBY_HOST.
  frontEnd->ChangeSession(nullptr);
  frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
  CFrontEndView::SetState(CFrontEndView::LOBBY_SINGLEPLAYER);

  // The game port taken: the lobby withdraws the game again and the page says it failed.
  CSession blocker(CSessionConfiguration(CString("blocker"), CString("127.0.0.1"), 1632, CString("blocker"), 0,
                                         SESSION_TYPE_GAME_HOST, SESSION_BASIC_HOST, GAME_STATUS_OPEN,
                                         sApplication->AccessVersion(), true));
  // If the blocker did not get the port, alice's game would open normally and the failure window
  // would never be put to the test, so this has to be an assertion.
  ASSERT_TRUE(blocker.Connect(0));
  page->CreateGame();
  page->OnGameStart();
  CFixedWindow* failed = page->GetFailedWindow();
  ASSERT_NE(failed, nullptr);
  // The lobby is asked first and the port is tried only after it confirms, so the failure shows up
  // some frames after OnGameStart() and not during it.
  EXPECT_TRUE(FramesUntil([&] { return failed->IsVisible(); }, 10));
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  // The announcement is already stored when hosting fails, so the page has to take it back. That
  // reaches the database a little later, hence the wait.
  EXPECT_TRUE(FramesUntil([&] { return CreatedGamesOf("alice") == 0; }, 5)) << "withdrawn";
  page->CloseFailedWindow();
  EXPECT_FALSE(failed->IsVisible());
  blocker.Disconnect(0);
}

TEST_P(LobbyHost, AnotherVersionIsToldAndALostLobbyBringsTheLoginWindowBack)
{
  // A copy, not a reference: AccessVersion() gives access to the application's own object, which
  // the next line overwrites.
  CVersion const ours = sApplication->AccessVersion();
  sApplication->AccessVersion() = CVersion(CString("other"));
  LogIn("alice", "alicepw");
  // Read without running a frame: the versions are compared within Login(), and no session is left
  // afterwards.
  std::string const told = Result().GetStdString();
  EXPECT_EQ(told.rfind(SetupString("MS_BAD_VERSION").GetStdString() + "\n", 0), 0u) << told;
  // The text is the message, a line break and the lobby's version name. The 1 stands for the line
  // break, so only a longer text has a name after it.
  EXPECT_GT(told.size(), SetupString("MS_BAD_VERSION").GetStdString().size() + 1) << "the lobby's version name";
  EXPECT_EQ(sApplication->GetMetaserverSession(), nullptr);
  sApplication->AccessVersion() = ours;

  LogIn("alice", "alicepw");
  ASSERT_TRUE(FramesUntil([&] { return page->IsLoggedIn(); }, 10)) << Result().GetCharPtr();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
  // Gives up to 40 s where an answer gets 10, since no reply is coming and the page has to notice
  // from its own frames that the host is gone.
  EXPECT_TRUE(FramesUntil([&] { return page->GetLoginWindow()->IsVisible(); }, 40));
  EXPECT_EQ(Result(), SetupString("MS_CONNECTION_LOST"));
  EXPECT_FALSE(page->IsLoggedIn());
  // Differs from the refused sender check, after which the page keeps its session: here the
  // connection itself is gone, and the session with it.
  EXPECT_EQ(sApplication->GetMetaserverSession(), nullptr);
}
// The setup page of a game set up through the lobby, on a host that logs out a player idle for
// 15 s: the keep-alives, the withdrawal on Back, the launch asked of the lobby first, and a
// joined player's arrival and leaving told to the lobby.
class LobbySetup : public LobbyHost
{
protected:
  // LobbyHost::SetUp appends this to the host's configuration. The short limit lets a test outlast
  // it in about half a minute; the tests of LobbyHost run without this line.
  std::string ExtraConfig() const override { return "idle = 15\n"; }
  void SetUp() override
  {
    LobbyHost::SetUp();
    // A skip in the base SetUp returns only from there, and without a host the login below could
    // not succeed.
    if (IsSkipped())
      return;
    // The version's checksum above leaves the null system behind, whose clocks stand still: the
    // setup page's keep-alive clock must run.
    if (dynamic_cast<CMSWIN_DX_System*>(CSystem::AccessInstance()) == nullptr)
    {
      // The old system is destroyed before the new one is set. The new object is handed to CSystem
      // and not deleted by this fixture.
      CSystem::Destroy();
      CSystem::SetInstance(new CMSWIN_DX_System);
    }
    setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
    ASSERT_NE(setup, nullptr);
    LogIn("alice", "alicepw");
    ASSERT_TRUE(FramesUntil([&] { return page->IsLoggedIn(); }, 10)) << Result().GetCharPtr();
  }
  void TearDown() override
  {
    if (frontEnd != nullptr && !IsSkipped())
    {
      // Leaves the game before the base TearDown logs out: first the game session, then the lobby
      // page in view. The state is static and would otherwise carry over into the next test.
      frontEnd->ChangeSession(nullptr);
      frontEnd->ChangeState(CFrontEndView::VIEW_METASERVER);
      CFrontEndView::SetState(CFrontEndView::LOBBY_SINGLEPLAYER);
    }
    if (netpeer > 0)
    {
      // Killed outright, as it would serve for up to 60 s and hold the game port that the next
      // test needs.
      kill(netpeer, SIGKILL);
      waitpid(netpeer, nullptr, 0);
    }
    LobbyHost::TearDown();
  }
  // alice announces "alice's Game" and hosts it on the setup page.
  void HostGame()
  {
    // Takes the name the create window offers and sets no password. The setup page opens only
    // after the lobby has confirmed the game, so the wait is part of hosting.
    page->CreateGame();
    page->OnGameStart();
    ASSERT_TRUE(FramesUntil([&] { return frontEnd->GetViewState() == CFrontEndView::VIEW_GAMESETUP; }, 10));
    ASSERT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_HOST);
  }
  // The players the lobby lists for the open game of that name, read through the page's own
  // list; none when no such game is listed.
  std::optional<std::vector<std::string>> ListedPlayers(char const* name)
  {
    CGameList* games = page->GetGameList();
    // An empty list uses up the full 2 s, because nothing tells it from an answer still on its
    // way. One call is one look at the list; a test that waits for a change calls this again until
    // it shows.
    games->Refresh();
    FramesUntil([&] { return !Games(games).empty(); }, 2);
    for (CStandardlistboxItem* item : games->GetListbox()->GetItems())
      if (auto* row = dynamic_cast<CGameSelectionOption*>(item);
          row != nullptr && row->GetGame() != nullptr && row->GetGame()->GetName() == CString(name))
      {
        // A listed game without players gives an empty list, which is not the same as no value:
        // that means the game is not listed at all.
        std::vector<std::string> players;
        for (CString const& player : row->GetGame()->GetPlayers())
          players.push_back(player.GetStdString());
        return players;
      }
    return std::nullopt;
  }
  CGameSetup* setup = nullptr;
  pid_t netpeer = 0;
};

// A fixture class is a test suite of its own in GoogleTest, so the instantiation for LobbyHost
// does not cover it. The tests of LobbyHost are not run again here.
INSTANTIATE_TEST_SUITE_P(Backends, LobbySetup, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         [](::testing::TestParamInfo<ELobbyDialect> const& info) {
                           return info.param == ELobbyDialect::POSTGRESQL ? "PostgreSQL" : "SQLite";
                         });

TEST_P(LobbySetup, AHostedGameStaysAliveIsWithdrawnOnBackAndStartsOnlyOnTheLobbysAnswer)
{
  HostGame();
  EXPECT_EQ(setup->GetLobbySession(), page->GetSession());
  // Held past the host's idle limit twice over while only the setup page runs: its keep-alives
  // alone keep alice logged in, and with her the announced game (a logout withdraws it).
  FramesUntil([] { return false; }, 32);
  // The 32 s above are twice the limit of 15 s and 2 s more. A single keep-alive at the start
  // would not have lasted that long, so they must be sent repeatedly.
  EXPECT_NE(IdleTime("alice"), 0) << "still logged in\n" << Contents(folder + "/host-output.txt");
  EXPECT_EQ(CreatedGamesOf("alice"), 1);

  setup->Back();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  // Back() changes the view at once, while the host stores the withdrawal a moment later.
  EXPECT_TRUE(FramesUntil([&] { return CreatedGamesOf("alice") == 0; }, 5)) << "withdrawn";
  EXPECT_EQ(ListedPlayers("alice's Game"), std::nullopt);
  EXPECT_EQ(setup->GetLobbySession(), nullptr);

  // Hosted again: the start asks the lobby, which records the launch; only its answer posts the
  // seed and the start on the game session.
  HostGame();
  setup->Start();
  // No frame has run since Start(), so the lobby's answer cannot have been handled yet. If this
  // were already true, the game would have started without asking.
  EXPECT_FALSE(frontEnd->ReadyForGameStart()) << "nothing starts before the lobby answers";
  EXPECT_TRUE(FramesUntil([&] { return frontEnd->ReadyForGameStart(); }, 10));
  std::vector<std::string> const statuses = StatusesOf("alice");
  ASSERT_FALSE(statuses.empty());
  // The last status is that of the second game; the first one was withdrawn above.
  EXPECT_EQ(statuses.back(), "RUNNING_LOBBY");
  std::string const written = Contents(folder + "/host-output.txt");
  EXPECT_EQ(written.find("alicepw"), std::string::npos) << "no password in the host's output";
}

TEST_P(LobbySetup, AJoinedPlayersArrivalAndLeavingReachTheLobby)
{
  std::ofstream(folder + "/bob.txt") << "login\nannounce bobgame\nwait 30\n";
  // The script keeps the game listed for 30 s after the announcement. The loops below may take 15
  // s to join, 5 s for the arrival and 5 s for the leaving, 25 s together.
  FILE* bob = StartCommand("echo bobpw | " + kPeer + " session --address 127.0.0.1 --port 1636 --name bob --script " +
                           folder + "/bob.txt");
  // bob's machine: a host of the menu's kind at the game port, of netpeer's version.
  netpeer = std::atoi(
    RunCommand(kNetpeer + " host --game-host --port 1632 --serve-seconds 60 >/dev/null 2>&1 & echo $!").Output.c_str());
  // Only prepared here. It is given to the application just before joining, since the lobby login
  // in SetUp needed the game's real version; LobbyPage::TearDown puts that one back.
  CVersion netpeerVersion(CString("netpeer"));
  netpeerVersion.SetExecutableValue(1);
  netpeerVersion.SetDataValue(1);
  CGameList* games = page->GetGameList();
  auto menu = dynamic_cast<CMultiplayerMenuView*>(frontEnd->GetPage(CFrontEndView::VIEW_MULTIPLAYER));
  ASSERT_NE(menu, nullptr);
  // A host just started may not listen yet: back from the connection window and again.
  auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Each round leaves the connection window of the round before, refreshes the list, chooses the
  // game and joins, with 3 s for the setup page to open. A round that finds no game listed starts
  // over without joining.
  while (frontEnd->GetViewState() != CFrontEndView::VIEW_GAMESETUP && std::chrono::steady_clock::now() < until)
  {
    if (frontEnd->GetViewState() == CFrontEndView::VIEW_MULTIPLAYER)
      menu->BackFromConnection();
    games->Refresh();
    if (!FramesUntil([&] { return !Games(games).empty(); }, 1))
      continue;
    auto* row = dynamic_cast<CGameSelectionOption*>(games->GetListbox()->GetItems().GetHeadData());
    row->GetCheckBox()->SetDown();
    row->OnDown();
    sApplication->AccessVersion() = netpeerVersion;
    games->Join();
    FramesUntil([&] { return frontEnd->GetViewState() == CFrontEndView::VIEW_GAMESETUP; }, 3);
  }
  std::string log;
  // Gathered only to be shown if the setup page did not open, as the view alone does not say why a
  // join failed.
  for (CString const& line : menu->GetConnectionLog())
    log += line.GetStdString() + "\n";
  ASSERT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_GAMESETUP) << log << Contents(folder + "/host-output.txt");
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_CLIENT);
  EXPECT_EQ(setup->GetLobbySession(), page->GetSession());
  // Asks the lobby anew on each call and runs frames while it waits, so the loop below needs no
  // pause of its own.
  auto const joined = [&] {
    std::optional<std::vector<std::string>> const players = ListedPlayers("bobgame");
    return players.has_value() && Has(*players, "alice");
  };
  auto const until2 = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool arrived = joined();
  while (!arrived && std::chrono::steady_clock::now() < until2)
    arrived = joined();
  EXPECT_TRUE(arrived) << "the arrival reached the lobby";

  setup->Back();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_METASERVER);
  EXPECT_TRUE(page->GetMainWindow()->IsVisible());
  auto const until3 = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool left = false;
  // A round in which the game is not listed does not count as alice having left: the game has to
  // be there without her. This also shows that a guest's Back does not withdraw the host's game.
  while (!left && std::chrono::steady_clock::now() < until3)
  {
    std::optional<std::vector<std::string>> const players = ListedPlayers("bobgame");
    left = players.has_value() && !Has(*players, "alice");
  }
  EXPECT_TRUE(left) << "the leaving reached the lobby; the game stays listed";
  // Waits until the rest of bob's script has run, so the test lasts at least as long as his 30 s.
  FinishCommand(bob);
}
} // namespace
