// Animated models on a real device under the virtual display: the sample figure declared by
// the small-avatar repository from data/gfx/anims, frame selection, the vertex buffer's
// conversion, buffers following the active instances, play-once instances, locator objects,
// small avatars' poses and textures, and the walking figure's pixels in two frames.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mvlaobject.h"
#include "engine/graphics/mvlatype.h"
#include "engine/graphics/particleobject.h"
#include "engine/graphics/smallavatar.h"
#include "engine/graphics/smallavatarrepository.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/graphics/testdisplay.h"

namespace
{
using namespace Windows;
namespace fs = std::filesystem;
using namespace testdisplay;

// Keeps the text of each logged line and drops the other arguments, so a test can look for a
// message by part of its wording.
class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  bool Has(std::string const& part) const
  {
    for (std::string const& line : lines)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }
  std::vector<std::string> lines;
};

// The owner with its type registry open to the tests.
class COpenGraphics : public CGraphics
{
public:
  using CGraphics::CGraphics;
  // Hands out the live registry and not a copy. The owner is shared by the whole suite, so a test
  // that takes a type out has to put it back.
  CAssociativeArray<CString, C3dObjectType*>& Types() { return m_3dTypes; }
};

// A locator object that counts its restarts.
class CCountingExtra : public C3dVisibleObject
{
public:
  CCountingExtra() : C3dVisibleObject(nullptr) {}
  void RestartEffect() override { ++restarts; }
  int restarts = 0;
};

// A model of `frames` frames of one triangle; frame f lies at z = f. The first vertex is stored
// at x 1.0 with texture v 0.25.
std::string CountedModel(int frames)
{
  // Each vertex is nine numbers: the position first, the normal's x in fifth place, u and v last.
  // With speed = 10 a frame lasts 0.1 seconds, so a time of 0.35 lies in frame 3, and ten frames
  // last one second.
  std::string text = "mvla = { textureFile = \"\" speed = 10\n";
  for (int f = 0; f < frames; ++f)
    text += " frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { 1 0 " + std::to_string(f) +
            " 0 1 0 0 0.5 0.25  0 1 " + std::to_string(f) + " 0 0 1 0 0 0  0 0 " + std::to_string(f) +
            " 0 0 0 1 1 1 } }\n";
  return text + "}\n";
}
} // namespace

