// The saved form of armies and navies. Province ids come from files and peers: an id outside
// the world reads as none (a path holding one is dropped whole), and whoever reads a unit
// drops it when it names no location (ReadUnitBlock). A unit or sub-unit not read whole, read
// without an id or under an id already read is dropped at once, before anything uses it.
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitgraphics.h"
#include "game/rules/gamelog.h"

namespace
{
// No province is saved as 0, which ProvinceInWorld does not accept as a province either.
int ProvinceId(CProvince const* province)
{
  return province != nullptr ? province->GetID() : 0;
}

template <class SubUnit>
void ReadSubUnit(CUnit& unit, CReader& reader, char const* what)
{
  SubUnit* subUnit = new SubUnit();
  // The id is looked at only once the block was read whole. Until AddSubUnit the object belongs to
  // this function, so a rejected one is deleted here without the unit ever having held it.
  if (!ReadWholeBlock(reader, *subUnit, what) || !AcceptSavedId(reader, *subUnit, what))
  {
    delete subUnit;
    return;
  }
  unit.AddSubUnit(subUnit);
}
} // namespace

CID CUnit::GetNextID()
{
  // One counter serves the units of all countries: at 41 this unit gets 41 and the next one 42.
  // ReadMember passes the same counter along when it reads saved ids.
  return CID(ID_TYPE, static_cast<uint32_t>(CCountry::_nStartUnitIndex++));
}

void CUnit::WriteMembers(CWriter& writer)
{
  CReferenceObject::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  // Leader, previous province, arrow state and retreat are written only when set; on reading, a
  // missing key leaves the member as it was constructed.
  if (HasLeader())
    writer.Write(KW_leader, m_pLeader->GetID());
  if (m_pPrevious != nullptr)
    writer.Write(KW_previous, m_pPrevious->GetID());
  writer.Write(KW_movement_progress, m_MovementProgress);
  if (m_nArrowState != 0)
    writer.Write(KW_arrow_state, m_nArrowState);
  // An idle unit writes its empty path too.
  if (m_Path.IsEmpty())
  {
    writer.WriteLabel(KW_path);
    writer.WriteStartList();
    writer.WriteEndList();
  }
  else
    writer.WriteUniformWithSpace(KW_path, static_cast<CList<int> const&>(m_Path));
  writer.Write(KW_location, ProvinceId(m_pLocation));
  if (m_bRetreating)
    writer.WriteTokenValue(KW_retreat, KW_yes);
  for (CSubUnit* subUnit : *this)
  {
    if (subUnit->IsRegiment())
      writer.Write(KW_regiment, *subUnit);
    else if (subUnit->IsShip())
      writer.Write(KW_ship, *subUnit);
  }
}

void CUnit::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    // The unit remembers which numbered army or navy name it bears. Without this call the number
    // of the old name could still be taken for the new one when free names are sought.
    ForgetNameNumbers();
    break;
  case KW_location:
  {
    int id = 0;
    reader.Read(id);
    SetLocation(FindSavedProvince(id));
    break;
  }
  case KW_regiment: ReadSubUnit<CRegiment>(*this, reader, "regiment"); break;
  case KW_ship: ReadSubUnit<CShip>(*this, reader, "ship"); break;
  case KW_movement_progress: reader.Read(m_MovementProgress); break;
  case KW_path:
  {
    CList<int> ids;
    reader.ReadUniform(ids);
    // Emptied first, so a repeated path key replaces the path. With ids 5, 9 and one outside the
    // world, 5 and 9 are appended before the third empties the path again and ends the loop.
    m_Path.RemoveAll();
    for (int id : ids)
      if (FindSavedProvince(id) == nullptr)
      {
        // A path through a province that does not exist leads nowhere.
        m_Path.RemoveAll();
        break;
      }
      else
        m_Path.Append(id);
    break;
  }
  case KW_leader:
  {
    CID id;
    reader.Read(id);
    // The id is resolved right here, so the leader must already be known under it. An id that
    // finds nothing, or an object that is no leader, leaves the unit's leader unchanged.
    if (CLeader* leader = dynamic_cast<CLeader*>(CReferenceObject::GetObjectFromID(id, CString())))
      SetLeader(leader);
    break;
  }
  case KW_retreat: m_bRetreating = reader.GetValue().Match(KW_yes); break;
  case KW_previous:
  {
    int id = 0;
    reader.Read(id);
    m_pPrevious = FindSavedProvince(id);
    break;
  }
  case KW_arrow_state: reader.Read(m_nArrowState); break;
  default: ReadMemberCountingIds(reader, token, ID_TYPE, CCountry::_nStartUnitIndex); break;
  }
}

