#pragma once
// One named value of a game message: the message text substitutes the value where it names it
// ("MONARCHNAME", "COUNTRY", "MESSENGER" ...).

#include "engine/foundation/string.h"

class CMessageValue
{
public:
  CMessageValue() = default;
  CMessageValue(CString const& name, CString const& value) : m_Name(name), m_Value(value) {}

  CString const& GetName() const { return m_Name; }
  CString const& GetValue() const { return m_Value; }

  bool operator==(CMessageValue const& other) const { return m_Name == other.m_Name && m_Value == other.m_Value; }

private:
  CString m_Name;
  CString m_Value;
};
