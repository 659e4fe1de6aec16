/*
 * Declares abstract interfaces, the plain structs their description calls fill, and the functions
 * that create an effect. A caller creates an effect, looks up handles, sets parameters and a
 * technique, then draws between BeginPass and EndPass, themselves held between Begin and End.
 * Values set while a pass is open take effect through CommitChanges. Objects are counted
 * references, given up with Release.
 */
#pragma once
// The D3DX 9 effect interfaces the engine is written against, in their slot order: the
// effect pool, the base effect (descriptions, handles, parameter setters and getters) and
// the effect (techniques, passes and their begin and end). A handle is a `const char*`:
// a technique or pass handle of the effect, or a name.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmath/d3dxtypes.h"

namespace Windows {

using D3DXHANDLE = const char*;
using LPCSTR = const char*;
using INT = int32_t;

// Only pointers to these types appear below, so declaring them is enough; code that looks inside
// needs their definitions.
struct ID3DXBuffer;
struct ID3DXInclude;
struct ID3DXEffectStateManager;
struct D3DXMACRO;

// Tells the shape of a parameter apart from its number type: a float3 is a vector of floats, a
// float4x4 a matrix of floats.
enum D3DXPARAMETER_CLASS : uint32_t {
  D3DXPC_SCALAR = 0,
  D3DXPC_VECTOR = 1,
  D3DXPC_MATRIX_ROWS = 2,
  D3DXPC_MATRIX_COLUMNS = 3,
  D3DXPC_OBJECT = 4,
  D3DXPC_STRUCT = 5,
};

// The numbers jump from 5 to 11, so they must stay written out; counting on from D3DXPT_TEXTURE
// would make D3DXPT_SAMPLER1D 6.
enum D3DXPARAMETER_TYPE : uint32_t {
  D3DXPT_VOID = 0,
  D3DXPT_BOOL = 1,
  D3DXPT_INT = 2,
  D3DXPT_FLOAT = 3,
  D3DXPT_STRING = 4,
  D3DXPT_TEXTURE = 5,
  D3DXPT_SAMPLER1D = 11,
  D3DXPT_SAMPLER2D = 12,
  D3DXPT_SAMPLER3D = 13,
  D3DXPT_SAMPLERCUBE = 14,
};

// The strings in these structs are borrowed: ID3DXEffectImp points them at its own names or at a
// literal, so they are not to be freed, and names must not be used once the effect is gone.
struct D3DXEFFECT_DESC {
  LPCSTR Creator;
  UINT Parameters;
  UINT Techniques;
  UINT Functions;
};

// A vector counts as one row: float3 has Rows 1 and Columns 3, float3x4 has 3 and 4, and textures
// and samplers have 0 and 0.
struct D3DXPARAMETER_DESC {
  LPCSTR Name;
  LPCSTR Semantic;
  D3DXPARAMETER_CLASS Class;
  D3DXPARAMETER_TYPE Type;
  UINT Rows;
  UINT Columns;
  UINT Elements;
  UINT Annotations;
  UINT StructMembers;
  DWORD Flags;
  UINT Bytes;
};

// Passes is the bound for the index given to GetPass and BeginPass, which run from 0 to Passes -
// 1.
struct D3DXTECHNIQUE_DESC {
  LPCSTR Name;
  UINT Passes;
  UINT Annotations;
};

// ID3DXEffectImp leaves both function pointers null, so a caller must not expect shader code here.
struct D3DXPASS_DESC {
  LPCSTR Name;
  UINT Annotations;
  const DWORD* pVertexShaderFunction;
  const DWORD* pPixelShaderFunction;
};

struct D3DXFUNCTION_DESC {
  LPCSTR Name;
  UINT Annotations;
};

struct ID3DXEffectPool : IUnknown {
 protected:
  // Protected and not virtual, so no one can delete through the interface pointer; an object goes
  // away through Release alone. The other two interfaces do the same.
  ~ID3DXEffectPool() = default;
};

// The order of declaration fixes each method's slot, and those of ID3DXEffect follow these.
// Adding, removing or moving a method here shifts the later ones in both, so everything that uses
// the interface must be built again.
struct ID3DXBaseEffect : IUnknown {
  virtual HRESULT GetDesc(D3DXEFFECT_DESC* desc) = 0;
  virtual HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) = 0;
  virtual HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) = 0;
  virtual HRESULT GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) = 0;
  virtual HRESULT GetFunctionDesc(D3DXHANDLE function, D3DXFUNCTION_DESC* desc) = 0;
  // A null parent asks for top-level parameters. The lookups that return a handle answer null when
  // nothing matches, with no error code to check.
  virtual D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) = 0;
  virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) = 0;
  virtual D3DXHANDLE GetParameterBySemantic(D3DXHANDLE parent, LPCSTR semantic) = 0;
  virtual D3DXHANDLE GetParameterElement(D3DXHANDLE parent, UINT index) = 0;
  virtual D3DXHANDLE GetTechnique(UINT index) = 0;
  virtual D3DXHANDLE GetTechniqueByName(LPCSTR name) = 0;
  virtual D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) = 0;
  virtual D3DXHANDLE GetPassByName(D3DXHANDLE technique, LPCSTR name) = 0;
  virtual D3DXHANDLE GetFunction(UINT index) = 0;
  virtual D3DXHANDLE GetFunctionByName(LPCSTR name) = 0;
  virtual D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) = 0;
  virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, LPCSTR name) = 0;
  // The size comes from the caller and the bytes carry no type, whereas the typed setters below
  // fix the size themselves.
  virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) = 0;
  virtual HRESULT GetValue(D3DXHANDLE parameter, void* data, UINT bytes) = 0;
  virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
  virtual HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) = 0;
  virtual HRESULT SetBoolArray(D3DXHANDLE parameter, const BOOL* values, UINT count) = 0;
  virtual HRESULT GetBoolArray(D3DXHANDLE parameter, BOOL* values, UINT count) = 0;
  virtual HRESULT SetInt(D3DXHANDLE parameter, INT value) = 0;
  virtual HRESULT GetInt(D3DXHANDLE parameter, INT* value) = 0;
  virtual HRESULT SetIntArray(D3DXHANDLE parameter, const INT* values, UINT count) = 0;
  virtual HRESULT GetIntArray(D3DXHANDLE parameter, INT* values, UINT count) = 0;
  virtual HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) = 0;
  virtual HRESULT GetFloat(D3DXHANDLE parameter, FLOAT* value) = 0;
  virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) = 0;
  virtual HRESULT GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) = 0;
  virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
  virtual HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) = 0;
  virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
  virtual HRESULT GetVectorArray(D3DXHANDLE parameter, D3DXVECTOR4* vectors, UINT count) = 0;
  virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
  virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
  virtual HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) = 0;
  virtual HRESULT GetMatrixArray(D3DXHANDLE parameter, D3DXMATRIX* matrices, UINT count) = 0;
  // Takes an array of addresses, so the matrices may lie apart; SetMatrixArray needs them one
  // after another.
  virtual HRESULT SetMatrixPointerArray(D3DXHANDLE parameter, const D3DXMATRIX** matrices, UINT count) = 0;
  virtual HRESULT GetMatrixPointerArray(D3DXHANDLE parameter, D3DXMATRIX** matrices, UINT count) = 0;
  // The transposed forms exchange rows and columns on the way, so element (1, 3) of the source
  // arrives as (3, 1).
  virtual HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
  virtual HRESULT GetMatrixTranspose(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
  virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) = 0;
  virtual HRESULT GetMatrixTransposeArray(D3DXHANDLE parameter, D3DXMATRIX* matrices, UINT count) = 0;
  virtual HRESULT SetMatrixTransposePointerArray(D3DXHANDLE parameter, const D3DXMATRIX** matrices, UINT count) = 0;
  virtual HRESULT GetMatrixTransposePointerArray(D3DXHANDLE parameter, D3DXMATRIX** matrices, UINT count) = 0;
  virtual HRESULT SetString(D3DXHANDLE parameter, LPCSTR text) = 0;
  virtual HRESULT GetString(D3DXHANDLE parameter, LPCSTR* text) = 0;
  // ID3DXEffectImp takes a reference of its own, so the caller may release the texture afterwards;
  // passing null gives that reference up.
  virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;
  virtual HRESULT GetPixelShader(D3DXHANDLE parameter, IDirect3DPixelShader9** shader) = 0;
  virtual HRESULT GetVertexShader(D3DXHANDLE parameter, IDirect3DVertexShader9** shader) = 0;
  virtual HRESULT SetArrayRange(D3DXHANDLE parameter, UINT start, UINT end) = 0;

 protected:
  ~ID3DXBaseEffect() = default;
};

