// The message pop-ups over the sample layouts in a 320 x 240 window of their own, opened as the
// window idler opens them and clicked through the interface's input pass: the button roles
// and the action's answer, the default pop-up's line stacking and height, the battle results'
// flags, attribute frames and value routing, the new colony's province and its rename rule,
// the settings window near the pointer, the cascade kept on screen and the stacking order.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/screens/messagedialog.h"
#include "game/screens/messagesettingwindow.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/statecraftorders.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/map/testmap.h"

namespace
{
namespace fs = std::filesystem;
// The host window, the graphics settings, the idler's display window and the input pass share this
// one size. The cases count on it being narrower than the default pop-up, which therefore ends up
// at x 0.
constexpr int kWidth = 320, kHeight = 240;

// Windowed, without multisampling and at the size of the host window, so that a pixel of the
// interface is a pixel of the window and mouse positions need no scaling.
class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// A mouse whose state is whatever the case last wrote into its fields. The input events carry a
// pointer to it, so Press sets the fields before the frame that delivers the event.
class CTestMouse : public CNullMouse
{
public:
  bool IsPressedLeft() override { return left; }
  bool IsPressedRight() override { return right; }
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
  bool left = false, right = false;
};

// The real window idler opens, updates and closes the pop-ups here; only its surroundings are
// replaced. Tooltips are empty, the clock is null, and renames are written down where a case can
// compare them.
class CTestIdler : public CQRVWindowIdler
{
public:
  // Graphics and session are borrowed, not owned. TearDown therefore destroys the idler before the
  // session.
  CTestIdler(CQRVGui& gui, CGraphics& graphics, CSession* session)
    : CQRVWindowIdler(gui), m_Graphics(graphics), m_pSession(session)
  {
  }
  CSession* GetSession() override { return m_pSession; }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return nullptr; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  // Notes the call as id, space, name: province 4 renamed to Nova gives "4 Nova". It changes no
  // province itself, so a province that carries the new name afterwards got it from the rename
  // order.
  void ChangeProvinceName(int id, CString const& name) override
  {
    renames.push_back(std::to_string(id) + " " + name.GetStdString());
  }

  CDisplayWindow window{CVector2<int>(kWidth, kHeight)};
  std::vector<std::string> renames;

private:
  CGraphics& m_Graphics;
  CSession* m_pSession;
  CGraphicsSet m_Set;
};

// A sender whose action counts its calls, notes the second-button flag and answers as told.
class CSender : public CReferenceObject
{
public:
  CSender() { Create(); }
  // The answer is read at the moment of the call, so a case can change it between two clicks on
  // the same open pop-up and see the second click end differently.
  bool OnMessage(CMessage const& message)
  {
    flags.push_back(message.GetDoSecondButtonAction());
    return answer;
  }
  std::vector<bool> flags;
  bool answer = true;
};

// The localisation rows the cases need, added to the copied tables.
char const* const kTexts[] = {
    "POPA_HEADER;Head", "POPA_1;one", "POPA_2;two", "POPA_3;*", "POPA_4;four", "POPA_5;*", "POPA_6;*",
    "POPA_BTN1;Close", "POPE_BTN2;Yes", "POPE_BTN3;Act",
    "POPB_HEADER;Head", "POPB_1;*", "POPB_2;two", "POPB_3;*", "POPB_4;*", "POPB_5;*", "POPB_6;*",
    "POPC_HEADER;Head", "POPC_1;*", "POPC_2;*", "POPC_3;*", "POPC_4;*", "POPC_5;*", "POPC_6;*",
    "POPD_1;In $PROV$", "POPD_2;*", "POPD_3;*", "POPD_4;*", "POPD_5;*", "POPD_6;*",
};

// The naval result without the enemy's lost transports.
char const* const kNavalWithoutBox = R"(guitypes = {
  qrvdialogtype = {
    name = "NavalWithoutTransportsLost"
    orientation = "UPPER_LEFT"
    position = { x = 0 y = 0 }
    size = { x = 300 y = 200 }
    background = "NavalWithoutTransportsLost_bg"
    guiButtonType = { name = "NavalWithoutTransportsLost_bg" quadTextureSprite = "GFX_message_battle" }
    textBoxType = { name = "Line1" font = "Sample_BitmapFont" position = { x = 0 y = 0 } maxWidth = 100 maxHeight = 16 }
    textBoxType = { name = "Enemy_unit_type_4_1_text" font = "Sample_BitmapFont" position = { x = 0 y = 20 } maxWidth = 40 maxHeight = 16 }
    textBoxType = { name = "Enemy_unit_type_4_3_text" font = "Sample_BitmapFont" position = { x = 0 y = 40 } maxWidth = 40 maxHeight = 16 }
    textBoxType = { name = "OurLeader" font = "Sample_BitmapFont" position = { x = 0 y = 60 } maxWidth = 100 maxHeight = 16 }
    listBoxType = { name = "captured_ships" position = { x = 0 y = 80 } size = { x = 200 y = 40 } borderSize = { x = 0 y = 0 } orientation = "UPPER_LEFT" }
    guiButtonType = { name = "AgreeButton" quadTextureSprite = "GFX_gallery_button" position = { x = 0 y = 150 } }
    guiButtonType = { name = "DeclineButton" quadTextureSprite = "GFX_gallery_button" position = { x = 100 y = 150 } }
    guiButtonType = { name = "CenterOK" quadTextureSprite = "GFX_gallery_button" position = { x = 200 y = 150 } }
  }
}
)";

