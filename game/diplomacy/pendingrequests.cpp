/*
 * Owns the waiting requests in one list: Add takes a request in, Find matches an answer against
 * the list, and Consume or Clear frees what leaves it. DeclineExpired answers overdue requests by
 * executing a decline, which can change the list while it works. Saving and loading go through
 * CRequestBlock, which frees the action it holds unless Release hands it back first.
 */
#include "game/diplomacy/pendingrequests.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "engine/foundation/lexer.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/state/qrvdate.h"
#include "game/rules/gamelog.h"

namespace
{
// One class between one pair about one war (or about none).
bool SameRoad(CDiplomaticAction const& a, CDiplomaticAction const& b)
{
  // The pair has a direction: a request from A to B and one from B to A differ here, so both can
  // wait at once.
  return a.GetToken() == b.GetToken() && a.GetActor() == b.GetActor() && a.GetRecipient() == b.GetRecipient() &&
         a.GetWarEnemy() == b.GetWarEnemy();
}

// The block of one pending request: its class's keyword around the action.
class CRequestBlock : public CPersistent
{
public:
  explicit CRequestBlock(CDiplomaticAction* action) : m_pAction(action) {}
  void WriteMembers(CWriter& writer) override { writer.Write(m_pAction->GetToken(), m_pAction); }
  void ReadMember(CReader& reader, int token) override
  {
    // A block holds one action: once m_pAction is set, a further keyword takes the error path and
    // is skipped, and the first action stays.
    CDiplomaticAction* action = m_pAction == nullptr ? CCountry::CreateEmptyAction(token) : nullptr;
    if (action == nullptr || action == &CNullDiplomaticAction::_Null)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown pending diplomatic request <" << reader.GetKey().GetString() << ">"
                                         << std::endl;
      reader.SkipToken();
      return;
    }
    // Stored before the read, so the destructor frees the action if reading breaks off.
    m_pAction = action;
    reader.Read(*m_pAction);
  }
  CDiplomaticAction* Release()
  {
    CDiplomaticAction* action = m_pAction;
    m_pAction = nullptr;
    return action;
  }
  ~CRequestBlock() override { delete m_pAction; }

private:
  CDiplomaticAction* m_pAction;
};
} // namespace

CPendingDiplomaticRequests::~CPendingDiplomaticRequests()
{
  // The game is going: the countries and objects the offers name may be gone already.
  for (CDiplomaticAction* request : m_Requests)
    delete request;
  m_Requests.RemoveAll();
}

void CPendingDiplomaticRequests::Clear()
{
  for (CDiplomaticAction* request : m_Requests)
  {
    // Unlike the destructor, this drops the offers, so it must run while the countries and objects
    // they name still exist.
    request->DropOffer();
    delete request;
  }
  m_Requests.RemoveAll();
}

void CPendingDiplomaticRequests::Add(CDiplomaticAction* request)
{
  if (request == nullptr || request == &CNullDiplomaticAction::_Null)
    return;
  for (auto it = m_Requests.GetHead(); it.IsValid(); ++it)
    if (SameRoad(**it, *request))
    {
      (*it)->DropOffer();
      delete *it;
      m_Requests.Remove(it);
      break;
    }
  m_Requests.Append(request);
}

CDiplomaticAction* CPendingDiplomaticRequests::Find(CDiplomaticAction const& answer) const
{
  // Date and terms are compared too, so a late answer to a replaced request does not settle a
  // newer one that differs in them. The list still owns the result.
  for (CDiplomaticAction* request : m_Requests)
    if (SameRoad(*request, answer) && request->GetDate() == answer.GetDate() && request->HasSameTerms(answer))
      return request;
  return nullptr;
}

void CPendingDiplomaticRequests::Consume(CDiplomaticAction* request)
{
  // A pointer the list does not hold is left alone. No offer is dropped here; a caller that needs
  // that does it first.
  if (m_Requests.Remove(request))
    delete request;
}

void CPendingDiplomaticRequests::DeclineExpired(CQRVDate const& today)
{
  // Collected first, because executing a decline can remove entries from m_Requests during the
  // walk.
  CList<CDiplomaticAction*> expired;
  for (CDiplomaticAction* request : m_Requests)
  {
    CQRVDate due = request->GetLastCommandDate();
    due += static_cast<long long>(CDiplomaticAction::ANSWER_DAYS) * CGregorianDate::nMySecondsInDay;
    // The comparison is strict: on the due day itself an answer is still in time.
    if (due < today && IsComputerControlled(request->GetRecipient()))
      expired.Append(request);
  }
  for (CDiplomaticAction* request : expired)
  {
    CDiplomaticAction* answer = request->Clone();
    answer->SetType(CDiplomaticAction::DECLINED);
    answer->SetLastCommandDate(today);
    Log(__FILE__, __LINE__, LOG_GAME) << CLexer::GetString(request->GetToken()).GetCharPtr() << " "
                                      << request->GetActor().GetTag() << " to " << request->GetRecipient().GetTag()
                                      << ": no answer in time, declined" << std::endl;
    // Executed as a received answer would be: it consumes the request when still valid.
    CDiplomaticActionCommand decline(answer);
    decline.Execute();
    // Execute may have deleted the request, so its pointer is only looked up here and not followed
    // until the list proves to hold it.
    if (m_Requests.Contains(request))
    {
      request->DropOffer();
      Consume(request);
    }
  }
}

void CPendingDiplomaticRequests::Write(CWriter& writer) const
{
  for (CDiplomaticAction* request : m_Requests)
  {
    CRequestBlock block(request);
    writer.Write(KW_request, block);
    // Without this the block's destructor would delete a request the list still owns.
    block.Release();
  }
}

void CPendingDiplomaticRequests::ReadOne(CReader& reader)
{
  CRequestBlock block(nullptr);
  // A request not read whole goes with its block.
  if (!ReadWholeBlock(reader, block, "pending request"))
    return;
  CDiplomaticAction* request = block.Release();
  if (request == nullptr)
    return;
  Add(request);
  // Comes after Add, which may drop the offer of a replaced request; the other way round, that
  // drop could undo what was just restored.
  request->RestoreOffer();
}
