/*
 * Reads the bookmarks into one shared database and turns their keys into texts of this machine's
 * language. InitFromFile lets each CBookmark read its own block, where ReadMember stores a key,
 * looks up its text at once and checks every country tag against the country database, which must
 * therefore be filled first. WriteMembers puts out the keys without the texts, so reading them
 * back localises anew.
 */
#include "game/state/bookmark.h"

#include <memory>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "game/country/countrydatabase.h"

namespace
{
std::unique_ptr<CBookmarkDatabase> s_pInstance;

CString Localised(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}
} // namespace

void CBookmark::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_NameKey);
  writer.Write(KW_desc, m_DescriptionKey);
  writer.Write(KW_date, m_Date.GetQrvString());
  for (CCountryTag const& tag : m_Countries)
    writer.Write(KW_country, tag.GetString());
}

void CBookmark::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_NameKey);
    m_Name = m_NameKey.IsEmpty() ? CString() : Localised(m_NameKey);
    break;
  case KW_desc:
    reader.Read(m_DescriptionKey);
    m_Text = m_DescriptionKey.IsEmpty() ? CString() : Localised(m_DescriptionKey);
    break;
  case KW_date:
  {
    CString text;
    reader.Read(text);
    m_Date.SetFromString(text);
    break;
  }
  case KW_country:
  {
    CString text;
    reader.Read(text);
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(text);
    if (!tag.IsCountry())
    {
      // The name in this message is empty when the country stands before the name in the block.
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Bad tag " << text << " in bookmark " << m_Name << std::endl;
      break;
    }
    m_Countries.Append(tag);
    break;
  }
  default:
    CPersistent::ReadMember(reader, token);
  }
}

// UninitialiseInstance deletes the database, so a pointer kept from before it dangles; the next
// access makes a new, empty one.
CBookmarkDatabase* CBookmarkDatabase::AccessInstance()
{
  if (!s_pInstance)
    s_pInstance.reset(new CBookmarkDatabase());
  return s_pInstance.get();
}

void CBookmarkDatabase::UninitialiseInstance()
{
  s_pInstance.reset();
}

void CBookmarkDatabase::InitFromFile(CReader* reader)
{
  m_Bookmarks.RemoveAll();
  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    // A fresh object for each block keeps members the block leaves out at their defaults instead
    // of the previous bookmark's values.
    CBookmark bookmark;
    bookmark.Read(*reader);
    if (!reader->IsOk())
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to read bookmarkfile." << std::endl;
      return;
    }
    m_Bookmarks.Append(bookmark);
  }
}
