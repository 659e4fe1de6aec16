// A mod's sprite and font definitions: any bytes read as a .gfx file make types whose sizes,
// borders and frame counts stay within a texture, which are prepared for the device, built in
// every state and freed again without a crash, a hang or a build past the vertex limit. The
// device draws off screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <SDL2/SDL.h>
#include <sanitizer/lsan_interface.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/corneredtilesprite.h"
#include "engine/graphics/d3dfont.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/spritelimits.h"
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
    SetSize(CPoint<int>(64, 64));
    _nMultisampling = 0;
  }
};

CGraphics& Graphics()
{
  static CGraphics* s_pGraphics = [] {
    if (std::getenv("DISPLAY") == nullptr)
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CLogger::SetInstance(nullptr);
    Halvik::setLayerLogPath((std::filesystem::temp_directory_path() / "qldx-spritetypes-fuzz.txt").c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      std::abort();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename("/nonexistent/preferences.plist");
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    Halvik::InstallWindowBackend(&backend);
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    Windows::HWND window = Windows::CreateWindowExA(0, "fuzz", "sprite types", Windows::WS_VISIBLE, 0, 0, 64, 64,
                                                    nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
      std::abort();
    return new CGraphics(window, *new CFuzzSettings());
  }();
  return *s_pGraphics;
}

// The sprite and font lists of one file, read with the graphics as their factory.
class CDefinitions : public CPersistent
{
public:
  explicit CDefinitions(CGraphics& graphics) : m_Graphics(graphics) {}
  ~CDefinitions() override
  {
    m_Sprites.ForEach([&](C2dObjectType* type) {
      type->DeInitForDevice(m_Graphics);
      delete type;
    });
    m_Fonts.ForEach([](CD3dFont* font) { delete font; });
    m_BitmapFonts.ForEach([](CBitmapFont* font) { delete font; });
  }

  void ReadMember(CReader& reader, int token) override
  {
    switch (token)
    {
    case KW_spriteTypes: reader.Read(m_Sprites, m_Graphics); break;
    case KW_fonts: reader.Read(m_Fonts, m_Graphics); break;
    case KW_bitmapfonts: reader.Read(m_BitmapFonts, m_Graphics); break;
    default: reader.SkipToken(); break;
    }
  }

  CGraphics& m_Graphics;
  CAssociativeArray<CString, C2dObjectType*> m_Sprites;
  CAssociativeArray<CString, CD3dFont*> m_Fonts;
  CAssociativeArray<CString, CBitmapFont*> m_BitmapFonts;
};
}  // namespace

// The window and the device are made before the first input: it lives for the whole run, and the leak check must not
// count it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  Graphics();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  CGraphics& graphics = Graphics();
  CBlob blob;
  blob.Append(data, static_cast<unsigned long>(size));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CDefinitions definitions(graphics);
  definitions.Read(reader);
  definitions.m_Sprites.ForEach([&](C2dObjectType* type) {
    type->InitForDevice(graphics);
    auto* tile = dynamic_cast<CCorneredTileSpriteType*>(type);
    if (tile == nullptr)
      return;
    for (int axis : {tile->GetSize().x, tile->GetSize().y, tile->GetBorderSize().x, tile->GetBorderSize().y})
      if (axis < 0 || axis > SpriteLimits::MAX_EXTENT)
        std::abort();
    // The smallest texture makes the most tiles.
    tile->SetTextureSize(CVector2<int>(3, 3));
    for (unsigned short state = 0; state <= 4; ++state)
    {
      tile->InitSprite(graphics.GetDevice(), state);
      if (tile->GetVertexCount() >= CCorneredTileSpriteType::MAX_VERTICES)
        std::abort();
    }
  });
  return 0;
}
