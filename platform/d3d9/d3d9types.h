/*
 * Gives a Direct3D 9 style device and its callers one shared vocabulary of numbers and records.
 * The enumeration names are plain DWORD aliases, so the compiler can't tell a blend factor from a
 * compare function, and a value put in the wrong argument still builds. Apart from four small
 * constexpr functions there is no behaviour here: callers fill some records and pass them in, the
 * device fills others and hands them back. Result codes travel the other way, with the sign
 * telling success from failure.
 */
#pragma once
// The Direct3D 9 value types, result codes and enumerations the engine draws with. Numbers
// are those the engine and its data files use; records keep the published field order so
// code written against them reads the same here. Everything lives in namespace Windows.
#include <cstdint>

#include "platform/d3dxmath/d3dxtypes.h"
#include "platform/win32/types.h"

namespace Windows {

using D3DCOLOR = DWORD;  // 0xAARRGGBB
using D3DFORMAT = DWORD;
using D3DRENDERSTATETYPE = DWORD;
using D3DTEXTURESTAGESTATETYPE = DWORD;
using D3DSAMPLERSTATETYPE = DWORD;
using D3DTRANSFORMSTATETYPE = DWORD;
using D3DPRIMITIVETYPE = DWORD;
using D3DRESOURCETYPE = DWORD;
using D3DDEVTYPE = DWORD;
using D3DPOOL = DWORD;
using D3DMULTISAMPLE_TYPE = DWORD;
using D3DSWAPEFFECT = DWORD;
using D3DBACKBUFFER_TYPE = DWORD;
using D3DLIGHTTYPE = DWORD;
using D3DQUERYTYPE = DWORD;
using REFIID = const void*;
using REFGUID = const void*;

// Sixteen bytes with no padding: 4 + 2 + 2 + 8. Reordering the fields would break any byte-wise
// comparison or copy of an identifier.
struct GUID {
  uint32_t Data1;
  uint16_t Data2, Data3;
  uint8_t Data4[8];
};

// Result codes.
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT S_OK = 0;
// A success code despite its name: it is 1, so SUCCEEDED answers true for it. Comparing a result
// with S_OK instead would treat it as a failure.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT kD3DFail = -2020;  // the layer's general failure (0xFFFFF81C)
// The cast to int32_t turns the set top bit into a sign, which makes the value negative. Left as
// an unsigned 0x80004005, it would not be below zero when compared directly, and the error would
// read as success.
constexpr HRESULT E_FAIL = int32_t(0x80004005);
constexpr HRESULT D3DERR_NOTAVAILABLE = int32_t(0x8876086A);
constexpr HRESULT D3DERR_INVALIDCALL = int32_t(0x8876086C);
constexpr HRESULT D3DERR_DEVICELOST = int32_t(0x88760868);
constexpr HRESULT D3DERR_NOTFOUND = int32_t(0x88760866);
// Both tests look at the sign alone, so they cover kD3DFail (-2020) as well as the 0x8876....
// codes, and they stay exact opposites for each value.
constexpr bool SUCCEEDED(HRESULT r) { return r >= 0; }
constexpr bool FAILED(HRESULT r) { return r < 0; }

// Packs four characters with the first in the lowest byte, so the code reads in order in
// little-endian memory. 'D','X','T','1' are 0x44, 0x58, 0x54, 0x31 and give 0x31545844. The
// uint8_t step keeps a negative char from spreading its sign over the upper bytes.
constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
  return DWORD(uint8_t(a)) | DWORD(uint8_t(b)) << 8 | DWORD(uint8_t(c)) << 16 |
         DWORD(uint8_t(d)) << 24;
}

// Formats.
constexpr D3DFORMAT D3DFMT_UNKNOWN = 0, D3DFMT_R8G8B8 = 20, D3DFMT_A8R8G8B8 = 21,
                    D3DFMT_X8R8G8B8 = 22, D3DFMT_R5G6B5 = 23, D3DFMT_X1R5G5B5 = 24,
                    D3DFMT_A1R5G5B5 = 25, D3DFMT_A4R4G4B4 = 26, D3DFMT_A8 = 28,
                    D3DFMT_L8 = 50, D3DFMT_D16 = 80, D3DFMT_D24S8 = 75, D3DFMT_D24X8 = 77,
                    D3DFMT_INDEX16 = 101, D3DFMT_INDEX32 = 102,
                    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
                    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
                    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5');

constexpr D3DRESOURCETYPE D3DRTYPE_SURFACE = 1, D3DRTYPE_VOLUME = 2, D3DRTYPE_TEXTURE = 3,
                          D3DRTYPE_VOLUMETEXTURE = 4, D3DRTYPE_CUBETEXTURE = 5,
                          D3DRTYPE_VERTEXBUFFER = 6, D3DRTYPE_INDEXBUFFER = 7;
