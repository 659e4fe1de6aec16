// The first drawn scene on a real window under the virtual display: static mesh types read from
// the sample definitions, their render blocks, the 3D pass of a set through a display window
// (state calls recorded on the way, pixels read back), the 2D trees, picking under the mouse and
// run-once animations.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsmatrixes.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/meshtype.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/renderblock.h"
#include "forwardingdevice.h"
#include "testdisplay.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxeffect/effect.h"
#include "platform/d3dxfile/d3dxframe.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
using namespace testdisplay;
// The recorded owner registers the effect under this spelling, and the mesh types must arrive at
// the same name to share it.
constexpr char const* kEffect = "gfx/FX/staticmesh.fx";

class CRecordingLogger : public CLogger
{
public:
  // Keeps the text and drops the other arguments, so the tests match on wording alone.
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  // Searches for a part of a line, so a caller can leave out the end of a message.
  bool Has(std::string const& part) const
  {
    for (std::string const& line : lines)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }
  std::vector<std::string> lines;
};

// Every state call on the way to the real device: render states in order, stage 0 textures,
// world matrices, and a count of all state calls and indexed draws.
class CRecordingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  // Recorded before forwarding, so the list shows what was asked for even if the device refuses
  // it.
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
  {
    ++calls;
    states.emplace_back(state, value);
    return m_pInner->SetRenderState(state, value);
  }
  // A null texture is kept in the list as well; a test that counts binds has to filter the unbinds
  // out.
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
  {
    ++calls;
    if (stage == 0)
      textures.push_back(texture);
    return m_pInner->SetTexture(stage, texture);
  }
  // The matrix is read here before it is passed on, so it must not be null. Element [3][0] holds
  // the x of the translation because vectors are rows.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override
  {
    ++calls;
    if (type == D3DTS_WORLD)
      worlds.push_back(matrix->m[3][0]);
    return m_pInner->SetTransform(type, matrix);
  }
  HRESULT SetSamplerState(DWORD s, D3DSAMPLERSTATETYPE t, DWORD v) override
  {
    ++calls;
    return m_pInner->SetSamplerState(s, t, v);
  }
  HRESULT SetTextureStageState(DWORD s, D3DTEXTURESTAGESTATETYPE t, DWORD v) override
  {
    ++calls;
    return m_pInner->SetTextureStageState(s, t, v);
  }
  HRESULT SetViewport(const D3DVIEWPORT9* v) override
  {
    ++calls;
    return m_pInner->SetViewport(v);
  }
  HRESULT LightEnable(DWORD i, BOOL e) override
  {
    ++calls;
    return m_pInner->LightEnable(i, e);
  }
  // Draws have a counter of their own and do not add to calls.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT count, UINT start,
                               UINT primitives) override
  {
    ++draws;
    return m_pInner->DrawIndexedPrimitive(type, base, minIndex, count, start, primitives);
  }
  // The value of the state's last call at or before position (the device's value before).
  std::vector<DWORD> ValuesOf(D3DRENDERSTATETYPE state) const
  {
    std::vector<DWORD> values;
    for (auto const& [s, v] : states)
      if (s == state)
        values.push_back(v);
    return values;
  }
  // Forgets the record only; the real device keeps the states it was given.
  void Clear()
  {
    calls = draws = 0;
    states.clear();
    textures.clear();
    worlds.clear();
  }
  int calls = 0, draws = 0;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
  std::vector<IDirect3DBaseTexture9*> textures;
  std::vector<float> worlds;  // x of each world matrix's translation
};

// The owner with the recording device swapped in for everything drawn through it.
class CRecordedGraphics : public CGraphics
{
public:
  CRecordedGraphics(HWND window, CGraphicsSettings& settings) : CGraphics(window, settings)
  {
    // The base constructor has made the device by now. The real one is remembered for pixel reads,
    // for building effects and for the destructor.
    m_pReal = m_pDevice;
    m_pRecorder = new CRecordingDevice(m_pDevice);
    // The effect is compiled on the real device first; the types then find it by name.
    m_EffectHandler.AddEffect(kEffect, kEffect, m_pDevice);
    // From here on everything that asks the owner for its device gets the recorder.
    m_pDevice = m_pRecorder;
  }
  // This body runs before the base destructor, so the base finds its own device again and not a
  // deleted recorder.
  ~CRecordedGraphics() override
  {
    m_pDevice = m_pReal;
    delete m_pRecorder;
  }
  CRecordingDevice& Recorder() { return *m_pRecorder; }
  IDirect3DDevice9* Real() const { return m_pReal; }
  CClock* Clock() const { return m_pClock; }

private:
  IDirect3DDevice9* m_pReal;
  CRecordingDevice* m_pRecorder;
};

// An effect that counts its Begin and End calls.
class CCountingEffect : public Halvik::ID3DXEffectImp
{
public:
  using Halvik::ID3DXEffectImp::ID3DXEffectImp;
  // Counts the call and then runs the real one, so the effect still draws as usual.
  HRESULT Begin(UINT* passes, DWORD flags) override
  {
    ++begins;
    return ID3DXEffectImp::Begin(passes, flags);
  }
  HRESULT End() override
  {
    ++ends;
    return ID3DXEffectImp::End();
  }
  HRESULT SetTechnique(D3DXHANDLE technique) override
  {
    // A handle is a C string here, and building a std::string from null is undefined, so null is
    // stored as an empty name. The last entry is the technique set most recently.
    techniques.push_back(technique != nullptr ? technique : "");
    return ID3DXEffectImp::SetTechnique(technique);
  }
  HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* value) override
  {
    // Later values replace earlier ones under the same name, so after a draw the map holds the
    // last value of each parameter. The value pointer is read without a null check.
    vectors[parameter != nullptr ? parameter : ""] = *value;
    return ID3DXEffectImp::SetVector(parameter, value);
  }
  int begins = 0, ends = 0;
  std::vector<std::string> techniques;
  std::map<std::string, D3DXVECTOR4> vectors;
};

