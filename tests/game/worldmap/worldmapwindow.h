#pragma once
// The drawn map's window tests share this fixture: world 7 made by the world generator in a
// temporary folder, the map's graphics on a real 1024 x 768 window, the world's map with its
// data cache and graphical map, one frame drawn through a camera and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "platform/win32/types.h"

class CGraphicsSettings;
class CMap;
class CQRVCamera;
class CQRVGraphicalMap;
class CQRVGraphics;
class CQRVMapCache;

class WorldMapWindowTest : public ::testing::Test
{
public:
  static constexpr int kWidth = 1024, kHeight = 768;

protected:

  // Each step may fail an assertion: call it under ASSERT_NO_FATAL_FAILURE.
  // Makes the world under a fresh folder from the mkdtemp pattern and works in the world's
  // folder (the effects are read from its graphics folder); the map cache goes beside it.
  static void MakeWorld(char const* pattern);
  // Opens the window and the map's graphics on it. With ownSystem the platform system is
  // installed here and removed by CloseWindow; otherwise the caller's stays.
  static void OpenWindow(char const* title, bool ownSystem);
  // Reads type records from text into the open graphics and readies the named ones on the device.
  static void ReadTypes(std::string const& text, std::vector<char const*> const& names);
  // The sample cube as a model type of that name (a meshType record for ReadTypes).
  static std::string CubeType(char const* name);
  // Loads the world's map; adjust sees it before its data cache and graphical map are built.
  static void LoadMap(std::function<void(CMap&)> const& adjust = {});
  // Frees what OpenWindow and LoadMap made, in reverse.
  static void CloseWindow();
  // Returns to the former folder and removes the world.
  static void RemoveWorld();

  // One frame of the map through the camera; the frame stays in the back buffer to be read.
  void Draw(CQRVCamera& camera, CMapRenderingOptions::MODE mode, bool onmapObjects, unsigned int options,
            double seconds);
  // The frame's colour at a point relative to the camera's 2D position.
  unsigned int ColourOf(CVector3<float> const& point);
  static void Screenshot(char const* name);
  // The whole frame read back once, 0xRRGGBB by rows from the top (empty when it cannot be read).
  static std::vector<unsigned int> Frame();

  static inline Windows::HWND sWindow = nullptr;
  static inline CGraphicsSettings* sSettings = nullptr;
  static inline CQRVGraphics* sGraphics = nullptr;
  static inline CMap* sMap = nullptr;
  static inline CQRVMapCache* sCache = nullptr;
  static inline CQRVGraphicalMap* sGraphicalMap = nullptr;
  static inline std::filesystem::path sRoot, sOldFolder;
  static inline bool sOwnSystem = false;
  CDisplayWindow m_Window{CVector2<int>(kWidth, kHeight)};
};
