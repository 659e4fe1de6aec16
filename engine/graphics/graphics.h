#pragma once
// CGraphics is the graphics device owner: the one object of the process through which the
// engine and the game draw (_pGraphics points at it from the end of its construction to its
// destruction). It owns the Direct3D object and device, the effect pool, the texture, effect
// and animation handlers, the registries of the type records read from the interface
// definition files (.gfx), the 2D trees, the display windows, the lights it makes and the
// list of device-loss listeners.
//
// Every idler that draws runs, each frame: MaintainConstraints on its set, IsDeviceOK,
// CheckDevice; only when that answers true the scene (BeginScene, ClearScene, the passes,
// EndScene, PresentScene); and AdvanceRunOnceAnimations in every case.
//
// The Direct3D layer never loses its device, but the owner still carries the whole protocol:
// a lost device is noticed by CheckDevice or PresentScene, and while the device asks for a
// reset every frame releases the default-pool resources (fonts, effects, types, listeners,
// surfaces), resets and recreates them; the first frame after a reset is not drawn.
//
// The bodies are kept one file per concern: graphicsdevice.cpp (device, frame, reset),
// graphicstypes.cpp (registries, factory, creation of objects from types), graphicsrender.cpp
// (the 3D pass of a set through a display window, the plain pass, the 2D trees),
// graphicspick.cpp (collision observers, mouse-over, deletion, run-once animations).

#include "engine/foundation/array.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/list.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/persistent.h"
#include "engine/frame/application.h"
#include "engine/graphics/animationhandler.h"
#include "engine/graphics/collisionobject.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9types.h"

namespace Windows {
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct ID3DXEffect;
struct ID3DXEffectPool;
}  // namespace Windows

namespace Halvik {
struct SDisplayMode;
}

class C2dLineObject;
class C2dObjectType;
class C2dPieChart;
class C3dObjectType;
class CBitmapFont;
class CCamera;
class CClock;
class CD3dFont;
class CDisplayWindow;
class CFont;
class CGraphicsSet;
class CGraphicsSettings;
class CLight;
class CLightType;
class CLinePrimitive;
class CLostDeviceInterface;
class CRenderBlock;
class CResolution;
class CSmallAvatar;
class CTriangleListPrimitive;
class CTriangleStripPrimitive;
namespace Windows {
struct D3DXMATRIX;
}

class CGraphics : public CFactory, public CPersistent, public TGraphicsDeviceState
{
public:
  // Creates Direct3D and the device on the window from the settings (after their probe) and
  // shows a black first frame. A device that cannot be created at all throws
  // CGraphicsDeviceError: nothing may go on with a null device.
  CGraphics(Windows::HWND window, CGraphicsSettings& settings);
  CGraphics(CGraphics const&) = delete;
  CGraphics& operator=(CGraphics const&) = delete;
  ~CGraphics() override;

  static CGraphics* _pGraphics;

  // The type factory of the .gfx definition keywords; a keyword whose class is not built
  // yet, like every unknown one, is reported unexpected and gives null. The game's graphics
  // class overrides it and falls back to this one.
  CPersistent* Create(CReader& reader, int token) override;
  using CFactory::Create;
  void Write(CWriter&) override {}
  // fonts, spriteTypes, objectTypes, lightTypes, bitmapfonts: a block of entries each.
  void ReadMember(CReader& reader, int token) override;

  // The device.
  CGraphicsSettings* GetSettings() { return m_pSettings; }
  CPoint<int> GetResolution() const { return m_Resolution; }
  bool IsDeviceOK() const override { return m_bDeviceOK; }
  CPoint<int> GetBackBufferSize() const override { return m_Resolution; }
  // Counts the back buffer's changes of size since the device was made: whoever placed
  // something by the resolution places it again when the count moved on.
  int GetScreenSizeVersion() const { return m_nScreenSizeVersion; }
  // True when the frame may be drawn; notices a lost device and resets it (see above).
  bool CheckDevice();
  bool HasResetOccured() const { return m_bResetOccured; }
  void SetResetOccured(bool occurred) { m_bResetOccured = occurred; }
  int GetFrameNumber() const { return m_nFrameNumber; }
  void AddLostDeviceInterface(CLostDeviceInterface* listener) { m_LostDeviceListeners.Add(listener); }
  void RemoveLostDeviceInterface(CLostDeviceInterface* listener);
  // Releases and takes again the back buffer and the depth-stencil surface.
  void OnLostDevice();
  void OnResetDevice();
  // Resets the device with new present parameters; a failure is logged and changes nothing.
  void SetResolution(CResolution const& resolution, int refreshRate, bool fullScreen);
  // The engine's default render, stage and material states.
  void ResetStates();
  void SetTFactor(unsigned int colour, bool modulate, bool textured, bool alphaOnly);
  void ResetTFactor();
  // A linear ramp of the gamma clamped to 0.1 .. 1.9.
  void SetGamma(float gamma);
  // The gamma last given to SetGamma, before the ramp's clamp (1 until then).
  float GetDisplayGamma() const { return m_fDisplayGamma; }
  static void BuildGammaRamp(float gamma, Windows::D3DGAMMARAMP& ramp);
  void SetFog(float start, float end)
  {
    m_fFogStart = start;
    m_fFogEnd = end;
  }
  bool IsCompressedTextureFormatOk(Windows::D3DFORMAT format) const;
  void SetWireframe(bool wireframe) { m_bWireframe = wireframe; }
  CString GetUsedVideoMemoryString() const;

