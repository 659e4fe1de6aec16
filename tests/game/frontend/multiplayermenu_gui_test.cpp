// The multiplayer menu and the setup page of a network game on the front end over a window of
// its own, against netpeer hosts on 127.0.0.1 at the game's port: the outcomes of a join, a
// scan's rows, the option steppers and what closing the options sends, the checks of a peer's
// options, the chat box and the chat log's rows, and the player rows' notices.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessage.h"
#include "engine/session/discovery.h"
#include "engine/session/session.h"
#include "game/frontend/humanitem.h"
#include "game/frontend/optionitem.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gameplaysettings.h"
#include "tests/game/frontend/frontendwindow.h"
#include "tests/tools/toolrun.h"

namespace
{
std::string const kNetpeer = std::string(TEST_BINARY_DIR) + "/tools/netpeer";

// A netpeer host of the menu's kind at the game port, in the background; killed with the object.
struct SHost
{
  explicit SHost(std::string const& options)
  {
    SRun const run = RunCommand(kNetpeer + " host --game-host --port 1632 " + options + " >/dev/null 2>&1 & echo $!");
    pid = std::atoi(run.Output.c_str());
  }
  ~SHost()
  {
    if (pid > 0)
      kill(pid, SIGKILL);
  }
  int pid = 0;
};

// The version netpeer's hosts play (data version 1).
CVersion NetpeerVersion()
{
  CVersion version(CString("netpeer"));
  version.SetExecutableValue(1);
  version.SetDataValue(1);
  return version;
}

std::vector<std::string> Strings(CList<CString> const& lines)
{
  std::vector<std::string> out;
  for (CString const& line : lines)
    out.push_back(line.GetStdString());
  return out;
}

class MultiplayerMenu : public FrontEnd
{
protected:
  void SetUp() override
  {
    FrontEnd::SetUp();
    sSaved = sApplication->AccessVersion();
    sApplication->AccessVersion() = NetpeerVersion();
    menu = dynamic_cast<CMultiplayerMenuView*>(frontEnd->GetPage(CFrontEndView::VIEW_MULTIPLAYER));
    setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(setup, nullptr);
    Menu().MultiPlayer();
    Edit(menu->GetMenuWindow(), "playername")->SetString(CString("second"));
  }
  void TearDown() override
  {
    menu->ResetSession();
    sApplication->AccessVersion() = sSaved;
    FrontEnd::TearDown();
  }
  static CEditBox* Edit(CFixedWindow* window, char const* name) { return window->GetEditBox(CString(name)); }
  // The join by address, typed into the naming window.
  std::vector<std::string> JoinAt(char const* address)
  {
    menu->JoinDirect();
    Edit(menu->GetNamingWindow(), "edit")->SetString(CString(address));
    menu->DoJoinDirect();
    return Strings(menu->GetConnectionLog());
  }
  // Joins until the host answers (a host just started may not listen yet).
  std::vector<std::string> JoinAnswered(char const* address)
  {
    std::vector<std::string> log;
    for (int attempt = 0; attempt < 12; ++attempt)
    {
      menu->BackFromConnection();
      log = JoinAt(address);
      if (log.back() != "No game was found at that address.")
        break;
    }
    return log;
  }
  void Frames(int count)
  {
    for (int i = 0; i < count; ++i)
    {
      sApplication->Update();
      frontEnd->GetPage(frontEnd->GetViewState())->Update();
    }
  }

  inline static CVersion sSaved;
  CMultiplayerMenuView* menu = nullptr;
  CGameSetup* setup = nullptr;
};

TEST_F(MultiplayerMenu, AJoinLogsItsOutcomeAndLeavesAnIdleSessionAfterAFailure)
{
  // Nobody answers: connecting, not found, idle again; the trimmed address is remembered.
  EXPECT_EQ(JoinAt(" 127.0.0.1 "),
            (std::vector<std::string>{"Connecting...", "No game was found at that address."}));
  EXPECT_EQ(sApplication->GetSession()->GetName(), CString("InitialSession"));
  EXPECT_EQ(CSettings::AccessInstance()->GetLastHost(), CString("127.0.0.1"));
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_CLIENT);
  EXPECT_TRUE(menu->GetConnectionWindow()->IsVisible());
  EXPECT_FALSE(menu->GetMenuWindow()->IsVisible());
  // The next prompt proposes it again; the log keeps the earlier attempt above a new one.
  menu->JoinDirect();
  EXPECT_EQ(Edit(menu->GetNamingWindow(), "edit")->GetString(), CString("127.0.0.1"));
  menu->CancelHosting();

