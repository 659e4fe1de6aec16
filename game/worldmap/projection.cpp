/*
 * Reads the settings of a ground projection, works out its look from the clock and draws the image
 * over a province's terrain through the Direct3D 9 fixed pipeline. The running object keeps the
 * start time, the pulse start and the ended flag, and lends them to its shared type, so one type
 * can serve several effects. Each draw goes from the object's two render entries to RenderFrame,
 * then to the type's Render, which asks Frame for size, brightness and angle before it touches the
 * device. Render changes many device states and sets them again at its end, so the two halves have
 * to be kept in step.
 */
#include "game/worldmap/projection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texturehandler.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceobject.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// Lower limit for a size read from the data, and also the width at which a growing projection
// starts.
constexpr float SMALLEST_SIZE = 0.1f;
constexpr float PI = 3.14f;
// Texture-transform flags: four generated components with the projective divide.
constexpr DWORD TRANSFORM_DISABLE = 0, TRANSFORM_COUNT4 = 4, TRANSFORM_PROJECTED = 256;

float SystemTime()
{
  CSystem const* system = CSystem::AccessInstance();
  return system != nullptr ? static_cast<float>(system->GetTime()) : 0.0f;
}

// Copies the sixteen floats as they lie in memory, so both matrix types must keep the same element
// order.
D3DXMATRIX ToD3D(CMatrix4<float> const& matrix)
{
  D3DXMATRIX out;
  std::memcpy(static_cast<void*>(out.m), matrix.m, sizeof out.m);
  return out;
}
}

CProjectionType::CProjectionType(CGraphics& graphics) : m_pGraphics(&graphics) {}

CProjectionType::~CProjectionType()
{
  if (m_nTexture != -1)
    m_pGraphics->GetTextureHandler().RemoveTexture(m_nTexture);
}

void CProjectionType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_textureFile:
    reader.Read(m_TextureFile, false);
    break;
  case KW_additative:
    reader.Read(m_bAdditative);
    break;
  case KW_pulsating:
    reader.Read(m_bPulsating);
    break;
  case KW_expanding:
    reader.Read(m_fExpanding);
    break;
  case KW_size:
    // The test is negated so that a NaN, which fails every comparison, is also replaced by the
    // smallest size.
    reader.Read(m_fSize);
    // A square of no width would give a projection that divides by zero.
    if (!(m_fSize >= SMALLEST_SIZE))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "projectionType \"" << GetName() << "\": size " << m_fSize
                                         << " is held at " << SMALLEST_SIZE << std::endl;
      m_fSize = SMALLEST_SIZE;
    }
    break;
  case KW_pulseLowest:
    reader.Read(m_fPulseLowest);
    // Here too a NaN fails the range test; it is not above 1, so it is held at 0.
    if (!(m_fPulseLowest >= 0.0f && m_fPulseLowest <= 1.0f))
    {
      float const held = m_fPulseLowest > 1.0f ? 1.0f : 0.0f;
      Log(__FILE__, __LINE__, LOG_ERROR) << "projectionType \"" << GetName() << "\": pulseLowest " << m_fPulseLowest
                                         << " is held at " << held << std::endl;
      m_fPulseLowest = held;
    }
    break;
  case KW_pulseSpeed:
    reader.Read(m_fPulseSpeed);
    break;
  case KW_spin:
    reader.Read(m_fSpin);
    break;
  case KW_duration:
    reader.Read(m_fDuration);
    break;
  case KW_fadeout:
    reader.Read(m_fFadeout);
    break;
  default:
    C3dObjectType::ReadMember(reader, token);
  }
}

void CProjectionType::InitForDevice(CGraphics& graphics)
{
  // The -1 test keeps a repeated call from adding the texture again while the old index is still
  // held.
  if (m_nTexture == -1 && !m_TextureFile.IsEmpty())
    m_nTexture = graphics.GetTextureHandler().AddTexture(m_TextureFile, true);
}

void CProjectionType::DeInitForDevice(CGraphics& graphics)
{
  if (m_nTexture != -1)
    graphics.GetTextureHandler().RemoveTexture(m_nTexture);
  // Resetting the index lets InitForDevice load the texture again and keeps the destructor from
  // removing it twice.
  m_nTexture = -1;
}

