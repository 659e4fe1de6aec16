// CMvlaType: loading the model and its cache, the buffers, frame selection and the three draws.
#include "engine/graphics/mvlatype.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mvlaobject.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/win32/path.h"

using namespace Windows;

namespace
{
// Dynamic usage is what permits the D3DLOCK_DISCARD locks below. It also rules out the managed
// pool, so the buffers have to be released and rebuilt around a device reset.
constexpr DWORD kDynamicWriteOnly = 0x208;

// Copies raw memory, so both types must hold sixteen floats in the same row order.
D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

// Whether a path written beside a model stays inside the data folder: relative, without a
// ".." step.
bool StaysInDataFolder(CString const& file)
{
  // Turning backslashes into slashes first lets one separator test serve both spellings.
  std::string path = file.GetStdString();
  for (char& c : path)
    if (c == '\\')
      c = '/';
  if (path.empty() || path[0] == '/' || (path.size() > 1 && path[1] == ':'))
    return false;
  size_t start = 0;
  // Whole steps are compared, so "a/../b" is refused while "a..b/c" passes. The bound is inclusive
  // because a path ending in a slash has a last empty step at start == size, a position compare
  // still accepts.
  while (start <= path.size())
  {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    if (path.compare(start, end - start, "..") == 0)
      return false;
    start = end + 1;
  }
  return true;
}
} // namespace

bool WriteMvlaCache(CMvlaReader const& reader, CString const& file)
{
  CString const cache = file + "b";
  if (!StaysInDataFolder(cache))
    return false;
  // The bytes are built in memory before the file is opened, so a model that does not fit leaves
  // an older cache on disk untouched.
  std::string bytes;
  CString why;
  if (!reader.WriteBin(bytes, why))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No cache written for \"" << file << "\": " << why << ".";
    return false;
  }
  // A cache that cannot be created (a read-only file or folder) is simply not written.
  std::FILE* out = Windows::fopen_fixed(cache.GetCharPtr(), "wb");
  if (out == nullptr)
    return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose flushes buffered bytes and can fail even when fwrite reported success. It stands first
  // in the expression so that the file is closed whatever ok holds.
  ok = std::fclose(out) == 0 && ok;
  // A partial file is deleted so that the next load does not try it ahead of the text.
  if (!ok)
    CSystem::AccessInstance()->DeleteFileA(cache);
  return ok;
}

// The reader should come in empty, since reading a cache appends to the frames already held;
// InitForDevice clears it first.
bool LoadMvlaModel(CMvlaReader& reader, CString const& file, bool writeCache)
{
  CString const cache = file + "b";
  bool const fromCache = CSystem::AccessInstance()->FileExists(cache) && reader.ReadBinFile(cache);
  bool const fromText = !fromCache && reader.ReadTextFile(file);
  // Both sources pass the same check. When neither could be read the reader holds no frames, so
  // that case is logged and refused here too.
  CString why = reader.CheckDrawable();
  if (!why.IsEmpty())
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Model \"" << file << "\" refused: " << why << ".";
    reader.Clear();
    return false;
  }
  // Writing waits until the text has passed the check, so a refused model gets no cache. A failed
  // write does not fail the load.
  if (fromText && writeCache)
    WriteMvlaCache(reader, file);
  return true;
}

CMvlaType::CMvlaType(CGraphics& graphics, ID3DXEffectPool* pool, CEffectHandler* effects)
    : m_Graphics(graphics), m_pEffectPool(pool), m_pEffectHandler(effects)
{
  // The box starts inside out, minimum above maximum, so the first vertex within these limits sets
  // both ends: x = 5 is above -10000 and below 10000, and both become 5.
  m_MaxBox = CVector4<float>(-10000.0f, -10000.0f, -1000.0f, 0.0f);
  m_MinBox = CVector4<float>(10000.0f, 10000.0f, 1000.0f, 0.0f);
  // Only the light's direction and colours are read; it lights nothing itself.
  if (graphics.GetLightType("MapSetLight") != nullptr)
  {
    m_pLight = graphics.CreateLight("MapSetLight");
    if (m_pLight != nullptr)
      m_pLight->Deactivate();
  }
  m_Random.Seed(42);
}

