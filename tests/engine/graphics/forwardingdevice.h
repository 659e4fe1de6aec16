/*
 * Implements IDirect3DDevice9 so that a derived test double overrides only the calls it cares
 * about. An override sees the call first and can record it, answer it itself or pass it on through
 * the base method. The base method checks m_pInner and hands over the arguments and the result
 * unchanged. That pointer is the only state, so nothing set through this class is remembered here,
 * and no order of calls is enforced. The class lives in a detail namespace so that the using
 * directive for Windows does not spread to the including file.
 */
#pragma once
// A device double for tests: every call goes to the inner device when there is one and answers
// 0 (writing nothing) when there is none. A test derives from it and replaces the calls it
// scripts or records; the slot list is the one of platform/d3d9/d3d9.h.
#include "platform/d3d9/d3d9.h"

namespace forwarding_device_detail {
using namespace Windows;

// An override catches calls made through this object; calls the inner device makes on itself do
// not come back here. Objects created or fetched through it are passed out as the inner device
// gives them, without a wrapper.
class CForwardingDevice : public Windows::IDirect3DDevice9 {
 public:
  // Stores the pointer without adding a reference, so the inner device has to outlive the double.
  // Explicit, so that a device pointer does not turn into a double by accident.
  explicit CForwardingDevice(Windows::IDirect3DDevice9* inner = nullptr) : m_pInner(inner) {}
  // Leaves the inner device alone; whoever created it still has to release it.
  virtual ~CForwardingDevice() = default;
  // Adds no reference, unlike the COM getters below, so the caller must not release the result.
  Windows::IDirect3DDevice9* Inner() const { return m_pInner; }

