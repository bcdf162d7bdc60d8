// The service window's status poll and its display of the status, the faults and the firmware.

#include "windows/uQuorvel.h"

#include "controller/uQuorvelAntworten.h"
#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "support/uProgramm.h"
#include "windows/uMiniQuorvel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTimer>

namespace {

// Null both when no program object exists and when it has no main window. The poll treats either
// case as having no main-window setting to honour.
TwMiniQuorvel *Hauptfenster()
{
    return ProgrammVorhanden() ? P().wMiniQuorvel : nullptr;
}

// Tolerates a missing box, so an empty place in Ausgang is skipped.
void Haken(QCheckBox *cb, bool an)
{
    if (cb)
        cb->setChecked(an);
}

} // namespace

// ---- status poll ------------------------------------------------------------------------

void TwQuorvel::StatusTimerTimer()
{
    TwMiniQuorvel *h = Hauptfenster();
    // The poll runs only when this window's box is ticked and the main window allows it. A missing
    // main window or a missing all-poll box counts as allowing. With the main window's box
    // unticked, the timer is left as it is.
    const bool alle = !h || !h->AlleStatusPollen || h->AlleStatusPollen->isChecked();
    if (!alle || !StatusPollen->isChecked())
        return;
    StatusTimer->stop();
    if (P().Beenden) {
        // On quitting, the window hides and the timer stays stopped.
        hide();
        return;
    }
    StatusTimer->setInterval(P().StatusPollMs);

    // Keeps the macro list bounded: above 200 entries it is shortened before another poll is
    // queued.
    if (mService->MakrosAnzahl() > 200)
        mService->Kuerzen(25);

    const QString zeile = QString::number(mService->Nummer) + QLatin1Char('\t') + Q_Status.Name;
    // Queued only when the same line is not already waiting, so a slow reply does not pile up
    // status requests. For service number 3 the line is "3", a tab and the status request name.
    if (!mService->MakrosListe().contains(zeile))
        MakroHinzufuegen(zeile);
    StatusTimer->start();
}

// ---- status display ---------------------------------------------------------------------

void TwQuorvel::StatusZeigen(const StatusWerte &Werte)
{
    // With the display unticked, only the program name and the outputs group colour still change.
    // The fields and the 18 output boxes keep their last values.
    const bool anzeigen = StatusAnzeigen->isChecked();
    if (anzeigen) {
        DateEdit_E->setText(Werte.DatumZeit);
        AnzStoer_E->setText(Werte.AnzStoer);
        AktBetr_E->setText(Werte.AktBetr);
        AktUBetr_E->setText(Werte.AktUBetr);
        DrehVerd_E->setText(Werte.DrehVerd);
        ProgNr_E->setText(Werte.ProgNr);
        IstT_E->setText(Werte.IstT);
        SollT_E->setText(Werte.SollT);
        IstF_E->setText(Werte.IstF);
        SollF_E->setText(Werte.SollF);
    }
    PrgEdit->setText(Werte.PrgName);

    // Invalid relay data only turns the group red and leaves the boxes as they were.
    if (!Werte.RelaisGueltig) {
        AusgaengeFaerben(true);
        return;
    }
    AusgaengeFaerben(false);
    if (anzeigen)
        for (int i = 0; i < 18; ++i)
            Haken(Ausgang[size_t(i)], Werte.Ausgang(i));
}

void TwQuorvel::AusgaengeFaerben(bool Fehler)
{
    QPalette pal = Ausgaenge->palette();
    // Painted through the Window role, which needs autoFillBackground. The normal colour is the
    // application's button colour.
    pal.setColor(QPalette::Window, Fehler ? QColor(Qt::red) : QApplication::palette().color(QPalette::Button));
    Ausgaenge->setAutoFillBackground(true);
    Ausgaenge->setPalette(pal);
}

// ---- faults -----------------------------------------------------------------------------

void TwQuorvel::StoerungenKeineZeigen()
{
    if (StatusAnzeigen->isChecked())
        StoerMemo->clear();
}

void TwQuorvel::StoerungenAngefragtZeigen()
{
    if (!StatusAnzeigen->isChecked())
        return;
    StoerMemo->clear();
    // Placeholder while new faults are requested; each reported fault then adds its own line.
    StoerMemoZeile(QStringLiteral("Warte auf neue"));
}

void TwQuorvel::StoerungZeigen(qint32, qint32 Code)
{
    if (StatusAnzeigen->isChecked())
        StoerMemoZeile(StoerungText(Code));
}