CMvlaType::~CMvlaType()
{
  // Only the buffers are released here: the effect and the light belong to others, and the reader
  // deletes its own frames.
  DeleteFromVideoMemory();
}

void CMvlaType::ReadMember(CReader& reader, int token)
{
  // Only the name is stored; the model is loaded later, in InitForDevice.
  if (token == KW_xFile)
    reader.Read(m_FileName);
  else
    CObjectType::ReadMember(reader, token);
}

void CMvlaType::InitForDevice(CGraphics& graphics)
{
  // No frame counts as uploaded until LoadToVideoMemory has filled both buffers, which the first
  // reference triggers.
  m_nCurrentFrame = 0;
  m_nFrames = 0;
  m_pTextureHandler = &graphics.GetTextureHandler();
  m_pDevice = graphics.GetDevice();
  if (m_FileName.IsEmpty())
    return;
  m_Reader.Clear();
  // The result can be ignored: a refused model leaves the reader empty, and LoadToVideoMemory then
  // creates nothing.
  LoadMvlaModel(m_Reader, m_FileName);
  if (m_pEffectHandler != nullptr)
  {
    int number = m_pEffectHandler->AddEffect(CString("gfx\\FX\\specular.fx"), CString("specular"), m_pDevice);
    m_pSpecEffect = m_pEffectHandler->GetEffect(number);
  }
}

void CMvlaType::DeInitForDevice(CGraphics&)
{
  // With the frame count at zero DrawCurrentFrame issues no call. The buffers themselves are
  // released by the reference count, a lost device or the destructor.
  m_nCurrentFrame = 0;
  m_nFrames = 0;
  m_Reader.Clear();
}

bool CMvlaType::WriteBin()
{
  return WriteMvlaCache(m_Reader, m_FileName);
}

