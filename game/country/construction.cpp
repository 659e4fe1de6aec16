// The part every construction shares: its dates and progress, its saved keys, its figure on
// the map and the tooltip of the base.
#include "game/country/construction.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/building.h"
#include "game/rules/subunitdefinition.h"
#include "game/military/selectable.h"
#include "game/state/gamestate.h"

namespace
{
// One pointer serves every construction. SetAnimation reads it only when it makes a figure, so
// installing another leaves figures already on the map as they are.
IConstructionFigures* s_pFigures = nullptr;

// A saved date; a text that names no date leaves the date as it was.
void ReadDate(CReader& reader, CQRVDate& date)
{
  CString text;
  reader.Read(text);
  // The text is parsed into a copy, so a parse that fails partway cannot leave the member half
  // changed.
  CQRVDate read = date;
  if (read.SetFromStringInRange(text))
    date = read;
}
} // namespace

CConstruction::CConstruction() : m_nDuration(0), m_pLocation(nullptr), m_nProgress(0), m_bReloaded(false) {}

CConstruction::~CConstruction()
{
  // Runs before the members are destroyed, so the figure goes while the dates and location still
  // exist.
  RemoveFigure();
}

void CConstruction::SetFigures(IConstructionFigures* figures)
{
  s_pFigures = figures;
}

IConstructionFigures* CConstruction::GetFigures()
{
  return s_pFigures;
}

// ---- persistence

void CConstruction::WriteMembers(CWriter& writer)
{
  // Duration and progress are not written, because InitPostRead derives them again from these two
  // dates.
  writer.Write(KW_start_date, m_StartDate.GetQrvString());
  writer.Write(KW_date, m_FinishedDate.GetQrvString());
  if (m_Country.IsCountry())
    writer.Write(KW_country, CString(m_Country.GetTag()));
}

void CConstruction::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_start_date: ReadDate(reader, m_StartDate); return;
  case KW_date: ReadDate(reader, m_FinishedDate); return;
  case KW_country:
  {
    CString letters;
    reader.Read(letters);
    m_Country = CCountryDataBase::AccessInstance()->GetTag(letters);
    return;
  }
  default: reader.SkipToken(); return;
  }
}

void CConstruction::InitPostRead()
{
  m_bReloaded = true;
  // The arguments refer to the very members SetDates assigns, so the dates keep their values and
  // only the duration and progress are worked out anew. Both dates must have been read by now.
  SetDates(m_StartDate, m_FinishedDate);
}

// ---- selection and tooltip

void CConstruction::OnSelect(CSelectionList* selection)
{
  if (selection != nullptr)
    selection->Remove(this);
  SetSelected(false);
}

CToolTip CConstruction::GetTooltip(CProvince*)
{
  CToolTip tip;
  tip.m_Instant = m_FinishedDate.GetQrvString();
  return tip;
}

// ---- dates and progress

int CConstruction::ProgressOf(int elapsed, int duration)
{
  // A work of no duration is done: the quotient by zero is never taken.
  if (duration <= 0)
    return 100;
  // Dividing as floats keeps the fraction that integer division would lose: 7 of 60 days gives
  // 11.67, returned as 11. The result is not capped, so 90 of 60 days gives 150.
  float const share = static_cast<float>(elapsed) / static_cast<float>(duration) * 100.0f;
  return static_cast<int>(share);
}

void CConstruction::SetDates(CQRVDate const& start, CQRVDate const& finish)
{
  m_StartDate = start;
  m_FinishedDate = finish;
  m_nDuration = finish.GetTotalDays() - start.GetTotalDays();
  // Must come after the duration is stored, since Update divides by it. The call is virtual, so a
  // kind's own Update runs here too.
  Update(CCurrentGameState::AccessInstance().GetDate());
}

void CConstruction::Update(CQRVDate const& today)
{
  m_nProgress = ProgressOf(today.GetTotalDays() - m_StartDate.GetTotalDays(), m_nDuration);
  if (m_pFigure)
    m_pFigure->SetProgress(static_cast<uint16_t>(m_nProgress));
}

void CConstruction::Stall()
{
  // The stored progress changes only at the next Update: a work 10 days into 60 stood at 16
  // percent, and with its start a day later it counts 9 days, or 15.
  m_StartDate += CQRVDate::nMySecondsInDay;
  m_FinishedDate += CQRVDate::nMySecondsInDay;
}

// ---- place and figure

void CConstruction::SetLocation(CProvince* province)
{
  m_pLocation = province;
  OnCreation();
}

void CConstruction::RemoveFigure()
{
  m_pFigure.reset();
}

void CConstruction::SetAnimation(CString const& name)
{
  // Comes before the checks, so an old figure disappears even when no new one can be made.
  RemoveFigure();
  if (s_pFigures == nullptr || m_pLocation == nullptr || m_pLocation->GetTemplate() == nullptr)
    return;
  CProvinceTemplate const* shape = m_pLocation->GetTemplate();
  int x = shape->GetUnitPoint().x - shape->GetCenter().x;
  int y = shape->GetUnitPoint().y - shape->GetCenter().y;
  if (!IsMilitary())
  {
    // Non-negative offsets come out unchanged, while negative ones move one toward zero: 5 stays
    // 5, but -3 becomes -2.9 and truncates to -2.
    x = static_cast<int>(static_cast<float>(x) + 0.1f);
    y = static_cast<int>(static_cast<float>(y) + 0.1f);
  }
  // The map's y offset becomes z here; the vector's y is height.
  CVector3<float> const figure(static_cast<float>(x), 0.0f, static_cast<float>(y));
  // The bar floats above the height of a town's houses, which may stand around the unit point.
  CVector3<float> bar = figure;
  if (IsMilitary())
  {
    bar.x += IsNavalMilitary() ? 4.0f : 1.5f;
    bar.y += 1.0f;
    bar.z -= 1.5f;
  }
  else
  {
    bar.x += 2.0f;
    bar.y += 1.0f;
    bar.z -= 1.0f;
  }
  m_pFigure = s_pFigures->Create(name, m_pLocation->GetID(), figure, bar);
  // A new figure takes over the progress already reached instead of waiting for the next Update.
  if (m_pFigure)
    m_pFigure->SetProgress(static_cast<uint16_t>(m_nProgress));
}

CString DescribeConstruction(CConstruction const& construction)
{
  CString what;
  if (construction.IsBuilding())
  {
    // The unchecked cast relies on IsBuilding being true only for CBuildingConstruction; the
    // military branch relies on IsMilitary in the same way.
    CBuilding const* building = static_cast<CBuildingConstruction const&>(construction).GetBuilding();
    what = CString("building ") + (building != nullptr ? building->GetKey() : CString("-"));
  }
  else if (construction.IsMilitary())
  {
    CSubUnitDefinition const* type = static_cast<CMilitaryConstruction const&>(construction).GetSubUnit();
    what = CString(construction.IsNavalMilitary() ? "ship " : "regiment ") + (type != nullptr ? type->GetKey() : CString("-"));
  }
  else if (CColonyConstruction const* colonist = dynamic_cast<CColonyConstruction const*>(&construction))
    what = CString("colonist from ") + CString(colonist->GetFrom() != nullptr ? colonist->GetFrom()->GetID() : 0);
  else
    what = "missionary";
  CCountryTag const& country = construction.GetCountry();
  return what + " " + (country.IsCountry() ? CString(country.GetTag()) : CString("---")) + " " +
         construction.GetStartDate().GetQrvString() + " " + construction.GetFinishedDate().GetQrvString() + " " +
         CString(construction.GetProgress()) + "%";
}
