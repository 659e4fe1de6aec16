/*
 * Turns time steps and pose requests into track settings on the object's own controller, then
 * writes the result into frames shared with the type's other objects. SetTime and AdvanceTime only
 * store a step; ConfigureType spends it, so it has to run right before this object is drawn or
 * another object's pose is still in the frames. End-of-track smoothing runs when a step is stored
 * and therefore sees the track position left by the last ConfigureType. PlayOnce, smoothing and
 * SetAnimation all work on tracks 0 and 1, with the current track kept here.
 */
#include "engine/graphics/animatedobject.h"

#include "engine/graphics/animatedmeshtype.h"
#include "engine/graphics/animationhandler.h"
#include "engine/graphics/animationsets.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxfile/animationcontroller.h"

using namespace Windows;

namespace
{
constexpr D3DXTRANSITION_TYPE kTransitionLinear = 1;
// The constants are single precision, widened where the tracks compute in double.
constexpr double kQuarter = double(0.25f);
constexpr double kBeforeMark = double(0.001f);
constexpr double kCrossFade = double(0.2f);
} // namespace

C3DAnimatedObject::C3DAnimatedObject(CAnimatedMeshType* type, CTextureHandler* textures)
    : C3dVisibleObject(type), m_pAnimatedType(type), m_pTextures(textures)
{
  // The base class and this constructor both accept a null type; the object then has no controller
  // and the methods below return early or skip that part.
  m_pController = type != nullptr ? type->Clone() : nullptr;
  if (m_pController != nullptr)
    m_pController->AdvanceTime(0.0, nullptr);
}

// The type is still called here, so it has to outlive its objects.
C3DAnimatedObject::~C3DAnimatedObject()
{
  if (m_pTextTexture != nullptr)
    m_pTextTexture->Release();
  if (m_pAnimatedType != nullptr)
    m_pAnimatedType->DecRefCounter();
  if (m_pController != nullptr)
    m_pController->Release();
}

bool C3DAnimatedObject::SetTexture(CString const& name)
{
  if (m_pTextures == nullptr)
    return false;
  m_pTextures->AddTexture(name, true);
  IDirect3DTexture9* texture = m_pTextures->GetTexture(name);
  // The new texture gains its reference before the old one is released, so setting the texture
  // already held cannot drop its count to zero in between. A name without a texture clears the
  // held one.
  if (texture != nullptr)
    texture->AddRef();
  if (m_pTextTexture != nullptr)
    m_pTextTexture->Release();
  m_pTextTexture = texture;
  return true;
}

void C3DAnimatedObject::SetTime(float t)
{
  if (m_fTime < 0.0f)
    m_fTime = t;
  // From an unstarted time, SetTime(5) stores a step of 0 and a following SetTime(5.5) a step of
  // 0.5. The time is then set to t itself, so rounding in the added steps does not build up.
  AdvanceTime(t - m_fTime);
  m_fTime = t;
}

void C3DAnimatedObject::AdvanceTime(float dt)
{
  if (m_fTime < 0.0f)
    m_fTime = dt;
  if (m_bSmoothEndOfTrack)
    SmoothEndOfTrack();
  m_fWaitingStep = dt;
  m_fTime += dt;
}

void C3DAnimatedObject::ConfigureType()
{
  // The order matters: the pose state places the track, the controller's advance writes the
  // frames' own transformations, and only then can the combined matrices be computed from them.
  UpdateState(m_nPoseState);
  if (m_pController != nullptr)
    m_pController->AdvanceTime(m_fWaitingStep, nullptr);
  if (m_pAnimatedType != nullptr)
  {
    if (m_pTextTexture != nullptr)
      m_pAnimatedType->SetTextTexture(m_pTextTexture);
    m_pAnimatedType->UpdateFrameMatrices(m_AbsoluteMatrix);
  }
  // Cleared so that configuring again without a new step, as for a second draw, does not move the
  // animation on.
  m_fWaitingStep = 0.0f;
}

float C3DAnimatedObject::IntersectDistance(CVector2<float>, CMatrix4<float> const& view, CVector3<float> direction,
                                           CVector3<float>&, bool orthogonal)
{
  if (m_pAnimatedType == nullptr)
    return 0.0f;
  // Other objects may have left their matrices in the shared frames, so they are recomputed for
  // this one before the ray test. The controller is not advanced.
  m_pAnimatedType->UpdateFrameMatrices(m_AbsoluteMatrix);
  return m_pAnimatedType->LineIntersect(view, direction, orthogonal);
}

