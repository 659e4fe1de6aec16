// The passes that draw the visible quads of the world map, in the frame's order: the trees near
// the ground, terrain, shore strips, the surface off the map, decoration models, water, and the
// highlight of one province drawn again over the rest.
#include <cmath>
#include <cstring>

#include "engine/foundation/color.h"
#include "engine/frame/graphicssettings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/texturehandler.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/rivers.h"
#include "game/worldmap/viewstexture.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"

using namespace Windows;

namespace
{
// A negative bias selects a sharper mip level than the sampler would pick by itself. Map modes
// other than 0 use this value for terrain and shore, while mode 0 has milder ones of its own in
// each pass.
constexpr float POLITICAL_LOD = -2.5f;
// The highlight draws the same vertices as the terrain, so without this lift both would have equal
// depth and flicker.
constexpr float HIGHLIGHT_Y_OFFSET = 0.01f;
constexpr float SHADOW_LIFT = 0.001f;
constexpr float WATER_LEVEL = 0.3f;
// Above this camera height the borders are drawn with the soft textures.
constexpr float HARD_BORDER_HEIGHT = 60.0f;

// The 16 floats are copied row for row without a transpose, which relies on both types storing
// translation in row 3 (m[3][0] to m[3][2]) and multiplying row vectors. A matrix with its
// translation in the last column would need transposing first.
D3DXMATRIX ToD3D(CMatrix4<float> const& matrix)
{
  D3DXMATRIX out;
  std::memcpy(static_cast<void*>(out.m), matrix.m, sizeof out.m);
  return out;
}

// A null handle means the loaded effect has no such parameter. Skipping it lets one pass serve
// effects that declare different sets of parameters.
void SetMatrix(ID3DXEffect* effect, D3DXHANDLE handle, CMatrix4<float> const& matrix)
{
  if (handle == nullptr)
    return;
  D3DXMATRIX const m = ToD3D(matrix);
  effect->SetMatrix(handle, &m);
}

void SetMatrixByName(ID3DXEffect* effect, char const* name, CMatrix4<float> const& matrix)
{
  SetMatrix(effect, effect->GetParameterByName(nullptr, name), matrix);
}

// SetSamplerState takes a DWORD but reads this state as the bit pattern of a float, so the bits
// are copied and the number is not converted: -1.5f goes in as 0xBFC00000. The setting stays on
// the device until changed, so each pass that sets a bias puts it back to 0.
void SetLodBias(IDirect3DDevice9* device, int sampler, float bias)
{
  DWORD value = 0;
  std::memcpy(&value, &bias, sizeof value);
  device->SetSamplerState(static_cast<DWORD>(sampler), D3DSAMP_MIPMAPLODBIAS, value);
}

// A zero vector comes back unchanged, which avoids a division by zero.
CVector3<float> Normalised(CVector3<float> v)
{
  float const length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? CVector3<float>(v.x / length, v.y / length, v.z / length) : v;
}

// The direction or point transformed by the matrix (w = 0 or 1).
CVector3<float> Transformed(CVector3<float> const& v, CMatrix4<float> const& m, float w)
{
  // The vector is a row multiplied from the left, so w scales the translation in row 3: 1 moves a
  // point, 0 leaves a direction unmoved. The fourth column is not used and nothing is divided by
  // w, so the matrix must not be a projection.
  return CVector3<float>(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + w * m.m[3][0],
                         v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + w * m.m[3][1],
                         v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + w * m.m[3][2]);
}
}  // namespace

// Recurses into children and loops over siblings. Matrix and frustum flag are stored on every node
// reached, drawn or not; the mask decides only who joins the visible list. The caller's inFrustum
// holds for the whole subtree, as no node is tested here.
void WalkTreeChildren_WrapMap(CMatrix4<float> const& parent, CGraphicalObject* first, bool inFrustum,
                              unsigned int renderMask)
{
  for (CGraphicalObject* object = first; object != nullptr;)
  {
    CMatrix4<float> const absolute = object->GetRelativeMatrix() * parent;
    object->SetAbsoluteMatrix(absolute);
    object->SetInFrustum(inFrustum);
    if (inFrustum && (renderMask & object->GetRenderMask()) != 0)
    {
      // Only a mask of exactly 1 darkens the object to 60 percent. Any other mask, even one that
      // includes bit 1, sets full white, which also clears the tint left by an earlier walk.
      object->SetModulateColor(renderMask == 1 ? CColor(0.6f, 0.6f, 0.6f, 1.0f) : CColor(1.0f, 1.0f, 1.0f, 1.0f), true);
      if (CGraphicsSet* set = object->GetGraphicsSet())
        set->AddToVisibleList(object);
    }
    // Children are visited even when this object's own mask did not match, since each is judged by
    // its own. They need the absolute matrix worked out above as their parent.
    if (object->GetChildLink() != nullptr)
      WalkTreeChildren_WrapMap(absolute, object->GetChildLink(), inFrustum, renderMask);
    // A link to itself ends a chain.
    CGraphicalObject* next = object->GetSiblingsLink();
    object = next == object ? nullptr : next;
  }
}

