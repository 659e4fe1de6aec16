#pragma once
// A diplomatic request one country sends another (an offer of alliance, of marriage, a demand):
// it waits in the recipient's incoming list until answered. The kinds and their answers come
// with the diplomacy screens and the computer opponents; every request knows the day of the
// last order that concerned it, after which an unanswered one lapses.

#include "game/state/qrvdate.h"

class CDiplomaticAction
{
public:
  CDiplomaticAction() = default;
  virtual ~CDiplomaticAction() = default;
  CDiplomaticAction(CDiplomaticAction const&) = delete;
  CDiplomaticAction& operator=(CDiplomaticAction const&) = delete;

  CQRVDate const& GetLastCommandDate() const { return m_LastCommandDate; }
  void SetLastCommandDate(CQRVDate const& date) { m_LastCommandDate = date; }

private:
  CQRVDate m_LastCommandDate;
};