  // The frame.
  void BeginScene(bool clear);
  void ClearScene();
  void ClearScenesZBuffer();
  void EndScene();
  // Counts the frame, then presents while the device is OK; a lost device is noted.
  void PresentScene();

  // Registries and the creation of objects from types (graphicstypes.cpp).
  CFont* GetFont(CString const& name) const;
  C2dObjectType* GetSpriteType(CString const& name) const { return m_2dTypes.Get(name); }
  C3dObjectType* GetType(CString const& name) const { return m_3dTypes.Get(name); }
  CLightType* GetLightType(CString const& name) const { return m_LightTypes.Get(name); }
  // Starts reading the model files of the meshes InitGraphics will prepare, on other threads,
  // so that the reads overlap what comes before it.
  void PrefetchModelFiles();
  // Prepares every type of load type 0 once, after all .gfx files are read.
  void InitGraphics();
  void InitLoadType(CObjectType::LOAD_TYPE loadType);
  void DeInitLoadType(CObjectType::LOAD_TYPE loadType);
  // Registers and prepares a 3D type made at run time.
  void Add3dType(CString const& name, C3dObjectType* type);
  // Releases and deletes the named 3D types; names not held are skipped.
  void UnloadTypes(CArray<CString> const& names);
  // Clears the entries of the type's blocks from the render block array before they go.
  void ForgetRenderBlocks(C3dObjectType* type);
  // An object of the named type; null, with the name logged, when no registry holds it.
  CGraphicalObject* CreateVisible2dObj(CString const& typeName, C2dObject* parent, bool alwaysInFront,
                                       CString& text);
  CGraphicalObject* CreateVisible3dObj(CString const& typeName, CGraphicsSet& set);
  // A text sprite of the named type, made on the fly (120 x 200) when no type has the name;
  // owned here, its text set, under the parent (null: the origo).
  CGraphicalObject* CreateTextSprite(CString const& typeName, CString const& text, CString const& font,
                                     CString const& background, unsigned short maxWidth, unsigned short maxHeight,
                                     CVector2<unsigned int> border, C2dObject* parent, FontFormatting format,
                                     bool fixed);
  CAssociativeArray<CString, CBitmapFont*> const& GetBitmapFonts() const { return m_BitmapFonts; }
  CGraphicalObject* CreateParticle(CString const& typeName, CGraphicsSet& set);
  // A unit figure of the named model types in the set, owned by the caller.
  CSmallAvatar* CreateSmallAvatar(CString const& name, CGraphicsSet& set, CGraphicsSet& secondSet);
  CLight* CreateLight(CString const& typeName);
  CLight* CreateLight(CString const& typeName, CGraphicsSet& set);
  // Deletes a light CreateLight made (a set holding it must have let it go); others are left.
  void DeleteLight(CLight* light);

  CAssociativeArray<CString, C2dObjectType*> const& Get2dTypes() const { return m_2dTypes; }
  CAssociativeArray<CString, C3dObjectType*> const& Get3dTypes() const { return m_3dTypes; }
  CAssociativeArray<CString, CLightType*> const& GetLightTypes() const { return m_LightTypes; }
  CList<CLight*> const& GetLights() const { return m_Lights; }

