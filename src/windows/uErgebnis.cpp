// The result router of the main window.

#include "windows/uMiniQuorvel.h"

#include "controller/uQuorvelBefehlsarten.h"
#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "support/Sammlung.h"
#include "support/uProgramm.h"
#include "support/uShowbox.h"

#include <QLineEdit>
#include <QTimer>

#include <limits>

namespace {

// Upper case of the letters a to z only.
QString AsciiGross(const QString &Text)
{
    // Only a to z change; umlauts and all other characters are copied as they are, so "sendAck"
    // becomes "SENDACK".
    QString s = Text;
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

// Joins the parts with CR LF into one box text: {u"A", u"B"} gives "A\r\nB", and an empty first
// part gives a leading blank line.
QString Zeilen(std::initializer_list<const char16_t *> teile)
{
    QStringList z;
    for (const char16_t *t : teile)
        z << QString::fromUtf16(t);
    return z.join(QStringLiteral("\r\n"));
}

const QString Fehler = QStringLiteral("FEHLER");
const QString Meldung = QStringLiteral("Meldung");

// Length of "RestoreFortschritt=" in front of the number of programs done.
constexpr qsizetype FortschrittVorsatz = 19;

} // namespace

void TwMiniQuorvel::DatumNormalfarbe()
{
    if (DateEdit_E)
        FeldRot(DateEdit_E, false);
}

void TwMiniQuorvel::FortschrittVerteilen(const QString &Text)
{
    // The count after the prefix is multiplied by ten in 64 bits and clamped to the qint32 range,
    // so a huge count cannot wrap. For example, "RestoreFortschritt=7" gives 70.
    const qint64 n = GanzzahlOder(Text.mid(FortschrittVorsatz), 0);
    const qint32 prozent = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), n * 10,
                                                 qint64(std::numeric_limits<qint32>::max())));
    // A receiver that fails keeps neither the others nor the caller from going on.
    try {
        // This moves the gauge only while the progress panel is shown.
        FortschrittAktualisieren(prozent);
    } catch (...) {
    }
    try {
        // An editor window that does not exist is skipped.
        if (TwQuorvelNivorell *nv = P().wQuorvelNivorell)
            nv->FortschrittMelden(prozent);
    } catch (...) {
    }
    try {
        if (TwQuorvelGaerProg *gp = P().wQuorvelGaerProg)
            gp->Fortschritt(prozent);
    } catch (...) {
    }
}

