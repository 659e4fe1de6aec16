// The text operations of a country: its standard message values and the joining of country
// and province names into one readable list.
#include "game/country/country.h"

#include "game/country/countrytext.h"

namespace
{
// What follows a name when `remaining` names are still to come.
CString Separator(int remaining)
{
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
  for (int id : provinceIds)
    provinces.Append(FindProvince(id));
  return GetProvinceList(provinces);
}

CList<CMessageValue>& CCountry::GetStandardMessageList()
{
  m_StandardMessageValues.RemoveAll();
  m_StandardMessageValues.Append(CMessageValue("MONARCHNAME", GetRulerName()));
  m_StandardMessageValues.Append(CMessageValue("COUNTRY", GetName()));
  m_StandardMessageValues.Append(CMessageValue("MONARCHTITLE", GetLocalisedText("MY") + " " + GetRulerTitle()));
  return m_StandardMessageValues;
}
