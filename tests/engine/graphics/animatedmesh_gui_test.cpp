// The hierarchy allocator's mesh containers and the skinned type's drawing and ray test on a
// real device under the virtual display: containers made by direct calls over a mesh built in
// memory, their textures found beside the model (a long folder too), the normal map handed to
// the effect, the text texture's size; the text material drawn with the text texture also when
// the type has an effect; rays cast at a quad; skinned models loaded from their files, the arm
// bent by its second bone in software and the containers whose bones cannot be placed drawn
// unskinned.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/allocatehierarchy.h"
#include "engine/graphics/animatedmeshtype.h"
#include "engine/graphics/animatedobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "forwardingdevice.h"
#include "tests/engine/foundation/capturelogger.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "platform/d3dxfile/framehierarchy.h"
#include "platform/d3dxmesh/skininfo.h"
#include "tools/modelgen/modelwriter.h"

namespace
{
using namespace Windows;
namespace fs = std::filesystem;
constexpr int kWidth = 320, kHeight = 240;
constexpr char const* kEffect = "gfx/FX/staticmesh.fx";

// Windowed, at the size of the test window and without multisampling.
class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// Stage 0's textures on the way to the real device (the mesh draws on its own device).
class CRecordingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  // Other stages are passed on without being noted. A null texture on stage 0 is recorded as well,
  // so an unbinding call would count as an entry.
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
  {
    if (stage == 0)
      textures.push_back(texture);
    return m_pInner->SetTexture(stage, texture);
  }
  std::vector<IDirect3DBaseTexture9*> textures;
};

// A 4 x 2 uncompressed 32-bit TGA.
void WriteTga(fs::path const& path)
{
  // The width of 4 and height of 2 are what GetTextWidth and GetTextHeight must report for this
  // file.
  unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 32, 8};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<char const*>(header), sizeof header);
  for (int i = 0; i < 8; ++i)
    out.write("\x40\x80\xC0\xFF", 4);
}

// A quad in the plane z = 0 over x and y from -1 to 1, with texture coordinates.
ID3DXMesh* Quad(IDirect3DDevice9* device)
{
  // The caller receives the reference and has to release it.
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(2, 4, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_TEX1, device, &mesh), 0);
  struct
  {
    // Five floats, matching the position and the one pair of texture coordinates in the format
    // above, so the array can be copied into the buffer as it is.
    float x, y, z, u, v;
  } const vertices[4] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}};
  void* p = nullptr;
  mesh->LockVertexBuffer(0, &p);
  std::memcpy(p, vertices, sizeof vertices);
  mesh->UnlockVertexBuffer();
  uint16_t const indices[6] = {0, 1, 2, 0, 2, 3};
  mesh->LockIndexBuffer(0, &p);
  std::memcpy(p, indices, sizeof indices);
  mesh->UnlockIndexBuffer();
  return mesh;
}

// The text holds the members of a type's block and its closing brace but no opening one, because
// Read starts inside the block.
void ReadType(CObjectType& type, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  type.Read(reader);
}
} // namespace

