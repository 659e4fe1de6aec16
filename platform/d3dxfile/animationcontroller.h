/*
 * Gives callers of the D3DX animation interfaces objects they can call, without animating
 * anything. The first half declares the structures and abstract interfaces; the second implements
 * them on top of TUnknown, which supplies the IUnknown part. A caller asks the controller for its
 * set, gets a key-framed one, and finds no animations or keys in it. The implementations declare
 * no fields of their own, so what one call passes in can't be seen by a later one, and the calls
 * need no order.
 */
#pragma once
// The D3DX animation interfaces and the layer's objects behind them. The controller reports
// one animation set and hands out a fresh, empty key-framed set for it; every track, time and
// key call is accepted and does nothing, so frames keep the pose their file gave them.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dunknown/iunknownimp.h"

namespace Windows {

// Declared by name only, as Compress just passes pointers to them.
struct D3DXFRAME;
struct ID3DXBuffer;

// Rotation as x, y, z and w, as the key-frame calls pass it.
struct D3DXQUATERNION {
  // The default is all zeros, which is not the identity rotation (that has w = 1); code that wants
  // "no rotation" sets w itself.
  float x = 0, y = 0, z = 0, w = 0;
};

using D3DXEVENTHANDLE = DWORD;
using D3DXPRIORITY_TYPE = DWORD;
using D3DXTRANSITION_TYPE = DWORD;
using D3DXEVENT_TYPE = DWORD;
using D3DXPLAYBACK_TYPE = DWORD;

// Passed by pointer to SetTrackDesc and GetTrackDesc. The fields have no default values, and the
// controller below doesn't fill them in, so a caller that reads one back sees what it put there
// itself.
struct D3DXTRACK_DESC {
  D3DXPRIORITY_TYPE Priority;
  FLOAT Weight;
  FLOAT Speed;
  double Position;
  BOOL Enable;
};

// Describes a keyed event by its handle's lookup in GetEventDesc, which below leaves the structure
// as the caller passed it.
struct D3DXEVENT_DESC {
  D3DXEVENT_TYPE Type;
  UINT Track;
  double StartTime;
  double Duration;
  D3DXTRANSITION_TYPE Transition;
  FLOAT Value;
};

// A key pairs a time with a value; this form serves both the scale and the translation calls.
struct D3DXKEY_VECTOR3 {
  FLOAT Time;
  D3DXVECTOR3 Value;
};
struct D3DXKEY_QUATERNION {
  FLOAT Time;
  D3DXQUATERNION Value;
};
// The data is a bare pointer: the key neither owns nor frees it.
struct D3DXKEY_CALLBACK {
  FLOAT Time;
  void* pCallbackData;
};

// Implemented by the caller and handed to AdvanceTime. It doesn't derive from IUnknown, so it has
// no reference count and its lifetime is the caller's business.
struct ID3DXAnimationCallbackHandler {
  virtual HRESULT HandleCallback(UINT track, void* callbackData) = 0;

 protected:
  // Protected and not virtual, so deleting through a pointer to the interface doesn't compile.
  ~ID3DXAnimationCallbackHandler() = default;
};

// The order of the virtual methods decides their places in the virtual table, here and in the
// interfaces below. A method added or moved in between requires everything that calls through the
// interface to be rebuilt.
struct ID3DXAnimationSet : IUnknown {
  virtual const char* GetName() = 0;
  virtual double GetPeriod() = 0;
  virtual double GetPeriodicPosition(double position) = 0;
  virtual UINT GetNumAnimations() = 0;
  virtual HRESULT GetAnimationNameByIndex(UINT index, const char** name) = 0;
  virtual HRESULT GetAnimationIndexByName(const char* name, UINT* index) = 0;
  virtual HRESULT GetSRT(double periodicPosition, UINT animation, D3DXVECTOR3* scale, D3DXQUATERNION* rotation,
                         D3DXVECTOR3* translation) = 0;
  virtual HRESULT GetCallback(double position, DWORD flags, double* callbackPosition, void** callbackData) = 0;