void CMvlaType::LoadToVideoMemory()
{
  // Releasing first makes a repeated call a clean rebuild instead of a leak. The source is the
  // reader's frames, which therefore have to stay in memory while the model may be uploaded again.
  DeleteFromVideoMemory();
  CArray<CMvlaFrame*> const& frames = m_Reader.GetFrames();
  if (m_pDevice == nullptr || frames.GetSize() == 0)
    return;
  // Frame 0 sets the vertex count for all frames; CheckDrawable has already refused models whose
  // frames differ.
  int const perFrame = frames[0]->GetNoOfVertices();
  m_fTriangles = static_cast<float>(frames[0]->GetNoOfTriangles());
  m_fVerticesPerFrame = static_cast<float>(perFrame);
  CArray<unsigned short> const& indices = frames[0]->GetIndices();
  // Frames lie end to end in one buffer: 10 frames of 500 vertices at 32 bytes take 160000 bytes.
  UINT const vertexBytes = static_cast<UINT>(frames.GetSize()) * static_cast<UINT>(perFrame) * sizeof(MODELVERTEX);
  if (vertexBytes == 0 || indices.GetSize() == 0)
    return;

  if (FAILED(m_pDevice->CreateVertexBuffer(vertexBytes, kDynamicWriteOnly, FVF, D3DPOOL_DEFAULT, &m_pVertexBuffer,
                                           nullptr)) ||
      m_pVertexBuffer == nullptr)
  {
    std::fputs("Failed to create vertex buffer in CMvlaType::LoadToVideoMemory() - the game will crash!\n", stderr);
    m_pVertexBuffer = nullptr;
    return;
  }
  void* data = nullptr;
  if (FAILED(m_pVertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) || data == nullptr)
  {
    DeleteFromVideoMemory();
    return;
  }
  // This pointer runs on across frames without a reset, so frame f begins at vertex f × perFrame,
  // the layout DrawCurrentFrame's offset relies on.
  auto* out = static_cast<MODELVERTEX*>(data);
  for (int f = 0; f < frames.GetSize(); ++f)
  {
    // The file's right-handed convention: x mirrored, v flipped.
    float const* in = frames[f]->GetVertices().GetVector().data();
    // Input advances nine floats and output eight, because in[3] is the unused one. The normal's x
    // is negated along with the position's to keep the two in agreement.
    for (int v = 0; v < perFrame; ++v, in += 9, ++out)
    {
      *out = MODELVERTEX{-in[0], in[1], in[2], -in[4], in[5], in[6], in[7], 1.0f - in[8]};
      CVector3<float> p(out->x, out->y, out->z);
      // The box grows over every frame, so it encloses the whole animation, not just the frame on
      // show, and it uses the mirrored x.
      if (p.x > m_MaxBox.x) m_MaxBox.x = p.x;
      if (p.y > m_MaxBox.y) m_MaxBox.y = p.y;
      if (p.z > m_MaxBox.z) m_MaxBox.z = p.z;
      if (p.x < m_MinBox.x) m_MinBox.x = p.x;
      if (p.y < m_MinBox.y) m_MinBox.y = p.y;
      if (p.z < m_MinBox.z) m_MinBox.z = p.z;
    }
  }
  m_pVertexBuffer->Unlock();

  // Indices are two bytes each, so 300 of them take 600 bytes. They count from the start of a
  // frame, so 16 bits have to span one frame and not the whole buffer.
  UINT const indexBytes = static_cast<UINT>(indices.GetSize()) * 2;
  if (FAILED(m_pDevice->CreateIndexBuffer(indexBytes, kDynamicWriteOnly, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                          &m_pIndexBuffer, nullptr)) ||
      m_pIndexBuffer == nullptr)
  {
    // From here on a failure also gives up the finished vertex buffer, so the record ends with
    // both buffers or neither.
    std::fputs("Failed to create index buffer in CMvlaType::LoadToVideoMemory() - the game will crash!\n", stderr);
    DeleteFromVideoMemory();
    return;
  }
  if (FAILED(m_pIndexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) || data == nullptr)
  {
    DeleteFromVideoMemory();
    return;
  }
  std::memcpy(data, indices.GetVector().data(), indexBytes);
  m_pIndexBuffer->Unlock();
  // Set last, so a nonzero count means that both buffers are filled.
  m_nFrames = frames.GetSize();
}

void CMvlaType::DeleteFromVideoMemory()
{
  // Pointers are cleared after release, so calling this twice does no harm. The bounding box is
  // kept, and LineIntersect goes on answering without buffers.
  if (m_pVertexBuffer != nullptr)
    m_pVertexBuffer->Release();
  if (m_pIndexBuffer != nullptr)
    m_pIndexBuffer->Release();
  m_pVertexBuffer = nullptr;
  m_pIndexBuffer = nullptr;
  m_nFrames = 0;
}

void CMvlaType::IncreaseReferenceCounter()
{
  // The old value is tested, so only the step from 0 to 1 uploads.
  if (m_nReferenceCounter++ == 0)
    LoadToVideoMemory();
}

void CMvlaType::DecreaseReferenceCounter()
{
  // A surplus release is ignored. If the count fell to -1, the next increase would test -1 against
  // 0 and skip the upload.
  if (m_nReferenceCounter <= 0)
    return;
  if (--m_nReferenceCounter == 0)
    DeleteFromVideoMemory();
}

void CMvlaType::OnLostDevice()
{
  // Direct3D 9 cannot reset a device while default-pool buffers exist. The reference count is left
  // alone, and OnResetDevice reads it to decide whether to upload again.
  if (m_nReferenceCounter > 0)
    DeleteFromVideoMemory();
}

void CMvlaType::OnResetDevice()
{
  if (m_nReferenceCounter > 0)
    LoadToVideoMemory();
}

C3dVisibleObject* CMvlaType::Instantiate()
{
  // The graphics owner's texture handler stands in when InitForDevice has not yet run.
  return new CMvlaObject(m_Graphics, this, m_pTextureHandler != nullptr ? m_pTextureHandler : &m_Graphics.GetTextureHandler());
}

