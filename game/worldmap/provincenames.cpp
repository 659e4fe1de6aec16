// The provinces' names lettered on the ground of the map: one record per province in the quad
// that lists it, letters built into a few hundred small buffers while the names are in view,
// each faded in from the moment its letters were built.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/system.h"
#include "engine/graphics/bitmapfont.h"
#include "game/map/pixel.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

namespace
{
// Three position floats and two texture coordinates make 12 + 8 bytes; size and format have to
// change together.
constexpr int TEXT_VERTEX_SIZE = 20;
constexpr unsigned int TEXT_VERTEX_FORMAT = 0x102;  // XYZ + TEX1
constexpr int LONGEST_NAME = 50, CUT_NAME = 49;
constexpr float LETTER_SIZE = 0.5f;
constexpr char const* NAME_FONT = "tahoma_60";
}

// A size of 50 passes whole, while 51 is cut to the first 49 characters.
CString ProvinceNameAsDrawn(CString const& name)
{
  if (name.GetSize() > LONGEST_NAME)
    return CString(std::string(name.GetCharPtr(), CUT_NAME).c_str());
  return name;
}

// Alpha is worked out afresh from the start time rather than added up call by call, so the fade
// does not depend on the frame rate. A slot at 255 is passed over, which also keeps a name that
// started opaque as it is.
void FadeProvinceTextSlots(std::vector<SProvinceTextSlot>& slots, float now)
{
  for (SProvinceTextSlot& slot : slots)
    if (slot.used && slot.alpha <= 254)
    {
      float const alpha = (now - slot.startTime) * PROVINCE_TEXT_FADE_RATE;
      // A clock that stepped back leaves the name where it was rather than below zero.
      slot.alpha = alpha >= 255.0f ? 255 : std::max(static_cast<int>(alpha), 0);
    }
}

// Gives a free slot to the first shown name that has none, taking the visible quads in their
// order, and returns its index. Both searches end before the first write, so a result of -1 leaves
// the records, the slots and textsChanged as they were.
int TakeProvinceTextSlot(SProvincesQuad* quads, std::deque<int> const& visibleQuads,
                         std::vector<SProvinceTextSlot>& slots, float now, bool& textsChanged)
{
  SProvinceText* next = nullptr;
  for (int q : visibleQuads)
  {
    for (SProvinceText& text : quads[static_cast<std::size_t>(q)].texts)
      if (text.slot < 0 && text.shown)
      {
        next = &text;
        break;
      }
    if (next != nullptr)
      break;
  }
  if (next == nullptr)
    return -1;
  auto const free = std::find_if(slots.begin(), slots.end(), [](SProvinceTextSlot const& s) { return !s.used; });
  if (free == slots.end())
    return -1;
  int const index = static_cast<int>(free - slots.begin());
  // The link runs both ways: the record holds the slot's index and the slot a raw pointer to the
  // record. A record must therefore stay at its address until its slot is freed.
  next->slot = index;
  free->used = true;
  // After a name was moved, the next slot taken starts opaque, so the name does not fade in again.
  // The flag is spent on that one slot; the following ones start from 0.
  free->alpha = textsChanged ? 255 : 0;
  textsChanged = false;
  free->startTime = now;
  free->text = next;
  return index;
}

// Clears both ends of the link. An index outside the slots touches no slot but is still reset to
// -1, so calling this for a record without letters is harmless.
void FreeProvinceTextSlot(SProvinceText& text, std::vector<SProvinceTextSlot>& slots)
{
  if (text.slot >= 0 && text.slot < static_cast<int>(slots.size()))
  {
    SProvinceTextSlot& slot = slots[static_cast<std::size_t>(text.slot)];
    slot.used = false;
    slot.text = nullptr;
  }
  text.slot = -1;
}

// Counts from _fClockStart, with the difference taken before the cast to float. Without a system
// the clock stands at 0.
float CProvinceManager::GetTextClock() const
{
  CSystem const* system = CSystem::AccessInstance();
  return system != nullptr ? static_cast<float>(system->GetTime() - _fClockStart) : 0.0f;
}

