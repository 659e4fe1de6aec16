/*
 * Moves the point sprites of smoke, fire and burst effects by the clock and has a flare record
 * draw them. CreateParticles picks the effect and fills m_Sprites; each Render then advances the
 * sprites, hands them to the record and, for naval smoke, runs a cycle of parking and renewal. A
 * sprite that leaves its bounds goes straight back to the origin (rising smoke, fire) or is parked
 * with its index in m_RestartIndices until RestartEffect or the naval cycle renews it. Activate
 * and Deactivate pair the record's reference count with the hold on the texture.
 */
#include "engine/graphics/particleobject.h"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/system.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texturehandler.h"

int CParticleObject::_nCounter = 0;

namespace
{
// Gun smoke: launch speeds and offsets, and the box it fades out of.
constexpr float kXMin = -0.3f, kYMin = -0.3f, kZMin = -0.5f;
constexpr float kXSpeed = 2.2f, kYSpeed = 0.3f, kZSpeed = 0.3f;
constexpr float kGunKill[3] = {2.0f, 0.8f, 0.5f};
constexpr float kNavalKill[3] = {0.3f, 0.3f, 0.3f};
constexpr float kTimeModifier = 1.0f;

bool Outside(POINTSPRITE const& s, float const* bounds)
{
  // The box is centred on the origin and needs three half-widths; a sprite exactly on a face still
  // counts as inside.
  return std::fabs(s.x) > bounds[0] || std::fabs(s.y) > bounds[1] || std::fabs(s.z) > bounds[2];
}

void Step(POINTSPRITE& s, float dt)
{
  s.x += dt * s.vx;
  s.y += dt * s.vy;
  s.z += dt * s.vz;
}

void ToOrigin(POINTSPRITE& s)
{
  s.x = s.y = s.z = 0.0f;
}
}  // namespace

CParticleObject::CParticleObject(CGraphics& graphics, CFlareType* flare, CTextureHandler* textures)
    : C3dVisibleObject(flare), m_fLastUpdateTime(Clock()), m_pFlareType(flare), m_pGraphics(&graphics),
      m_pTextureHandler(textures), m_fStartTime(Clock())
{
  // Each object gets the next number as its seed, so effects made one after another do not share a
  // sequence.
  m_Random.Seed(static_cast<unsigned int>(++_nCounter));
}

CParticleObject::~CParticleObject() = default;

float CParticleObject::Clock()
{
  return static_cast<float>(CSystem::AccessInstance()->GetTime());
}

float CParticleObject::NextRand()
{
  return static_cast<float>(std::rand()) * 4.656612873077392578125e-10f;  // 2^-31
}

void CParticleObject::Park(POINTSPRITE& sprite)
{
  sprite.x = 0.0f;
  // Far below the effect and without speed, the sprite stays outside its bounds. Later updates
  // insert its index again, which changes nothing in the set.
  sprite.y = -1000.0f;
  sprite.z = 0.0f;
  sprite.vx = sprite.vy = sprite.vz = 0.0f;
}

// A negative index appends, a valid one overwrites the whole sprite, and one past the end is
// dropped.
void CParticleObject::Place(int index, POINTSPRITE const& sprite)
{
  if (index < 0)
    m_Sprites.push_back(sprite);
  else if (static_cast<size_t>(index) < m_Sprites.size())
    m_Sprites[static_cast<size_t>(index)] = sprite;
}

void CParticleObject::SetUpGunSmoke(int index)
{
  POINTSPRITE s;
  float const r1 = m_Random.GetNumber(), r2 = m_Random.GetNumber(), r3 = m_Random.GetNumber();
  // A draw of 0 gives -0.66 and a draw of 1 gives 1.54, so the smoke drifts mainly towards
  // positive x.
  s.vx = (r1 + kXMin) * kXSpeed;
  s.vy = (r2 + kYMin) * kYSpeed;
  s.vz = (r3 + kZMin) * kZSpeed;
  s.size = 1.0f;
  Place(index, s);
}