float CMvlaType::LineIntersect(CVector3<float> origin, CVector3<float> direction, CVector3<float>&, bool)
{
  // The box is in model space and no matrix is applied, so the ray has to be given in model space
  // too. The result is a flag, not a distance, and the hit point is left unwritten.
  D3DXVECTOR3 low(m_MinBox.x, m_MinBox.y, m_MinBox.z), high(m_MaxBox.x, m_MaxBox.y, m_MaxBox.z);
  D3DXVECTOR3 from(origin.x, origin.y, origin.z), along(direction.x, direction.y, direction.z);
  return D3DXBoxBoundProbe(&low, &high, &from, &along) ? 1.0f : -1.0f;
}

void CMvlaType::SetTime(float time)
{
  m_fTimePosition = m_Reader.GetTimePerFrame() * time;
  if (m_fTimePosition < 0.0f)
    m_fTimePosition = 0.0f;
  int const frames = m_Reader.GetFrames().GetSize();
  // A model without frames cannot be timed: it stays at frame 0 and is never drawn.
  if (m_fTimePosition < 1.0f || frames == 0)
    m_nCurrentFrame = 0;
  else
    m_nCurrentFrame = static_cast<int>(static_cast<long long>(m_fTimePosition) % frames);
}

bool CMvlaType::HasLocatorForLastFrame(CString const& name) const
{
  CArray<CMvlaFrame*> const& frames = m_Reader.GetFrames();
  // The bound matters for an empty reader, where the current frame is 0 and the size is 0 as well.
  return m_nCurrentFrame < frames.GetSize() && frames[m_nCurrentFrame]->HasLocator(name);
}

CMatrix4<float> const& CMvlaType::GetLocatorForLastFarme(CString const& name) const
{
  if (!HasLocatorForLastFrame(name))
    return m_FallbackLocator;
  // Looks the name up in the const map, since the frame's own GetLocator would insert a missing
  // name. The check above keeps at() from throwing. The reference lasts only until the reader's
  // frames are cleared.
  return m_Reader.GetFrames()[m_nCurrentFrame]->GetLocators().at(name);
}

void CMvlaType::DrawCurrentFrame(IDirect3DDevice9* device)
{
  // The current frame is chosen from the reader's count, the draw is limited by the uploaded
  // count, and the two differ while nothing is uploaded.
  if (device == nullptr || !HasBuffers() || m_nFrames == 0 || m_nCurrentFrame >= m_nFrames)
    return;
  UINT const perFrame = static_cast<UINT>(m_fVerticesPerFrame);
  // Frame 3 of a model with 500 vertices starts at 3 × 500 × 32 = 48000 bytes. The shared indices
  // then fit each frame with a base vertex of 0.
  device->SetStreamSource(0, m_pVertexBuffer, static_cast<UINT>(m_nCurrentFrame) * perFrame * sizeof(MODELVERTEX),
                          sizeof(MODELVERTEX));
  device->SetFVF(FVF);
  device->SetIndices(m_pIndexBuffer);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, perFrame, 0, static_cast<UINT>(m_fTriangles));
}

