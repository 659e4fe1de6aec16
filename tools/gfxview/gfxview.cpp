// The engine's graphics over a data folder in a real window: the device owner made from the
// probed settings (windowed), every .gfx file of the interface folder read into its
// registries, the registries printed, then frames run until the window closes or the frame
// count is reached (0: until the window closes). Exit status 1 when no device can be made.
// A page shows one part of the engine instead of the empty frame: "mesh" (meshpage.h), "2d"
// (twodpage.h), "text" (textpage.h), "effects" (effectspage.h), "models" (modelspage.h),
// "shadows" (shadowspage.h), "skinned" (skinnedpage.h).
//
//   gfxview [--frames N] [--size WIDTHxHEIGHT] [--page mesh|2d|text|effects|models|shadows|skinned] [data]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/interfacefiles.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/lighttype.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tools/gfxview/effectspage.h"
#include "tools/gfxview/frameloop.h"
#include "tools/gfxview/meshpage.h"
#include "tools/gfxview/modelspage.h"
#include "tools/gfxview/shadowspage.h"
#include "tools/gfxview/skinnedpage.h"
#include "tools/gfxview/textpage.h"
#include "tools/gfxview/twodpage.h"
#include "engine/foundation/programusage.h"

namespace
{
// Settings fixed by the command line: the constructor turns fullscreen off and stores the size
// before main calls Init.
class CWindowedSettings : public CGraphicsSettings
{
public:
  CWindowedSettings(int width, int height)
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(width, height));
  }
};

char const* LoadTypeName(CObjectType::LOAD_TYPE type)
{
  // A load type other than the two named ones prints as "always".
  return type == CObjectType::LOAD_TYPE_FRONTEND ? "FRONTEND" : type == CObjectType::LOAD_TYPE_INGAME ? "INGAME" : "always";
}

// Prints a count line, then an indented line per entry. It fits a registry whose values point to
// something with GetLoadType; the bitmap fonts have a loop of their own in main, which shows file
// name and line height instead.
template <class Registry>
void PrintRegistry(char const* title, Registry const& registry)
{
  std::printf("%s: %d\n", title, registry.GetSize());
  for (auto const& pair : registry.GetPairs())
    std::printf("  %s (%s)\n", pair.m_Key.GetCharPtr(), LoadTypeName(pair.m_Value->GetLoadType()));
}
// The plain frame of the owner, cleared and presented.
int RunEmptyFrames(CGraphics& graphics, int frames)
{
  // Stays empty: the update maintains its constraints, but the draw below does not render it.
  CGraphicsSet set;
  auto draw = [&](int) {
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.EndScene();
    graphics.PresentScene();
  };
  return RunFrames(graphics, frames, {.update = [&](int) { set.MaintainConstraints(); }, .draw = draw, .animations = false});
}
} // namespace