// A 3D type of one render block drawn with a recording effect over the sample cube's mesh.
class CRecordedType : public C3dObjectType
{
public:
  // The mesh is borrowed from a loaded type, and the test keeps its own hold on the effect, which
  // it releases at the end.
  CRecordedType(ID3DXMesh* mesh, CCountingEffect* effect, CTextureHandler* textures)
  {
    D3DXMATERIAL material{};
    material.MatD3D.Diffuse = {1, 1, 1, 1};
    m_Blocks.Add(new CRenderBlock(nullptr, mesh, 1, material, textures, effect, 99, CString()));
  }
  // Frees the one block made in the constructor; the list itself stores bare pointers.
  ~CRecordedType() override { delete m_Blocks[0]; }
  void Write(CWriter&) override {}
  void InitForDevice(CGraphics&) override {}
  void DeInitForDevice(CGraphics&) override {}
  CArray<CRenderBlock*>* GetRenderBlocks() override { return &m_Blocks; }
  // The list is indexed by block number. If it holds 5 entries and the number is 7, it grows to 8
  // and the gap is filled with null, so readers must expect empty slots.
  void SetUsedRenderBlocks(CArray<CRenderBlock*>* list) override
  {
    int number = m_Blocks[0]->GetNr();
    if (list->GetSize() <= number)
      list->SetSize(number + 1, nullptr);
    (*list)[number] = m_Blocks[0];
  }

private:
  CArray<CRenderBlock*> m_Blocks;
};

// A 2D object that is hit when told and records its drawing.
class CFlat : public C2dObject
{
public:
  // The name identifies the object in the drawing log, and a null log turns recording off. Objects
  // start inactive and would be skipped by the 2D walk, hence the activation.
  CFlat(char const* name, std::vector<std::string>* drawn) : C2dObject(CVector2<unsigned short>(kWidth, kHeight)), m_Name(name), m_pDrawn(drawn)
  {
    Activate();
  }
  void Render(CGraphics*, IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short, IDirect3DTexture9*) override
  {
    if (m_pDrawn != nullptr)
      m_pDrawn->push_back(m_Name);
  }
  // Ignores the mouse position altogether: the flag decides, so tests can arrange hits without
  // laying out rectangles.
  float IntersectDistance(CVector2<float>, CMatrix4<float> const&, CVector3<float>, CVector3<float>&, bool) override
  {
    return hit ? 1.0f : 0.0f;
  }
  bool hit = false;

private:
  std::string m_Name;
  std::vector<std::string>* m_pDrawn;
};

// A 3D object at a fixed distance along any mouse ray, or a plain one without render blocks
// that records the depth test its Render meets; it can finish a run-once animation.
class CSolid : public C3dObject
{
public:
  // The default of -1 stands for a miss, the same answer the mesh types give when a ray passes by.
  explicit CSolid(float distance = -1.0f) : m_fDistance(distance) { Activate(); }
  float IntersectDistance(CVector2<float>, CMatrix4<float> const&, CVector3<float>, CVector3<float>&, bool) override
  {
    return m_fDistance;
  }
  // Asks the owner's device for the depth state while the object is being drawn, because the
  // renderer restores it afterwards and a later look would miss it.
  void Render(CGraphics* graphics, IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              IDirect3DTexture9*) override
  {
    graphics->GetDevice()->GetRenderState(D3DRS_ZENABLE, &depthDuringRender);
    ++renders;
  }
  bool IsRenderedWithoutZBuffer() const override { return withoutDepth; }
  // Keeps the times instead of animating, so the number of entries tells how often the object was
  // advanced.
  void SetTime(float time) override { times.push_back(time); }
  void PlayOnce(unsigned int) override { ++playOnce; }
  bool withoutDepth = false;
  // Starts at a value other than 0, so the test for a disabled depth test fails if Render did not
  // run.
  DWORD depthDuringRender = 99;
  int renders = 0, playOnce = 0;
  std::vector<float> times;

private:
  float m_fDistance;
};

class CObserver : public TCollisionObserver
{
public:
  // The log belongs to the test and has to exist for as long as the observer can be notified.
  CObserver(char const* name, std::vector<std::string>* log) : m_Name(name), m_pLog(log) {}
  // Adds its name to the shared log, which makes the order of notification visible across
  // observers.
  bool OnCollideWithMouseLine() override
  {
    m_pLog->push_back(m_Name);
    return true;
  }
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }

private:
  std::string m_Name;
  std::vector<std::string>* m_pLog;
};

} // namespace