SProjectionFrame CProjectionType::Frame(float now, float start, float& pulseStart, bool& ended) const
{
  SProjectionFrame frame;
  if (ended)
    return frame;
  float const t = now - start;
  frame.size = m_fSize;
  // Growing: a test each frame, not a loop (the clock does not move within a frame).
  if (now < start + m_fExpanding)
  {
    // Linear growth: with expanding 2, size 5 and t = 1 the width is 0.1 + 0.5 * 4.9 = 2.55. With
    // expanding 0 the branch is not entered once now has reached start, so there is no division by
    // zero.
    frame.size = SMALLEST_SIZE + (t / m_fExpanding) * (m_fSize - SMALLEST_SIZE);
    pulseStart = now;
  }
  // Maps the sine from -1..1 onto m_fPulseLowest..1. With a lowest value of 0.4 the pulse starts
  // at 0.5 * 0.6 + 0.4 = 0.7, because the sine is 0 at pulseStart.
  float const pulse =
      (std::sin((now - pulseStart) * PI * m_fPulseSpeed) + 1.0f) * 0.5f * (1.0f - m_fPulseLowest) + m_fPulseLowest;
  float brightness = 1.0f;
  // A duration of 0 means the effect has no end. With duration 10 and fadeout 2, t = 11 leaves
  // half of the pulse value, and t = 12 ends the effect. A fadeout of 0 ends it as soon as the
  // duration is passed, before the division is reached.
  if (m_fDuration > 0.0f && t > m_fDuration)
  {
    if (!(m_fFadeout > 0.0f && t < m_fDuration + m_fFadeout))
    {
      ended = true;
      return frame;
    }
    brightness = pulse * (1.0f - (t - m_fDuration) / m_fFadeout);
  }
  else if (m_bPulsating && frame.size >= m_fSize)
    brightness = pulse;
  float const factor = 255.0f * brightness;
  // Clamped to one byte, since Render shifts the value into four colour channels; a brightness of
  // 0.7 gives 178.
  frame.factor = factor >= 255.0f ? 255 : (factor > 0.0f ? static_cast<int>(factor) : 0);
  frame.angle = t * PI * m_fSpin;
  frame.drawn = true;
  return frame;
}

