// CRenderBlock: construction from a mesh subset and its material, the effect's parameter
// handles, technique choice and the draw.
#include "engine/graphics/renderblock.h"

#include <cstring>

#include "engine/foundation/system.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsmatrixes.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxfile/d3dxframe.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"

using namespace Windows;

int CRenderBlock::_nNumberTotal = -1;

namespace
{
// Parameter names by handle entry, from entry 5 on (entry 4 is the technique).
char const* const kParameterNames[] = {
  "CameraPosition", "LightDirection", "LightColor", "LightAmbient", "FogStart", "FogEnd",
  "HighAmbient", "Ambient", "Specular", "Diffuse", "Emissive", "Power",
  "WorldMatrix", "ViewMatrix", "ProjectionMatrix", "WorldViewProjectionMatrix", "WorldViewMatrix",
  "tex0", "tex1", "tex2", "tex3", "BlendColor",
};

// Answers false when there is no system instance, so callers then fall back to the path under the
// model's folder.
bool FileExists(CString const& path)
{
  CSystem* system = CSystem::AccessInstance();
  return system != nullptr && system->FileExists(path);
}

D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

D3DXVECTOR4 ColourVector(D3DCOLORVALUE const& c)
{
  return D3DXVECTOR4(c.r, c.g, c.b, c.a);
}

// Widens three floats to the four an effect vector takes, with w set to 1.
D3DXVECTOR4 Vector1(float const v[3])
{
  return D3DXVECTOR4(v[0], v[1], v[2], 1.0f);
}
} // namespace

CRenderBlock::CRenderBlock() = default;

// This form borrows its effect: it does not mark it as owned, so the destructor leaves it alone.
// The colours and textures set here look their parameters up by name, because the cached handles
// are fetched last.
CRenderBlock::CRenderBlock(IDirect3DDevice9*, ID3DXMesh* mesh, int subset, D3DXMATERIAL const& material,
                           CTextureHandler* textures, ID3DXEffect* effect, int shader, CString folder)
    : m_pMesh(mesh), m_nSubset(subset), m_Material(material.MatD3D), m_pTextureHandler(textures), m_pEffect(effect),
      m_nShader(shader)
{
  CString file = material.pTextureFilename != nullptr ? CString(material.pTextureFilename) : CString();
  if (!file.IsEmpty())
  {
    bool hasTex1 = m_pEffect != nullptr && m_pEffect->GetParameterByName(nullptr, "tex1") != nullptr;
    bool hasTex0 = m_pEffect != nullptr && m_pEffect->GetParameterByName(nullptr, "tex0") != nullptr;
    if (FileExists(file))
    {
      // A texture found as named brings its normal map whatever the effect reads.
      LoadTexture(1, NormalMapName(file), true);
      SetTextureParameter("tex1", 1);
      LoadTexture(0, file, true);
      SetTextureParameter("tex0", 0);
    }
    else
    {
      CString path = folder + file;
      // Under the folder, a texture is loaded only if the effect has a parameter for it. Without
      // an effect, neither slot is filled from here.
      if (hasTex1)
      {
        LoadTexture(1, NormalMapName(path), true);
        SetTextureParameter("tex1", 1);
      }
      if (hasTex0)
      {
        LoadTexture(0, path, true);
        SetTextureParameter("tex0", 0);
      }
    }
  }
  SetMaterialColours();
  TakeNumber();
  InitShaderHandles();
}