// One device for the suite: made once on a software renderer, the sample types read into it.
class RenderOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sLogger = new CRecordingLogger();
    sWindow = OpenDisplay("render", "Render test", new CMSWIN_DX_System, sLogger);
    // Fatal on purpose: the graphics owner below cannot be built without a window.
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CRecordedGraphics(sWindow, *sSettings);
    // Both definition files are read before InitGraphics, so their types are already registered
    // when it runs.
    ReadFile(*sGraphics, "interface/core.gfx");
    ReadFile(*sGraphics, "interface/meshes.gfx");
    sGraphics->InitGraphics();
  }
  static void TearDownTestSuite()
  {
    // Taken down in the reverse order of the setup: the graphics owner was built on the settings
    // and the window, so it goes first.
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    CloseDisplay(sWindow);
  }
  void SetUp() override
  {
    graphics = sGraphics;
    // The device is shared by the suite, so calls left over from the previous test must not count
    // in this one.
    graphics->Recorder().Clear();
  }
  void TearDown() override
  {
    // Observers are locals of the test that attached them, so their registrations must not reach
    // the next test.
    graphics->Clear2dCollisionObservers();
    graphics->Clear3dCollisionObservers();
    // Deleting shortens the list, so the head is fetched anew on each pass until none is left.
    while (!graphics->GetDisplayWindows().IsEmpty())
      graphics->DeleteDisplayWindow(graphics->GetDisplayWindows().GetHeadData());
  }
  // The result of the cast is used at once, so the name must belong to a registered mesh type.
  CMeshType& Type(char const* name) { return *dynamic_cast<CMeshType*>(graphics->GetType(name)); }
  uint32_t PixelAt(int x, int y)
  {
    // Goes through the real device, because the recorder is not of this class and has no context
    // of its own.
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(graphics->Real());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    // OpenGL counts rows from the bottom, so the top row 0 of the screen is read at kHeight - 1.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Packs the bytes as ARGB: an opaque red pixel {255, 0, 0, 255} becomes 0xFFFF0000. The casts
    // come first because shifting a large byte by 24 would overflow a signed int.
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  // A window over the whole screen looking along +z from z = -10 at the origin.
  CDisplayWindow* Window(bool collides = true)
  {
    CDisplayWindow* window = graphics->CreateDisplayWindow(
      CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 0, -10), CVector3<float>(0, 0, 0),
      CVector3<float>(0, 1, 0), false, 0.8f, float(kWidth) / kHeight, 0.1f, 100.0f, collides);
    // Needed before use: mouse picking skips a window whose camera is inactive, and the view
    // matrix has to match the position given above.
    window->GetCamera().Activate();
    window->GetCamera().CalculateViewMatrix();
    return window;
  }
  // A cube of the type centred at (x, y, z): the model lies at x 9 to 11.
  CGraphicalObject* Cube(CGraphicsSet& set, char const* type, float x, float y = 0, float z = 0)
  {
    CGraphicalObject* cube = graphics->CreateVisible3dObj(type, set);
    // The 10 cancels the offset built into the model: for a cube at x = -2.5 the world translation
    // is -12.5.
    cube->SetWorldMatrix(0, 0, 0, CVector3<float>(x - 10, y, z));
    cube->Activate();
    return cube;
  }
  void Draw(CDisplayWindow* window, CGraphicsSet& set)
  {
    // Runs before drawing so that the absolute matrices reflect the positions the test has just
    // set.
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    graphics->BeginScene(false);
    // Starts from opaque black and the farthest depth, so a pixel that is not black afterwards was
    // drawn in this scene.
    graphics->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    graphics->Render(window, set, false);
    graphics->EndScene();
  }

  // Shared by the tests of the suite and filled once in SetUpTestSuite; the plain member below is
  // set anew for each test.
  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CRecordingLogger* sLogger = nullptr;
  static inline CRecordedGraphics* sGraphics = nullptr;
  CRecordedGraphics* graphics = nullptr;
};

TEST_F(RenderOnDisplay, SampleMeshTypesLoadTheirModelTexturesAndEffect)
{
  CTextureHandler& textures = graphics->GetTextureHandler();
  for (auto const& [name, colour] : {std::pair{"RedCube", "gfx/models/mesh_red_color.dds"},
                                     std::pair{"BlueCube", "gfx/models/mesh_blue_color.dds"}})
  {
    SCOPED_TRACE(name);
    CMeshType& type = Type(name);
    ASSERT_NE(type.GetMesh(), nullptr);
    // Written with "\" and no effect key: registered under the "/" spelling.
    EXPECT_EQ(type.GetEffectName().GetStdString(), kEffect);
    ASSERT_EQ(type.GetRenderBlocks()->GetSize(), 2);
    for (int i = 0; i < 2; ++i)
    {
      CRenderBlock* block = (*type.GetRenderBlocks())[i];
      // textureFile a and b over the material's own textures.
      EXPECT_EQ(block->GetTexture(0), textures.GetTextureNumber(colour));
      EXPECT_EQ(block->GetTexture(1), textures.GetTextureNumber("gfx/models/mesh_normal.dds"));
      EXPECT_NE(textures.GetTexture(block->GetTexture(0)), nullptr);
      // The same instance as the handler's, which means the type found the effect already
      // registered instead of compiling a second one.
      EXPECT_EQ(block->GetEffect(), graphics->GetEffectHandler().GetEffect(CString(kEffect)));
      EXPECT_NE(block->GetEffect(), nullptr);
      // Fatal, because the next line uses the number as an index.
      ASSERT_LT(block->GetNr(), graphics->GetRenderBlocks().GetSize());
      // A block's number is its position in the owner's list, and the two blocks of a type sit
      // next to each other there.
      EXPECT_EQ(graphics->GetRenderBlocks()[block->GetNr()], block);
    }
    EXPECT_EQ((*type.GetRenderBlocks())[1]->GetNr(), (*type.GetRenderBlocks())[0]->GetNr() + 1);
    // Handed out once only.
    CArray<CRenderBlock*> again;
    // The blocks were handed out when the type was registered; a second request has to leave the
    // list untouched or they would be entered twice.
    type.SetUsedRenderBlocks(&again);
    EXPECT_EQ(again.GetSize(), 0);
    // The bounds confirm that the model is not centred on its origin but on x = 10, which is why
    // Cube subtracts 10.
    EXPECT_FLOAT_EQ(type.GetBoundingMinBox().x, 9.0f);
    EXPECT_FLOAT_EQ(type.GetBoundingMaxBox().x, 11.0f);
  }
  // The material's texture and the normal map beside it, found in the model's folder, were
  // replaced by the type's own and given back.
  EXPECT_EQ(textures.GetTextureNumber("gfx/models/cube_color.dds"), -1);
  EXPECT_EQ(textures.GetTextureNumber("gfx/models/cube_normal.dds"), -1);
}

