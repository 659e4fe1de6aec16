#pragma once
// One row of the game-play options window: the option's name, the display texts of its values
// in list order and the position of the chosen one.

#include <vector>

#include "engine/foundation/string.h"

class COptionItem
{
public:
  explicit COptionItem(CString const& name) : m_Name(name), m_nId(s_nTotalItems++) {}

  // The chosen value's text; a position outside the list shows the nearest end of it.
  CString GetString() const;
  // Moves by +1 or -1 around the list.
  void Step(int delta);
  // Sets the position as stored (the game state's value), kept as it is.
  void SetCurrent(int position) { m_nCurrent = position; }
  // The position sent: inside the list.
  int GetCurrent() const;
  void AddValue(CString const& text) { m_Values.push_back(text); }
  int GetValueCount() const { return static_cast<int>(m_Values.size()); }
  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  int GetId() const { return m_nId; }

private:
  std::vector<CString> m_Values;
  int m_nCurrent = 0;
  CString m_Name;
  int m_nId;
  static inline int s_nTotalItems = 0;
};
