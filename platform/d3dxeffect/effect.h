#pragma once
// The layer's ID3DXEffect. The effect reads its text itself (effectparser.h), compiles every
// program of its techniques to GLSL (effectcompiler.h) and links one OpenGL program per pass
// (effectprogram.h). A text that does not read or compile gives an effect without
// techniques, its listing logged; a pass that does not link logs its technique as not
// validated and the technique stays usable. Parameters are set by name into the value
// cache (effectparameter.h) and reach the pass's program at the next pass begin, only when
// changed; textures are set by name and bound, at every pass begin, to units counted from 0
// over the samplers of the vertex program and then the fragment program's others.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/iunknownimp.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxeffect/effectparameter.h"
#include "platform/d3dxeffect/effectparser.h"
#include "platform/d3dxeffect/effectprogram.h"
#include "platform/d3dxeffect/effectstates.h"
#include "platform/d3dxeffect/effecttextanalysis.h"

namespace Halvik {

class IDirect3DDeviceImp;
class ID3DXEffectPoolImp;

class ID3DXEffectImp : public TUnknown<Windows::ID3DXEffect> {
 public:
  using HRESULT = Windows::HRESULT;
  using D3DXHANDLE = Windows::D3DXHANDLE;
  using UINT = Windows::UINT;
  using BOOL = Windows::BOOL;
  using INT = Windows::INT;
  using FLOAT = Windows::FLOAT;
  using DWORD = Windows::DWORD;
  using LPCSTR = Windows::LPCSTR;
  using D3DXMATRIX = Windows::D3DXMATRIX;
  using D3DXVECTOR4 = Windows::D3DXVECTOR4;

  // Builds the effect from text; without a pool it joins the process's default pool.
  ID3DXEffectImp(IDirect3DDeviceImp* device, const char* text, size_t length, ID3DXEffectPoolImp* pool);
  ~ID3DXEffectImp() override;

