// The widget gallery: the engine's application frame and desktop shell over a data folder, with
// an idler of its own (galleryidler.h). It reads every .gfx and .gui file of the interface
// folder, then
//   --list          prints every layout record, one a line: "<keyword> <name>" and what it holds;
//   --show NAME     makes that record's widgets and prints "widget <name> at X Y" for each: a
//                   layout or a position gives focus probes at its points (galleryprobe.h), a
//                   text box record its box, an instant text box or an edit box record its box
//                   (an edit box prints "edit <name> text <text>" at each change of its text and
//                   "edit <name> enter" for Return), a button record its button (gallerybuttons.h),
//                   a scroll-bar or slider-group record its bars, a "resize..." window record a
//                   resizeable window (galleryscrollbars.h);
//   --script FILE   plays the script's steps through xdotool (galleryscript.h), then quits.
// Without --list it runs frames until the window closes, Escape is pressed or the script ends.
// Exit status 1 when no device can be made or a record is missing, 2 for bad arguments.
//
//   --rows N        the rows of a shown list-box record (gallerylists.h), 20 by default; of an
//                   overlapping elements box, 5 by default.
//
//   widgetgallery [--list] [--show NAME] [--script FILE] [--size WIDTHxHEIGHT] [--rows N] [data]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/application.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/idler.h"
#include "engine/frame/interfacefiles.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/systemsettings.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/gui/layouttype.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/textbox.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/textsprite.h"
#include "engine/gui/textboxtype.h"
#include "engine/gui/editbox.h"
#include "engine/gui/editboxtype.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/instanttextboxtype.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/application.h"
#include "platform/win32/messagequeue.h"
#include "tools/widgetgallery/gallerybuttons.h"
#include "tools/widgetgallery/galleryidler.h"
#include "tools/widgetgallery/galleryprobe.h"
#include "tools/widgetgallery/galleryscrollbars.h"
#include "tools/widgetgallery/gallerylists.h"
#include "engine/foundation/programusage.h"

Windows::LRESULT gameWindProc(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam)
{
  return MsgProc(window, message, wParam, lParam);
}

namespace
{
struct SOptions
{
  bool list = false;
  std::string show;
  std::string script;
  int width = 640, height = 480;
  int rows = 20;  // of a shown list box
  bool rowsGiven = false;  // an overlapping box has five rows unless told
  std::filesystem::path data = WIDGETGALLERY_DEFAULT_FOLDER;
};
SOptions gOptions;

class CGalleryApplication : public CApplication
{
public:
  CGalleryApplication(CSystemSettings& settings, CString const& title)
    : CApplication(nullptr, settings, title, CString("1.0")), m_Title(title.GetStdString())
  {
  }
  ~CGalleryApplication() override
  {
    // The idler draws with the interface and the graphics; the widgets with the graphics.
    SetIdler(CIdler::CreateNull());
    delete m_pIdler;
    m_pIdler = new CNullIdler;
    delete m_pPendingIdler;
    m_pPendingIdler = nullptr;
    m_pGui.reset();
    if (m_pScene)
      m_pScene->RemoveLights();
    m_pScene.reset();
    m_pGraphics.reset();
  }

