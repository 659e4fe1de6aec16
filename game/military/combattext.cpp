// The texts combats show themselves by: their names, the phase, the modifiers and the list of
// countries fighting on a side.
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/state/qrvidler.h"

CString CCombat::GetName() const
{
  CString name = GetLocalisedText(GetCombatType() == COMBAT_SIEGE ? "SIEGE_OF" : "BATTLE_OF");
  name += " ";
  // With no province the name stays the localised prefix and its trailing space.
  if (m_pLocation != nullptr)
    name += m_pLocation->GetName();
  return name;
}

CString CCombat::GetPhaseName() const
{
  return GetLocalisedText(m_ePhase == PHASE_SHOCK ? "SHOCK_PHASE" : "FIRE_PHASE");
}

CString CCombatModifier::GetName() const
{
  return GetLocalisedText(m_Key);
}

CString GetParticipantString(CCountryList const& countries)
{
  CString text;
  int const count = countries.GetSize();
  int index = 0;
  for (CCountryTag const& tag : countries)
  {
    // The separator goes before each name but the first, so one country stands alone and an empty
    // list gives an empty text. With three, index 1 puts a comma before the second name and index
    // 2, equal to count - 1, puts the localised AND before the third.
    if (index > 0)
      text += index == count - 1 ? CString(" ") + GetLocalisedText("AND") + " " : CString(", ");
    text += tag.GetName();
    ++index;
  }
  return text;
}

CString CCombatant::GetLossesText(CFixedPoint loss)
{
  // A loss of 0.9 would truncate to "-0", so anything under one whole gives an empty text, which
  // ShowLossesText takes as nothing to show; 2.7 gives "-2".
  if (loss < CFixedPoint(1))
    return CString();
  return CString("-") + CString(loss.GetTruncated());
}

void CCombatant::ShowLossesText(CProvince const* province, CQRVIdler* idler, CFixedPoint loss) const
{
  CString const text = GetLossesText(loss);
  if (idler == nullptr || province == nullptr || text.IsEmpty())
    return;
  idler->AddCombatLossText(province, text, GetLossesTextShift());
}
