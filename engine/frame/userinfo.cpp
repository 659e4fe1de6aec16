/*
 * Fills the user record; without arguments the id is 0.
 */
#include "engine/frame/userinfo.h"

CUserInfo::CUserInfo() : _nUserId(0) {}

CUserInfo::CUserInfo(CString const& name, CString const& password, unsigned int userId)
    : _Name(name), _Password(password), _nUserId(userId)
{
}