// Two lifetimes meet in this fixture. The data copy, window, graphics and interface are built once
// for the suite, since reading them is the costly part; the map, provinces, session and idler are
// built anew for each case. A case may therefore change provinces and orders freely, but whatever
// it does to the shared interface stays for the next one unless its windows are closed.
class Popups : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's final name over
    // the six X's.
    char pattern[] = "/tmp/popupsguiXXXXXX";
    sFolder = mkdtemp(pattern);
    // The suite works on its own copy of the data folder, as it appends to one of the tables and
    // adds a layout file below.
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    {
      // The block's end closes the stream, so the added rows are on the disk before the tables are
      // joined further down.
      std::ofstream texts(sFolder / "data" / "localisation" / "messages.csv", std::ios::app);
      for (char const* row : kTexts)
      {
        std::string const line = row;
        // The cut keeps the semicolon. "POPA_1;one" yields ";one", which is appended twelve times
        // to the row itself, so the key is followed by thirteen columns with the same text and the
        // case does not depend on which of them the language reads.
        std::string const text = line.substr(line.find(';'));
        texts << line;
        for (int i = 1; i < 13; ++i)
          texts << text;
        texts << "\n";
      }
    }
    // The stream is a temporary that is closed at the end of this statement, so the layout is
    // complete when the interface reads it.
    std::ofstream(sFolder / "data" / "interface" / "popupstest.gui") << kNavalWithoutBox;
    sPrevious = fs::current_path();
    // The files below are named relative to the data folder, so the process has to stand in it
    // before the first of them is opened. The folder it came from is kept for the teardown.
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-popups.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    // The backend has to be in place before the window is created, and the teardown takes it out
    // only after the window is destroyed.
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    sLogger = new CCaptureLogger;
    CLogger::SetInstance(sLogger);
    CDirectorySettings::Init();
    CBlob tables;
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    sWindow = Windows::CreateWindowExA(0, "test", "Popups test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    // The sprites are read before the layouts, which refer to them by name, as the naval form does
    // with GFX_message_battle. InitGraphics follows once all five files are in.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/core.gfx",
                             "interface/map.gfx", "interface/messages.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/gallery.gui", "interface/dialogs.gui", "interface/messages.gui",
                             "interface/popupstest.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      // A layout that does not parse stops the setup here with the reader's own message, instead
      // of showing up later as a missing button in some case.
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    CBlob countries;
    // Three countries are enough: the cases need an owner for a province and two different
    // shields. Tag looks them up by these letters.
    std::string const list = "AAA = { }\nBBB = { }\nCCC = { }\n";
    countries.Append(list.data(), static_cast<unsigned long>(list.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&countries, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
    // The reference system belongs to the whole process, so it is started only when nothing in
    // this test program has started it yet.
    if (!CReferenceObject::IsInited())
      CReferenceObject::TotalInit(0, 1);
  }
  // Takes down in the order of dependence: the interface was built on the graphics and the
  // graphics on the window and the settings, so each goes before what it uses.
  static void TearDownTestSuite()
  {
    CMessageHandler::UninitialiseInstance();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    delete sGui;
    delete sGraphics;
    delete sGraphicsSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    // The process leaves the temporary folder before it is removed; otherwise it would go on with
    // a working directory that no longer exists.
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // Built at the first call and kept until the program ends, so the pointer handed to
    // InstallWindowBackend stays valid for the whole suite. The event callback is empty.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  void SetUp() override
  {
    // The order with key 597 serves as the probe: when it is registered the orders are already
    // there and are not registered a second time. TearDown removes them again.
    if (CCommandFactory::FindPrototype(CCommand::CKey(597)) == nullptr)
      InitOrders();
    // A fresh handler for each case. Type adds option types to the handler's own table, and
    // without this step they would still be there in the next case.
    CMessageHandler::UninitialiseInstance();
    LoadMessageTypes();
    // Provinces carry their names in their map templates.
    m_pMap = std::make_unique<CTestMap>(std::vector<std::string>{"abcde"}, "0abcde", 100);
    // Ids 0 to 5 are added in order, so a province's index in the array is its id. Province and
    // the colony case rely on that.
    for (int id = 0; id < 6; ++id)
      m_Provinces.Add(new CProvince(id));
    State().Initialise(m_Provinces);
    State().SetDate(CQRVDate(CString("1453.5.30")));
    m_pSession = std::make_unique<CSession>(CString("test"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                            CVersion());
    m_pIdler = std::make_unique<CTestIdler>(*sGui, *sGraphics, m_pSession.get());
    m_pIdler->InitInput(&m_Mouse, nullptr);
    // The global state now points at this case's idler. TearDown clears the pointer before the
    // idler is destroyed.
    State().SetGraphicsOwner(m_pIdler.get());
  }
  void TearDown() override
  {
    // Closes the pop-ups a case left open. The frame after it still needs the idler, so both come
    // before the reset.
    m_pIdler->Deinitialize();
    Frame();
    State().SetGraphicsOwner(nullptr);
    m_pIdler.reset();
    State().Clear();
    // The state outlives the case while the provinces are deleted a few lines below, so it is
    // given empty lists while they still exist.
    State().AssignProvincesFromMap(CArray<CProvince*>());
    State().AssignCountriesFromWorld(CArray<CCountry*>());
    m_pSession.reset();
    for (int i = 0; i < m_Provinces.GetSize(); ++i)
      delete m_Provinces[i];
    m_Provinces.RemoveAll();
    m_pMap.reset();
    DeInitOrders();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }

  // A type of the test's own, with its popup kind and option switch.
  CMessageType* Type(char const* name, EMessagePopupType kind = POPUP_DEFAULT, bool option = false)
  {
    // The two branches differ in who owns the type. With the option it is read from a small types
    // text and belongs to the message handler; without it the fixture makes the type and keeps it
    // in m_Types.
    if (option)
    {
      // The option switch comes only from a types file.
      std::string const text = std::string(name) + " = { popup = yes option = yes }\n";
      CBlob blob;
      blob.Append(text.data(), static_cast<unsigned long>(text.size()));
      CMessageHandler::AccessInstance()->InitTypes(
          new CReader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION"));
      // The handler gives out its types as const, but the case has to choose the pop-up kind,
      // which the text above does not set.
      auto* type = const_cast<CMessageType*>(CMessageHandler::AccessInstance()->GetMessageType(CString(name)));
      type->m_ePopupType = kind;
      return type;
    }
    // Held by pointer, so the address returned stays the same while the list grows, and the type
    // lives on until the fixture itself goes, after TearDown has closed the pop-ups that refer to
    // it.
    m_Types.push_back(std::make_unique<CMessageType>(CString(name)));
    m_Types.back()->m_ePopupType = kind;
    m_Types.back()->SetSwitches(false, false, true, false);
    return m_Types.back().get();
  }
  // The pop-up the window idler opens for the message, as the handler asks it to.
  CMessageDialog* Open(CMessage* message)
  {
    // The count before and after tells whether a pop-up came up. Anything but exactly one new
    // window gives null, so a case can assert on the result. The newest window is the last in the
    // list, and one frame is run before the caller looks at it.
    int const before = m_pIdler->GetUpdateables().GetSize();
    m_pIdler->ShowMessagePopup(message);
    if (m_pIdler->GetUpdateables().GetSize() != before + 1)
      return nullptr;
    auto* dialog = dynamic_cast<CMessageDialog*>(m_pIdler->GetUpdateables().GetTailData());
    Frame();
    return dialog;
  }
  CMessageDialog* Open(CMessageType* type, CList<CMessageValue> const& values = CList<CMessageValue>(),
                       CSender* sender = nullptr, CCountryTag one = CCountryTag(), CCountryTag two = CCountryTag())
  {
    // This message ends with the function, so the pop-up is given one made on the heap. Without a
    // sender it is a plain clone that has no action; with one it is wrapped so that the pop-up's
    // action reaches the sender's OnMessage.
    CMessage const message(type, values, one, nullptr, two);
    if (sender == nullptr)
      return Open(message.Clone());
    return Open(new CFunctionMessage<CSender>(sender, &CSender::OnMessage, message));
  }
  bool IsOpen(CMessageDialog* dialog) const
  {
    // Only addresses are compared and the dialog is never read, so the question may be asked about
    // a pop-up that has already been deleted. Ask before opening another, as a new one could be
    // given the same address.
    for (CUpdateable* object : m_pIdler->GetUpdateables())
      if (object == dialog)
        return true;
    return false;
  }

  // One turn of the game's loop: the interface draws and takes the input, the idler then updates
  // its windows, and the scene is rendered last. A click therefore has its effect on the idler's
  // windows within the same frame.
  void Frame(CList<CInputEvent>& events)
  {
    guitest::DrawAndPass(*sGraphics, *sGui, m_Mouse, events, kWidth, kHeight);
    m_pIdler->Idle();
    sGraphics->BeginScene(true);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
    sGraphics->EndScene();
  }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  void Press(CPoint<int> at, bool down, bool right)
  {
    // Position and button state are set before the event is sent, so code that asks the mouse and
    // code that reads the event see the same thing.
    m_Mouse.at = at;
    (right ? m_Mouse.right : m_Mouse.left) = down;
    CList<CInputEvent> events;
    events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP,
                              right ? CInputEvent::MOUSE_RIGHT : CInputEvent::MOUSE_LEFT));
    Frame(events);
  }
  // A click takes four frames. The first only brings the pointer over the object, press and
  // release get one each, and the last runs with the pointer moved to (1, 1), so that it does not
  // rest on the button that was clicked.
  void ClickAt(CPoint<int> at, bool right = false)
  {
    m_Mouse.at = at;
    Frame();
    Press(at, true, right);
    Press(at, false, right);
    m_Mouse.at = CPoint<int>(1, 1);
    Frame();
  }
  static CPoint<int> Middle(TButton* object)
  {
    // Screen coordinates are needed because a button's own position counts from its window. They
    // are asked for at each click, since the pop-up moves its button row when it sizes itself. A
    // button at (100, 60) of 80 x 24 gives (140, 72).
    CVector2<short> const at = object->GetPositionAtScreen();
    CVector2<short> const size = object->GetSize();
    return CPoint<int>(at.x + size.x / 2, at.y + size.y / 2);
  }
  static TButton* Button(CMessageDialog* dialog, char const* name)
  {
    // The name has to be in the pop-up's layout: the callers use the result without looking for
    // null.
    return dialog->GetWindow()->GetButton(CString(name));
  }
  void Click(CMessageDialog* dialog, char const* name) { ClickAt(Middle(Button(dialog, name))); }
  void TypeInto(CEditBox* box, std::string const& text)
  {
    // Keys go to the object with the focus, so the box gets it first. All characters then arrive
    // in a single frame. The cast keeps characters above 127 from turning negative.
    sGui->SetFocus(box);
    CList<CInputEvent> events;
    for (char c : text)
      events.Append(CInputEvent(CKeyEvent(static_cast<unsigned char>(c), CKeyEvent::CHAR_MESSAGE)));
    Frame(events);
  }
  // A rename is posted to the session as an order and takes effect only when the session updates.
  // A case has to call this before it looks at the names or at the idler's list.
  void Renamed()
  {
    m_pSession->Update();
  }
  // Names the province and, when letters are given, hands it to that country at the state's
  // current date. A null owner leaves it unowned, which decides whether it may be renamed.
  CProvince& Province(int id, char const* name, char const* owner)
  {
    CProvince& province = *m_Provinces[id];
    province.SetName(CString(name));
    if (owner != nullptr)
      province.SetOwner(Tag(owner), State().GetDate(), false);
    return province;
  }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CCaptureLogger* sLogger = nullptr;
  std::unique_ptr<CTestMap> m_pMap;
  CArray<CProvince*> m_Provinces;
  std::unique_ptr<CSession> m_pSession;
  std::unique_ptr<CTestIdler> m_pIdler;
  std::vector<std::unique_ptr<CMessageType>> m_Types;
  CTestMouse m_Mouse;
};

// A list and not a map, because order and repetition count: the battle form adds one flag per
// entry, and of two leaders the later one stays.
CList<CMessageValue> Values(std::vector<std::pair<char const*, char const*>> const& pairs)
{
  CList<CMessageValue> values;
  for (auto const& [name, value] : pairs)
    values.Append(CMessageValue(CString(name), CString(value)));
  return values;
}
} // namespace

// Follows the buttons from the simple form to the one with a choice. The sender's list of flags is
// the measure throughout: its length tells how often the action ran and its entries with which
// button's meaning.
TEST_F(Popups, TheButtonsFollowTheOptionSwitchAndTheActionsAnswer)
{
  // Without the option only "CenterOK" shows, captioned "_BTN1", and it closes without the
  // action.
  CSender sender;
  CMessageDialog* plain = Open(Type("POPA"), CList<CMessageValue>(), &sender);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(Button(plain, "CenterOK")->IsShown());
  EXPECT_FALSE(Button(plain, "AgreeButton")->IsShown());
  EXPECT_FALSE(Button(plain, "DeclineButton")->IsShown());
  Click(plain, "CenterOK");
  EXPECT_FALSE(IsOpen(plain));
  EXPECT_TRUE(sender.flags.empty());

  // Each action sets the second-button flag afresh.
  CMessageDialog* both = Open(Type("POPA"), CList<CMessageValue>(), &sender);
  // The actions are called directly, as a type without the option hides the buttons that would
  // start them. The false in second place shows that the flag does not stick, the true after it
  // that it can be set again.
  both->OnSecondMessageAction();
  both->OnMessageAction();
  both->OnSecondMessageAction();
  both->OnSecondMessageAction();
  EXPECT_EQ(sender.flags, (std::vector<bool>{true, false, true, true}));
  sender.flags.clear();
  // Closes the pop-up that the direct calls left open, since the sender's answer was true.
  m_pIdler->Deinitialize();

  // With the option "DeclineButton" runs the action: true keeps the pop-up open and the next
  // click calls again; false closes it. "AgreeButton" only closes.
  CMessageType* choice = Type("POPE", POPUP_DEFAULT, true);
  ASSERT_TRUE(choice->IsOption());
  CMessageDialog* dialog = Open(choice, CList<CMessageValue>(), &sender);
  EXPECT_FALSE(Button(dialog, "CenterOK")->IsShown());
  // The caption comes from the row POPE_BTN3; the row for BTN2 carries "Yes", so a mix-up of the
  // two would show here.
  EXPECT_EQ(Button(dialog, "DeclineButton")->GetString(), "Act");
  Click(dialog, "DeclineButton");
  Click(dialog, "DeclineButton");
  EXPECT_EQ(sender.flags, (std::vector<bool>{false, false}));
  EXPECT_TRUE(IsOpen(dialog));
  // The same pop-up, still open after two clicks, now gets the other answer.
  sender.answer = false;
  Click(dialog, "DeclineButton");
  EXPECT_EQ(sender.flags.size(), 3u);
  EXPECT_FALSE(IsOpen(dialog));

  dialog = Open(choice, CList<CMessageValue>(), &sender);
  Click(dialog, "AgreeButton");
  EXPECT_FALSE(IsOpen(dialog));
  EXPECT_EQ(sender.flags.size(), 3u) << "agree never runs the action";

  // An option message without an action closes on either button; a sender gone by the click
  // closes it too.
  for (char const* button : {"AgreeButton", "DeclineButton"})
  {
    dialog = Open(choice);
    Click(dialog, button);
    EXPECT_FALSE(IsOpen(dialog)) << button;
  }
  auto* mortal = new CSender;
  dialog = Open(choice, CList<CMessageValue>(), mortal);
  // The pop-up still holds a message that refers to this sender. The click has to notice that it
  // is gone and close without calling it.
  delete mortal;
  Click(dialog, "DeclineButton");
  EXPECT_FALSE(IsOpen(dialog));
}

// The texts decide the layout: a row of "*" counts as an empty line, which is left where it was
// and takes no room in the stack.
TEST_F(Popups, TheDefaultPopupStacksItsFilledLinesAndSizesToThem)
{
  // Header at y 8, 20 high; a line's gap 4, the second line's 10; a line as high as its rows
  // of the font (19 each); the bottom margin 8 and the button row 34 above the bottom.
  struct Case
  {
    char const* type;
    std::vector<int> lineY;  // per line 1..6; -1: left where the layout put it
    int height;
  };
  std::vector<Case> const cases = {
      {"POPA", {32, 61, -1, 84, -1, -1}, 103 + 34 + 8},
      {"POPB", {-1, 38, -1, -1, -1, -1}, 57 + 34 + 8},
      {"POPC", {-1, -1, -1, -1, -1, -1}, 28 + 34 + 8},
  };
  for (Case const& c : cases)
  {
    CMessageDialog* dialog = Open(Type(c.type));
    ASSERT_NE(dialog, nullptr) << c.type;
    CFixedWindow* window = dialog->GetWindow();
    for (int k = 1; k <= 6; ++k)
    {
      CTextBox* line = window->GetTextBox(CString("Line") + CString(k));
      int const layoutY = 30 + 20 * (k - 1);
      EXPECT_EQ(line->GetPosition().y, c.lineY[k - 1] < 0 ? layoutY : c.lineY[k - 1]) << c.type << " Line" << k;
    }
    EXPECT_EQ(window->GetSize().y, c.height) << c.type;
    EXPECT_EQ(Button(dialog, "CenterOK")->GetPosition().y, c.height - 34) << c.type;
  }

  // A value fills its placeholder (a key localised, anything else as it is); a type without a
  // header text shows the key.
  CMessageDialog* dialog = Open(Type("POPD"), Values({{"PROV", "Lisboa"}}));
  // No row POPD_HEADER is among the added texts, so the lookup fails and the key itself is what
  // shows.
  EXPECT_EQ(dialog->GetWindow()->GetTextBox(CString("Header"))->GetText(), "POPD_HEADER");
  EXPECT_EQ(dialog->GetWindow()->GetTextBox(CString("Line1"))->GetText(), "In Lisboa");
  EXPECT_EQ(Button(dialog, "CenterOK")->GetPosition().y, dialog->GetWindow()->GetSize().y - 34);

  // A line wider than its 280 pixels goes on in a second row, and the pop-up grows to hold it.
  CMessageDialog* wide = Open(Type("POPD"), Values({{"PROV", "the far lands of the northern kingdoms beyond the sea"}}));
  CTextBox* line = wide->GetWindow()->GetTextBox(CString("Line1"));
  EXPECT_LE(line->GetSize().x, 280);
  EXPECT_EQ(line->GetSize().y, 2 * 19);
  // The line starts at 32 and its two rows take 38, so it ends at 70; with the button row and the
  // margin the pop-up is 112 high.
  EXPECT_EQ(wide->GetWindow()->GetSize().y, 32 + 2 * 19 + 34 + 8);
}

TEST_F(Popups, PopupsCascadeWholeOnTheScreenAndOnlyTheCuriaComesToTheFront)
{
  // The placing is a static function of corner, screen and size, so it can be tried with a
  // full-sized screen as well. 1024 - 300 = 724 and 768 - 200 = 568 pull the first corner back; in
  // the third the window is larger than the screen, where the subtraction would give -80 and the
  // corner stops at 0.
  struct Corner
  {
    CPoint<int> corner, screen;
    CVector2<short> size;
    CPoint<int> expected;
  };
  for (Corner const& c : std::vector<Corner>{
           {{900, 700}, {1024, 768}, {300, 200}, {724, 568}},
           {{100, 120}, {1024, 768}, {300, 200}, {100, 120}},
           {{50, 50}, {320, 240}, {400, 300}, {0, 0}},
       })
    EXPECT_EQ(CMessageDialog::OnScreenCorner(c.corner, c.screen, c.size), c.expected);
  // The settings open 150 above the pointer, 700 - 150 = 550, and are pulled left when they would
  // pass the right edge, 1024 - 200 = 824.
  EXPECT_EQ(CMessageDialog::SettingsCorner({1000, 700}, {1024, 768}, {200, 120}), (CPoint<int>(824, 550)));
  EXPECT_EQ(CMessageDialog::SettingsCorner({100, 400}, {1024, 768}, {200, 120}), (CPoint<int>(100, 250)));
  EXPECT_EQ(CMessageDialog::SettingsCorner({100, 760}, {1024, 768}, {200, 120}), (CPoint<int>(100, 610)));

  // Eleven pop-ups in the small window: each one whole inside it.
  CMessageType* tech = Type("TECH");
  std::vector<CMessageDialog*> dialogs;
  for (int i = 0; i < 11; ++i)
  {
    // None is closed in between, so each pop-up is placed with all the earlier ones still open.
    dialogs.push_back(Open(tech));
    CVector2<short> const at = dialogs.back()->GetWindow()->GetPosition();
    CVector2<short> const size = dialogs.back()->GetWindow()->GetSize();
    // Wider than the small window: kept at its left edge.
    EXPECT_EQ(at.x, std::max(0, kWidth - size.x)) << i;
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.y + size.y, kHeight) << i;
  }
  // The interface's order, front first: the curia's pop-up in front of the others, the next
  // plain one behind them all.
  CMessageDialog* curia = Open(Type("CURIACONTROLLER"));
  CMessageDialog* last = Open(tech);
  // The place of the pop-up's OK button in the interface's object list stands for the whole
  // window; a smaller number is nearer the front. A button missing from the list would get the
  // list's length and so rank behind everything.
  auto rank = [](CMessageDialog* dialog) {
    std::vector<CGuiObject*> const objects = sGui->GetObjects();
    TButton* button = dialog->GetWindow()->GetButton(CString("CenterOK"));
    return std::find(objects.begin(), objects.end(), button) - objects.begin();
  };
  // Compared with the oldest and the newest of the eleven, so that neither end of their order can
  // hide a wrong place.
  EXPECT_LT(rank(curia), rank(dialogs.front()));
  EXPECT_LT(rank(curia), rank(dialogs.back()));
  EXPECT_GT(rank(last), rank(dialogs.back()));
  EXPECT_GT(rank(last), rank(dialogs.front()));
}