// Compiles its own effect from the instance the model stores for this subset. If there is no
// instance or compiling fails, m_pEffect stays unset by this constructor, and the block can still
// be drawn without an effect.
CRenderBlock::CRenderBlock(IDirect3DDevice9* device, ID3DXMesh* mesh, int subset, D3DXMATERIAL const& material,
                           CTextureHandler* textures, ID3DXBuffer* instances, ID3DXEffectPool* pool, CString folder)
    : m_pMesh(mesh), m_nSubset(subset), m_Material(material.MatD3D), m_pTextureHandler(textures)
{
  // Tries the name as given first, then puts the folder in front of it.
  auto resolve = [&folder](CString const& name) { return FileExists(name) ? name : folder + name; };
  if (material.pTextureFilename != nullptr && material.pTextureFilename[0] != '\0')
    LoadTexture(0, resolve(material.pTextureFilename), true);
  TakeNumber();
  D3DXEFFECTINSTANCE const* instance = nullptr;
  // The buffer is an array with one entry per subset, so subset 2 needs room for three entries. A
  // shorter buffer counts as having no instance, which avoids reading past its end.
  if (instances != nullptr && instances->GetBufferSize() >= (subset + 1) * sizeof(D3DXEFFECTINSTANCE))
    instance = static_cast<D3DXEFFECTINSTANCE const*>(instances->GetBufferPointer()) + subset;
  if (instance != nullptr && instance->pEffectFilename != nullptr && instance->pEffectFilename[0] != '\0')
  {
    CString file = resolve(instance->pEffectFilename);
    ID3DXEffect* effect = nullptr;
    if (SUCCEEDED(D3DXCreateEffectFromFileA(device, file.GetCharPtr(), nullptr, nullptr, 0, pool, &effect, nullptr)) &&
        effect != nullptr)
    {
      m_pEffect = effect;
      m_bOwnsEffect = true;
      // Parameter changes from here to EndParameterBlock are recorded into the block it returns,
      // so the two calls must stay paired.
      m_pEffect->BeginParameterBlock();
      for (DWORD i = 0; i < instance->NumDefaults; ++i)
      {
        D3DXEFFECTDEFAULT const& value = instance->pDefaults[i];
        if (value.pParamName != nullptr && std::strcmp(value.pParamName, "tex0") == 0)
        {
          // The value is a byte range that may lack a closing zero, so the search for the end of
          // the name stops at NumBytes.
          CString name(static_cast<char const*>(value.pValue), static_cast<int>(strnlen(
                                                                   static_cast<char const*>(value.pValue), value.NumBytes)));
          LoadTexture(0, resolve(name), true);
          SetTextureParameter("tex0", 0);
        }
        else if (value.pParamName != nullptr)
          m_pEffect->SetValue(value.pParamName, value.pValue, value.NumBytes);
        // Runs after each default, so the mesh material's colours win over defaults of the same
        // name.
        SetMaterialColours();
      }
      m_ParameterBlock = m_pEffect->EndParameterBlock();
    }
  }
  InitShaderHandles();
}

CRenderBlock::~CRenderBlock()
{
  // Gives back just the textures this block added itself. Numbers put in through SetTexture are
  // borrowed and are not marked as held.
  if (m_pTextureHandler != nullptr)
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
      if (m_HeldTextures[slot] && m_Textures[slot] >= 0)
        m_pTextureHandler->RemoveTexture(m_Textures[slot]);
  // The only effect a block owns is one it compiled from its model's own instance.
  if (m_bOwnsEffect && m_pEffect != nullptr)
    m_pEffect->Release();
}

// Swaps the last nine characters for "normal" plus the last four, which fits names ending in a
// five-letter word and a three-letter extension. "stone_color.dds" keeps "stone_" and becomes
// "stone_normal.dds". Names under nine characters are kept whole in front: "a.dds" becomes
// "a.ddsnormal.dds".
CString CRenderBlock::NormalMapName(CString const& name)
{
  std::string const& text = name.GetStdString();
  std::string front = text.size() < 9 ? text : text.substr(0, text.size() - 9);
  std::string extension = text.size() < 4 ? text : text.substr(text.size() - 4);
  return CString(front + "normal" + extension);
}

void CRenderBlock::LoadTexture(int slot, CString const& file, bool reportMissing)
{
  if (m_pTextureHandler == nullptr)
    return;
  // The new texture is added before the old one is given back, so reloading the same file does not
  // drop the block's hold in between.
  int number = m_pTextureHandler->AddTexture(file, reportMissing);
  if (m_HeldTextures[slot] && m_Textures[slot] >= 0)
    m_pTextureHandler->RemoveTexture(m_Textures[slot]);
  m_Textures[slot] = number;
  // A negative number means the load failed. There is then nothing to give back later, and Render
  // treats the slot as empty.
  m_HeldTextures[slot] = number >= 0;
}

