// The names of generated rulers: a king takes a name from the country's weighted table with
// the next regnal number of that name; a president a first name from the same table and a
// family name from the leader names.
#include "engine/foundation/random.h"
#include "engine/foundation/roman.h"
#include "game/country/country.h"
#include "game/country/monarch.h"

namespace
{
constexpr EDebugRandom RANDOM_RULER_NAME = EDebugRandom(38);

bool IsNumberWord(CString const& word)
{
  return word.GetSize() > 0 && word[0] == '#';
}

// The words of a name, split at single spaces.
CArray<CString> Words(CString const& text)
{
  return text.Split(' ');
}

// The number after the first "#" (0 without digits); without "#" the number the text begins with.
int BaseNumber(CString const& text)
{
  int const hash = text.Find('#');
  return hash < 0 ? text.GetInt() : text.GetSubstring(hash + 1, -1).GetInt();
}
} // namespace

CString CCountry::GetNewMonarchName(CMonarch* monarch)
{
  bool const all = !IsGovernmentReligious();
  CWeightedString* entry = m_MonarchNames.GetEntry(CRandom::GetInteger(RANDOM_RULER_NAME), all);
  if (entry == nullptr)
    return CString();

  int number = BaseNumber(entry->GetText());
  CArray<CString> const words = Words(entry->GetText());
  int position = 0;
  while (position < words.GetSize() && !IsNumberWord(words[position]))
    ++position;

  CArray<CMonarch*> rulers = m_PreviousMonarchs;
  rulers.Append(m_pCurrentMonarch);
  for (CMonarch* ruler : rulers)
  {
    if (ruler == nullptr)
      continue;
    CArray<CString> const earlier = Words(ruler->GetName());
    if (earlier.GetSize() <= position)
      continue;
    bool same = true;
    for (int i = 0; i < position && same; ++i)
      same = earlier[i] == words[i];
    CRomanNumeral const numeral(earlier[position]);
    if (same && numeral.IsRoman() && numeral.GetArabic() > number)
      number = numeral.GetArabic();
  }

  CString name;
  for (int i = 0; i < words.GetSize(); ++i)
  {
    if (i > 0)
      name += " ";
    name += IsNumberWord(words[i]) ? CString(CRomanNumeral(number > 0 ? number + 1 : 1)) : words[i];
  }
  if (entry->IsMarked() && monarch != nullptr)
    monarch->SetFemale(true);
  return name;
}

CString CCountry::GetNewRepublicName(bool allowWomen)
{
  if (m_MonarchNames.GetSize() == 0)
    return CString();
  // A table of women's names only could never give a man's name: the name is then empty.
  bool anyUnmarked = allowWomen;
  for (int i = 0; i < m_MonarchNames.GetSize() && !anyUnmarked; ++i)
    anyUnmarked = !m_MonarchNames.GetNonWeightedEntry(i)->IsMarked();
  if (!anyUnmarked)
    return CString();
  CWeightedString* entry = m_MonarchNames.GetNonWeightedEntry(CRandom::GetInteger(RANDOM_RULER_NAME));
  while (entry->IsMarked() && !allowWomen)
    entry = m_MonarchNames.GetNonWeightedEntry(CRandom::GetInteger(RANDOM_RULER_NAME));

  CString name;
  CArray<CString> const words = Words(entry->GetText());
  for (int i = 0; i < words.GetSize(); ++i)
    if (!IsNumberWord(words[i]))
      name += words[i] + " ";
  if (m_LeaderNames.GetSize() > 0)
    name += *m_LeaderNames[CRandom::GetInteger(RANDOM_RULER_NAME) % m_LeaderNames.GetSize()];
  return name;
}
