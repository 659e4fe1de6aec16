/*
 * Packs the countries' flags into one texture, keeps it on disk between starts and gives the
 * texture coordinates of a country's cell. CreatTexturesFromDisc decides whether the stored atlas
 * still holds and then either draws it anew through Build or reads it through Load. Both paths
 * pair the flag names with country indices and pass them to PlaceCells, which lays out the grid
 * GetFlag answers from, so the coordinates exist even when the texture does not. The index file
 * lists the flags and is written after the atlas, so its presence and time stand for a finished
 * build. Country k lies in cell k - 1 throughout, and country 0 shares the first cell.
 */
#include "game/worldmap/flagatlas.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/rendertosurface.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
constexpr DWORD kFilterNone = 1;  // the D3DX filter value "none"

// Gives 1 for anything up to 1, 8 for 5 and 8 for 8. n must stay within the largest power of two
// an int can hold, or the doubling overflows.
int PowerOfTwoNotBelow(int n)
{
  int p = 1;
  while (p < n)
    p *= 2;
  return p;
}

// Forward slashes work as separators on Windows as well as elsewhere, so one form serves stat, the
// streams and D3DX.
std::string Slashed(CString const& path)
{
  std::string text = path.GetStdString();
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

bool FileExists(CString const& path)
{
  struct stat info{};
  return !path.IsEmpty() && stat(Slashed(path).c_str(), &info) == 0;
}

// Whole seconds; false when the time cannot be read.
bool ModificationTime(CString const& path, long long& seconds)
{
  struct stat info{};
  if (path.IsEmpty() || stat(Slashed(path).c_str(), &info) != 0)
    return false;
  seconds = static_cast<long long>(info.st_mtime);
  return true;
}

// The layout has to match the vertex format Build sets, a position followed by one pair of texture
// coordinates. DrawPrimitiveUP steps by the size of this struct, five floats without padding.
struct SAtlasVertex
{
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SAtlasVertex) == 20);

// levels: D3DX_DEFAULT for the whole chain, 1 for the flags the atlas is drawn from (the atlas
// reads only their top level, and making the others would stall a software driver per flag).
IDirect3DTexture9* LoadTextureFile(IDirect3DDevice9* device, CString const& path, UINT levels = D3DX_DEFAULT)
{
  // The caller owns the returned reference. A missing device and a file that cannot be loaded both
  // give null.
  IDirect3DTexture9* texture = nullptr;
  if (device == nullptr ||
      FAILED(D3DXCreateTextureFromFileExA(device, Slashed(path).c_str(), D3DX_DEFAULT, D3DX_DEFAULT, levels, 0,
                                          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, kFilterNone, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &texture)))
    return nullptr;
  return texture;
}
} // namespace

// One cell at the origin stands in until LayoutCells has run, so the table is never empty.
CFlagTexturemap::CFlagTexturemap(int cellWidth, int cellHeight) : m_nCellWidth(cellWidth), m_nCellHeight(cellHeight)
{
  m_Cells.assign(1, std::vector<CVector2<float>>(1, CVector2<float>(0.0f, 0.0f)));
}

CFlagTexturemap::~CFlagTexturemap()
{
  if (m_pTexture != nullptr)
    m_pTexture->Release();
  ReleasePairs();
}

// The pairs own their textures. Pairs collected for Load have none, hence the test for null.
void CFlagTexturemap::ReleasePairs()
{
  for (CTagTexturePair& pair : m_Pairs)
    if (pair.pTexture != nullptr)
      pair.pTexture->Release();
  m_Pairs.clear();
}

// Both sides are powers of two. 16 countries give 4 x 4; 20 give 8 x 4, as the root 4 is a power
// of two but 16 cells are too few; 100 give 16 columns and, for the 7 rows needed, 8 rows. 3 give
// only 2 x 1, which is enough because country 0 takes no cell of its own. Zero or less gives 1 x
// 1.
CVector2<int> CFlagTexturemap::GridSize(int n)
{
  int const s = static_cast<int>(std::sqrt(static_cast<float>(std::max(n, 0))));
  int columns = 0, rows = 0;
  if (s > 0 && PowerOfTwoNotBelow(s) == s)
  {
    columns = rows = s;
    if (s * s < n)
      columns = PowerOfTwoNotBelow(s + 1);
  }
  else
  {
    columns = PowerOfTwoNotBelow(s);
    int const needed = (n + columns - 1) / columns;
    rows = PowerOfTwoNotBelow(std::max(needed, 1));
  }
  return CVector2<int>(columns, rows);
}

