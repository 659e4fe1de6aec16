/*
 * Keeps the options in a fixed array and exchanges them as lists. SetValues takes a list of any
 * length and checks no ranges; AreValid is the separate, strict test.
 */
#include "game/state/gameplaysettings.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

CGamePlaySettings::CGamePlaySettings() : m_Values{} {}

CArray<int> CGamePlaySettings::GetValues() const
{
  CArray<int> values;
  for (int value : m_Values)
    values.Add(value);
  return values;
}

void CGamePlaySettings::SetValues(CArray<int> const& values)
{
  // A list {1, 2} sets options 0 and 1 and zeroes the other eleven.
  for (int option = 0; option < OPTION_COUNT; ++option)
    m_Values[option] = option < values.GetSize() ? values[option] : 0;
}

void CGamePlaySettings::ReadMember(CReader& reader, int token)
{
  if (token != KW_setgameplayoptions)
  {
    reader.SkipToken();
    return;
  }
  CArray<int> values;
  reader.ReadUniform(values);
  SetValues(values);
}

void CGamePlaySettings::WriteMembers(CWriter& writer)
{
  writer.WriteUniform(KW_setgameplayoptions, GetValues());
}

bool CGamePlaySettings::AreValid(CArray<int> const& values)
{
  // Checked first, so the loop cannot index past a short list.
  if (values.GetSize() != OPTION_COUNT)
    return false;
  // DIFFICULTY offers 5 values, so 4 passes and 5 is refused.
  for (int option = 0; option < OPTION_COUNT; ++option)
    if (values[option] < 0 || values[option] >= VALUE_COUNTS[option])
      return false;
  return true;
}