// The window, the device and the effect are made once and shared by the tests of the suite. Types
// and allocators are made per test, but textures loaded through the shared handler can outlast a
// test.
class AnimatedMeshOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-animatedmesh.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    // The model, texture and effect paths in these tests are relative to the data folder.
    fs::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    sWindow = CreateWindowExA(0, "test", "Animated mesh test", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              nullptr, nullptr);
    CD3dGraphicsProbe probe;
    // The probe is a local object, so it is installed just for Init and taken out again before
    // this function returns; otherwise the settings would keep a dangling pointer.
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CTestSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
    sGraphics = new CGraphics(sWindow, *sSettings);
    // Added under its own path as the name, which is how Effect() finds it again.
    sGraphics->GetEffectHandler().AddEffect(kEffect, kEffect, sGraphics->GetDevice());
    // The folder beside the model, under a name that makes the paths longer than 255.
    sFolder = fs::path(TEST_BINARY_DIR) / "animatedmesh";
    // Six levels of 48 equal letters, "aaa..." to "fff...", add 6 * 49 = 294 characters with their
    // separators, so the limit is passed however short the build folder's path is.
    for (int i = 0; i < 6; ++i)
      sFolder /= std::string(48, char('a' + i));
    fs::create_directories(sFolder);
    // The two names belong together: a material naming foo_color.dds leads the allocator to
    // foo_normal.dds in the same folder.
    fs::copy_file(PROJECT_SOURCE_DIR "/data/gfx/models/mesh_red_color.dds", sFolder / "foo_color.dds",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(PROJECT_SOURCE_DIR "/data/gfx/models/mesh_normal.dds", sFolder / "foo_normal.dds",
                  fs::copy_options::overwrite_existing);
    WriteTga(sFolder / "text.tga");
  }
  static void TearDownTestSuite()
  {
    // The graphics object was built from the window and the settings, so it goes before either of
    // them.
    delete sGraphics;
    delete sSettings;
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A function-local static, so the backend whose address was installed stays valid for the rest
    // of the program. It is given an empty event callback.
    static Halvik::CSdlWindowBackend backend{std::function<void(SDL_Event const&)>()};
    return backend;
  }
  ID3DXEffect* Effect() { return sGraphics->GetEffectHandler().GetEffect(CString(kEffect)); }
  CTextureHandler& Textures() { return sGraphics->GetTextureHandler(); }
  // A container over a fresh quad with one material per texture name (null: no name).
  D3DXMESHCONTAINER_DERIVED* Container(CAllocateHierarchy& allocator, std::vector<char const*> names)
  {
    ID3DXMesh* mesh = Quad(sGraphics->GetDevice());
    D3DXMESHDATA data{D3DXMESHTYPE_MESH, mesh};
    std::vector<D3DXMATERIAL> materials(names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
      materials[i].MatD3D.Diffuse = {1, 1, 1, 1};
      // The structure wants a writable pointer, but the names are string literals, so nothing may
      // write through it.
      materials[i].pTextureFilename = const_cast<char*>(names[i]);
    }
    // Three entries a face, with 0xFFFFFFFF for an edge without a neighbour. The entry at index 3,
    // the first of the second face, is the one checked later to see that the table was copied for
    // both faces.
    DWORD adjacency[6] = {1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF};
    D3DXMESHCONTAINER* out = nullptr;
    EXPECT_EQ(allocator.CreateMeshContainer("quad", &data, materials.data(), nullptr, DWORD(names.size()), adjacency,
                                            nullptr, &out),
              0);
    // Gives back the reference from Quad. The container has to hold its own, since the tests go on
    // using its mesh.
    mesh->Release();
    return static_cast<D3DXMESHCONTAINER_DERIVED*>(out);
  }
  CString Folder() const { return CString(sFolder.string() + "/"); }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CGraphics* sGraphics = nullptr;
  static inline fs::path sFolder;
};