  // A host of another version answers: no connect.
  SHost host("--data-version 2 --serve-seconds 60");
  std::vector<std::string> const log = JoinAnswered("127.0.0.1");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Connecting...");
  EXPECT_EQ(log.back(), "The host plays another version.");
  EXPECT_EQ(sApplication->GetSession()->GetName(), CString("InitialSession"));
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MULTIPLAYER);

  // Back from the log: the menu again, the humans cleared.
  menu->BackFromConnection();
  EXPECT_TRUE(menu->GetMenuWindow()->IsVisible());
  EXPECT_FALSE(menu->GetConnectionWindow()->IsVisible());
}

TEST_F(MultiplayerMenu, AHostWhosePortIsTakenSaysSoInTheConnectionLogAndDoesNotHost)
{
  // Another program holds the game's port on the loopback address the menu hosts on.
  CMultiplayerMenuView::SetHostAddress(CString("127.0.0.1"));
  int const holder = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(1632);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << "port 1632 is in use";
  CFrontEndView::ELobbyState const before = CFrontEndView::GetState();
  size_t const rows = static_cast<size_t>(menu->GetConnectionLog().GetSize());

  menu->Host();
  Edit(menu->GetNamingWindow(), "edit")->SetString(CString("test"));
  menu->StartHosted();
  std::vector<std::string> const log = Strings(menu->GetConnectionLog());
  EXPECT_EQ(std::vector<std::string>(log.begin() + std::min(rows, log.size()), log.end()),
            (std::vector<std::string>{"The connection failed."}));
  EXPECT_TRUE(menu->GetConnectionWindow()->IsVisible());
  EXPECT_FALSE(menu->GetNamingWindow()->IsVisible());
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MULTIPLAYER);
  EXPECT_EQ(CFrontEndView::GetState(), before);
  EXPECT_EQ(sApplication->GetSession()->GetName(), CString("InitialSession"));

  // Once the port is free the same steps host the game.
  close(holder);
  menu->BackFromConnection();
  menu->Host();
  Edit(menu->GetNamingWindow(), "edit")->SetString(CString("test"));
  menu->StartHosted();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_GAMESETUP);
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_HOST);
  CMultiplayerMenuView::SetHostAddress(CString("localhost"));
}

TEST_F(MultiplayerMenu, AScanListsAHostOnceAndJoinIsEnabledOnlyWithARowSelected)
{
  SetLocalGamesNetwork(CString("127.0.0."));
  SHost host("--serve-seconds 120 --name scanned");
  menu->Scan();
  EXPECT_TRUE(sApplication->GetSession()->IsChecking());
  CStandardlistbox* games = menu->GetGames();
  // Every frame probes one more address; a pass over the network finds the host.
  for (int frame = 0; frame < 2000 && games->GetNumberOfItems() == 0; ++frame)
    Frames(1);
  ASSERT_EQ(games->GetNumberOfItems(), 1);
  auto* row = dynamic_cast<CGameNameMember*>(games->GetItems().GetHeadData());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetWindow()->GetCheckbox(CString("game"))->GetText(), CString("scanned"));
  // Found again in later frames: still the one row, the same object.
  Frames(300);
  EXPECT_EQ(games->GetNumberOfItems(), 1);
  EXPECT_EQ(games->GetItems().GetHeadData(), row);
  TButton* join = menu->GetMenuWindow()->GetButton(CString("join"));
  EXPECT_EQ(join->GetState(), BUTTON_DISABLED);
  row->ButtonDown();
  Frames(1);
  EXPECT_NE(join->GetState(), BUTTON_DISABLED);
  row->ButtonUp();
  Frames(1);
  EXPECT_EQ(join->GetState(), BUTTON_DISABLED);
  // Stopping keeps the rows and leaves an idle session.
  menu->Scan();
  EXPECT_EQ(sApplication->GetSession()->GetName(), CString("InitialSession"));
  EXPECT_EQ(games->GetNumberOfItems(), 1);
  SetLocalGamesNetwork(CString());
}