void CUnit::InitPostRead()
{
  // A unit without an id is not created, and one already created is not created again.
  if (!GetID().IsNull() && !IsCreated())
    Create(GetID(), "");
  SetLocation(m_pLocation);
  // Movement goes before combat: a unit that is both moving and fighting gets the movement sprite.
  if (IsMoving())
    SetMovementSprite();
  else if (InCombat() && m_pAvatar != nullptr)
    TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("fire"));
}

void CArmy::WriteMembers(CWriter& writer)
{
  CUnit::WriteMembers(writer);
  if (m_bInvasion)
    writer.WriteTokenValue(KW_invasion, KW_yes);
  writer.Write(KW_target, m_nTarget);
  writer.Write(KW_staging_province, m_nStagingProvince);
}

void CArmy::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_staging_province: reader.Read(m_nStagingProvince); break;
  case KW_invasion: m_bInvasion = reader.GetValue().Match(KW_yes); break;
  case KW_target: reader.Read(m_nTarget); break;
  // Keys that are not the army's own fall through to CUnit, so both classes read from one flat
  // block.
  default: CUnit::ReadMember(reader, token); break;
  }
}

void CNavy::WriteMembers(CWriter& writer)
{
  CUnit::WriteMembers(writer);
  // Armies aboard are saved whole inside their navy's block, which is how reading knows who
  // carries them.
  for (CUnit* army : m_UnitsOnBoard)
    writer.Write(KW_army, *army);
  writer.Write(KW_at_sea, m_nMonthsAtSea);
}

void CNavy::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_army:
  {
    CArmy* army = new CArmy();
    // Set before the block is read, because CUnit::WriteMembers writes no country key: the army
    // takes over the navy's country and graphics owner, which the navy must therefore have by now.
    army->SetGraphicsOwner(m_pGraphicsOwner);
    army->SetCountry(m_Country);
    // On false the army is already deleted and must not be touched again.
    if (!ReadUnitBlock(*army, reader))
      break;
    Load(army);
    // The army is held twice, aboard the navy and among its country's units; with no country found
    // it is only aboard.
    if (CCountry* owner = m_Country.GetCountry())
      owner->AddUnit(army);
    break;
  }
  case KW_at_sea: reader.Read(m_nMonthsAtSea); break;
  default: CUnit::ReadMember(reader, token); break;
  }
}

// Takes the unit by reference yet deletes it on failure, so it must have been made with new, and
// after false the caller's pointer is dead.
bool ReadUnitBlock(CUnit& unit, CReader& reader)
{
  char const* what = unit.IsArmy() ? "army" : "navy";
  if (!ReadWholeBlock(reader, unit, what) || !AcceptSavedId(reader, unit, what))
  {
    delete &unit;
    return false;
  }
  // Tested only after the whole block, since the location key may stand anywhere in it.
  if (unit.GetLocation() != nullptr)
    return true;
  Log(__FILE__, __LINE__, LOG_ERROR) << "Unit " << unit.GetID().GetNumber() << " '" << unit.GetName()
                                     << "' names no province as its location; dropped, in " << reader.GetFileName()
                                     << " # " << reader.GetLineNumber() << std::endl;
  // Deleted after the log line, which still reads the unit's id and name.
  delete &unit;
  return false;
}
