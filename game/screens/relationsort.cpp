/*
 * Orders and displays one country's relations with others. CRelationCompare ranks two listed
 * countries by name or by the value stored with them, while CRelationEntry looks its value up when
 * built and writes it, coloured, into a list row. The row does not follow later changes of the
 * relation; its tooltip reads the progress anew on each call.
 */
#include "game/screens/relationsort.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/color.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"

namespace
{
// Falls back to the tag when it stands for no country.
CString NameOf(CCountryTag const& tag)
{
  CCountry const* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}

// The value is taken from the observer's side; no observer country or no status counts as 0.
float Relation(CCountryTag const& observer, CCountryTag const& country)
{
  CCountry const* from = observer.IsCountry() ? observer.GetCountry() : nullptr;
  CDiplomacyStatus const* status = from != nullptr ? from->GetRelation(country) : nullptr;
  return status != nullptr ? status->GetValue().Get() : 0.0f;
}
} // namespace

bool CRelationCompare::operator()(CRelationSort const& listed, CRelationSort const& added) const
{
  // With direction set, an added 50 against a listed 20 gives true. Equal values give false in
  // both directions.
  if (!byName)
    return direction ? added.value > listed.value : listed.value > added.value;
  int const c = std::strcmp(NameOf(listed.country).GetCharPtr(), NameOf(added.country).GetCharPtr());
  // With direction set, a listed name that sorts before the added one gives true. Equal names
  // return direction itself, unlike equal values.
  return c > 0 ? !direction : direction;
}

CRelationEntry::CRelationEntry(CInGameIdler* idler, CCountryTag const& country, CCountryTag const& observer)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("domesticpanel_relation_entry")),
    m_Country(country), m_Observer(observer)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // Cuts towards zero, so -0.9 shows as 0; the colour is made from the same cut value.
  int const value = static_cast<int>(std::trunc(Relation(observer, country)));
  if (CInstantTextBox* name = window->GetInstantTextBox(CString("name")))
  {
    name->ChangeString(CString("@") + CString(country.GetTag()) + NameOf(country));
    name->Show();
  }
  if (CInstantTextBox* shown = window->GetInstantTextBox(CString("value")))
  {
    float rgb[3];
    Colour(value, rgb);
    shown->SetColor(CColor(rgb[0], rgb[1], rgb[2], 1.0f));
    shown->ChangeString(CString(value));
    shown->Show();
  }
}

CRelationEntry::~CRelationEntry() = default;

// Expects -200 to 200, which keeps the parts within 0 to 1: -200 gives (1, 0, 0.5), 0 gives (0.5,
// 0.5, 0) and 200 gives (0, 1, 0.5).
void CRelationEntry::Colour(int value, float rgb[3])
{
  float const e = static_cast<float>(value + 200) / 400.0f;
  rgb[0] = 1.0f - e;
  rgb[1] = e;
  rgb[2] = std::fabs(0.5f - e);
}

CToolTip CRelationEntry::GetToolTip() const
{
  return ChangeToolTip(m_Observer, m_Country);
}

CToolTip CRelationEntry::ChangeToolTip(CCountryTag const& observer, CCountryTag const& country)
{
  CCountry* from = observer.IsCountry() ? observer.GetCountry() : nullptr;
  float const progress = from != nullptr ? from->GetRelationProgress(country).Get() : 0.0f;
  // No change, which is also the result without an observer country, takes the same colour as a
  // gain.
  CString const colour = progress >= 0.0f ? CString("\xA7G") : CString("\xA7R");
  CToolTip tooltip;
  // The progress is multiplied by twelve for display, so 0.25 is shown as 3.
  tooltip.m_Instant = CCreateText(__FILE__, __LINE__)(CString("RELATION_CHANGE_VALUE"))
                          .GetString(CSettings::AccessInstance()->GetTextFormatCondition()) +
                      " " + colour + CString(progress * 12.0f, 2) + "\xA7W";
  return tooltip;
}

bool CRelationEntry::HasGuiObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  // A null widget must be refused here, or it would match a text box the layout lacks.
  if (window == nullptr || widget == nullptr)
    return false;
  return widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("name"))) ||
         widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("value")));
}
