#pragma once
// The record of the user logged in to the online lobby: name, password as the login
// gives it, and the user id the lobby assigned when the login succeeded.

#include <cstdint>

#include "engine/foundation/string.h"

class CUserInfo {
public:
    CUserInfo();
    CUserInfo(CString const& name, CString const& password, unsigned int userId);

    CString const& GetName() const { return _Name; }
    CString const& GetPass() const { return _Password; }
    uint32_t GetUserId() const { return _nUserId; }

private:
    CString _Name;
    CString _Password;
    uint32_t _nUserId;  // 0 until the lobby assigns one
};
