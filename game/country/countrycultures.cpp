// A country's cultures, religion and core provinces. The setters keep the record's culture links; the
// dated history entries of a recorded change are filed by the country history.
#include "game/country/country.h"

#include "game/country/countryhistory.h"

#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

// An id already in the list is left alone, so adding the same province twice still gives one
// entry.
void CCountry::AddCoreProvince(int id)
{
  if (!m_CoreProvinces.Contains(id))
    m_CoreProvinces.Append(id);
}

void CCountry::RemoveCoreProvince(int id)
{
  m_CoreProvinces.Remove(id);
}

bool CCountry::IsAcceptedCulture(CCulture const* culture) const
{
  return m_AcceptedCultures.Contains(culture);
}

void CCountry::SetPrimaryCulture(CCulture const* culture, bool history)
{
  CCulture const* const before = m_pPrimaryCulture;
  // Null is replaced by the null-culture object, so the member is never null after this call. The
  // old pointer has to be taken first, or the comparison below would always find no change.
  m_pPrimaryCulture = culture != nullptr ? culture : CNullCulture::GetNullCulture();
  if (history)
  {
    CCountryPrimaryCultureChange* change = new CCountryPrimaryCultureChange(*this);
    change->AssignCulture(m_pPrimaryCulture);
    // The flag is true when the culture stayed the same. Both sides are compared after the null
    // replacement, so passing null while the null culture is already set counts as no change.
    AddHistoryIfNew(change, m_pPrimaryCulture == before);
  }
}

// No test for a duplicate.
void CCountry::AddAcceptedCulture(CCulture const* culture, bool history)
{
  m_AcceptedCultures.Append(culture);
  if (history)
  {
    CCountryAddCultureChange* change = new CCountryAddCultureChange(*this);
    change->AssignCulture(culture);
    AddHistory(change, GetToday());
  }
}

void CCountry::RemAcceptedCulture(CCulture const* culture, bool history)
{
  m_AcceptedCultures.Remove(culture);
  // The entry is filed under today's date whether or not the culture was in the list, as the
  // removal's outcome is not looked at.
  if (history)
  {
    CCountryRemCultureChange* change = new CCountryRemCultureChange(*this);
    change->AssignCulture(culture);
    AddHistory(change, GetToday());
  }
}

void CCountry::SetReligion(CReligion* religion, bool history)
{
  CReligion const* const before = m_pReligion;
  // As with the primary culture, null becomes the null-religion object, and that object is what
  // the history entry receives.
  m_pReligion = religion != nullptr ? religion : CNullReligion::GetNullReligion();
  if (history)
  {
    CCountryReligionChange* change = new CCountryReligionChange(*this);
    change->AssignReligion(m_pReligion);
    AddHistoryIfNew(change, m_pReligion == before);
  }
  // The religious map shows the country's new faith.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The refresh does not depend on the history flag or on a real change of religion. It is left
  // out before the game has started and when there is no graphics owner.
  if (state != nullptr && state->HasGameStarted() && state->GetGraphicsOwner() != nullptr)
    state->GetGraphicsOwner()->SetNeedsUpdate(256, 0);
}

CFixedPoint CCountry::GetTolerance(CReligion const* religion) const
{
  // A null religion becomes index -1, which fails the range test below and gives the default
  // value. An index past the table's end does the same: with five entries, index 5 is refused.
  int const index = religion != nullptr ? religion->GetIndex() : -1;
  return index >= 0 && index < m_Tolerance.GetSize() ? m_Tolerance[index] : CFixedPoint();
}

int CCountry::GetNumOfReligionProvinces(CReligion const* religion) const
{
  int const index = religion != nullptr ? religion->GetIndex() : -1;
  return index >= 0 && index < m_ReligionProvinces.GetSize() ? m_ReligionProvinces[index] : 0;
}
