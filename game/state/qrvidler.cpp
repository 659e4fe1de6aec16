// The idler's selection, the same for the running game, the front end and headless drivers.
#include "game/state/qrvidler.h"

#include "game/messages/message.h"
#include "game/state/gamestate.h"

void CQRVIdler::Select(CSelectable* object)
{
  if (m_Selection.CanSelect(object))
    m_Selection.Select(object);
}

void CQRVIdler::Deselect(CSelectable* object)
{
  if (object == nullptr)
    m_Selection.DeselectAll();
  else if (m_Selection.Contains(object))
    m_Selection.DeSelect(object);
}

CCountryTag CQRVIdler::GetPlayer() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}

void CQRVIdler::ShowMessagePopup(CMessage* message)
{
  delete message;
}
