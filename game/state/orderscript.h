#pragma once
// A script of orders, as the headless game and the game program read it (--script): each
// statement is a command; "at_day = N" makes the commands below it wait until N days have
// run; a dated block "Y.M.D = { ... }" holds commands posted on that day. A diplomatic action
// written without a date is sent on the day it is posted, as the screen sends it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/state/qrvdate.h"

class CCommand;
class CSession;

class COrderScript
{
public:
  COrderScript();
  ~COrderScript();
  COrderScript(COrderScript const&) = delete;
  COrderScript& operator=(COrderScript const&) = delete;

  // Reads the file's commands and adds them to those kept; false (with the error) when the
  // file cannot be read.
  bool Read(std::string const& path, std::string& error);
  // The commands with no day (at_day 0), in file order; the caller owns them from now on.
  std::vector<std::unique_ptr<CCommand>> TakeUndated();
  // A command that waits until the days run reach the day.
  void AddDelayed(int day, std::unique_ptr<CCommand> command);
  // Posts the commands whose day (by days run) or date (by today) has come, in file order.
  void PostDue(CSession& session, int daysRun, CQRVDate const& today);
  // The commands the files held.
  int CommandsRead() const { return m_nRead; }
  bool IsEmpty() const { return m_Undated.empty() && m_Delayed.empty() && m_Dated.empty(); }

private:
  std::vector<std::unique_ptr<CCommand>> m_Undated;
  std::vector<std::pair<int, std::unique_ptr<CCommand>>> m_Delayed;
  std::vector<std::pair<CQRVDate, std::unique_ptr<CCommand>>> m_Dated;
  int m_nRead = 0;
};