  // What the types and the passes use.
  Windows::IDirect3DDevice9* GetDevice() const { return m_pDevice; }
  CTextureHandler& GetTextureHandler() { return m_TextureHandler; }
  CEffectHandler& GetEffectHandler() { return m_EffectHandler; }
  CAnimationHandler& GetAnimationHandler() { return m_AnimationHandler; }
  Windows::ID3DXEffectPool* GetEffectPool() const { return m_pEffectPool; }
  CArray<CRenderBlock*>& GetRenderBlocks() { return m_RenderBlocks; }
  C2dObject& GetOrigo() { return m_Origo; }
  C2dObject& GetAlwaysInFront() { return m_AlwaysInFront; }
  CDisplayWindow* GetDefaultDisplayWindow() const { return m_pDefaultDisplayWindow; }
  Windows::D3DPRESENT_PARAMETERS const& GetPresentParameters() const { return m_PresentParameters; }
  Windows::IDirect3DSurface9* GetBackBufferSurface() const { return m_pBackBuffer; }
  Windows::IDirect3DSurface9* GetDepthStencilSurface() const { return m_pDepthStencil; }
  bool AreShadowsAvailable() const { return m_bShadowsAvailable; }
  float GetFogStart() const { return m_fFogStart; }
  float GetFogEnd() const { return m_fFogEnd; }

  // Display windows and drawing (graphicsrender.cpp). The idlers call Render,
  // Render2dObjectsToScreen and RenderAlwaysInFrontObjectsToScreen in that order between
  // BeginScene and EndScene; a true flag makes the call open and close the scene itself.
  CDisplayWindow* CreateDisplayWindow(CRect<unsigned short> rect, CVector3<float> const& position,
                                      CVector3<float> const& lookAt, CVector3<float> const& up, bool orthogonal,
                                      float fov, float aspect, float zNear, float zFar, bool collidesWith3dObjects);
  // A window not in the list is left alone.
  void DeleteDisplayWindow(CDisplayWindow* window);
  CList<CDisplayWindow*> const& GetDisplayWindows() const { return m_DisplayWindows; }
  CDisplayWindow* GetCurrentDisplayWindow() const { return m_pCurrentDisplayWindow; }
  // The set's visible objects through the window; measures the frame rate.
  void Render(CDisplayWindow* window, CGraphicsSet const& set, bool openScene);
  // Opaque blocks bucketed by texture, then the transparent and the no-depth objects in list
  // order. A set with nothing visible touches no state at all.
  void RenderToDisplayWindow(CDisplayWindow* window, CGraphicsSet const& set);
  // The set's plain geometry (shadow and map effects): no render state, no texture.
  void RenderSet(CGraphicsSet const& set, Windows::D3DXMATRIX const& view, Windows::D3DXMATRIX const& projection,
                 Windows::ID3DXEffect* effect, bool shadowPass);
  void Setup2dGraphics();
  // The origo's tree, rebuilding the list of objects under the mouse.
  void Render2dObjectsToScreen(bool openScene);
  // The always-in-front tree; its objects under the mouse are appended to the ordinary tree's.
  void RenderAlwaysInFrontObjectsToScreen(bool openScene);
  // The chain from first and its subtrees; inactive nodes are skipped, their children not.
  void Render2dTree(CMatrix4<float> const& parentMatrix, CGraphicalObject* first);
  // The 2D render list, consecutive objects of one effect and technique in one Begin/End.
  void Render2dList();
  void AppendToOrigo(C2dObject* object);
  void SetAllwaysToFront(C2dObject* object);
  // The object becomes the parent's (null: the origo's) last child, drawn in front.
  void Move2dObjectToFront(CGraphicalObject* object, C2dObject* parent);
  // The object becomes the parent's second child, behind all but the first (a window's
  // background); the first child when the parent has fewer than two children.
  void Move2dObjectToBack(CGraphicalObject* object, C2dObject* parent);
  float GetFramesPerSecond() const { return m_fFramesPerSecond; }
  CList<CGraphicalObject*> const& GetObjectsUnderMouse() const { return m_ObjectsUnderMouse; }
  CList<CGraphicalObject*> const& Get2dRenderList() const { return m_2dRenderList; }