void CRenderBlock::SetTextureParameter(char const* name, int slot)
{
  if (m_pEffect == nullptr || m_pTextureHandler == nullptr)
    return;
  D3DXHANDLE handle = m_pEffect->GetParameterByName(nullptr, name);
  if (handle != nullptr)
    m_pEffect->SetTexture(handle, m_pTextureHandler->GetTexture(m_Textures[slot]));
}

void CRenderBlock::SetMaterialColours()
{
  if (m_pEffect == nullptr)
    return;
  // The entries refer straight into m_Material, so nothing is copied until a matching parameter is
  // found. Colours the effect does not declare are skipped.
  struct
  {
    char const* name;
    D3DCOLORVALUE const& colour;
  } const colours[] = {{"Ambient", m_Material.Ambient},
                       {"Specular", m_Material.Specular},
                       {"Diffuse", m_Material.Diffuse},
                       {"Emissive", m_Material.Emissive}};
  for (auto const& entry : colours)
    if (D3DXHANDLE handle = m_pEffect->GetParameterByName(nullptr, entry.name))
    {
      D3DXVECTOR4 value = ColourVector(entry.colour);
      m_pEffect->SetVector(handle, &value);
    }
}

// Caches the handles so that drawing needs no lookups by name. It must run again whenever
// m_pEffect changes, because handles are valid only for the effect that gave them.
void CRenderBlock::InitShaderHandles()
{
  for (int i = H_TECHNIQUE; i < H_COUNT; ++i)
    m_Handles[i] = nullptr;
  if (m_pEffect == nullptr)
    return;
  // Starting from null asks for the first technique the device can run.
  D3DXHANDLE technique = nullptr;
  if (SUCCEEDED(m_pEffect->FindNextValidTechnique(nullptr, &technique)))
    m_Handles[H_TECHNIQUE] = technique;
  // The name table starts at the camera position, so its order must match the handle entries one
  // for one. A new entry needs its name at the same place, or later parameters get the wrong
  // handles. Names the effect lacks give null.
  for (int i = H_CAMERA_POSITION; i < H_COUNT; ++i)
    m_Handles[i] = m_pEffect->GetParameterByName(nullptr, kParameterNames[i - H_CAMERA_POSITION]);
}

// Render does not choose a technique itself, so one of the SetUpShader forms should run before it
// when the effect's current technique may be another.
void CRenderBlock::SetUpShader(IDirect3DDevice9*, CTextureHandler*, CGraphicsMatrixes const&)
{
  if (m_pEffect != nullptr && m_Handles[H_TECHNIQUE] != nullptr)
    m_pEffect->SetTechnique(m_Handles[H_TECHNIQUE]);
}

void CRenderBlock::SetUpShader(IDirect3DDevice9*, CTextureHandler*, CGraphicsMatrixes const&, CString const& technique)
{
  // A non-null handle also proves there is an effect, since ChooseTechnique answers null without
  // one.
  if (D3DXHANDLE handle = ChooseTechnique(&technique))
    m_pEffect->SetTechnique(handle);
}

// With no name given, the cached technique is used. A name the effect does not know falls back to
// the first valid technique, so a missing name does not stop the block from drawing.
D3DXHANDLE CRenderBlock::ChooseTechnique(CString const* technique) const
{
  if (m_pEffect == nullptr)
    return nullptr;
  if (technique == nullptr)
    return m_Handles[H_TECHNIQUE];
  D3DXHANDLE handle = m_pEffect->GetTechniqueByName(technique->GetCharPtr());
  if (handle == nullptr && FAILED(m_pEffect->FindNextValidTechnique(nullptr, &handle)))
    handle = nullptr;
  return handle;
}

