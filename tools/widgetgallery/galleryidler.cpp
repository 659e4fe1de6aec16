/*
 * Runs the gallery frame by frame: Idle gathers input, passes it through the interface, prints
 * what was taken, left over or newly focused, draws, and then lets PlayScript do at most one
 * script step. Steps that imitate the user run xdotool, so their events return through the
 * window's queue and are handled in a later Idle. The steps frames, until, wait and shot are
 * carried out here. InitInput must come before the first Idle, which uses both devices unchecked.
 * Once m_bQuit is set, Idle does nothing more.
 */
#include "tools/widgetgallery/galleryidler.h"

#include "tools/widgetgallery/gallerybuttons.h"
#include "tools/widgetgallery/galleryscrollbars.h"
#include "tools/widgetgallery/gallerylists.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/frame/frameinput.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/foundation/keywords.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/windowtype.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/win32/messagequeue.h"
#include "tools/commandoutput.h"

namespace
{
std::string NameOf(CGuiObject const* object)
{
  // "none" stands for no object at all, and "(unnamed)" for an object whose name is empty, so the
  // two can be told apart in the output.
  if (object == nullptr)
    return "none";
  std::string const name = object->GetName().GetStdString();
  return name.empty() ? "(unnamed)" : name;
}
} // namespace

void GalleryLine(std::string const& line)
{
  std::printf("%s\n", line.c_str());
  // Output to a pipe or file is normally held back in a buffer; the flush lets a reading program
  // see the line at once.
  std::fflush(stdout);
}

std::string DescribeEvent(CInputEvent const& event)
{
  // There are two forms only: an event that is not a key event is described as a mouse event.
  if (event.GetType() == CInputEvent::KEY_EVENT)
    return "key " + std::to_string(event.GetKeyEvent().GetKey()) + " " +
           std::to_string(event.GetKeyEvent().GetMessage());
  return "mouse " + std::to_string(event.GetMouseType()) + " " + std::to_string(event.GetMouseButton());
}

void CGalleryGui::OnEventTaken(CInputEvent const& event, CGuiObject* taker)
{
  // The frame's empty key event, which a focused edit box takes every frame, is not news.
  if (event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent().IsEmpty())
    return;
  // A null taker means the interface's own rules took the event; it must not reach NameOf, which
  // would print "none".
  GalleryLine("event " + DescribeEvent(event) + " taken by " + (taker != nullptr ? NameOf(taker) : "interface"));
}

CGalleryIdler::CGalleryIdler(CGraphics& graphics, CGui& gui, CGraphicsSet& scene,
                             std::unique_ptr<CGalleryScript> script, std::string title)
  : m_Graphics(graphics), m_Gui(gui), m_Scene(scene), m_pScript(std::move(script)), m_Title(std::move(title))
{
}

void CGalleryIdler::InitInput(CMouse* mouse, CKeyBoard* keyboard)
{
  m_pMouse = mouse;
  m_pKeyBoard = keyboard;
}

void CGalleryIdler::Idle()
{
  if (m_bQuit)
    return;
  // The frame's own events go behind those QueueInput has collected since the last frame.
  AppendFrameInputEvents(*m_pMouse, m_Events);
  // Escape is looked for before the input pass, so it counts even if a widget takes the event.
  bool escape = false;
  for (CInputEvent const& event : m_Events)
    escape = escape || (event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent() == CKeyEvent(27, 256));
  // The old focus is only compared with the new one and never dereferenced, so it does not matter
  // if the pass destroys that widget.
  CGuiObject* const focus = m_Gui.GetFocus();
  m_Gui.HandelInput(m_pMouse, m_pKeyBoard, m_Events);
  // What the pass leaves in the list is what nobody took. The list is then emptied, or these
  // events would be handled again in the next frame.
  for (CInputEvent const& event : m_Events)
    if (!(event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent().IsEmpty()))
      GalleryLine("event " + DescribeEvent(event) + " untaken");
  m_Events.RemoveAll();
  WatchGalleryTooltips();
  WatchGalleryScrollbars();
  WatchGalleryLists();
  if (m_Gui.GetFocus() != focus)
    GalleryLine("focus " + NameOf(m_Gui.GetFocus()));

  Render();
  // Printed once, after the first pass through Render and before the first script step.
  if (++m_nFrames == 1)
    GalleryLine("ready");
  m_pKeyBoard->Refresh();
  // The script plays after Render, so a shot step sees the frame just presented. With a script,
  // Escape does not quit.
  if (m_pScript)
    PlayScript();
  else if (escape)
  {
    m_bQuit = true;
    Windows::PostQuitMessage(0);
  }
}