// Callers must have checked that the specular effect exists and set its textures. The world matrix
// comes from m_ModelMatrix, so SetModelMatrix has to precede the draw.
void CMvlaType::DrawWithEffect(char const* technique)
{
  ID3DXEffect* effect = m_pSpecEffect;
  effect->SetTechnique(technique);
  CDisplayWindow* window = m_Graphics.GetCurrentDisplayWindow();
  if (window == nullptr)
    window = m_Graphics.GetDefaultDisplayWindow();
  D3DXMATRIX world = ToD3dx(m_ModelMatrix), view, projection, worldView, worldViewProjection;
  if (window != nullptr)
  {
    view = ToD3dx(window->GetCamera().GetViewMatrix());
    projection = ToD3dx(window->GetCamera().GetProjectionMatrix());
  }
  else
  {
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
  }
  // Direct3D multiplies row vectors from the left, so world comes first, then view, then
  // projection.
  D3DXMatrixMultiply(&worldView, &world, &view);
  D3DXMatrixMultiply(&worldViewProjection, &worldView, &projection);
  effect->SetMatrix("WorldViewProjectionMatrix", &worldViewProjection);
  effect->SetMatrix("WorldViewMatrix", &worldView);
  effect->SetMatrix("WorldMatrix", &world);

  // Without a light the model is lit from straight above in white, with 0.3 ambient.
  D3DXVECTOR3 direction(0.0f, -1.0f, 0.0f);
  D3DXVECTOR4 diffuse(1, 1, 1, 1), ambient(0.3f, 0.3f, 0.3f, 1);
  if (m_pLight != nullptr)
  {
    D3DLIGHT9 light = m_pLight->GetLight();
    direction = D3DXVECTOR3(light.Direction.x, light.Direction.y, light.Direction.z);
    diffuse = D3DXVECTOR4(light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, light.Diffuse.a);
    ambient = D3DXVECTOR4(light.Ambient.r, light.Ambient.g, light.Ambient.b, light.Ambient.a);
  }
  D3DXVec3Normalize(&direction, &direction);
  // The fourth component is 0 for a direction and 1 for the camera's position below, so a
  // translation would move only the latter.
  D3DXVECTOR4 lightDirection(direction.x, direction.y, direction.z, 0.0f);
  effect->SetVector("LightDirection", &lightDirection);
  effect->SetVector("LightColor", &diffuse);
  effect->SetVector("LightAmbient", &ambient);
  CVector3<float> eye = window != nullptr ? window->GetCamera().GetEye() : CVector3<float>();
  D3DXVECTOR4 camera(eye.x, eye.y, eye.z, 1.0f);
  effect->SetVector("CameraPosition", &camera);

  // Stays 0 if Begin fails, and then no pass runs. Flags of 0 make the effect save the device
  // state in Begin and restore it in End.
  UINT passes = 0;
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    effect->CommitChanges();
    DrawCurrentFrame(m_pDevice);
    effect->EndPass();
  }
  effect->End();
}

void CMvlaType::Render(CGraphics* graphics, IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                       IDirect3DTexture9* texture)
{
  if (!HasBuffers())
    return;
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : m_pDevice;
  if (m_pSpecEffect != nullptr)
  {
    // Blending is off for the draw and switched on afterwards whatever it was before, so code that
    // follows finds it enabled.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_pSpecEffect->SetTexture("tex0", texture);
    DrawWithEffect("specular");
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    return;
  }
  // Without the effect, stage 0 multiplies the texture colour by the current colour and takes
  // alpha from the current colour alone. Disabling stage 1 ends the chain. No transforms are set,
  // so the draw uses those already on the device.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTexture(0, texture);
  DrawCurrentFrame(device);
  // Texture alpha counts again for whatever is drawn next.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void CMvlaType::RenderColor(CMatrix4<float> const&, float, unsigned short, D3DXVECTOR4 const colours[3],
                            IDirect3DTexture9* texture, IDirect3DTexture9* mask)
{
  // There is no fixed-function substitute for the three colours, so without the effect nothing is
  // drawn.
  if (!HasBuffers() || m_pSpecEffect == nullptr)
    return;
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  m_pSpecEffect->SetTexture("tex0", texture);
  m_pSpecEffect->SetTexture("tex1", mask);
  m_pSpecEffect->SetVector("Color1", &colours[0]);
  m_pSpecEffect->SetVector("Color2", &colours[1]);
  m_pSpecEffect->SetVector("Color3", &colours[2]);
  DrawWithEffect("specular_color");
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
}

void CMvlaType::RenderShadowPass(CGraphics* graphics, bool)
{
  // Needs no check of its own, as DrawCurrentFrame returns when the device or buffers are missing.
  DrawCurrentFrame(graphics != nullptr ? graphics->GetDevice() : m_pDevice);
}