// Puts in a texture that stays the caller's: the block will not remove it, so the caller must keep
// it loaded while the block draws. A texture the block loaded itself is given back first. Slots
// out of range are ignored.
void CRenderBlock::SetTexture(int slot, int number)
{
  if (slot < 0 || slot >= TEXTURE_SLOTS)
    return;
  if (m_HeldTextures[slot] && m_Textures[slot] >= 0 && m_pTextureHandler != nullptr)
    m_pTextureHandler->RemoveTexture(m_Textures[slot]);
  m_Textures[slot] = number;
  m_HeldTextures[slot] = false;
}

void CRenderBlock::DrawSubset()
{
  if (m_pMesh != nullptr)
    m_pMesh->DrawSubset(static_cast<DWORD>(m_nSubset));
}

// Draws the subset with a tint unless modulate is white. Without an effect, the tint is set up
// around a single fixed-function draw. With one, the parameters are fed once and the subset is
// drawn in each pass.
void CRenderBlock::Render(CGraphics* graphics, IDirect3DDevice9* device, CTextureHandler*,
                          CGraphicsMatrixes const& m, CColor const& modulate, bool isModulate)
{
  bool tinted = !modulate.IsWhite();
  unsigned int packed = modulate.GetD3dColor();
  bool textured = m_Textures[0] >= 0;
  if (tinted)
    device->SetRenderState(D3DRS_TEXTUREFACTOR, packed);
  if (m_pEffect == nullptr)
  {
    if (tinted)
      graphics->SetTFactor(packed, isModulate, textured, false);
    DrawSubset();
    if (tinted)
      graphics->ResetTFactor();
    return;
  }
  ID3DXEffect* e = m_pEffect;
  // Fed before Begin, so every pass starts with this block's values and not those of another block
  // sharing the effect.
  FeedEffect(graphics, m, modulate);
  UINT passes = 0;
  e->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    e->BeginPass(pass);
    e->CommitChanges();
    // Comes after BeginPass, which applies the pass's own device states and could undo a tint set
    // earlier. That is also why it is repeated in each pass.
    if (tinted)
      graphics->SetTFactor(packed, isModulate, textured, false);
    DrawSubset();
    e->EndPass();
  }
  e->End();
  if (tinted)
    graphics->ResetTFactor();
}