  // Devices, the graphics owner with the sprite definitions, the interface object with the
  // layout files; then the list, the shown record and the idler. False ends the start.
  bool Start(int& status)
  {
    CApplication::Init();
    m_pGraphics = std::make_unique<CGraphics>(m_hWindow, AccessGraphicsSettings());
    for (CString const& file : ListInterfaceFiles(*CDirectorySettings::AccessInstance(), CString(".gfx")))
    {
      CReader reader(new CTextLexer(file), "UNNAMED_SESSION");
      m_pGraphics->Read(reader);
    }
    m_pGraphics->InitGraphics();
    // The scene of the shown windows' 3D buttons and icons, lit as the map is.
    m_pScene = std::make_unique<CGraphicsSet>();
    if (CLight* light = m_pGraphics->CreateLight("MapSetLight", *m_pScene))
      light->Activate();
    // The sound names the button records use, for a player that prints what it is asked.
    CSound::SetInstance(new CGallerySound);
    {
      CReader reader(new CTextLexer(CString("interface\\sound.sfx")), "UNNAMED_SESSION");
      CSound::AccessInstance()->InitFromFile(&reader);
    }
    m_pGui = std::make_unique<CGalleryGui>(*m_pGraphics, AccessGUISettings());
    for (CString const& file : ListInterfaceFiles(*CDirectorySettings::AccessInstance(), CString(".gui")))
    {
      CReader reader(new CTextLexer(file), "UNNAMED_SESSION");
      m_pGui->Read(reader);
      GalleryLine("read " + file.GetStdString() + (reader.IsOk() ? "" : " (with errors)"));
      if (!reader.IsOk())
        std::printf("%s", reader.GetErrors().GetCharPtr());
    }
    m_pGui->InitGUI();
    if (gOptions.list)
    {
      List();
      status = 0;
      return false;
    }
    // The mouse is checked against 2D objects only over a display window; the window also
    // picks the scene's 3D buttons.
    CPoint<int> const size = m_pGraphics->GetResolution();
    m_pGraphics
        ->CreateDisplayWindow(CRect<unsigned short>(0, 0, static_cast<unsigned short>(size.x),
                                                    static_cast<unsigned short>(size.y)),
                              CVector3<float>(0, 0, -10), CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0), false,
                              0.8f, float(size.x) / float(size.y), 0.1f, 100.0f, true)
        ->GetCamera()
        .Activate();
    if (!gOptions.show.empty() && !Show(gOptions.show))
    {
      status = 1;
      return false;
    }
    std::unique_ptr<CGalleryScript> script;
    if (!gOptions.script.empty())
    {
      script = std::make_unique<CGalleryScript>();
      std::string error;
      if (!script->Load(gOptions.script, error))
      {
        std::fprintf(stderr, "widgetgallery: %s\n", error.c_str());
        status = 2;
        return false;
      }
    }
    SetIdler(std::make_unique<CGalleryIdler>(*m_pGraphics, *m_pGui, *m_pScene, std::move(script), m_Title));
    return true;
  }

private:
  void List()
  {
    for (CGuiType* type : m_pGui->GetTypes())
    {
      std::string const name = type->GetName().GetStdString();
      if (auto* layout = dynamic_cast<CLayoutType*>(type))
      {
        GalleryLine("layout " + name + " positions " + std::to_string(layout->GetPositionCount()));
        for (CPositionType* position : layout->GetPositions())
          GalleryLine("  position " + position->GetName().GetStdString() + " " +
                      std::to_string(position->GetPosition().x) + " " + std::to_string(position->GetPosition().y));
      }
      else if (auto* position = dynamic_cast<CPositionType*>(type))
        GalleryLine("positionType " + name + " " + std::to_string(position->GetPosition().x) + " " +
                    std::to_string(position->GetPosition().y));
      else if (dynamic_cast<CTextBoxType*>(type) != nullptr)
        GalleryLine("textBoxType " + name);
      else if (dynamic_cast<CEditBoxType*>(type) != nullptr)
        GalleryLine("editBoxType " + name);
      else if (dynamic_cast<CInstantTextBoxType*>(type) != nullptr)
        GalleryLine("instantTextBoxType " + name);
      else
        GalleryLine("record " + name);
    }
  }

  void Made(CGuiObject* widget)
  {
    widget->Show();
    CVector2<short> const at = widget->GetPositionAtScreen();
    GalleryLine("widget " + widget->GetName().GetStdString() + " at " + std::to_string(at.x) + " " +
                std::to_string(at.y));
  }

  void Probe(CPositionType& position)
  {
    CString const name = position.GetName();
    auto* probe = new CGalleryProbe(*m_pGui, *m_pGraphics, name, position.GetPosition(),
                                    [name](std::string const& what) {
                                      GalleryLine("notify " + name.GetStdString() + " " + what);
                                    });
    m_pGui->AddGuiObject(probe);
    Made(probe);
  }

