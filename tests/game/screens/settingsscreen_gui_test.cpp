// The settings screen over a window of its own, on a copy of the sample data, with a resolution
// list and a multisampling table of the test's: the steppers' rings and texts, the sliders and
// check boxes, and what Apply saves, shows and where it goes back to, including a settings file
// that cannot be written.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/screens/settingsscreen.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
namespace fs = std::filesystem;
// The size of the window and the device, and also of the first resolution SetUp lists. The three
// have to match for the screen to find the drawn size in its list.
constexpr int kWidth = 320, kHeight = 240;

// Settings for creating the device alone: windowed, small and without multisampling. The screen
// under test edits the ones inside CSettings, which Graphics() returns.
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

// The idler the screen belongs to; it keeps the dialogs' titles.
class CTestIdler : public CQRVWindowIdler
{
public:
  // The graphics are kept by reference, so the suite's device has to outlive the idler.
  CTestIdler(CQRVGui& gui, CGraphics& graphics) : CQRVWindowIdler(gui), m_Graphics(graphics) {}
  // Called here, in the most derived class, while the window and the graphics set still exist and
  // the overrides above still answer.
  ~CTestIdler() override { Deinitialize(); }
  // The screen is tested outside a game, so there is neither a session nor a clock.
  CSession* GetSession() override { return nullptr; }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return nullptr; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  void ShowInfoDialog(CString const& layout, CString const& title, CString const& description) override
  {
    // Noted as "layout: title" before the base shows the dialog; the description is left out, so
    // tests do not depend on its wording.
    dialogs.push_back(layout.GetStdString() + ": " + title.GetStdString());
    CQRVWindowIdler::ShowInfoDialog(layout, title, description);
  }

  CDisplayWindow window{CVector2<int>(kWidth, kHeight)};
  std::vector<std::string> dialogs;

private:
  CGraphics& m_Graphics;
  CGraphicsSet m_Set;
};

// A variant whose Back is counted and closes the screen.
class CTestScreen : public CSettingsScreen
{
public:
  using CSettingsScreen::CSettingsScreen;
  // Apply comes through here too, so backs tells its outcomes apart: the tests expect 0 after a
  // failed save and at least 1 after a successful one. Restoring the volumes does not undo an
  // Apply, which makes its own values the ones to restore.
  void Back() override
  {
    ++backs;
    RestoreVolumes();
    Hide();
  }
  int backs = 0;
};