  // Picking (graphicspick.cpp).
  void Attach2dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer);
  void Detach2dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer);
  void Attach3dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer);
  void Detach3dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer);
  void DetachAbstractCollisionObserver(TCollisionObserver& observer);
  void Clear2dCollisionObservers()
  {
    m_2dCollisions.RemoveAll();
    ++m_nCollisionVersion;
  }
  void Clear3dCollisionObservers()
  {
    m_3dCollisions.RemoveAll();
    ++m_nCollisionVersion;
  }
  // Changes whenever a collision record or the list of objects under the mouse changes: a
  // caller that keeps the last check's records knows when they may be stale.
  unsigned int GetCollisionVersion() const { return m_nCollisionVersion; }
  // The records under the mouse: per display window holding it the nearest 3D record so far
  // (beyond distance 1), then the abstract records, then the 2D records front-most first. The
  // deferred deletions happen first. Valid until the next check.
  CList<CCollisionObject*>& CheckMouseOver(CVector2<float> const& mouse);
  // The object's distance along the window's mouse ray; no test of rectangle, camera or
  // activity.
  float IntersectDistanceOfObject(CGraphicalObject* object, CVector2<float> const& mouse, CDisplayWindow* window);
  // Deactivates, unlinks, drops its 2D record and deletes it, now or at the next mouse check.
  void Delete2dObject(CGraphicalObject* object, bool deferred);
  void Delete3dObject(CGraphicalObject* object, CGraphicsSet& set);
  // Starts the object's run-once animation; the object is deleted after it finishes.
  void PlayOnce(CGraphicalObject* object, CGraphicsSet& set);
  void AdvanceRunOnceAnimations();
  int GetRunOnceCount() const { return m_RunOnceAnimations.GetSize(); }
  // The 2D objects made here and not yet deleted.
  int GetObjectCount() const { return m_2dObjects.GetSize(); }

  // Static geometry (graphicsprimitives.cpp), owned by the caller; null with a log line when
  // the arrays do not make one. The list's layout follows the names, colour and coordinates
  // (each vertex's array holds its first and second coordinate); the strip's follows the
  // coordinates and colours, and needs four positions and a coordinate or colour for each.
  CTriangleListPrimitive* AddTriangleList(CArray<CVector3<float>>& positions, CArray<CVector3<float>>& normals,
                                          CMatrix4<float> matrix, int colour, CString first, CString second,
                                          CArray<CArray<CVector2<float>>>* coordinates);
  CTriangleStripPrimitive* AddTriangleStrip(CArray<CVector3<float>>& positions, CArray<CVector2<float>>& coordinates,
                                            CMatrix4<float> matrix, CArray<int> colours);
  // Screen objects owned here, under the parent (null: the origo).
  C2dLineObject* Create2dLineObject(C2dObject* parent);
  C2dPieChart* Create2dPieChart(C2dObject* parent);
  // Drawn after the 2D list of the ordinary tree each frame; not owned.
  CArray<CLinePrimitive*>& GetLinePrimitives() { return m_LinePrimitives; }

  // Shadows (graphicsshadows.cpp). The map's pre-render pass draws the shadow map from the set's
  // first light; its render pass wraps the receivers in RenderShadowBegin and RenderShadowEnd.
  // Every pass does nothing unless the resources exist and the settings ask for shadows.
  // (Re)makes the render-target texture and the effect; they need pixel shader 2.0.
  void CreateShadowTextures();
  // Releases both; whether shadows are available is left as it is.
  void ReleaseShadowTextures();
  Windows::ID3DXEffect* GetShadowEffect() const { return m_pShadowEffect; }
  Windows::IDirect3DTexture9* GetShadowTexture() const { return m_pShadowTexture; }
  // The position is not used; the distance goes to the light's shadow matrices.
  void RenderShadowTexture(CDisplayWindow* window, CGraphicsSet const& set, CVector3<float> const& position,
                           float distance);
  // False, with no state touched, when there are no shadows.
  bool RenderShadowBegin(CCamera* camera, CLight* light);
  void RenderShadowEnd();

  static int _nRenderedObjects;    // 3D objects found in the frustum this frame
  static int _nRendered2dObjects;  // active 2D objects walked this frame

protected:
  // The release half of a reset: fonts, effects, shadows, 2D and 3D types, listeners, surfaces.
  void ReleaseForReset();
  // The recreate half after a successful reset of CheckDevice.
  void RecreateAfterReset();
  // Takes the size a reset gave the back buffer as the resolution; the 2D space and the
  // default display window follow, and the size version counts on.
  void FollowBackBuffer();
  // The size full screen takes for the wanted one: the nearest offered mode, or the screen's
  // own size when none is near (logged).
  CPoint<int> FullScreenSize(CPoint<int> wanted);
  static bool KnowsDesktop(Halvik::SDisplayMode& desktop);
public:
  // The sample count for the present parameters: the setting lowered while colour and depth
  // would leave under 60 MB of video memory, then to the highest supported count; 0 for none.
  static int ChooseMultisampleType(CGraphicsSettings const& settings, CPoint<int> resolution);