TEST_F(Popups, ARightClickOpensTheTypesSettingsAboveThePointer)
{
  CMessageType* tech = Type("TECH");
  CMessageDialog* dialog = Open(tech);
  CButtonDrag* background = dialog->GetWindow()->GetDragBar();
  ASSERT_NE(background, nullptr);
  CVector2<short> const at = background->GetPositionAtScreen();
  // Four pixels inside the background's corner, so that the click lands on the background and not
  // on a line or a button.
  CPoint<int> const pointer(at.x + 4, at.y + 4);
  for (int click = 1; click <= 2; ++click)
  {
    ClickAt(pointer, true);
    ASSERT_EQ(m_pIdler->GetUpdateables().GetSize(), 1 + click) << "each right click another window";
  }
  auto* settings = dynamic_cast<CMessageSettingWindow*>(m_pIdler->GetUpdateables().GetTailData());
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->GetWindow(), nullptr);
  // The expected corner comes from the function whose numbers the cascade case checks. What is
  // tested here is that the pop-up hands it the pointer, the window's size and the settings' own
  // size.
  CPoint<int> const expected = CMessageDialog::SettingsCorner(pointer, {kWidth, kHeight}, settings->GetSize());
  EXPECT_EQ(settings->GetWindow()->GetPosition(), (CVector2<short>(short(expected.x), short(expected.y))));
  EXPECT_TRUE(IsOpen(dialog)) << "the pop-up itself stays";
}

