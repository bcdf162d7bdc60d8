/*
 * Decodes the controller's replies to the status, fault, firmware and clock commands and passes
 * their content to the windows as signals. Einsetzen enters the four decoders in the service
 * side's Dekoder table, and the destructor removes them again. A status reply leads to
 * StoerungenPruefen, which queues one fault read per reported fault through the engine.
 * StoerAntwort then files each code under the current block number. The firmware and clock
 * decoders move the current command on by the block number kept in P().
 */
#include "controller/uQuorvelAntworten.h"

#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelBefehlsarten.h"
#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"
#include "support/Sammlung.h"
#include "support/uProgramm.h"

#include <exception>

QuorvelAntworten::QuorvelAntworten(QuorvelService *service) : QuorvelAntwortDekoder(service)
{
    setObjectName(QStringLiteral("QuorvelAntworten"));
    Jetzt = [] { return QDateTime::currentDateTime(); };
}

QuorvelAntworten::~QuorvelAntworten()
{
    // The service side may outlive this object: its entries must not point here.
    if (mService) {
        QuorvelDekoder &d = mService->Dekoder;
        d.StatusAntwort = nullptr;
        d.StoerAntwort = nullptr;
        d.FirmwareAntwort = nullptr;
        d.ZeitSendenAntwort = nullptr;
    }
}

void QuorvelAntworten::Einsetzen()
{
    if (!mService)
        return;
    QuorvelDekoder &d = mService->Dekoder;
    // Each entry captures this, which is why the destructor clears them. The firmware slot returns
    // an integer, which the firmware kind's decoder tests with "> 0".
    d.StatusAntwort = [this](const QString &x) { return StatusAntwort(x); };
    d.StoerAntwort = [this](const QString &x) { return StoerAntwort(x); };
    d.FirmwareAntwort = [this](const QString &x) -> qint32 { return FirmwareAntwort(x) ? 1 : 0; };
    d.ZeitSendenAntwort = [this](const QString &x) { return ZeitSendenAntwort(x); };
}

// ---- status -----------------------------------------------------------------------------

bool QuorvelAntworten::StatusAntwort(const QString &Daten)
{
    // A reply that is not sixteen four-character words decodes nothing but still counts as
    // accepted, as does one whose decoding throws.
    if (Daten.size() != 64)
        return true;
    try {
        // Words 0 to 2 are count, mode and phase, and 3 is the program. Words 4 to 7 are
        // temperatures and humidities, 8 to 12 are weekday, date, time and summer flag, and 13 and
        // 14 are the relay words.
        const QString anzsto = Daten.mid(0, 4);
        const QString aktbet = Daten.mid(4, 4);
        const QString aktube = Daten.mid(8, 4);
        const QString tag = Daten.mid(32, 4);
        const QString datum = Daten.mid(36, 8);
        const QString zeit = Daten.mid(44, 4);
        const QString sommer = Daten.mid(48, 4);

        StatusWerte w;
        w.AnzStoer = anzsto;
        w.AktBetr = aktbet;
        w.AktUBetr = aktube;
        w.ProgNr = HexZuZahl(Daten.mid(12, 4));
        w.IstT = HexZuTemp(Daten.mid(16, 4));
        w.SollT = HexZuTemp(Daten.mid(20, 4));
        w.IstF = HexZuFeuchte(Daten.mid(24, 4));
        w.SollF = HexZuFeuchte(Daten.mid(28, 4));
        w.DrehVerd = Daten.mid(60, 4);

        const QString datumZeit = datum.mid(0, 2) + QLatin1Char('.') + datum.mid(2, 2) + QLatin1Char('.')
                                + datum.mid(4, 4) + QLatin1Char('_') + zeit.mid(0, 2) + QLatin1Char(':')
                                + zeit.mid(2, 2);
        const QString sommerText = QString::number(GanzzahlOder(sommer, -1));
        w.DatumZeit = QString::number(GanzzahlOder(tag, -1)) + QLatin1Char('_') + datumZeit + QLatin1Char('_')
                    + sommerText;
        // Date and time without the weekday, whatever its width.
        QString suffix;
        // The suffix comes from the summer flag at the end: "-1" gives none, a flag ending in 1
        // gives summer, and any other gives winter. Example: weekday "0003", date "01022024", time
        // "1530" and flag "0001" give "3_01.02.2024_15:30_1" and ", Sommer".
        if (w.DatumZeit.endsWith(QLatin1String("-1")))
            suffix.clear();
        else if (w.DatumZeit.endsWith(QLatin1Char('1')))
            suffix = QStringLiteral(", Sommer");
        else
            suffix = QStringLiteral(", Winter");
        w.DatumZeitText = datumZeit + suffix;

        const qint32 m = GanzzahlOder(aktbet, -1);
        w.AktBetrText = QString::number(m) + QLatin1Char(':') + BetriebsartName(m);
        const qint32 ph = GanzzahlOder(aktube, -1);
        w.AktUBetrText = QString::number(ph) + QLatin1Char(':') + PhasenName(ph);
        w.PrgName = (aktbet == QLatin1String("0008") ? QStringLiteral("Nivorell_") : QStringLiteral("GärPrg_"))
                  + w.ProgNr;

        // Example: the words "0401" and "0003" give 0x001 | (0x03 << 10) = 0xC01, which is outputs
        // 0, 10 and 11; bit 10 of the first word is masked off.
        const qint32 grund = HexZuInt(Daten.mid(52, 4));
        const qint32 zusatz = HexZuInt(Daten.mid(56, 4));
        w.RelaisGueltig = grund != -1 && zusatz != -1;
        if (w.RelaisGueltig)
            w.Relais = (quint32(grund) & 0x3FFu) | ((quint32(zusatz) & 0xFFu) << 10);

        emit StatusGelesen(w);
        StoerungenPruefen(anzsto);
    } catch (const std::exception &) {
    }
    return true;
}

