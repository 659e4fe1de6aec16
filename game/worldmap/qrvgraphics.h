#pragma once
// The game's graphics device owner: the engine's CGraphics and what the game adds on top.
// So far that is the loading screen: the pictures of "gfx/loadingscreens" (every .dds file,
// in the order the folder lists them) shown one at a time behind a line of progress text.
// The start-up moves to the next picture at two of its steps and stays on the last one; once
// the front end restores its device objects only the first picture is kept for later loads.
// It also owns the flag atlas, built or loaded once at start-up (LoadFlagTextures), which the
// banners, shields and the bitmap fonts' inline flags read.
// _pQRVGraphics points at the one object from its construction to its destruction.

#include <set>
#include <string>

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/graphics/graphics.h"
#include "game/map/pixel.h"
#include "game/worldmap/flagatlas.h"

class CCityView;
class CCountryTag;
class CDisplayWindow;
class CFlagObject;
class CGraphicalObject;
class CGraphicsSet;
class CProjectionObject;
class CProvinceObject;
class CProvinceWaterObject;
class CQRVMapCache;
struct SProvinceShape;

class CConstruction;
class CQRVMovingSmallAvatar;
class CQRVSmallAvatar;

class CQRVGraphics : public CGraphics
{
public:
  // The engine's device owner on the window, then the loading pictures.
  CQRVGraphics(Windows::HWND window, CGraphicsSettings& settings);
  ~CQRVGraphics() override;

  static CQRVGraphics* _pQRVGraphics;
  // The names the terrain build asks for.
  static constexpr char const* PROVINCE_TYPE = "Provinces";
  static constexpr char const* PROVINCE_WATER_TYPE = "ProvinceWater";
  // The banners' "flagType" record on the map.
  static constexpr char const* _StandardFlagType = "StandardFlag";

  // The game's type records of the interface files ("provinceType", "provinceWaterType",
  // "flagType", "maskedShieldType" and the game's "bitmapfont"); every other keyword goes to the
  // engine's factory.
  CPersistent* Create(CReader& reader, int token) override;
  using CGraphics::Create;

  // A land province's object made from the named "provinceType" record (pixels relative to
  // the position pixel, heights from the cache) and added to the set; null, logged once, when
  // no record of that kind has the name. The flag changes nothing.
  CProvinceObject* CreateProvince(CString const& typeName, CGraphicsSet& set, CArray<CPixel> const& pixels,
                                  CPixel const& position, CQRVMapCache const& cache, int id, bool flag);
  // The same from the shape MakeProvinceShape gave for the pixels.
  CProvinceObject* CreateProvince(CString const& typeName, CGraphicsSet& set, SProvinceShape&& shape,
                                  CPixel const& position, CQRVMapCache const& cache, int id);
  // A sea province's object from the named "provinceWaterType" record, added to the set.
  CProvinceWaterObject* CreateProvinceWater(CString const& typeName, CGraphicsSet& set, CPixel const& position,
                                            int id);

  // Builds or loads the flag atlas from "gfx\flags" for the country database; once, after the
  // countries are read.
  void LoadFlagTextures();
  CFlagTexturemap& GetFlagTexturemap() { return m_FlagTexturemap; }
  CFlagTexturemap const& GetFlagTexturemap() const { return m_FlagTexturemap; }
  // A banner of the country from the named "flagType" record, added to the set; null, logged
  // once, when no record of that kind has the name.
  CFlagObject* CreateOnMapFlag(CCountryTag const& tag, CGraphicsSet& set, CDisplayWindow* window,
                               CString const& typeName);
  // A projection of the named "projectionType" onto the province object, added to the set
  // and running from now; null, logged, when no record of that kind has the name.
  CProjectionObject* CreateProjectionObject(CGraphicsSet& set, CString const& typeName, CGraphicalObject* object);

  // A unit's figure of the model (its shield in the far set) and a construction's figure, each
  // added to the near set.
  CQRVSmallAvatar* CreateQRVSmallAvatar(CString const& model, CGraphicsSet& set, CGraphicsSet& farSet);
  CQRVMovingSmallAvatar* CreateQRVMovingSmallAvatar(CConstruction* construction, CString const& model,
                                                    CGraphicsSet& set, CGraphicsSet& secondSet);

  // The map is built from the "Provinces" and "ProvinceWater" records: throws CFileException
  // naming the first one the interface files lack (or give another kind of record).
  void CheckMapTypes() const;

  // The running game's city view: made, its views loaded and hidden; deleted again (the member
  // null) with the game's device objects.
  void LoadCityView();
  void UnloadCityView();
  CCityView* GetCityView() const { return _pCityView; }

  // The names of gfx/loadingscreens/*.dds and one texture each (null where a file did not load).
  void LoadLoadingScreens();
  // draw: a whole frame of its own (the current picture, the text near the bottom, presented),
  // after stepping to the next picture when nextScreen; otherwise only the text, centred, in
  // the frame the caller has open.
  void ShowLoadText(CString const& text, bool draw, bool nextScreen);
  // Releases every picture but the first.
  void DeleteLoadingScreens();

  // The picture index ShowLoadText starts its search at.
  int GetLoadingScreenIndex() const { return m_nLoadingScreen; }
  // The picture the last drawn frame showed; -1 when it showed none.
  int GetShownLoadingScreen() const { return m_nShownLoadingScreen; }
  CList<CString> const& GetLoadingScreenNames() const { return m_LoadingScreenNames; }
  bool HasLoadingScreen(int index) const;
  CString const& GetLastLoadText() const { return m_LastLoadText; }

private:
  CFont* m_pLoadingFont = nullptr;                    // "Loading_Font", fetched on first use
  CList<CString> m_LoadingScreenNames;
  CArray<Windows::IDirect3DTexture9*> m_LoadingScreens;  // owned holds; null where none
  int m_nLoadingScreen = 0;
  int m_nShownLoadingScreen = -1;
  bool m_bFontFetched = false;
  CString m_LastLoadText;
  bool m_bMissingProvinceTypeLogged = false;  // a missing record is reported once
  bool m_bMissingWaterTypeLogged = false;
  bool m_bMissingFlagTypeLogged = false;
  std::set<std::string> m_MissingProjectionTypes;  // the names reported missing
  CFlagTexturemap m_FlagTexturemap{64, 64};
  CCityView* _pCityView = nullptr;  // owned
};