TEST_F(RenderOnDisplay, ATypeGivesBackExactlyTheTextureHoldsItTook)
{
  CTextureHandler& textures = graphics->GetTextureHandler();
  int normal = textures.GetTextureNumber("gfx/models/mesh_normal.dds");
  // The two sample cubes hold this texture as well, so the test compares against the starting
  // count instead of a fixed number.
  int held = textures.GetCount(normal);
  auto* type = new CMeshType(CString("gfx/models/cube_text.x"), CString(kEffect), nullptr, &graphics->GetEffectHandler());
  std::string text = "textureFile = \"gfx/models/mesh_normal.dds\"\n";
  ReadText(*type, text);
  // Registers and loads the type in one step: its blocks can be counted right after. The owner
  // takes it over and UnloadTypes disposes of it.
  graphics->Add3dType("HeldCube", type);
  // One hold for the type, however many blocks show the texture.
  ASSERT_EQ(type->GetRenderBlocks()->GetSize(), 2);
  EXPECT_EQ(textures.GetCount(normal), held + 1);
  CArray<CString> names;
  names.Add("HeldCube");
  graphics->UnloadTypes(names);
  EXPECT_EQ(textures.GetCount(normal), held);
  // The other types still hold the texture, so giving back one hold must not unload it.
  EXPECT_NE(textures.GetTexture(normal), nullptr);
}

TEST_F(RenderOnDisplay, CullingKeepsWhatTheCameraSeesAndDropsABoxBehindIt)
{
  CDisplayWindow* window = Window();
  CMeshType& type = Type("RedCube");
  struct
  {
    char const* what;
    CVector3<float> centre;
    bool visible;
  } const cases[] = {
    {"in front", {0, 0, 0}, true},
    {"cutting the left edge", {-6.0f, 0, 0}, true},
    {"far to the right", {30, 0, 0}, false},
    {"beyond the far plane", {0, 0, 95}, false},
    // The box lies wholly behind the eye while the sphere (radius 1.73) reaches the near plane.
    {"box behind the camera", {0, 0, -11.2f}, false},
  };
  for (auto const& c : cases)
  {
    SCOPED_TRACE(c.what);
    CMatrix4<float> world;
    // Moves the model's own centre at x = 10 on to the centre given in the table.
    world.SetTranslation(CVector3<float>(c.centre.x - 10, c.centre.y, c.centre.z));
    // The far case spans z 94 to 96 while the view ends at -10 + 100 = 90. In the last case the
    // box spans -12.2 to -10.2, behind the eye at -10, but its sphere reaches -9.47, so a sphere
    // test alone would keep it.
    EXPECT_EQ(type.IsInFrustum(world, window), c.visible);
  }
}

TEST_F(RenderOnDisplay, RaysAndNearestVertexHeightsAnswerFromTheMesh)
{
  CMeshType& cube = Type("RedCube");
  CVector3<float> hit;
  // The near face of the cube lies at z = -1, so a ray from z = -5 travels 4.
  EXPECT_NEAR(cube.LineIntersect(CVector3<float>(10, 0, -5), CVector3<float>(0, 0, 1), hit, false), 4.0f, 1e-4f);
  // At x = 0 the ray passes beside the model, which lies at x 9 to 11; a miss is -1 and not 0.
  EXPECT_FLOAT_EQ(cube.LineIntersect(CVector3<float>(0, 0, -5), CVector3<float>(0, 0, 1), hit, false), -1.0f);

  // Two vertices straight above one ground point: the one read later gives the height.
  std::filesystem::path file = std::filesystem::path(TEST_BINARY_DIR) / "render_tie.x";
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the type reads it.
  std::ofstream(file) << "xof 0303txt 0032\nMesh Tie {\n 3;\n 0;3;0;,\n 0;7;0;,\n 5;0;5;;\n 1;\n 3;0,1,2;;\n"
                         " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; } }\n}\n";
  CMeshType tie(CString(file.string()), CString(), nullptr, &graphics->GetEffectHandler());
  // This type is not registered with the owner, so the test has to load and unload it by itself.
  tie.InitForDevice(*graphics);
  ASSERT_NE(tie.GetMesh(), nullptr);
  // The vertices (0, 3, 0) and (0, 7, 0) are equally near on the ground, and the second one wins
  // the tie.
  EXPECT_FLOAT_EQ(tie.GetClosest(CVector2<float>(0, 0)), 7.0f);
  // The nearest vertex on the ground is (5, 0, 5), and its height is 0.
  EXPECT_FLOAT_EQ(tie.GetClosest(CVector2<float>(5, 4)), 0.0f);
  tie.DeInitForDevice(*graphics);
  EXPECT_EQ(tie.GetMesh(), nullptr);
  EXPECT_TRUE(tie.GetRenderBlocks()->IsEmpty());
}

TEST_F(RenderOnDisplay, AModelThatDoesNotLoadIsLoggedAndDrawsNothing)
{
  auto* missing =
    new CMeshType(CString("gfx/models/no_such_model.x"), CString(kEffect), nullptr, &graphics->GetEffectHandler());
  graphics->Add3dType("MissingCube", missing);
  // The search text has to match the logged wording letter for letter; what follows the bracket is
  // left open.
  EXPECT_TRUE(sLogger->Has("Error opeing file: gfx/models/no_such_model.x ["));
  EXPECT_EQ(missing->GetMesh(), nullptr);
  EXPECT_TRUE(missing->GetRenderBlocks()->IsEmpty());
  CVector3<float> hit;
  // A type without a mesh answers as a miss does, so callers need no case of their own for it.
  EXPECT_FLOAT_EQ(missing->LineIntersect(CVector3<float>(), CVector3<float>(0, 0, 1), hit, false), -1.0f);
  EXPECT_FLOAT_EQ(missing->GetClosest(CVector2<float>(0, 0)), -1.0f);

  CGraphicsSet set;
  // An instance can still be created from the failed type; it just has no block to draw.
  Cube(set, "MissingCube", 0);
  graphics->Recorder().Clear();
  Draw(Window(), set);
  EXPECT_EQ(graphics->Recorder().draws, 0);
  // The instance goes before its type is unloaded, because it points to that type.
  set.DeleteAndRemoveAll();
  CArray<CString> names;
  names.Add("MissingCube");
  graphics->UnloadTypes(names);
  EXPECT_EQ(graphics->GetType("MissingCube"), nullptr);
}

