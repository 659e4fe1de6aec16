#pragma once
// A window of its own under the virtual display for the graphics tests that draw on a real
// device: its settings, the suite's opening and closing around the graphics the test makes,
// and the readers of a drawn-type file or text into an object.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace testdisplay
{
constexpr int kWidth = 320, kHeight = 240;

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

inline void ReadFile(CPersistent& object, std::string const& path)
{
  CReader reader(new CTextLexer(CString(path)), "UNNAMED_SESSION");
  object.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
}

inline void ReadText(CPersistent& object, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
}

inline Halvik::CSdlWindowBackend& Backend()
{
  static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
  return backend;
}

// The suite's opening before its graphics: the layer's log named for the suite, the software
// renderer's preferences, the data folder as the current one, the system and (when given) the
// logger installed, then the window; nullptr, the failure said, where the display is missing.
inline Windows::HWND OpenDisplay(char const* suite, char const* title, CSystem* system, CLogger* logger)
{
  Halvik::setLayerLogPath((std::string(TEST_BINARY_DIR) + "/qldx-" + suite + ".txt").c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
  {
    ADD_FAILURE() << SDL_GetError();
    delete system;
    delete logger;
    return nullptr;
  }
  Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
  Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
  Halvik::InstallWindowBackend(&Backend());
  std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
  CSystem::SetInstance(system);
  if (logger != nullptr)
    CLogger::SetInstance(logger);
  return Windows::CreateWindowExA(0, "test", title, Windows::WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                  nullptr, nullptr);
}

// The suite's closing once its graphics and settings are gone.
inline void CloseDisplay(Windows::HWND window)
{
  CLogger::SetInstance(nullptr);
  Windows::DestroyWindow(window);
  Halvik::InstallWindowBackend(nullptr);
  CSystem::Destroy();
}
} // namespace testdisplay