void CParticleObject::SetUpNavalGunSmoke(int index)
{
  POINTSPRITE s;
  s.vx = (m_Random.GetNumber() + kXMin) * kXSpeed;
  s.size = 1.0f;
  Place(index, s);
}

// Sets speed and size but not the position, which is left to the caller.
void CParticleObject::SetUpBurst(POINTSPRITE& s)
{
  float const a = NextRand(), b = NextRand(), c = NextRand();
  s.vx = (a - 0.2f) * 0.3f * 1.2f;
  s.vy = (b - 0.5f) * 0.3f * 1.2f;
  s.vz = (c - 0.5f) * 0.3f * 1.2f;
  s.size = 2.0f;
}

// Adds to the sprites already there, while the new type governs all of them. A count of zero or
// less adds none, and the test before the reserve keeps a negative count from turning into a huge
// size. The flare record must not be null here, and the blend setting goes to that record, not to
// this object.
void CParticleObject::CreateParticles(EEffectType type, int count, CMatrix4<float> const&)
{
  m_nEffectType = type;
  // One allocation for the effect's sprites: every city's smoke is made at the map's start.
  if (count > 0)
    m_Sprites.reserve(m_Sprites.size() + static_cast<std::size_t>(count));
  switch (type)
  {
  case EFFECT_GUN_SMOKE:
    for (int i = 0; i < count; ++i)
    {
      m_pFlareType->SetInvsrcColor(true);
      SetUpGunSmoke(-1);
    }
    m_fSpread = 1.5f;
    break;
  case EFFECT_BURST:
    for (int i = 0; i < count; ++i)
    {
      POINTSPRITE s;
      SetUpBurst(s);
      m_Sprites.push_back(s);
      m_pFlareType->SetInvsrcColor(true);
      m_fDuration = 1.6f;
    }
    m_fSpread = 1.0f;
    break;
  case EFFECT_RISING_SMOKE:
    for (int i = 0; i < count; ++i)
    {
      POINTSPRITE s;
      float const r1 = m_Random.GetNumber(), r2 = m_Random.GetNumber(), r3 = m_Random.GetNumber();
      s.vx = (r1 - 0.5f) * 0.03f * 1.2f;
      s.vy = r2 * 0.3f * 1.2f;
      s.vz = (r3 - 0.5f) * 0.03f * 1.2f;
      s.size = 2.0f;
      m_Sprites.push_back(s);
      m_fSpread = 1.0f;
      m_pFlareType->SetInvsrcColor(true);
    }
    break;
  case EFFECT_FIRE:
    for (int i = 0; i < count; ++i)
    {
      POINTSPRITE s;
      float x = NextRand() * 0.03f * 0.2f;
      float const y = NextRand() * 0.3f * 0.2f;
      float z = NextRand() * 0.03f * 0.2f;
      if (std::rand() & 1)
        x = -x;
      if (std::rand() & 1)
        z = -z;
      s.vx = x;
      s.vy = y;
      s.vz = z;
      s.size = 3.0f;
      m_Sprites.push_back(s);
      m_fSpread = 3.0f;
      m_pFlareType->SetInvsrcColor(false);
    }
    break;
  case EFFECT_NAVAL_GUN_SMOKE:
  case EFFECT_NAVAL_GUN_SMOKE_SHORT:
    m_pFlareType->SetInvsrcColor(false);
    for (int i = 0; i < count; ++i)
      SetUpNavalGunSmoke(-1);
    m_fSpread = 1.5f;
    m_fStartTime = m_Random.GetNumber();
    // A draw of 0.5 gives a duration of 1.0, or 0.7 for the short kind.
    m_fDuration = m_Random.GetNumber() * 0.2f + (type == EFFECT_NAVAL_GUN_SMOKE ? 0.9f : 0.6f);
    break;
  default:
    break;
  }
}