  bool Show(std::string const& name)
  {
    CGuiType* type = m_pGui->GetGuiType(CString(name.c_str()));
    if (auto* layout = dynamic_cast<CLayoutType*>(type))
      for (CPositionType* position : layout->GetPositions())
        Probe(*position);
    else if (auto* position = dynamic_cast<CPositionType*>(type))
      Probe(*position);
    else if (dynamic_cast<CTextBoxType*>(type) != nullptr)
    {
      CTextBox* box = m_pGui->CreateTextBox(CString(name.c_str()));
      Made(box);
      auto* sprite = dynamic_cast<CTextSprite*>(box->GetSprite());
      GalleryLine("text " + box->GetText().GetStdString() + " rendered " +
                  std::to_string(sprite != nullptr ? sprite->GetRenderCount() : 0));
    }
    else if (dynamic_cast<CEditBoxType*>(type) != nullptr)
    {
      CEditBox* box = m_pGui->CreateEditBox(CString(name.c_str()));
      m_Reports.push_back(std::make_unique<CEditReport>(*box));
      Made(box);
    }
    else if (dynamic_cast<CInstantTextBoxType*>(type) != nullptr)
    {
      CInstantTextBox* box = m_pGui->CreateInstantTextBox(CString(name.c_str()));
      Made(box);
      GalleryLine("text " + box->GetString().GetStdString());
    }
    else if (CGuiObject* list = ShowGalleryList(*m_pGui, type, gOptions.rows))
      Made(list);
    else if (CGuiObject* overlap = ShowGalleryOverlap(*m_pGui, type, gOptions.rowsGiven ? gOptions.rows : 5))
      Made(overlap);
    else if (CGuiObject* bars = ShowGalleryScrollbars(*m_pGui, type))
      Made(bars);
    else if (CGuiObject* button = ShowGalleryButton(*m_pGui, type, AccessMouse()))
      Made(button);
    else if (CGuiObject* window = ShowGalleryWindow(*m_pGui, type, *m_pScene))
      Made(window);
    else
    {
      std::fprintf(stderr, "widgetgallery: no record %s to show\n", name.c_str());
      return false;
    }
    return true;
  }

  // Prints an edit box's text changes and Returns.
  class CEditReport
  {
  public:
    explicit CEditReport(CEditBox& box)
      : m_Box(box), m_Glue(*this, nullptr, &CEditReport::OnChange, &CEditReport::OnEnter)
    {
      box.Attach(&m_Glue);
    }
    void OnChange()
    {
      GalleryLine("edit " + m_Box.GetName().GetStdString() + " text " + m_Box.GetString().GetStdString());
      CVector2<unsigned short> const cursor = m_Box.GetCursorPositionInPixels();
      GalleryLine("edit " + m_Box.GetName().GetStdString() + " cursor " + std::to_string(cursor.x) + " " +
                  std::to_string(cursor.y));
    }
    void OnEnter() { GalleryLine("edit " + m_Box.GetName().GetStdString() + " enter"); }

  private:
    CEditBox& m_Box;
    CTextBufferObserverGlue<CEditReport> m_Glue;
  };

  std::string m_Title;
  std::unique_ptr<CGraphics> m_pGraphics;
  std::unique_ptr<CGraphicsSet> m_pScene;               // outlives the windows whose objects it holds
  std::vector<std::unique_ptr<CEditReport>> m_Reports;  // outlive the boxes they listen to
  std::unique_ptr<CGalleryGui> m_pGui;
};

CSystemSettings* gSettings = nullptr;
CGalleryApplication* gApplication = nullptr;

void Shutdown()
{
  if (gApplication != nullptr)
  {
    gApplication->PostRun();
    delete gApplication;
    gApplication = nullptr;
  }
  delete gSettings;
  gSettings = nullptr;
  CDirectorySettings::Deinit();
  CSystem::Destroy();
}

