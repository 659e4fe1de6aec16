// A mod's layout files: any bytes read as a .gui file into the interface object, its records
// completed and every window record made into its window, without a crash, a hang or a
// recursion deeper than the reader's limit. The sprites are the shipped ones; the device draws
// off screen when there is no display.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <SDL2/SDL.h>
#include <sanitizer/lsan_interface.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/gui.h"
#include "engine/gui/windowtype.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/fuzzsystemleaks.h"

namespace
{
class CFuzzSettings : public CGraphicsSettings
{
public:
  CFuzzSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(320, 240));
    _nMultisampling = 0;
  }
};

// The graphics owner with the shipped sprite definitions, made once.
CGraphics& Graphics()
{
  static CGraphics* s_pGraphics = [] {
    if (std::getenv("DISPLAY") == nullptr)
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa's software rasteriser draws on this thread, as the window tests have it.
    setenv("LP_NUM_THREADS", "0", 0);
    CLogger::SetInstance(nullptr);
    Halvik::setLayerLogPath((std::filesystem::temp_directory_path() / "qldx-layout-fuzz.txt").c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      std::abort();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename("/nonexistent/preferences.plist");
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    Halvik::InstallWindowBackend(&backend);
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    Windows::HWND window = Windows::CreateWindowExA(0, "fuzz", "layouts", Windows::WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                                    nullptr, nullptr, nullptr);
    if (window == nullptr)
      std::abort();
    auto* graphics = new CGraphics(window, *new CFuzzSettings());
    for (auto const& entry : std::filesystem::directory_iterator("interface"))
      if (entry.path().extension() == ".gfx")
      {
        CReader reader(new CTextLexer(CString(entry.path().string().c_str())), "UNNAMED_SESSION");
        graphics->Read(reader);
      }
    graphics->InitGraphics();
    return graphics;
  }();
  return *s_pGraphics;
}

// The layout read from the reader, its records completed and every window record made.
void ReadAndMake(CReader& reader)
{
  static CGUISettings settings;
  auto gui = std::make_unique<CGui>(Graphics(), settings);
  gui->Read(reader);
  // Every level the reading entered it has left again.
  if (reader.GetRecordDepth() != 0)
    std::abort();
  gui->InitGUI();
  for (CGuiType* type : gui->GetTypes())
    if (dynamic_cast<CWindowType*>(type) != nullptr)
      gui->CreateFixedWindow(type->GetName());
}
}  // namespace

// The device, its drivers and what they make once on first use (the shipped layouts made
// once) come before the first input, so what the drivers keep for good is not taken for a leak
// of that input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // What the drivers make for good at their start is no leak of an input.
  __lsan_disable();
  Graphics();
  __lsan_enable();
  for (auto const& entry : std::filesystem::directory_iterator("interface"))
    if (entry.path().extension() == ".gui")
    {
      CReader reader(new CTextLexer(CString(entry.path().string().c_str())), "UNNAMED_SESSION");
      ReadAndMake(reader);
    }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  CBlob blob;
  blob.Append(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  ReadAndMake(reader);
  return 0;
}