// ---- faults -----------------------------------------------------------------------------

void QuorvelAntworten::StoerungenPruefen(const QString &Anzahl)
{
    const qint32 n = HexZuInt(Anzahl);
    // Zero clears the stored count too, so the next non-zero count is always new. A count that is
    // no hex text changes nothing.
    if (n == 0) {
        StoerAnzahl = 0;
        Stoerung.fill(0);
        emit StoerungenKeine();
        return;
    }
    if (n < 0)
        return;
    const QDateTime jetzt = Jetzt ? Jetzt() : QDateTime::currentDateTime();
    // Example: a count of 2 queued at 10:00 is skipped when seen again at 10:15 and queued again
    // at 10:21. A count of 3 seen at 10:05 is queued at once.
    if (n == StoerAnzahl && StoerZeit.isValid() && jetzt <= StoerZeit.addSecs(20 * 60))
        return;

    StoerAnzahl = n;
    // A count above 8 clears no code and queues only eight reads. StoerZeit is set even when no
    // engine takes them.
    for (qint32 i = n + 1; i <= 8; ++i)
        Stoerung[size_t(i - 1)] = 0;
    emit StoerungenAngefragt(n);
    StoerZeit = jetzt;
    QuorvelEngine *e = mService ? mService->Engine() : nullptr;
    if (!e)
        return;
    const QString nummer = QString::asprintf("%2.2d", int(mService->Nummer));
    for (qint32 i = 1; i <= qMin(n, 8); ++i)
        e->Kommando(QStringLiteral("BEFEHL"), Q_Stoer.Befehl + QLatin1Char('\t') + nummer + QLatin1Char('\t')
                                                  + QString::number(i));
}

bool QuorvelAntworten::StoerAntwort(const QString &Daten)
{
    // The fault number is the block number that StoerungLesen set before sending. A refused reply
    // leaves the fault kind's tries counting.
    const qint32 nr = P().BlockNr;
    if ((Daten.size() != 4 && Daten.size() != 16) || nr < 1 || nr > 8)
        return false;
    const qint32 code = HexZuInt(Daten);
    Stoerung[size_t(nr - 1)] = code;
    emit StoerungGelesen(nr, code);
    return true;
}

// ---- firmware and clock -----------------------------------------------------------------

bool QuorvelAntworten::FirmwareAntwort(const QString &Daten)
{
    QuorvelBefehl *cmd = P().AktuellerBefehl;
    // The first of the two frames only keeps its word and asks for the second register.
    if (P().BlockNr == 1) {
        if (Daten.size() != 4) {
            Memo(QStringLiteral("Fehler bei Firmware lesen!"));
            return false;
        }
        FirmwareTeil = Daten;
        if (cmd)
            cmd->FirmwareLesen(2);
        return true;
    }

    if (!P().UhrNachFirmware)
        WarteEnde();
    const qint32 a = HexZuInt(FirmwareTeil);
    const qint32 b = HexZuInt(Daten.left(4));
    // A register that is no hex text gives the codes 0 and 255.
    const auto zeichen = [](qint32 code) { return QChar(char16_t(code & 0xFF)); };
    QString text;
    // Each word gives its high byte first. "5633" and "3532" give 0x56, 0x33, 0x35, 0x32, whose
    // characters 2 to 4 read "352". Text that is no number also counts as 352.
    text += zeichen(a / 256);
    text += zeichen(a % 256);
    text += zeichen(b / 256);
    text += zeichen(b % 256);
    FirmwareTeil.clear();
    emit FirmwareGelesen(text);
    FirmwareNr = GanzzahlOder(text.mid(1, 3), 352);
    P().FirmwareGelesenAb352 = FirmwareNr >= 352;
    if (P().UhrNachFirmware && cmd)
        cmd->UhrBlockSenden(cmd->SommerZeit, 1);
    return true;
}

bool QuorvelAntworten::ZeitSendenAntwort(const QString &Daten)
{
    // Each clock block is acknowledged by four characters. Blocks 1 to 3 send the next block, and
    // block 4 ends the wait and reports the acknowledgement.
    if (Daten.size() != 4) {
        Memo(QStringLiteral("Fehler bei Datum senden!"));
        return false;
    }
    const qint32 nr = P().BlockNr;
    QuorvelBefehl *cmd = P().AktuellerBefehl;
    if (nr >= 1 && nr <= 3) {
        if (!cmd)
            return false;
        cmd->UhrBlockSenden(cmd->SommerZeit, nr + 1);
        return true;
    }
    if (nr == 4) {
        WarteEnde();
        Ergebnis(QString::fromLatin1(TopicUhr), QStringLiteral("SendACK"));
        Memo(QStringLiteral("Uhrzeit und Datum erfolgreich übertragen"));
        return true;
    }
    // No clock block of this number was sent: accepting would leave the command waiting.
    return false;
}