void CProvinceManager::CreateProvinceTexts()
{
  // The cast gives null for a font of another kind as well as for a missing one. The records are
  // still made then, but RenderText returns at once.
  _pNameFont = dynamic_cast<CBitmapFont*>(_Graphics.GetFont(CString(NAME_FONT)));
  if (_pNameFont == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "No bitmap font \"" << NAME_FONT
                                       << "\" in the interface files: the map shows no province names" << std::endl;
  _TextSlots.assign(PROVINCE_TEXT_SLOTS, SProvinceTextSlot());
  for (int q = 0; q < GetNumQuads(); ++q)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    // This is the middle of the quad in map units. With 5 quads a row, quad 7 is column 2, row 1,
    // so a width of 100 gives cx = 250.
    float const cx = static_cast<float>(_nQuadWidth * (q % _nQuadsX) + _nQuadWidth / 2);
    float const cy = static_cast<float>(_nQuadHeight * (q / _nQuadsX) + _nQuadHeight / 2);
    for (CProvinceInterface* province : quad.provinces)
    {
      CProvinceTemplate* provinceTemplate = province != nullptr ? province->GetTemplate() : nullptr;
      if (provinceTemplate == nullptr)
        continue;
      SProvinceText& text = quad.texts.emplace_back();
      text.name = provinceTemplate->GetName();
      text.provinceId = provinceTemplate->GetID();
      CMapPoint const& at = provinceTemplate->GetTextPosition();
      // The position is relative to the quad's middle, and quad.world puts it back on the map when
      // drawing. The height is looked up at the absolute point.
      text.position = CVector3<float>(at.x - cx, _pMapCache->GetTopology(at.x, at.y), at.y - cy);
      text.rotation = provinceTemplate->GetTextRotation();
      text.scale = provinceTemplate->GetTextScale();
    }
  }
}

// Slots and records are unlinked together, because new buffers hold no letters yet.
// UpdateProvinceTexts then fills them again one by one.
void CProvinceManager::CreateProvinceTextsGfxData()
{
  for (SProvinceTextSlot& slot : _TextSlots)
    slot.used = false, slot.alpha = 0, slot.text = nullptr;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  for (int q = 0; q < GetNumQuads(); ++q)
    for (SProvinceText& text : _pQuads[static_cast<std::size_t>(q)].texts)
    {
      text.slot = -1;
      // The buffer belongs to the record, not to the slot; a slot only says that the letters in it
      // are current and how opaque they are.
      if (device != nullptr)
        text.glyphs.CreateVertices(device, PROVINCE_TEXT_VERTICES, TEXT_VERTEX_SIZE, TEXT_VERTEX_FORMAT, true, false);
    }
}

// Every link is dropped along with the buffers, so RenderText finds no slot to draw from and
// passes the names over.
void CProvinceManager::ReleaseProvinceTextsGfxData()
{
  for (SProvinceTextSlot& slot : _TextSlots)
    slot.used = false, slot.text = nullptr;
  for (int q = 0; q < GetNumQuads(); ++q)
    for (SProvinceText& text : _pQuads[static_cast<std::size_t>(q)].texts)
    {
      text.glyphs.Release();
      text.slot = -1;
    }
}

// Builds the letters of at most one name a call, which spreads the cost when many names come into
// view. Fading runs before the slot is taken, so a name just built keeps its starting alpha until
// the next call.
void CProvinceManager::UpdateProvinceTexts()
{
  if (_pQuads == nullptr || _TextSlots.empty())
    return;
  float const now = GetTextClock();
  FadeProvinceTextSlots(_TextSlots, now);
  int const slot = TakeProvinceTextSlot(_pQuads.get(), _VisibleQuads, _TextSlots, now, _bTextsChanged);
  if (slot < 0)
    return;
  SProvinceText& text = *_TextSlots[static_cast<std::size_t>(slot)].text;
  float const r = text.rotation;
  // Both vectors have y = 0, so the letters lie flat. Rotation 0 gives right = (1, 0, 0) and up =
  // (0, 0, 1); a quarter turn gives right = (0, 0, 1) and up = (-1, 0, 0).
  CVector3<float> const right(std::cos(r), 0.0f, std::sin(r)), up(-std::sin(r), 0.0f, std::cos(r));
  void* vertices = text.glyphs.LockVertices();
  if (vertices == nullptr)
    return;
  // Render is given no letter count, so what a longer name left behind would still show. Zeroed
  // vertices form triangles without area: a name of 4 letters uses 24 of the 300 and the other 276
  // draw nothing.
  std::memset(vertices, 0, static_cast<std::size_t>(PROVINCE_TEXT_VERTICES) * TEXT_VERTEX_SIZE);
  // Six vertices a letter: a cut name of 49 letters fits the 300, as does one of 50.
  if (_pNameFont != nullptr)
    _pNameFont->FillVertexBuffer(vertices, ProvinceNameAsDrawn(text.name), text.position, up, right,
                                 LETTER_SIZE * text.scale);
  text.glyphs.UnlockVertices();
}

