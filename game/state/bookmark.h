#pragma once
// A bookmark is a suggested start for a new game: a title and a description (localisation
// keys and their texts in this machine's language), a start date and the countries the setup
// screen recommends for it. The bookmarks of "bookmarks.txt" are read once at start-up into
// CBookmarkDatabase, which the setup screen lists; a chosen bookmark travels by value inside
// the selection command, written with its keys only, so that every machine shows the texts in
// its own language.
//
//   bookmark = { name = "KEY" desc = "KEY" date = "1500.1.1" country = ABC country = DEF }
//
// A country tag the country database does not know, or "XXX", is logged and left out; the
// same tag twice stays twice.

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CReader;
class CWriter;

class CBookmark : public CPersistent
{
public:
  CBookmark() = default;
  CBookmark(CBookmark const& other) = default;
  CBookmark& operator=(CBookmark const& other) = default;

  // name, desc, date and every country, as keys (the texts are localised again on reading).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  CString GetName() const { return m_Name; }
  CString GetText() const { return m_Text; }
  CString const& GetNameKey() const { return m_NameKey; }
  CString const& GetDescriptionKey() const { return m_DescriptionKey; }
  CList<CCountryTag> const& GetCountries() const { return m_Countries; }
  CQRVDate const& GetDate() const { return m_Date; }

private:
  CString m_Name;            // the localised title; empty when no name was read
  CString m_Text;            // the localised description
  CString m_NameKey;         // as read for "name"
  CString m_DescriptionKey;  // as read for "desc"
  CList<CCountryTag> m_Countries; // in file order, only real countries
  CQRVDate m_Date;           // the default date until "date" is read
};

class CBookmarkDatabase
{
public:
  // Made empty on first access; deleted by UninitialiseInstance.
  static CBookmarkDatabase* AccessInstance();
  static void UninitialiseInstance();

  // Empties the list, then reads every "label = { ... }" of the file in order. A read error
  // is logged and ends the reading; the bookmarks before the faulty one stay.
  void InitFromFile(CReader* reader);
  CList<CBookmark> const& GetBookmarks() const { return m_Bookmarks; }

private:
  CBookmarkDatabase() = default;
  CList<CBookmark> m_Bookmarks;
};