void TwMiniQuorvel::ErgebnisVerteilen(qint32 Nummer, const QString &Topic, const QString &Text, QObject *Besitzer)
{
    // Listeners get the original topic and text before any upper-casing or routing.
    emit Ergebnis(Nummer, Topic, Text);

    const QString topic = AsciiGross(Topic);
    const QString text = AsciiGross(Text);
    const bool nak = text == QLatin1String("SENDNAK");
    const bool ack = text == QLatin1String("SENDACK");
    // An empty text is neither ACK, NAK nor data, so no editor is chosen. For the clock and weekly
    // topics, only the field colour and watchdog reset below still happen.
    const bool daten = !nak && !ack && !Text.isEmpty();
    // An editor that waits for its own request is left to that request's end.
    const auto empfaenger = [Besitzer, nak, ack, daten](auto *Editor) -> decltype(Editor) {
        // Returns the editor that may take this result, or null. With no owner or the editor as
        // owner, its request is marked done. Another owner's result reaches it only while it has
        // no request open.
        if (!Editor || !(nak || ack || daten))
            return nullptr;
        if (!Besitzer || Besitzer == Editor) {
            Editor->AnfrageErledigt();
            return Editor;
        }
        return Editor->AnfrageOffen() ? nullptr : Editor;
    };
    TwQuorvelGaerProg *gaer = nullptr;
    TwQuorvelNivorell *nivo = nullptr;
    // Only the editor of the result's own topic is looked up, so for every other topic gaer and
    // nivo stay null and the release lambdas do nothing.
    if (topic == QLatin1String(TopicGaerProg) || topic == QLatin1String(TopicGaerListe))
        gaer = empfaenger(P().wQuorvelGaerProg);
    else if (topic == QLatin1String(TopicNivorell) || topic == QLatin1String(TopicNivoListe))
        nivo = empfaenger(P().wQuorvelNivorell);
    const auto gaerFrei = [gaer] {
        if (gaer)
            gaer->Freigeben(true);
    };
    const auto nivoFrei = [nivo] {
        if (nivo)
            nivo->Bereit(true);
    };
    // This window waits for a weekly-program request of its own: another window's weekly or
    // clock outcome shows its box and leaves the lock and the grid to that request.
    const bool hier = !Besitzer || Besitzer == this || !mWochAnfrageOffen;

    // Any clock reply clears the red date field and stops the watchdog, so CheckTimerTimer cannot
    // mark the controller unreachable until BedienungFreigeben restarts it. Data under this topic
    // is ignored.
    if (topic == QLatin1String(TopicUhr)) {
        DatumNormalfarbe();
        if (CheckTimer)
            CheckTimer->stop();
        if (nak) {
            ShowErr(Fehler, Zeilen({u"Übertragung der Uhrzeit", u"fehlgeschlagen!!"}), 0);
            if (hier)
                BedienungFreigeben(true);
        } else if (ack) {
            ShowText(QStringLiteral("Uhrzeit stellen"), QStringLiteral("Uhr wurde gestellt.!"), 0);
            if (hier)
                BedienungFreigeben(true);
        }
    } else if (topic == QLatin1String(TopicGaerProg)) {
        // This branch and the list branch differ only in the receiving method and the wording of
        // the boxes.
        if (nak) {
            gaerFrei();
            ShowErr(Fehler, Zeilen({u"Übertragung der Gaerprogramme", u"fehlgeschlagen!!"}), 0);
        } else if (ack) {
            gaerFrei();
            ShowText(Meldung, Zeilen({u"Gaerprogramm", u"erfolgreich übertragen!"}), 0);
        } else if (daten && gaer) {
            // The editor gets the text in its original case, not the upper-cased copy.
            gaer->ProgrammEmpfangen(Text);
        }
    } else if (topic == QLatin1String(TopicGaerListe)) {
        if (nak) {
            gaerFrei();
            ShowErr(Fehler, Zeilen({u"Übertragung der Gärprogramme", u"fehlgeschlagen!!"}), 0);
        } else if (ack) {
            gaerFrei();
            ShowText(Meldung, Zeilen({u"Gärprogramm", u"erfolgreich übertragen!"}), 0);
        } else if (daten && gaer) {
            gaer->ListeEmpfangen(Text);
        }
    } else if (topic == QLatin1String(TopicNivorell)) {
        if (nak) {
            nivoFrei();
            ShowErr(Fehler, Zeilen({u"Übertragung der Nivorellprogramme", u"fehlgeschlagen!!"}), 0);
        } else if (ack) {
            nivoFrei();
            ShowText(Meldung, Zeilen({u"NivorellProgramm", u"erfolgreich übertragen!"}), 0);
        } else if (daten && nivo) {
            nivo->ProgrammEmpfangen(Text);
        }
    } else if (topic == QLatin1String(TopicNivoListe)) {
        if (nak) {
            nivoFrei();
            ShowErr(Fehler, Zeilen({u"Übertragung der Nivorellprogramme", u"fehlgeschlagen!!"}), 0);
        } else if (ack) {
            nivoFrei();
            ShowText(Meldung, Zeilen({u"Nivorell-Programm", u"erfolgreich übertragen!"}), 0);
        } else if (daten && nivo) {
            nivo->ListeEmpfangen(Text);
        }
    } else if (topic == QLatin1String(TopicWochProg)) {
        // This resets the watchdog in the same way as a clock reply.
        DatumNormalfarbe();
        if (CheckTimer)
            CheckTimer->stop();
        if (nak) {
            if (hier)
                BedienungFreigeben(true);
            ShowErr(Fehler, Zeilen({u"Übertragung der Wochenprogramme", u"fehlgeschlagen!!"}), 0);
        } else if (ack) {
            if (hier)
                BedienungFreigeben(true);
            ShowText(Meldung, Zeilen({u"", u"Wochenprogramme", u"erfolgreich übertragen!"}), 0);
        } else if (daten && hier) {
            WochPrgEmpfangen(Text);
        }
    } else if (topic == QLatin1String(TopicMeldung)) {
        // Any text under this topic is read as progress, with or without the prefix.
        FortschrittVerteilen(Text);
    } else {
        // Every other topic ends here; the box shows at most the first 50 characters of the
        // original text.
        ShowErr(QStringLiteral("TopicErrorQuorvel"), Text.left(50), 0);
    }
}

void TwMiniQuorvel::QuorvelFehlerMelden(const QString &Text)
{
    // Number 0 and no owner: the result counts as this window's own, so hier is true.
    ErgebnisVerteilen(0, QString::fromLatin1(TopicQuorvelFehler), Text);
}

void TwMiniQuorvel::BefehlAbgebrochen(const QString &Kennung, QObject *Besitzer)
{
    // With an owner, only that owner is told. An editor hears of the abort, and this window
    // unlocks only if it is locked. The queue check below runs only for commands without an owner.
    if (Besitzer) {
        if (auto *editor = qobject_cast<TProgrammEditor *>(Besitzer))
            editor->AnfrageAbgebrochen();
        else if (Besitzer == this && mGesperrt)
            BedienungFreigeben(true);
        return;
    }
    // The weekly program and the clock lock the window until their result.
    const auto ergebnisHier = [](const QuorvelBefehlsArt *Art, bool MitUhr) {
        // A kind without a result topic never counts.
        return Art && Art->TopicErgebnis
            && (qstrcmp(Art->TopicErgebnis, TopicWochProg) == 0
                || (MitUhr && qstrcmp(Art->TopicErgebnis, TopicUhr) == 0));
    };
    if (!mGesperrt || !ergebnisHier(BefehlsArtNachKennung(Kennung), true))
        return;
    // A weekly-program request still queued brings a result of its own.
    if (QuorvelService *service = mEngine ? mEngine->Service() : nullptr) {
        // The second tab-separated field of each queued macro line is a command name. Only weekly
        // kinds are looked for here (MitUhr false), so a queued clock command does not keep the
        // lock.
        for (const QString &zeile : service->MakrosListe())
            if (ergebnisHier(BefehlsArtNachName(zeile.section(QLatin1Char('\t'), 1, 1)), false))
                return;
    }
    // This also clears mWochAnfrageOffen and restarts the watchdog with the configured interval.
    BedienungFreigeben(true);
}