TEST_F(Popups, BattleResultsRouteTheirValues)
{
  CMessageType* land = Type("LANDBATTLEOVER", POPUP_END_OF_LAND_COMBAT);
  // The repeated names are deliberate: the second OURFLAG with value 2 still gets an icon of its
  // own, and the second OURLEADER replaces the first.
  CMessageDialog* dialog = Open(land, Values({{"OURFLAG", "1"},
                                              {"OURFLAG", "2"},
                                              {"ENEMYFLAG", "3"},
                                              {"OURFLAG", "2"},
                                              {"OURFIRE", "4"},
                                              {"ENEMYSIEGE", "0"},
                                              {"OURLEADER", "First"},
                                              {"OURLEADER", "Second"},
                                              {"OURINFLOST", "120"},
                                              {"OURTRANSSTART", "9"},
                                              {"CAPTURE", "Ship"}}));
  ASSERT_NE(dialog, nullptr);
  CFixedWindow* window = dialog->GetWindow();
  struct Flag
  {
    char const* name;
    short x;
  };
  // Each side counts its own flags, 20 pixels apart, and the icon's name carries the offset: ours
  // stand at 25, 45 and 65, and the enemy's first at 255 although it came between ours.
  for (Flag const& flag : {Flag{"OURFLAG0", 25}, Flag{"OURFLAG20", 45}, Flag{"OURFLAG40", 65}, Flag{"ENEMYFLAG0", 255}})
  {
    auto* icon = dynamic_cast<CQRIcon*>(window->GetGuiObject(CString(flag.name)));
    ASSERT_NE(icon, nullptr) << flag.name;
    EXPECT_EQ(icon->GetPosition(), (CVector2<short>(flag.x, 45))) << flag.name;
  }
  EXPECT_EQ(window->GetGuiObject(CString("OURFLAG60")), nullptr);
  EXPECT_EQ(window->GetGuiObject(CString("ENEMYFLAG20")), nullptr);
  // Frames are counted from 1, so an attribute value of 4 shows frame 5 and a value of 0 shows
  // frame 1.
  EXPECT_EQ(window->GetIcon(CString("our_fire_value"))->GetFrame(), 5);
  EXPECT_EQ(window->GetIcon(CString("enemy_siege_value"))->GetFrame(), 1);
  EXPECT_EQ(window->GetTextBox(CString("OurLeader"))->GetText(), "Second");
  // The box's last number is the column: 1 for the start, 2 for the losses, 3 for the end. The
  // naval values below follow the same pattern.
  EXPECT_EQ(window->GetTextBox(CString("Our_unit_type_2_2_text"))->GetText(), "120");
  // No value was given for this box, so it has to be empty and not show a text from the layout.
  EXPECT_EQ(window->GetTextBox(CString("winORLose"))->GetText(), "");

  // The naval form without the enemy's lost transports fills the rest; empty captures add no row.
  CMessageType* naval = Type("NAVALBATTLEOVER", POPUP_END_OF_NAVAL_COMBAT);
  CMessage const message(naval,
                         Values({{"ENEMYTRANSSTART", "3"},
                                 {"ENEMYTRANSLOST", "1"},
                                 {"ENEMYTRANSEND", "2"},
                                 {"OURLEADER", "Admiral"},
                                 {"CAPTURE", ""},
                                 {"CAPTURE", "Santa Ana"},
                                 {"CAPTURE", "Victoria"}}),
                         CCountryTag(), nullptr, CCountryTag());
  // Built directly, as the form's name has to be given here. Adding it to the idler puts it among
  // the windows that TearDown closes.
  CMessageDialog* sea = new CMessageDialog(m_pIdler.get(), message.Clone(), CString("NavalWithoutTransportsLost"));
  m_pIdler->AddUpdateable(sea);
  CFixedWindow* form = sea->GetWindow();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetTextBox(CString("Enemy_unit_type_4_1_text"))->GetText(), "3");
  // ENEMYTRANSLOST comes before this value in the list and has no box in this form. The 2 shows
  // that the missing box is passed over and the values after it are still filled in.
  EXPECT_EQ(form->GetTextBox(CString("Enemy_unit_type_4_3_text"))->GetText(), "2");
  EXPECT_EQ(form->GetTextBox(CString("OurLeader"))->GetText(), "Admiral");
  CStandardlistbox* captured = form->GetListbox(CString("captured_ships"));
  ASSERT_NE(captured, nullptr);
  ASSERT_EQ(captured->GetNoOfOptions(), 2);
  CStandardlistboxItem* first = captured->GetOptions().GetHeadData();
  EXPECT_EQ(first->GetWindow()->GetInstantTextBox(CString("text"))->GetString(), "Santa Ana");
}

