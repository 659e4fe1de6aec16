/*
 * Owns one shared parameter per name and ties an effect to it by replacing the effect's own
 * parameter with a child made by the shared one.
 */
#include "platform/d3dxeffect/effectpool.h"

#include "platform/d3dxeffect/effect.h"

namespace Halvik {

ID3DXEffectPoolImp::~ID3DXEffectPoolImp() {
  for (auto& [name, parameter] : mShared) delete parameter;
}

QLDX_CachedShaderParameter* ID3DXEffectPoolImp::GetSharedVariable(const std::string& name) const {
  const auto at = mShared.find(name);
  return at == mShared.end() ? nullptr : at->second;
}

void ID3DXEffectPoolImp::ConnectSharedVariable(ID3DXEffectImp* effect, const std::string& name) {
  // The reference points into the map, where a first use of the name leaves null, so the
  // assignment below also stores the new parameter.
  QLDX_CachedShaderParameter*& shared = mShared[name];
  if (!shared) shared = new QLDX_CachedShaderParameter(kQLDXNoValue, nullptr, nullptr);
  effect->AdoptParameter(name, shared->MakeChildConnectedToParam(effect->FindEffectParameter(name), effect->ChangeCounter()));
}

}  // namespace Halvik

Windows::HRESULT Windows::D3DXCreateEffectPool(ID3DXEffectPool** pool) {
  if (pool) *pool = new Halvik::ID3DXEffectPoolImp();
  return 0;
}