void CProvinceManager::SetProvinceTextPositionRotation(int id, CMapPoint const& point, float rotation, float scale)
{
  if (GetProvince(id) == nullptr || _pQuads == nullptr)
    return;
  // Makes the next slot that UpdateProvinceTexts hands out start at full alpha.
  _bTextsChanged = true;
  for (int q = 0; q < GetNumQuads(); ++q)
  {
    float const cx = static_cast<float>(_nQuadWidth * (q % _nQuadsX) + _nQuadWidth / 2);
    float const cy = static_cast<float>(_nQuadHeight * (q / _nQuadsX) + _nQuadHeight / 2);
    // Every record of the province moves, whether or not it holds letters now.
    for (SProvinceText& text : _pQuads[static_cast<std::size_t>(q)].texts)
      if (text.provinceId == id)
      {
        // Position, rotation and scale are baked into the vertices, so a change shows only once
        // the letters are rebuilt. Freeing the slot puts the name back in line for that.
        FreeProvinceTextSlot(text, _TextSlots);
        text.position = CVector3<float>(point.x - cx, _pMapCache->GetTopology(point.x, point.y), point.y - cy);
        text.rotation = rotation;
        text.scale = scale;
      }
  }
}

void CProvinceManager::ChangeProvinceName(int id, CString const& name)
{
  if (GetProvince(id) == nullptr || _pQuads == nullptr)
    return;
  for (int q = 0; q < GetNumQuads(); ++q)
    for (SProvinceText& text : _pQuads[static_cast<std::size_t>(q)].texts)
      if (text.provinceId == id)
      {
        text.name = name;
        return;
      }
}

// Returns the slots of a whole quad so that names elsewhere can take them. The buffers stay, and
// the names are lettered again once the quad is among the visible ones and slots are free.
void CProvinceManager::FreeQuadTexts(int quad)
{
  if (_pQuads == nullptr || quad < 0 || quad >= GetNumQuads())
    return;
  for (SProvinceText& text : _pQuads[static_cast<std::size_t>(quad)].texts)
    if (text.slot >= 0)
      FreeProvinceTextSlot(text, _TextSlots);
}

void CProvinceManager::RenderText()
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  if (device == nullptr || _pNameFont == nullptr)
    return;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  // Without the depth test, hills cannot hide a name, and what is drawn later lies on top.
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // Colour and alpha are the font texture times the texture factor, so one render state per name
  // sets both its tint and its fade.
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTexture(0, _Graphics.GetTextureHandler().GetTexture(_pNameFont->GetFontTexture()));
  // A map unit spans fewer screen pixels the higher the camera.
  float const shadowOffset = _pQRVCamera != nullptr ? 0.002f * _pQRVCamera->GetHeight() : 0.08f;
  // At a camera height of 40 the offset is 0.08, the same as without a camera.
  for (int q : _VisibleQuads)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    for (SProvinceText& text : quad.texts)
    {
      if (!text.shown || text.slot < 0 || text.slot >= static_cast<int>(_TextSlots.size()))
        continue;
      int const alpha = _TextSlots[static_cast<std::size_t>(text.slot)].alpha;
      // A name whose fade has just begun would cost five draws and show nothing.
      if (alpha == 0)
        continue;
      D3DXMATRIX world;
      std::memcpy(static_cast<void*>(world.m), quad.world.m, sizeof world.m);
      DWORD factor = 0;
      // The factor is read here and put back after the name, so the caller's value survives the
      // loop.
      device->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
      // Dark copies about a screen pixel off along the four diagonals first: an outline
      // round every letter, so the white letters stand out over snow, winter forest and the
      // white of the surf (where a single copy to one side left their other edges white on
      // white) as well as over green land.
      device->SetRenderState(D3DRS_TEXTUREFACTOR, (static_cast<DWORD>(alpha * 3 / 4) << 24) | 0x101010u);
      for (float const dx : {-shadowOffset, shadowOffset})
        for (float const dz : {-shadowOffset, shadowOffset})
        {
          D3DXMATRIX shadow = world;
          // Row 3 of a Direct3D matrix holds the translation, so the copies shift along x and z
          // over the ground and keep their height.
          shadow.m[3][0] += dx;
          shadow.m[3][2] += dz;
          device->SetTransform(D3DTS_WORLD, &shadow);
          text.glyphs.Render(device);
        }
      device->SetTransform(D3DTS_WORLD, &world);
      device->SetRenderState(D3DRS_TEXTUREFACTOR, (static_cast<DWORD>(alpha) << 24) | 0xFFFFFFu);
      text.glyphs.Render(device);
      // Four dark copies and the white one.
      _nDrawCalls += 5;
      device->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    }
  }
  // Later draws must not be tinted by the texture factor, so both second arguments go back to the
  // current colour. The blend and depth states set above stay in force.
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}
