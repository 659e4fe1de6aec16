#pragma once
// The dialogs through which the player answers a diplomatic request sent to the player's
// country, and the one in which the player takes a side when two claimants contest the throne.
// All stand on the layout "DefaultDialog": the title and description above the two countries'
// shields and the Agree and Decline buttons.
//
// A request dialog keeps its own copy of the request (the incoming list it came from is
// emptied right after). Accept or Decline sets the copy's answer (2 or 1) and posts the copy's
// command, which every machine executes. While unanswered and pending the dialog declines the
// request itself once it lapses (two months after its date; the last day still holds) or once
// its kind's condition fails, so the sender always gets an answer; answered, or holding a copy
// that was never pending, it just ends. No key press accepts a request: Agree has no shortcut.

#include <utility>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/text.h"
#include "game/country/countrytag.h"
#include "game/screens/qrvdialog.h"
#include "game/state/qrvdate.h"

class CCommand;
class CDiplomaticAction;
class CQRVIdler;
class CSellProvince;

class CDiplomacyDialog : public CQRVDialog
{
public:
  // On the layout "DefaultDialog".
  explicit CDiplomacyDialog(CQRVIdler* idler);

  // The sound that announces the request's icon: "diplomaticoffer", started unless it is
  // playing already (a fading one starts again). True when it was started.
  virtual bool PlayNotificationSound() const;

  // The window grows by (heights of "Title" and "Description") - 170 when those exceed the
  // limit, and both buttons move down by as much; nothing changes up to the limit.
  void FitToText(int limit);
  static constexpr int FIT_LIMIT = 400;

protected:
  // Starts the named sound unless it is playing and not fading.
  static bool PlayNotification(char const* sound);
  // The Agree and Decline captions from their keys.
  void SetButtonTexts(CString const& agree, CString const& decline);
  // Texts in the user's text format: a key's own, or a text with its values set.
  static CString Localised(char const* key);
  static CString Formatted(CText const& text);
  // A country's display name; a tag that names none shows its letters.
  static CString CountryName(CCountryTag const& tag);
  // Posts the order on the idler's session (deleted when there is none).
  void PostOrder(CCommand* command) const;
};

// What one kind of request dialog shows and logs.
struct SRequestDialogKind
{
  char const* description;  // the description's key
  char const* placeholder;  // its value that names the sender ("ACTOR" or "COUNTRY")
  char const* error;        // logged when the request given is not a pending one
};

// The dialog of one request: the base of every kind.
class CRequestDialog : public CDiplomacyDialog
{
public:
  // Further values of the description, after the sender's name.
  using TValues = std::vector<std::pair<CString, CString>>;
  CRequestDialog(CQRVIdler* idler, CDiplomaticAction const& request, SRequestDialogKind const& kind,
                 TValues const& values = TValues(), int fitLimit = FIT_LIMIT);
  ~CRequestDialog() override;
  // The height of title and description past which the window grows.
  int GetFitLimit() const { return m_nFitLimit; }

  void OnAccept() override;
  void OnDecline() override;
  bool IsValid() override;

  CDiplomaticAction const& GetRequest() const { return *m_pRequest; }
  // The last day on which the request may still be answered.
  CQRVDate GetDeadline() const;

protected:
  // Only the copy, with no shortcut on Agree: the kind checks the request and calls Fill.
  CRequestDialog(CQRVIdler* idler, CDiplomaticAction const& request);
  // The shields (sender left, recipient right), the title, the description (the kind's text
  // with the sender's name and the values, then `appended`), the buttons, then the fitting.
  void Fill(SRequestDialogKind const& kind, TValues const& values, CString const& appended, int fitLimit);
  static void LogNotAProposal(SRequestDialogKind const& kind);
  // The kind's own condition on the request; none by default.
  virtual bool IsStillPossible() const { return true; }

private:
  void Answer(int type);

  CDiplomaticAction* m_pRequest;  // the copy; owned
  int m_nFitLimit = FIT_LIMIT;
};

// An ally, vassal or protege calls the player's country to arms: the description tells on
// which side and why (the stability a declaration would cost, or the tie that obliges).
class CAskJoinWar : public CRequestDialog
{
public:
  CAskJoinWar(CQRVIdler* idler, CDiplomaticAction const& request);
  // "call_to_arms" in place of the offer's sound.
  bool PlayNotificationSound() const override;
};

// An enemy offers or demands peace: who leads each side, the terms, and whether they are
// milder than the war allows. Declined as soon as the two are no longer at war.
class CAskPeaceOffer : public CRequestDialog
{
public:
  CAskPeaceOffer(CQRVIdler* idler, CDiplomaticAction const& request);
  static constexpr int PEACE_FIT_LIMIT = 200;

protected:
  bool IsStillPossible() const override;
};

class CAskRoyalMarriage : public CRequestDialog
{
public:
  CAskRoyalMarriage(CQRVIdler* idler, CDiplomaticAction const& request);
};

// Declined as soon as the two countries are allies already or at war with each other.
class CAskAlliance : public CRequestDialog
{
public:
  CAskAlliance(CQRVIdler* idler, CDiplomaticAction const& request);

protected:
  bool IsStillPossible() const override;
};

class CAskTradeAgreement : public CRequestDialog
{
public:
  CAskTradeAgreement(CQRVIdler* idler, CDiplomaticAction const& request);
};

class CAskAnnexation : public CRequestDialog
{
public:
  CAskAnnexation(CQRVIdler* idler, CDiplomaticAction const& request);
};

class CAskVassal : public CRequestDialog
{
public:
  CAskVassal(CQRVIdler* idler, CDiplomaticAction const& request);
};

// Military access asked for, or offered: the request's title tells the two apart.
class CAskMilitaryAccess : public CRequestDialog
{
public:
  CAskMilitaryAccess(CQRVIdler* idler, CDiplomaticAction const& request);
};

class CAskOpenMarket : public CRequestDialog
{
public:
  CAskOpenMarket(CQRVIdler* idler, CDiplomaticAction const& request);
};

// An offer to buy one of the player's provinces: the description names it and the price.
class CSellProvinceRequest : public CRequestDialog
{
public:
  CSellProvinceRequest(CQRVIdler* idler, CSellProvince const& request);
};

// The throne of the player's country is contested: Agree backs the first claimant, Decline the
// second, each click posting the order that starts the war (which refuses a second war). It
// shows at once, plays no sound, has no shortcut on either button and stays until the
// claimants are at war or one of them holds no province.
class CSetupSuccessionWar : public CDiplomacyDialog
{
public:
  CSetupSuccessionWar(CQRVIdler* idler, CCountryTag const& first, CCountryTag const& second);

  void OnAccept() override;
  void OnDecline() override;
  bool IsValid() override;

private:
  void Back(CCountryTag const& first, CCountryTag const& second);

  CQRVIdler* m_pIdler;
  CCountryTag m_First;
  CCountryTag m_Second;
};

// The reply dialog of the icon index (an EDiplomacyDialogIndex) for a copy of the request;
// null for an index without a dialog here or a request of another class.
CDiplomacyDialog* CreateReplyDialog(CQRVIdler* idler, CDiplomaticAction const& request, int index);
