#include "engine/foundation/date.h"

#include <cstdint>

CString CDate::GetString(CString)
{
    return CString();
}

void CDate::SetFromString(CString)
{
}
