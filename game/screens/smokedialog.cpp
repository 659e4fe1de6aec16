/*
 * Opens a dialog between two countries that reports itself on standard output, so that a program
 * reading the output can find its widgets and follow its answers. OpenSmokeDialog builds, places
 * and registers the dialog, then prints the positions; CSmokeDialog prints the answers and its end
 * later, as they happen. Each line starts with "dialog: " and the other country's text.
 */
#include "game/screens/smokedialog.h"

#include <cstdio>

#include "engine/gui/button.h"
#include "engine/gui/icon.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytag.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/screens/qrvdialog.h"

namespace
{
class CSmokeDialog : public CQRVDialog
{
public:
  CSmokeDialog(CQRVWindowIdler& idler, std::string other) : CQRVDialog(&idler, CString("DefaultDialog")), m_Other(std::move(other)) {}
  ~CSmokeDialog() override { Print("closed"); }
  void OnAccept() override
  {
    // Printed before the base handles the answer, so this line comes ahead of any "closed" that
    // the base call brings about.
    Print("accepted");
    CQRVDialog::OnAccept();
  }
  void OnDecline() override
  {
    Print("declined");
    CQRVDialog::OnDecline();
  }
  void Print(char const* what) const
  {
    std::printf("dialog: %s %s\n", m_Other.c_str(), what);
    // Output to a pipe is buffered in blocks; without the flush a waiting reader would not see the
    // line yet.
    std::fflush(stdout);
  }

private:
  std::string m_Other;
};
} // namespace

void OpenSmokeDialog(CQRVWindowIdler& idler, CCountryTag const& player, std::string const& other, int n)
{
  auto* dialog = new CSmokeDialog(idler, other);
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(other.c_str());
  dialog->SetTitle(CString(other.c_str()));
  dialog->SetLeftCountry(player);
  dialog->SetRightCountry(tag);
  // With n = 2 a dialog laid out at 100, 60 moves to 180, 140.
  CVector2<short> const at(static_cast<short>(dialog->GetPosition().x + 40 * n),
                           static_cast<short>(dialog->GetPosition().y + 40 * n));
  dialog->MoveTo(at);
  dialog->MoveToFront();
  idler.AddUpdateable(dialog);
  CQRVDialogGui* window = dialog->GetWindow();
  if (window == nullptr)
    return;
  std::printf("dialog: %s open %d %d\n", other.c_str(), at.x, at.y);
  for (char const* name : {"AgreeButton", "DeclineButton"})
    if (TButton* button = window->GetButton(CString(name)))
    {
      CVector2<short> const size = button->GetSize();
      // A button's position counts from its window, so the dialog's own place is added.
      std::printf("dialog: %s widget %s %d %d %d %d\n", other.c_str(), name, at.x + button->GetPosition().x,
                  at.y + button->GetPosition().y, size.x, size.y);
    }
  for (CString const& name : window->GetShieldNames())
    if (CQRIcon* shield = window->GetShield(name))
      std::printf("dialog: %s shield %s %d %d\n", other.c_str(), name.GetCharPtr(), at.x + shield->GetPosition().x,
                  at.y + shield->GetPosition().y);
  std::fflush(stdout);
}
