/*
 * Runs the frame-by-frame reads and writes of weekly programs and of Gaer and Nivorell programs,
 * either one program (position 0) or a list of ten (positions 1 to 10). Each controller reply is
 * answered with the next block request on the running command in P(). Einsetzen enters the six
 * reply handlers into the service's decoder table and the destructor clears them, so Einsetzen
 * must run after Fuer and before any replies arrive. Read replies are collected in 16-character
 * groups through BlockAnhaengen into WochPuffer or the service's program and list buffers until
 * the record length is reached. Write replies are 4-character acknowledgements that advance
 * BlockNr. A finished transfer ends the wait, passes the text or SendACK to Ergebnis, and emits
 * the decoded program or a group message.
 */
#include "controller/uQuorvelTransfer.h"

#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelBefehlsarten.h"
#include "controller/uQuorvelEngine.h"
#include "support/uProgramm.h"

#include <algorithm>

namespace {

// Record lengths in characters: a Nivorell program is 100, and a weekly program is 112, which is
// seven 16-character groups.
constexpr qint32 NvLaenge = 100;
constexpr qint32 WochLaenge = 112;
// A weekly write takes this many acknowledged frames.
constexpr qint32 WochFelder = 28;
// A read reply is used only in whole multiples of this many characters, except for the reply that
// completes a record.
constexpr qint32 Blocklaenge = 16;

// Progress line sent to TopicMeldung after each list program, followed by the place number, as in
// RestoreFortschritt=3.
const QString Fortschritt = QStringLiteral("RestoreFortschritt=");
const QString SendACK = QStringLiteral("SendACK");

// Per-kind topics and texts, so Lesen and Senden run one path for both program kinds.
struct ArtDaten
{
    TransferGruppe gruppe;
    QString prefix;
    QString topicEinzel;
    QString topicListe;
    QString fehlerLesen;
    QString fehlerSenden;
    QString okEinzel;
    QString okListe;
};

// Built once on the first call; Lesen and Senden hold a reference to it.
const ArtDaten &Gaer()
{
    static const ArtDaten d{TransferGruppe::GaerProgramm,
                            QStringLiteral("Gaer-PrgNr."),
                            QString::fromLatin1(TopicGaerProg),
                            QString::fromLatin1(TopicGaerListe),
                            QStringLiteral("Fehler bei GaerProgramme lesen!"),
                            QStringLiteral("Fehler bei GaerProgramme senden!"),
                            QStringLiteral("GaerProgramm erfolgreich übertragen"),
                            QStringLiteral("GaerProgramm-Liste erfolgreich übertragen")};
    return d;
}

const ArtDaten &Nivorell()
{
    static const ArtDaten d{TransferGruppe::NivorellProgramm,
                            QStringLiteral("Nivorell PrgNr."),
                            QString::fromLatin1(TopicNivorell),
                            QString::fromLatin1(TopicNivoListe),
                            QStringLiteral("Fehler bei NivorellProgramme lesen!"),
                            QStringLiteral("Fehler bei NivorellProgramme senden!"),
                            QStringLiteral("NivorellProgramm erfolgreich übertragen"),
                            QStringLiteral("NivorellProgramm-Liste erfolgreich übertragen")};
    return d;
}

// The place number as two digits with a leading zero: 3 gives 03, 10 gives 10.
QString Nr2(qint32 k)
{
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

// Step 1 .. n of the frame that BlockNr names.
qint32 Schritt(qint32 frames)
{
    // Maps BlockNr onto 1 .. frames, also for BlockNr 0 or below. With 5 frames, BlockNr 7 gives
    // 2, BlockNr 10 gives 5 and BlockNr 0 gives 5.
    return ((P().BlockNr - 1) % frames + frames) % frames + 1;
}

} // namespace

QuorvelTransfer::QuorvelTransfer(QuorvelService *service) : QuorvelAntwortDekoder(service)
{
    setObjectName(QStringLiteral("QuorvelTransfer"));
}

QuorvelTransfer::~QuorvelTransfer()
{
    // The service side may outlive its transfer object: its entries must not point here.
    if (mService) {
        // Each entry is a lambda that captures this, so leaving it set would let the table call
        // into a destroyed object.
        QuorvelDekoder &d = mService->Dekoder;
        d.WoPrgLesenAntwort = nullptr;
        d.WoPrgSendenAntwort = nullptr;
        d.GaerLesenAntwort = nullptr;
        d.GaerSendenAntwort = nullptr;
        d.NvLesenAntwort = nullptr;
        d.NvSendenAntwort = nullptr;
    }
}

QuorvelTransfer *QuorvelTransfer::Fuer(QuorvelService *service)
{
    if (!service)
        return nullptr;
    // A direct child of the right type is reused, so repeated calls for one service return the
    // same object.
    if (auto *t = service->findChild<QuorvelTransfer *>(QString(), Qt::FindDirectChildrenOnly))
        return t;
    return new QuorvelTransfer(service);
}

void QuorvelTransfer::Einsetzen()
{
    if (!mService)
        return;
    QuorvelDekoder &d = mService->Dekoder;
    // Each assignment replaces what the entry held, so a second Einsetzen writes the same handlers
    // again.
    d.WoPrgLesenAntwort = [this](const QString &x) { return WoPrgLesenAntwort(x); };
    d.WoPrgSendenAntwort = [this](const QString &x) { return WoPrgSendenAntwort(x); };
    d.GaerLesenAntwort = [this](qint32 k, const QString &x) { return GaerLesenAntwort(k, x); };
    d.GaerSendenAntwort = [this](qint32 k, const QString &x) { return GaerSendenAntwort(k, x); };
    d.NvLesenAntwort = [this](qint32 k, const QString &x) { return NvLesenAntwort(k, x); };
    d.NvSendenAntwort = [this](qint32 k, const QString &x) { return NvSendenAntwort(k, x); };
}

// ---- shared steps --------------------------------------------------------------------------

qint32 QuorvelTransfer::BlockAnhaengen(QString &Puffer, qint32 R, const QString &Daten)
{
    const qsizetype L = Daten.size();
    // An empty reply is refused at once and does not count as a short reply.
    if (L == 0)
        return -1;
    // The rest of the record: everything is kept, the buffer is cut afterwards.
    if (Puffer.size() + L >= R) {
        Puffer += Daten;
        return 0;
    }
    // Otherwise only whole groups count. A 40-character reply gives 2 groups: 32 characters are
    // appended, 8 dropped, and the caller asks for BlockNr + 2.
    const qint32 gruppen = qint32(L / Blocklaenge);
    if (gruppen == 0) {
        // The controller sends the block from its start again: a part of it is not kept.
        if (mKurzerBlock != P().BlockNr) {
            mKurzerBlock = P().BlockNr;
            mKurzeAntworten = 0;
        }
        if (++mKurzeAntworten > MaxKurzeAntworten)
            return -1;
        return 0;
    }
    Puffer += Daten.left(gruppen * Blocklaenge);
    return gruppen;
}

// ---- weekly program -----------------------------------------------------------------------

bool QuorvelTransfer::WoPrgLesenAntwort(const QString &Daten)
{
    const QString fehler = QStringLiteral("Fehler bei Wochenprogramme lesen!");
    QuorvelBefehl *cmd = P().AktuellerBefehl;
    if (!mService || !cmd) {
        Memo(fehler);
        return false;
    }
    // Block 1 must be exactly one group. It starts the buffer and resets the short-reply tracking,
    // so retries from an earlier transfer do not carry over.
    if (P().BlockNr == 1) {
        if (Daten.size() != Blocklaenge) {
            Memo(fehler);
            return false;
        }
        mKurzerBlock = -1;
        WochPuffer = Daten;
        cmd->WochPrgBlockLesen(2);
        return true;
    }
    const qint32 weiter = BlockAnhaengen(WochPuffer, WochLaenge, Daten);
    if (weiter < 0) {
        Memo(fehler);
        return false;
    }
    // While the buffer is not full, ask for the block after the groups just taken; when weiter is
    // 0 this repeats the current block.
    if (WochPuffer.size() < WochLaenge) {
        cmd->WochPrgBlockLesen(P().BlockNr + weiter);
        return true;
    }
    // Drops whatever the last reply carried past the 112 characters.
    WochPuffer.truncate(WochLaenge);
    WarteEnde();
    Ergebnis(QString::fromLatin1(TopicWochProg), WochPuffer);
    emit WoPrgGelesen(HexZuWochPrg(WochPuffer));
    return true;
}

bool QuorvelTransfer::WoPrgSendenAntwort(const QString &Daten)
{
    QuorvelBefehl *cmd = P().AktuellerBefehl;
    // Every write frame is acknowledged by a 4-character reply; any other reply ends the send.
    if (!mService || !cmd || Daten.size() != 4) {
        Memo(QStringLiteral("Fehler bei Wochenprogramme senden!"));
        return false;
    }
    // Replies to frames 1 to 27 each trigger the next frame, and the reply to frame 28 completes
    // the weekly program.
    if (P().BlockNr < WochFelder) {
        cmd->WochPrgBlockSenden(QString(), P().BlockNr + 1);
        return true;
    }
    WarteEnde();
    Ergebnis(QString::fromLatin1(TopicWochProg), SendACK);
    emit GruppenMeldung(TransferGruppe::WochenProgramme, QStringLiteral("Programm erfolgreich übertragen"));
    return true;
}

// ---- programs -----------------------------------------------------------------------------

bool QuorvelTransfer::GaerLesenAntwort(qint32 Position, const QString &Daten)
{
    return Lesen(Art::Gaer, Position, Daten);
}

bool QuorvelTransfer::GaerSendenAntwort(qint32 Position, const QString &Daten)
{
    return Senden(Art::Gaer, Position, Daten);
}

bool QuorvelTransfer::NvLesenAntwort(qint32 Position, const QString &Daten)
{
    return Lesen(Art::Nivorell, Position, Daten);
}

bool QuorvelTransfer::NvSendenAntwort(qint32 Position, const QString &Daten)
{
    return Senden(Art::Nivorell, Position, Daten);
}

bool QuorvelTransfer::Lesen(Art art, qint32 k, const QString &Daten)
{
    const bool gaer = art == Art::Gaer;
    const ArtDaten &a = gaer ? Gaer() : Nivorell();
    QuorvelBefehl *cmd = P().AktuellerBefehl;
    // k 0 is a single program and 1 to 10 the place in a list. A set Abbruch refuses any list
    // reply, while a single read ignores it.
    if (!mService || !cmd || k < 0 || k > 10 || (k > 0 && P().Abbruch)) {
        Memo(a.fehlerLesen);
        return false;
    }
    const qint32 F = FramesJeProgramm(gaer ? Q_GaerProgRd : Q_NivorellRd);
    const qint32 R = gaer ? qint32(P().GaerProgLaenge) : NvLaenge;
    QString &puffer = gaer ? mService->GaerPuffer : mService->NvPuffer;
    QString &liste = gaer ? mService->GaerListPuffer : mService->NvListPuffer;
    auto blockLesen = [&](qint32 nr, qint32 n) {
        if (gaer)
            cmd->GaerProgBlockLesen(quint8(nr), n);
        else
            cmd->NivorellBlockLesen(quint8(nr), n);
    };

    // Frame 1 of each program is a 4-character reply with no data. It clears the program buffer,
    // and at place 1 also the list, then requests the first data block.
    if (Schritt(F) == 1) {
        if (Daten.size() != 4) {
            Memo(a.fehlerLesen);
            return false;
        }
        mKurzerBlock = -1;
        puffer.clear();
        if (k == 1)
            liste.clear();
        blockLesen(0, P().BlockNr + 1);
        return true;
    }

    const qint32 weiter = BlockAnhaengen(puffer, R, Daten);
    if (weiter < 0) {
        Memo(a.fehlerLesen);
        return false;
    }
    if (puffer.size() < R) {
        blockLesen(0, P().BlockNr + weiter);
        return true;
    }
    puffer.truncate(R);

    if (k == 0) {
        // The copy is taken before WarteEnde, so the result and the signal use the record as read,
        // apart from the shared service buffer.
        const QString text = puffer;
        WarteEnde();
        Ergebnis(a.topicEinzel, text);
        if (gaer)
            emit GaerProgGelesen(HexZuGaerProg(text));
        else
            emit NvGelesen(HexZuNivorell(text));
        return true;
    }

    // Each record enters the list cut to exactly R characters, which the split into ten below
    // relies on.
    liste += puffer;
    if (k < 10) {
        puffer.clear();
        emit GruppenMeldung(a.gruppe, a.prefix + Nr2(k) + QStringLiteral(" gelesen."));
        Ergebnis(QString::fromLatin1(TopicMeldung), Fortschritt + QString::number(k));
        // Aligns BlockNr to the end of program k, so the next request k*F + 1 gives Schritt 1 and
        // its reply is taken as the next program's first frame. With F 8 and k 2, BlockNr becomes
        // 16, and request 17 gives Schritt 1.
        P().BlockNr = k * F;
        blockLesen(k + 1, k * F + 1);
        return true;
    }

    const QString text = liste;
    WarteEnde();
    Ergebnis(a.topicListe, text);
    if (gaer) {
        std::array<TQorGaerProg, 10> l;
        for (int i = 0; i < 10; ++i)
            l[i] = HexZuGaerProg(text.mid(i * R, R));
        emit GaerListeGelesen(l);
    } else {
        std::array<TQorNivorell, 10> l;
        for (int i = 0; i < 10; ++i)
            l[i] = HexZuNivorell(text.mid(i * R, R));
        emit NvListeGelesen(l);
    }
    return true;
}

bool QuorvelTransfer::Senden(Art art, qint32 k, const QString &Daten)
{
    const bool gaer = art == Art::Gaer;
    const ArtDaten &a = gaer ? Gaer() : Nivorell();
    QuorvelBefehl *cmd = P().AktuellerBefehl;
    // Every write reply must be a 4-character acknowledgement, and list sends are refused once
    // Abbruch is set.
    if (!mService || !cmd || k < 0 || k > 10 || (k > 0 && P().Abbruch) || Daten.size() != 4) {
        Memo(a.fehlerSenden);
        return false;
    }
    const qint32 N = FramesJeProgramm(gaer ? Q_GaerProgWr : Q_NivorellWr);
    auto blockSenden = [&](qint32 liste, qint32 n) {
        if (gaer)
            cmd->GaerProgBlockSenden(quint8(liste), QString(), n);
        else
            cmd->NivorellBlockSenden(quint8(liste), QString(), n);
    };

    // Within a program each acknowledged frame triggers the next, with 0 as the list argument; the
    // reply to frame N ends the program.
    if (Schritt(N) < N) {
        blockSenden(0, P().BlockNr + 1);
        return true;
    }
    if (k == 0) {
        WarteEnde();
        Ergebnis(a.topicEinzel, SendACK);
        emit GruppenMeldung(a.gruppe, a.okEinzel);
        return true;
    }
    if (k < 10) {
        // Told before the next frame: a write that waits for the port lets events run, and the
        // line follows the group's visibility at the end of this program's step.
        emit GruppenMeldung(a.gruppe, a.prefix + Nr2(k) + QStringLiteral(" gesendet."));
        // Program k + 1 starts at the next frame number, whose Schritt is 1: with N 4, program 2
        // begins at BlockNr 5.
        blockSenden(k + 1, P().BlockNr + 1);
        Ergebnis(QString::fromLatin1(TopicMeldung), Fortschritt + QString::number(k));
        return true;
    }
    // Place 10 was the last program of the list, so the whole send is complete.
    WarteEnde();
    Ergebnis(a.topicListe, SendACK);
    emit GruppenMeldung(a.gruppe, a.okListe);
    return true;
}