class NetworkSetup : public MultiplayerMenu
{
protected:
  void SetUp() override
  {
    MultiplayerMenu::SetUp();
    // The page as the host of a game played on this machine's session alone.
    CFrontEndView::SetState(CFrontEndView::LOBBY_HOST);
    frontEnd->SetMultiplayerConfiguration(CMultiplayerConfiguration(CString("first"), CSessionConfiguration(), true));
    frontEnd->ResetScreen(CFrontEndView::VIEW_GAMESETUP);
    frontEnd->ChangeState(CFrontEndView::VIEW_GAMESETUP);
    Frames(3);
  }
  CStandardlistbox* ChatLog() const { return setup->GetWindow()->GetListbox(CString("chatlog")); }
  std::string LastChat() const
  {
    CStandardlistboxItem* row = ChatLog()->GetItems().GetTailData();
    return row->GetWindow()->GetInstantTextBox(CString("messagelogtext"))->GetString().GetStdString();
  }
};

TEST_F(NetworkSetup, TheSteppersRunThroughTheirValuesAsARing)
{
  struct SCase
  {
    char const* button;
    int from;
    char const* shown;
  };
  // Missionaries, inflation, aggressiveness and spies step forward on their "_prev" button.
  SCase const cases[] = {{"difficulty_next", 4, "Very easy"},  {"difficulty_prev", 0, "Very hard"},
                         {"inflation_prev", 0, "From gold"},   {"inflation_next", 0, "None"},
                         {"missionarie_prev", 0, "Free"},      {"missionarie_next", 1, "Normal"},
                         {"aiaggressiveness_prev", 0, "Low"},  {"spy_prev", 1, "Normal"},
                         {"monarch_prev", 0, "By event"},      {"sizeofcolonist_next", 3, "Normal"},
                         {"spread1_next", 1, "75 years"},     {"sizeofcolonist_next", 0, "200"}};
  int const rows[] = {8, 8, 6, 6, 5, 5, 9, 12, 0, 7, 10, 7};
  int n = 0;
  for (SCase const& c : cases)
  {
    int const row = rows[n++];
    CArray<int> values = CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValues();
    values[row] = c.from;
    CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(values);
    setup->Option();
    setup->OnOptionStep(setup->GetOptionWindow()->GetButton(CString(c.button)));
    EXPECT_EQ(setup->GetOptionItem(row).GetString().GetStdString(), c.shown) << c.button;
    EXPECT_EQ(setup->GetOptionWindow()->GetInstantTextBox(CString(
                  (std::string(c.button).substr(0, std::string(c.button).rfind('_')) + "_box").c_str()))->GetString(),
              CString(c.shown))
        << c.button;
    // Each step is a line of this machine's chat log, naming the row and its value.
    EXPECT_NE(LastChat().find(c.shown), std::string::npos) << LastChat();
  }
  // A stored position outside its list shows the list's end.
  CArray<int> values = CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValues();
  values[8] = 7;
  CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(values);
  setup->Option();
  EXPECT_EQ(setup->GetOptionItem(8).GetString(), CString("Very hard"));
}

TEST_F(NetworkSetup, ClosingTheOptionsSendsOneCommandOnlyFromTheHost)
{
  CArray<int> zero;
  for (int i = 0; i < CGamePlaySettings::OPTION_COUNT; ++i)
    zero.Add(0);
  CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(zero);
  struct SCase
  {
    CFrontEndView::ELobbyState state;
    bool close;
    int difficulty;  // after the step and the frames
  };
  SCase const cases[] = {{CFrontEndView::LOBBY_HOST, true, 1},
                         {CFrontEndView::LOBBY_SINGLEPLAYER, true, 1},
                         {CFrontEndView::LOBBY_CLIENT, true, 0},
                         {CFrontEndView::LOBBY_HOST, false, 0}};
  for (SCase const& c : cases)
  {
    CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(zero);
    CFrontEndView::SetState(c.state);
    setup->Option();
    setup->StepOption(8, +1);
    if (c.close)
      setup->CloseOption();
    else
      setup->CancelOption();
    EXPECT_FALSE(setup->GetOptionWindow()->IsVisible());
    Frames(2);
    EXPECT_EQ(CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValue(8), c.difficulty)
        << c.state << " " << c.close;
  }
  CFrontEndView::SetState(CFrontEndView::LOBBY_HOST);
}