float WaterTime(double seconds)
{
  // One fmod keeps the value in (-100, 0] however long the clock has run.
  return static_cast<float>(-std::fmod(seconds < 0.0 ? 0.0 : seconds, 100.0));
}

float WaterAlpha(float cameraHeight)
{
  float const alpha = 0.4f + (4.5f - 0.4f) * cameraHeight / 300.0f;
  return alpha < 0.6f ? 0.6f : (alpha > 0.9f ? 0.9f : alpha);
}

// A negative index stands for no texture and gives null, so callers can pass -1 to unbind a slot.
IDirect3DBaseTexture9* CProvinceManager::Texture(int index) const
{
  return index >= 0 ? _Graphics.GetTextureHandler().GetTexture(index) : nullptr;
}

void CProvinceManager::SetTextureByName(ID3DXEffect* effect, char const* name, int texture) const
{
  D3DXHANDLE const handle = effect->GetParameterByName(nullptr, name);
  if (handle != nullptr)
    effect->SetTexture(handle, Texture(texture));
}

// Here 0 picks the first views texture, 1 the second and any other value the winter one. When the
// parameter or the manager is missing, the effect keeps the texture it had.
void CProvinceManager::SetViewsTexture(ID3DXEffect* effect, char const* name, int which) const
{
  D3DXHANDLE const handle = effect->GetParameterByName(nullptr, name);
  if (handle == nullptr || _pViewsTextureManager == nullptr)
    return;
  IDirect3DTexture9* texture = which == 0   ? _pViewsTextureManager->GetTexture()
                               : which == 1 ? _pViewsTextureManager->GetTexture2()
                                            : _pViewsTextureManager->GetWinterTexture();
  effect->SetTexture(handle, texture);
}

// Needs _pCamera, which Render sets before the passes. The 12 bytes are the three floats of the
// light vector, passed on without normalising. When this runs inside a pass, the values reach the
// device only at the next CommitChanges, which SetQuadMatrices makes for each quad.
void CProvinceManager::SetTerrainCamera() const
{
  ID3DXEffect* effect = _Effects.terrain;
  SetMatrix(effect, _Effects.view, _pCamera->GetViewMatrix());
  SetMatrix(effect, _Effects.projection, _pCamera->GetProjectionMatrix());
  if (_Effects.lightDirection != nullptr)
    effect->SetValue(_Effects.lightDirection, &_vLightDirection, 12);
}

void CProvinceManager::SetDirectionsTexture() const
{
  ID3DXEffect* effect = _Effects.terrain;
  if (_pBorderManager == nullptr)
    return;
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "tex7"))
    effect->SetTexture(handle, _pBorderManager->GetDirectionsTexture());
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vTextureSize"))
  {
    D3DXVECTOR4 const size(static_cast<float>(_pBorderManager->GetTextureWidth()),
                           static_cast<float>(_pBorderManager->GetTextureHeight()), 0.0f, 0.0f);
    effect->SetVector(handle, &size);
  }
}

// To be called between BeginPass and EndPass, directly before the quad is drawn. D3DX holds back
// parameter changes made inside a pass until CommitChanges, so this call also sends the textures
// and camera values set since the last commit.
void CProvinceManager::SetQuadMatrices(SProvincesQuad const& quad) const
{
  ID3DXEffect* effect = _Effects.terrain;
  SetMatrix(effect, _Effects.worldViewProjection, quad.worldViewProjection);
  SetMatrix(effect, _Effects.world, quad.world);
  SetMatrixByName(effect, "AbsoluteWorldMatrix", quad.absoluteWorld);
  effect->CommitChanges();
}

