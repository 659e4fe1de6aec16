#pragma once
// An effect pool: the parameters that effects of the pool declare shared ("## shared" lines),
// one shared cached parameter per name. A setter on any effect of the pool, for a name that
// some effect of it declared shared, stores into the shared parameter, which hands the
// value to the child parameter of every effect that declared it.
#include <map>
#include <memory>
#include <string>

#include "platform/d3d9/iunknownimp.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxeffect/effectparameter.h"

namespace Halvik {

class ID3DXEffectImp;

class ID3DXEffectPoolImp : public TUnknown<Windows::ID3DXEffectPool> {
 public:
  ID3DXEffectPoolImp() = default;
  ~ID3DXEffectPoolImp() override;

  // The shared parameter of that name, or null.
  QLDX_CachedShaderParameter* GetSharedVariable(const std::string& name) const;
  // Connects the effect's parameter of that name to the shared one (made when missing).
  void ConnectSharedVariable(ID3DXEffectImp* effect, const std::string& name);

 private:
  std::map<std::string, QLDX_CachedShaderParameter*> mShared;  // owned
};

}  // namespace Halvik