TEST(GamePlayOptionsOrder, APeersOptionsAreExactlyThirteenValuesInsideTheirLists)
{
  std::vector<int> const good = {2, 2, 2, 1, 1, 1, 2, 3, 4, 2, 4, 4, 1};
  auto order = [](std::vector<int> const& values) {
    CArray<int> list;
    for (int v : values)
      list.Add(v);
    return CSetGamePlayOptions(list);
  };
  EXPECT_TRUE(order(good).IsValid());
  EXPECT_FALSE(order(std::vector<int>(good.begin(), good.end() - 1)).IsValid()) << "twelve values";
  std::vector<int> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(order(longer).IsValid()) << "fourteen";
  for (int option = 0; option < CGamePlaySettings::OPTION_COUNT; ++option)
  {
    std::vector<int> past = good, negative = good;
    past[option] = good[option] + 1;
    negative[option] = -1;
    EXPECT_FALSE(order(past).IsValid()) << option;
    EXPECT_FALSE(order(negative).IsValid()) << option;
  }
  // A joined machine gives neither the options nor the start.
  EXPECT_FALSE(order(good).IsAllowedFrom(2));
  CStartGame start;
  EXPECT_FALSE(start.IsAllowedFrom(2));
  EXPECT_TRUE(start.IsAllowedFrom(1));
}

TEST_F(NetworkSetup, TheChatSendsWhatIsNotBlankAndTheLogKeepsAHundredRows)
{
  CEditBox* edit = setup->GetWindow()->GetEditBox(CString("lobby_chat_edit"));
  int const before = ChatLog()->GetNumberOfItems();
  edit->SetString(CString("   "));
  setup->SendChatMessage();
  Frames(2);
  EXPECT_EQ(edit->GetString(), CString("   ")) << "nothing sent";
  EXPECT_EQ(ChatLog()->GetNumberOfItems(), before);
  edit->SetString(CString(" hi "));
  setup->SendChatMessage();
  EXPECT_EQ(edit->GetString(), CString(""));
  Frames(2);
  ASSERT_EQ(ChatLog()->GetNumberOfItems(), before + 1);
  EXPECT_EQ(CChatMessage::PlainText(CString(LastChat().c_str())), CString("first:  hi")) << LastChat();
  // Sent with its blanks; only the wrapped row drops the trailing one.
  EXPECT_EQ(setup->GetChatBuffer()->GetMessages().GetTailData()->GetMessageText(), CString(" hi "));

  // A line that wraps into three rows adds three; past a hundred only the oldest row goes.
  ChatLog()->DeleteAndRemoveAll();
  std::string words;
  while (words.size() < 100)
    words += "word ";
  setup->ShowSystemMessage(CString(words.c_str()));
  int const wrapped = ChatLog()->GetNumberOfItems();
  EXPECT_GE(wrapped, 2);
  for (int i = 0; ChatLog()->GetNumberOfItems() < CGameSetup::CHAT_ROWS; ++i)
    setup->ShowSystemMessage(CString(("line " + std::to_string(i)).c_str()));
  CStandardlistboxItem* second = *++ChatLog()->GetItems().GetHead();
  setup->ShowSystemMessage(CString("the last"));
  EXPECT_EQ(ChatLog()->GetNumberOfItems(), CGameSetup::CHAT_ROWS);
  EXPECT_EQ(ChatLog()->GetItems().GetHeadData(), second);
  EXPECT_EQ(LastChat(), "the last");
}

TEST_F(NetworkSetup, PlayersJoiningAndLeavingAreRowsAndNoticesWithTheirNamesAsWritten)
{
  // A name that is also a text key is shown as the name.
  sApplication->GetSession()->Post(new CAddPlayer(CString("PLR_DISC"), 7, true));
  Frames(2);
  CHumanItem* row = setup->FindPlayerRow(7);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetShownName(), CString("PLR_DISC"));
  EXPECT_EQ(LastChat(), "PLR_DISC has joined.");
  // The host's row of another player has kick and ban; its own row has neither.
  EXPECT_NE(row->GetRowButton("button_kick"), nullptr);
  EXPECT_NE(row->GetRowButton("button_ban"), nullptr);
  CHumanItem* own = setup->FindPlayerRow(setup->GetLocalHuman().GetSessionID());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetRowButton("button_kick"), nullptr);
  sApplication->GetSession()->Post(new CAddPlayer(CString("PLR_DISC"), 7, false));
  Frames(2);
  EXPECT_EQ(setup->FindPlayerRow(7), nullptr);
  EXPECT_EQ(LastChat(), "PLR_DISC has left.");
}
} // namespace