TEST_F(AnimatedMeshOnDisplay, ContainersFindTheirTexturesBesideTheModelAndHandTheNormalMapToTheEffect)
{
  // Keeps the test meaningful: with a shorter folder the long path would not be exercised.
  ASSERT_GT(Folder().GetStdString().size(), 255u);
  ASSERT_NE(Effect(), nullptr);
  CAllocateHierarchy allocator(sSettings, Effect(), &Textures());
  allocator.SetTextureFolder(Folder());
  // One material for each outcome: a file that exists, a file that does not, and no name at all.
  D3DXMESHCONTAINER_DERIVED* c = Container(allocator, {"foo_color.dds", "missing.dds", nullptr});
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->Name, "quad");
  EXPECT_EQ(c->NumMaterials, 3u);
  EXPECT_EQ(c->pAdjacency[3], 0u) << "three values a face copied";
  std::string color = Folder().GetStdString() + "foo_color.dds";
  std::string normal = Folder().GetStdString() + "foo_normal.dds";
  ASSERT_NE(c->pMaterials[0].pTextureFilename, nullptr);
  EXPECT_EQ(std::string(c->pMaterials[0].pTextureFilename), color) << "the whole long path";
  EXPECT_NE(c->ppTextures[0], nullptr);
  // The container must hold the very texture that the handler keeps under the full path, not a
  // second copy.
  EXPECT_EQ(c->ppTextures[0], Textures().GetTexture(CString(color)));
  EXPECT_EQ(c->pMaterials[1].pTextureFilename, nullptr) << "a file that is not there";
  EXPECT_EQ(c->ppTextures[1], nullptr);
  EXPECT_EQ(c->pMaterials[2].pTextureFilename, nullptr) << "no name: the folder itself is not loaded";
  EXPECT_EQ(c->ppTextures[2], nullptr);
  // An absent name joined to the folder would give the folder's own path; -1 says that nothing was
  // registered under it.
  EXPECT_EQ(Textures().GetTextureNumber(Folder()), -1);
  EXPECT_EQ(c->pMaterials[0].MatD3D.Diffuse.r, 1.0f);
  ASSERT_GE(allocator.GetLastNormalMapId(), 0);
  EXPECT_NE(Textures().GetTexture(CString(normal)), nullptr);
  EXPECT_EQ(allocator.GetLastNormalMapId(), Textures().GetTextureNumber(CString(normal)))
    << "the normal map beside the colour map, for the effect's tex1";
  EXPECT_EQ(allocator.GetLastTextureId(), Textures().GetTextureNumber(CString(color)));
  EXPECT_EQ(allocator.DestroyMeshContainer(c), 0);

  // An allocator without an effect, given the text texture alone: it reports that texture's 4 x 2
  // size, and no normal map id is set.
  CAllocateHierarchy plain(sSettings, nullptr, &Textures());
  plain.SetTextureFolder(Folder());
  D3DXMESHCONTAINER_DERIVED* text = Container(plain, {"text.tga"});
  EXPECT_EQ(plain.GetTextWidth(), 4);
  EXPECT_EQ(plain.GetTextHeight(), 2);
  EXPECT_EQ(plain.GetLastNormalMapId(), -1);
  plain.DestroyMeshContainer(text);
}

TEST_F(AnimatedMeshOnDisplay, TheTextMaterialDrawsTheTextTextureAlsoWithAnEffect)
{
  for (bool withEffect : {false, true})
  {
    SCOPED_TRACE(withEffect ? "with effect" : "without effect");
    CAnimatedMeshType type(sGraphics, &sGraphics->GetEffectHandler(), &Textures(), &sGraphics->GetAnimationHandler());
    ReadType(type, std::string("xFile = \"gfx/models/frametree_binary.x\"\n") +
                     (withEffect ? std::string("effect = \"") + kEffect + "\"\n" : "") + "}\n");
    type.InitForDevice(*sGraphics);
    ASSERT_NE(type.GetRoot(), nullptr);
    // The container is built with a null effect in both rounds, so it is the type's own effect
    // line that makes the difference.
    CAllocateHierarchy allocator(sSettings, nullptr, &Textures());
    allocator.SetTextureFolder(Folder());
    type.GetRoot()->pMeshContainer = Container(allocator, {"text.tga", "foo_color.dds"});

    std::unique_ptr<C3DAnimatedObject> object(static_cast<C3DAnimatedObject*>(type.Instantiate()));
    ASSERT_TRUE(object->SetTexture("gfx/models/tint_3.dds"));
    IDirect3DTexture9* shown = object->GetTextTexture();
    ASSERT_NE(shown, nullptr);
    // Render works on the type, which several objects can share, so the object's texture has to be
    // handed over before drawing.
    object->ConfigureType();
    EXPECT_EQ(type.GetTextTexture(), shown) << "handed over without a controller";
    // Wraps the real device, so drawing works as usual while the textures set through the wrapper
    // are noted.
    CRecordingDevice device(sGraphics->GetDevice());
    type.Render(sGraphics, &device, CMatrix4<float>(), 0.0f, 0, nullptr);
    ASSERT_FALSE(device.textures.empty());
    EXPECT_EQ(device.textures[0], shown) << "the text material";
    // The effect was created on the real device, so the textures it sets do not pass through the
    // wrapper. That leaves the one entry for the text material.
    if (withEffect)
      EXPECT_EQ(device.textures.size(), 1u) << "the other material through the effect";
    else
      EXPECT_EQ(device.textures.back(), Textures().GetTexture(CString(Folder().GetStdString() + "text.tga")))
        << "the first material's texture";
  }
}

