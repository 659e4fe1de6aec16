#include "engine/foundation/date.h"

#include <cstdint>

CDate::CDate(long long count) : m_nCount(count)
{
}

CDate::~CDate() = default;

CString CDate::GetString(CString)
{
    return CString();
}

void CDate::SetFromString(CString)
{
}

// Counts come from saves and peers; moving one past the ends wraps rather than overflows.
CDate& CDate::operator+=(long long microseconds)
{
    m_nCount = static_cast<int64_t>(static_cast<uint64_t>(m_nCount) + static_cast<uint64_t>(microseconds));
    return *this;
}

CDate& CDate::operator-=(long long microseconds)
{
    m_nCount = static_cast<int64_t>(static_cast<uint64_t>(m_nCount) - static_cast<uint64_t>(microseconds));
    return *this;
}