void CGalleryIdler::Render()
{
  // CheckDevice resets a lost device (a resized window): asked every frame.
  if (m_Graphics.CheckDevice())
  {
    m_Graphics.BeginScene(false);
    m_Graphics.ClearScene();
    m_Graphics.Render2dObjectsToScreen(false);
    // The 3D buttons and icons over the page, through the page's display window.
    CList<CDisplayWindow*> const& windows = m_Graphics.GetDisplayWindows();
    if (!m_Scene.Get3dObjects().empty() && !windows.IsEmpty())
    {
      // Only the first display window is used for the 3D objects; with no window or no objects
      // this part is skipped.
      CDisplayWindow* window = windows.GetHeadData();
      m_Scene.MaintainConstraints();
      m_Scene.AddAllToVisibleList();
      window->UpdateFrustum();
      m_Graphics.ClearScenesZBuffer();
      m_Graphics.Render(window, m_Scene, false);
    }
    // Drawn after the 3D objects so that these objects lie over them.
    m_Graphics.RenderAlwaysInFrontObjectsToScreen(false);
    m_Graphics.EndScene();
    m_Graphics.PresentScene();
  }
  // Stands outside the device check, so run-once animations advance even in a frame that was not
  // drawn.
  m_Graphics.AdvanceRunOnceAnimations();
}

void CGalleryIdler::PlayScript()
{
  // Done on the first call only: an empty id means the window has not been looked up yet.
  if (m_WindowId.empty())
  {
    // xdotool treats the name as a pattern; the anchors keep out windows whose title merely
    // contains this one.
    m_WindowId = CommandOutput("xdotool search --name '^" + m_Title + "$' | head -n1");
    // The id is pasted into later commands, where a trailing newline would cut the command in two.
    while (!m_WindowId.empty() && (m_WindowId.back() == '\n' || m_WindowId.back() == ' '))
      m_WindowId.pop_back();
    if (m_WindowId.empty())
    {
      GalleryLine("script: no window named " + m_Title);
      m_pScript.reset();
      m_bQuit = true;
      // Exit code 1 tells the caller that the script could not run; a finished script quits with
      // 0.
      Windows::PostQuitMessage(1);
      return;
    }
    // No window manager gives the focus: the keys must reach this window.
    std::system(("xdotool windowfocus --sync " + m_WindowId).c_str());
    std::string const geometry = CommandOutput("xdotool getwindowgeometry --shell " + m_WindowId);
    size_t const x = geometry.find("X="), y = geometry.find("Y=");
    if (x != std::string::npos && y != std::string::npos)
    {
      // The +2 skips "X=", and atoi stops at the line's end: "X=120" gives 120. If either value is
      // missing, both stay 0.
      m_nWindowX = std::atoi(geometry.c_str() + x + 2);
      m_nWindowY = std::atoi(geometry.c_str() + y + 2);
    }
  }
  if (m_pScript->IsDone())
  {
    GalleryLine("script done");
    m_pScript.reset();
    m_bQuit = true;
    Windows::PostQuitMessage(0);
    return;
  }
  CGalleryScript::SStep const* step = m_pScript->Next();
  // Null means the script is still holding; the frame ends here and the next one asks again.
  if (step == nullptr)
    return;
  GalleryLine("step " + step->verb + (step->argument.empty() ? "" : " " + step->argument));
  if (step->verb == "frames")
  {
    m_pScript->Wait(std::atoi(step->argument.c_str()));
    return;
  }
  if (step->verb == "until")
  {
    m_pScript->WaitForFile(step->argument);
    return;
  }
  if (step->verb == "wait")
  {
    m_pScript->WaitFor(std::atoi(step->argument.c_str()));
    return;
  }
  if (step->verb == "shot")
  {
    Shot(step->argument);
    return;
  }
  std::string const command = "xdotool " + CGalleryScript::CommandOf(*step, m_nWindowX, m_nWindowY);
  // A failed command is reported with its script line, but the script goes on.
  if (std::system(command.c_str()) != 0)
    GalleryLine("script: line " + std::to_string(step->line) + " failed: " + command);
  // xdotool returns once the X server has the events; the shell then still has to receive them,
  // which a fast frame would overtake.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void CGalleryIdler::Shot(std::string const& path)
{
  using namespace Windows;
  CPoint<int> const size = m_Graphics.GetResolution();
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  IDirect3DSurface9* copy = nullptr;
  bool written = false;
  // GetFrontBufferData needs a system-memory surface in this format, so the picture is copied
  // there before it is saved.
  if (SUCCEEDED(device->CreateOffscreenPlainSurface(static_cast<UINT>(size.x), static_cast<UINT>(size.y),
                                                    D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
      copy != nullptr)
  {
    // Saving is tried only if the copy succeeded; the surface is released in either case.
    written = SUCCEEDED(device->GetFrontBufferData(0, copy)) &&
              SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_TGA, copy, nullptr, nullptr));
    copy->Release();
  }
  GalleryLine((written ? "shot " : "shot failed ") + path);
}

CPersistent* CGalleryGui::Create(CReader& reader, int token)
{
  // Only this token is handled here, as an ordinary window type; other tokens go to the base
  // class.
  if (token == KW_qrvdialogtype)
    return new CWindowType(GetGraphics(), *this);
  return CGui::Create(reader, token);
}
