// Battle results and their sides: the record, its inversion, the loss ratio and the saved form,
// which the history files of wars share (their losses are percentages).
#include "game/military/battleresult.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"

namespace
{
// The seven engaged numbers in their written order, with their keys.
struct SEngagedKey
{
  int keyword;
  SubUnitType type;
};
constexpr SEngagedKey WRITE_ORDER[SUBUNIT_TYPE_COUNT] = {
    {KW_cavalry, SUBUNIT_CAVALRY},    {KW_galley, SUBUNIT_GALLEY},       {KW_light_ship, SUBUNIT_LIGHT_SHIP},
    {KW_big_ship, SUBUNIT_BIG_SHIP},  {KW_artillery, SUBUNIT_ARTILLERY}, {KW_infantry, SUBUNIT_INFANTRY},
    {KW_transport, SUBUNIT_TRANSPORT}};

void ReportUnknown(CReader& reader)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown statement " << reader.GetKey().GetString() << " in battleresult."
                                     << std::endl;
  reader.SkipToken();
}

bool ReadingSaveGame()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->IsSaveGame();
}
} // namespace

int CBattleSide::GetTotalEngaged() const
{
  int total = 0;
  for (int engaged : m_Engaged)
    total += engaged;
  return total;
}

CFixedPoint CBattleSide::GetLossRatio() const
{
  int const engaged = GetTotalEngaged();
  if (engaged <= 0)
    return CFixedPoint();
  return CFixedPoint(m_nLosses) / CFixedPoint(engaged);
}

void CBattleSide::WriteMembers(CWriter& writer)
{
  for (SEngagedKey const& key : WRITE_ORDER)
    if (m_Engaged[key.type] > 0)
      writer.Write(key.keyword, m_Engaged[key.type]);
  writer.Write(KW_losses, m_nLosses);
}

void CBattleSide::ReadMember(CReader& reader, int token)
{
  for (SEngagedKey const& key : WRITE_ORDER)
    if (key.keyword == token)
    {
      reader.Read(m_Engaged[key.type]);
      return;
    }
  if (token != KW_losses)
  {
    ReportUnknown(reader);
    return;
  }
  if (ReadingSaveGame())
  {
    reader.Read(m_nLosses);
    return;
  }
  // A history file gives the losses as a percentage of what was engaged before them.
  CFixedPoint percentage;
  reader.Read(percentage);
  m_nLosses = (CFixedPoint(GetTotalEngaged()) * CFixedPoint::FromRaw(10) * percentage).GetTruncated();
}

void CBattleResult::Invert()
{
  std::swap(m_Attacker, m_Defender);
  m_bAttackerWon = !m_bAttackerWon;
}

void CBattleResult::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  // A result of no known place writes no location rather than a wrong one.
  if (m_pLocation != nullptr)
    writer.Write(KW_location, m_pLocation->GetID());
  writer.WriteTokenValue(KW_result, m_bAttackerWon ? KW_yes : KW_no);
  writer.Write(KW_attacker, m_Attacker);
  writer.Write(KW_defender, m_Defender);
}

void CBattleResult::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); return;
  case KW_location:
  {
    int id = 0;
    reader.Read(id);
    m_pLocation = FindSavedProvince(id);
    return;
  }
  case KW_result: m_bAttackerWon = reader.GetValue().Match(KW_yes) || reader.GetValue().Match(KW_win); return;
  case KW_attacker: reader.Read(m_Attacker); return;
  case KW_defender: reader.Read(m_Defender); return;
  default: ReportUnknown(reader); return;
  }
}
