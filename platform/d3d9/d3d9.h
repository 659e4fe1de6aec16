/*
 * Declares abstract interfaces in the COM manner: pure virtual methods and protected destructors,
 * with no data. IDirect3D9 creates the device, and the device creates the textures, buffers and
 * surfaces and later takes them back as arguments for drawing. A resource is filled between its
 * lock and unlock calls. Each call goes through a table whose slots follow the order of
 * declaration, base interface first, so moving or inserting a method shifts the ones after it.
 */
#pragma once
// The Direct3D 9 interfaces the engine is written against, in their published slot order.
// The layer's classes (Halvik namespace) implement them over OpenGL; callers hold them by
// these interfaces and let go with Release.
#include "platform/d3d9/d3d9types.h"

namespace Windows {

// The methods pass these types only by pointer, so a declaration is enough for them. Swap chains,
// state blocks, volume and cube textures, shaders and queries get no body in this header: a
// pointer to one can be held and passed on, but not called through.
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSwapChain9;
struct IDirect3DStateBlock9;
struct IDirect3DVolumeTexture9;
struct IDirect3DCubeTexture9;
struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;
struct IDirect3DQuery9;
struct IDirect3DSurface9;
struct IDirect3DBaseTexture9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;

// The root of every interface here. Its three methods take slots 0 to 2 of each table, so counting
// references works the same whichever interface a caller holds.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Protected, so that deleting an object through an interface pointer does not compile and
  // Release remains the way to let go. It is deliberately not virtual: a virtual destructor would
  // take table slots and push every derived method out of its place. The other interfaces repeat
  // the pattern.
  ~IUnknown() = default;
};

// The starting point, used to ask about adapters and formats before a device exists. Its own
// methods begin at slot 3, after those of IUnknown, and end with CreateDevice at slot 16.
struct IDirect3D9 : IUnknown {
  virtual HRESULT RegisterSoftwareDevice(void* initialize) = 0;
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* out) = 0;
  // Gives the bound for EnumAdapterModes: with the same adapter and format, mode runs from 0 to
  // this count less one.
  virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
  virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                   D3DDISPLAYMODE* out) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) = 0;
  virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  // Two formats of the same type stand in this call: the first is the display's, the last the one
  // being asked about. The compiler cannot notice when they are swapped.
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT format) = 0;
  virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                             BOOL windowed, D3DMULTISAMPLE_TYPE samples,
                                             DWORD* qualityLevels) = 0;
  virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) = 0;
  virtual HRESULT CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT source,
                                              D3DFORMAT target) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  // The monitor handle travels as an untyped pointer, so this header needs no type for it.
  virtual void* GetAdapterMonitor(UINT adapter) = 0;
  // The parameters are not const because Direct3D may write values back, such as a back buffer
  // size left at zero. A caller should pass a copy it can afford to see changed.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                               DWORD behaviourFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice9** out) = 0;

 protected:
  ~IDirect3D9() = default;
};

// What textures, surfaces and buffers have in common. It fills slots 3 to 10, so the first method
// of an interface directly below it is at slot 11.
struct IDirect3DResource9 : IUnknown {
  // The layer's vertex and index buffers hand out the device without adding a reference, unlike
  // the usual COM rule. A Release on a device obtained from them would take away a reference that
  // someone else holds.
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT SetPrivateData(REFGUID guid, const void* data, DWORD size, DWORD flags) = 0;
  virtual HRESULT GetPrivateData(REFGUID guid, void* data, DWORD* size) = 0;
  virtual HRESULT FreePrivateData(REFGUID guid) = 0;
  // Returns the previous priority, not a result code, so it must not be tested for failure.
  virtual DWORD SetPriority(DWORD priority) = 0;
  virtual DWORD GetPriority() = 0;
  virtual void PreLoad() = 0;
  // Tells a holder of the base pointer which derived interface it may cast to.
  virtual D3DRESOURCETYPE GetType() = 0;

