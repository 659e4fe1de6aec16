/*
 * Provides what the list rows share: creating a row from a named layout, finding its widgets by
 * name, passing button clicks to the row, and building localised text. COutLinerMember obtains its
 * window from the game state's idler, and CProvinceKeyedMember adds the province and the click
 * connection for as long as the row lives. The free functions below take current state from the
 * game state and settings at each call, so they keep nothing between calls.
 */
#include "game/screens/outlinermember.h"

#include <cmath>
#include <stdexcept>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/screens/outlinerprovince.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// The idler whose interface makes the rows' windows: the game state's, when it has a window.
CQRVWindowIdler& RowIdler()
{
  auto* idler = dynamic_cast<CQRVWindowIdler*>(CCurrentGameState::AccessInstance().GetGraphicsOwner());
  // The row constructor uses the result twice in its initialiser list, where a null could not be
  // handled, so this throws instead of returning one.
  if (idler == nullptr)
    throw std::logic_error("outliner rows need a window idler");
  return *idler;
}

// Indexed by kind, so the order must follow EOutLinerMemberType. A kind added to the enum without
// a key here would compile and leave a null pointer at the end. The first slot is null because
// titles have no title of their own.
char const* const TITLE_KEYS[OUTLINER_KINDS] = {
    nullptr,         "PROVINCES",          "SIEGES",          "ENEMY_SIEGES",           "COMBATS",
    "ARMY_RECRUITMENTS", "NAVY_RECRUITMENTS", "COLONISTS_ENROUTE", "BUILDING_CONSTRUCTIONS",
    "MISSIONARY_CONSTRUCTIONS", "COTS",      "NAVAL_COMBAT",    "ARMIES",                 "NAVIES",
    "COLONIES"};
} // namespace

COutLinerMember::COutLinerMember(CString const& layout)
  : CStandardlistboxItem(RowIdler().GetGui(), RowIdler().GetSet(), layout)
{
  SetScope(CString("outliner"));
}

CInstantTextBox* COutLinerMember::Text(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr;
}

TButton* COutLinerMember::Button(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

CQRIcon* COutLinerMember::Icon(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetIcon(CString(name)) : nullptr;
}

// A name the layout lacks is passed over silently, so shared row code can run on different
// layouts.
void COutLinerMember::SetText(char const* name, CString const& text) const
{
  if (CInstantTextBox* box = Text(name))
    box->ChangeString(text);
}

// Each name is tried as a text box, then a button, then an icon, and the first widget found is
// compared. The null test on object must come first: a name missing from the layout gives a null
// widget, which would otherwise equal a null object.
bool COutLinerMember::IsOneOf(CGuiObject* object, std::initializer_list<char const*> names) const
{
  CFixedWindow* window = GetWindow();
  if (object == nullptr || window == nullptr)
    return false;
  for (char const* name : names)
  {
    CString const key(name);
    CGuiObject* widget = window->GetInstantTextBox(key);
    if (widget == nullptr)
      widget = dynamic_cast<CGuiObject*>(window->GetButton(key));
    if (widget == nullptr)
      widget = window->GetIcon(key);
    if (widget == object)
      return true;
  }
  return false;
}

// OnClick is virtual, so the member pointer still reaches the derived row's version when the
// button is pressed, although it is bound here in the base.
CProvinceKeyedMember::CProvinceKeyedMember(CString const& layout, CProvince* province)
  : COutLinerMember(layout), m_pProvince(province),
    m_ClickGlue(*this, &CProvinceKeyedMember::OnClick, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  if (TButton* button = Button("outliner_standard"))
    button->Attach(&m_ClickGlue);
}

// The glue is a member and dies before the base class part, so the button has to release it first.
CProvinceKeyedMember::~CProvinceKeyedMember()
{
  if (TButton* button = Button("outliner_standard"))
    button->Detach(&m_ClickGlue);
}

CTitleMember::CTitleMember(EOutLinerMemberType kind)
  : COutLinerMember(CString("outliner_header_entry")), m_eMemberType(kind)
{
  SetText("entry_text", GetName(kind));
}

CString CTitleMember::GetName(int kind)
{
  // Keeps the index inside the table and away from its null first entry; other values give an
  // empty name.
  if (kind <= OUTLINER_TITLE || kind >= OUTLINER_KINDS)
    return CString();
  return OutlinerText(TITLE_KEYS[kind]);
}

bool CTitleMember::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard"});
}

CString OutlinerText(char const* key)
{
  return OutlinerText(key, nullptr, CString(), nullptr, CString());
}

CString OutlinerText(char const* key, char const* name, CString const& value)
{
  return OutlinerText(key, name, value, nullptr, CString());
}

// A null name marks the end of the pairs, which lets the shorter overloads forward here. If name1
// is null, name2 is ignored even when set.
CString OutlinerText(char const* key, char const* name1, CString const& value1, char const* name2,
                     CString const& value2)
{
  if (name1 == nullptr)
    return OutlinerText(key, {});
  if (name2 == nullptr)
    return OutlinerText(key, {{name1, value1}});
  return OutlinerText(key, {{name1, value1}, {name2, value2}});
}

// The other overloads end up here. Values are set on the text before GetString produces the
// result; "OL_BUILD_ARMY", for instance, receives TYPE and PROV this way.
CString OutlinerText(char const* key, std::initializer_list<std::pair<char const*, CString>> values)
{
  CText text = CCreateText(CString(__FILE__), __LINE__)(CString(key));
  for (auto const& [name, value] : values)
    text.Set(CString(name), value);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CQRVIdler* OutlinerOwner()
{
  return CCurrentGameState::AccessInstance().GetGraphicsOwner();
}

// Null when the player's tag stands for no country, so callers test the result.
CCountry* OutlinerPlayerCountry()
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

CString VisualStrengthOf(float thousands)
{
  // Half a thousandth is added before rounding down, which makes it rounding to the nearest:
  // 1.2999999 becomes about 1300.5 and then 1300, where plain truncation would give 1299. The raw
  // value is in thousandths.
  auto const raw = static_cast<int32_t>(std::floor((thousands + 0.0005f) * 1000.0f));
  return CRegiment::GetVisualStrength(CFixedPoint::FromRaw(raw));
}

// Each later line brings its own break in front, so leaving out the status or the breach makes no
// gap. The line for the latest result always closes the text.
CString SiegeLines(CSiegeCombat const& siege)
{
  CString text = siege.GetName();
  if (!siege.GetSiegeStatus().IsEmpty())
    text += "\n" + siege.GetSiegeStatus();
  if (siege.HasBreach())
    text += "\n" + OutlinerText("CRBBREACH");
  text += "\n" + OutlinerText(SiegeResultKey(siege.GetSiegeResult()));
  return text;
}

CString FlagText(CCountryTag const& tag)
{
  return CString("@") + tag.GetString();
}

CString TooltipLine(char const* key, CString const& value)
{
  // The closing colour code keeps the value's colour from running on into text appended
  // afterwards.
  return OutlinerText(key) + ": \xA7Y" + value + "\xA7W";
}