constexpr D3DDEVTYPE D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3;
// DEFAULT is 0, so a zeroed description already names this pool.
constexpr D3DPOOL D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2,
                  D3DPOOL_SCRATCH = 3;

// Single bits, to be joined with | and tested with &. CreateTexture, for one, looks at the
// RENDERTARGET bit whatever else is set.
constexpr DWORD D3DUSAGE_RENDERTARGET = 1, D3DUSAGE_DEPTHSTENCIL = 2, D3DUSAGE_WRITEONLY = 8, D3DUSAGE_POINTS = 0x40,
                D3DUSAGE_DYNAMIC = 0x200, D3DUSAGE_AUTOGENMIPMAP = 0x400;
constexpr DWORD D3DLOCK_READONLY = 0x10, D3DLOCK_DISCARD = 0x2000, D3DLOCK_NOOVERWRITE = 0x1000;
// Bits as well: the value 3 clears colour and depth together and leaves the stencil alone.
constexpr DWORD D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4;
// Reset compares the interval with ONE and passes on just that yes or no, so DEFAULT and IMMEDIATE
// come out the same there.
constexpr DWORD D3DPRESENT_INTERVAL_DEFAULT = 0, D3DPRESENT_INTERVAL_ONE = 1,
                D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;
constexpr DWORD D3DADAPTER_DEFAULT = 0;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
                D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// Render states.
enum : DWORD {
  // The numbering has gaps, so each state carries its number explicitly. A new one needs its own
  // published number too, since counting on from its neighbour would name a different state.
  D3DRS_ZENABLE = 7, D3DRS_FILLMODE = 8, D3DRS_SHADEMODE = 9, D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15, D3DRS_LASTPIXEL = 16, D3DRS_SRCBLEND = 19, D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22, D3DRS_ZFUNC = 23, D3DRS_ALPHAREF = 24, D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26, D3DRS_ALPHABLENDENABLE = 27, D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29, D3DRS_FOGCOLOR = 34, D3DRS_FOGTABLEMODE = 35, D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37, D3DRS_FOGDENSITY = 38, D3DRS_RANGEFOGENABLE = 48, D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53, D3DRS_STENCILZFAIL = 54, D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56, D3DRS_STENCILREF = 57, D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59, D3DRS_TEXTUREFACTOR = 60, D3DRS_WRAP0 = 128, D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137, D3DRS_AMBIENT = 139, D3DRS_FOGVERTEXMODE = 140, D3DRS_COLORVERTEX = 141,
  D3DRS_LOCALVIEWER = 142, D3DRS_NORMALIZENORMALS = 143, D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SPECULARMATERIALSOURCE = 146, D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148, D3DRS_VERTEXBLEND = 151, D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_POINTSIZE = 154, D3DRS_POINTSIZE_MIN = 155, D3DRS_POINTSPRITEENABLE = 156,
  D3DRS_POINTSCALEENABLE = 157, D3DRS_POINTSCALE_A = 158, D3DRS_POINTSCALE_B = 159,
  D3DRS_POINTSCALE_C = 160, D3DRS_MULTISAMPLEANTIALIAS = 161, D3DRS_COLORWRITEENABLE = 168,
  D3DRS_BLENDOP = 171, D3DRS_SCISSORTESTENABLE = 174, D3DRS_DEPTHBIAS = 195,
};
enum : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
// Names the winding that is thrown away, not the one that is kept: D3DCULL_CCW drops triangles
// that appear counter-clockwise on screen.
enum : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum : DWORD {
  // Counts up from 1 to ALWAYS = 8, so the order is part of the values: inserting a name in the
  // middle would renumber those after it. Zero is not a comparison.
  D3DCMP_NEVER = 1, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL, D3DCMP_GREATER,
  D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS
};
enum : DWORD {
  // Runs from 1 to INVDESTCOLOR = 10 by position. Ordinary transparency pairs SRCALPHA (5) as
  // source with INVSRCALPHA (6) as destination.
  D3DBLEND_ZERO = 1, D3DBLEND_ONE, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA,
  D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR,
  D3DBLEND_INVDESTCOLOR
};
enum : DWORD {
  // INCRSAT and DECRSAT stop at the ends of the stencil range, while INCR and DECR wrap round: in
  // an 8-bit buffer 255 stays 255 with the first kind and becomes 0 with the second.
  D3DSTENCILOP_KEEP = 1, D3DSTENCILOP_ZERO, D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
  D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT, D3DSTENCILOP_INCR, D3DSTENCILOP_DECR
};
enum : DWORD { D3DFOG_NONE = 0, D3DFOG_EXP, D3DFOG_EXP2, D3DFOG_LINEAR };
enum : DWORD { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1, D3DMCS_COLOR2 };