 protected:
  ~IDirect3DResource9() = default;
};

// One rectangle of pixels. The layer's back buffer is such a surface too, and there locking and
// unlocking have effects beyond memory access.
struct IDirect3DSurface9 : IDirect3DResource9 {
  virtual HRESULT GetContainer(REFIID iid, void** container) = 0;
  virtual HRESULT GetDesc(D3DSURFACE_DESC* out) = 0;
  // A null rect locks the whole surface. Rows are stepped by the returned pitch, not by the width:
  // 100 pixels of 4 bytes fill 400 bytes, but the pitch may be larger to align the rows.
  virtual HRESULT LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) = 0;
  // Ends the lock, after which the pointer must no longer be used. For the layer's back buffer
  // this is also the moment when written pixels are drawn, so a writable lock shows nothing until
  // it is unlocked.
  virtual HRESULT UnlockRect() = 0;
  virtual HRESULT GetDC(HDC* out) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;

 protected:
  ~IDirect3DSurface9() = default;
};

// The common base of the texture kinds, which lets SetTexture and UpdateTexture take any of them
// through one parameter type.
struct IDirect3DBaseTexture9 : IDirect3DResource9 {
  virtual DWORD SetLOD(DWORD lod) = 0;
  virtual DWORD GetLOD() = 0;
  virtual DWORD GetLevelCount() = 0;
  virtual HRESULT SetAutoGenFilterType(DWORD filter) = 0;
  virtual DWORD GetAutoGenFilterType() = 0;
  virtual void GenerateMipSubLevels() = 0;

 protected:
  ~IDirect3DBaseTexture9() = default;
};

// A flat texture with its chain of smaller levels. Level 0 is the largest and each further one
// halves both sides, down to at least 1: for 256 by 64, level 3 is 32 by 8.
struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* out) = 0;
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** out) = 0;
  // Has the name of the surface's method but takes a level first. The two interfaces are not
  // related, so neither overrides the other. UnlockRect has to name the same level.
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
  virtual HRESULT AddDirtyRect(const RECT* rect) = 0;

 protected:
  ~IDirect3DTexture9() = default;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
  // Offset and size count bytes, not vertices. In the layer the pointer may lead into a mapped
  // buffer object, write-only when the buffer was created for writing only, so old contents should
  // not be read through it. It ends with Unlock.
  virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* out) = 0;

 protected:
  ~IDirect3DVertexBuffer9() = default;
};

// Matches the vertex buffer slot for slot, yet is a separate type with another description: an
// index format in place of a vertex layout.
struct IDirect3DIndexBuffer9 : IDirect3DResource9 {
  // The flags matter to the layer: bytes changed under a read-only lock are not marked for upload
  // and would not reach the element buffer.
  virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* out) = 0;

 protected:
  ~IDirect3DIndexBuffer9() = default;
};

// Derives from IUnknown and not from the resource interface, so it declares its own GetDevice, at
// slot 3. It has no priority or private data.
struct IDirect3DVertexDeclaration9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  // The count is the answer to a first call with null elements, from which the caller sizes the
  // array for a second call.
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) = 0;

 protected:
  ~IDirect3DVertexDeclaration9() = default;
};