// Binary mode keeps the bytes as they are, which the byte-for-byte check after a failed save
// needs. A file that cannot be opened gives an empty string.
std::string ReadAll(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The window, device and interface are built once for the suite, since they are costly and no test
// replaces them. Settings, idler and screen are made anew for each test. A test sets the stored
// values first, calls Build, works the widgets or steppers and then looks at the texts, the
// settings, the device or the saved file.
class SettingsScreen : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // mkdtemp writes the folder's name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/settingsscreenXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    // The settings and interface files are opened by relative paths. Standing in the copy makes
    // Apply write there and leaves the source tree alone.
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-settingsscreen.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    // A file that does not exist, so that no preferences of whoever runs the tests bear on the
    // result.
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    // The backend has to be in place before CreateWindowExA asks for a window.
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob tables;
    // Without any tables the text database is left alone; the tests that compare words such as
    // "Never" need it filled in English.
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    sWindow = Windows::CreateWindowExA(0, "test", "Settings test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    // The fonts and sprites are described first and set up by InitGraphics after the loop. The
    // interface, built over the graphics, follows the same pattern below.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/frontend.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/dialogs.gui", "interface/frontend.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      // A layout that does not parse stops the suite here with the file's name and errors, rather
      // than later at a missing widget.
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    // Taken before any test can save. SetUp and TearDown write it back, and the failed save is
    // compared with it.
    sOriginalFile = ReadAll("settings.txt");
  }
  static void TearDownTestSuite()
  {
    // Taken down from the top: the interface before the graphics it was built on, those before
    // their settings, and the window last of the four.
    CSettings::UninitialiseInstance();
    delete sGui;
    delete sGraphics;
    delete sGraphicsSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    // The process leaves the folder before it is deleted, so that it does not go on in a working
    // directory that is gone.
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A function static, made at the first call and alive until the program ends, so the address
    // given to InstallWindowBackend stays good for the whole suite.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  // Fresh settings with the sample file's values, three resolutions (the device's 320 x 240
  // first) and the levels 2, 4 and 8 supported.
  void SetUp() override
  {
    // remove_all rather than remove, since one test puts a folder with this name here.
    fs::remove_all("settings.txt.tmp");
    // The stream closes at the end of the statement, so the file is whole before LoadSettings
    // reads it. The old settings object is dropped in between, or its values from the last test
    // would live on.
    std::ofstream("settings.txt", std::ios::binary) << sOriginalFile;
    CSettings::UninitialiseInstance();
    Settings().LoadSettings(true);
    // The list is filled after loading, on the new settings object; anything added before would
    // have gone with the old one.
    AddResolution(320, 240, {60, 75});
    AddResolution(800, 600, {60});
    AddResolution(1024, 768, {60, 70, 85});
    SupportLevels({2, 4, 8});
    idler = std::make_unique<CTestIdler>(*sGui, *sGraphics);
  }
  void TearDown() override
  {
    // The screen holds a pointer to the idler and so has to go first.
    screen.reset();
    idler.reset();
    // The multisampling table is static and outlives the settings object, so its flags are cleared
    // here.
    SupportLevels({});
    fs::remove_all("settings.txt.tmp");
    std::ofstream("settings.txt", std::ios::binary) << sOriginalFile;
  }

  // Looked up at each call, because SetUp replaces the object; a reference kept across SetUp would
  // dangle.
  static CSettings& Settings() { return *CSettings::AccessInstance(); }
  static CGraphicsSettings& Graphics() { return Settings().GetGraphicsSettings(); }
  // An empty list of rates is allowed and gives an entry without a choice of rate.
  static void AddResolution(int width, int height, std::vector<int> const& rates)
  {
    CResolution resolution(width, height);
    for (int rate : rates)
      resolution.GetRefreshRates().Add(rate);
    Graphics().GetResolutions().Add(resolution);
  }
  // Rewrites the flag of every record in the table: with {2, 4, 8} a record of 4 samples is on and
  // one of 16 off, and with an empty list none is on. A level that has no record changes nothing.
  static void SupportLevels(std::vector<int> const& levels)
  {
    for (SMultiSamplingData& record : CGraphicsSettings::_MultiSamlingData)
    {
      record.bSupported = false;
      for (int level : levels)
        record.bSupported = record.bSupported || record.nSamples == level;
    }
  }

  // Replaces the screen of an earlier call, so references and widgets taken from that one must not
  // be used again.
  CTestScreen& Build()
  {
    screen = std::make_unique<CTestScreen>(idler.get());
    screen->Hide();
    // Show takes the stored settings into the widgets. A test therefore changes the settings
    // before Build, or hides and shows the screen again afterwards.
    screen->Show();
    return *screen;
  }
  CFixedWindow* Pane(char const* name) const { return screen->GetWindow()->GetSubWindow(CString(name)); }
  std::string Text(char const* pane, char const* name) const
  {
    CInstantTextBox* box = Pane(pane)->GetInstantTextBox(CString(name));
    // A missing box reads as "(none)", which fails a comparison with a readable message instead of
    // a null pointer. The pane itself has to exist.
    return box != nullptr ? box->GetString().GetStdString() : "(none)";
  }
  // Joins the three values into one string, such as "320x240 75 Hz 2" for the size, the rate and
  // the multisampling level.
  std::string VideoTexts() const
  {
    return Text("menu_settings_VIDEO", "resolution_value") + " " + Text("menu_settings_VIDEO", "refreshrate_value") +
           " " + Text("menu_settings_VIDEO", "multisample_value");
  }
  // A null pane means the screen's own window, where the Apply and Back buttons are.
  bool Enabled(char const* pane, char const* name) const
  {
    CFixedWindow* window = pane != nullptr ? Pane(pane) : screen->GetWindow();
    return window->GetButton(CString(name))->GetState() != BUTTON_DISABLED;
  }
  CScrollbar* Slider(char const* pane, char const* name) const
  {
    return Pane(pane)->GetScrollbar(CString(name));
  }
  CCheckBox* Box(char const* name) const { return Pane("menu_settings_VIDEO")->GetCheckbox(CString(name)); }

  inline static fs::path sFolder, sPrevious;
  inline static std::string sOriginalFile;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  // Declared before the screen, so that it is destroyed after it even if TearDown has not run.
  std::unique_ptr<CTestIdler> idler;
  std::unique_ptr<CTestScreen> screen;
};

TEST_F(SettingsScreen, TheResolutionAndRefreshSteppersRunAsRingsAndRewriteTheirTexts)
{
  // Not the first rate of the list, so the index of 1 below shows that the stored rate was looked
  // up and not just defaulted to 0.
  Graphics().SetRefreshRate(75);
  CTestScreen& s = Build();
  EXPECT_EQ(VideoTexts(), "320x240 75 Hz 2") << "the device's size, the stored rate and level";
  EXPECT_EQ(s.GetRefreshIndex(), 1);
  struct SCase
  {
    void (CSettingsScreen::*step)();
    int resolution, refresh;
    char const* texts;
  };
  // The rows run on from one another. A change of resolution puts the rate back to the first of
  // the new entry, while a change of rate keeps the resolution. With the rates 60, 70 and 85, one
  // step left from index 0 lands on 2.
  SCase const cases[] = {
      {&CSettingsScreen::OnResolutionLeft, 2, 0, "1024x768 60 Hz 2"},  // first to last, the rate reset
      {&CSettingsScreen::OnRefreshLeft, 2, 2, "1024x768 85 Hz 2"},     // first rate to last
      {&CSettingsScreen::OnRefreshRight, 2, 0, "1024x768 60 Hz 2"},    // last rate to first
      {&CSettingsScreen::OnResolutionRight, 0, 0, "320x240 60 Hz 2"},  // last to first
      {&CSettingsScreen::OnResolutionRight, 1, 0, "800x600 60 Hz 2"},
      {&CSettingsScreen::OnRefreshRight, 1, 0, "800x600 60 Hz 2"},     // a ring of one
  };
  for (SCase const& c : cases)
  {
    (s.*c.step)();
    EXPECT_EQ(s.GetResolutionIndex(), c.resolution) << c.texts;
    EXPECT_EQ(s.GetRefreshIndex(), c.refresh) << c.texts;
    EXPECT_EQ(VideoTexts(), c.texts);
  }
  // The settings still hold the sample's 1024, although the steppers began at the device's 320 and
  // ended on 800.
  EXPECT_EQ(Graphics().GetSize().x, 1024) << "the steppers touch no setting";
  EXPECT_EQ(Graphics().GetRefreshRate(), 75);
}

TEST_F(SettingsScreen, WithoutAChoiceTheDrawnSizeShowsAndAStepPicksAnEntryApplyTakes)
{
  struct SResolution
  {
    int width, height;
    std::vector<int> rates;
  };
  // In the first case the list is empty: the step has nothing to pick, the text stays, and Apply
  // leaves the stored 1024x768. In the second the single entry differs from the drawn size, so
  // there is something to step to, but it brings no rates, and the stored 60 remains.
  struct SCase
  {
    std::vector<SResolution> list;
    bool resolutionButtons, rateButtons;
    char const* texts;
    char const* stepped;  // after a step of the resolution
    int width, height;    // the settings' size after Apply
  };
  // The device's size and the stored rate show where the list has no choice or no entry of the
  // size drawn (a window the player resized); a step then picks an entry, which Apply takes.
  SCase const cases[] = {
      {{}, false, false, "320x240 60 Hz 2", "320x240 60 Hz 2", 1024, 768},
      {{{640, 480, {}}}, true, false, "320x240 60 Hz 2", "640x480 60 Hz 2", 640, 480},
  };
  for (SCase const& c : cases)
  {
    // Each case starts from fresh settings, so the fixture's own steps are called inside the loop.
    // The framework calls them around the test as well, which does no harm since both can be
    // repeated.
    SetUp();
    // Drops the three resolutions SetUp has just added, to make room for the case's own.
    Graphics().GetResolutions().RemoveAll();
    for (SResolution const& r : c.list)
      AddResolution(r.width, r.height, r.rates);
    CTestScreen& s = Build();
    EXPECT_EQ(VideoTexts(), c.texts);
    EXPECT_EQ(Enabled("menu_settings_VIDEO", "increase_resolution_button"), c.resolutionButtons);
    EXPECT_EQ(Enabled("menu_settings_VIDEO", "decrease_resolution_button"), c.resolutionButtons);
    EXPECT_EQ(Enabled("menu_settings_VIDEO", "increase_refreshrate_button"), c.rateButtons);
    EXPECT_EQ(Enabled("menu_settings_VIDEO", "decrease_refreshrate_button"), c.rateButtons);
    s.OnResolutionRight();
    // Called although there are no rates to step through; it has to leave the text alone.
    s.OnRefreshLeft();
    EXPECT_EQ(VideoTexts(), c.stepped);
    s.Apply();
    EXPECT_EQ(Graphics().GetSize().x, c.width);
    EXPECT_EQ(Graphics().GetSize().y, c.height);
    EXPECT_EQ(Graphics().GetRefreshRate(), 60);
    // The message is evaluated just when the check fails, and then there is a first dialog to
    // name.
    EXPECT_TRUE(idler->dialogs.empty()) << "no restart: " << idler->dialogs.front();
    // The device belongs to the whole suite. Left at 640x480 it would show that size as the drawn
    // one in the next test.
    if (!(sGraphics->GetResolution() == CPoint<int>(kWidth, kHeight)))
      sGraphics->SetResolution(CResolution(kWidth, kHeight), 60, false);
    TearDown();
  }
}

TEST_F(SettingsScreen, TheMultisampleAndAutosaveSteppersRunAsRings)
{
  Graphics().SetMultisampling(0);
  Settings().SetAutosave(CSettings::NEVER);
  CTestScreen& s = Build();
  EXPECT_EQ(Text("menu_settings_VIDEO", "multisample_value"), "0");
  EXPECT_EQ(Text("menu_settings_GAME", "autosave_value"), "Never");
  struct SCase
  {
    void (CSettingsScreen::*step)();
    int level;
  };
  // The ring is 0, 2, 4, 8, with off as a member of its own. From 0 the steps give 8, 4, 8, 0, 2
  // and 0, so both ends are crossed in both directions.
  SCase const levels[] = {{&CSettingsScreen::OnMultisampleLeft, 8}, {&CSettingsScreen::OnMultisampleLeft, 4},
                          {&CSettingsScreen::OnMultisampleRight, 8}, {&CSettingsScreen::OnMultisampleRight, 0},
                          {&CSettingsScreen::OnMultisampleRight, 2}, {&CSettingsScreen::OnMultisampleLeft, 0}};
  for (SCase const& c : levels)
  {
    (s.*c.step)();
    EXPECT_EQ(s.GetMultisampling(), c.level);
    EXPECT_EQ(Text("menu_settings_VIDEO", "multisample_value"), std::to_string(c.level));
  }

  struct SAutosave
  {
    void (CSettingsScreen::*step)();
    char const* text;
  };
  // The ring runs Never, Monthly, Every half year, Yearly, Every five years. The first step goes
  // left over the start to the last entry, and the rest go right through the start again.
  SAutosave const autosaves[] = {{&CSettingsScreen::OnAutosaveLeft, "Every five years"},
                                 {&CSettingsScreen::OnAutosaveRigth, "Never"},
                                 {&CSettingsScreen::OnAutosaveRigth, "Monthly"},
                                 {&CSettingsScreen::OnAutosaveRigth, "Every half year"},
                                 {&CSettingsScreen::OnAutosaveRigth, "Yearly"}};
  for (SAutosave const& c : autosaves)
  {
    (s.*c.step)();
    EXPECT_EQ(Text("menu_settings_GAME", "autosave_value"), c.text);
  }
  EXPECT_EQ(Settings().GetAutosave(), CSettings::NEVER) << "until Apply";

  // No supported level: both buttons disabled, off shown.
  SupportLevels({});
  // The flags changed behind an open screen, so it is hidden and shown to read them again.
  s.Hide();
  s.Show();
  EXPECT_FALSE(Enabled("menu_settings_VIDEO", "increase_multisample_button"));
  EXPECT_FALSE(Enabled("menu_settings_VIDEO", "decrease_multisample_button"));
  // Calls the step directly, past the disabled button: with no level to go to, the value must stay
  // at 0.
  s.OnMultisampleRight();
  EXPECT_EQ(Text("menu_settings_VIDEO", "multisample_value"), "0");
}

TEST_F(SettingsScreen, GammaPreviewsAndStoresWithinItsSpan)
{
  CTestScreen& s = Build();
  EXPECT_FLOAT_EQ(sGraphics->GetDisplayGamma(), 1.0f) << "the stored 50 is neutral";
  CScrollbar* gamma = Slider("menu_settings_VIDEO", "gamma_slider");
  // The display gamma is the slider's value divided by 50: 25 gives 0.5, 50 gives 1 and 100 gives
  // 2.
  gamma->SetValue(25.0f, true);
  EXPECT_FLOAT_EQ(sGraphics->GetDisplayGamma(), 0.5f) << "the preview at once";
  EXPECT_FLOAT_EQ(Graphics().GetGamma(), 50.0f) << "not stored before Apply";
  // Beyond the top of the span. Storing cuts it to 100 and brings the slider and the display
  // along, as the next three checks show.
  gamma->SetValue(150.0f, true);
  s.StoreSettings();
  EXPECT_FLOAT_EQ(Graphics().GetGamma(), 100.0f);
  EXPECT_FLOAT_EQ(gamma->GetValue(), 100.0f);
  EXPECT_FLOAT_EQ(sGraphics->GetDisplayGamma(), 2.0f);
  // Back leaves the display; the next Show takes it from the stored value.
  Graphics().SetGamma(50.0f);
  s.Back();
  EXPECT_FLOAT_EQ(sGraphics->GetDisplayGamma(), 2.0f);
  s.Show();
  EXPECT_FLOAT_EQ(sGraphics->GetDisplayGamma(), 1.0f);
}

TEST_F(SettingsScreen, TheCheckBoxesInvertTheirFlagsAndTheWaterBoxIsInverted)
{
  // Both flags are on, yet one box must show up and the other down; this is how the inverted water
  // box is told from an ordinary one.
  Settings().GetMapRenderOptions()->SetSimpleWater(true);
  Settings().GetMapRenderOptions()->SetRenderTrees(true);
  CTestScreen& s = Build();
  EXPECT_FALSE(Box("water_checkbox")->IsDown()) << "up while simple water is on";
  EXPECT_TRUE(Box("trees_checkbox")->IsDown());
  EXPECT_FALSE(Box("shadows_checkbox")->IsDown());
  EXPECT_TRUE(Box("onmap_checkbox")->IsDown());
  // Each box is moved to the opposite of its state, so every one of the four flags has to change
  // on Apply. Water down means simple water off.
  Box("water_checkbox")->SetDown();
  Box("trees_checkbox")->SetUp();
  Box("shadows_checkbox")->SetDown();
  Box("onmap_checkbox")->SetUp();
  EXPECT_TRUE(Settings().GetMapRenderOptions()->UseSimpleWater()) << "not stored before Apply";
  s.Apply();
  EXPECT_FALSE(Settings().GetMapRenderOptions()->UseSimpleWater());
  EXPECT_FALSE(Settings().GetMapRenderOptions()->RenderTrees());
  EXPECT_TRUE(Graphics().UseShadows());
  EXPECT_FALSE(Settings().GetMapRenderOptions()->UseOnmapObjects());
  // Reading the file as well shows that the flags were saved and not just changed in memory.
  std::string const file = ReadAll("settings.txt");
  for (char const* line : {"simpleWater=no", "renderTrees=no", "shadows=yes", "onmap=no"})
    EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;
}

TEST_F(SettingsScreen, VolumesActAtOnceBackRestoresThemAndSoundOffLocksTheSliders)
{
  CTestScreen& s = Build();
  CScrollbar* music = Slider("menu_settings_AUDIO", "musicvolume_slider");
  music->SetValue(40.0f, true);
  // Update carries the slider's value into the settings, so the change is heard before Apply.
  s.Update();
  EXPECT_FLOAT_EQ(Settings().GetMusicVolume(), 40.0f) << "while shown";
  s.Back();
  // The sample's music volume is 100, which Show noted when the screen opened.
  EXPECT_FLOAT_EQ(Settings().GetMusicVolume(), 100.0f) << "the last Show's value";

  // Apply keeps them; a Back after it restores the applied values.
  s.Show();
  music->SetValue(30.0f, true);
  s.Apply();
  music->SetValue(90.0f, true);
  s.Update();
  s.Back();
  // Apply made 30 the value to go back to, so neither the later 90 nor the 100 from before may
  // come out here.
  EXPECT_FLOAT_EQ(Settings().GetMusicVolume(), 30.0f);

  struct SCase
  {
    float master;
    bool locked;
  };
  // A negative master volume stands for sound off and locks the four sliders. Zero is an ordinary
  // volume that the player can still raise.
  for (SCase const c : {SCase{-1.0f, true}, SCase{0.0f, false}})
  {
    Settings().SetMasterVolume(c.master);
    // From here the screen and the slider taken above are gone, since Build replaces them.
    CTestScreen& fresh = Build();
    for (char const* name : {"mastervolume_slider", "effectvolume_slider", "musicvolume_slider", "ambient_slider"})
      EXPECT_EQ(Slider("menu_settings_AUDIO", name)->IsLocked(), c.locked) << name << " at " << c.master;
    // A slider cannot stand at -1, so Update must not write its position over the stored volume
    // while the sliders are locked.
    fresh.Update();
    EXPECT_FLOAT_EQ(Settings().GetMasterVolume(), c.master) << "the stored volume kept";
  }
}

TEST_F(SettingsScreen, ApplySavesAndGoesBackOrTellsOfARestart)
{
  struct SCase
  {
    char const* name;
    // A std::function, because the slider case captures the fixture to reach the widget of the
    // screen built for that round.
    std::function<void(CSettingsScreen&)> change;
    char const* dialog;  // empty: none
    int backs;
    char const* inFile;
    int width, height;  // the device's back buffer after the apply
  };
  // A new size or rate is taken at once (the window takes the size); only multisampling waits
  // for a restart.
  SCase const cases[] = {
      {"autosave", [](CSettingsScreen& s) { s.OnAutosaveLeft(); }, "", 2, "autosave=\"HALFYEAR\"", kWidth, kHeight},
      {"slider", [this](CSettingsScreen&) { Slider("menu_settings_CONTROLS", "zoomspeed_slider")->SetValue(70.0f, true); },
       "", 2, "zoom_speed=70.000000", kWidth, kHeight},
      {"resolution", [](CSettingsScreen& s) { s.OnResolutionRight(); }, "", 2, "    x=800\n    y=600\n", 800, 600},
      {"refresh rate", [](CSettingsScreen& s) { s.OnRefreshRight(); }, "", 2, "refreshRate=75", kWidth, kHeight},
      {"multisampling", [](CSettingsScreen& s) { s.OnMultisampleRight(); }, "DefaultInfoDialog: Restart required", 1,
       "multisampling=4", kWidth, kHeight},
  };
  // The sample's values decide what each change gives: autosave one step left of yearly is half a
  // year, multisampling one step right of 2 is 4, and the resolution one step right of the
  // device's size is 800x600.
  for (SCase const& c : cases)
  {
    SetUp();
    // In a window: the test's device takes any size asked (the sample's settings are full screen).
    Graphics().SetFullscreen(false);
    CTestScreen& s = Build();
    // The change comes after Build, since Show would otherwise take the stored values over it.
    c.change(s);
    s.Apply();
    EXPECT_EQ(s.backs, c.backs) << c.name;
    EXPECT_FALSE(s.IsShown()) << c.name;
    // An empty list reads as an empty string, so the cases with and without a dialog share one
    // comparison.
    EXPECT_EQ(idler->dialogs.empty() ? std::string() : idler->dialogs.front(), c.dialog) << c.name;
    std::string const file = ReadAll("settings.txt");
    EXPECT_NE(file.find(c.inFile), std::string::npos) << c.name << "\n" << file;
    // Both buttons have to be usable again after Apply, or the screen could not be left the next
    // time it is shown.
    EXPECT_TRUE(Enabled(nullptr, "ApplyButton")) << c.name;
    EXPECT_TRUE(Enabled(nullptr, "BackButton")) << c.name;
    EXPECT_EQ(sGraphics->GetResolution(), CPoint<int>(c.width, c.height)) << c.name;
    // The resolution case leaves the shared device at 800x600; the next case counts on starting at
    // 320x240.
    if (!(sGraphics->GetResolution() == CPoint<int>(kWidth, kHeight)))
      sGraphics->SetResolution(CResolution(kWidth, kHeight), 60, false);
    TearDown();
  }
}

TEST_F(SettingsScreen, AFailedSaveSaysSoKeepsTheFileAndTheScreenOpen)
{
  // A folder where the temporary file would go: no file can be made there, even by root.
  fs::create_directory("settings.txt.tmp");
  CTestScreen& s = Build();
  // One step right of the sample's yearly autosave is five years, the value looked for at the end.
  s.OnAutosaveRigth();
  s.Apply();
  ASSERT_EQ(idler->dialogs.size(), 1u);
  EXPECT_EQ(idler->dialogs.front(), "DefaultInfoDialog: Settings not saved");
  // The new text goes to settings.txt.tmp first, so a failure there never touches the real file.
  EXPECT_EQ(ReadAll("settings.txt"), sOriginalFile) << "byte-identical";
  EXPECT_TRUE(s.IsShown());
  // A failed save must not go back: the player stays on the screen with the message and can try
  // again.
  EXPECT_EQ(s.backs, 0);
  EXPECT_TRUE(Enabled(nullptr, "ApplyButton"));
  EXPECT_TRUE(Enabled(nullptr, "BackButton"));
  EXPECT_EQ(Settings().GetAutosave(), CSettings::FIVE_YEAR) << "the applied value kept";
  // Once the folder is gone the same Apply saves.
  fs::remove_all("settings.txt.tmp");
  // No stepper is touched in between: the value applied the first time is still there, and this
  // time it reaches the file.
  s.Apply();
  EXPECT_NE(ReadAll("settings.txt").find("autosave=\"FIVE_YEAR\""), std::string::npos);
  EXPECT_FALSE(s.IsShown());
}
} // namespace
