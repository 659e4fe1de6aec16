// Which reply dialog each request icon opens.
#include <iterator>

#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/moneyactions.h"
#include "game/screens/diplomacydialogs.h"
#include "game/screens/loandialogs.h"

namespace
{
// Stamped out once per dialog class, so REPLIES can hold plain function pointers of one signature
// whatever T is. The dialog is made with new.
template <class T>
CDiplomacyDialog* Make(CQRVIdler* idler, CDiplomaticAction const& request)
{
  return new T(idler, request);
}

// The sale dialog takes a CSellProvince, not the base action, so the request is cast first; one of
// another type yields null instead of a dialog.
CDiplomacyDialog* MakeSale(CQRVIdler* idler, CDiplomaticAction const& request)
{
  auto const* sale = dynamic_cast<CSellProvince const*>(&request);
  return sale != nullptr ? new CSellProvinceRequest(idler, *sale) : nullptr;
}

struct SReply
{
  int index;
  CDiplomacyDialog* (*make)(CQRVIdler*, CDiplomaticAction const&);
};

SReply const REPLIES[] = {
    {DIPLODIALOG_ROYAL_MARRIAGE, &Make<CAskRoyalMarriage>},
    {DIPLODIALOG_ALLIANCE, &Make<CAskAlliance>},
    {DIPLODIALOG_TRADE_AGREEMENT, &Make<CAskTradeAgreement>},
    {DIPLODIALOG_ANNEXATION, &Make<CAskAnnexation>},
    {DIPLODIALOG_VASSAL, &Make<CAskVassal>},
    {DIPLODIALOG_MILITARY_ACCESS, &Make<CAskMilitaryAccess>},
    {DIPLODIALOG_OFFER_MILITARY_ACCESS, &Make<CAskMilitaryAccess>},
    {DIPLODIALOG_SELL_PROVINCE, &MakeSale},
    {DIPLODIALOG_OPEN_MARKET, &Make<CAskOpenMarket>},
    {DIPLODIALOG_PEACE, &Make<CAskPeaceOffer>},
    {DIPLODIALOG_JOIN_WAR, &Make<CAskJoinWar>},
    {DIPLODIALOG_LOAN, &CreateLoanOfferDialog},
};
} // namespace

// The first row with the index decides. The result can be null, for an index without a row or for
// a sale row whose request is no CSellProvince.
CDiplomacyDialog* CreateReplyDialog(CQRVIdler* idler, CDiplomaticAction const& request, int index)
{
  for (SReply const& reply : REPLIES)
    if (reply.index == index)
      return reply.make(idler, request);
  return nullptr;
}