// Mode 0 draws each terrain with its own texture; other modes use one stripes texture and the
// views textures. Both walk the terrains, because a quad's triangles are split into one index list
// per terrain. With terrains in the outer loop, tex1 changes once per terrain and not once per
// quad.
void CProvinceManager::RenderProvince()
{
  ID3DXEffect* effect = _Effects.terrain;
  if (effect == nullptr)
    return;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  bool const terrainMode = _nMapMode == 0;
  effect->SetTechnique(terrainMode ? _Effects.terrainGraphical : _Effects.terrainGeneral);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  SetTerrainCamera();
  SetTextureByName(effect, "tex0", _nBaseTexture);
  SetDirectionsTexture();
  float const lod = terrainMode ? -1.5f : POLITICAL_LOD;
  // Sampler state belongs to the device and not to the effect, so the bias would carry over into
  // later passes if it were not reset after End.
  SetLodBias(device, 0, lod);
  SetLodBias(device, 1, lod);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    if (terrainMode)
    {
      SetTextureByName(effect, "tex3", _nTerrainAlphaTexture);
      SetViewsTexture(effect, "tex2", 2);
    }
    else
    {
      SetTextureByName(effect, "tex1", _nStripesTexture);
      SetViewsTexture(effect, "tex2", 0);
      SetViewsTexture(effect, "tex3", 1);
    }
    SetTextureByName(effect, "tex4", _nColorMapTexture);
    for (int t = 0; t < _nNumTerrains; ++t)
    {
      // A terrain without an entry in the texture list gets -1 and so a null texture, rather than
      // the one of the terrain before it.
      if (terrainMode)
        SetTextureByName(effect, "tex1", t < _TerrainTextures.GetSize() ? _TerrainTextures[t] : -1);
      for (int q : _VisibleQuads)
      {
        SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
        // The quad's list may be shorter than the number of terrains, and an entry may be null or
        // empty when the quad has no triangles of that terrain. The size test must come first, as
        // it guards the indexing after it.
        if (static_cast<std::size_t>(t) >= quad.terrainIndices.size() || quad.terrainIndices[t] == nullptr ||
            quad.terrainIndices[t]->IsEmpty())
          continue;
        SetQuadMatrices(quad);
        quad.vertices.Render(device, *quad.terrainIndices[t]);
        ++_nDrawCalls;
      }
    }
    effect->CommitChanges();
    effect->EndPass();
  }
  effect->End();
  SetLodBias(device, 0, 0.0f);
  SetLodBias(device, 1, 0.0f);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// Draws the quads' shore strips in the first pass of the technique only. It runs after