 protected:
  // Keeps holders of the interface from using delete; a set is given up through Release.
  ~ID3DXAnimationSet() = default;
};

// Derives from the plain set, which lets GetAnimationSet return a key-framed object through an
// ID3DXAnimationSet pointer.
struct ID3DXKeyframedAnimationSet : ID3DXAnimationSet {
  virtual D3DXPLAYBACK_TYPE GetPlaybackType() = 0;
  virtual double GetSourceTicksPerSecond() = 0;
  virtual UINT GetNumScaleKeys(UINT animation) = 0;
  virtual HRESULT GetScaleKeys(UINT animation, D3DXKEY_VECTOR3* keys) = 0;
  virtual HRESULT GetScaleKey(UINT animation, UINT key, D3DXKEY_VECTOR3* out) = 0;
  virtual HRESULT SetScaleKey(UINT animation, UINT key, D3DXKEY_VECTOR3* in) = 0;
  virtual UINT GetNumRotationKeys(UINT animation) = 0;
  virtual HRESULT GetRotationKeys(UINT animation, D3DXKEY_QUATERNION* keys) = 0;
  virtual HRESULT GetRotationKey(UINT animation, UINT key, D3DXKEY_QUATERNION* out) = 0;
  virtual HRESULT SetRotationKey(UINT animation, UINT key, D3DXKEY_QUATERNION* in) = 0;
  virtual UINT GetNumTranslationKeys(UINT animation) = 0;
  virtual HRESULT GetTranslationKeys(UINT animation, D3DXKEY_VECTOR3* keys) = 0;
  virtual HRESULT GetTranslationKey(UINT animation, UINT key, D3DXKEY_VECTOR3* out) = 0;
  virtual HRESULT SetTranslationKey(UINT animation, UINT key, D3DXKEY_VECTOR3* in) = 0;
  virtual UINT GetNumCallbackKeys() = 0;
  virtual HRESULT GetCallbackKeys(D3DXKEY_CALLBACK* keys) = 0;
  virtual HRESULT GetCallbackKey(UINT key, D3DXKEY_CALLBACK* out) = 0;
  virtual HRESULT SetCallbackKey(UINT key, D3DXKEY_CALLBACK* in) = 0;
  virtual HRESULT UnregisterScaleKey(UINT animation, UINT key) = 0;
  virtual HRESULT UnregisterRotationKey(UINT animation, UINT key) = 0;
  virtual HRESULT UnregisterTranslationKey(UINT animation, UINT key) = 0;
  // Each count belongs to the array of the same kind, and the new animation's index is meant to
  // come back through the last pointer.
  virtual HRESULT RegisterAnimationSRTKeys(const char* name, UINT scaleKeys, UINT rotationKeys, UINT translationKeys,
                                           const D3DXKEY_VECTOR3* scale, const D3DXKEY_QUATERNION* rotation,
                                           const D3DXKEY_VECTOR3* translation, DWORD* animationIndex) = 0;
  virtual HRESULT Compress(DWORD flags, FLOAT lossiness, D3DXFRAME* hierarchy, ID3DXBuffer** compressed) = 0;
  virtual HRESULT UnregisterAnimation(UINT index) = 0;