TEST_F(RenderOnDisplay, RenderBlockNamesNormalMapsAndFallsBackToAValidTechnique)
{
  struct
  {
    char const* texture;
    char const* normal;
  } const names[] = {
    {"unit_color.dds", "unit_normal.dds"},
    {"gfx/models/ship_color.tga", "gfx/models/ship_normal.tga"},
    {"ab_cd.dds", "normal.dds"},      // exactly 9 characters
    {"cube.dds", "cube.ddsnormal.dds"},  // under 9: whole in front
  };
  for (auto const& n : names)
    EXPECT_EQ(CRenderBlock::NormalMapName(n.texture).GetStdString(), n.normal) << n.texture;

  std::string text = "technique First { pass p0 { ZEnable = false; } }\n"
                     "technique Second { pass p0 { ZEnable = false; } }\n";
  // Built on the real device, since the cast would be wrong for the recorder.
  auto* effect = new CCountingEffect(static_cast<Halvik::IDirect3DDeviceImp*>(graphics->Real()), text.data(),
                                     text.size(), nullptr);
  D3DXMATERIAL material{};
  CGraphicsMatrixes matrixes;
  {
    CRenderBlock shared(nullptr, nullptr, 0, material, &graphics->GetTextureHandler(), effect, 1, CString());
    for (auto const& [asked, chosen] : {std::pair{"Second", "Second"}, std::pair{"NoSuchTechnique", "First"}})
    {
      // An unknown name must not leave the effect without a technique: "NoSuchTechnique" ends at
      // "First".
      shared.SetUpShader(graphics->GetDevice(), &graphics->GetTextureHandler(), matrixes, asked);
      // Fatal, because back() on an empty vector is undefined.
      ASSERT_FALSE(effect->techniques.empty());
      EXPECT_EQ(effect->techniques.back(), chosen) << asked;
    }
    shared.SetUpShader(graphics->GetDevice(), &graphics->GetTextureHandler(), matrixes);
    EXPECT_EQ(effect->techniques.back(), "First");
  }
  effect->Release();

  CRenderBlock* block = (*Type("RedCube").GetRenderBlocks())[0];

  // An opaque white tint never reaches the texture factor; a red one does and is reset.
  graphics->BeginScene(false);
  graphics->Recorder().Clear();
  // The default colour is opaque white, which would change nothing when multiplied in, so the
  // state call is saved.
  block->Render(graphics, graphics->GetDevice(), &graphics->GetTextureHandler(), matrixes, CColor(), true);
  EXPECT_TRUE(graphics->Recorder().ValuesOf(D3DRS_TEXTUREFACTOR).empty());
  EXPECT_EQ(graphics->Recorder().draws, 1);
  block->Render(graphics, graphics->GetDevice(), &graphics->GetTextureHandler(), matrixes, CColor(1, 0, 0, 1), true);
  std::vector<DWORD> factors = graphics->Recorder().ValuesOf(D3DRS_TEXTUREFACTOR);
  // At least two values are needed: the tint itself and the reset that keeps it from colouring
  // later blocks.
  ASSERT_GE(factors.size(), 2u);
  EXPECT_EQ(factors.front(), 0xFFFF0000u);
  graphics->EndScene();
}

TEST_F(RenderOnDisplay, AnEmptySetTouchesNoState)
{
  CGraphicsSet set;
  // The window is made after the recorder was cleared, so the zero below covers its creation as
  // well as the rendering.
  graphics->RenderToDisplayWindow(Window(), set);
  EXPECT_EQ(graphics->Recorder().calls, 0);
  EXPECT_EQ(graphics->GetCurrentDisplayWindow(), nullptr);
}

