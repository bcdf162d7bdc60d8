// The service window's display of what the program and weekly-program transfers read, and of
// their memo lines.

#include "windows/uQuorvel.h"

#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelTransfer.h"

#include <QGroupBox>
#include <QSignalBlocker>

namespace {

// The group's own Visible setting, whether or not the window is on the screen.
bool Sichtbar(const QWidget *g)
{
    // isVisibleTo the parent reports the group's own setting even while the window is hidden.
    // Without a parent, isHidden is used. A null group counts as not shown.
    if (!g)
        return false;
    return g->parentWidget() ? g->isVisibleTo(g->parentWidget()) : !g->isHidden();
}

// Entry 1 chosen without its change handler: the caller shows it once.
void ErsterEintrag(TQorSpinEdit *RecNr)
{
    if (!RecNr)
        return;
    // Blocked so the spin edit's change handler does not show entry 1 a second time; a null spin
    // edit is ignored.
    const QSignalBlocker sperre(RecNr);
    RecNr->setText(QStringLiteral("1"));
}

} // namespace

void TwQuorvel::TransferVerbinden()
{
    QuorvelTransfer *t = mService ? mService->Transfer() : nullptr;
    // Without an engine or its transfer, nothing is connected and read results never reach this
    // window.
    if (!t)
        return;
    connect(t, &QuorvelTransfer::WoPrgGelesen, this, &TwQuorvel::WoPrgAnzeigen);
    connect(t, &QuorvelTransfer::GaerProgGelesen, this, &TwQuorvel::GaerProgGelesenZeigen);
    connect(t, &QuorvelTransfer::NvGelesen, this, &TwQuorvel::NvGelesenZeigen);
    connect(t, &QuorvelTransfer::GaerListeGelesen, this, &TwQuorvel::GaerListeGelesenZeigen);
    connect(t, &QuorvelTransfer::NvListeGelesen, this, &TwQuorvel::NvListeGelesenZeigen);
    connect(t, &QuorvelTransfer::GruppenMeldung, this, &TwQuorvel::GruppenMeldungZeigen);
}

bool TwQuorvel::GruppeSichtbar(TransferGruppe Gruppe) const
{
    // A read result or memo line reaches the window only while its group is shown; for a hidden
    // group it is dropped. A value outside the three cases counts as hidden.
    switch (Gruppe) {
    case TransferGruppe::GaerProgramm:
        return Sichtbar(GaerProgramm);
    case TransferGruppe::NivorellProgramm:
        return Sichtbar(NivorellProgramm);
    case TransferGruppe::WochenProgramme:
        return Sichtbar(WochenProgramme);
    }
    return false;
}

void TwQuorvel::GruppenMeldungZeigen(TransferGruppe Gruppe, const QString &Text)
{
    if (GruppeSichtbar(Gruppe))
        MeldungMemoZeile(Text);
}

void TwQuorvel::GaerProgGelesenZeigen(const TQorGaerProg &Prog)
{
    if (GruppeSichtbar(TransferGruppe::GaerProgramm))
        GaerProgAnzeigen(Prog);
}

void TwQuorvel::NvGelesenZeigen(const TQorNivorell &Prog)
{
    if (GruppeSichtbar(TransferGruppe::NivorellProgramm))
        NvAnzeigen(Prog);
}

void TwQuorvel::GaerListeGelesenZeigen(const std::array<TQorGaerProg, 10> &Liste)
{
    if (!GruppeSichtbar(TransferGruppe::GaerProgramm))
        return;
    // The list is stored before entry 1 is shown, so later entry switches read the new list rather
    // than the old one.
    GaerListe = Liste;
    ErsterEintrag(RecNr);
    GaerProgAnzeigen(GaerListe[0]);
}

void TwQuorvel::NvListeGelesenZeigen(const std::array<TQorNivorell, 10> &Liste)
{
    if (!GruppeSichtbar(TransferGruppe::NivorellProgramm))
        return;
    NvListe = Liste;
    ErsterEintrag(RecNr_NV);
    NvAnzeigen(NvListe[0]);
}