// RenderProvince and shares its effect, so every texture slot it relies on is set again here for
// the current mode.
void CProvinceManager::RenderBeach()
{
  ID3DXEffect* effect = _Effects.terrain;
  if (effect == nullptr)
    return;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  bool const terrainMode = _nMapMode == 0;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // With a destination factor of zero the result is source colour times alpha, and nothing of the
  // pixel underneath remains. The strips therefore replace the terrain, darkened by their alpha,
  // and do not blend with it.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  effect->SetTechnique(terrainMode ? _Effects.beachGraphical : _Effects.beachGeneral);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  SetTerrainCamera();
  if (terrainMode)
    SetTextureByName(effect, "tex4", _nColorMapTexture);
  else
    SetViewsTexture(effect, "tex2", 0);
  SetTextureByName(effect, "tex0", _nBaseTexture);
  SetDirectionsTexture();
  SetLodBias(device, 0, terrainMode ? -1.7f : POLITICAL_LOD);
  for (int q : _VisibleQuads)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    if (quad.beach.IsEmpty())
      continue;
    SetQuadMatrices(quad);
    quad.beach.Render(device);
    ++_nDrawCalls;
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
  SetLodBias(device, 0, 0.0f);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// This pass sets no blend or cull state of its own. Unless the technique sets them, it uses what
// RenderBeach leaves: blending on, source alpha over inverse source alpha, no culling. Moving it
// elsewhere in the frame can change how it looks.
void CProvinceManager::RenderPTI()
{
  ID3DXEffect* effect = _Effects.terrain;
  if (effect == nullptr)
    return;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  effect->SetTechnique(_Effects.pti);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  SetMatrix(effect, _Effects.view, _pCamera->GetViewMatrix());
  SetMatrix(effect, _Effects.projection, _pCamera->GetProjectionMatrix());
  for (int q : _VisibleQuads)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    if (quad.pti.IsEmpty())
      continue;
    SetMatrix(effect, _Effects.world, quad.world);
    effect->CommitChanges();
    quad.pti.Render(device);
    ++_nDrawCalls;
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}

void CProvinceManager::RenderMapObjects()
{
  ID3DXEffect* effect = _Effects.mapObject;
  if (effect == nullptr)
    return;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  effect->SetTechnique(_Effects.mapObjectTechnique);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  CMatrix4<float> const& view = _pCamera->GetViewMatrix();
  CMatrix4<float> const& projection = _pCamera->GetProjectionMatrix();
  SetMatrixByName(effect, "ViewMatrix", view);
  SetMatrixByName(effect, "ProjectionMatrix", projection);
  CVector3<float> const light = Normalised(_vLightDirection);
  D3DXVECTOR4 const direction(light.x, light.y, light.z, 0.0f);
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "LightDirection"))
    effect->SetVector(handle, &direction);
  SetTextureByName(effect, "tex0", _nMapObjectTexture);
  for (int q : _VisibleQuads)
  {
    SProvincesQuad const& quad = _pQuads[static_cast<std::size_t>(q)];
    for (SOneMapObject const& object : quad.mapObjects)
    {
      // An object whose model number is outside the mesh list, or whose mesh is null, is skipped,
      // so a bad entry costs only that one object.
      if (object.model < 0 || object.model >= _MapObjectMeshes.GetSize() || _MapObjectMeshes[object.model] == nullptr)
        continue;
      CMatrix4<float> const world = object.matrix * quad.world;
      // The absolute matrix takes only the object's x and z offset: a quad at absolute x 512 with
      // an object at 10 gives 522. Rotation, scale and height enter through the world matrix
      // alone.
      CMatrix4<float> absolute = quad.absoluteWorld;
      absolute.m[3][0] += object.matrix.m[3][0];
      absolute.m[3][2] += object.matrix.m[3][2];
      SetMatrixByName(effect, "WorldMatrix", world);
      SetMatrixByName(effect, "AbsoluteWorldMatrix", absolute);
      SetMatrixByName(effect, "WorldViewProjectionMatrix", world * view * projection);
      effect->CommitChanges();
      _MapObjectMeshes[object.model]->Render(device);
      ++_nDrawCalls;
    }
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}