// Countries whose tag does not start with a letter are left out and so have no flag file expected.
// The names come in the order of the country indices.
std::vector<CString> CFlagTexturemap::ExpectedNames(CCountryDataBase const& countries)
{
  std::vector<CString> names;
  for (int i = 0; i < countries.GetNumberOfCountries(); ++i)
  {
    CCountryTag const tag = countries.IDToTag(i);
    char const first = tag.GetTag()[0];
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))
      names.push_back(tag.GetString() + ".tga");
  }
  return names;
}

// A cell is stored as its upper left corner in fractions of the atlas: with 8 columns and 4 rows,
// row 1, column 3 is (0.375, 0.25). m_nBuiltCount becomes the bound GetFlag checks against, so it
// must be set together with the grid.
void CFlagTexturemap::LayoutCells(int countries)
{
  CVector2<int> const grid = GridSize(countries);
  m_nColumns = std::max(grid.x, 1);
  m_nRows = std::max(grid.y, 1);
  m_nBuiltCount = countries;
  m_Cells.assign(static_cast<std::size_t>(m_nRows), std::vector<CVector2<float>>(static_cast<std::size_t>(m_nColumns)));
  for (int row = 0; row < m_nRows; ++row)
    for (int column = 0; column < m_nColumns; ++column)
      m_Cells[row][column] = CVector2<float>(static_cast<float>(column) / static_cast<float>(m_nColumns),
                                             static_cast<float>(row) / static_cast<float>(m_nRows));
}