// Holds the drawing state and creates nearly everything else. Its methods run from slot 3 to
// CreateQuery at slot 118. State set here stays until it is changed, so a draw depends on all the
// calls before it and not on its arguments alone.
struct IDirect3DDevice9 : IUnknown {
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT EvictManagedResources() = 0;
  virtual HRESULT GetDirect3D(IDirect3D9** out) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS9* out) = 0;
  virtual HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* out) = 0;
  virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* out) = 0;
  virtual HRESULT SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface9* image) = 0;
  virtual void SetCursorPosition(int x, int y, DWORD flags) = 0;
  virtual BOOL ShowCursor(BOOL show) = 0;
  virtual HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters,
                                            IDirect3DSwapChain9** out) = 0;
  virtual HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** out) = 0;
  virtual UINT GetNumberOfSwapChains() = 0;
  // May change the back buffer's size. The layer's back surface compares sizes at its next
  // writable unlock and then replaces its display texture.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                          const RGNDATA* dirty) = 0;
  // The surface given out can be locked, which in the layer reads the frame back and is therefore
  // costly.
  virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** out) = 0;
  virtual HRESULT GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* out) = 0;
  virtual HRESULT SetDialogBoxMode(BOOL enable) = 0;
  virtual void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) = 0;
  virtual void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) = 0;
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** out,
                                HANDLE* shared) = 0;
  virtual HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels,
                                      DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DVolumeTexture9** out, HANDLE* shared) = 0;
  virtual HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DCubeTexture9** out,
                                    HANDLE* shared) = 0;
  // The fvf word describes the vertex layout. The layer's buffer keeps it and consults it at the
  // first lock to choose between memory and a buffer object, so it has to be right at creation.
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** out, HANDLE* shared) = 0;
  virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** out, HANDLE* shared) = 0;
  virtual HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE samples, DWORD quality, BOOL lockable,
                                     IDirect3DSurface9** out, HANDLE* shared) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE samples, DWORD quality,
                                            BOOL discard, IDirect3DSurface9** out,
                                            HANDLE* shared) = 0;
  virtual HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* target, const POINT* targetPoint) = 0;
  virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* target) = 0;
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* target) = 0;
  virtual HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* target) = 0;
  virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* target, const RECT* targetRect,
                              DWORD filter) = 0;
  virtual HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR colour) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DPOOL pool, IDirect3DSurface9** out,
                                              HANDLE* shared) = 0;
  virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
  virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** out) = 0;
  virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // With a count of 0 and null rects the whole viewport is cleared. The flags choose among colour,
  // depth and stencil; a value whose flag is missing is ignored.
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                        DWORD stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* out) = 0;
  virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9* out) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL9* out) = 0;
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
  virtual HRESULT GetLight(DWORD index, D3DLIGHT9* out) = 0;
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT GetLightEnable(DWORD index, BOOL* out) = 0;
  // The pointer leads to the four coefficients of the plane equation, a length that the type does
  // not show.
  virtual HRESULT SetClipPlane(DWORD index, const float* plane) = 0;
  virtual HRESULT GetClipPlane(DWORD index, float* out) = 0;
  // Every state travels as a DWORD. One that means a float takes the float's bits, not its
  // converted value: 1.0f is passed as 0x3F800000, while a plain cast would pass 1.
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* out) = 0;
  virtual HRESULT CreateStateBlock(DWORD type, IDirect3DStateBlock9** out) = 0;
  virtual HRESULT BeginStateBlock() = 0;
  virtual HRESULT EndStateBlock(IDirect3DStateBlock9** out) = 0;
  virtual HRESULT SetClipStatus(const D3DCLIPSTATUS9* status) = 0;
  virtual HRESULT GetClipStatus(D3DCLIPSTATUS9* out) = 0;
  virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** out) = 0;
  // A null texture empties the stage.
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                       DWORD* out) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                       DWORD value) = 0;
  virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* out) = 0;
  // Filtering and addressing are set per sampler, apart from the blending set per texture stage
  // above, though both take a small index and a DWORD.
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  virtual HRESULT ValidateDevice(DWORD* passes) = 0;
  virtual HRESULT SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) = 0;
  virtual HRESULT GetPaletteEntries(UINT palette, PALETTEENTRY* out) = 0;
  virtual HRESULT SetCurrentTexturePalette(UINT palette) = 0;
  virtual HRESULT GetCurrentTexturePalette(UINT* out) = 0;
  virtual HRESULT SetScissorRect(const RECT* rect) = 0;
  virtual HRESULT GetScissorRect(RECT* out) = 0;
  virtual HRESULT SetSoftwareVertexProcessing(BOOL software) = 0;
  virtual BOOL GetSoftwareVertexProcessing() = 0;
  virtual HRESULT SetNPatchMode(float segments) = 0;
  virtual float GetNPatchMode() = 0;
  // The count is in primitives, not vertices. Ten triangles read 30 vertices as a list but only 12
  // as a strip.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) = 0;
  // The base is added to each index before the vertex is fetched: index 5 with base 100 reads
  // vertex 105. It is signed, unlike the other counts. The minimum index and vertex count describe
  // the range used before the base is added.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                       UINT vertexCount, UINT startIndex, UINT count) = 0;
  // Takes the vertices from the caller's memory instead of a bound buffer, so the stride has to
  // come with the call.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data,
                                  UINT stride) = 0;
  // The indices come before the vertices. Both are untyped pointers, so the compiler accepts them
  // in the wrong order.
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                         UINT count, const void* indices, D3DFORMAT format,
                                         const void* data, UINT stride) = 0;
  virtual HRESULT ProcessVertices(UINT source, UINT target, UINT count,
                                  IDirect3DVertexBuffer9* buffer,
                                  IDirect3DVertexDeclaration9* declaration, DWORD flags) = 0;
  virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** out) = 0;
  virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
  virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** out) = 0;
  // A layout code and a vertex declaration are two ways to set the same state; the later call
  // replaces the earlier.
  virtual HRESULT SetFVF(DWORD fvf) = 0;
  virtual HRESULT GetFVF(DWORD* out) = 0;
  virtual HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** out) = 0;
  virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
  virtual HRESULT GetVertexShader(IDirect3DVertexShader9** out) = 0;
  // The count is in registers of four floats. Start 4 with count 2 reads eight floats and fills
  // registers 4 and 5. The integer calls count the same way, while the boolean ones take a single
  // BOOL per register.
  virtual HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) = 0;
  virtual HRESULT GetVertexShaderConstantF(UINT start, float* out, UINT count) = 0;
  virtual HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) = 0;
  virtual HRESULT GetVertexShaderConstantI(UINT start, int* out, UINT count) = 0;
  virtual HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) = 0;
  virtual HRESULT GetVertexShaderConstantB(UINT start, BOOL* out, UINT count) = 0;
  // Offset and stride are in bytes. The stride must agree with the vertex layout in force, or each
  // vertex after the first is read from the wrong place.
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                  UINT stride) = 0;
  virtual HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** out, UINT* offset,
                                  UINT* stride) = 0;
  virtual HRESULT SetStreamSourceFreq(UINT stream, UINT divider) = 0;
  virtual HRESULT GetStreamSourceFreq(UINT stream, UINT* out) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
  virtual HRESULT GetIndices(IDirect3DIndexBuffer9** out) = 0;
  virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** out) = 0;
  virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
  virtual HRESULT GetPixelShader(IDirect3DPixelShader9** out) = 0;
  virtual HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) = 0;
  virtual HRESULT GetPixelShaderConstantF(UINT start, float* out, UINT count) = 0;
  virtual HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) = 0;
  virtual HRESULT GetPixelShaderConstantI(UINT start, int* out, UINT count) = 0;
  virtual HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) = 0;
  virtual HRESULT GetPixelShaderConstantB(UINT start, BOOL* out, UINT count) = 0;
  virtual HRESULT DrawRectPatch(UINT handle, const float* segments, const void* info) = 0;
  virtual HRESULT DrawTriPatch(UINT handle, const float* segments, const void* info) = 0;
  virtual HRESULT DeletePatch(UINT handle) = 0;
  // The last slot of the device's table. A method added after it leaves the existing slots where
  // they are.
  virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** out) = 0;

 protected:
  ~IDirect3DDevice9() = default;
};

// The Direct3D object; the version is ignored.
IDirect3D9* Direct3DCreate9(UINT version);
// Passed by callers to Direct3DCreate9, where its value decides nothing.
constexpr UINT D3D_SDK_VERSION = 32;

}  // namespace Windows