// Each visible quad gets one flat rectangle of two triangles, blended over the ground drawn before
// it. Time and alpha are set once inside the pass and reach the device with the first quad's
// CommitChanges.
void CProvinceManager::RenderWater()
{
  ID3DXEffect* effect = _Effects.water;
  if (effect == nullptr)
    return;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  effect->SetTechnique(_bSimpleWater ? _Effects.water11 : _Effects.water20);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  if (_Effects.waterTime != nullptr)
    effect->SetFloat(_Effects.waterTime, WaterTime(_fSeconds));
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vAlpha"))
    effect->SetFloat(handle, WaterAlpha(_pQRVCamera != nullptr ? _pQRVCamera->GetHeight() : 0.0f));
  device->SetFVF(PROVINCE_WATER_VERTEX_FORMAT);
  SetTextureByName(effect, "tex0", _nNoiseTexture);
  SetTextureByName(effect, "tex1", _nWaterBlurTexture);
  SetTextureByName(effect, "tex3", _nWaterColorMapTexture);
  SetTextureByName(effect, "tex4", _nWaterTexture);
  float const w = static_cast<float>(_nQuadWidth), h = static_cast<float>(_nQuadHeight);
  for (int q : _VisibleQuads)
  {
    SProvincesQuad const& quad = _pQuads[static_cast<std::size_t>(q)];
    SetMatrix(effect, _Effects.waterWorldViewProjection, quad.worldViewProjection);
    if (_Effects.waterLight != nullptr)
    {
      // The light is taken into the quad's local space, where the fan's vertices are. With w = 0
      // the quad's position has no effect on the direction.
      CVector3<float> const light = Normalised(Transformed(_vLightDirection, quad.inverseWorld, 0.0f));
      CVector3<float> const negated(-light.x, -light.y, -light.z);
      effect->SetValue(_Effects.waterLight, &negated, 12);
    }
    if (_Effects.waterCamera != nullptr && _pQRVCamera != nullptr)
    {
      CVector3<float> const& eye = _pCamera->GetEye();
      // The eye is held relative to the camera's 2D map position, so the two are added in x and z
      // to get a map position. Transformed with w = 1 and normalised, it becomes the direction
      // from the quad's local origin to the eye.
      CVector3<float> const point(_pQRVCamera->Get2dPosition().x + eye.x, eye.y, _pQRVCamera->Get2dPosition().y + eye.z);
      CVector3<float> const local = Normalised(Transformed(point, quad.inverseWorld, 1.0f));
      effect->SetValue(_Effects.waterCamera, &local, 12);
    }
    effect->CommitChanges();
    // Quads are numbered row by row: with 8 quads across, quad 13 is column 5, row 1.
    int const c = q % _nQuadsX, r = q / _nQuadsX;
    // The last column and row take the pixels left over when the quad size does not divide the
    // map. For a map 1000 wide with 15 quads of 64, dx is 1000 - 960 = 40; without it a strip at
    // the edge would have no water.
    float const dx = c == _nQuadsX - 1 ? static_cast<float>(_Map.GetWidth()) - w * static_cast<float>(_nQuadsX) : 0.0f;
    float const dz = r == _nQuadsY - 1 ? static_cast<float>(_Map.GetHeight()) - h * static_cast<float>(_nQuadsY) : 0.0f;
    // The water colour map spans the whole map.
    float const mapW = static_cast<float>(_Map.GetWidth()), mapH = static_cast<float>(_Map.GetHeight());
    // Continuing with those numbers, column 14 runs from 896 / 1000 = 0.896 to (896 + 64 + 40) /
    // 1000 = 1, so the colour map ends exactly at the map's edge.
    float const left = static_cast<float>(c) * w / mapW, right = (static_cast<float>(c) * w + w + dx) / mapW;
    float const top = static_cast<float>(r) * h / mapH, bottom = (static_cast<float>(r) * h + h + dz) / mapH;
    // The origin is the centre of a regular quad, so the leftover dx and dz extend only the far
    // sides. The first texture pair runs from 0 to 4 across every quad, stretched on a wider one,
    // and the second is the place on the whole map. The corners go round the rectangle, as a fan
    // requires.
    SProvinceWaterVertex const fan[4] = {
        {-w / 2, WATER_LEVEL, -h / 2, 0.0f, 0.0f, left, top},
        {-w / 2, WATER_LEVEL, h / 2 + dz, 0.0f, 4.0f, left, bottom},
        {w / 2 + dx, WATER_LEVEL, h / 2 + dz, 4.0f, 4.0f, right, bottom},
        {w / 2 + dx, WATER_LEVEL, -h / 2, 4.0f, 0.0f, right, top},
    };
    // The vertices are read during the call, so a local array is enough. Direct3D 9 clears stream
    // 0 afterwards, so whatever draws next must bind its own vertex buffer.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(SProvinceWaterVertex));
    ++_nDrawCalls;
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}

void CProvinceManager::RenderProvinceBorders()
{
  ID3DXEffect* effect = _Effects.terrain;
  if (effect == nullptr || _pBorderManager == nullptr)
    return;
  // The second technique is tried when the effect lacks the first. With neither, the method
  // returns before it has touched any device state.
  D3DXHANDLE technique = effect->GetTechniqueByName("TerrainShader_Border");
  if (technique == nullptr)
    technique = effect->GetTechniqueByName("TerrainShader_BorderGMA950");
  if (technique == nullptr)
    return;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  effect->SetTechnique(technique);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  SetTerrainCamera();
  auto setTexture = [effect](char const* name, IDirect3DBaseTexture9* texture) {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name))
      effect->SetTexture(handle, texture);
  };
  SetDirectionsTexture();
  // Without a camera the hard textures are used, as they are at exactly the limit height. The
  // choice is kept in _nBorderTextureSet as 1 for soft and 2 for hard.
  bool const soft = _pQRVCamera != nullptr && _pQRVCamera->GetHeight() > HARD_BORDER_HEIGHT;
  _nBorderTextureSet = soft ? 1 : 2;
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    setTexture("tex4", _pBorderManager->GetDirectionsTexture());
    SetTextureByName(effect, "tex6", soft ? _nCountryBorderTexture : _nCountryBorderHardTexture);
    SetTextureByName(effect, "tex5", soft ? _nProvinceBorderTexture : _nProvinceBorderHardTexture);
    SetTextureByName(effect, "tex1", soft ? _nDiagBorderTexture : _nDiagBorderHardTexture);
    for (int q : _VisibleQuads)
    {
      SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
      if (quad.borderIndices.IsEmpty())
        continue;
      SetQuadMatrices(quad);
      quad.vertices.Render(device, quad.borderIndices);
      ++_nDrawCalls;
    }
    effect->CommitChanges();
    effect->EndPass();
  }
  effect->End();
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Searches the visible quads for the province and stops at the first match. The result is true
// only if triangles were drawn: a province off screen, or found with no indices, gives false. It
// draws with the device's fixed transforms and sets only the world one, so view and projection
// must already be set, as Render does.
bool CProvinceManager::RenderOneProvince(int id, bool highlight)
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  if (highlight)
  {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Colour and alpha both come from the constant factor, and ONE with ONE adds it to the
    // picture. Each channel rises by 0x18 = 24, so 100 becomes 124, and sums above 255 stay at
    // 255.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF181818u);
  }
  bool drawn = false, found = false;
  for (int q : _VisibleQuads)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    for (std::size_t i = 0; i < quad.provinces.size() && !found; ++i)
    {
      CProvinceInterface* province = quad.provinces[i];
      if (province == nullptr || province->GetTemplate() == nullptr || province->GetTemplate()->GetID() != id)
        continue;
      found = true;
      // The index lists run parallel to the provinces by position, but may be shorter or hold
      // null.
      if (i < quad.provinceIndices.size() && quad.provinceIndices[i] != nullptr && !quad.provinceIndices[i]->IsEmpty())
      {
        CMatrix4<float> world = quad.world;
        world.m[3][1] += HIGHLIGHT_Y_OFFSET;
        D3DXMATRIX const m = ToD3D(world);
        device->SetTransform(D3DTS_WORLD, &m);
        quad.vertices.Render(device, *quad.provinceIndices[i]);
        ++_nDrawCalls;
        drawn = true;
      }
    }
    if (found)
      break;
  }
  if (highlight)
  {
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  return drawn;
}

