#include "game/app/standinidler.h"

#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/win32/messagequeue.h"

void CStandInIdler::InitInput(CMouse*, CKeyBoard*) {}

void CStandInIdler::RestoreDeviceObjects()
{
  m_pApplication->InitMap();
  CMap const* map = m_pApplication->GetMapModel();
  int const provinces = map != nullptr ? map->GetProvinces().GetSize() : 0;
  m_Summary = CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString() + " provinces " +
              std::to_string(provinces) + " countries " +
              std::to_string(CCountryDataBase::AccessInstance()->GetNumberOfCountries()) + " checksum " +
              std::to_string(m_pApplication->AccessVersion().GetData());
  std::printf("standin: %s\n", m_Summary.c_str());
  std::fflush(stdout);
  Log(__FILE__, __LINE__, LOG_SETUP) << "Stand-in: " << m_Summary.c_str() << std::endl;
}

void CStandInIdler::Idle()
{
  m_pApplication->Update();
  CQRVGraphics* graphics = m_pApplication->GetGraphics();
  if (graphics == nullptr)
    return;
  m_Set.MaintainConstraints();
  if (graphics->IsDeviceOK() && graphics->CheckDevice())
  {
    graphics->ShowLoadText(CString(m_Summary.c_str()), true, false);
    if (++m_nFrames == 1)
    {
      std::printf("standin: first frame\n");
      std::fflush(stdout);
    }
  }
  graphics->AdvanceRunOnceAnimations();
}

void CStandInIdler::QueueInput(CInputEvent const& event)
{
  if (event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent().IsEscape() && !event.GetKeyEvent().IsCharMsg())
    Windows::PostQuitMessage(0);
}