void CProjectionType::Render(CGraphicalObject* object, CCamera* camera, CVector3<float> const& offset, float start,
                             float& pulseStart, bool& ended)
{
  m_nLastReceiver = 0;
  // Frame runs before the checks below, so an effect ages and can end even while there is no
  // receiver, camera or device to draw with.
  SProjectionFrame const frame = Frame(SystemTime(), start, pulseStart, ended);
  auto* receiver = dynamic_cast<CProvinceCollisionObject*>(object);
  IDirect3DDevice9* device = m_pGraphics->GetDevice();
  if (!frame.drawn || receiver == nullptr || camera == nullptr || device == nullptr)
    return;
  // The brightness goes into alpha and colour alike: 178 becomes 0xB2B2B2B2. Additive blending
  // takes no account of alpha, so the colour channels have to carry the fade as well.
  DWORD const c = static_cast<DWORD>(frame.factor);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, (c << 24) | (c << 16) | (c << 8) | c);
  device->SetTexture(0, m_pGraphics->GetTextureHandler().GetTexture(m_nTexture));
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);

  CVector3<float> const at = receiver->GetAbsoluteMatrix().GetTranslation() + offset;
  // The projector stands 50 above the point and looks straight down. The up vector lies in the
  // ground plane, so it can't be parallel to the view direction, and turning it spins the image.
  D3DXVECTOR3 const eye(at.x, at.y + 50.0f, at.z), target(at.x, at.y + 49.0f, at.z),
      up(std::sin(frame.angle), 0.0f, std::cos(frame.angle));
  D3DXMATRIX projectorView, projectorProjection, cameraToWorld;
  D3DXMatrixLookAtLH(&projectorView, &eye, &target, &up);
  // Width and height are the size of the image in map units. The depth range 1 to 70 reaches from
  // 49 above the point to 20 below it.
  D3DXMatrixOrthoLH(&projectorProjection, frame.size, frame.size, 1.0f, 70.0f);
  // Camera space back to the map's (camera-relative) world, where the projector stands.
  D3DXMATRIX const view = ToD3D(camera->GetViewMatrix());
  D3DXMatrixInverse(&cameraToWorld, nullptr, &view);
  D3DXMATRIX bias;
  std::memset(static_cast<void*>(bias.m), 0, sizeof bias.m);
  // Turns projector coordinates of -1..1 into texture coordinates of about 0..1: x = -1 lands just
  // above 0 and x = 1 just above 1. The second row is negative because v runs downwards in a
  // texture.
  bias.m[0][0] = 0.5f;
  bias.m[1][1] = -0.5f;
  bias.m[2][2] = 16777216.0f;
  bias.m[3][0] = bias.m[3][1] = 0.50024414f;
  bias.m[3][2] = -400000.0f;
  bias.m[3][3] = 1.0f;
  D3DXMATRIX texture, product;
  // Row vectors are multiplied from left to right: camera space, world, projector view,
  // projection, then bias. Changing the order breaks the mapping.
  D3DXMatrixMultiply(&product, &cameraToWorld, &projectorView);
  D3DXMatrixMultiply(&texture, &product, &projectorProjection);
  D3DXMatrixMultiply(&product, &texture, &bias);
  texture = product;
  device->SetTransform(D3DTS_TEXTURE0, &texture);
  // The texture coordinates are generated from the vertex position in camera space, which is why
  // the matrix above has to begin with the inverse view.
  device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
  device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, TRANSFORM_COUNT4 | TRANSFORM_PROJECTED);

  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, m_bAdditative ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, m_bAdditative ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
  // Clamping keeps the image from repeating across the rest of the province. Terrain outside the
  // square takes the edge texels, so the image needs an empty border.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetRenderState(D3DRS_ZENABLE, 0);

  if (receiver->IsLand())
  {
    if (CQRVGraphicalMap* map = CQRVGraphicalMap::_pQRVGraphicalMap)
      map->RenderOneProvince(receiver->GetProvinceID());
    m_nLastReceiver = 1;
  }
  else
  {
    receiver->RenderPlain();
    m_nLastReceiver = 2;
  }

  // These are fixed values, not the ones found on entry. A state newly changed above needs its
  // counterpart here, or it leaks into later draws.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_TEXTURE0, &identity);
  device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, TRANSFORM_DISABLE);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
}

CProjectionObject::CProjectionObject(CProjectionType* type, CGraphicalObject* collisionObject)
    : C3dVisibleObject(type), m_pCollisionObject(collisionObject)
{
  m_fStartTime = m_fPulseStart = SystemTime();
}

void CProjectionObject::Render(CGraphics* graphics, IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                               IDirect3DTexture9*)
{
  RenderFrame(graphics);
}

void CProjectionObject::RenderShadowPass(CGraphics* graphics, bool)
{
  RenderFrame(graphics);
}

// Serves both render entries. The look depends on the clock and not on the number of calls, so
// drawing twice in a frame doesn't speed the effect up.
void CProjectionObject::RenderFrame(CGraphics* graphics)
{
  auto* type = dynamic_cast<CProjectionType*>(m_p3dType);
  if (type == nullptr || graphics == nullptr)
    return;
  CDisplayWindow* window = graphics->GetCurrentDisplayWindow();
  type->Render(m_pCollisionObject, window != nullptr ? &window->GetCamera() : nullptr,
               GetRelativeMatrix().GetTranslation(), m_fStartTime, m_fPulseStart, m_bEnded);
  // The flag makes the handover happen once, even if the object is rendered again before it is
  // deleted.
  if (m_bEnded && !m_bHandedOver)
  {
    // Deleted from its set by the graphics owner at the end of the frame.
    m_bHandedOver = true;
    if (CGraphicsSet* set = GetGraphicsSet())
      graphics->PlayOnce(this, *set);
    Deactivate();
    SetFinished(true);
  }
}