TEST_F(AnimatedMeshOnDisplay, RaysMeetTheFirstMeshOfTheTree)
{
  CAnimatedMeshType type(sGraphics, &sGraphics->GetEffectHandler(), &Textures(), &sGraphics->GetAnimationHandler());
  ReadType(type, "xFile = \"gfx/models/frametree_binary.x\"\n}\n");
  type.InitForDevice(*sGraphics);
  ASSERT_NE(type.GetRoot(), nullptr);
  CAllocateHierarchy allocator(sSettings, nullptr, &Textures());
  // The root's own triangle gives way to the quad.
  ASSERT_NE(type.GetRoot()->pMeshContainer, nullptr);
  // The old container is destroyed through an allocator before its pointer is overwritten, after
  // which the tree holds the quad instead.
  allocator.DestroyMeshContainer(type.GetRoot()->pMeshContainer);
  type.GetRoot()->pMeshContainer = Container(allocator, {nullptr});
  type.GetRoot()->TransformationMatrix = D3DXMATRIX();
  // With the identity at the root the quad stays in the plane z = 0, so the distances below can be
  // worked out by hand.
  D3DXMatrixIdentity(&type.GetRoot()->TransformationMatrix);
  // Recomputes the combined matrices from the changed root; without it the rays would be tested
  // against the old placement.
  type.UpdateFrameMatrices(CMatrix4<float>());
  // Orthogonal: straight along +z from z = -10 under the point.
  EXPECT_FLOAT_EQ(type.LineIntersect(CMatrix4<float>(), CVector3<float>(0.5f, 0.5f, 3.0f), true), 10.0f);
  // The quad ends at x = 1, so x = 1.5 misses and gives -1. In the hit above, the point's z of 3
  // plays no part: the distance from z = -10 to the plane is 10.
  EXPECT_EQ(type.LineIntersect(CMatrix4<float>(), CVector3<float>(1.5f, 0.5f, 3.0f), true), -1.0f);
  // Perspective: from the eye 5 in front of the plane along the direction.
  CMatrix4<float> view;
  // Moves the quad to z = 5 as seen from the eye at the origin, so a ray along +z meets it at
  // distance 5.
  view.SetTranslation(CVector3<float>(0, 0, 5));
  EXPECT_FLOAT_EQ(type.LineIntersect(view, CVector3<float>(0, 0, 1), false), 5.0f);
  EXPECT_EQ(type.LineIntersect(view, CVector3<float>(1, 0, 0), false), -1.0f) << "along the plane";
}

namespace
{
// D3DXFrameFind gives null for an unknown name and the callers use the result unchecked, so the
// name must exist in the tree. The cast relies on the frames having been made as
// D3DXFRAME_DERIVED.
D3DXFRAME_DERIVED* Find(CAnimatedMeshType& type, char const* name)
{
  return static_cast<D3DXFRAME_DERIVED*>(D3DXFrameFind(type.GetRoot(), name));
}

// Just the position at the start of a vertex; whatever follows it is skipped by stepping with the
// mesh's stride.
struct Vertex
{
  float x, y, z;
};

// The file's arm posed with its second bone turned 90 degrees about z, where it stands.
D3DXVECTOR3 Bent(D3DXVECTOR3 p)
{
  // A quarter turn takes (x, y) to (-y, x). Around the joint at (12, 0) that is (12 - y, x - 12),
  // so the end of the arm at (24, 0, 0) moves to (12, 12, 0).
  return D3DXVECTOR3(12.0f - p.y, p.x - 12.0f, p.z);
}
} // namespace

