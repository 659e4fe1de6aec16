#pragma once
// One drawn instance of a skinned model type. The type's frames are shared by all its objects;
// the object owns a clone of the type's controller, its time, the track it is on, a pose state
// and the texture shown on the model's text material. Before the type draws it, ConfigureType
// poses the shared frames for this object. Every operation through the controller does nothing
// when the object has none (the layer's controller gives no clone).

#include "engine/graphics/object3d.h"

namespace Windows {
struct ID3DXAnimationController;
struct IDirect3DTexture9;
}  // namespace Windows

class CAnimatedMeshType;
class CTextureHandler;

class C3DAnimatedObject : public C3dVisibleObject
{
public:
  // The controller is the type's, cloned, and advanced by no time.
  C3DAnimatedObject(CAnimatedMeshType* type, CTextureHandler* textures);
  // Releases the text texture and the controller and returns to the type's instance count.
  ~C3DAnimatedObject() override;

  // The type's frames posed by the absolute matrix, then the type's ray test.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool orthogonal) override;
  // A time not started yet becomes t first: the step is then 0.
  void SetTime(float t) override;
  float GetTime() const override { return m_fTime; }
  void SetState(unsigned short state) override { m_nPoseState = state; }
  // Applies the pose and the waiting step to the controller, hands over the text texture and
  // computes the type's frame matrices from the absolute matrix.
  void ConfigureType() override;
  // A time not started yet becomes dt first; the step waits for the next ConfigureType.
  void AdvanceTime(float dt) override;
  // The named texture, held, shown on the text material.
  bool SetTexture(CString const& name) override;
  // The set of that index once from its start on track 0 (index 0: the current track), speed and
  // weight falling to 0 over one period.
  void PlayOnce(unsigned int index) override;
  // The named controller's sets added and switched to; false when the handler has none.
  bool SetAnimation(CString const& name, bool flag) override;

  bool AddAnimationSet(Windows::ID3DXAnimationController* source);
  void SetAnimationSet(unsigned int index);
  // Just before one of the quarter marks of the current track's set; negative: none.
  void UpdateState(int state);
  // In the last 0.2 seconds of the track the set restarts on the other track, cross-faded.
  void SmoothEndOfTrack();
  void SetSmoothing(bool smoothing) { m_bSmoothEndOfTrack = smoothing; }

  Windows::ID3DXAnimationController* GetController() const { return m_pController; }
  Windows::IDirect3DTexture9* GetTextTexture() const { return m_pTextTexture; }
  float GetWaitingStep() const { return m_fWaitingStep; }
  unsigned int GetCurrentTrack() const { return m_nCurrentTrack; }
  void SetCurrentTrack(unsigned int track) { m_nCurrentTrack = track; }
  int GetPoseState() const { return m_nPoseState; }

private:
  CAnimatedMeshType* m_pAnimatedType;
  Windows::IDirect3DTexture9* m_pTextTexture = nullptr;  // one reference held
  float m_fTime = -1.0f;                                 // negative: not started
  float m_fWaitingStep = 0.0f;
  unsigned int m_nCurrentTrack = 0;
  bool m_bSmoothEndOfTrack = false;
  CTextureHandler* m_pTextures;
  int m_nPoseState = -1;
  Windows::ID3DXAnimationController* m_pController = nullptr;  // owned
  Windows::ID3DXAnimationController* m_pLastAdded = nullptr;   // not held
  int m_nAddedSets = 0;
};