// With 8 columns and 4 rows, index 11 is cell 10, that is row 1, column 2, at (0.25, 0.25). An
// index outside the built count gets the last cell and is logged once for each atlas object, so a
// caller asking in every frame does not flood the log.
CVector2<float> CFlagTexturemap::GetFlag(int index) const
{
  if (index < 0 || index >= m_nBuiltCount)
  {
    if (!m_bOutOfRangeLogged)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No flag cell for country index " << index << " (the atlas holds "
                                         << m_nBuiltCount << " countries)" << std::endl;
    m_bOutOfRangeLogged = true;
    return m_Cells[m_nRows - 1][m_nColumns - 1];
  }
  int const cell = index == 0 ? 0 : index - 1;
  return m_Cells[cell / m_nColumns][cell % m_nColumns];
}

// A folder set on the object takes precedence over the map cache's own.
CString CFlagTexturemap::CacheFolder() const
{
  return m_CacheFolder.IsEmpty() ? MapCacheFolder::GetFolder() : m_CacheFolder;
}

// An empty result means there is nowhere to store the index, which callers test for. The folder
// and the file name are joined as they are, so the separator must already be in one of them.
CString CFlagTexturemap::GetIndexPath() const
{
  CString const folder = CacheFolder();
  return folder.IsEmpty() ? CString() : folder + INDEX_FILE;
}

CString CFlagTexturemap::GetAtlasPath() const
{
  CString const folder = CacheFolder();
  return folder.IsEmpty() ? CString() : folder + ATLAS_FILE;
}

// With a mod active the flagFolder argument is not used. A replacing mod gets its own path even if
// the file does not exist; an extending one gets it only for files it has, and the original
// directory serves the rest.
CString CFlagTexturemap::FlagFilePath(CString const& flagFolder, CString const& name)
{
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  if (directories != nullptr && !directories->GetModName().IsEmpty())
  {
    int const action = directories->GetModAction(CDirectorySettings::GFX);
    CString const mod = directories->GetModDirectory(CDirectorySettings::GFX) + "/flags/" + name;
    if (action == CDirectorySettings::REPLACE)
      return mod;
    if (action == CDirectorySettings::EXTEND && FileExists(mod))
      return mod;
    return directories->GetOriginalDirectory(CDirectorySettings::GFX) + "/flags/" + name;
  }
  return flagFolder + "/" + name;
}

// Asks for a rebuild when either file is missing, when the listed names differ from the expected
// ones or when a flag is newer than the index. Times are whole seconds, and an equal time counts
// as up to date. A flag file that cannot be found also asks for a rebuild, at each check until it
// exists.
bool CFlagTexturemap::NeedsUpdade(CString const& flagFolder) const
{
  CString const index = GetIndexPath(), atlas = GetAtlasPath();
  if (!FileExists(index) || !FileExists(atlas))
    return true;
  // A multiset keeps repeated names, so an index with one name twice has a different size from the
  // expected list even if no name is missing.
  std::multiset<std::string> listed;
  {
    std::ifstream in(Slashed(index));
    std::string name;
    while (in >> name)
      listed.insert(name);
  }
  long long indexTime = 0;
  if (!ModificationTime(index, indexTime))
    return true;
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  std::vector<CString> const expected = ExpectedNames(*countries);
  if (listed.size() != expected.size())
    return true;
  for (CString const& name : expected)
  {
    long long flagTime = 0;
    if (listed.count(name.GetStdString()) == 0 || !ModificationTime(FlagFilePath(flagFolder, name), flagTime) ||
        indexTime < flagTime)
      return true;
  }
  return false;
}

void CFlagTexturemap::CreatTexturesFromDisc(CString const& flagFolder, CCountryDataBase* countries,
                                            CQRVGraphics& graphics)
{
  if (countries == nullptr)
    countries = CCountryDataBase::AccessInstance();
  // A stale map forces the rebuild by itself, and the flag files are then not compared.
  bool const mapStale = CMap::_pMap != nullptr && CMap::_pMap->NeedsUpdate();
  m_bRebuilt = mapStale || NeedsUpdade(flagFolder);
  graphics.ShowLoadText(GetLocalisedText(CString(m_bRebuilt ? "PROC_FLAGS" : "LOAD_FLAGS")), true, false);
  if (m_pTexture != nullptr)
    m_pTexture->Release();
  // Build can return early without setting a texture, so the released pointer must not stay
  // behind.
  m_pTexture = nullptr;
  std::vector<CString> const names = ExpectedNames(*countries);
  if (m_bRebuilt)
    Build(flagFolder, names, *countries, graphics);
  else
    Load(names, *countries, graphics);
}

// The names are separated by spaces because NeedsUpdade reads them back word by word.
bool CFlagTexturemap::WriteIndex(std::vector<CString> const& names) const
{
  CString const path = GetIndexPath();
  if (path.IsEmpty())
    return false;
  // A temporary file renamed over the index: a start cut short never leaves half an index.
  std::string const target = Slashed(path), temporary = target + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (CString const& name : names)
      out << name.GetStdString() << ' ';
    // Buffered output may fail only when it is flushed, so the stream is closed before its state
    // is tested.
    out.close();
    if (!out)
    {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// Without paths, as Load calls it, no file is opened and the pairs carry only indices. With paths,
// a flag that fails to load is left out, and PlaceCells then reports its country as missing. Every
// other way out of the loop has to release the texture, since only a stored pair takes over the
// reference.
void CFlagTexturemap::CollectPairs(std::vector<CString> const& names, std::vector<CString> const* paths,
                                   CCountryDataBase const& countries, IDirect3DDevice9* device)
{
  ReleasePairs();
  for (std::size_t i = 0; i < names.size(); ++i)
  {
    CString const& name = names[i];
    IDirect3DTexture9* texture = nullptr;
    if (paths != nullptr)
    {
      texture = LoadTextureFile(device, (*paths)[i], 1);
      if (texture == nullptr)
        continue;
    }
    std::string const text = name.GetStdString();
    std::size_t const dot = text.find('.');
    // The ending is taken from the first dot, so a name with a second dot is refused as well.
    if (dot == std::string::npos || dot + 1 >= text.size() || text.substr(dot) != ".tga")
    {
      if (texture != nullptr)
        texture->Release();
      continue;
    }
    std::string const letters = text.substr(0, dot);
    CCountryTag const tag = countries.GetTag(letters.c_str());
    if (tag.GetIndex() == 0 || letters.size() > 3)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Flag for none existant country " << letters.c_str() << " found!"
                                         << std::endl;
      if (texture != nullptr)
        texture->Release();
      continue;
    }
    // PlaceCells goes through the pairs once with a rising index and needs them sorted. Inserting
    // at the upper bound puts a repeated index behind the one already there, so the first one is
    // drawn.
    CTagTexturePair const pair{tag.GetIndex(), texture};
    m_Pairs.insert(std::upper_bound(m_Pairs.begin(), m_Pairs.end(), pair, CIdComapare()), pair);
  }
}

// Without drawing it still sets up the grid and logs missing flags, which is all that Load and a
// failed Build need. The cell moves on for a missing flag too; otherwise the later flags would no
// longer lie where GetFlag looks for them.
void CFlagTexturemap::PlaceCells(CCountryDataBase const& countries, CQRVGraphics* graphics, bool draw)
{
  int const n = countries.GetNumberOfCountries();
  LayoutCells(n);
  m_nDrawCalls = 0;
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  float const width = static_cast<float>(m_nColumns * m_nCellWidth);
  float const height = static_cast<float>(m_nRows * m_nCellHeight);
  float const cw = static_cast<float>(m_nCellWidth), ch = static_cast<float>(m_nCellHeight);
  std::size_t next = 0;
  int row = 0, column = 0;
  for (int k = 1; k < n; ++k)
  {
    // Pairs of one index twice (never from one database) are passed over.
    while (next < m_Pairs.size() && m_Pairs[next].nIndex < k)
      ++next;
    if (next < m_Pairs.size() && m_Pairs[next].nIndex == k)
    {
      if (draw && device != nullptr)
      {
        // The projection has its origin in the middle of the atlas with y pointing up. With 8
        // columns and 4 rows of cells 64 x 64, column 3, row 1 starts at x 192 - 256 = -64 and y
        // 128 - 64 = 64. The quad extends right and down from there.
        float const x0 = static_cast<float>(column) * cw - width / 2.0f;
        float const y0 = height / 2.0f - static_cast<float>(row) * ch;
        SAtlasVertex const quad[4] = {
            {x0, y0, 0.0f, 0.0f, 0.0f},
            {x0 + cw, y0, 0.0f, 1.0f, 0.0f},
            {x0 + cw, y0 - ch, 0.0f, 1.0f, 1.0f},
            {x0, y0 - ch, 0.0f, 0.0f, 1.0f},
        };
        device->SetTexture(0, m_Pairs[next].pTexture);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SAtlasVertex));
        ++m_nDrawCalls;
      }
      ++next;
    }
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Missing flag for " << countries.IDToTag(k).GetTag() << std::endl;
    if (++column == m_nColumns)
    {
      column = 0;
      ++row;
    }
  }
}