TEST_F(AnimatedMeshOnDisplay, FiveInfluencesOnAFaceTakeTheSoftwarePathAndPlainModelsStayPlain)
{
  // The first skinned models of the process: the influences line comes once for both.
  auto* logger = new CCaptureLogger;
  CLogger::SetInstance(logger);
  // The same file is loaded twice to show that the message is not repeated. A test placed before
  // this one that loads a model with too many influences would use the message up.
  for (char const* name : {"gfx/models/skinned_many.x", "gfx/models/skinned_many.x"})
  {
    CAnimatedMeshType type(sGraphics, nullptr, &Textures(), &sGraphics->GetAnimationHandler());
    ReadType(type, std::string("xFile = \"") + name + "\"\n}\n");
    type.InitForDevice(*sGraphics);
    ASSERT_NE(type.GetRoot(), nullptr);
    auto* c = static_cast<D3DXMESHCONTAINER_DERIVED*>(type.GetRoot()->pMeshContainer);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NumInfl, 5u);
    EXPECT_TRUE(c->UseSoftwareVP);
    EXPECT_FALSE(c->bUnskinned);
  }
  int lines = 0;
  // The comparison adds 0 or 1, so this counts the matching lines. It has to happen before the
  // logger is taken out.
  for (auto const& line : logger->m_Lines)
    lines += line.first == 3 && line.second == "To many influences!! Using software skinning instead!";
  CLogger::SetInstance(nullptr);
  EXPECT_EQ(lines, 1);
  CAnimatedMeshType plain(sGraphics, nullptr, &Textures(), &sGraphics->GetAnimationHandler());
  ReadType(plain, "xFile = \"gfx/models/frametree_binary.x\"\n}\n");
  plain.InitForDevice(*sGraphics);
  ASSERT_NE(plain.GetRoot(), nullptr);
  auto* c = static_cast<D3DXMESHCONTAINER_DERIVED*>(plain.GetRoot()->pMeshContainer);
  ASSERT_NE(c, nullptr);
  // A model without skin data gets neither skin information nor a source mesh; its own mesh is
  // drawn directly.
  EXPECT_EQ(c->pSkinInfo, nullptr);
  EXPECT_EQ(c->pOrigMesh, nullptr);
  EXPECT_EQ(c->MeshData.pMesh->GetNumFaces(), 1u);
}

// The real device, reporting the given number of blend matrices.
class CBlendLimitDevice : public CForwardingDevice
{
public:
  CBlendLimitDevice(IDirect3DDevice9* inner, DWORD matrices) : CForwardingDevice(inner), m_nMatrices(matrices) {}
  HRESULT GetDeviceCaps(D3DCAPS9* out) override
  {
    HRESULT result = m_pInner->GetDeviceCaps(out);
    // Only this field changes; the other capabilities remain those of the real device. The loader
    // chooses by it: 0 leads to software skinning, while 4 is enough for the arm's two influences.
    out->MaxVertexBlendMatrices = m_nMatrices;
    return result;
  }

private:
  DWORD m_nMatrices;
};

