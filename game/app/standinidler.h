#pragma once
// The idler the start-up installs until the front end exists: over the last loading picture it
// shows what was loaded (the start date, the number of provinces and countries, the data
// checksum), runs the application's sessions each frame, makes the drawn map's data when it is
// installed and ends the game on Escape. It draws no random number and changes no game state.

#include <string>

#include "engine/frame/idler.h"
#include "engine/graphics/graphicsset.h"

class CQRVApplication;

class CStandInIdler : public CIdler
{
public:
  explicit CStandInIdler(CQRVApplication* application) : m_pApplication(application) {}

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

private:
  CQRVApplication* m_pApplication;
  CGraphicsSet m_Set;
  std::string m_Summary;
  int m_nFrames = 0;
};
