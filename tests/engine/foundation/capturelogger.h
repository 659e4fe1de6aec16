#pragma once
// A logger for tests: keeps every line logged while it is installed, with its category.

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/log.h"

class CCaptureLogger : public CLogger
{
public:
  CCaptureLogger() = default;
  // Also appends each line as "category:text" to a list that outlives the logger.
  explicit CCaptureLogger(std::vector<std::string>* joined) : m_pJoined(joined) {}

  using CLogger::Log;
  void Log(int category, CString const&, int, CString const& text) override
  {
    m_Lines.push_back({category, text.GetStdString()});
    if (m_pJoined != nullptr)
      m_pJoined->push_back(std::to_string(category) + ":" + text.GetStdString());
  }

  // Whether a line holds the text; a category of -1 takes any category.
  bool Contains(std::string const& part, int category = -1) const
  {
    for (auto const& line : m_Lines)
      if (line.second.find(part) != std::string::npos && (category < 0 || line.first == category))
        return true;
    return false;
  }

  std::vector<std::pair<int, std::string>> m_Lines;

private:
  std::vector<std::string>* m_pJoined = nullptr;
};