 protected:
  ~ID3DXKeyframedAnimationSet() = default;
};

// Derives from IUnknown like the sets, so a controller is also held and released by reference
// count.
struct ID3DXAnimationController : IUnknown {
  virtual UINT GetMaxNumAnimationOutputs() = 0;
  virtual UINT GetMaxNumAnimationSets() = 0;
  virtual UINT GetMaxNumTracks() = 0;
  virtual UINT GetMaxNumEvents() = 0;
  virtual HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
                                          D3DXQUATERNION* rotation, D3DXVECTOR3* translation) = 0;
  virtual HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) = 0;
  virtual HRESULT UnregisterAnimationSet(ID3DXAnimationSet* set) = 0;
  virtual UINT GetNumAnimationSets() = 0;
  virtual HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** out) = 0;
  virtual HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** out) = 0;
  virtual HRESULT AdvanceTime(double time, ID3DXAnimationCallbackHandler* handler) = 0;
  virtual HRESULT ResetTime() = 0;
  virtual double GetTime() = 0;
  virtual HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set) = 0;
  virtual HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** out) = 0;
  virtual HRESULT SetTrackPriority(UINT track, D3DXPRIORITY_TYPE priority) = 0;
  virtual HRESULT SetTrackSpeed(UINT track, FLOAT speed) = 0;
  virtual HRESULT SetTrackWeight(UINT track, FLOAT weight) = 0;
  virtual HRESULT SetTrackPosition(UINT track, double position) = 0;
  virtual HRESULT SetTrackEnable(UINT track, BOOL enable) = 0;
  virtual HRESULT SetTrackDesc(UINT track, D3DXTRACK_DESC* desc) = 0;
  virtual HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) = 0;
  virtual HRESULT SetPriorityBlend(FLOAT weight) = 0;
  virtual FLOAT GetPriorityBlend() = 0;
  // The Key calls return an event handle and not an HRESULT, so a 0 from them is an empty handle
  // and not a success code.
  virtual D3DXEVENTHANDLE KeyTrackSpeed(UINT track, FLOAT speed, double start, double duration,
                                        D3DXTRANSITION_TYPE transition) = 0;
  virtual D3DXEVENTHANDLE KeyTrackWeight(UINT track, FLOAT weight, double start, double duration,
                                         D3DXTRANSITION_TYPE transition) = 0;
  virtual D3DXEVENTHANDLE KeyTrackPosition(UINT track, double position, double start) = 0;
  virtual D3DXEVENTHANDLE KeyTrackEnable(UINT track, BOOL enable, double start) = 0;
  virtual D3DXEVENTHANDLE KeyPriorityBlend(FLOAT weight, double start, double duration,
                                           D3DXTRANSITION_TYPE transition) = 0;
  virtual HRESULT UnkeyEvent(D3DXEVENTHANDLE event) = 0;
  virtual HRESULT UnkeyAllTrackEvents(UINT track) = 0;
  virtual HRESULT UnkeyAllPriorityBlends() = 0;
  virtual D3DXEVENTHANDLE GetCurrentTrackEvent(UINT track, D3DXEVENT_TYPE type) = 0;
  virtual D3DXEVENTHANDLE GetCurrentPriorityBlend() = 0;
  virtual D3DXEVENTHANDLE GetUpcomingTrackEvent(UINT track, D3DXEVENTHANDLE event) = 0;
  virtual D3DXEVENTHANDLE GetUpcomingPriorityBlend(D3DXEVENTHANDLE event) = 0;
  virtual HRESULT ValidateEvent(D3DXEVENTHANDLE event) = 0;
  virtual HRESULT GetEventDesc(D3DXEVENTHANDLE event, D3DXEVENT_DESC* desc) = 0;
  virtual HRESULT CloneAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents,
                                           ID3DXAnimationController** out) = 0;

 protected:
  ~ID3DXAnimationController() = default;
};

}  // namespace Windows