TEST_F(RenderOnDisplay, OpaqueBlocksAreBucketedByTextureAndLitByTheFirstLight)
{
  std::ifstream file("gfx/FX/staticmesh.fx");
  // Compiles the same source into a separate counting effect, so the parameters of a real draw can
  // be read back.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto* effect = new CCountingEffect(static_cast<Halvik::IDirect3DDeviceImp*>(graphics->Real()), text.data(),
                                     text.size(), nullptr);
  graphics->Add3dType("RecordedCube", new CRecordedType(Type("RedCube").GetMesh(), effect, &graphics->GetTextureHandler()));

  CDisplayWindow* window = Window();
  CGraphicsSet set;
  // The cubes sit left, right, above and below the centre, so the two pixels read at mid height
  // fall on the first two.
  Cube(set, "RedCube", -2.5f);
  Cube(set, "BlueCube", 2.5f);
  Cube(set, "RedCube", 0, 2.5f);
  Cube(set, "RecordedCube", 0, -2.5f);

  // Without a light: lighting and specular off, the light fields zero, the faces black.
  Draw(window, set);
  CRecordingDevice& r = graphics->Recorder();
  EXPECT_EQ(r.ValuesOf(D3DRS_LIGHTING).front(), 0u);
  EXPECT_EQ(r.ValuesOf(D3DRS_SPECULARENABLE).front(), 0u);
  EXPECT_EQ(effect->vectors["LightColor"], D3DXVECTOR4(0, 0, 0, 1));
  EXPECT_EQ(effect->vectors["LightDirection"], D3DXVECTOR4(0, 0, 0, 1));
  // Three sample cubes with two blocks each and one recorded cube with a single block make 7.
  EXPECT_EQ(r.draws, 7);
  // The mask drops the alpha byte, which says nothing about the lighting.
  EXPECT_EQ(PixelAt(kWidth / 2 - 45, kHeight / 2) & 0xFFFFFF, 0u);

  // One bind per texture, ascending, however many objects share it (the recorded cube has
  // none: its bucket binds nothing).
  std::vector<IDirect3DBaseTexture9*> bound;
  // Unbinding passes null through the same call, so those entries are left out of the count.
  for (IDirect3DBaseTexture9* t : r.textures)
    if (t != nullptr)
      bound.push_back(t);
  CTextureHandler& textures = graphics->GetTextureHandler();
  int red = textures.GetTextureNumber("gfx/models/mesh_red_color.dds");
  int blue = textures.GetTextureNumber("gfx/models/mesh_blue_color.dds");
  ASSERT_EQ(bound.size(), 2u);
  // Either texture may have been numbered first, so the expected order is taken from the numbers.
  EXPECT_EQ(bound[0], textures.GetTexture(std::min(red, blue)));
  EXPECT_EQ(bound[1], textures.GetTexture(std::max(red, blue)));

  // With the map's light: its colours reach the effect and the faces are lit.
  CLight* light = graphics->CreateLight("MapSetLight", set);
  ASSERT_NE(light, nullptr);
  light->Activate();
  // Drops the calls of the unlit draw; otherwise front() would still return its values.
  r.Clear();
  Draw(window, set);
  EXPECT_EQ(r.ValuesOf(D3DRS_LIGHTING).front(), 1u);
  EXPECT_EQ(effect->vectors["LightColor"], D3DXVECTOR4(1.0f, 0.95f, 0.85f, 1.0f));
  D3DXVECTOR4 d = effect->vectors["LightDirection"];
  // The effect is given a unit vector, and the negative y below means that the light shines
  // downwards.
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f, 1e-5f);
  EXPECT_LT(d.y, 0.0f);
  EXPECT_EQ(effect->vectors["LightAmbient"], D3DXVECTOR4(0.35f, 0.35f, 0.4f, 1.0f));
  uint32_t redPixel = PixelAt(kWidth / 2 - 45, kHeight / 2);
  uint32_t bluePixel = PixelAt(kWidth / 2 + 45, kHeight / 2);
  // The channels are compared with each other and with a low threshold, because the exact shade
  // depends on the lighting.
  EXPECT_GT((redPixel >> 16) & 0xFF, 60u) << std::hex << redPixel;
  EXPECT_GT((redPixel >> 16) & 0xFF, redPixel & 0xFF) << std::hex << redPixel;
  EXPECT_GT(bluePixel & 0xFF, (bluePixel >> 16) & 0xFF) << std::hex << bluePixel;
  EXPECT_EQ(PixelAt(5, 5) & 0xFFFFFF, 0u);
  // The lights are taken out first, then the objects go, then the type they used, and last the
  // test's hold on the effect.
  set.RemoveLights();
  set.DeleteAndRemoveAll();
  CArray<CString> names;
  names.Add("RecordedCube");
  graphics->UnloadTypes(names);
  effect->Release();
}

TEST_F(RenderOnDisplay, TransparentAndDepthlessObjectsFollowTheOpaqueInListOrder)
{
  CGraphicsSet set;
  CGraphicalObject* glassA = Cube(set, "RedCube", -3);
  CGraphicalObject* opaque = Cube(set, "BlueCube", 0);
  CGraphicalObject* overlay = Cube(set, "RedCube", 3);
  CGraphicalObject* glassB = Cube(set, "BlueCube", 1);
  glassA->SetTransparent(true);
  glassB->SetTransparent(true);
  // The same name with an argument is the setter; the version without one is the query that CSolid
  // overrides.
  overlay->IsRenderedWithoutZBuffer(true);
  CSolid* plain = new CSolid();
  plain->withoutDepth = true;
  set.Add3dObject(plain);
  // Done by hand in place of Draw, which would fill the visible list in the set's order and not in
  // the one tested here.
  set.MaintainConstraints();
  set.ClearVisibleList();
  // The overlay stands before glassB in this list but is still drawn after it: depthless cubes
  // wait until the transparent ones are done.
  for (CGraphicalObject* o : {glassA, opaque, static_cast<CGraphicalObject*>(plain), overlay, glassB})
    set.AddToVisibleList(o);
  graphics->BeginScene(false);
  graphics->Render(Window(), set, false);
  graphics->EndScene();

  // World x per block drawn (two blocks a cube), after the identity and the plain object.
  std::vector<float> const& worlds = graphics->Recorder().worlds;
  // Each cube shows up as its x minus 10, twice: the opaque one at -10, the glass ones at -13 and
  // -9 in list order, then the overlay at -7.
  std::vector<float> expected = {0, plain->GetAbsoluteMatrix().m[3][0], -10, -10, -13, -13, -9, -9, -7, -7};
  EXPECT_EQ(worlds, expected);
  // The plain object drew without depth and got the depth test back after its Render.
  EXPECT_EQ(plain->renders, 1);
  EXPECT_EQ(plain->depthDuringRender, 0u);
  // The first value switches the depth test off for the plain object. The second has to switch it
  // on again, or whatever is drawn next would ignore depth.
  std::vector<DWORD> depth = graphics->Recorder().ValuesOf(D3DRS_ZENABLE);
  ASSERT_GE(depth.size(), 2u);
  EXPECT_EQ(depth[0], 0u);
  EXPECT_NE(depth[1], 0u);
}

