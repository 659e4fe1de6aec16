/*
 * Builds the table of country records from a script and finds them again by tag text or by index.
 * Loading puts the null-object country at index 0, then gives each new tag the next index, files
 * it in a bucket, caches its localised texts and reads its definition. Duplicate checks and the
 * colour reader both go through the same text lookup, so colours can only be read once the
 * countries are loaded. Loading, emptying and swapping end by touching ResearchSpread and
 * ControlSerial, after the table has changed.
 */
#include "game/country/countrydatabase.h"

#include <utility>

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/controlserial.h"
#include "game/country/country.h"
#include "game/country/researchspread.h"
#include "game/rules/gamelog.h"
#include "game/country/countrytext.h"

std::unique_ptr<CCountryDataBase> CCountryDataBase::_pInstance;
// Both caches are static and outlive a Reset; only UninitialiseInstance clears them. Loading again
// overwrites the entries of the tags it meets.
std::map<CString, CString> CCountryDataBase::_I14E_Names;
std::map<CString, CString> CCountryDataBase::_I14E_Adjectives;

namespace
{
// Tags are ASCII: only A to Z fold, whatever the C library's locale would say.
char AsciiLower(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLettersIgnoringCase(char const* a, char const* b)
{
  // Exactly three characters are read with no test for the terminator, so both texts must be at
  // least that long. GetTag makes sure of it with HasThreeCharacters.
  for (int i = 0; i < 3; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i]))
      return false;
  return true;
}

bool HasThreeCharacters(char const* text)
{
  // The tests run left to right and stop at the first terminator, so a shorter text is never read
  // past its end.
  return text != nullptr && text[0] != '\0' && text[1] != '\0' && text[2] != '\0';
}
} // namespace

CCountryDataBase::CCountryDataBase() : m_nCountries(0)
{
  ControlSerial::Touch();
  // Tags resolve through the address of the vector object, not of its elements, so it stays valid
  // while the array grows. It is good only as long as this registry lives, hence the destructor's
  // null.
  CCountryTag::s_pRecords = &m_Countries.GetVector();
}

CCountryDataBase::~CCountryDataBase()
{
  CCountryTag::s_pRecords = nullptr;
}

CCountryDataBase* CCountryDataBase::CreateInstance()
{
  // AccessInstance calls this only while no instance exists. That matters: the new registry is
  // constructed before reset destroys an old one, and the old one's destructor would clear the
  // record pointer just set.
  _pInstance.reset(new CCountryDataBase());
  return _pInstance.get();
}

void CCountryDataBase::UninitialiseInstance()
{
  _I14E_Names.clear();
  _I14E_Adjectives.clear();
  _pInstance.reset();
  ControlSerial::Touch();
}

int CCountryDataBase::GetBucket(char const* text)
{
  // The characters as given, as signed 8-bit values: a letter in the other case lands 32 away.
  int const sum = static_cast<signed char>(text[0]) + static_cast<signed char>(text[1]) + static_cast<signed char>(text[2]);
  // "SWE" gives 83 + 87 + 69 = 239, and 239 % 64 = 47. Characters above 127 count as negative and
  // can make the remainder negative: a sum of -100 leaves -36, which the next line turns into
  // bucket 28.
  int const bucket = sum % BUCKET_COUNT;
  return bucket < 0 ? bucket + BUCKET_COUNT : bucket;
}

void CCountryDataBase::AddToBucket(CCountryTag const& tag)
{
  m_Buckets[GetBucket(tag.GetTag())].Append(tag);
}

CCountryTag CCountryDataBase::GetTag(char const* text) const
{
  // Only the first three characters count, so "SWEDEN" finds the tag "SWE". Null and shorter texts
  // get the same default tag as an unknown one.
  if (!HasThreeCharacters(text))
    return CCountryTag();
  for (CCountryTag const& tag : m_Buckets[GetBucket(text)])
    if (SameLettersIgnoringCase(tag.GetTag(), text))
      return tag;
  return CCountryTag();
}

CCountryTag CCountryDataBase::GetTag(CString const& text) const
{
  return GetTag(text.GetCharPtr());
}

