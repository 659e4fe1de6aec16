/*
 * Makes a new key-framed set per call, whatever the index, unless out is null.
 */
#include "platform/d3dxfile/animationcontroller.h"

namespace Halvik {

Windows::HRESULT ID3DXAnimationControllerImp::GetAnimationSet(Windows::UINT, Windows::ID3DXAnimationSet** out) {
  if (out) *out = new ID3DXKeyframedAnimationSetImp();
  return 0;
}

}  // namespace Halvik