TEST_F(RenderOnDisplay, TheTwoDimensionalWalkSkipsInactiveNodesButNotTheirChildren)
{
  std::vector<std::string> drawn;
  CFlat parent("parent", &drawn), hidden("hidden", &drawn), child("child", &drawn), after("after", &drawn);
  hidden.Deactivate();
  // The hidden object would report a hit too, so its absence from the result shows that inactive
  // objects are not asked.
  parent.hit = hidden.hit = child.hit = true;
  graphics->AppendToOrigo(&parent);
  hidden.AttachTo(&parent);
  child.AttachTo(&hidden);
  graphics->AppendToOrigo(&after);
  graphics->Render2dObjectsToScreen(true);
  // The walk goes depth first: the child is drawn before the parent's next sibling, even though
  // the node between them is inactive.
  EXPECT_EQ(drawn, (std::vector<std::string>{"parent", "child", "after"}));
  std::vector<CGraphicalObject*> under;
  for (CList<CGraphicalObject*>::Iterator it = graphics->GetObjectsUnderMouse().GetHead(); it; ++it)
    under.push_back(*it);
  EXPECT_EQ(under, (std::vector<CGraphicalObject*>{&parent, &child}));
  // The origin's tree outlives this test, so the local objects have to leave it before they are
  // destroyed.
  for (CGraphicalObject* o : {static_cast<CGraphicalObject*>(&child), static_cast<CGraphicalObject*>(&hidden),
                              static_cast<CGraphicalObject*>(&parent), static_cast<CGraphicalObject*>(&after)})
    o->Detach();
}

TEST_F(RenderOnDisplay, ObjectsOfOneEffectAndTechniqueBeginItOnce)
{
  std::string text = "technique T { pass p0 { ZEnable = false; } }\n";
  auto* effect = new CCountingEffect(static_cast<Halvik::IDirect3DDeviceImp*>(graphics->Real()), text.data(),
                                     text.size(), nullptr);
  std::vector<std::string> drawn;
  CFlat a("a", &drawn), b("b", &drawn), c("c", &drawn), plain("plain", &drawn);
  for (CFlat* o : {&a, &b, &c})
  {
    // Effect and technique both have to match for neighbours to share one Begin, and the three
    // stand next to each other in the tree.
    o->SetEffect(effect);
    o->SetTechnique("T");
    graphics->AppendToOrigo(o);
  }
  graphics->AppendToOrigo(&plain);
  graphics->Recorder().Clear();
  graphics->Render2dObjectsToScreen(true);
  EXPECT_EQ(drawn.size(), 4u);
  // The effect stays open across a, b and c and is closed once, before or at the plain object, so
  // the calls remain paired.
  EXPECT_EQ(effect->begins, 1);
  EXPECT_EQ(effect->ends, 1);
  // Only the object without an effect sets its own world matrix.
  EXPECT_EQ(graphics->Recorder().worlds.size(), 1u);
  for (CFlat* o : {&a, &b, &c, &plain})
    o->Detach();
  effect->Release();
}

TEST_F(RenderOnDisplay, MovingToTheFrontAndBackReordersTheChildren)
{
  // Follows the child link and then the sibling links, which is also the order of drawing: the
  // last child is in front.
  auto order = [](CGraphicalObject& parent) {
    std::vector<CGraphicalObject*> children;
    for (CGraphicalObject* c = parent.GetChildLink(); c != nullptr; c = c->GetSiblingsLink())
      children.push_back(c);
    return children;
  };
  CFlat parent("p", nullptr), background("bg", nullptr), x("x", nullptr), y("y", nullptr), loose("loose", nullptr);
  for (CFlat* c : {&background, &x, &y})
    c->AttachTo(&parent);
  // Already last, so the order stays as it was; the move must not lose the object or link it
  // twice.
  graphics->Move2dObjectToFront(&y, &parent);
  EXPECT_EQ(order(parent), (std::vector<CGraphicalObject*>{&background, &x, &y}));
  // The back is the place right behind the first child: the background stays first and y goes in
  // before x.
  graphics->Move2dObjectToBack(&y, &parent);
  EXPECT_EQ(order(parent), (std::vector<CGraphicalObject*>{&background, &y, &x}));
  EXPECT_EQ(y.GetPreviousLink(), &background);
  EXPECT_EQ(x.GetPreviousLink(), &y);

  // A parent with one child or none keeps the object, as its first child.
  CFlat single("single", nullptr), only("only", nullptr);
  only.AttachTo(&single);
  // With a single child there is no background to keep, so the object goes in front of it in the
  // chain.
  graphics->Move2dObjectToBack(&loose, &single);
  EXPECT_EQ(order(single), (std::vector<CGraphicalObject*>{&loose, &only}));
  CFlat empty("empty", nullptr);
  // The move also takes the object out of its former parent, as the check on single confirms.
  graphics->Move2dObjectToBack(&loose, &empty);
  EXPECT_EQ(order(empty), (std::vector<CGraphicalObject*>{&loose}));
  EXPECT_EQ(order(single), (std::vector<CGraphicalObject*>{&only}));
  // A parent with a next sibling likewise.
  graphics->Move2dObjectToBack(&x, &background);
  EXPECT_EQ(order(background), (std::vector<CGraphicalObject*>{&x}));
  EXPECT_EQ(order(parent), (std::vector<CGraphicalObject*>{&background, &y}));
  // Emptied by hand so that no link is left between locals when they are destroyed.
  for (CFlat* o : {&x, &y, &background, &loose, &only})
    o->Detach();
}