CCountryTag CCountryDataBase::IDToTag(int index) const
{
  CCountry* country = FindCountry(index);
  return country != nullptr ? country->GetTag() : CCountryTag();
}

void CCountryDataBase::SwapCountry(CCountryTag a, CCountryTag b)
{
  // Only the two pointers change places. The buckets keep their tags and indexes, so a text lookup
  // still gives the old index, which now leads to the other record. Neither index is checked.
  std::swap(m_Countries[a.GetIndex()], m_Countries[b.GetIndex()]);
  ResearchSpread::Touch();
  ControlSerial::Touch();
}

CString CCountryDataBase::GetName(CCountryTag const& tag)
{
  // The map's operator[] stores an empty entry for letters it does not know, so even a lookup can
  // add to the cache.
  return _I14E_Names[tag.GetString()];
}

CString CCountryDataBase::GetAdjective(CCountryTag const& tag)
{
  return _I14E_Adjectives[tag.GetString()];
}

void CCountryDataBase::Reset()
{
  m_Countries.RemoveAll();
  for (CList<CCountryTag>& bucket : m_Buckets)
    bucket.RemoveAll();
  m_nCountries = 0;
  ResearchSpread::Touch();
  ControlSerial::Touch();
}

void CCountryDataBase::ResolveSavedReferences()
{
  for (int i = 0; i < m_Countries.GetSize(); ++i)
    m_Countries[i]->ResolveSavedReferences();
}

void CCountryDataBase::ReleaseCountries()
{
  // The records must be deleted before Reset, which forgets the pointers. A second call finds an
  // empty array and deletes nothing.
  for (int i = 0; i < m_Countries.GetSize(); ++i)
    delete m_Countries[i];
  Reset();
}

void CCountryDataBase::InitFromFile(CReader* reader)
{
  Reset();
  m_Countries.Add(new CCountry(CCountryTag("---", 0)));
  m_nCountries = 1;
  // "XXX" is an alias of the null-object country; "---" is in no bucket and found only by
  // the not-found answer.
  AddToBucket(CCountryTag("XXX", 0));

  while (!reader->IsAtListEnd())
  {
    reader->ReadSimpleStatement();
    CToken const& key = reader->GetKey();
    bool const inline_block = reader->GetValue().Match(TOKEN_OPEN_BRACE);
    // A key of any other length is no tag; its value is skipped with it and loading goes on.
    if (key.GetLength() != 3)
    {
      reader->SkipToken();
      continue;
    }
    char const* letters = key.GetString();
    CCountryTag const known = GetTag(letters);
    // The first definition of a tag wins and a later one is skipped. The lookup ignores case
    // within a bucket, so "Swe" after "SWE" is a duplicate too: both sums fall into bucket 47.
    if (known.IsCountry())
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Duplicate Country Tag - " << letters << std::endl;
      reader->SkipToken();
      continue;
    }

    // The count is also the position where Add puts the record, so the first country of the script
    // gets index 1. Count and array must grow together, or tags would lead to the wrong records.
    CCountryTag const tag(letters, m_nCountries);
    CCountry* country = new CCountry(tag);
    m_Countries.Add(country);
    ++m_nCountries;
    AddToBucket(tag);
    _I14E_Names[tag.GetString()] = GetLocalisedText(tag.GetString());
    _I14E_Adjectives[tag.GetString()] = GetLocalisedText(tag.GetString() + "_ADJ");

    // The country is registered before its definition is read, so it keeps its tag and index even
    // if the definition file cannot be opened.
    if (inline_block)
      reader->Read(*country);
    else
      ReadDefinitionFile(country, reader->GetValue().GetString());
  }

  // This waits for the end of the loop, when the number of countries is final.
  for (int i = 0; i < m_Countries.GetSize(); ++i)
    m_Countries[i]->SetTableSizes();
  ResearchSpread::Touch();
  ControlSerial::Touch();
  ReportSetup();
}

