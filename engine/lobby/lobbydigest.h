#pragma once
// The lobby's one digest: MD5 of a text's bytes as 32 lower-case hexadecimal digits. Clients
// send their password in this form, and the host's stored passwords are made from it.

#include "engine/foundation/string.h"

CString LobbyDigest(CString const& text);