protected:
  void CreateTheDevice();
  // The desktop's size from the shell's display (the Win32 metrics answer 0).
  CPoint<int> DesktopSize() const;
  // The resolution as the screen size of 2D objects.
  CVector2<unsigned short> Screen2dSize() const;

  Windows::HWND m_hWindow;
  Windows::IDirect3DSurface9* m_pBackBuffer = nullptr;
  Windows::IDirect3DSurface9* m_pDepthStencil = nullptr;
  struct SAnimationStruct
  {
    CGraphicalObject* pObject;  // owned once it has finished
    CGraphicsSet* pSet;
    float fStartTime;           // seconds of the clock
    bool operator==(SAnimationStruct const& other) const { return pObject == other.pObject; }
  };
  // The 2D passes' viewport, transforms, texture, lighting, depth test and filtering; with the
  // flag blending and depth writes off too.
  void Set2dStates(bool blendAndDepthWrite);
  // The block of that number in the render block array; null when it has none.
  CRenderBlock* BlockByNumber(unsigned int number) const;
  // The mouse ray's direction in the window's view space.
  static CVector3<float> MouseRay(CDisplayWindow& window, CVector2<float> const& mouse);

  CList<CAbstractCollisionObject> m_AbstractCollisions;
  CList<C2dCollisionObject> m_2dCollisions;
  CList<C3dCollisionObject> m_3dCollisions;
  unsigned int m_nCollisionVersion = 0;  // see GetCollisionVersion
  CList<SAnimationStruct> m_RunOnceAnimations;
  CList<CGraphicalObject*> m_DeferredDeletions;  // 2D objects deleted at the next mouse check
  CList<CCollisionObject*> m_MouseCollisions;    // the last mouse check's result
  CVector2<float> m_MousePosition;
  CList<CGraphicalObject*> m_ObjectsUnderMouse;
  Windows::IDirect3D9* m_pD3D = nullptr;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  unsigned int m_nAdapter = 0;
  float m_fFramesPerSecond = 0.0f;
  CAssociativeArray<CString, CD3dFont*> m_Fonts;
  CAssociativeArray<CString, CBitmapFont*> m_BitmapFonts;
  CAssociativeArray<CString, C2dObjectType*> m_2dTypes;
  CAssociativeArray<CString, CLightType*> m_LightTypes;
  CArray<CGraphicalObject*> m_2dObjects;  // every 2D object made here; owned
  CList<CGraphicalObject*> m_2dRenderList;
  CArray<CLinePrimitive*> m_LinePrimitives;
  CList<CDisplayWindow*> m_DisplayWindows;  // owned
  CList<CLight*> m_Lights;                  // owned
  CTextureHandler m_TextureHandler;
  CAnimationHandler m_AnimationHandler;
  Windows::D3DCAPS9 m_Caps{};
  CPoint<int> m_Resolution;
  int m_nScreenSizeVersion = 0;
  bool m_bFullScreen;
  Windows::ID3DXEffectPool* m_pEffectPool = nullptr;
  C2dObject m_Origo;          // root of the ordinary 2D tree
  C2dObject m_AlwaysInFront;  // root of the 2D tree drawn last
  bool m_bWireframe = false;
  CGraphicsSettings* m_pSettings;  // not owned
  bool m_bShadowsAvailable = false;
  float m_fDisplayGamma = 1.0f;
  Windows::IDirect3DTexture9* m_pShadowTexture = nullptr;
  Windows::ID3DXEffect* m_pShadowEffect = nullptr;
  float m_fFogStart = 0.0f;
  float m_fFogEnd = 0.0f;
  CDisplayWindow* m_pDefaultDisplayWindow = nullptr;  // owned
  CDisplayWindow* m_pCurrentDisplayWindow = nullptr;
  int m_nFrameNumber = 0;  // PresentScene calls
  CArray<CLostDeviceInterface*> m_LostDeviceListeners;  // not owned
  bool m_bDeviceOK = true;
  Windows::D3DPRESENT_PARAMETERS m_PresentParameters{};
  bool m_bResetOccured = false;
  CAssociativeArray<CString, C3dObjectType*> m_3dTypes;
  CEffectHandler m_EffectHandler;
  CArray<CRenderBlock*> m_RenderBlocks;  // indexed by block number
  CClock* m_pClock = nullptr;            // owned
};

// Thrown by the construction when no device can be created; start-up turns it into a message
// and status 1.
class CGraphicsDeviceError
{
public:
  explicit CGraphicsDeviceError(CString const& message) : m_Message(message) {}
  CString const& GetMessage() const { return m_Message; }

private:
  CString m_Message;
};