// Texture-stage states and their values.
enum : DWORD {
  // The first six count from 1 to ALPHAARG2 = 6, then the numbering jumps, so the last two are
  // spelled out.
  D3DTSS_COLOROP = 1, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1,
  D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX = 11, D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
// The older stage numbering that keeps the sampler states.
enum : DWORD {
  // SetSamplerState translates the D3DSAMP_ numbers into these before it hands them to the stages.
  // The two sets overlap in meaning but not in number: the magnifying filter is 5 as a sampler
  // state and 16 here.
  kTSS_ADDRESSU = 13, kTSS_ADDRESSV = 14, kTSS_MAGFILTER = 16, kTSS_MINFILTER = 17,
  kTSS_MIPFILTER = 18, kTSS_MIPMAPLODBIAS = 19
};
enum : DWORD {
  // Positions 1 to 10. The device's SetSamplerState accepts six of them; ADDRESSW, BORDERCOLOR,
  // MAXMIPLEVEL and MAXANISOTROPY have no stage number to map to and are refused.
  D3DSAMP_ADDRESSU = 1, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW, D3DSAMP_BORDERCOLOR,
  D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER, D3DSAMP_MIPMAPLODBIAS,
  D3DSAMP_MAXMIPLEVEL, D3DSAMP_MAXANISOTROPY
};
enum : DWORD {
  // Sequential from 1 to BLENDTEXTUREALPHA = 13, after which DOTPRODUCT3 leaps to 24 and must keep
  // its explicit value.
  D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_MODULATE2X,
  D3DTOP_MODULATE4X, D3DTOP_ADD, D3DTOP_ADDSIGNED, D3DTOP_ADDSIGNED2X, D3DTOP_SUBTRACT,
  D3DTOP_ADDSMOOTH, D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_BLENDTEXTUREALPHA,
  D3DTOP_DOTPRODUCT3 = 24
};
enum : DWORD {
  // CURRENT stands for the result of the previous stage, which is what lets stages chain; in stage
  // 0 it means the diffuse colour.
  D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3,
  D3DTA_SPECULAR = 4
};
// These sit in the upper 16 bits of a D3DTSS_TEXCOORDINDEX value, leaving the lower half for a
// coordinate set number. 0x20001 therefore means camera-space position combined with index 1, so
// mask the two halves apart before comparing.
constexpr DWORD D3DTSS_TCI_PASSTHRU = 0, D3DTSS_TCI_CAMERASPACENORMAL = 0x10000,
                D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000,
                D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
                D3DTSS_TCI_SPHEREMAP = 0x40000;
enum : DWORD { D3DTEXF_NONE = 0, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC };
enum : DWORD {
  D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER
};

// Transforms.
constexpr D3DTRANSFORMSTATETYPE D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_TEXTURE0 = 16,
                                D3DTS_TEXTURE7 = 23, D3DTS_WORLD = 256;
// Adds the index to 256 with no range check: index 0 is D3DTS_WORLD itself and index 3 gives 259,
// the same as D3DTS_WORLD3.
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(UINT index) { return D3DTS_WORLD + index; }
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLD1 = 257, D3DTS_WORLD2 = 258, D3DTS_WORLD3 = 259;
// D3DRS_VERTEXBLEND's values.
constexpr DWORD D3DVBF_DISABLE = 0, D3DVBF_1WEIGHTS = 1, D3DVBF_2WEIGHTS = 2, D3DVBF_3WEIGHTS = 3,
                D3DVBF_TWEENING = 255, D3DVBF_0WEIGHTS = 256;

// Primitives.
enum : DWORD {
  // Numbered 1 to 6. The same vertices yield different counts by type: six make two triangles as a
  // list but four as a strip or a fan.
  D3DPT_POINTLIST = 1, D3DPT_LINELIST, D3DPT_LINESTRIP, D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
  D3DPT_TRIANGLEFAN
};

// Lights.
constexpr D3DLIGHTTYPE D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3;

// Floats in red, green, blue, alpha order, unlike the packed D3DCOLOR, which has alpha in its top
// byte.
struct D3DCOLORVALUE {
  float r, g, b, a;
};

struct D3DVECTOR {
  float x, y, z;
};

// Specular comes before Ambient here, whereas D3DMATERIAL9 has them the other way round. Brace
// initialisers can't be carried from one to the other, and the compiler won't object, as the types
// match.
struct D3DLIGHT9 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};

struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
  float Power;
};

struct D3DDISPLAYMODE {
  UINT Width, Height, RefreshRate;
  D3DFORMAT Format;
};

// Both input and output for Reset, which writes the format and size it settled on back into the
// caller's record. A zero format or, for a window, a zero size asks it to choose.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth, BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};

struct D3DDEVICE_CREATION_PARAMETERS {
  UINT AdapterOrdinal;
  D3DDEVTYPE DeviceType;
  HWND hFocusWindow;
  DWORD BehaviorFlags;
};

constexpr int MAX_DEVICE_IDENTIFIER_STRING = 512;

struct D3DADAPTER_IDENTIFIER9 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  char DeviceName[32];
  LARGE_INTEGER DriverVersion;
  DWORD VendorId, DeviceId, SubSysId, Revision;
  GUID DeviceIdentifier;
  DWORD WHQLLevel;
};

struct D3DVSHADERCAPS2_0 {
  DWORD Caps;
  INT DynamicFlowControlDepth, NumTemps, StaticFlowControlDepth;
};
struct D3DPSHADERCAPS2_0 {
  DWORD Caps;
  INT DynamicFlowControlDepth, NumTemps, StaticFlowControlDepth, NumInstructionSlots;
};

// Runs of DWORDs are broken by floats in fixed places. Moving a member to sit with its kind would
// shift the offset of those after it.
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps, Caps2, Caps3, PresentationIntervals, CursorCaps, DevCaps, PrimitiveMiscCaps,
      RasterCaps, ZCmpCaps, SrcBlendCaps, DestBlendCaps, AlphaCmpCaps, ShadeCaps, TextureCaps,
      TextureFilterCaps, CubeTextureFilterCaps, VolumeTextureFilterCaps, TextureAddressCaps,
      VolumeTextureAddressCaps, LineCaps, MaxTextureWidth, MaxTextureHeight, MaxVolumeExtent,
      MaxTextureRepeat, MaxTextureAspectRatio, MaxAnisotropy;
  float MaxVertexW, GuardBandLeft, GuardBandTop, GuardBandRight, GuardBandBottom, ExtentsAdjust;
  DWORD StencilCaps, FVFCaps, TextureOpCaps, MaxTextureBlendStages, MaxSimultaneousTextures,
      VertexProcessingCaps, MaxActiveLights, MaxUserClipPlanes, MaxVertexBlendMatrices,
      MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  DWORD MaxPrimitiveCount, MaxVertexIndex, MaxStreams, MaxStreamStride, VertexShaderVersion,
      MaxVertexShaderConst, PixelShaderVersion;
  float PixelShader1xMaxValue;
  DWORD DevCaps2;
  float MaxNpatchTessellationLevel;
  DWORD Reserved5;
  UINT MasterAdapterOrdinal, AdapterOrdinalInGroup, NumberOfAdaptersInGroup;
  DWORD DeclTypes, NumSimultaneousRTs, StretchRectFilterCaps;
  D3DVSHADERCAPS2_0 VS20Caps;
  D3DPSHADERCAPS2_0 PS20Caps;
  DWORD VertexTextureFilterCaps, MaxVShaderInstructionsExecuted, MaxPShaderInstructionsExecuted,
      MaxVertexShader30InstructionSlots, MaxPixelShader30InstructionSlots;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  UINT Width, Height;
};

// Pitch is the distance in bytes between row starts and may exceed the width times the pixel size.
// Pixel (x, y) of a 4-byte format lies at pBits + y * Pitch + 4 * x.
struct D3DLOCKED_RECT {
  INT Pitch;
  void* pBits;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
};

// Eight bytes per element. CreateVertexDeclaration takes a bare pointer with no count, so the list
// has to mark its own end; by Direct3D's convention that is an element with Stream 0xFF.
struct D3DVERTEXELEMENT9 {
  WORD Stream, Offset;
  BYTE Type, Method, Usage, UsageIndex;
};

// Full 16-bit levels. The neutral ramp holds i * 257 at entry i, which maps 255 to exactly 65535.
struct D3DGAMMARAMP {
  WORD red[256], green[256], blue[256];
};

struct D3DRASTER_STATUS {
  BOOL InVBlank;
  UINT ScanLine;
};

struct D3DCLIPSTATUS9 {
  DWORD ClipUnion, ClipIntersection;
};

struct D3DRECT {
  LONG x1, y1, x2, y2;
};

struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

// Left incomplete because it is used through a pointer alone: Present accepts one and ignores it.
struct RGNDATA;

}  // namespace Windows
