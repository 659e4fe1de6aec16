/*
 * Builds loans, tells the bank's from a country's, and saves and loads them. A loan built with
 * create set is registered at once; one being read is registered when its id arrives.
 */
#include "game/country/loan.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/datefield.h"

CLoan::CLoan() : m_nInterest(0), m_nAmount(0) {}

CLoan::CLoan(CCountryTag lender, CID id, int interest, int amount, int months, bool create)
    : m_Lender(lender), m_nInterest(interest), m_nAmount(amount), m_ExpiryDate(CCountry::GetToday())
{
  // The date starts as today, so the 60 months of a bank loan make it due five years on.
  m_ExpiryDate.AddMonths(months);
  if (create)
    Create(id, "");
}

bool CLoan::IsBankLoan() const
{
  return !m_Lender.IsCountry();
}

void CLoan::WriteMembers(CWriter& writer)
{
  CReferenceObject::WriteMembers(writer);
  writer.Write(KW_lender, m_Lender.GetString());
  writer.Write(KW_interest, m_nInterest);
  writer.Write(KW_amount, m_nAmount);
  WriteDate(writer, KW_expiry_date, m_ExpiryDate);
}

void CLoan::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_interest: reader.Read(m_nInterest); break;
  case KW_amount: reader.Read(m_nAmount); break;
  case KW_lender:
  {
    CString letters;
    reader.Read(letters);
    m_Lender = CCountryDataBase::AccessInstance()->GetTag(letters);
    break;
  }
  case KW_expiry_date: ReadDate(reader, m_ExpiryDate); break;
  default:
    // The base class must take in the id first, as the test below looks at it. IsCreated keeps a
    // registered loan from being registered twice.
    CReferenceObject::ReadMember(reader, token);
    // Number 0 names no loan: it stays unregistered, and the save's reader refuses it.
    if (token == KW_id && !IsCreated() && GetID().GetNumber() != 0)
      Create(GetID(), "");
    break;
  }
}
