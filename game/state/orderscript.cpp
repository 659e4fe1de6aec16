/*
 * Reads a script into three lists of commands: undated, delayed by a number of days, and bound to
 * a date. The undated ones are handed over in one go, while the others stay here until PostDue
 * finds them due and passes them to the session. Reading further files appends to the same lists.
 */
#include "game/state/orderscript.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/diplomaticactioncommand.h"

namespace
{
// The block of a dated entry: each statement a command, kept with the date.
class CDatedBlock : public CPersistent
{
public:
  // Holds a reference to the caller's list, so the block must not outlive it.
  CDatedBlock(CQRVDate const& date, std::vector<std::pair<CQRVDate, std::unique_ptr<CCommand>>>& list)
    : m_Date(date), m_List(list)
  {
  }
  void ReadMember(CReader& reader, int) override
  {
    // A statement that yields no command is skipped and not counted.
    if (CCommand* command = CCommandFactory::ReadCommandOfStatement(reader))
    {
      m_List.emplace_back(m_Date, std::unique_ptr<CCommand>(command));
      ++m_nCount;
    }
  }
  int Count() const { return m_nCount; }

private:
  CQRVDate m_Date;
  std::vector<std::pair<CQRVDate, std::unique_ptr<CCommand>>>& m_List;
  int m_nCount = 0;
};
} // namespace

// Defined here, where CCommand is a complete type, because the header only declares it and the
// lists must be able to delete their commands.
COrderScript::COrderScript() = default;
COrderScript::~COrderScript() = default;

bool COrderScript::Read(std::string const& path, std::string& error)
{
  try
  {
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(CString(path.c_str()), false)), "UNNAMED_SESSION");
    int day = 0;
    while (!reader.IsAtFileEnd())
    {
      reader.ReadSimpleStatement();
      if (!reader.IsStatementComplete())
        continue;
      if (std::strcmp(reader.GetKey().GetString(), "at_day") == 0)
      {
        // The day holds for all following plain statements until the next at_day; an unreadable or
        // negative one falls back to 0, which means undated.
        if (!reader.GetValue().ReadValue(day) || day < 0)
          day = 0;
        continue;
      }
      CQRVDate date;
      // The dot is tested first so that plain command names are never tried as dates. A dotted key
      // that is no date in range goes on to be read as a command.
      if (std::strchr(reader.GetKey().GetString(), '.') != nullptr &&
          date.SetFromStringInRange(CString(reader.GetKey().GetString())))
      {
        // Commands in the block depend on its date alone; the current at_day does not affect them.
        CDatedBlock block(date, m_Dated);
        reader.ReadMembers(block);
        m_nRead += block.Count();
        continue;
      }
      CCommand* command = CCommandFactory::ReadCommandOfStatement(reader);
      if (command == nullptr)
        continue;
      ++m_nRead;
      if (day == 0)
        m_Undated.emplace_back(command);
      else
        m_Delayed.emplace_back(day, std::unique_ptr<CCommand>(command));
    }
  }
  catch (CFileException& failure)
  {
    // Commands read before the failure stay in the lists.
    error = "cannot read the script " + path + ": " + failure.GetDescription().GetStdString();
    return false;
  }
  return true;
}

std::vector<std::unique_ptr<CCommand>> COrderScript::TakeUndated()
{
  return std::move(m_Undated);
}

void COrderScript::AddDelayed(int day, std::unique_ptr<CCommand> command)
{
  m_Delayed.emplace_back(day, std::move(command));
}

// Delayed commands go out before dated ones. A day that was passed over is caught up: at_day 3 is
// posted when 5 days have run.
void COrderScript::PostDue(CSession& session, int daysRun, CQRVDate const& today)
{
  for (auto& [day, command] : m_Delayed)
    if (command != nullptr && day <= daysRun)
      session.Post(command.release());
  // Releasing left null entries behind; they are erased after the loop, so each command is posted
  // once and the loop never runs over a changing list.
  std::erase_if(m_Delayed, [](auto const& entry) { return entry.second == nullptr; });
  for (auto& [date, command] : m_Dated)
    if (command != nullptr && !(today < date))
    {
      // A default date marks an action written without one. It has to be filled in before posting,
      // since the command is given away then.
      if (auto* diplomacy = dynamic_cast<CDiplomaticActionCommand*>(command.get()))
        if (diplomacy->GetAction()->GetDate() == CQRVDate())
        {
          diplomacy->GetAction()->SetDate(today);
          diplomacy->GetAction()->SetLastCommandDate(today);
        }
      session.Post(command.release());
    }
  std::erase_if(m_Dated, [](auto const& entry) { return entry.second == nullptr; });
}