TEST_F(Popups, TheNewColonyFindsItsProvinceAndRenamesItByTheRule)
{
  // Provinces 1 and 4 share a name and only 4 has an owner, so a lookup by name and one by id lead
  // to different provinces with different rights to a rename.
  Province(1, "Terra Nova", nullptr);
  CProvince& owned = Province(4, "Terra Nova", "AAA");
  Province(2, "Vinland", nullptr);
  CMessageType* colony = Type("COLSUCCESS", POPUP_NEW_COLONY);
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  // Gives the message the handler's SelectProvince as its action, with the given province, or
  // none, as the one it is about.
  auto open = [&](CList<CMessageValue> const& values, CProvince const* at = nullptr) {
    CMessage const message(colony, values, CCountryTag(), at, CCountryTag());
    return Open(new CFunctionMessage<CMessageHandler>(handler, &CMessageHandler::SelectProvince, message));
  };

  // The id wins over the name, which two provinces share; the scope reaches the send button.
  CMessageDialog* dialog = open(Values({{"PROVINCE_ID", "4"}, {"TITLE", "terra nova"}, {"COST", "25"}, {"FAILED", "ok"},
                                        {"PROVINCETEXT_FEROCITY", "3"}, {"RESOURCE_ICON", "2"}}),
                                &owned);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetProvince(), &owned);
  CFixedWindow* window = dialog->GetWindow();
  EXPECT_EQ(window->GetTextBox(CString("Cost_Text_Value"))->GetText(), "25");
  EXPECT_EQ(window->GetTextBox(CString("failed"))->GetText(), "ok");
  EXPECT_EQ(window->GetSubWindow(CString("infoWidow"))->GetTextBox(CString("provincetext_ferocity"))->GetText(), "3");
  // Here the value is the frame itself, unlike the battle attributes, which add 1.
  EXPECT_EQ(window->GetSubWindow(CString("infoWidow"))->GetIcon(CString("resource_icon"))->GetFrame(), 2);
  EXPECT_EQ(Button(dialog, "NewColSendButton")->GetScope(), "4");
  EXPECT_EQ(Button(dialog, "NewColSendButton")->GetState(), BUTTON_DISABLED) << "no colonist to send";

  // Enter in the name box posts one rename, closing posts another with the box's text.
  CEditBox* title = window->GetEditBox(CString("Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetString(), "terra nova");
  // Setting the text posts nothing by itself; the carriage return typed next does.
  title->SetString(CString("Nova"));
  TypeInto(title, "\r");
  Renamed();
  EXPECT_EQ(m_pIdler->renames, (std::vector<std::string>{"4 Nova"}));
  Click(dialog, "GotoButton");
  EXPECT_TRUE(IsOpen(dialog)) << "going to the province keeps the pop-up";
  // Closing posts the box's text even though the province already has that name, which is why the
  // list below holds the same entry twice.
  m_pIdler->Deinitialize();
  Renamed();
  EXPECT_EQ(m_pIdler->renames, (std::vector<std::string>{"4 Nova", "4 Nova"}));
  EXPECT_EQ(owned.GetName(), "Nova");

  // Names that would break a save are never posted, and refused on receipt; an unowned
  // province keeps its name. Without an id the lower of two same-named provinces is taken.
  // (65 narrow letters: the name box, one row of the font's height, takes back what does not fit
  // its row, so 65 wide ones would never reach the rename.)
  for (std::string const& bad : {std::string("Bad\"Name"), std::string(65, 'i'), std::string(), std::string("a{b"),
                                std::string("tab\there")})
  {
    // Each bad name is put into the box of a newly opened pop-up, and closing it is the attempt to
    // rename. The count stays at the two renames from before.
    dialog = open(Values({{"PROVINCE_ID", "4"}, {"TITLE", "Nova"}}));
    dialog->GetWindow()->GetEditBox(CString("Title"))->SetString(CString(bad.c_str()));
    m_pIdler->Deinitialize();
    Renamed();
    EXPECT_EQ(m_pIdler->renames.size(), 2u) << bad;
    // The same name once more as an order made without the pop-up, so the rule is checked on the
    // order itself and does not rest on the name box alone.
    CChangeProvinceNameCommand peer(CString(bad.c_str()), &owned);
    EXPECT_FALSE(peer.IsValid()) << bad;
  }
  // The limit from its other side: 64 characters are accepted, while the 65 above are refused.
  CChangeProvinceNameCommand fine(CString(std::string(64, 'a').c_str()), &owned);
  EXPECT_TRUE(fine.IsValid());
  // Capitals do not matter in the search: "VINLAND" finds province 2, named "Vinland".
  dialog = open(Values({{"TITLE", "VINLAND"}}));
  EXPECT_EQ(dialog->GetProvince(), m_Provinces[2]);
  m_pIdler->Deinitialize();
  dialog = open(Values({{"TITLE", "Terra Nova"}}));
  EXPECT_EQ(dialog->GetProvince(), m_Provinces[1]);
  m_pIdler->Deinitialize();
  Renamed();
  EXPECT_EQ(m_pIdler->renames.size(), 2u) << "unowned provinces are not renamed";
}

TEST_F(Popups, TheShieldsShowTheSetTagsOnBothSidesWhenOnlyOneIsSet)
{
  CCountryTag const aaa = Tag("AAA"), bbb = Tag("BBB"), none;
  struct Case
  {
    CCountryTag one, two;
    int left, right;  // country indices; -1: left untouched
  };
  // A side without a country borrows the other one's: (AAA, none) shows AAA twice, (none, BBB)
  // shows BBB twice. With neither set the shields are not touched at all.
  for (Case const& c : std::vector<Case>{{aaa, bbb, aaa.GetIndex(), bbb.GetIndex()},
                                         {aaa, none, aaa.GetIndex(), aaa.GetIndex()},
                                         {none, bbb, bbb.GetIndex(), bbb.GetIndex()},
                                         {none, none, -1, -1}})
  {
    CMessageDialog* dialog = Open(Type("TECH"), CList<CMessageValue>(), nullptr, c.one, c.two);
    CQRVDialogGui* window = dialog->GetWindow();
    CQRIcon* leftShield = window->GetShield(CString("LeftShield"));
    CQRIcon* rightShield = window->GetShield(CString("RightShield"));
    ASSERT_NE(leftShield, nullptr);
    ASSERT_NE(rightShield, nullptr);
    // A second dialog of the same form, which no message has filled, tells what value an untouched
    // shield has, so that the case need not assume a number. It is closed again at once.
    CQRVDialogGui* fresh = sGui->CreateQRVDialog(CString("DefaultPopup"), m_pIdler->GetSet());
    int const untouched = fresh->GetShield(CString("LeftShield"))->GetCustomValue();
    fresh->KillWindow();
    EXPECT_EQ(leftShield->GetCustomValue(), c.left < 0 ? untouched : c.left);
    EXPECT_EQ(rightShield->GetCustomValue(), c.right < 0 ? untouched : c.right);
  }
}