int EntryPoint()
{
  std::error_code error;
  std::filesystem::current_path(gOptions.data, error);
  if (error)
  {
    std::fprintf(stderr, "widgetgallery: cannot enter the data folder %s\n", gOptions.data.c_str());
    std::exit(2);
  }
  CSystem::SetInstance(new CMSWIN_DX_System);
  CDirectorySettings::Init();
  gSettings = new CSystemSettings;
  gSettings->GetGraphicsSettings().SetFullscreen(false);
  gSettings->GetGraphicsSettings().SetSize(CPoint<int>(gOptions.width, gOptions.height));
  // The localised texts the layout records name, as the game reads them.
  {
    CBlob tables;
    JoinLocalisationTables(tables, [](CString const& file) {
      std::fprintf(stderr, "widgetgallery: cannot read %s\n", file.GetCharPtr());
    });
    CTextDatabase::InitFromBlob(tables, gSettings->GetGUISettings().GetLanguage());
  }
  std::string const title = "Widget gallery " + std::to_string(getpid());
  int status = 0;
  try
  {
    gApplication = new CGalleryApplication(*gSettings, CString(title.c_str()));
    if (!gApplication->Start(status))
    {
      std::fflush(stdout);
      Shutdown();
      std::_Exit(status);
    }
    gApplication->PreRun();
  }
  catch (CGraphicsDeviceError const& failure)
  {
    std::fprintf(stderr, "widgetgallery: %s\n", failure.GetMessage().GetCharPtr());
    std::_Exit(1);
  }
  return 0;
}

bool Tick()
{
  return gApplication != nullptr && gApplication->MidRun();
}
} // namespace

namespace
{
SProgramUsage const kUsage{
    "widgetgallery",
    {"widgetgallery [--list] [--show NAME] [--script FILE] [--size WIDTHxHEIGHT] [--rows N] [data folder]"},
    {{"--list", "", "print every layout record"},
     {"--show", "NAME", "make the record's widgets and print where they are"},
     {"--script", "FILE", "play the file's steps of real input on the window, then quit"},
     {"--size", "WIDTHxHEIGHT", "the window's size"},
     {"--rows", "N", "the rows of list_demo and overlap_demo"},
     {"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  for (int i = 1; i < argc; ++i)
  {
    if (std::strcmp(argv[i], "--list") == 0)
      gOptions.list = true;
    else if (std::strcmp(argv[i], "--show") == 0 && i + 1 < argc)
      gOptions.show = argv[++i];
    else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
      gOptions.script = std::filesystem::absolute(argv[++i]).string();
    else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
    {
      if (std::sscanf(argv[++i], "%dx%d", &gOptions.width, &gOptions.height) != 2 || gOptions.width <= 0 ||
          gOptions.height <= 0)
      {
        std::fprintf(stderr, "widgetgallery: bad size %s\n", argv[i]);
        return 2;
      }
    }
    else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc)
    {
      gOptions.rowsGiven = true;
      if (std::sscanf(argv[++i], "%d", &gOptions.rows) != 1 || gOptions.rows < 0)
      {
        std::fprintf(stderr, "widgetgallery: bad row count %s\n", argv[i]);
        return 2;
      }
    }
    else if (argv[i][0] == '-')
    {
      return ProgramUsageError(kUsage, std::string("unknown option ") + argv[i]);
    }
    else
      gOptions.data = argv[i];
  }
  gOptions.data = std::filesystem::absolute(gOptions.data);
  Halvik::Prefs::me().setDefaultsFilename(WIDGETGALLERY_PREFERENCES);
  Halvik::SGameHooks hooks;
  hooks.systemInits = [] { return true; };
  hooks.mainEntryPoint = EntryPoint;
  hooks.mainTick = Tick;
  hooks.mainShutdown = Shutdown;
  char* shellArgv[] = {argv[0], nullptr};
  return Halvik::CShellApplication::Run(1, shellArgv, hooks);
}
