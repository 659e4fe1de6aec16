// Where the country code meets the game state and the rule databases: today's date, the
// local player, the controllers, the map's provinces, the static modifiers and constants.
#include "game/country/country.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/session/command.h"
#include "engine/session/session.h"
#include "game/state/qrvidler.h"
#include "game/country/staticmodifierlookup.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/rules/staticmodifier.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

CQRVDate CCountry::GetToday()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetDate() : CQRVDate();
}

bool CCountry::IsLocalPlayer() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->GetPlayer().GetIndex() == m_Tag.GetIndex() && m_Tag.GetIndex() != 0;
}

bool CCountry::IsHumanControlled() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && !state->IsControllerAI(m_Tag);
}

bool CCountry::IsProvinceId(int id)
{
  if (id == 0)
    return true;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces();
}

CProvince* CCountry::FindProvince(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

CProvince* CCountry::GetCapitalLocation() const
{
  // Asked a million times a year: one unsigned compare tells an id outside the world, a
  // negative one included.
  int const id = m_nCapital;
  if (id == 0)
    return nullptr;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || static_cast<unsigned>(id) >= static_cast<unsigned>(state->GetMaxNumberOfProvinces()))
    return nullptr;
  return state->GetProvince(id);
}

CFixedPoint CCountry::GetMinimumBankInterest()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_MIN_LOAN_INTEREST);
}

CModifier const* FindStaticModifier(char const* name)
{
  return CStaticModifierDataBase::AccessInstance()->GetStaticModifier(name);
}

void CCountry::SetGraphicsOwner(CQRVIdler* owner)
{
  m_pGraphicsOwner = owner;
  // The units ask the interface too: none may keep one that is gone.
  for (CUnit* unit : m_Units)
    unit->SetGraphicsOwner(owner);
}

bool CCountry::PostOrder(CCommand* command) const
{
  if (command == nullptr)
    return false;
  CSession* session = m_pGraphicsOwner != nullptr ? m_pGraphicsOwner->GetSession() : nullptr;
  if (session == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << m_Tag.GetTag() << ": no session to post an order to; dropped"
                                                     << std::endl;
    delete command;
    return false;
  }
  // Posted from inside a command, it would execute in the next frame, which may fall between
  // two opponents of a day split over frames: it waits with theirs.
  CQRVAI::PostGameOrder(session, command);
  return true;
}

bool CCountry::IsCalendarMachine()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->IsCalendarMachine();
}
