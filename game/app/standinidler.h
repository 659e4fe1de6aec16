#pragma once
// The idler the start-up installs until the in-game view exists: it makes the drawn map when it
// is installed and then shows it through the map camera, panned by the arrow keys and the
// screen edges and zoomed by the wheel, with what was loaded on top (the start date, the
// number of provinces and countries, the data checksum). Without a drawn map it shows that
// line over the last loading picture. It runs the application's sessions each frame and ends
// the game on Escape. It draws no random number and changes no game state.

#include <chrono>
#include <memory>
#include <string>

#include "engine/foundation/list.h"
#include "engine/frame/inputevent.h"

#include "engine/frame/idler.h"
#include "engine/graphics/graphicsset.h"

class CDisplayWindow;
class CQRVApplication;
class CQRVCamera;

class CStandInIdler : public CIdler
{
public:
  explicit CStandInIdler(CQRVApplication* application);
  ~CStandInIdler() override;

  void Idle() override;
  void InitInput(CMouse* mouse, CKeyBoard* keyboard) override;
  // Makes the drawn map's data (InitMap) and writes the summary line to the standard output
  // and the setup log: "standin: <date> provinces N countries M checksum C".
  void RestoreDeviceObjects() override;
  void FreeDeviceObjects() override {}
  void QueueInput(CInputEvent const& event) override;

  // The summary the frame shows.
  std::string const& GetSummary() const { return m_Summary; }
  int FramesDrawn() const { return m_nFrames; }
  // The map camera; null without a drawn map.
  CQRVCamera* GetCamera() const { return m_pCamera.get(); }

private:
  CQRVApplication* m_pApplication;
  CGraphicsSet m_Set;
  std::string m_Summary;
  int m_nFrames = 0;
  CMouse* m_pMouse = nullptr;
  CKeyBoard* m_pKeyboard = nullptr;
  CList<CInputEvent> m_Events;  // since the last frame
  std::unique_ptr<CQRVCamera> m_pCamera;
  std::unique_ptr<CDisplayWindow> m_pWindow;
  std::chrono::steady_clock::time_point m_Start, m_LastFrame;
  // The camera of the last line written, so a move is reported once.
  float m_fReportedX = 0.0f, m_fReportedY = 0.0f, m_fReportedHeight = 0.0f;
};