  // ID3DXBaseEffect
  HRESULT GetDesc(Windows::D3DXEFFECT_DESC* desc) override;
  HRESULT GetParameterDesc(D3DXHANDLE parameter, Windows::D3DXPARAMETER_DESC* desc) override;
  HRESULT GetTechniqueDesc(D3DXHANDLE technique, Windows::D3DXTECHNIQUE_DESC* desc) override;
  HRESULT GetPassDesc(D3DXHANDLE pass, Windows::D3DXPASS_DESC* desc) override;
  HRESULT GetFunctionDesc(D3DXHANDLE, Windows::D3DXFUNCTION_DESC*) override { return 0; }
  D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) override;
  D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override;
  D3DXHANDLE GetParameterBySemantic(D3DXHANDLE, LPCSTR) override { return nullptr; }
  D3DXHANDLE GetParameterElement(D3DXHANDLE, UINT) override { return nullptr; }
  D3DXHANDLE GetTechnique(UINT index) override;
  D3DXHANDLE GetTechniqueByName(LPCSTR name) override;
  D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) override;
  D3DXHANDLE GetPassByName(D3DXHANDLE, LPCSTR) override { return nullptr; }
  D3DXHANDLE GetFunction(UINT) override { return nullptr; }
  D3DXHANDLE GetFunctionByName(LPCSTR) override { return nullptr; }
  D3DXHANDLE GetAnnotation(D3DXHANDLE, UINT) override { return nullptr; }
  D3DXHANDLE GetAnnotationByName(D3DXHANDLE, LPCSTR) override { return nullptr; }
  HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) override;
  HRESULT GetValue(D3DXHANDLE, void*, UINT) override { return 0; }
  HRESULT SetBool(D3DXHANDLE parameter, BOOL value) override;
  HRESULT GetBool(D3DXHANDLE, BOOL*) override { return 0; }
  HRESULT SetBoolArray(D3DXHANDLE, const BOOL*, UINT) override { return 0; }
  HRESULT GetBoolArray(D3DXHANDLE, BOOL*, UINT) override { return 0; }
  HRESULT SetInt(D3DXHANDLE parameter, INT value) override;
  HRESULT GetInt(D3DXHANDLE, INT*) override { return 0; }
  HRESULT SetIntArray(D3DXHANDLE, const INT*, UINT) override { return 0; }
  HRESULT GetIntArray(D3DXHANDLE, INT*, UINT) override { return 0; }
  HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) override;
  HRESULT GetFloat(D3DXHANDLE, FLOAT*) override { return 0; }
  HRESULT SetFloatArray(D3DXHANDLE, const FLOAT*, UINT) override { return 0; }
  HRESULT GetFloatArray(D3DXHANDLE, FLOAT*, UINT) override { return 0; }
  HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override;
  HRESULT GetVector(D3DXHANDLE, D3DXVECTOR4*) override { return 0; }
  HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) override;
  HRESULT GetVectorArray(D3DXHANDLE, D3DXVECTOR4*, UINT) override { return 0; }
  HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override;
  HRESULT GetMatrix(D3DXHANDLE, D3DXMATRIX*) override { return 0; }
  HRESULT SetMatrixArray(D3DXHANDLE, const D3DXMATRIX*, UINT) override { return 0; }
  HRESULT GetMatrixArray(D3DXHANDLE, D3DXMATRIX*, UINT) override { return 0; }
  HRESULT SetMatrixPointerArray(D3DXHANDLE, const D3DXMATRIX**, UINT) override { return 0; }
  HRESULT GetMatrixPointerArray(D3DXHANDLE, D3DXMATRIX**, UINT) override { return 0; }
  HRESULT SetMatrixTranspose(D3DXHANDLE, const D3DXMATRIX*) override { return 0; }
  HRESULT GetMatrixTranspose(D3DXHANDLE, D3DXMATRIX*) override { return 0; }
  HRESULT SetMatrixTransposeArray(D3DXHANDLE, const D3DXMATRIX*, UINT) override { return 0; }
  HRESULT GetMatrixTransposeArray(D3DXHANDLE, D3DXMATRIX*, UINT) override { return 0; }
  HRESULT SetMatrixTransposePointerArray(D3DXHANDLE, const D3DXMATRIX**, UINT) override { return 0; }
  HRESULT GetMatrixTransposePointerArray(D3DXHANDLE, D3DXMATRIX**, UINT) override { return 0; }
  HRESULT SetString(D3DXHANDLE, LPCSTR) override { return 0; }
  HRESULT GetString(D3DXHANDLE, LPCSTR*) override { return 0; }
  HRESULT SetTexture(D3DXHANDLE parameter, Windows::IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(D3DXHANDLE, Windows::IDirect3DBaseTexture9**) override { return 0; }
  HRESULT GetPixelShader(D3DXHANDLE, Windows::IDirect3DPixelShader9**) override { return 0; }
  HRESULT GetVertexShader(D3DXHANDLE, Windows::IDirect3DVertexShader9**) override { return 0; }
  HRESULT SetArrayRange(D3DXHANDLE, UINT, UINT) override { return 0; }

  // ID3DXEffect
  HRESULT GetPool(Windows::ID3DXEffectPool**) override { return 0; }
  HRESULT SetTechnique(D3DXHANDLE technique) override;
  D3DXHANDLE GetCurrentTechnique() override { return nullptr; }
  HRESULT ValidateTechnique(D3DXHANDLE) override { return 0; }
  HRESULT FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next) override;
  BOOL IsParameterUsed(D3DXHANDLE, D3DXHANDLE) override { return 0; }
  HRESULT Begin(UINT* passes, DWORD flags) override;
  HRESULT BeginPass(UINT pass) override;
  HRESULT CommitChanges() override;
  HRESULT EndPass() override;
  HRESULT End() override;
  HRESULT Pass(UINT pass) override { return BeginPass(pass); }
  HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  HRESULT OnLostDevice() override { return 0; }
  HRESULT OnResetDevice() override { return 0; }
  HRESULT SetStateManager(Windows::ID3DXEffectStateManager*) override { return 0; }
  HRESULT GetStateManager(Windows::ID3DXEffectStateManager**) override { return 0; }
  HRESULT BeginParameterBlock() override { return 0; }
  D3DXHANDLE EndParameterBlock() override { return nullptr; }
  HRESULT ApplyParameterBlock(D3DXHANDLE) override { return 0; }
  HRESULT CloneEffect(Windows::IDirect3DDevice9*, Windows::ID3DXEffect**) override { return 0; }

  // The device's hold on the drawing state: the pass state is taken back and given again.
  void Pause();
  void Resume();

  // For the pool: enters a parameter connected to a shared one under the name.
  void AdoptParameter(const std::string& name, QLDX_CachedShaderParameter* parameter);
  const SEffectParameter* FindEffectParameter(const std::string& name) const;
  uint64_t* ChangeCounter() { return &mChanges; }
  // The cached parameter a setter of that name stores into; null when none.
  QLDX_CachedShaderParameter* ResolveParameter(const char* name);

  // Whether the text read and compiled (an effect that did not has no techniques).
  bool Compiled() const { return mCompiled; }
  // The compiler's listing of a text that did not compile; empty after a good compile.
  const std::string& Listing() const { return mListing; }
  const char* Name() const { return mName; }
  const EffectSamplerMap& SamplerMap() const { return mSamplers; }
  const EffectProgramSamplerMap& ProgramSamplerMap() const { return mProgramSamplers; }
  // The OpenGL program of a pass of a technique; null when it has none or did not link.
  const CEffectProgram* ProgramOf(int technique, int pass) const;

 private:
  struct SPassRuntime {
    const SEffectPass* pass = nullptr;
    CEffectProgram* program = nullptr;  // shared by passes with the same programs
    CEffectPassStates states;
    std::string vertexEntry, fragmentEntry;  // empty for none
    bool hasPrograms = false;
  };
  struct SSamplerObject {
    CEffectPassStates::SSampler states;
    unsigned name = 0;  // the OpenGL sampler object, made at its first use
    // The parameters last given to it (min, mag, wrap s, t, r): a value that stays is not sent
    // again, so the driver keeps its sampler state.
    int applied[5] = {-1, -1, -1, -1, -1};
  };

  void Build(const char* text, size_t length);
  // The declared initial value, as a caller's setter would store it.
  void SetInitialValue(const SEffectParameter& parameter);
  int ResolveTechnique(D3DXHANDLE handle) const;
  // A commit within the pass binds the samplers again only after a texture changed.
  void InternalBeginPass(bool commit);
  bool UpdateSamplers(SPassRuntime& pass);
  void BindSamplerObject(const std::string& sampler, int unit, unsigned target);
  void ResetPass(SPassRuntime& pass);
  HRESULT Store(D3DXHANDLE name, const void* value, QLDXShaderParameterType type, uint32_t bytes);

  IDirect3DDeviceImp* mDevice;
  char mName[1024] = {};
  ID3DXEffectPoolImp* mPool = nullptr;
  bool mCompiled = false;
  std::string mListing;
  int mTechnique = -1;
  int32_t mPassIndex = -1;
  SPassRuntime* mCurrentPass = nullptr;
  bool mPassHasPrograms = false;
  std::map<std::string, Windows::IDirect3DBaseTexture9*> mTextures;
  EffectSamplerMap mSamplers;
  EffectProgramSamplerMap mProgramSamplers;
  std::map<std::string, QLDX_CachedShaderParameter*> mParameters;  // owned

  SEffectDescription mDescription;
  std::vector<std::vector<SPassRuntime>> mPasses;  // by technique
  std::map<std::string, std::unique_ptr<CEffectProgram>> mPrograms;  // by the names of their entries
  std::map<std::string, SSamplerObject> mSamplerObjects;
  std::vector<int> mBoundSamplerUnits;  // units with a sampler object bound by the current pass
  uint64_t mChanges = 0;  // counts changed values of this effect's parameters
  uint64_t mTextureChanges = 0;  // counts SetTexture calls
  uint64_t mBoundTextureChanges = ~uint64_t(0);  // the count when the current pass bound its samplers

  static ID3DXEffectPoolImp* mZeroPool;
};

}  // namespace Halvik
