#pragma once
// The confirmation before the player quits the program ("QUIT") or gives up the country
// ("RESIGN"): the layout "DefaultDialog" with the texts of the key followed by "_TITLE" and
// "_DESC". Accepting resigns for "RESIGN" and quits for any other key; declining does nothing.

#include "engine/foundation/string.h"
#include "game/screens/qrvdialog.h"

class CInGameIdler;

class CQuitDialog : public CQRVDialog
{
public:
  CQuitDialog(CInGameIdler* idler, CString const& key);
  void OnAccept() override;

  CString const& GetKey() const { return m_Key; }

private:
  CInGameIdler* m_pInGameIdler;
  CString m_Key;
};