// The display, the graphics owner and the declared types are built once and shared by the tests of
// the suite. Each test therefore has to release its own instances, and TearDown removes its
// windows. Types, logged lines and the generator behind the start offsets carry over from test to
// test.
class MvlaOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sLogger = new CRecordingLogger();
    sWindow = OpenDisplay("mvla", "Mvla test", new CMSWIN_DX_System, sLogger);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new COpenGraphics(sWindow, *sSettings);
    for (char const* file : {"interface/core.gfx", "interface/effects.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    // The start-up's step: the repository declares the figures and maps the country textures.
    CSmallAvatarRepository::SetInstance(new CSmallAvatarRepository());
    CSmallAvatarRepository::AccessInstance()->ReadFromFolder("gfx\\anims\\", sGraphics);
    CSmallAvatarRepository::AccessInstance()->ReadTexturesFromFolder("gfx\\anims\\", sGraphics);
    // Two poses only: the fire pose falls back.
    std::string twoPoses = "objectTypes = { animatedType = { name = \"onlytwo_walk\" xFile = "
                           "\"gfx\\anims\\latingfx_1_walk.mvla\" } animatedType = { name = \"onlytwo_idle\" xFile = "
                           "\"gfx\\anims\\latingfx_1_idle.mvla\" } }";
    // These declarations take the same path through Read as the files do, only from memory. The
    // blob has to stay alive until Read below is done.
    CBlob blob;
    blob.Append(twoPoses.data(), static_cast<unsigned long>(twoPoses.size()));
    CReader declared(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    sGraphics->Read(declared);
    // Comes after the declarations have been read. The counted type is added by hand afterwards,
    // through Add3dType.
    sGraphics->InitGraphics();

    // The process id keeps test runs that go on at the same time from sharing one model file.
    sModelFile = (fs::temp_directory_path() / ("mvla_gui_" + std::to_string(::getpid()) + ".mvla")).string();
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // type is told its name.
    std::ofstream(sModelFile) << CountedModel(10);
    sCounted = new CMvlaType(*sGraphics, sGraphics->GetEffectPool(), &sGraphics->GetEffectHandler());
    sCounted->SetFileName(CString(sModelFile));
    // The registry holds the type from here on. Teardown deletes the graphics owner and not
    // sCounted itself.
    sGraphics->Add3dType("counted", sCounted);
  }
  static void TearDownTestSuite()
  {
    // The owner was built from references to the window and the settings, so it goes before both.
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    CloseDisplay(sWindow);
    fs::remove(sModelFile);
  }
  void SetUp() override { graphics = sGraphics; }
  void TearDown() override
  {
    // Deleting a window takes it off the list, so the loop works on the head until none is left.
    // The loop ends only because of that removal.
    while (!graphics->GetDisplayWindows().IsEmpty())
      graphics->DeleteDisplayWindow(graphics->GetDisplayWindows().GetHeadData());
  }
  // The cast is dereferenced without a check: the name has to be that of a registered CMvlaType.
  // The first test asserts the cast before it uses this helper.
  CMvlaType& Type(char const* name) { return *dynamic_cast<CMvlaType*>(graphics->GetType(name)); }
  // Gives null when the created object is not an animated model.
  CMvlaObject* Instance(char const* type, CGraphicsSet& set)
  {
    return dynamic_cast<CMvlaObject*>(graphics->CreateVisible3dObj(type, set));
  }
  // Takes the object's clock for this frame, then sets the time that holds until the next.
  void ShowAt(CMvlaObject* object, float time)
  {
    // The first configuration of a frame takes the clock and would overwrite a time set before it.
    // Once it has been taken, the time set by Show holds until PresentScene begins a new frame.
    object->ConfigureType();
    Show(object, time);
  }
  // Within the frame whose clock the object has taken.
  void Show(CMvlaObject* object, float time)
  {
    // Setting the time alone shows nothing yet. The configuration passes it to the shared type,
    // moves the locator objects and checks whether a play-once instance has reached its end.
    object->SetTime(time);
    object->ConfigureType();
  }
  std::vector<uint32_t> Frame()
  {
    // The GL calls below act on whichever context is current, so the device's own context is made
    // current first.
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(graphics->GetDevice());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    std::vector<uint32_t> pixels(kWidth * kHeight);
    // Rows arrive from the bottom up: pixel (x, 0) lies on the lowest line of the picture. On a
    // little-endian machine red is the low byte of each word and alpha the high one.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CRecordingLogger* sLogger = nullptr;
  static inline COpenGraphics* sGraphics = nullptr;
  static inline CMvlaType* sCounted = nullptr;
  static inline std::string sModelFile;
  COpenGraphics* graphics = nullptr;
};

TEST_F(MvlaOnDisplay, TheRepositoryDeclaresTheSampleFigureWithItsEffectAndCache)
{
  // Checks what the suite's set-up left behind: the types declared from the folder, their models
  // as read, and the cache files beside them.
  for (char const* pose : {"latingfx_1_walk", "latingfx_1_idle", "latingfx_1_fire"})
  {
    SCOPED_TRACE(pose);
    ASSERT_NE(dynamic_cast<CMvlaType*>(graphics->GetType(pose)), nullptr);
    CMvlaType& type = Type(pose);
    // The folder was passed with a closing backslash and the declaration adds another, so the name
    // holds two in a row before the file.
    EXPECT_EQ(type.GetFileName(), CString("gfx\\anims\\\\") + pose + ".mvla");
    EXPECT_EQ(type.GetReader().GetFrames().GetSize(), 3);
    EXPECT_EQ(type.GetReader().GetTimePerFrame(), 10.0f);
    EXPECT_NE(type.GetSpecularEffect(), nullptr) << "gfx/FX/specular.fx compiles";
    EXPECT_TRUE(fs::exists(std::string("gfx/anims/") + pose + ".mvlab"));
  }
  EXPECT_EQ(Type("latingfx_1_fire").GetEffectStartTime(), 1);
  EXPECT_EQ(CSmallAvatarRepository::AccessInstance()->GetTextureForCountry("FRA"), CString("gfx\\anims\\FRA.dds"));
}

TEST_F(MvlaOnDisplay, TimeSelectsTheFrameAndTheLastFrameIsKnown)
{
  CMvlaType& type = Type("counted");
  ASSERT_EQ(type.GetReader().GetFrames().GetSize(), 10);
  // Time times ten gives the frame, wrapped at the model's length of one second: 0.35 gives 3.5
  // and so frame 3, while 1.25 wraps to 0.25 and gives frame 2. A negative time lands on frame 0.
  struct
  {
    float time;
    int frame;
  } const cases[] = {{0.35f, 3}, {1.25f, 2}, {-1.0f, 0}, {0.05f, 0}, {0.95f, 9}, {0.0f, 0}};
  for (auto const& c : cases)
  {
    SCOPED_TRACE(c.time);
    type.SetTime(c.time);
    EXPECT_EQ(type.GetLastFrameNumber(), c.frame);
    EXPECT_EQ(type.AtLastFrame(), c.frame == 9);
    // The position stays at zero or above even for the case of -1.
    EXPECT_GE(type.GetTimePosition(), 0.0f);
  }
}

TEST_F(MvlaOnDisplay, BuffersFollowTheActiveInstancesAndHoldTheConvertedVertices)
{
  // Both instances share this one type. Its buffers exist while at least one instance is active,
  // and a count of the active ones decides when they are made and released.
  CMvlaType& type = Type("counted");
  CGraphicsSet set;
  CMvlaObject* first = Instance("counted", set);
  CMvlaObject* second = Instance("counted", set);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetStartOffset(), second->GetStartOffset()) << "the record's generator moves on";
  for (float offset : {first->GetStartOffset(), second->GetStartOffset()})
  {
    // The random start offset lies in the half-open range from 0 to 5, so instances of one model
    // do not move in step.
    EXPECT_GE(offset, 0.0f);
    EXPECT_LT(offset, 5.0f);
  }
  // Creating an instance uploads nothing; only activation counts.
  EXPECT_FALSE(type.HasBuffers());
  type.OnLostDevice();
  type.OnResetDevice();
  EXPECT_FALSE(type.HasBuffers()) << "a device loss without active instances changes nothing";
  first->Activate();
  ASSERT_TRUE(type.HasBuffers()) << "the first active instance uploads";
  second->Activate();
  // The count goes from two to one, so the buffers stay.
  first->Deactivate();
  EXPECT_TRUE(type.HasBuffers());
  // A loss drops the buffers but not the count. That is how the reset knows that it has to upload
  // them again.
  type.OnLostDevice();
  EXPECT_FALSE(type.HasBuffers());
  type.OnResetDevice();
  EXPECT_TRUE(type.HasBuffers());

  void* data = nullptr;
  // Offset and size of zero lock the whole buffer. The pointer is valid up to Unlock, so the
  // vertices are compared before it.
  ASSERT_EQ(type.GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  auto const* vertices = static_cast<MODELVERTEX const*>(data);
  EXPECT_EQ(vertices[0].x, -1.0f) << "x mirrored";
  EXPECT_EQ(vertices[0].nx, -1.0f);
  EXPECT_EQ(vertices[0].v, 0.75f) << "v flipped";
  EXPECT_EQ(vertices[0].u, 0.5f);
  // The frames lie one after the other in a single buffer. Index 3 x 7 + 2 = 23 is the third
  // vertex of frame 7, whose z is the frame number.
  EXPECT_EQ(vertices[3 * 7 + 2].z, 7.0f) << "frame 7 starts at vertex 7 x 3";
  type.GetVertexBuffer()->Unlock();
  // The box is taken over the converted vertices of the whole animation: x reaches -1 because of
  // the mirroring, and z reaches 9 in the last frame.
  EXPECT_EQ(type.GetBoundingMinBox().x, -1.0f);
  EXPECT_EQ(type.GetBoundingMaxBox().z, 9.0f);

  second->Deactivate();
  EXPECT_FALSE(type.HasBuffers()) << "the last one releases";
  EXPECT_EQ(type.GetReferenceCounter(), 0);
  type.DecreaseReferenceCounter();
  EXPECT_EQ(type.GetReferenceCounter(), 0) << "never below zero";
  // The static counter covers living instances, active or not. Both are inactive here and are
  // still counted until Delete3dObject.
  int const live = CMvlaObject::_nRefCount;
  graphics->Delete3dObject(first, set);
  graphics->Delete3dObject(second, set);
  EXPECT_EQ(CMvlaObject::_nRefCount, live - 2);
}

TEST_F(MvlaOnDisplay, APlayOnceInstanceGoesAfterItsLastFrameWhereverItStarted)
{
  CGraphicsSet set;
  CMvlaObject* object = Instance("counted", set);
  // Taken after the instance was made, so the object itself is included in the number.
  int const live = CMvlaObject::_nRefCount;
  graphics->PlayOnce(object, set);
  EXPECT_TRUE(object->IsPlayOnce());
  EXPECT_TRUE(object->IsActive());
  // PlayOnce has activated the object, and the run begins at frame 7 instead of 0. It then goes
  // through 8 and ends with the configuration that shows 9, the last of the ten frames.
  ShowAt(object, 0.7f);
  EXPECT_EQ(Type("counted").GetLastFrameNumber(), 7);
  EXPECT_FALSE(object->IsFinished());
  Show(object, 0.8f);
  EXPECT_FALSE(object->IsFinished());
  Show(object, 0.9f);
  // Reaching the end deactivates the object and takes it out of its set, but does not delete it.
  // The pointer stays valid for these checks.
  EXPECT_TRUE(object->IsFinished());
  EXPECT_FALSE(object->IsActive());
  EXPECT_FALSE(set.Get3dObjects().contains(object)) << "out of its set";
  EXPECT_FALSE(Type("counted").HasBuffers());
  // This call deletes the finished object, so `object` must not be used below it.
  graphics->AdvanceRunOnceAnimations();
  EXPECT_EQ(CMvlaObject::_nRefCount, live - 1) << "deleted by the run-once list";
  EXPECT_EQ(graphics->GetRunOnceCount(), 0);
}

TEST_F(MvlaOnDisplay, LocatorObjectsFollowTheLocatorAndRestartAtTheEffectFrame)
{
  CGraphicsSet set;
  CMvlaObject* fire = Instance("latingfx_1_fire", set);
  // The model is moved 10 along x, and MaintainConstraints brings the matrices up to date. The
  // locator check at the end counts on this shift.
  fire->SetWorldMatrix(0, 0, 0, CVector3<float>(10, 0, 0));
  set.MaintainConstraints();
  fire->Activate();
  // The model stands at frame 0 when the extra object is added, which is before the effect start
  // frame, so no restart has been counted.
  ShowAt(fire, 0.0f);
  auto* extra = new CCountingExtra();
  fire->AddExtraObject("mvl_cannon_locator_1", extra, EXTRA_EFFECT_GUN_SMOKE);
  ASSERT_EQ(fire->GetExtraObject("mvl_cannon_locator_1"), extra);
  EXPECT_EQ(extra->GetRenderMask(), 2u);
  EXPECT_TRUE(extra->IsTransparent());
  // Adding does not activate the extra object, even though its model is active already. The second
  // Activate below does so, which shows that the call is passed on to the extras of an active
  // model as well.
  EXPECT_FALSE(extra->IsActive());
  fire->Activate();
  EXPECT_TRUE(extra->IsActive()) << "activated with its model";

  // This object lives on the stack. It must not be kept, because a model deletes the extra objects
  // it holds.
  CCountingExtra stray;
  fire->AddExtraObject("no_such_locator", &stray, EXTRA_EFFECT_BURST);
  EXPECT_EQ(fire->GetExtraObject("no_such_locator"), nullptr) << "not kept";

  // Frame 1 is the effect start frame; frame 2 the locator's recoiled place.
  Show(fire, 0.15f);
  // Time 0.15 falls into frame 1. The restart comes with each configuration that shows this frame
  // and not only on entering it, so the same time shown again counts once more.
  EXPECT_EQ(extra->restarts, 1);
  Show(fire, 0.15f);
  EXPECT_EQ(extra->restarts, 2) << "once per configuration showing frame 1";
  Show(fire, 0.25f);
  EXPECT_EQ(extra->restarts, 2);
  // The locator of frame 2 lies at x = -1 and the model at 10, which puts the extra object at 9.
  EXPECT_FLOAT_EQ(extra->GetAbsoluteMatrix().GetTranslation().x, -1.0f + 10.0f) << "locator x the model's matrix";
  fire->Deactivate();
  EXPECT_FALSE(extra->IsActive());
  graphics->Delete3dObject(fire, set);  // deletes the extra object too
}

TEST_F(MvlaOnDisplay, ParticleObjectsOnALocatorStartTheirEffect)
{
  // Pairs the effect asked for on the locator with the effect that the particle object starts, and
  // with the number of sprites present right after adding.
  struct SCase
  {
    EExtraAvatarEffect effect;
    CParticleObject::EEffectType started;  // 0: none
    size_t sprites;
  } const cases[] = {
      {EXTRA_EFFECT_GUN_SMOKE, CParticleObject::EFFECT_GUN_SMOKE, 72},
      {EXTRA_EFFECT_BURST, CParticleObject::EFFECT_BURST, 72},
      {EXTRA_EFFECT_NAVAL_SMOKE, CParticleObject::EFFECT_NAVAL_GUN_SMOKE, 48},
      {EXTRA_EFFECT_NAVAL_SMOKE_SMALL, CParticleObject::EFFECT_NAVAL_GUN_SMOKE_SHORT, 3},
      {EXTRA_EFFECT_NONE, CParticleObject::EEffectType(0), 0},
  };
  for (SCase const& c : cases)
  {
    // Each case gets its own set and model, because deleting the model at the end of the pass
    // takes the particle object along.
    CGraphicsSet set;
    CMvlaObject* fire = Instance("latingfx_1_fire", set);
    set.MaintainConstraints();
    fire->Activate();
    ShowAt(fire, 0.0f);
    auto* smoke = dynamic_cast<CParticleObject*>(graphics->CreateParticle("gun_smoke", set));
    ASSERT_NE(smoke, nullptr);
    fire->AddExtraObject("mvl_cannon_locator_1", smoke, c.effect);
    // Holds for EXTRA_EFFECT_NONE too: the object is kept on the locator but starts nothing and
    // has no sprites.
    ASSERT_EQ(fire->GetExtraObject("mvl_cannon_locator_1"), smoke) << c.effect;
    EXPECT_EQ(smoke->GetEffectType(), c.started) << c.effect;
    EXPECT_EQ(smoke->GetSprites().size(), c.sprites) << c.effect;
    graphics->Delete3dObject(fire, set);  // the smoke with it
  }
}

TEST_F(MvlaOnDisplay, AnAvatarShowsOnePoseAndFallsBackForAMissingOne)
{
  // The avatar puts its models into the set, so it is deleted by hand before the sets go out of
  // scope.
  CGraphicsSet set, second;
  CSmallAvatar* avatar = graphics->CreateSmallAvatar("onlytwo", set, second);
  ASSERT_NE(avatar->GetFire(), nullptr);
  // No onlytwo_fire was declared, so the walking pose of the sample figure takes its place and not
  // the avatar's own walk.
  EXPECT_EQ(avatar->GetFire()->GetModelType(), &Type("latingfx_1_walk")) << "the fire pose falls back";
  EXPECT_EQ(avatar->GetWalk()->GetModelType(), &Type("onlytwo_walk"));
  // Idle is the current pose before an animation has been chosen.
  EXPECT_EQ(avatar->GetCurrent(), avatar->GetIdle());
  auto activeModels = [avatar] {
    return std::vector<bool>{avatar->GetIdle()->IsActive(), avatar->GetWalk()->IsActive(),
                             avatar->GetFire()->IsActive()};
  };
  EXPECT_EQ(activeModels(), (std::vector<bool>{false, false, false}));

  // Choosing a pose succeeds on an inactive avatar. It only changes the current one, which
  // Activate then switches on.
  EXPECT_TRUE(avatar->SetAnimation("walk", false));
  EXPECT_EQ(avatar->GetCurrent(), avatar->GetWalk());
  EXPECT_EQ(activeModels(), (std::vector<bool>{false, false, false})) << "inactive: nothing activated";
  avatar->Activate();
  EXPECT_EQ(activeModels(), (std::vector<bool>{false, true, false})) << "only the current pose";
  EXPECT_TRUE(avatar->SetAnimation("fire", false));
  EXPECT_EQ(activeModels(), (std::vector<bool>{false, false, true}));
  // An unknown name fails and still has an effect: the pose shown before is switched off, while
  // GetCurrent goes on naming it. A caller that ignores the result has an active avatar with
  // nothing to see.
  EXPECT_FALSE(avatar->SetAnimation("gallop", false));
  EXPECT_EQ(activeModels(), (std::vector<bool>{false, false, false})) << "every model inactive";
  EXPECT_EQ(avatar->GetCurrent(), avatar->GetFire()) << "the current one kept";

  EXPECT_TRUE(avatar->SetTexture("FRA"));
  EXPECT_EQ(avatar->GetIdle()->GetTexture(), CString("gfx\\anims\\FRA.dds"));
  EXPECT_EQ(avatar->GetFire()->GetTexture(), CString("gfx\\anims\\FRA.dds"));
  // A country without a texture changes nothing, so the poses keep the one set before.
  EXPECT_FALSE(avatar->SetTexture("ENG"));
  EXPECT_EQ(avatar->GetWalk()->GetTexture(), CString("gfx\\anims\\FRA.dds"));
  avatar->SetRenderMask(4);
  EXPECT_EQ(avatar->GetWalk()->GetRenderMask(), 4u);

  // The fallback fire pose has no cannon locator; the figure's own fire pose has.
  avatar->GetFire()->ConfigureType();
  EXPECT_FALSE(avatar->HasFireFramesLocator("mvl_cannon_locator_1"));
  CSmallAvatar* full = graphics->CreateSmallAvatar("latingfx_1", set, second);
  EXPECT_EQ(full->GetFire()->GetModelType(), &Type("latingfx_1_fire"));
  full->GetFire()->ConfigureType();
  EXPECT_TRUE(full->HasFireFramesLocator("mvl_cannon_locator_1"));
  delete full;
  // An unknown pose name gives null and no error.
  EXPECT_EQ(avatar->GetExtraObjectToLocator("mvl_cannon_locator_1", "gallop"), nullptr);
  // Taken after `full` is gone, so the drop of three is this avatar's idle, walk and fire models.
  int const live = CMvlaObject::_nRefCount;
  delete avatar;
  EXPECT_EQ(CMvlaObject::_nRefCount, live - 3);
  EXPECT_TRUE(set.Get3dObjects().empty());
}

TEST_F(MvlaOnDisplay, AnAvatarWithoutEvenTheFallbackTypeUsesNoModel)
{
  // The pointer is kept because the same type object goes back into the shared registry. That
  // happens right after the avatar is made and before the checks, so later tests find the fallback
  // in place.
  C3dObjectType* fallback = graphics->Types().Get("latingfx_1_walk");
  graphics->Types().Remove("latingfx_1_walk");
  CGraphicsSet set, second;
  CSmallAvatar* avatar = graphics->CreateSmallAvatar("nobody", set, second);
  graphics->Types().Add("latingfx_1_walk", fallback);
  EXPECT_EQ(avatar->GetIdle(), nullptr);
  EXPECT_EQ(avatar->GetCurrent(), nullptr);
  EXPECT_TRUE(sLogger->Has("has no model"));
  avatar->Activate();
  // Returns true, since "walk" is a known pose name, although there is no model to show. The calls
  // around it likewise have to cope with null models.
  EXPECT_TRUE(avatar->SetAnimation("walk", false));
  EXPECT_EQ(avatar->GetCurrent(), nullptr);
  EXPECT_FALSE(avatar->HasFireFramesLocator("mvl_cannon_locator_1"));
  avatar->Deactivate();
  delete avatar;
}

TEST_F(MvlaOnDisplay, TheWalkingFigureMovesBetweenTwoFrames)
{
  CDisplayWindow* window = graphics->CreateDisplayWindow(
    CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 1.2f, -6), CVector3<float>(0, 1.2f, 0),
    CVector3<float>(0, 1, 0), false, 0.8f, float(kWidth) / kHeight, 0.1f, 100.0f, false);
  // Done before the first render: the camera is switched on and its view matrix worked out from
  // the eye and target given above.
  window->GetCamera().Activate();
  window->GetCamera().CalculateViewMatrix();
  CGraphicsSet set;
  CMvlaObject* walk = Instance("latingfx_1_walk", set);
  walk->Activate();
  // The centre of the figure's pixels (anything not the black background) at a frame.
  auto centre = [&](float time) {
    // Positions and the visible list are brought up to date for each picture before the model is
    // set to its frame.
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    ShowAt(walk, time);
    graphics->BeginScene(false);
    // The background is cleared to black with full alpha. The mask 0xFFFFFF below leaves alpha
    // out, so only drawn pixels differ from zero.
    graphics->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // The frame's clock is already taken: the object keeps the time set.
    graphics->Render(window, set, false);
    graphics->EndScene();
    // Read after EndScene and before anything is presented, so the picture just drawn is still in
    // the buffer.
    std::vector<uint32_t> pixels = Frame();
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if ((pixels[y * kWidth + x] & 0xFFFFFFu) != 0)
          sumX += x, sumY += y, ++count;
    // With nothing drawn the centre is -1, -1, which avoids a division by zero. The third value is
    // the number of pixels and is checked on its own.
    return std::vector<double>{count > 0 ? sumX / count : -1, count > 0 ? sumY / count : -1, double(count)};
  };
  // The declarators run from left to right, so frame 0 is drawn before the 0.25 picture, which
  // shows frame 2.
  std::vector<double> const first = centre(0.0f), third = centre(0.25f);
  // A new frame takes the clock again: the time set holds no longer.
  graphics->PresentScene();
  // The first configuration after PresentScene takes the clock, so the 1000 is overwritten. ShowAt
  // configures once before it sets a time for this very reason.
  walk->SetTime(1000.0f);
  walk->ConfigureType();
  EXPECT_LT(walk->GetCurrentTime(), 1000.0f);
  // The time taken from the clock includes the instance's start offset, so it cannot be less than
  // that.
  EXPECT_GE(walk->GetCurrentTime(), walk->GetStartOffset());
  EXPECT_GT(first[2], 200) << "the figure is drawn";
  EXPECT_GT(third[2], 200);
  // Frame 2 stepped 0.6 along the file's x (drawn mirrored, to the left) and bobbed up.
  EXPECT_LT(third[0], first[0] - 5);
  EXPECT_GT(third[1], first[1] + 2) << "rows counted from the bottom";
  graphics->Delete3dObject(walk, set);
}