TEST_F(AnimatedMeshOnDisplay, TheArmBendsWithItsSecondBoneBlendedOrInSoftware)
{
  for (bool const software : {false, true})
  {
    SCOPED_TRACE(software ? "software" : "blended");
    // Declared before the type and therefore destroyed after it.
    CBlendLimitDevice device(sGraphics->GetDevice(), software ? 0 : 4);
    CAnimatedMeshType type(sGraphics, nullptr, &Textures(), &sGraphics->GetAnimationHandler());
    ReadType(type, "xFile = \"gfx/models/skinned_arm.x\"\n}\n");
    CAllocateHierarchy allocator(sSettings, nullptr, &Textures());
    // Called directly instead of through InitForDevice, so that the limited device is the one
    // asked for its capabilities.
    ASSERT_TRUE(type.LoadHierarchy(&device, allocator));
    ASSERT_NE(type.GetRoot(), nullptr);
    auto* arm = static_cast<D3DXMESHCONTAINER_DERIVED*>(type.GetRoot()->pMeshContainer);
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->pSkinInfo, nullptr);
    EXPECT_EQ(arm->pSkinInfo->GetNumBones(), 2u);
    EXPECT_EQ(arm->NumInfl, 2u);
    EXPECT_EQ(arm->UseSoftwareVP, software);
    EXPECT_FALSE(arm->bUnskinned);
    ASSERT_NE(arm->pOrigMesh, nullptr);
    ASSERT_NE(arm->MeshData.pMesh, nullptr);
    EXPECT_NE(arm->MeshData.pMesh, arm->pOrigMesh) << "drawn from a mesh made from the source";
    // The two paths prepare different data: bone combinations for blending on the device, an
    // attribute table for skinning in software.
    EXPECT_EQ(arm->pBoneCombinationBuf != nullptr, !software);
    EXPECT_EQ(arm->pAttributeTable != nullptr, software);
    ASSERT_NE(arm->ppBoneMatrixPtrs, nullptr);
    // The container points at the frame's combined matrix and holds no copy, so turning the bone
    // and updating the frames is enough to move the skin.
    EXPECT_EQ(arm->ppBoneMatrixPtrs[1], &Find(type, "Bone2")->CombinedTransformationMatrix);

    D3DXFRAME_DERIVED* bone2 = Find(type, "Bone2");
    D3DXMATRIX turn, at;
    D3DXMatrixRotationZ(&turn, 3.14159265f / 2);
    D3DXMatrixTranslation(&at, 12, 0, 0);
    // Turns first and then moves, so the bone rotates where it stands at x = 12. The other order
    // would swing the joint itself round to (0, 12, 0).
    D3DXMatrixMultiply(&bone2->TransformationMatrix, &turn, &at);
    // Has to come between changing the bone and drawing, because Render uses the combined matrices
    // computed here.
    type.UpdateFrameMatrices(CMatrix4<float>());
    type.Render(sGraphics, &device, CMatrix4<float>(), 1.0f, 0, nullptr);
    // Starts at a value other than the expected 0, so a query that writes nothing is noticed.
    DWORD blend = 7;
    sGraphics->GetDevice()->GetRenderState(D3DRENDERSTATETYPE(151), &blend);
    EXPECT_EQ(blend, 0u) << "the blend state set back after the container";
    if (!software)
    {
      // The last combination's second matrix: Bone2's offset times its combined matrix.
      D3DMATRIX second{};
      sGraphics->GetDevice()->GetTransform(D3DTS_WORLDMATRIX(1), &second);
      // The tip of the arm in its rest pose, 12 beyond the joint; the quarter turn must bring it
      // to (12, 12, 0).
      D3DXVECTOR3 const end(24, 0, 0);
      D3DXVECTOR3 moved;
      D3DXMATRIX m;
      std::memcpy(m.m, second.m, sizeof m.m);
      D3DXVec3TransformCoord(&moved, &end, &m);
      EXPECT_NEAR(moved.x, 12.0f, 1e-4f);
      EXPECT_NEAR(moved.y, 12.0f, 1e-4f);
      // The device does the blending on this path, so there are no skinned vertices in memory to
      // compare.
      continue;
    }
    ID3DXMesh* mesh = arm->MeshData.pMesh;
    DWORD const stride = mesh->GetNumBytesPerVertex();
    void* p = nullptr;
    void* q = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(0, &p), 0);
    ASSERT_EQ(arm->pOrigMesh->LockVertexBuffer(D3DLOCK_READONLY, &q), 0);
    auto const* skinned = static_cast<unsigned char const*>(p);
    auto const* source = static_cast<unsigned char const*>(q);
    int near = 0, far = 0, joint = 0;
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v)
    {
      Vertex rest, now;
      // The skinned mesh's stride is used for the source as well, so the two must share one vertex
      // layout and vertex order.
      std::memcpy(&rest, source + v * stride, sizeof rest);
      std::memcpy(&now, skinned + v * stride, sizeof now);
      D3DXVECTOR3 const r(rest.x, rest.y, rest.z), b = Bent(r);
      // Bone2's share: none up to x = 10, a quarter a ring from 11 to 13, all from 14.
      float const share = rest.x <= 10.5f ? 0.0f : rest.x >= 13.5f ? 1.0f : (rest.x - 10.0f) * 0.25f;
      // Linear blending of the two poses. On the ring at x = 12 the share is (12 - 10) * 0.25 =
      // 0.5, so a vertex (12, y, z) ends at (12 - y / 2, y / 2, z).
      D3DXVECTOR3 const expected = r * (1.0f - share) + b * share;
      EXPECT_NEAR(now.x, expected.x, 1e-4f) << "vertex " << v;
      EXPECT_NEAR(now.y, expected.y, 1e-4f) << "vertex " << v;
      EXPECT_NEAR(now.z, expected.z, 1e-4f) << "vertex " << v;
      (share == 0.0f ? near : share == 1.0f ? far : joint) += 1;
      // An exact comparison works here because 24 has an exact float value. The ring turns to y =
      // 24 - 12 = 12 whatever its own y was.
      if (rest.x == 24.0f)
      {
        EXPECT_NEAR(now.y, 12.0f, 1e-4f) << "the far end stands along y";
      }
    }
    arm->pOrigMesh->UnlockVertexBuffer();
    mesh->UnlockVertexBuffer();
    // Makes sure that vertices of the three kinds were met; without the joint rings the blending
    // itself would go untested.
    EXPECT_GT(near, 0);
    EXPECT_GT(far, 0);
    EXPECT_GT(joint, 0);
  }
}