// Sends the camera, light, fog, material and matrices to the effect. Null handles are skipped, so
// an effect declares just the parameters it uses. Everything is sent again for each draw, because
// blocks may share one effect and would otherwise see each other's values.
void CRenderBlock::FeedEffect(CGraphics* graphics, CGraphicsMatrixes const& m, CColor const& modulate)
{
  ID3DXEffect* e = m_pEffect;
  auto setVector = [e](D3DXHANDLE h, D3DXVECTOR4 const& v) {
    if (h != nullptr)
      e->SetVector(h, &v);
  };
  auto setFloat = [e](D3DXHANDLE h, float v) {
    if (h != nullptr)
      e->SetFloat(h, v);
  };
  auto setMatrix = [e](D3DXHANDLE h, D3DXMATRIX const& v) {
    if (h != nullptr)
      e->SetMatrix(h, &v);
  };
  // Without a current display window there is no eye position, and the effect keeps the value it
  // had.
  if (m_Handles[H_CAMERA_POSITION] != nullptr && graphics != nullptr && graphics->GetCurrentDisplayWindow() != nullptr)
  {
    CVector3<float> eye = graphics->GetCurrentDisplayWindow()->GetCamera().GetEye();
    setVector(m_Handles[H_CAMERA_POSITION], D3DXVECTOR4(eye.x, eye.y, eye.z, 1.0f));
  }
  setFloat(m_Handles[H_FOG_START], m.fogStart);
  setFloat(m_Handles[H_FOG_END], m.fogEnd);
  setVector(m_Handles[H_LIGHT_DIRECTION], Vector1(m.lightDirection));
  setVector(m_Handles[H_LIGHT_COLOR], Vector1(m.lightDiffuse));
  setVector(m_Handles[H_LIGHT_AMBIENT], Vector1(m.lightAmbient));
  // The colour is packed as alpha, red, green, blue from the top byte down, while the vector wants
  // alpha last. 0x80FF4000 becomes about (1.0, 0.25, 0.0, 0.5).
  unsigned int h = static_cast<unsigned int>(m_nHighLightColor);
  setVector(m_Handles[H_HIGH_AMBIENT], D3DXVECTOR4(((h >> 16) & 0xFF) / 255.0f, ((h >> 8) & 0xFF) / 255.0f,
                                                   (h & 0xFF) / 255.0f, ((h >> 24) & 0xFF) / 255.0f));
  setVector(m_Handles[H_AMBIENT], ColourVector(m_Material.Ambient));
  setVector(m_Handles[H_SPECULAR], ColourVector(m_Material.Specular));
  setVector(m_Handles[H_DIFFUSE], ColourVector(m_Material.Diffuse));
  setVector(m_Handles[H_EMISSIVE], ColourVector(m_Material.Emissive));
  setFloat(m_Handles[H_POWER], m_Material.Power);
  setVector(m_Handles[H_BLEND_COLOR],
            D3DXVECTOR4(modulate.GetRed(), modulate.GetGreen(), modulate.GetBlue(), modulate.GetAlpha()));
  D3DXMATRIX world = ToD3dx(m.world), view = ToD3dx(m.view), projection = ToD3dx(m.projection);
  setMatrix(m_Handles[H_WORLD], world);
  setMatrix(m_Handles[H_VIEW], view);
  setMatrix(m_Handles[H_PROJECTION], projection);
  D3DXMATRIX worldView;
  // Direct3D multiplies row vectors from the left, so the order is world, then view, then
  // projection; swapping the factors gives a different transform. The world-view product is kept,
  // as it is also a parameter of its own.
  D3DXMatrixMultiply(&worldView, &world, &view);
  D3DXMATRIX worldViewProjection;
  D3DXMatrixMultiply(&worldViewProjection, &worldView, &projection);
  setMatrix(m_Handles[H_WORLD_VIEW_PROJECTION], worldViewProjection);
  setMatrix(m_Handles[H_WORLD_VIEW], worldView);
  if (m_pTextureHandler != nullptr)
  {
    // Read from the slots at each draw, so a number changed through SetTexture shows at the next
    // one.
    if (m_Handles[H_TEX0] != nullptr)
      e->SetTexture(m_Handles[H_TEX0], m_pTextureHandler->GetTexture(m_Textures[0]));
    if (m_Handles[H_TEX1] != nullptr)
      e->SetTexture(m_Handles[H_TEX1], m_pTextureHandler->GetTexture(m_Textures[1]));
  }
}

// For a caller that has already begun the effect and a pass, and that ends both itself. The pass
// being open, CommitChanges is needed before the draw. The tint reaches the effect through
// BlendColor alone; the texture factor is not touched.
void CRenderBlock::RenderInOpenPass(CGraphics* graphics, CGraphicsMatrixes const& matrixes, CColor const& modulate)
{
  if (m_pEffect == nullptr)
    return;
  FeedEffect(graphics, matrixes, modulate);
  m_pEffect->CommitChanges();
  DrawSubset();
}

// Draws without the effect, binding each slot to the texture stage of the same number. Empty slots
// bind null, so a texture left by an earlier draw does not show on this one.
void CRenderBlock::Render(CGraphics*, IDirect3DDevice9* device, CTextureHandler*)
{
  for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
  {
    IDirect3DTexture9* texture =
      m_pTextureHandler != nullptr && m_Textures[slot] >= 0 ? m_pTextureHandler->GetTexture(m_Textures[slot]) : nullptr;
    device->SetTexture(static_cast<DWORD>(slot), texture);
  }
  DrawSubset();
}

// Sets nothing itself: the subset is drawn with whatever textures and states the device holds.
void CRenderBlock::RenderPlain(IDirect3DDevice9*)
{
  DrawSubset();
}