// Stores camera and window itself, but draws the quads found by the last UpdateQuadVisibility,
// which Render calls, so it belongs after Render in the frame. Only the first light casts shadows.
// RenderShadowEnd is called only when RenderShadowBegin succeeded.
void CProvinceManager::RenderShadows(CQRVCamera const& camera, CDisplayWindow* window)
{
  _pQRVCamera = &camera;
  _pDisplayWindow = window;
  if (window == nullptr || _pQuads == nullptr)
    return;
  _pCamera = &window->GetCamera();
  CGraphicsSettings const* settings = _Graphics.GetSettings();
  if (settings == nullptr || !settings->UseShadows())
    return;
  CArray<CLight*> const lights = _ObjectSet.GetLightList();
  if (lights.GetSize() == 0 || lights[0] == nullptr)
    return;
  if (!_Graphics.RenderShadowBegin(&window->GetCamera(), lights[0]))
    return;
  RenderProvinceShadow();
  _Graphics.RenderShadowEnd();
}

void CProvinceManager::RenderProvinceShadow()
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  ID3DXEffect* effect = _Graphics.GetShadowEffect();
  CMatrix4<float> const& view = _pDisplayWindow->GetCamera().GetViewMatrix();
  // Zero here means the pass ran but drew no quad yet, as against the -1 that Render sets for a
  // frame whose shadow pass has not run. Draw calls are added to the count Render began.
  _nShadowQuadsDrawn = 0;
  for (int q : _VisibleQuads)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    if (effect != nullptr)
    {
      // Lifted so that the receiver wins the depth test against the terrain already drawn.
      CMatrix4<float> world = quad.world;
      world.m[3][1] += SHADOW_LIFT;
      SetMatrixByName(effect, "WorldViewMatrix", world * view);
      effect->CommitChanges();
    }
    else
    {
      D3DXMATRIX const m = ToD3D(quad.world);
      device->SetTransform(D3DTS_WORLD, &m);
    }
    if (!quad.beach.IsEmpty())
    {
      quad.beach.Render(device);
      ++_nDrawCalls;
    }
    for (std::unique_ptr<CPrimitivesContainer> const& indices : quad.terrainIndices)
      if (indices != nullptr && !indices->IsEmpty())
      {
        quad.vertices.Render(device, *indices);
        ++_nDrawCalls;
      }
    ++_nShadowQuadsDrawn;
  }
}