void CParticleObject::SetPercentageToShow(float share)
{
  if (share > 1.0f)
    share = 1.0f;
  float const n = static_cast<float>(m_Sprites.size());
  // Only a growing share enters the loop: with 20 sprites, going from 0.5 to 0.75 brings sprites
  // 10 to 14 to the origin. The index test covers an old share below zero.
  for (int i = static_cast<int>(n * m_fPercentageToShow); static_cast<float>(i) < n * share; ++i)
    if (i >= 0 && static_cast<size_t>(i) < m_Sprites.size())
      ToOrigin(m_Sprites[static_cast<size_t>(i)]);
  m_fPercentageToShow = share;
  // The spread also sets the height at which fire and rising smoke turn back: a share of 0.75
  // gives 3.4.
  m_fSpread = (share * 2.0f + 0.2f) * 2.0f;
}

void CParticleObject::UpdateParticles()
{
  float const now = Clock();
  // Covers all the time since the last update, so an object left undrawn for a while moves its
  // sprites by the whole gap in one step.
  float const dt = now - m_fLastUpdateTime;
  m_fLastUpdateTime = now;
  float const shown = static_cast<float>(m_Sprites.size()) * m_fPercentageToShow;
  for (size_t i = 0; i < m_Sprites.size(); ++i)
  {
    POINTSPRITE& s = m_Sprites[i];
    switch (m_nEffectType)
    {
    case EFFECT_GUN_SMOKE:
    case EFFECT_NAVAL_GUN_SMOKE:
    case EFFECT_NAVAL_GUN_SMOKE_SHORT:
      Step(s, dt * kTimeModifier);
      if (Outside(s, m_nEffectType == EFFECT_GUN_SMOKE ? kGunKill : kNavalKill))
      {
        // Parked sprites wait: gun smoke for RestartEffect, naval smoke for the cycle in Render.
        m_RestartIndices.insert(static_cast<int>(i));
        Park(s);
      }
      break;
    case EFFECT_BURST:
    {
      Step(s, dt);
      float const bounds[3] = {m_fSpread, m_fSpread, m_fSpread};
      if (Outside(s, bounds))
      {
        m_RestartIndices.insert(static_cast<int>(i));
        Park(s);
      }
      break;
    }
    case EFFECT_RISING_SMOKE:
      Step(s, dt);
      // One-sided: drifting towards negative x or z only the height brings it back.
      if (m_fSpread > 0.0f && (s.x > m_fSpread * 0.05f || s.y > m_fSpread || s.z > m_fSpread * 0.05f))
        ToOrigin(s);
      break;
    case EFFECT_FIRE:
    {
      Step(s, dt);
      // Fire is a narrow column: a spread of 3 allows 0.06 to either side and 3 in height. The
      // test for a positive spread keeps a zero one from pinning every moving sprite to the
      // origin.
      float const bounds[3] = {m_fSpread * 0.02f, m_fSpread, m_fSpread * 0.02f};
      if (m_fSpread > 0.0f && Outside(s, bounds))
        ToOrigin(s);
      if (static_cast<float>(i) > shown)
        s.y = -10000.0f;
      break;
    }
    default:
      break;
    }
  }
  if (m_nEffectType == EFFECT_RISING_SMOKE || m_nEffectType == EFFECT_FIRE)
  {
    double steps = (static_cast<double>(now) - static_cast<double>(m_fStartTime)) * 10.0;
    // Clamped before the conversion, because a double outside the unsigned range has no defined
    // result. An elapsed time of 3.25 gives 32 steps and so frame 7 of 0 to 24.
    steps = steps < 0.0 ? 0.0 : steps > 4294967295.0 ? 4294967295.0 : steps;
    m_nFrame = static_cast<int>(static_cast<unsigned int>(steps) % 25u);
  }
}

void CParticleObject::RestartEffect()
{
  if (m_nEffectType == EFFECT_BURST)
  {
    // Only parked sprites start again; those still in flight carry on.
    for (int index : m_RestartIndices)
    {
      if (index < 0 || static_cast<size_t>(index) >= m_Sprites.size())
        continue;
      POINTSPRITE& s = m_Sprites[static_cast<size_t>(index)];
      SetUpBurst(s);
      float const z = NextRand(), y = NextRand(), x = NextRand();
      // The sprite is still at Park's y of -1000, so without a new position the next update would
      // park it once more.
      s.x = (x - 0.5f) * 0.4f;
      s.y = (y - 0.5f) * 0.4f;
      s.z = (z - 0.5f) * 0.4f;
    }
    m_RestartIndices.clear();
  }
  else if (m_nEffectType == EFFECT_GUN_SMOKE)
  {
    for (int index : m_RestartIndices)
      SetUpGunSmoke(index);
    m_RestartIndices.clear();
  }
}

