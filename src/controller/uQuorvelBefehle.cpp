/*
 * Builds and sends the frames of one controller command and routes its replies to the decoders.
 * Ausfuehren makes the object P().AktuellerBefehl, begins the engine's wait and lets the kind's
 * first step call a block builder. Each builder except StatusLesen records its frame number in
 * P().BlockNr and sends one read or write through Senden, which frames the payload and hands it to
 * the engine. Replies come back through AntwortVerteilen to the kind's decoder, which may call the
 * next builder with a higher block number. FremdeAntwort lets the engine discard lines that answer
 * some other frame.
 */
#include "controller/uQuorvelBefehle.h"

#include "controller/uQuorvelBefehlsarten.h"
#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelPort.h"
#include "support/uKonstanten.h"
#include "support/uProgramm.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {

// Only the low 16 bits count: 0x300B gives "300B" and 0x12345 gives "2345".
QString Hex4(quint32 wert)
{
    return QStringLiteral("%1").arg(wert & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

qint32 ZahlAusDaten(const QString &daten)
{
    bool ok = false;
    const qint32 n = daten.toInt(&ok, 10);
    return ok ? n : 0;
}

QuorvelEngine *Engine()
{
    return ProgrammVorhanden() ? P().Engine : nullptr;
}

} // namespace

// Only the low byte of each character counts. Example: "AB" sums 0x41 + 0x42 = 0x83, giving "83".
QString PruefsummeText(const QString &Text)
{
    quint32 summe = 0;
    for (const QChar c : Text)
        summe += c.unicode() & 0xFF;
    return QStringLiteral("%1").arg(summe % 256, 2, 16, QLatin1Char('0')).toUpper();
}

QuorvelBefehl::QuorvelBefehl(const NeuerBefehl &Rec, qint32 Index_, const QString &Adresse_,
                             QObject *parent)
    : QObject(parent)
{
    // The name is cut to 255 characters and the try limit raised to at least 3, so a record asking
    // for 1 gets 3. Art is null when no kind bears the record's name.
    Name = Rec.Name.left(255);
    setObjectName(Name);
    Versuche = 0;
    Adresse = Adresse_;
    Index = Index_;
    MaxVersuche = Rec.MaxVersuche > 3 ? Rec.MaxVersuche : 3;
    Befehl = Rec;
    Kennung = Rec.Befehl;
    Nummer = Rec.Nummer;
    Art = BefehlsArtNachName(Rec.Name);
}

QuorvelBefehl *QuorvelBefehl::Create(const NeuerBefehl &Rec, qint32 Index, const QString &Adresse,
                                     QObject *parent)
{
    return new QuorvelBefehl(Rec, Index, Adresse, parent);
}

void QuorvelBefehl::Ausfuehren(qint32 Parameter_, const QString &Daten_)
{
    QuorvelEngine *e = Engine();
    // Nothing happens without an engine, during shutdown, or for a kind that cannot start. Every
    // kind except the status poll clears the service window's message first.
    if (!e || P().Beenden)
        return;
    // A kind without a first frame would wait for ever: it is not started.
    if (!Art || !Art->Startbar())
        return;

    if (!Art->Hat(Statusabfrage)) {
        if (QuorvelService *s = ServiceFensterHolen(QString()))
            s->QorMeldungLeeren();
    }
    Parameter = Parameter_;
    Daten = Daten_;
    Telegramm.clear();
    // The command becomes current before its first step, because builders and decoders find it
    // through P().AktuellerBefehl.
    P().AktuellerBefehl = this;
    BefehlWarteZustand(Befehl.Timeout, false, true);

    const quint64 vorher = e->SendeZaehler();
    if (Art->Hat(ListeMitAbbruch))
        P().Abbruch = false;
    // A clock write keeps its data as the summer flag and reads the firmware first, since the
    // registers it writes depend on FirmwareGelesenAb352.
    if (Art->Hat(FirmwareVorUhr)) {
        SommerZeit = Daten;
        P().UhrNachFirmware = true;
    }
    Art->ErsterSchritt(*this, ZahlAusDaten(Daten));

    // A first step that built no frame (a fault number outside 1 to 8) still ends its try.
    if (e->SendeZaehler() == vorher && P().Wartet && P().AktuellerBefehl == this)
        e->FrameTimeoutStarten(1000);
}

QString QuorvelBefehl::TelegrammBilden(const QString &Payload)
{
    QuorvelEngine *e = Engine();
    // The engine's current address replaces the stored one on every frame. Example: address "0001"
    // and payload "1017000000" give "0001581017000000", whose bytes sum to 791, so "17" and CR
    // follow.
    Adresse = e ? e->Adresse() : Adresse;
    QString frame = Adresse + QStringLiteral("58") + Payload;
    frame += PruefsummeText(frame);
    frame += QLatin1Char('\r');
    return frame;
}

void QuorvelBefehl::Senden(const QString &Payload, qint32 FrameTimeout, bool KannGleichen)
{
    QuorvelEngine *e = Engine();
    if (!e)
        return;
    // Its echo would pass for its answer while nobody knows whether the line echoes.
    if (KannGleichen && e->EchoProbeNoetig()) {
        e->EchoProbeSenden(this, Payload, FrameTimeout);
        return;
    }
    // The time-out is armed before the write, so a frame that gets no reply still ends its try.
    // Telegramm and the flag are stored before sending, because FremdeAntwort compares replies
    // with them.
    e->FrameTimeoutStarten(FrameTimeout);
    QuorvelPort *port = e->Port();
    if (port && !port->AutoOpen())
        port->setAutoOpen(true);
    const QString frame = TelegrammBilden(Payload);
    Telegramm = frame;
    AntwortKannTelegrammGleichen = KannGleichen;
    e->TelegrammSenden(this, frame);
}

void QuorvelBefehl::Lesen(quint16 Register, qint32 FrameTimeout, bool KannGleichen)
{
    // A read is "10", the register and "0000"; a write is "11", the register and the data word.
    Senden(QStringLiteral("10") + Hex4(Register) + QStringLiteral("0000"), FrameTimeout, KannGleichen);
}

void QuorvelBefehl::Schreiben(quint16 Register, const QString &Datenwort, qint32 FrameTimeout)
{
    // The controller acknowledges a write with the write itself.
    Senden(QStringLiteral("11") + Hex4(Register) + Datenwort, FrameTimeout, true);
}

void QuorvelBefehl::StatusLesen()
{
    Lesen(0x1700, 1000);
}

void QuorvelBefehl::StoerungLesen(qint32 n)
{
    // The block number is recorded even when it is out of range, and StoerAntwort refuses such a
    // block. Fault n lies at 0x3001 + 5(n - 1), so fault 3 is at 0x300B.
    P().BlockNr = n;
    if (n < 1 || n > 8)
        return;
    // An empty fault slot reads "0000".
    Lesen(quint16(0x3001 + 5 * (n - 1)), 1000, true);
}

void QuorvelBefehl::FirmwareLesen(qint32 n)
{
    P().BlockNr = n;
    if (n < 1 || n > 2)
        return;
    // The firmware words are character codes, never "0000".
    Lesen(quint16(0x0B10 + n), 1000);
}

void QuorvelBefehl::UhrBlockSenden(const QString &Flag, qint32 n)
{
    P().BlockNr = n;
    if (n < 1 || n > 4)
        return;
    // Block 1 sent right after the firmware read clears UhrNachFirmware and keeps the flag that
    // Ausfuehren stored. Any other block-1 call takes Flag.
    if (n == 1) {
        if (P().UhrNachFirmware)
            P().UhrNachFirmware = false;
        else
            SommerZeit = Flag;
    }
    const bool ab352 = P().FirmwareGelesenAb352;
    const QDateTime jetzt = Uhr ? Uhr() : QDateTime::currentDateTime();
    quint16 reg = 0;
    QString wort;
    // Example at 15:30 on 1 February 2024 with flag "1": "1530", "0102", "2024" and "0001" go to
    // 0x0809 through 0x080C. When FirmwareGelesenAb352 is false they go to 0x0B01 through 0x0B03
    // and 0x0B13.
    switch (n) {
    case 1:
        reg = quint16((ab352 ? 0x0809 : 0x0B01) + 0);
        wort = jetzt.toString(QStringLiteral("HHmm"));
        break;
    case 2:
        reg = quint16((ab352 ? 0x0809 : 0x0B01) + 1);
        wort = jetzt.toString(QStringLiteral("ddMM"));
        break;
    case 3:
        reg = quint16((ab352 ? 0x0809 : 0x0B01) + 2);
        wort = QStringLiteral("%1").arg(jetzt.date().year(), 4, 10, QLatin1Char('0'));
        break;
    default:
        reg = ab352 ? 0x080C : 0x0B13;
        wort = SommerZeit == QLatin1String("1") ? QStringLiteral("0001") : QStringLiteral("0000");
        break;
    }
    Schreiben(reg, wort, 200);
}

void QuorvelBefehl::WochPrgBlockLesen(qint32 n)
{
    P().BlockNr = n;
    if (n < 1 || n > 7)
        return;
    Lesen(quint16(0x0600 + 4 * (n - 1)), 1000);
}

void QuorvelBefehl::WochPrgBlockSenden(const QString &Text, qint32 n)
{
    P().BlockNr = n;
    if (n < 1 || n > 28)
        return;
    QuorvelService *s = ServiceFensterHolen(QString());
    if (!s)
        return;
    // Each frame first drops the word the previous one sent. Block 1 then loads the whole text, so
    // its drop only clears leftovers. Word n goes to 0x0600 + n - 1.
    s->NvPuffer.remove(0, 4);
    if (n == 1)
        s->NvPuffer = Text;
    SendeRest = s->NvPuffer;
    Schreiben(quint16(0x0600 + n - 1), s->NvPuffer.left(4), 200);
}

void QuorvelBefehl::ProgrammBlockLesen(quint16 Basis, qint32 Frames, quint8 ProgNr, qint32 n, qint32 LeseTimeout)
{
    P().BlockNr = n;
    if (n < 1)
        return;
    // Example with 5 frames: n = 1 writes the program number to Basis, and n = 2 to 5 read Basis,
    // +4, +8 and +12. n = 6 starts again at step 1.
    const qint32 schritt = ((n - 1) % Frames) + 1;
    if (schritt == 1)
        Schreiben(Basis, Hex4(ProgNr), 300);
    else
        Lesen(quint16(Basis + 4 * (schritt - 2)), LeseTimeout);
}

void QuorvelBefehl::NivorellBlockLesen(quint8 ProgNr, qint32 n)
{
    ProgrammBlockLesen(0x1600, FramesJeProgramm(Q_NivorellRd), ProgNr, n, 1000);
}

void QuorvelBefehl::ProgrammBlockSenden(quint16 Basis, qint32 Felder, qint32 Laenge, QString &Puffer,
                                        QString &ListPuffer, QString &Rest, quint8 k, const QString &Text,
                                        qint32 n, qint32 FrameTimeout)
{
    P().BlockNr = n;
    if (n < 1)
        return;
    // The first field of each program loads Puffer: k = 0 takes Text, and k from 1 to 10 takes its
    // slice of ListPuffer, which k = 1 fills. With Laenge 100, k = 3 takes characters 200 to 299.
    // A larger k keeps what is left of the buffer.
    const qint32 feld = (n - 1) % Felder;
    Puffer.remove(0, 4);
    if (feld == 0) {
        if (k == 0) {
            Puffer = Text;
        } else if (k <= 10) {
            if (k == 1)
                ListPuffer = Text;
            Puffer = ListPuffer.mid((k - 1) * Laenge, Laenge);
        }
    }
    Rest = Puffer;
    Schreiben(quint16(Basis + feld), Puffer.left(4), FrameTimeout);
}

void QuorvelBefehl::NivorellBlockSenden(quint8 k, const QString &Text, qint32 n)
{
    QuorvelService *s = ServiceFensterHolen(QString());
    if (!s) {
        P().BlockNr = n;
        return;
    }
    ProgrammBlockSenden(0x1600, FramesJeProgramm(Q_NivorellWr), 100, s->NvPuffer, s->NvListPuffer, SendeRest, k, Text, n, 200);
}

void QuorvelBefehl::GaerProgBlockLesen(quint8 ProgNr, qint32 n)
{
    ProgrammBlockLesen(0x0300, FramesJeProgramm(Q_GaerProgRd), ProgNr, n, 300);
}

void QuorvelBefehl::GaerProgBlockSenden(quint8 k, const QString &Text, qint32 n)
{
    QuorvelService *s = ServiceFensterHolen(QString());
    if (!s) {
        P().BlockNr = n;
        return;
    }
    ProgrammBlockSenden(0x0300, FramesJeProgramm(Q_GaerProgWr), P().GaerProgLaenge, s->GaerPuffer,
                        s->GaerListPuffer, GaerSendeRest, k, Text, n, 2000);
}

bool QuorvelBefehl::AntwortVerteilen(const QString &Daten_)
{
    QuorvelService *s = ServiceFensterHolen(QString());
    if (!s || !Art || !Art->Dekoder)
        return false;
    auto dekoder = Art->Dekoder;
    // Until the firmware step has sent the first clock block, the replies are the firmware's.
    if (Art->Hat(FirmwareVorUhr) && P().UhrNachFirmware) {
        const QuorvelBefehlsArt *firmware = BefehlsArtNachName(Q_FirmWare.Name);
        dekoder = firmware ? firmware->Dekoder : nullptr;
        if (!dekoder)
            return false;
    }
    // For kinds with EndetVorDekoder the wait ends before the decoder runs, whatever the decoder
    // returns.
    if (!Art->Hat(EndetVorDekoder))
        return dekoder(s->Dekoder, Daten_);
    // The tries are reset only when the decoder accepts, so a refused reply counts toward the
    // try limit.
    BefehlWarteZustand(0, false, false);
    const bool angenommen = dekoder(s->Dekoder, Daten_);
    if (angenommen)
        Versuche = 0;
    return angenommen;
}

QString QuorvelBefehl::FremdeAntwort(const QString &Frame, const QString &Zeile)
{
    // Characters 1-4 carry the controller's address, 7-8 the function (or an error code),
    // 9-12 the register the reply answers.
    QString zeile = Zeile;
    if (zeile.endsWith(QLatin1Char('\r')) || zeile.endsWith(QLatin1Char('\n')))
        zeile.chop(1);
    QString frame = Frame;
    if (frame.endsWith(QLatin1Char('\r')))
        frame.chop(1);
    // The checks run in order: address, then register, then function. When no frame was sent, the
    // reply always counts as another register. The function is compared only when the reply
    // carries 10 or 11, so other codes pass. Example: a read of 3001 answered with function 11 at
    // 3001 is discarded.
    if (!frame.isEmpty() && zeile.left(4).compare(frame.left(4), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Antwort einer anderen Adresse verworfen: ") + zeile;
    if (frame.isEmpty() || zeile.mid(8, 4).compare(frame.mid(8, 4), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Antwort auf anderes Register verworfen: ") + zeile;
    // A read's reply to a write of the same register, or the other way round.
    const QString code = zeile.mid(6, 2);
    if ((code == QLatin1String("10") || code == QLatin1String("11")) && code != frame.mid(6, 2))
        return QStringLiteral("Antwort auf andere Funktion verworfen: ") + zeile;
    return {};
}

void BefehlWarteZustand(qint32 Intervall, bool ResetVersuche, bool Warten)
{
    if (QuorvelEngine *e = Engine())
        e->SetWarteZustand(Intervall, ResetVersuche, Warten);
}

QuorvelService *ServiceFensterHolen(const QString &)
{
    QuorvelEngine *e = Engine();
    return e ? e->Service() : nullptr;
}