// Stores the frame's inputs in members that the passes read, so none of the passes may run before
// it. The visible quads must be settled before the first pass, since every pass loops over them.
void CProvinceManager::Render(CQRVCamera const& camera, CDisplayWindow* window, int mapMode, unsigned int options,
                              bool simpleWater, double seconds)
{
  if (_pQuads == nullptr || window == nullptr)
    return;
  _pQRVCamera = &camera;
  _pDisplayWindow = window;
  _pCamera = &window->GetCamera();
  _nMapMode = mapMode;
  _bSimpleWater = simpleWater;
  _fSeconds = seconds;
  _nDrawCalls = 0;
  _nShadowQuadsDrawn = -1;
  UpdateQuadVisibility(camera, window);
  IDirect3DDevice9* device = _Graphics.GetDevice();
  D3DXMATRIX const view = ToD3D(_pCamera->GetViewMatrix()), projection = ToD3D(_pCamera->GetProjectionMatrix());
  // These fixed-function transforms serve draws made without an effect, which do not see the
  // matrices given to the shaders.
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  // The trees first: the ground they cover then fails the depth test before it is shaded.
  _nTreesDrawn = -1;
  _nTreeAlphaDrawn = 0;
  if (camera.GetHeight() < 100.0f && (options & TREES_OPTION) != 0)
    RenderTree();
  RenderProvince();
  RenderBeach();
  RenderPTI();
  if (camera.GetHeight() < 100.0f && (options & MAP_OBJECTS_OPTION) != 0)
    RenderMapObjects();
  // Water blends with what is already in the frame, so the ground and the models must be drawn
  // before it.
  RenderWater();
  RenderOverlays(camera, window, options);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
}

// Draws what lies on top of the finished ground and water, in an order that matters because later
// layers cover earlier ones. Each layer needs its option bit, its manager or both; shore animation
// and texts also need a camera height below 100.
void CProvinceManager::RenderOverlays(CQRVCamera const& camera, CDisplayWindow* window, unsigned int options)
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  D3DXMATRIX const view = ToD3D(window->GetCamera().GetViewMatrix()),
                   projection = ToD3D(window->GetCamera().GetProjectionMatrix());
  // A device reset's refill of the border texture, armed for the frame after it.
  if (_pBorderManager != nullptr)
    _pBorderManager->Update();
  float const time = static_cast<float>(_fSeconds);
  if ((options & RIVERS_OPTION) != 0 && _pRiverManager != nullptr)
  {
    _pRiverManager->Render(&camera, window, time);
    _nDrawCalls += _pRiverManager->GetRiversDrawn();
  }
  if ((options & BORDERS_OPTION) != 0)
    RenderProvinceBorders();
  if ((options & ARROWS_OPTION) != 0)
  {
    // Arrows and the images laid on the ground: every live one is drawn.
    _ArrowSet.ClearVisibleList();
    for (auto const& [object, same] : _ArrowSet.Get3dObjects())
      if (object->IsActive())
        _ArrowSet.AddToVisibleList(object);
    _Graphics.Render(window, _ArrowSet, false);
    // The view and projection are set again because the engine's own render call may have replaced
    // them, and the layers below still need the map's.
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
  }
  bool const near = camera.GetHeight() < 100.0f;
  if (near && _pBeachManager != nullptr)
  {
    // The beach manager must be given this frame's visible quads before it draws.
    _pBeachManager->Update(_VisibleQuads);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    _pBeachManager->Render(this, &camera, window, time);
    _nDrawCalls += _pBeachManager->GetDrawCalls();
  }
  if ((options & WATER_BORDERS_OPTION) != 0 && _pBorderManager != nullptr)
  {
    _pBorderManager->RenderWaterBorders(&camera, window);
    ++_nDrawCalls;
  }
  if (near && (options & TEXTS_OPTION) != 0)
    RenderText();
}
