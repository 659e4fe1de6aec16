// The text operations of a country: its standard message values and the joining of country
// and province names into one readable list.
#include "game/country/country.h"

#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/rules/government.h"
#include "game/state/qrvidler.h"

namespace
{
// What follows a name when `remaining` names are still to come.
CString Separator(int remaining)
{
  // With three names JoinNames passes 2, 1 and 0 in turn, so the first name is followed by a
  // comma, the second by the localised AND word and the last by nothing.
  if (remaining > 1)
    return ", ";
  if (remaining == 1)
    return " " + GetLocalisedText("AND");
  return CString();
}

CString JoinNames(CArray<CString> const& names)
{
  CString text;
  for (int i = 0; i < names.GetSize(); ++i)
    text += names[i] + Separator(names.GetSize() - 1 - i);
  return text;
}
} // namespace

// Names follow the order of the tags, and a tag that is also in marked gets a star behind its
// name. Repeated tags are listed again, unlike in the province list, and an empty list gives an
// empty text.
CString CCountry::GetCountryList(CList<CCountryTag> tags, CList<CCountryTag> marked)
{
  CArray<CString> names;
  for (CCountryTag const& tag : tags)
    names.Add(marked.Contains(tag) ? tag.GetName() + "*" : tag.GetName());
  return JoinNames(names);
}

CString CCountry::GetProvinceList(CList<CProvince*> const& provinces)
{
  CArray<CString> names;
  CList<CProvince*> seen;
  for (CProvince* province : provinces)
  {
    // Nulls and repeats have to go before the joining, because the separators depend on the number
    // of names. Provinces A, null, A, B become two names joined by the AND word, without a comma.
    if (province == nullptr || seen.Contains(province))
      continue;
    seen.Append(province);
    names.Add(GetProvinceName(province));
  }
  return JoinNames(names);
}

CString CCountry::GetProvinceList(CList<int> const& provinceIds)
{
  CList<CProvince*> provinces;
  // Results are passed on untested, since the overload for pointers drops null and repeated
  // provinces.
  for (int id : provinceIds)
    provinces.Append(FindProvince(id));
  return GetProvinceList(provinces);
}

CList<CMessageValue>& CCountry::GetStandardMessageList()
{
  // The caller gets a reference to the member itself, so the next call empties and refills what it
  // refers to. Code that wants to add values of its own takes a copy first, as
  // SendTriggeredModifierMessage does.
  m_StandardMessageValues.RemoveAll();
  m_StandardMessageValues.Append(CMessageValue("MONARCHNAME", GetRulerName()));
  m_StandardMessageValues.Append(CMessageValue("COUNTRY", GetName()));
  m_StandardMessageValues.Append(CMessageValue("MONARCHTITLE", GetLocalisedText("MY") + " " + GetRulerTitle()));
  return m_StandardMessageValues;
}

CString CCountry::GetProvinceName(CProvince const* province)
{
  return province != nullptr ? province->GetName() : CString();
}

CString CCountry::GetRulerName() const
{
  // The pointer needs no test because SetCurrentMonarch puts the null monarch in place of a null
  // pointer.
  return m_pCurrentMonarch->GetName();
}

CString CCountry::GetRulerTitle() const
{
  return m_pGovernment->GetRulerTitle(m_pCurrentMonarch->IsFemale());
}

bool CCountry::MessageZoomToCapital(CMessage const& message)
{
  // The capital shown is that of the message's first tag, not of this country, which only lends
  // its graphics owner. The result is true whether or not the view moved.
  CCountryTag const first = message.GetTagOne();
  if (m_pGraphicsOwner != nullptr && first.IsCountry())
    if (CCountry const* country = first.GetCountry())
      if (CProvince const* capital = country->GetCapitalLocation())
        m_pGraphicsOwner->CenterToProvince(capital);
  return true;
}

void CCountry::TellPlayer(char const* own, char const* other, CList<CMessageValue> const& values)
{
  char const* key = nullptr;
  if (IsLocalPlayer())
    key = own;
  else if (other != nullptr)
  {
    CCurrentGameState const* state = CCurrentGameState::GetInstance();
    CProvince const* capital = GetCapitalLocation();
    // A player other than this country hears of the event only after discovering its capital. If
    // that fails, or other is null, key stays null and no message is sent.
    if (state != nullptr && capital != nullptr && state->GetPlayer().IsCountry() &&
        capital->IsDiscoveredBy(state->GetPlayer()))
      key = other;
  }
  if (key == nullptr)
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(key), values, m_Tag, nullptr, CCountryTag()));
}
