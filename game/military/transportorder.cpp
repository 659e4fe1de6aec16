/*
 * Carries an army's transport settings through the command system as one order. WriteOwnMembers
 * and ReadMember turn its values into keyed text and back, with the base class reading the other
 * keys. Execute runs the same IsValid check before it sets all three values on the army.
 */
#include "game/military/transportorder.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/military/unit.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"

namespace
{
// 0 (none) or a province inside the world.
bool IsProvinceOrNone(int id)
{
  // The upper bound is exclusive: with a maximum of 100, 99 passes and 100 fails. Without a game
  // state only 0 passes.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return id == 0 || (state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces());
}
} // namespace

CSetTransportCommand::CSetTransportCommand() : CUnitOrder(KW_transport, nullptr) {}

CSetTransportCommand::CSetTransportCommand(CUnit const* army, int target, bool invasion, int staging)
    : CUnitOrder(KW_transport, army), m_nTarget(target), m_bInvasion(invasion), m_nStaging(staging)
{
}

void CSetTransportCommand::WriteOwnMembers(CWriter& writer)
{
  writer.Write(KW_target, m_nTarget);
  // Left out when false, since a newly constructed order already holds false; the two provinces
  // are written even when 0.
  if (m_bInvasion)
    writer.Write(KW_invasion, true);
  writer.Write(KW_staging_province, m_nStaging);
}

void CSetTransportCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_target:
    reader.Read(m_nTarget);
    break;
  case KW_invasion:
    reader.Read(m_bInvasion);
    break;
  case KW_staging_province:
    reader.Read(m_nStaging);
    break;
  default:
    CUnitOrder::ReadMember(reader, token);
  }
}

bool CSetTransportCommand::IsValid()
{
  CUnit const* unit = m_Unit.GetPtr();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (unit == nullptr || !unit->IsArmy() || state == nullptr || !unit->GetCountry().IsCountry())
    return false;
  // A player's army is the player's to steer.
  if (!state->IsControllerAI(unit->GetCountry()))
    return false;
  return IsProvinceOrNone(m_nTarget) && IsProvinceOrNone(m_nStaging);
}

void CSetTransportCommand::Execute()
{
  // This check also guards the unit pointer used below, which is null when the id finds no unit.
  if (!IsValid())
    return;
  CArmy* army = m_Unit.GetPtr()->GetArmy();
  // All three values are overwritten, so an order holding 0, false and 0 clears the earlier
  // transport settings.
  army->SetTarget(m_nTarget);
  army->SetInvasion(m_bInvasion);
  army->SetStagingProvince(m_nStaging);
}

CCommand* CSetTransportCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

void AddTransportOrderPrototype()
{
  CCommandFactory::AddPrototype(new CSetTransportCommand());
}
