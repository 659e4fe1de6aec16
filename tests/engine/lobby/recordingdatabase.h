#pragma once
// A lobby database for tests: it keeps every statement with its values in a journal shared with
// the standard output (so a test sees their order), answers a statement from the canned answers
// whose text it contains, and fails those whose journal line (text and values) contains a text it is told to fail.

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/lobby/lobbydatabase.h"

class CRecordingDatabase : public CLobbyDatabase
{
public:
  explicit CRecordingDatabase(std::vector<std::string>& journal) : m_Journal(journal) {}

  CQueryResponce Query(CString const& statement, CArray<CString> const& values) override
  {
    std::string line = "SQL " + statement.GetStdString();
    for (CString const& value : values)
      line += " [" + value.GetStdString() + "]";
    m_Journal.push_back(line);
    for (std::string const& failing : m_Failing)
      if (line.find(failing) != std::string::npos)
        KELDANE_THROW(CDatabaseException, "refused: " + statement.GetStdString());
    for (auto const& answer : m_Answers)
      if (statement.GetStdString().find(answer.first) != std::string::npos)
        return answer.second;
    return CQueryResponce();
  }

  std::vector<std::string> m_Failing;
  std::vector<std::pair<std::string, CQueryResponce> > m_Answers;

private:
  std::vector<std::string>& m_Journal;
};

// While it lives, each line written to the standard output goes into the journal as "OUT ...".
class CStandardOutputCapture : public std::stringbuf
{
public:
  explicit CStandardOutputCapture(std::vector<std::string>& journal)
    : m_Journal(journal), m_pPrevious(std::cout.rdbuf(this))
  {
  }
  ~CStandardOutputCapture() override { std::cout.rdbuf(m_pPrevious); }

protected:
  int sync() override
  {
    std::string text = str();
    str(std::string());
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      m_Journal.push_back("OUT " + text.substr(start, end - start));
    if (start < text.size())
      str(text.substr(start));
    return 0;
  }

private:
  std::vector<std::string>& m_Journal;
  std::streambuf* m_pPrevious;
};