void C3DAnimatedObject::UpdateState(int state)
{
  if (state < 0 || m_pController == nullptr)
    return;
  ID3DXAnimationSet* set = nullptr;
  if (m_pController->GetAnimationSet(m_nCurrentTrack, &set) < 0 || set == nullptr)
    return;
  double period = set->GetPeriod();
  // With a period of 2, state 1 gives 1 * (2 * 0.25) - 0.001, about 0.499. ConfigureType repeats
  // this on each call while a state is set.
  m_pController->SetTrackPosition(m_nCurrentTrack, double(state) * (period * kQuarter) - kBeforeMark);
  set->Release();
}

void C3DAnimatedObject::PlayOnce(unsigned int index)
{
  if (m_pController == nullptr)
    return;
  unsigned int track = index != 0 ? 0 : m_nCurrentTrack;
  ID3DXAnimationSet* set = nullptr;
  if (m_pController->GetAnimationSet(index, &set) < 0 || set == nullptr)
    return;
  m_pController->SetTrackAnimationSet(track, set);
  // An earlier run ends with the track disabled and its speed and weight at 0, so all three are
  // restored, and its leftover events are removed before new ones are keyed.
  m_pController->SetTrackEnable(track, 1);
  m_pController->SetTrackWeight(track, 1.0f);
  m_pController->SetTrackSpeed(track, 1.0f);
  m_pController->UnkeyAllTrackEvents(track);
  D3DXTRACK_DESC desc{};
  m_pController->GetTrackDesc(track, &desc);
  m_pController->SetTrackPosition(track, 0.0);
  double now = m_pController->GetTime();
  double period = set->GetPeriod();
  // Events are keyed in the controller's global time, not in track position: at time 10 with a
  // period of 2, the track is switched off at 12.
  m_pController->KeyTrackEnable(track, 0, now + period);
  m_pController->KeyTrackSpeed(track, 0.0f, now, period, kTransitionLinear);
  m_pController->KeyTrackWeight(track, 0.0f, now, period, kTransitionLinear);
  set->Release();
}

void C3DAnimatedObject::SmoothEndOfTrack()
{
  if (m_pController == nullptr)
    return;
  D3DXTRACK_DESC desc{};
  m_pController->GetTrackDesc(m_nCurrentTrack, &desc);
  unsigned int other = m_nCurrentTrack == 0 ? 1 : 0;
  ID3DXAnimationSet* set = nullptr;
  if (m_pController->GetTrackAnimationSet(m_nCurrentTrack, &set) < 0 || set == nullptr)
    return;
  double period = set->GetPeriod();
  // With a period of 2 the fade starts once the position passes 1.8. Swapping the current track
  // below makes later calls test the restarted track, which begins at 0, so one pass normally
  // fades once.
  if (desc.Position > period - kCrossFade)
  {
    m_pController->SetTrackAnimationSet(other, set);
    m_pController->UnkeyAllTrackEvents(other);
    m_pController->UnkeyAllTrackEvents(m_nCurrentTrack);
    double now = m_pController->GetTime();
    m_pController->KeyTrackEnable(m_nCurrentTrack, 0, now + kCrossFade);
    m_pController->KeyTrackSpeed(m_nCurrentTrack, 0.0f, now, kCrossFade, kTransitionLinear);
    m_pController->KeyTrackWeight(m_nCurrentTrack, 0.0f, now, kCrossFade, kTransitionLinear);
    // The incoming track is enabled at once while the outgoing one stays enabled until the fade
    // ends, so both contribute during the overlap.
    m_pController->SetTrackEnable(other, 1);
    m_pController->KeyTrackSpeed(other, 1.0f, now, kCrossFade, kTransitionLinear);
    m_pController->KeyTrackWeight(other, 1.0f, now, kCrossFade, kTransitionLinear);
    m_pController->SetTrackPosition(other, 0.0);
    m_nCurrentTrack = other;
  }
  set->Release();
}

bool C3DAnimatedObject::AddAnimationSet(ID3DXAnimationController* source)
{
  // The controller is passed by reference and may be replaced by a larger clone, so a pointer
  // taken from GetController earlier may no longer be valid.
  return AddAnimationSets(m_pController, source, m_nAddedSets, m_pLastAdded);
}

void C3DAnimatedObject::SetAnimationSet(unsigned int index)
{
  SwitchAnimationSet(m_pController, index, m_nCurrentTrack);
}

bool C3DAnimatedObject::SetAnimation(CString const& name, bool)
{
  CAnimationHandler* handler = m_pAnimatedType != nullptr ? m_pAnimatedType->GetAnimationHandler() : nullptr;
  ID3DXAnimationController* source = handler != nullptr ? handler->GetAnimation(name) : nullptr;
  if (source == nullptr)
    return false;
  if (AddAnimationSet(source))
    SetAnimationSet(static_cast<unsigned int>(m_nAddedSets));
  // True means the name was found, even when its sets could not be added.
  return true;
}