// Adds what drawing needs. One technique is selected at a time, and pass numbers refer to it, so
// SetTechnique belongs before Begin.
struct ID3DXEffect : ID3DXBaseEffect {
  virtual HRESULT GetPool(ID3DXEffectPool** pool) = 0;
  virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
  virtual D3DXHANDLE GetCurrentTechnique() = 0;
  virtual HRESULT ValidateTechnique(D3DXHANDLE technique) = 0;
  // Null as the first argument starts the walk at the first technique; null written to `next` ends
  // it.
  virtual HRESULT FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next) = 0;
  virtual BOOL IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) = 0;
  // Writes the number of passes of the selected technique, which the caller then loops over with
  // BeginPass and EndPass.
  virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
  virtual HRESULT BeginPass(UINT pass) = 0;
  // Needed after a setter called between BeginPass and EndPass, and before the draw that should
  // see the new value.
  virtual HRESULT CommitChanges() = 0;
  virtual HRESULT EndPass() = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT Pass(UINT pass) = 0;
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
  virtual HRESULT SetStateManager(ID3DXEffectStateManager* manager) = 0;
  virtual HRESULT GetStateManager(ID3DXEffectStateManager** manager) = 0;
  virtual HRESULT BeginParameterBlock() = 0;
  virtual D3DXHANDLE EndParameterBlock() = 0;
  virtual HRESULT ApplyParameterBlock(D3DXHANDLE block) = 0;
  virtual HRESULT CloneEffect(IDirect3DDevice9* device, ID3DXEffect** effect) = 0;

 protected:
  ~ID3DXEffect() = default;
};

// Effects created with the same pool share the variables they declare as shared.
HRESULT D3DXCreateEffectPool(ID3DXEffectPool** pool);
// On a failed compile `effect` is set to null and `errors`, if given, can receive the messages, in
// a buffer the caller then releases.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* text, UINT length, const D3DXMACRO* macros,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);
// Reads the text from a file and otherwise behaves like D3DXCreateEffect; a file that can't be
// read fails before that and leaves both outputs untouched.
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR path, const D3DXMACRO* macros,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                  ID3DXBuffer** errors);

// The path of the file D3DXCreateEffectFromFileA is loading, null otherwise.
extern const char* gDebugEffectName;

}  // namespace Windows