void CParticleObject::Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix,
                             float time, unsigned short state, Windows::IDirect3DTexture9*)
{
  ConfigureType();
  float const elapsed = Clock() - m_fStartTime;
  m_fProgress = elapsed / m_fDuration;
  // Runs before the early return so that the update time keeps up; sprites added later then do not
  // begin with one huge step.
  UpdateParticles();
  if (m_Sprites.empty() || m_pFlareType == nullptr)
    return;
  m_pFlareType->UpdateParticles(&m_Sprites, m_fProgress, m_fSpread);
  m_pFlareType->Render(graphics, device, matrix, time, state, m_pTexture, m_Sprites, m_nFrame);
  bool const naval = m_nEffectType == EFFECT_NAVAL_GUN_SMOKE || m_nEffectType == EFFECT_NAVAL_GUN_SMOKE_SHORT;
  if (!naval || !(m_fDuration > 0.0f))
    return;
  // The sprites were drawn above, so parking them shows from the next Render on.
  if (elapsed > m_fDuration * 0.6f)
    for (size_t i = 0; i < m_Sprites.size(); ++i)
    {
      m_RestartIndices.insert(static_cast<int>(i));
      Park(m_Sprites[i]);
    }
  if (elapsed > m_fDuration)
  {
    // The start may lie ahead of the clock, which lengthens the cycle at random. With a duration
    // of 1.0 and a draw of 0.5, the sprites are renewed now and next time about 1.75 later; until
    // the start is reached, elapsed and m_fProgress are negative.
    m_fStartTime = Clock() + m_Random.GetNumber() * 1.5f;
    for (int index : m_RestartIndices)
      SetUpNavalGunSmoke(index);
    m_RestartIndices.clear();
  }
}

void CParticleObject::RenderShadowPass(CGraphics* graphics, bool flag)
{
  ConfigureType();
  if (m_pFlareType != nullptr)
    m_pFlareType->RenderShadowPass(graphics, flag);
}

void CParticleObject::Activate()
{
  // The flag keeps the calls paired: a second Activate takes neither another reference nor another
  // hold on the texture.
  if (!m_bActive)
  {
    if (m_pFlareType != nullptr)
      m_pFlareType->IncreaseReferenceCounter();
    AddTexture();
  }
  m_bActive = true;
}

void CParticleObject::Deactivate()
{
  if (m_bActive)
  {
    if (m_pFlareType != nullptr)
      m_pFlareType->DecreaseReferenceCounter();
    RemoveTexture();
  }
  m_bActive = false;
}

bool CParticleObject::SetTexture(CString const& name)
{
  m_TextureName = name;
  // Only looks the texture up and takes no hold; AddTexture does that on activation. The name is
  // stored even when the answer is false.
  m_pTexture = m_pTextureHandler != nullptr ? m_pTextureHandler->GetTexture(name) : nullptr;
  return m_pTexture != nullptr;
}

void CParticleObject::AddTexture()
{
  if (m_TextureName.IsEmpty() || m_pTextureHandler == nullptr)
    return;
  // The inner call takes the hold and returns the texture's number, which the outer call turns
  // into the pointer.
  m_pTexture = m_pTextureHandler->GetTexture(m_pTextureHandler->AddTexture(m_TextureName, true));
}

void CParticleObject::RemoveTexture()
{
  // A null pointer means that there is no texture to give back.
  if (m_TextureName.IsEmpty() || m_pTexture == nullptr || m_pTextureHandler == nullptr)
    return;
  m_pTextureHandler->RemoveTexture(m_TextureName);
  m_pTexture = nullptr;
}
