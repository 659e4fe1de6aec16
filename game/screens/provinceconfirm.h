#pragma once
// The confirmations of the province orders: sending a missionary, moving the capital, founding
// and dissolving a centre of trade. Each names the province and its cost; Agree posts exactly
// one order for the player's country and the province, Decline posts nothing. They stand in
// the middle of the screen.

#include "game/screens/qrvdialog.h"

class CCommand;
class CProvince;
class CProvinceOverview;
class CProvinceView;

class CProvinceConfirm : public CQRVDialog
{
public:
  // A province is set: the dialog holds.
  bool IsValid() override { return m_pProvince != nullptr; }
  void OnAccept() override;
  CProvince* GetProvince() const { return m_pProvince; }

protected:
  CProvinceConfirm(CQRVIdler* idler, CProvince* province, char const* title, char const* description,
                   CString const& cost);
  // The order Agree posts.
  virtual CCommand* CreateOrder() const = 0;

  CProvince* m_pProvince;
};

class CConfirmMissionary : public CProvinceConfirm
{
public:
  CConfirmMissionary(CProvinceOverview* owner, CProvince* province);
  // The overview's missionary button is free again.
  void OnDecline() override;

private:
  CCommand* CreateOrder() const override;
  CProvinceOverview* m_pOwner;
};

class CConfirmMoveCapital : public CProvinceConfirm
{
public:
  CConfirmMoveCapital(CProvinceOverview* owner, CProvince* province);

private:
  CCommand* CreateOrder() const override;
  CProvinceOverview* m_pOwner;
};

class CConfirmCreateCoT : public CProvinceConfirm
{
public:
  CConfirmCreateCoT(CProvinceView* owner, CProvince* province);
  // Gone unanswered once the centre may no longer be founded.
  bool IsValid() override;

private:
  CCommand* CreateOrder() const override;
  CProvinceView* m_pOwner;
};

class CConfirmDestroyCoT : public CProvinceConfirm
{
public:
  CConfirmDestroyCoT(CProvinceView* owner, CProvince* province);
  bool IsValid() override;

private:
  CCommand* CreateOrder() const override;
  CProvinceView* m_pOwner;
};

// The texts the dialogs show, for the current defines and the player's country.
namespace ProvinceConfirmTexts
{
CString MissionaryCost(CProvince const* province);
CString CapitalCost();
CString CreateCoTCost();
CString DestroyCoTCost();
} // namespace ProvinceConfirmTexts