  // clang-format off
  HRESULT QueryInterface(REFIID iid, void** out) override { return m_pInner ? m_pInner->QueryInterface(iid, out) : HRESULT(); }
  // Counts on the inner device, not on the double. With no inner device nothing is counted and the
  // answer is 0.
  ULONG AddRef() override { return m_pInner ? m_pInner->AddRef() : ULONG(); }
  // The double does not delete itself here, even when the answer is 0; its lifetime is that of the
  // C++ object. One Release too many gives up the inner device's own reference while m_pInner
  // still points to it.
  ULONG Release() override { return m_pInner ? m_pInner->Release() : ULONG(); }
  // HRESULT() is 0, which is D3D_OK, so a double with no inner device reports a working device. A
  // test of device loss has to override this one.
  HRESULT TestCooperativeLevel() override { return m_pInner ? m_pInner->TestCooperativeLevel() : HRESULT(); }
  // Returns an amount, not a status: the 0 given with no inner device reads as no texture memory
  // at all.
  UINT GetAvailableTextureMem() override { return m_pInner ? m_pInner->GetAvailableTextureMem() : UINT(); }
  HRESULT EvictManagedResources() override { return m_pInner ? m_pInner->EvictManagedResources() : HRESULT(); }
  // With no inner device the answer is success although *out was not written. Callers that test
  // only the result then use whatever the pointer held before; this goes for the other methods
  // with an out argument too.
  HRESULT GetDirect3D(IDirect3D9** out) override { return m_pInner ? m_pInner->GetDirect3D(out) : HRESULT(); }
  // A test whose code reads capabilities needs an inner device or an override that fills the
  // structure; otherwise its fields keep the caller's values.
  HRESULT GetDeviceCaps(D3DCAPS9* out) override { return m_pInner ? m_pInner->GetDeviceCaps(out) : HRESULT(); }
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* out) override { return m_pInner ? m_pInner->GetDisplayMode(swapChain, out) : HRESULT(); }
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* out) override { return m_pInner ? m_pInner->GetCreationParameters(out) : HRESULT(); }
  HRESULT SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface9* image) override { return m_pInner ? m_pInner->SetCursorProperties(hotX, hotY, image) : HRESULT(); }
  // There is no result to make up, so with no inner device the call simply has no effect.
  void SetCursorPosition(int x, int y, DWORD flags) override { if (m_pInner) m_pInner->SetCursorPosition(x, y, flags); }
  // Direct3D answers with the previous visibility. With no inner device that is FALSE each time,
  // even after a call that showed the cursor.
  BOOL ShowCursor(BOOL show) override { return m_pInner ? m_pInner->ShowCursor(show) : BOOL(); }
  HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** out) override { return m_pInner ? m_pInner->CreateAdditionalSwapChain(parameters, out) : HRESULT(); }
  HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** out) override { return m_pInner ? m_pInner->GetSwapChain(index, out) : HRESULT(); }
  // Zero with no inner device, so a loop over the swap chains runs no round.
  UINT GetNumberOfSwapChains() override { return m_pInner ? m_pInner->GetNumberOfSwapChains() : UINT(); }
  // The structure is not const because Direct3D may write the values it chose into it. The
  // caller's own pointer is passed on, so those changes reach the caller.
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override { return m_pInner ? m_pInner->Reset(parameters) : HRESULT(); }
  // Null rectangles and a null window have their own meaning in Direct3D, the whole surface and
  // the default window, and are passed on as null.
  HRESULT Present(const RECT* source, const RECT* destination, HWND window, const RGNDATA* dirty) override { return m_pInner ? m_pInner->Present(source, destination, window, dirty) : HRESULT(); }
  // Direct3D adds a reference to the surface it returns, which the caller releases. An override
  // that hands out a surface of its own should keep to that rule.
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out) override { return m_pInner ? m_pInner->GetBackBuffer(swapChain, index, type, out) : HRESULT(); }
  HRESULT GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* out) override { return m_pInner ? m_pInner->GetRasterStatus(swapChain, out) : HRESULT(); }
  HRESULT SetDialogBoxMode(BOOL enable) override { return m_pInner ? m_pInner->SetDialogBoxMode(enable) : HRESULT(); }
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override { if (m_pInner) m_pInner->SetGammaRamp(swapChain, flags, ramp); }
  // The ramp is left as it was when there is no inner device, and with no return value the caller
  // cannot tell.
  void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override { if (m_pInner) m_pInner->GetGammaRamp(swapChain, ramp); }
  // A double with no inner device has to override the creation calls its test reaches and store an
  // object in *out; the plain answer claims success without making a texture.
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateTexture(width, height, levels, usage, format, pool, out, shared) : HRESULT(); }
  HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateVolumeTexture(width, height, depth, levels, usage, format, pool, out, shared) : HRESULT(); }
  HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateCubeTexture(edge, levels, usage, format, pool, out, shared) : HRESULT(); }
  // Length is in bytes, not vertices: 6 vertices of 20 bytes ask for 120.
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateVertexBuffer(length, usage, fvf, pool, out, shared) : HRESULT(); }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateIndexBuffer(length, usage, format, pool, out, shared) : HRESULT(); }
  HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples, DWORD quality, BOOL lockable, IDirect3DSurface9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateRenderTarget(width, height, format, samples, quality, lockable, out, shared) : HRESULT(); }
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples, DWORD quality, BOOL discard, IDirect3DSurface9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateDepthStencilSurface(width, height, format, samples, quality, discard, out, shared) : HRESULT(); }
  // A null source rectangle means the whole surface and a null point the top-left corner, so a
  // recording override has to check both before reading through them.
  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* target, const POINT* targetPoint) override { return m_pInner ? m_pInner->UpdateSurface(source, sourceRect, target, targetPoint) : HRESULT(); }
  HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* target) override { return m_pInner ? m_pInner->UpdateTexture(source, target) : HRESULT(); }
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* target) override { return m_pInner ? m_pInner->GetRenderTargetData(renderTarget, target) : HRESULT(); }
  HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* target) override { return m_pInner ? m_pInner->GetFrontBufferData(swapChain, target) : HRESULT(); }
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* target, const RECT* targetRect, DWORD filter) override { return m_pInner ? m_pInner->StretchRect(source, sourceRect, target, targetRect, filter) : HRESULT(); }
  HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR colour) override { return m_pInner ? m_pInner->ColorFill(surface, rect, colour) : HRESULT(); }
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9** out, HANDLE* shared) override { return m_pInner ? m_pInner->CreateOffscreenPlainSurface(width, height, format, pool, out, shared) : HRESULT(); }
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override { return m_pInner ? m_pInner->SetRenderTarget(index, surface) : HRESULT(); }
  // Does not report what SetRenderTarget was given before, as the double keeps no copy. With no
  // inner device a test that needs the pair to agree has to override both.
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** out) override { return m_pInner ? m_pInner->GetRenderTarget(index, out) : HRESULT(); }
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override { return m_pInner ? m_pInner->SetDepthStencilSurface(surface) : HRESULT(); }
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) override { return m_pInner ? m_pInner->GetDepthStencilSurface(out) : HRESULT(); }
  // Scenes are not tracked: with no inner device, a second BeginScene without an EndScene between
  // succeeds as well.
  HRESULT BeginScene() override { return m_pInner ? m_pInner->BeginScene() : HRESULT(); }
  HRESULT EndScene() override { return m_pInner ? m_pInner->EndScene() : HRESULT(); }
  // A count of 0 with null rects clears the whole viewport, so an override must not take 0 for
  // nothing to do.
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) override { return m_pInner ? m_pInner->Clear(count, rects, flags, colour, z, stencil) : HRESULT(); }
  // The matrix belongs to the caller and may be a local variable. An override that records it must
  // copy the 16 values, not keep the pointer.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override { return m_pInner ? m_pInner->SetTransform(type, matrix) : HRESULT(); }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* out) override { return m_pInner ? m_pInner->GetTransform(type, out) : HRESULT(); }
  // The product is formed inside the inner device and does not pass through SetTransform here. A
  // double that tracks matrices has to override both.
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override { return m_pInner ? m_pInner->MultiplyTransform(type, matrix) : HRESULT(); }
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override { return m_pInner ? m_pInner->SetViewport(viewport) : HRESULT(); }
  HRESULT GetViewport(D3DVIEWPORT9* out) override { return m_pInner ? m_pInner->GetViewport(out) : HRESULT(); }
  HRESULT SetMaterial(const D3DMATERIAL9* material) override { return m_pInner ? m_pInner->SetMaterial(material) : HRESULT(); }
  HRESULT GetMaterial(D3DMATERIAL9* out) override { return m_pInner ? m_pInner->GetMaterial(out) : HRESULT(); }
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override { return m_pInner ? m_pInner->SetLight(index, light) : HRESULT(); }
  HRESULT GetLight(DWORD index, D3DLIGHT9* out) override { return m_pInner ? m_pInner->GetLight(index, out) : HRESULT(); }
  HRESULT LightEnable(DWORD index, BOOL enable) override { return m_pInner ? m_pInner->LightEnable(index, enable) : HRESULT(); }
  HRESULT GetLightEnable(DWORD index, BOOL* out) override { return m_pInner ? m_pInner->GetLightEnable(index, out) : HRESULT(); }
  HRESULT SetClipPlane(DWORD index, const float* plane) override { return m_pInner ? m_pInner->SetClipPlane(index, plane) : HRESULT(); }
  HRESULT GetClipPlane(DWORD index, float* out) override { return m_pInner ? m_pInner->GetClipPlane(index, out) : HRESULT(); }
  // Every state travels as a DWORD; for float states, such as the fog start, it holds the bits of
  // the float and not a converted number.
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override { return m_pInner ? m_pInner->SetRenderState(state, value) : HRESULT(); }
  // Code that saves a state, changes it and puts it back will, with no inner device, put back the
  // value its variable started with.
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* out) override { return m_pInner ? m_pInner->GetRenderState(state, out) : HRESULT(); }
  HRESULT CreateStateBlock(DWORD type, IDirect3DStateBlock9** out) override { return m_pInner ? m_pInner->CreateStateBlock(type, out) : HRESULT(); }
  // Until EndStateBlock, Direct3D records the state calls in the block instead of applying them. A
  // double that follows state through the setters still sees those calls and has to allow for
  // that.
  HRESULT BeginStateBlock() override { return m_pInner ? m_pInner->BeginStateBlock() : HRESULT(); }
  HRESULT EndStateBlock(IDirect3DStateBlock9** out) override { return m_pInner ? m_pInner->EndStateBlock(out) : HRESULT(); }
  HRESULT SetClipStatus(const D3DCLIPSTATUS9* status) override { return m_pInner ? m_pInner->SetClipStatus(status) : HRESULT(); }
  HRESULT GetClipStatus(D3DCLIPSTATUS9* out) override { return m_pInner ? m_pInner->GetClipStatus(out) : HRESULT(); }
  // Adds a reference to the texture it returns, so each successful call that yields one needs a
  // Release.
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** out) override { return m_pInner ? m_pInner->GetTexture(stage, out) : HRESULT(); }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override { return m_pInner ? m_pInner->SetTexture(stage, texture) : HRESULT(); }
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* out) override { return m_pInner ? m_pInner->GetTextureStageState(stage, type, out) : HRESULT(); }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override { return m_pInner ? m_pInner->SetTextureStageState(stage, type, value) : HRESULT(); }
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* out) override { return m_pInner ? m_pInner->GetSamplerState(sampler, type, out) : HRESULT(); }
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override { return m_pInner ? m_pInner->SetSamplerState(sampler, type, value) : HRESULT(); }
  // With no inner device the draw setup counts as valid, but the number of passes stays unwritten.
  HRESULT ValidateDevice(DWORD* passes) override { return m_pInner ? m_pInner->ValidateDevice(passes) : HRESULT(); }
  HRESULT SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) override { return m_pInner ? m_pInner->SetPaletteEntries(palette, entries) : HRESULT(); }
  HRESULT GetPaletteEntries(UINT palette, PALETTEENTRY* out) override { return m_pInner ? m_pInner->GetPaletteEntries(palette, out) : HRESULT(); }
  HRESULT SetCurrentTexturePalette(UINT palette) override { return m_pInner ? m_pInner->SetCurrentTexturePalette(palette) : HRESULT(); }
  HRESULT GetCurrentTexturePalette(UINT* out) override { return m_pInner ? m_pInner->GetCurrentTexturePalette(out) : HRESULT(); }
  HRESULT SetScissorRect(const RECT* rect) override { return m_pInner ? m_pInner->SetScissorRect(rect) : HRESULT(); }
  HRESULT GetScissorRect(RECT* out) override { return m_pInner ? m_pInner->GetScissorRect(out) : HRESULT(); }
  HRESULT SetSoftwareVertexProcessing(BOOL software) override { return m_pInner ? m_pInner->SetSoftwareVertexProcessing(software) : HRESULT(); }
  // FALSE with no inner device, whatever SetSoftwareVertexProcessing was given.
  BOOL GetSoftwareVertexProcessing() override { return m_pInner ? m_pInner->GetSoftwareVertexProcessing() : BOOL(); }
  HRESULT SetNPatchMode(float segments) override { return m_pInner ? m_pInner->SetNPatchMode(segments) : HRESULT(); }
  // float() is 0.0f, which in Direct3D means that N-patches are off.
  float GetNPatchMode() override { return m_pInner ? m_pInner->GetNPatchMode() : float(); }
  // Count is in primitives: 2 in a triangle list draw 6 vertices, and 2 in a strip draw 4. An
  // override that adds up vertices has to convert by type.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) override { return m_pInner ? m_pInner->DrawPrimitive(type, startVertex, count) : HRESULT(); }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount, UINT startIndex, UINT count) override { return m_pInner ? m_pInner->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, count) : HRESULT(); }
  // The vertices are read from the caller's memory during the call, so a recorder must copy them.
  // Direct3D also clears stream 0 afterwards, a change that no SetStreamSource call announces.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override { return m_pInner ? m_pInner->DrawPrimitiveUP(type, count, data, stride) : HRESULT(); }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT count, const void* indices, D3DFORMAT format, const void* data, UINT stride) override { return m_pInner ? m_pInner->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, count, indices, format, data, stride) : HRESULT(); }
  HRESULT ProcessVertices(UINT source, UINT target, UINT count, IDirect3DVertexBuffer9* buffer, IDirect3DVertexDeclaration9* declaration, DWORD flags) override { return m_pInner ? m_pInner->ProcessVertices(source, target, count, buffer, declaration, flags) : HRESULT(); }
  // The array has no length argument; it ends with the D3DDECL_END element, and a recorder has to
  // walk up to that.
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out) override { return m_pInner ? m_pInner->CreateVertexDeclaration(elements, out) : HRESULT(); }
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override { return m_pInner ? m_pInner->SetVertexDeclaration(declaration) : HRESULT(); }
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** out) override { return m_pInner ? m_pInner->GetVertexDeclaration(out) : HRESULT(); }
  // Sets the vertex format by code, while SetVertexDeclaration sets it by object, and the later
  // call replaces the earlier. A double that wants to know the current format has to follow both.
  HRESULT SetFVF(DWORD fvf) override { return m_pInner ? m_pInner->SetFVF(fvf) : HRESULT(); }
  HRESULT GetFVF(DWORD* out) override { return m_pInner ? m_pInner->GetFVF(out) : HRESULT(); }
  // The byte code comes without a size; its end is marked by the end token within the stream.
  HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** out) override { return m_pInner ? m_pInner->CreateVertexShader(function, out) : HRESULT(); }
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override { return m_pInner ? m_pInner->SetVertexShader(shader) : HRESULT(); }
  HRESULT GetVertexShader(IDirect3DVertexShader9** out) override { return m_pInner ? m_pInner->GetVertexShader(out) : HRESULT(); }
  // Start and count are in registers of four floats: start 4 with count 2 writes c4 and c5 from 8
  // floats.
  HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override { return m_pInner ? m_pInner->SetVertexShaderConstantF(start, data, count) : HRESULT(); }
  HRESULT GetVertexShaderConstantF(UINT start, float* out, UINT count) override { return m_pInner ? m_pInner->GetVertexShaderConstantF(start, out, count) : HRESULT(); }
  // Integer registers hold four ints each, so count 2 reads 8 ints.
  HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override { return m_pInner ? m_pInner->SetVertexShaderConstantI(start, data, count) : HRESULT(); }
  HRESULT GetVertexShaderConstantI(UINT start, int* out, UINT count) override { return m_pInner ? m_pInner->GetVertexShaderConstantI(start, out, count) : HRESULT(); }
  // Boolean registers hold a single BOOL each, so count 2 reads 2 values, not 8.
  HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override { return m_pInner ? m_pInner->SetVertexShaderConstantB(start, data, count) : HRESULT(); }
  HRESULT GetVertexShaderConstantB(UINT start, BOOL* out, UINT count) override { return m_pInner ? m_pInner->GetVertexShaderConstantB(start, out, count) : HRESULT(); }
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override { return m_pInner ? m_pInner->SetStreamSource(stream, buffer, offset, stride) : HRESULT(); }
  // Has three outputs, the buffer, its offset and its stride; with no inner device none of them is
  // written.
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** out, UINT* offset, UINT* stride) override { return m_pInner ? m_pInner->GetStreamSource(stream, out, offset, stride) : HRESULT(); }
  HRESULT SetStreamSourceFreq(UINT stream, UINT divider) override { return m_pInner ? m_pInner->SetStreamSourceFreq(stream, divider) : HRESULT(); }
  HRESULT GetStreamSourceFreq(UINT stream, UINT* out) override { return m_pInner ? m_pInner->GetStreamSourceFreq(stream, out) : HRESULT(); }
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override { return m_pInner ? m_pInner->SetIndices(buffer) : HRESULT(); }
  HRESULT GetIndices(IDirect3DIndexBuffer9** out) override { return m_pInner ? m_pInner->GetIndices(out) : HRESULT(); }
  HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** out) override { return m_pInner ? m_pInner->CreatePixelShader(function, out) : HRESULT(); }
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override { return m_pInner ? m_pInner->SetPixelShader(shader) : HRESULT(); }
  HRESULT GetPixelShader(IDirect3DPixelShader9** out) override { return m_pInner ? m_pInner->GetPixelShader(out) : HRESULT(); }
  // Pixel shader constants are a separate set from the vertex shader's, so a recorder must not
  // keep both under the same register number.
  HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override { return m_pInner ? m_pInner->SetPixelShaderConstantF(start, data, count) : HRESULT(); }
  HRESULT GetPixelShaderConstantF(UINT start, float* out, UINT count) override { return m_pInner ? m_pInner->GetPixelShaderConstantF(start, out, count) : HRESULT(); }
  HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override { return m_pInner ? m_pInner->SetPixelShaderConstantI(start, data, count) : HRESULT(); }
  HRESULT GetPixelShaderConstantI(UINT start, int* out, UINT count) override { return m_pInner ? m_pInner->GetPixelShaderConstantI(start, out, count) : HRESULT(); }
  HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override { return m_pInner ? m_pInner->SetPixelShaderConstantB(start, data, count) : HRESULT(); }
  HRESULT GetPixelShaderConstantB(UINT start, BOOL* out, UINT count) override { return m_pInner ? m_pInner->GetPixelShaderConstantB(start, out, count) : HRESULT(); }
  HRESULT DrawRectPatch(UINT handle, const float* segments, const void* info) override { return m_pInner ? m_pInner->DrawRectPatch(handle, segments, info) : HRESULT(); }
  HRESULT DrawTriPatch(UINT handle, const float* segments, const void* info) override { return m_pInner ? m_pInner->DrawTriPatch(handle, segments, info) : HRESULT(); }
  HRESULT DeletePatch(UINT handle) override { return m_pInner ? m_pInner->DeletePatch(handle) : HRESULT(); }
  // Direct3D accepts a null out as the question whether the query type is supported. The 0 given
  // with no inner device therefore reads as yes for any type.
  HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** out) override { return m_pInner ? m_pInner->CreateQuery(type, out) : HRESULT(); }
  // clang-format on

 protected:
  // Borrowed, not owned, and null when the double works alone. Derived classes can change it, and
  // since each method tests it anew, the next call already goes to the new device.
  Windows::IDirect3DDevice9* m_pInner;
};
}  // namespace forwarding_device_detail

using forwarding_device_detail::CForwardingDevice;