TEST_F(AnimatedMeshOnDisplay, ContainersWhoseBonesCannotBePlacedAreDrawnUnskinnedAndTheOthersSkinned)
{
  struct Case
  {
    char const* what;
    modelgen::Model model;
    char const* logged;
  };
  modelgen::Model lost = modelgen::SkinnedArm();
  // Copied before the bone is renamed below, so this second mesh keeps two bones that can be
  // found.
  modelgen::Mesh sound = lost.frames[0].meshes[0];
  sound.name = "Sound";
  lost.frames[0].meshes[0].skin[1].bone = "NoSuchFrame";
  lost.frames[0].meshes.push_back(sound);
  modelgen::Model many = modelgen::SkinnedArm();
  many.frames[0].meshes.push_back(sound);
  modelgen::SkinWeights extra = many.frames[0].meshes[0].skin[0];
  // The added bones touch one vertex with weight 0, so they raise the number of bones without
  // changing the shape.
  extra.vertices = {0};
  extra.weights = {0.0f};
  // Starts at 2 because the arm already has two bones: 2 + 298 = 300.
  for (int b = 2; b < 300; ++b)
    many.frames[0].meshes[0].skin.push_back(extra);
  Case cases[] = {{"a bone that names no frame", lost, "bone 'NoSuchFrame' names no frame"},
                  {"300 bones", many, "a mesh of 300 bones"}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    fs::path const file = fs::path(TEST_BINARY_DIR) / "skinned_case.x";
    {
      // The stream is closed at the end of this block, so the file is complete when the type loads
      // it.
      std::ofstream out(file, std::ios::binary);
      std::string const bytes = modelgen::WriteBinary(c.model, false);
      out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    CAnimatedMeshType type(sGraphics, nullptr, &Textures(), &sGraphics->GetAnimationHandler());
    ReadType(type, "xFile = \"" + file.string() + "\"\n}\n");
    auto* logger = new CCaptureLogger;
    CLogger::SetInstance(logger);
    type.InitForDevice(*sGraphics);
    int lines = 0;
    // A line counts only when it holds both the reason and the path of the model, so a message
    // that does not say which file is meant fails the test.
    for (auto const& line : logger->m_Lines)
      lines += line.second.find(c.logged) != std::string::npos && line.second.find(file.string()) != std::string::npos;
    CLogger::SetInstance(nullptr);
    EXPECT_EQ(lines, 1) << "one line naming the model";
    ASSERT_NE(type.GetRoot(), nullptr);
    auto* first = static_cast<D3DXMESHCONTAINER_DERIVED*>(type.GetRoot()->pMeshContainer);
    ASSERT_NE(first, nullptr);
    // The meshes of one frame are chained in the order of the model: the damaged one first, then
    // "Sound".
    auto* second = static_cast<D3DXMESHCONTAINER_DERIVED*>(first->pNextMeshContainer);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->bUnskinned);
    // An unskinned container has no bone matrices at all, so drawing must look at bUnskinned
    // before it uses them.
    EXPECT_EQ(first->ppBoneMatrixPtrs, nullptr);
    EXPECT_FALSE(second->bUnskinned) << "the other container stays skinned";
    EXPECT_NE(second->ppBoneMatrixPtrs, nullptr);
    // Drawn at its frame as loaded: the unskinned arm keeps its straight far end.
    type.UpdateFrameMatrices(CMatrix4<float>());
    // Nothing is compared afterwards; drawing must simply get through a chain that mixes an
    // unskinned and a skinned container.
    type.Render(sGraphics, sGraphics->GetDevice(), CMatrix4<float>(), 1.0f, 0, nullptr);
    fs::remove(file);
  }
}