namespace Halvik {

// The calls both kinds of set share: all answer 0 (0.0 for positions) and write nothing.
template <class Interface>
class TAnimationSetCalls : public TUnknown<Interface> {
 public:
  // A plain set has no name, so a caller must be ready for null; the key-framed set replaces this.
  const char* GetName() override { return nullptr; }
  // A caller that divides by the period or wraps a time on it has to allow for 0.0.
  double GetPeriod() override { return 0.0; }
  double GetPeriodicPosition(double) override { return 0.0; }
  // Agrees with the index calls below: a loop over the animations runs zero times and asks for no
  // name.
  Windows::UINT GetNumAnimations() override { return 0; }
  // The 0 is S_OK, yet the pointer isn't written, so a caller should set its variable before the
  // call. The same holds for the other calls here with output pointers.
  Windows::HRESULT GetAnimationNameByIndex(Windows::UINT, const char**) override { return 0; }
  Windows::HRESULT GetAnimationIndexByName(const char*, Windows::UINT*) override { return 0; }
  // Scale, rotation and translation keep the values the caller had in them, at any position and
  // for any animation index.
  Windows::HRESULT GetSRT(double, Windows::UINT, Windows::D3DXVECTOR3*, Windows::D3DXQUATERNION*,
                          Windows::D3DXVECTOR3*) override {
    return 0;
  }
  Windows::HRESULT GetCallback(double, Windows::DWORD, double*, void**) override { return 0; }
};

// Makes the shared calls into a class that can be created, adding nothing of its own; its name is
// therefore null.
class ID3DXAnimationSetImp final : public TAnimationSetCalls<Windows::ID3DXAnimationSet> {};

// The kind of set the controller hands out. It answers the key calls in the same way as the shared
// ones: zero counts, success codes and untouched output.
class ID3DXKeyframedAnimationSetImp final : public TAnimationSetCalls<Windows::ID3DXKeyframedAnimationSet> {
 public:
  // A string literal, so the pointer stays valid even after the set is released.
  const char* GetName() override { return "my name!"; }
  Windows::D3DXPLAYBACK_TYPE GetPlaybackType() override { return 0; }
  // No rate to convert key times with; as the key counts are 0 too, there are no times to convert.
  double GetSourceTicksPerSecond() override { return 0.0; }
  // A caller that sizes its array by this count makes room for 0 keys, which fits GetScaleKeys
  // writing none. Rotation, translation and callback keys follow the same pattern.
  Windows::UINT GetNumScaleKeys(Windows::UINT) override { return 0; }
  Windows::HRESULT GetScaleKeys(Windows::UINT, Windows::D3DXKEY_VECTOR3*) override { return 0; }
  Windows::HRESULT GetScaleKey(Windows::UINT, Windows::UINT, Windows::D3DXKEY_VECTOR3*) override { return 0; }
  // The key is accepted and dropped: after a successful call GetNumScaleKeys still answers 0.
  Windows::HRESULT SetScaleKey(Windows::UINT, Windows::UINT, Windows::D3DXKEY_VECTOR3*) override { return 0; }
  Windows::UINT GetNumRotationKeys(Windows::UINT) override { return 0; }
  Windows::HRESULT GetRotationKeys(Windows::UINT, Windows::D3DXKEY_QUATERNION*) override { return 0; }
  Windows::HRESULT GetRotationKey(Windows::UINT, Windows::UINT, Windows::D3DXKEY_QUATERNION*) override { return 0; }
  Windows::HRESULT SetRotationKey(Windows::UINT, Windows::UINT, Windows::D3DXKEY_QUATERNION*) override { return 0; }
  Windows::UINT GetNumTranslationKeys(Windows::UINT) override { return 0; }
  Windows::HRESULT GetTranslationKeys(Windows::UINT, Windows::D3DXKEY_VECTOR3*) override { return 0; }
  Windows::HRESULT GetTranslationKey(Windows::UINT, Windows::UINT, Windows::D3DXKEY_VECTOR3*) override { return 0; }
  Windows::HRESULT SetTranslationKey(Windows::UINT, Windows::UINT, Windows::D3DXKEY_VECTOR3*) override { return 0; }
  Windows::UINT GetNumCallbackKeys() override { return 0; }
  Windows::HRESULT GetCallbackKeys(Windows::D3DXKEY_CALLBACK*) override { return 0; }
  Windows::HRESULT GetCallbackKey(Windows::UINT, Windows::D3DXKEY_CALLBACK*) override { return 0; }
  Windows::HRESULT SetCallbackKey(Windows::UINT, Windows::D3DXKEY_CALLBACK*) override { return 0; }
  // Succeeds for any animation and key number, since neither is looked at.
  Windows::HRESULT UnregisterScaleKey(Windows::UINT, Windows::UINT) override { return 0; }
  Windows::HRESULT UnregisterRotationKey(Windows::UINT, Windows::UINT) override { return 0; }
  Windows::HRESULT UnregisterTranslationKey(Windows::UINT, Windows::UINT) override { return 0; }
  // Reports success without storing the keys. The index isn't written and GetNumAnimations stays
  // 0, so a caller can't use the result to find its animation.
  Windows::HRESULT RegisterAnimationSRTKeys(const char*, Windows::UINT, Windows::UINT, Windows::UINT,
                                            const Windows::D3DXKEY_VECTOR3*, const Windows::D3DXKEY_QUATERNION*,
                                            const Windows::D3DXKEY_VECTOR3*, Windows::DWORD*) override {
    return 0;
  }
  // No buffer is created, so the caller's pointer keeps its earlier value and there is nothing new
  // to release.
  Windows::HRESULT Compress(Windows::DWORD, Windows::FLOAT, Windows::D3DXFRAME*, Windows::ID3DXBuffer**) override {
    return 0;
  }
  Windows::HRESULT UnregisterAnimation(Windows::UINT) override { return 0; }
};

class ID3DXAnimationControllerImp final : public TUnknown<Windows::ID3DXAnimationController> {
 public:
  // The four limits are 0 and aren't tied to the number of sets below, which is 1.
  Windows::UINT GetMaxNumAnimationOutputs() override { return 0; }
  Windows::UINT GetMaxNumAnimationSets() override { return 0; }
  Windows::UINT GetMaxNumTracks() override { return 0; }
  Windows::UINT GetMaxNumEvents() override { return 0; }
  // The matrix and vector pointers are not kept, so the caller may free them at any time, and no
  // later AdvanceTime writes to them.
  Windows::HRESULT RegisterAnimationOutput(const char*, Windows::D3DXMATRIX*, Windows::D3DXVECTOR3*,
                                           Windows::D3DXQUATERNION*, Windows::D3DXVECTOR3*) override {
    return 0;
  }
  // Takes no reference and keeps no pointer: the caller still owns its set, and the count of sets
  // doesn't change.
  Windows::HRESULT RegisterAnimationSet(Windows::ID3DXAnimationSet*) override { return 0; }
  Windows::HRESULT UnregisterAnimationSet(Windows::ID3DXAnimationSet*) override { return 0; }
  // Lets a loop over the sets run once, with index 0, and reach the set that GetAnimationSet
  // makes.
  Windows::UINT GetNumAnimationSets() override { return 1; }
  // Every call makes a new empty key-framed set, which the caller releases.
  Windows::HRESULT GetAnimationSet(Windows::UINT index, Windows::ID3DXAnimationSet** out) override;
  // Unlike the call by index this makes no set and leaves the pointer alone, even for the name the
  // key-framed set reports.
  Windows::HRESULT GetAnimationSetByName(const char*, Windows::ID3DXAnimationSet**) override { return 0; }
  // The time isn't added up and the handler isn't called; GetTime stays at 0.0 after any number of
  // steps.
  Windows::HRESULT AdvanceTime(double, Windows::ID3DXAnimationCallbackHandler*) override { return 0; }
  Windows::HRESULT ResetTime() override { return 0; }
  double GetTime() override { return 0.0; }
  // The set isn't remembered for the track and gains no reference, so GetTrackAnimationSet has
  // none to give back.
  Windows::HRESULT SetTrackAnimationSet(Windows::UINT, Windows::ID3DXAnimationSet*) override { return 0; }
  Windows::HRESULT GetTrackAnimationSet(Windows::UINT, Windows::ID3DXAnimationSet**) override { return 0; }
  Windows::HRESULT SetTrackPriority(Windows::UINT, Windows::D3DXPRIORITY_TYPE) override { return 0; }
  Windows::HRESULT SetTrackSpeed(Windows::UINT, Windows::FLOAT) override { return 0; }
  Windows::HRESULT SetTrackWeight(Windows::UINT, Windows::FLOAT) override { return 0; }
  Windows::HRESULT SetTrackPosition(Windows::UINT, double) override { return 0; }
  Windows::HRESULT SetTrackEnable(Windows::UINT, Windows::BOOL) override { return 0; }
  Windows::HRESULT SetTrackDesc(Windows::UINT, Windows::D3DXTRACK_DESC*) override { return 0; }
  Windows::HRESULT GetTrackDesc(Windows::UINT, Windows::D3DXTRACK_DESC*) override { return 0; }
  // The weight is dropped: after SetPriorityBlend(0.5f) the getter still answers 0.0f.
  Windows::HRESULT SetPriorityBlend(Windows::FLOAT) override { return 0; }
  Windows::FLOAT GetPriorityBlend() override { return 0.0f; }
  // No event is queued. The empty handle returned here can be passed on to UnkeyEvent,
  // ValidateEvent or GetEventDesc, which don't look at it.
  Windows::D3DXEVENTHANDLE KeyTrackSpeed(Windows::UINT, Windows::FLOAT, double, double,
                                         Windows::D3DXTRANSITION_TYPE) override {
    return 0;
  }
  Windows::D3DXEVENTHANDLE KeyTrackWeight(Windows::UINT, Windows::FLOAT, double, double,
                                          Windows::D3DXTRANSITION_TYPE) override {
    return 0;
  }
  Windows::D3DXEVENTHANDLE KeyTrackPosition(Windows::UINT, double, double) override { return 0; }
  Windows::D3DXEVENTHANDLE KeyTrackEnable(Windows::UINT, Windows::BOOL, double) override { return 0; }
  Windows::D3DXEVENTHANDLE KeyPriorityBlend(Windows::FLOAT, double, double, Windows::D3DXTRANSITION_TYPE) override {
    return 0;
  }
  Windows::HRESULT UnkeyEvent(Windows::D3DXEVENTHANDLE) override { return 0; }
  Windows::HRESULT UnkeyAllTrackEvents(Windows::UINT) override { return 0; }
  Windows::HRESULT UnkeyAllPriorityBlends() override { return 0; }
  // No event is ever current or upcoming, so a walk along the upcoming events ends at its first
  // handle.
  Windows::D3DXEVENTHANDLE GetCurrentTrackEvent(Windows::UINT, Windows::D3DXEVENT_TYPE) override { return 0; }
  Windows::D3DXEVENTHANDLE GetCurrentPriorityBlend() override { return 0; }
  Windows::D3DXEVENTHANDLE GetUpcomingTrackEvent(Windows::UINT, Windows::D3DXEVENTHANDLE) override { return 0; }
  Windows::D3DXEVENTHANDLE GetUpcomingPriorityBlend(Windows::D3DXEVENTHANDLE) override { return 0; }
  // Answers S_OK for any handle, also for the 0 that the Key calls return, so it can't tell
  // whether an event exists.
  Windows::HRESULT ValidateEvent(Windows::D3DXEVENTHANDLE) override { return 0; }
  Windows::HRESULT GetEventDesc(Windows::D3DXEVENTHANDLE, Windows::D3DXEVENT_DESC*) override { return 0; }
  // Makes no second controller and doesn't write the output pointer. A caller that sets it to null
  // first can tell that there is no clone, which the returned 0 doesn't show.
  Windows::HRESULT CloneAnimationController(Windows::UINT, Windows::UINT, Windows::UINT, Windows::UINT,
                                            Windows::ID3DXAnimationController**) override {
    return 0;
  }
};

}  // namespace Halvik
