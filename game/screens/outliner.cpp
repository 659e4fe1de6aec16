#include "game/screens/outliner.h"

COutLiner::COutLiner() : m_Window(CString("outliner")) {}