void CCountryDataBase::ReadDefinitionFile(CCountry* country, CString const& fileName)
{
  CString path;
  CDirectorySettings* directories = CDirectorySettings::AccessInstance();
  // Without directory settings the name is tested here instead: "Sweden.txt" becomes
  // "common\Sweden.txt", while a name that fails the test leaves the path empty.
  if (directories != nullptr)
    path = directories->GetFilePath(CDirectorySettings::COMMON, "\\" + fileName);
  else if (CDirectorySettings::IsConfinedPath(fileName))
    path = "common\\" + fileName;
  if (path.IsEmpty())
  {
    // No absolute names and no ".." steps: a definition stays inside the data folders.
    Log(__FILE__, __LINE__, LOG_ERROR) << "The definition file \"" << fileName << "\" of "
                                               << country->GetTag().GetTag() << " lies outside its data folder and is not read." << std::endl;
    return;
  }
  // Only a file exception is caught here; any other exception leaves InitFromFile as well.
  try
  {
    CReader definition(new CTextLexer(path), "UNNAMED_SESSION");
    definition.Read(*country);
  }
  catch (CFileException const&)
  {
    // The country keeps its defaults; the game stays playable without its names or colour.
    Log(__FILE__, __LINE__, LOG_ERROR) << "Could not open the definition file " << path << " of "
                                               << country->GetTag().GetTag() << std::endl;
  }
}

void CCountryDataBase::ReportSetup() const
{
  for (int i = 0; i < m_Countries.GetSize(); ++i)
  {
    CCountry* country = m_Countries[i];
    CCountryTag const& tag = country->GetTag();
    Log(__FILE__, __LINE__, LOG_SETUP) << "Country ID #" << i << " tag = " << tag.GetTag() << " name = "
                                               << GetName(tag) << " #leader_names = " << country->GetLeaderNames().GetSize()
                                               << std::endl;
    // The null-object country and the first country of the script are listed but not checked for
    // missing names or colour.
    if (i < 2)
      continue;
    if (country->GetMonarchNames().GetSize() == 0)
      Log(__FILE__, __LINE__, LOG_ERROR) << tag.GetTag() << " has no monarch names " << std::endl;
    if (country->GetLeaderNames().GetSize() <= 9)
      Log(__FILE__, __LINE__, LOG_ERROR) << tag.GetTag() << " has less than 10 random leader names " << std::endl;
    if (country->GetShipNames().GetSize() <= 9)
      Log(__FILE__, __LINE__, LOG_ERROR) << tag.GetTag() << " has less than 10 random ship names " << std::endl;
    if (!country->IsMapColorDefined())
      Log(__FILE__, __LINE__, LOG_ERROR) << tag.GetTag() << " has no color defined. " << std::endl;
  }
  // Right after loading the sizes add up to the number of countries, because "XXX" stands in for
  // index 0.
  for (int bucket = 0; bucket < BUCKET_COUNT; ++bucket)
    Log(__FILE__, __LINE__, LOG_SETUP) << "Bucket #" << bucket << " size = " << m_Buckets[bucket].GetSize() << std::endl;
}

void CCountryDataBase::ReadColors(CReader* reader)
{
  while (!reader->IsAtListEnd())
  {
    reader->ReadSimpleStatement();
    // An unknown tag resolves to index 0, so its colours go to the null-object country. That
    // record must therefore exist before colours are read.
    CCountry* country = GetCountry(GetTag(reader->GetKey().GetString()));
    if (!reader->GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader->SkipToken();
      continue;
    }
    // The file lists color1, color2, color3 in this order; any order is taken, other keys skipped.
    while (!reader->IsAtListEnd())
    {
      reader->ReadSimpleStatement();
      int which = -1;
      switch (reader->GetKey().GetKind())
      {
      case KW_color1: which = CCountry::UNIT_COLOR_1; break;
      case KW_color2: which = CCountry::UNIT_COLOR_2; break;
      case KW_color3: which = CCountry::UNIT_COLOR_3; break;
      default: break;
      }
      if (which < 0 || !reader->GetValue().Match(TOKEN_OPEN_BRACE))
      {
        reader->SkipToken();
        continue;
      }
      CColor color;
      color.Read(*reader);
      country->SetUnitColor(static_cast<CCountry::UNIT_COLOR>(which), color);
    }
    // Takes the closing brace at which the inner loop stopped, so that the outer loop goes on with
    // the next tag.
    reader->ReadToken();
  }
}