void CFlagTexturemap::Build(CString const& flagFolder, std::vector<CString> const& names,
                            CCountryDataBase const& countries, CQRVGraphics& graphics)
{
  // The index vouches for the atlas: gone while the atlas is replaced, written once it is in
  // place, so a start cut short in between leaves nothing a later start would take.
  if (!GetIndexPath().IsEmpty())
    std::remove(Slashed(GetIndexPath()).c_str());
  std::vector<CString> paths;
  paths.reserve(names.size());
  for (CString const& name : names)
    paths.push_back(FlagFilePath(flagFolder, name));
  CollectPairs(names, &paths, countries, graphics.GetDevice());

  IDirect3DDevice9* device = graphics.GetDevice();
  // This must be the same grid LayoutCells works out in PlaceCells, or the quads would not fit the
  // surface.
  CVector2<int> const grid = GridSize(countries.GetNumberOfCountries());
  int const columns = std::max(grid.x, 1), rows = std::max(grid.y, 1);
  UINT const width = static_cast<UINT>(columns * m_nCellWidth), height = static_cast<UINT>(rows * m_nCellHeight);
  IDirect3DTexture9* atlas = nullptr;
  IDirect3DSurface9* surface = nullptr;
  ID3DXRenderToSurface* target = nullptr;
  // The steps run in order and stop at the first failure, so a pointer is set only if its step was
  // reached. The cells are laid out even then, and GetFlag keeps working without a texture.
  if (device == nullptr ||
      FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &atlas, nullptr)) ||
      atlas == nullptr || FAILED(atlas->GetSurfaceLevel(0, &surface)) ||
      FAILED(D3DXCreateRenderToSurface(device, width, height, D3DFMT_A8R8G8B8, 0, D3DFMT_UNKNOWN, &target)))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Could not create the flag atlas (" << static_cast<int>(width) << " x "
                                       << static_cast<int>(height) << ")" << std::endl;
    if (surface != nullptr)
      surface->Release();
    if (atlas != nullptr)
      atlas->Release();
    PlaceCells(countries, nullptr, false);
    ReleasePairs();
    return;
  }

  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  // One unit is one pixel of the atlas, so PlaceCells can work in pixel sizes.
  D3DXMatrixOrthoLH(&projection, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);

  D3DVIEWPORT9 viewport{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
  // A managed texture cannot be a render target itself. The D3DX helper draws on a surface of its
  // own and copies the result into the atlas at EndScene, so the atlas may be read only after
  // that.
  target->BeginScene(surface, &viewport);
  // Cells without a flag keep this white.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
  // The start value is what gets restored if the device cannot report the state.
  DWORD zEnable = 1;
  device->GetRenderState(D3DRS_ZENABLE, &zEnable);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  PlaceCells(countries, &graphics, true);
  // The device holds a reference to the last bound flag, which would outlive ReleasePairs without
  // this.
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_ZENABLE, zEnable);
  target->EndScene(kFilterNone);
  target->Release();
  ReleasePairs();

  // DXT1 when the device takes it; the uncompressed atlas whenever the copy fails.
  IDirect3DTexture9* compressed = nullptr;
  IDirect3DSurface9* compressedSurface = nullptr;
  // DXT1 takes half a byte for each pixel instead of four: an atlas of 512 x 256 shrinks from
  // 524288 to 65536 bytes. Once the copy has succeeded the uncompressed atlas is released and
  // m_pTexture owns the compressed one.
  if (graphics.IsCompressedTextureFormatOk(D3DFMT_DXT1) &&
      SUCCEEDED(device->CreateTexture(width, height, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &compressed, nullptr)) &&
      compressed != nullptr && SUCCEEDED(compressed->GetSurfaceLevel(0, &compressedSurface)) &&
      SUCCEEDED(D3DXLoadSurfaceFromSurface(compressedSurface, nullptr, nullptr, surface, nullptr, nullptr,
                                           D3DX_DEFAULT, 0)))
  {
    compressedSurface->Release();
    surface->Release();
    atlas->Release();
    m_pTexture = compressed;
  }
  else
  {
    if (compressedSurface != nullptr)
      compressedSurface->Release();
    if (compressed != nullptr)
      compressed->Release();
    surface->Release();
    m_pTexture = atlas;
  }
  CString const atlasPath = GetAtlasPath();
  std::string const atlasFile = Slashed(atlasPath), atlasTemporary = atlasFile + ".tmp";
  // Failing to save costs only the stored copy; the texture in memory stays in use. The index is
  // written only once the atlas has its final name.
  if (atlasPath.IsEmpty() || FAILED(D3DXSaveTextureToFileA(atlasTemporary.c_str(), D3DXIFF_DDS, m_pTexture, nullptr)) ||
      std::rename(atlasTemporary.c_str(), atlasFile.c_str()) != 0)
  {
    if (!atlasPath.IsEmpty())
      std::remove(atlasTemporary.c_str());
    Log(__FILE__, __LINE__, LOG_ERROR) << "Could not save the flag atlas \"" << atlasPath
                                       << "\": the atlas is rebuilt at the next start" << std::endl;
  }
  else if (!WriteIndex(names))
    Log(__FILE__, __LINE__, LOG_ERROR) << "Could not write the flag index \"" << GetIndexPath()
                                       << "\": the atlas is rebuilt at the next start" << std::endl;
  // Drawing switched the alpha of stage 0 off. Load sets the same value, so later drawing finds it
  // alike after either path.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void CFlagTexturemap::Load(std::vector<CString> const& names, CCountryDataBase const& countries,
                           CQRVGraphics& graphics)
{
  // The names alone are enough to lay out the cells and report countries without a flag, so the
  // single flag files are not opened here.
  CollectPairs(names, nullptr, countries, nullptr);
  PlaceCells(countries, nullptr, false);
  ReleasePairs();
  m_pTexture = LoadTextureFile(graphics.GetDevice(), GetAtlasPath());
  if (m_pTexture == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Could not load the flag atlas \"" << GetAtlasPath()
                                       << "\": flags are drawn without it" << std::endl;
  if (IDirect3DDevice9* device = graphics.GetDevice())
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}