namespace
{
// The page names stand here twice, in the usage line and in the option's help, and once more in
// main's chain of branches; a new page has to be added in all three places.
SProgramUsage const kUsage{
    "gfxview",
    {"gfxview [--frames N] [--size WxH] [--page mesh|2d|text|effects|models|shadows|skinned] [data folder]"},
    {{"--frames", "N", "frames to run (120 by default; 0: until the window is closed)"},
     {"--size", "WxH", "the window's size (1024x768 by default)"},
     {"--page", "NAME", "the page shown: mesh, 2d, text, effects, models, shadows or skinned"},
     {"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  // A status of 0 or more ends the program with that value; a negative one lets it go on to read
  // the arguments itself.
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  int frames = 120, width = 1024, height = 768;
  std::string page;
  std::filesystem::path data = GFXVIEW_DEFAULT_FOLDER;
  for (int i = 1; i < argc; ++i)
  {
    // Each option takes the next argument as its value, hence the second step of i. atoi answers 0
    // for text that holds no number, which runs until the window closes. sscanf leaves alone what
    // it could not read: 800x600 sets both sizes, while 800 alone keeps the height at 768. If
    // several folders are given, the last one counts.
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc)
      page = argv[++i];
    else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    else
      data = argv[i];
  }
  // Resolved against the folder the program was started in, before current_path moves the process
  // elsewhere.
  data = std::filesystem::absolute(data);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
  {
    std::fprintf(stderr, "gfxview: no display: %s\n", SDL_GetError());
    return 1;
  }
  Halvik::Prefs::me().setDefaultsFilename(GFXVIEW_PREFERENCES);
  // A local installed by address before the window is created; the end of main uninstalls it
  // before it goes out of scope.
  Halvik::CSdlWindowBackend backend{std::function<void(SDL_Event const&)>()};
  Halvik::InstallWindowBackend(&backend);
  // From here on relative file names resolve inside the data folder, such as the animation folder
  // the models page reads.
  std::filesystem::current_path(data);
  CSystem::SetInstance(new CMSWIN_DX_System);
  CDirectorySettings::Init();

  Windows::HWND window = Windows::CreateWindowExA(0, "gfxview", "gfxview", Windows::WS_VISIBLE, 0, 0, width, height,
                                                  nullptr, nullptr, nullptr, nullptr);
  CD3dGraphicsProbe probe;
  // Also a local handed over by address. It is set before the settings are built and initialised,
  // and taken back once the graphics object is gone.
  CGraphicsSettings::SetProbe(&probe);
  CWindowedSettings settings(width, height);
  settings.Init();
  int status = 0;
  // The graphics object lives inside this block, so it is destroyed before the window and the
  // probe are taken away below, both on the normal path and when a device error is caught.
  try
  {
    CGraphics graphics(window, settings);
    CList<CString> files = ListInterfaceFiles(*CDirectorySettings::AccessInstance(), ".gfx");
    for (CList<CString>::Iterator it = files.GetHead(); it; it++)
    {
      // A new reader for each file keeps the errors of one out of the next. A file with errors is
      // reported and the loop goes on, with the exit status unchanged.
      CReader reader(new CTextLexer(*it), "UNNAMED_SESSION");
      graphics.Read(reader);
      std::printf("read %s%s\n", it->GetCharPtr(), reader.IsOk() ? "" : " (with errors)");
      if (!reader.IsOk())
        std::printf("%s", reader.GetErrors().GetCharPtr());
    }
    // Comes after the last file, so types from the whole folder are registered by then. A page
    // that reads more types later has to initialise them itself, as the models page does with
    // InitLoadType.
    graphics.InitGraphics();
    PrintRegistry("light types", graphics.GetLightTypes());
    PrintRegistry("3D types", graphics.Get3dTypes());
    PrintRegistry("2D types", graphics.Get2dTypes());
    std::printf("bitmap fonts: %d\n", graphics.GetBitmapFonts().GetSize());
    for (auto const& pair : graphics.GetBitmapFonts().GetPairs())
      std::printf("  %s (%s, line height %d)\n", pair.m_Key.GetCharPtr(), pair.m_Value->GetFileName().GetCharPtr(),
                  pair.m_Value->GetLineHeight());

    // A page that gives up during its setup, as the effects page does without its arrow type,
    // answers 0 frames and the exit status stays 0. An unknown page name sets it to 1.
    if (page == "mesh")
      std::printf("frames drawn: %d\n", RunMeshPage(graphics, frames));
    else if (page == "2d")
      std::printf("frames drawn: %d\n", Run2dPage(graphics, frames));
    else if (page == "text")
      std::printf("frames drawn: %d\n", RunTextPage(graphics, frames));
    else if (page == "effects")
      std::printf("frames drawn: %d\n", RunEffectsPage(graphics, frames));
    else if (page == "models")
      std::printf("frames drawn: %d\n", RunModelsPage(graphics, frames));
    else if (page == "shadows")
      std::printf("frames drawn: %d\n", RunShadowsPage(graphics, frames));
    else if (page == "skinned")
      std::printf("frames drawn: %d\n", RunSkinnedPage(graphics, frames));
    else if (!page.empty())
    {
      std::fprintf(stderr, "gfxview: no page %s\n", page.c_str());
      status = 1;
    }
    else
      std::printf("frames drawn: %d of %d\n", RunEmptyFrames(graphics, frames), graphics.GetFrameNumber());
  }
  catch (CGraphicsDeviceError const& error)
  {
    std::fprintf(stderr, "gfxview: %s\n", error.GetMessage().GetCharPtr());
    status = 1;
  }
  CGraphicsSettings::SetProbe(nullptr);
  Windows::DestroyWindow(window);
  CDirectorySettings::Deinit();
  Halvik::InstallWindowBackend(nullptr);
  return status;
}