TEST_F(RenderOnDisplay, MouseOverPicksTheNearestBeyondOneThenAbstractAndFrontMost2dRecords)
{
  std::vector<std::string> notified;
  CObserver far("far", &notified), near("near", &notified), close("close", &notified);
  // A distance of exactly 1 does not count as a 3D hit, so the closest object is passed over and
  // the one at 3 wins over the one at 5.
  CSolid at5(5), at3(3), at1(1.0f);
  graphics->Attach3dCollisionObserver(&at5, far);
  graphics->Attach3dCollisionObserver(&at3, near);
  graphics->Attach3dCollisionObserver(&at1, close);
  CDisplayWindow* window = graphics->CreateDisplayWindow(CRect<unsigned short>(10, 20, 100, 50), CVector3<float>(0, 0, -10),
                                                         CVector3<float>(), CVector3<float>(0, 1, 0), false, 0.8f,
                                                         2.0f, 0.1f, 100.0f, true);
  window->GetCamera().Activate();
  struct
  {
    CVector2<float> mouse;
    size_t records;
  } const cases[] = {
    {{10, 20}, 1}, {{110, 70}, 1}, {{111, 70}, 0}, {{50, 71}, 0}, {{9, 30}, 0},
  };
  for (auto const& c : cases)
  {
    CList<CCollisionObject*>& result = graphics->CheckMouseOver(c.mouse);
    ASSERT_EQ(size_t(result.GetSize()), c.records) << c.mouse.x << "," << c.mouse.y;
    // An empty result has no head to look at, so the object is checked only where a record is due.
    if (c.records == 1)
    {
      EXPECT_EQ(result.GetHeadData()->GetObjectA(), &at3);
    }
  }

  // A second window over the first: the best so far is appended again.
  CDisplayWindow* second = Window();
  CList<CCollisionObject*>& twice = graphics->CheckMouseOver(CVector2<float>(50, 40));
  ASSERT_EQ(twice.GetSize(), 2);
  // Both entries are the same record, so a reader of this list must not take its length for the
  // number of different objects.
  EXPECT_EQ(twice.GetHeadData(), twice.GetTailData());
  // A window whose camera is inactive is skipped.
  second->GetCamera().Deactivate();
  window->GetCamera().Deactivate();
  EXPECT_TRUE(graphics->CheckMouseOver(CVector2<float>(50, 40)).IsEmpty());
  window->GetCamera().Activate();

  // 2D records: front-most object first, a hidden observer's record passed over.
  graphics->Clear3dCollisionObservers();
  CFlat back("back", nullptr), front("front", nullptr);
  back.hit = front.hit = true;
  graphics->AppendToOrigo(&back);
  graphics->AppendToOrigo(&front);
  CObserver hiddenBack("hidden back", &notified), shownBack("shown back", &notified), shownFront("front", &notified);
  hiddenBack.SetShown(false);
  graphics->Attach2dCollisionObserver(&back, hiddenBack);
  graphics->Attach2dCollisionObserver(&back, shownBack);
  graphics->Attach2dCollisionObserver(&front, shownFront);
  graphics->CheckMouseOver(CVector2<float>(50, 40));
  // The walk collects the 2D objects under the mouse, so it has to come before the check whose
  // records are examined.
  graphics->Render2dObjectsToScreen(true);
  // Throws away the names logged by the earlier checks, leaving those of the next call.
  notified.clear();
  CList<CCollisionObject*>& flat = graphics->CheckMouseOver(CVector2<float>(50, 40));
  ASSERT_EQ(flat.GetSize(), 2);
  // The object appended last is drawn last and lies on top, so its record leads the list.
  EXPECT_EQ(flat.GetHeadData()->GetObjectA(), &front);
  EXPECT_EQ(&flat.GetTailData()->GetObserver(), &shownBack);
  // Notified from the last appended back to the first.
  EXPECT_EQ(notified, (std::vector<std::string>{"shown back", "front"}));
  back.Detach();
  front.Detach();
}

TEST_F(RenderOnDisplay, DeletionsWaitForTheNextCheckAndFinishedAnimationsGo)
{
  // Counts are compared with this start value because objects outside the test are alive as well.
  int alive = gfx_obj_count;
  std::vector<std::string> notified;
  CObserver observer("o", &notified);
  CFlat* doomed = new CFlat("doomed", nullptr);
  graphics->AppendToOrigo(doomed);
  graphics->Attach2dCollisionObserver(doomed, observer);
  // With the deferral the object is only switched off here; it stays in memory until the next
  // mouse check, so the pointer may still be read below.
  graphics->Delete2dObject(doomed, true);
  EXPECT_EQ(gfx_obj_count, alive + 1);
  EXPECT_FALSE(doomed->IsActive());
  // No display window at all: the deferred object still goes, the result stays empty.
  EXPECT_TRUE(graphics->CheckMouseOver(CVector2<float>(1, 1)).IsEmpty());
  EXPECT_EQ(gfx_obj_count, alive);
  EXPECT_EQ(graphics->GetOrigo().GetChildLink(), nullptr);

  CGraphicsSet set;  // its root is an object too
  // Taken again after the set was made, so that its root is part of the start value and the two
  // animations are not.
  alive = gfx_obj_count;
  CSolid* first = new CSolid();
  CSolid* second = new CSolid();
  set.Add3dObject(first);
  set.Add3dObject(second);
  // An observer is attached to the object that will finish first, so its deletion is also tried
  // with a registration in place.
  graphics->Attach3dCollisionObserver(first, observer);
  // Starts the object and enters it in the run-once list; the set is passed along because the
  // finished object has to leave it too.
  graphics->PlayOnce(first, set);
  graphics->PlayOnce(second, set);
  EXPECT_EQ(first->playOnce, 1);
  EXPECT_EQ(graphics->GetRunOnceCount(), 2);
  graphics->AdvanceRunOnceAnimations();
  EXPECT_EQ(first->times.size(), 1u);
  first->SetFinished(true);
  // Removes and deletes the first object, so its pointer is dead from here on, while the second is
  // advanced again in the same pass.
  graphics->AdvanceRunOnceAnimations();
  EXPECT_EQ(graphics->GetRunOnceCount(), 1);
  EXPECT_EQ(second->times.size(), 2u);
  EXPECT_EQ(gfx_obj_count, alive + 1);
  // The finished object has to leave the set as well, or the set would delete it a second time at
  // the end.
  EXPECT_EQ(set.Get3dObjects().size(), 1u);
  second->SetFinished(true);
  graphics->AdvanceRunOnceAnimations();
  EXPECT_EQ(graphics->GetRunOnceCount(), 0);
  EXPECT_EQ(gfx_obj_count, alive);
}
