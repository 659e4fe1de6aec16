#pragma once
// CFlagTexturemap is the flag atlas: every country's flag ("<TAG>.tga" in the flags folder)
// stretched into one cell of a regular grid of one texture, so that whoever draws a flag binds
// one texture and addresses the country's cell. Country k (k >= 1) owns cell k - 1, row by row
// from the top-left; index 0 (the no-country entry) shares cell 0. Cells without a flag and the
// spare cells at the end of the grid are opaque white.
//
// The atlas is kept on disk as "flagfiles.dds" beside an index "flagfiles.txt" naming the flag
// files it was built from, both in the user's cache folder beside the map caches (the data
// folder may be read-only). A later start loads the stored atlas unless the map's caches are
// stale, either file is missing, the names differ in number or content, a listed flag is
// missing, or a flag is newer than the index (whole seconds; equal counts as up to date).
//
// Until built or loaded, and after a failed load, the grid is 1 x 1 and the texture null:
// users draw without a texture then. An index the atlas was not built for (a country added
// after the start) answers the grid's last cell, which is white whenever the grid has a spare
// one, and is logged once.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DTexture9;
}

class CCountryDataBase;
class CQRVGraphics;

// A flag read for the build: the country's index and its texture (not owned by the pair).
struct CTagTexturePair
{
  int nIndex = 0;
  Windows::IDirect3DTexture9* pTexture = nullptr;
};

// Orders pairs by country index.
struct CIdComapare
{
  bool operator()(CTagTexturePair const& a, CTagTexturePair const& b) const { return a.nIndex < b.nIndex; }
};

class CFlagTexturemap
{
public:
  static constexpr char const* INDEX_FILE = "flagfiles.txt";
  static constexpr char const* ATLAS_FILE = "flagfiles.dds";

  // Cell size in pixels (the game uses 64 x 64).
  CFlagTexturemap(int cellWidth, int cellHeight);
  ~CFlagTexturemap();
  CFlagTexturemap(CFlagTexturemap const&) = delete;
  CFlagTexturemap& operator=(CFlagTexturemap const&) = delete;

  // Rebuilds or loads the atlas for the countries of the database, showing "PROC_FLAGS" or
  // "LOAD_FLAGS" on the loading screen. The folder holds the flag files of the base game.
  void CreatTexturesFromDisc(CString const& flagFolder, CCountryDataBase* countries, CQRVGraphics& graphics);
  // Whether the stored atlas must be rebuilt (the map's caches are not consulted here).
  bool NeedsUpdade(CString const& flagFolder) const;

  // The atlas texture (not add-referenced); null before a build and after a failed load.
  Windows::IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  // x the columns, y the rows.
  CVector2<int> GetMatrixDimesions() const { return CVector2<int>(m_nColumns, m_nRows); }
  // The top-left texture coordinate of the country's cell.
  CVector2<float> GetFlag(int index) const;

  // (columns, rows) of the grid for n countries (index 0 included).
  static CVector2<int> GridSize(int countries);
  // The flag files the atlas is built from: "<TAG>.tga" of every country whose tag begins with
  // a letter, in database order.
  static std::vector<CString> ExpectedNames(CCountryDataBase const& countries);
  // Sizes the grid for n countries and stores every cell's coordinate.
  void LayoutCells(int countries);

  // Index and atlas go to this folder (ending with a separator) instead of the map cache's;
  // for tools and tests. Empty returns to the map cache's folder.
  void SetCacheFolder(CString const& folder) { m_CacheFolder = folder; }
  // The paths of the index and the atlas; empty when there is no cache folder.
  CString GetIndexPath() const;
  CString GetAtlasPath() const;
  // Where the flag file of that name is read from, for the active mod.
  static CString FlagFilePath(CString const& flagFolder, CString const& name);

  // What the last CreatTexturesFromDisc did: rebuilt (true) or loaded.
  bool WasRebuilt() const { return m_bRebuilt; }
  int GetBuiltCount() const { return m_nBuiltCount; }
  // The flag quads the last rebuild drew (one draw call each).
  int GetLastDrawCalls() const { return m_nDrawCalls; }

private:
  // The pairs of the named flags in index order; with paths (one a name) each flag file is
  // loaded first and a name whose file does not load is passed over.
  void CollectPairs(std::vector<CString> const& names, std::vector<CString> const* paths,
                    CCountryDataBase const& countries, Windows::IDirect3DDevice9* device);
  // The grid's cell entries, logging "Missing flag for " for countries without a pair; draws
  // each pair's quad when drawing.
  void PlaceCells(CCountryDataBase const& countries, CQRVGraphics* graphics, bool draw);
  bool WriteIndex(std::vector<CString> const& names) const;
  void Build(CString const& flagFolder, std::vector<CString> const& names, CCountryDataBase const& countries,
             CQRVGraphics& graphics);
  void Load(std::vector<CString> const& names, CCountryDataBase const& countries, CQRVGraphics& graphics);
  void ReleasePairs();
  CString CacheFolder() const;

  Windows::IDirect3DTexture9* m_pTexture = nullptr;  // owned
  std::vector<CTagTexturePair> m_Pairs;                    // in index order, only during a build
  std::vector<std::vector<CVector2<float>>> m_Cells;       // [row][column]: top-left (u, v)
  int m_nRows = 1;
  int m_nColumns = 1;
  int m_nCellWidth;
  int m_nCellHeight;
  int m_nBuiltCount = 0;  // countries the cells were laid out for
  int m_nDrawCalls = 0;
  bool m_bRebuilt = false;
  CString m_CacheFolder;
  mutable bool m_bOutOfRangeLogged = false;
};
