#include "controller/uQuorvelEngine.h"

#include "controller/uQuorvelAntworten.h"
#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelBefehlsarten.h"
#include "controller/uQuorvelPort.h"
#include "controller/uQuorvelTransfer.h"
#include "platform/uPlattform.h"
#include "support/uKonstanten.h"
#include "support/uProgramm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <utility>

namespace {

const QString TextBufferLeer = QStringLiteral("Quorvel: COMPort-Buffer is Empty?!");
const QString TextTriggerFehler = QStringLiteral("Quorvel: COMPort-Trigger-Error!");
const QString TextEchoErkannt = QStringLiteral("Echo der Schnittstelle erkannt: MitEchoRS485 eingeschaltet.");
const QString TextEchoAus = QStringLiteral("Kein Echo der Schnittstelle: MitEchoRS485 ausgeschaltet.");
const QString TextEchoDoppelt = QStringLiteral("Echo doppelt, verworfen: ");
const QString TextVorEcho = QStringLiteral("Antwort vor dem Echo verworfen: ");
// The read that learns the echo: the status register, whose reply never equals the request.
const QString ProbePayload = QStringLiteral("1017000000");

QTimer *NeuerTimer(QObject *owner, const char *name, int intervall)
{
    auto *t = new QTimer(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(intervall);
    return t;
}

QString StatusFehlerText(const QString &code)
{
    static const char *const texte[] = {"Wrong password!",
                                        "Wrong type of controller!",
                                        "Wrong checksum!",
                                        "Contains no allowable signs!",
                                        "Write to Eprom is not possible!",
                                        "Wrong End sign!",
                                        "timeout!",
                                        "Wrong Function code!"};
    if (code.size() == 2 && code[0] == QLatin1Char('8') && code[1] >= QLatin1Char('1')
        && code[1] <= QLatin1Char('8'))
        return QString::fromLatin1(texte[code[1].unicode() - '1']);
    return {};
}

// Two upper-case hex digits; anything else never matches.
int PruefsummeLesen(const QString &text)
{
    if (text.size() != 2)
        return -1;
    int wert = 0;
    for (const QChar c : text) {
        int z;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            z = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            z = c.unicode() - 'A' + 10;
        else
            return -1;
        wert = wert * 16 + z;
    }
    return wert;
}

// Length, checksum and status code of a reply line; its data part when it passes.
struct Pruefung
{
    bool gueltig = false;
    QString fehler;
    QString daten;
};

Pruefung ZeilePruefen(const QString &zeile)
{
    Pruefung p;
    const qsizetype L = zeile.size();
    if ((L - 19) % 4 != 0) {
        p.fehler = QStringLiteral("Falsche Länge: ") + QString::number(L);
        return p;
    }
    const QString status = zeile.mid(6, 2);
    const QString rest = zeile.mid(12);
    QString pruef;
    if (rest.size() >= 3) {
        p.daten = rest.left(rest.size() - 3);
        pruef = rest.mid(rest.size() - 3, 2);
    }
    if (p.daten.size() > 19)
        p.daten.remove(0, 4);
    const int soll = L >= 3 ? PruefsummeLesen(pruef) : -1;
    const QString ist = PruefsummeText(zeile.left(qMax<qsizetype>(0, L - 3)));
    if (soll < 0 || soll != PruefsummeLesen(ist))
        p.fehler = QStringLiteral("ChksmFehler Empfang!");
    else if (const QString t = StatusFehlerText(status); !t.isEmpty())
        p.fehler = t;
    else
        p.gueltig = true;
    return p;
}

QString OhneEnde(QString zeile)
{
    while (zeile.endsWith(QLatin1Char('\r')) || zeile.endsWith(QLatin1Char('\n')))
        zeile.chop(1);
    return zeile;
}

} // namespace

// ---- service side -----------------------------------------------------------------------

QuorvelService::QuorvelService(QuorvelEngine *engine) : QObject(engine), mEngine(engine)
{
    setObjectName(QStringLiteral("QuorvelService"));
    // The decoders are in the table whether or not a window shows what they read.
    mAntworten = new QuorvelAntworten(this);
    mAntworten->Einsetzen();
    mTransfer = QuorvelTransfer::Fuer(this);
    mTransfer->Einsetzen();
}

QuorvelService::~QuorvelService()
{
    if (ProgrammVorhanden()) {
        for (QuorvelBefehl *b : std::as_const(Befehle)) {
            P().BefehlsTabelle.removeAll(b);
            if (P().AktuellerBefehl == b)
                P().AktuellerBefehl = nullptr;
        }
    }
}

QuorvelAntworten *QuorvelService::Antworten() const
{
    return mAntworten;
}

QuorvelTransfer *QuorvelService::Transfer() const
{
    return mTransfer;
}

void QuorvelService::Init(qint32 Nummer_, const QString &Adresse_)
{
    Adresse = Adresse_;
    Nummer = Nummer_;
    for (const NeuerBefehl *rec : AlleBefehle())
        BefehlAnlegen(*rec);
}

void QuorvelService::BefehlAnlegen(const NeuerBefehl &Rec)
{
    QuorvelBefehl *b = QuorvelBefehl::Create(Rec, Nummer, Adresse, this);
    Befehle.append(b);
    P().BefehlsTabelle.resize(Befehle.size());
    P().BefehlsTabelle.last() = b;
}

QuorvelBefehl *QuorvelService::Objekt(const QuorvelBefehlsArt &Art) const
{
    for (QuorvelBefehl *b : Befehle)
        if (b->Art == &Art)
            return b;
    return nullptr;
}

QuorvelBefehl *QuorvelService::Objekt(const NeuerBefehl &Rec) const
{
    for (QuorvelBefehl *b : Befehle)
        if (b->Name == Rec.Name)
            return b;
    return nullptr;
}

QString QuorvelService::MakroText(const QString &Zeile)
{
    return Zeile.left(32766);
}

void QuorvelService::MakroHinzufuegen(const QString &Zeile)
{
    Einreihen(Zeile, nullptr);
}

QuorvelAnfrageZeiger QuorvelService::Einreihen(const QString &Zeile, QObject *Besitzer)
{
    const QString z = MakroText(Zeile);
    // One window asks for a thing once while it waits; two windows make two requests.
    for (const QuorvelAnfrageZeiger &a : std::as_const(mWarteschlange))
        if (a->Besitzer == Besitzer && a->Zeile == z)
            return {};
    auto anfrage = std::make_shared<QuorvelAnfrage>();
    anfrage->Besitzer = Besitzer;
    anfrage->Zeile = z;
    mWarteschlange.append(anfrage);
    const int n = mMakros.rowCount();
    mMakros.insertRows(n, 1);
    mMakros.setData(mMakros.index(n), z);
    return anfrage;
}

QuorvelAnfrageZeiger QuorvelService::Entnehmen()
{
    if (mWarteschlange.isEmpty())
        return {};
    mMakros.removeRows(0, 1);
    return mWarteschlange.takeFirst();
}

bool QuorvelService::Herausnehmen(const QString &Zeile, const QObject *Besitzer)
{
    for (qsizetype i = 0; i < mWarteschlange.size(); ++i) {
        const QuorvelAnfrageZeiger &a = mWarteschlange.at(i);
        if (a->Besitzer == Besitzer && a->Zeile == Zeile) {
            mWarteschlange.removeAt(i);
            mMakros.removeRows(int(i), 1);
            return true;
        }
    }
    return false;
}

void QuorvelService::Kuerzen(int Anzahl)
{
    if (mWarteschlange.size() <= Anzahl)
        return;
    mMakros.removeRows(Anzahl, int(mWarteschlange.size()) - Anzahl);
    mWarteschlange.resize(Anzahl);
}

void QuorvelService::MakrosSetzen(const QStringList &Zeilen)
{
    mWarteschlange.clear();
    mMakros.setStringList({});
    for (const QString &z : Zeilen) {
        auto anfrage = std::make_shared<QuorvelAnfrage>();
        anfrage->Zeile = MakroText(z);
        mWarteschlange.append(anfrage);
    }
    QStringList zeilen;
    for (const QuorvelAnfrageZeiger &a : std::as_const(mWarteschlange))
        zeilen << a->Zeile;
    mMakros.setStringList(zeilen);
}

void QuorvelService::FensterWarteZustand(qint32 Intervall, bool ResetVersuche, bool Warten)
{
    mEngine->SetWarteZustand(Intervall, ResetVersuche, Warten);
}

void QuorvelService::MeldungMemoZeile(const QString &Text)
{
    while (mQorMeldung.size() > 1000)
        mQorMeldung.removeFirst();
    mQorMeldung.append(Text);
    emit QorMeldungZeile(Text);
}

void QuorvelService::QorMeldungLeeren()
{
    mQorMeldung.clear();
    emit QorMeldungGeleert();
}

// ---- what the decoders share -------------------------------------------------------------

QuorvelAntwortDekoder::QuorvelAntwortDekoder(QuorvelService *service) : QObject(service), mService(service)
{
}

void QuorvelAntwortDekoder::WarteEnde()
{
    if (mService)
        mService->FensterWarteZustand(0, true, false);
}

void QuorvelAntwortDekoder::Ergebnis(const QString &Topic, const QString &Text)
{
    if (mService && mService->Engine()) {
        QuorvelEngine *e = mService->Engine();
        emit e->ErgebnisVerteilen(0, Topic, Text, e->LaufenderBesitzer());
    }
}

void QuorvelAntwortDekoder::Memo(const QString &Text)
{
    if (mService)
        mService->MeldungMemoZeile(Text);
}

// ---- main window side -------------------------------------------------------------------

QuorvelEngine::QuorvelEngine(QuorvelPort *port, QObject *parent) : QObject(parent), mPort(port)
{
    setObjectName(QStringLiteral("QuorvelEngine"));
    P().Engine = this;

    TimerHerz = NeuerTimer(this, "TimerHerz", P().HerzschlagMs);
    StatusTimer = NeuerTimer(this, "StatusTimer", P().StatusTimerMs);
    TimeOut1 = NeuerTimer(this, "TimeOut1", 500);
    TimeOut2 = NeuerTimer(this, "TimeOut2", 500);
    ComWaitTimer = NeuerTimer(this, "ComWaitTimer", 1000);
    connect(TimerHerz, &QTimer::timeout, this, &QuorvelEngine::TimerHerzTimer);
    connect(StatusTimer, &QTimer::timeout, this, &QuorvelEngine::StatusTimerTimer);
    connect(TimeOut1, &QTimer::timeout, this, &QuorvelEngine::TimeOut1Timer);
    connect(TimeOut2, &QTimer::timeout, this, &QuorvelEngine::TimeOut2Timer);
    connect(ComWaitTimer, &QTimer::timeout, this, &QuorvelEngine::ComWaitTimerTimer);

    if (mPort) {
        connect(mPort, &QuorvelPort::OnTriggerAvail, this, &QuorvelEngine::ComPortTriggerAvail);
        connect(mPort, &QuorvelPort::Getrennt, this, &QuorvelEngine::PortGetrennt);
    }

    mAnfangsBefehl = QuorvelBefehl::Create(BefehlAktuell, 0, QStringLiteral("0"), this);
    P().AktuellerBefehl = mAnfangsBefehl;
    P().Wartet = false;
    ServiceFensterErzeugen(0);
}

QuorvelEngine::~QuorvelEngine()
{
    TimerHerz->stop();
    StatusTimer->stop();
    TimeOut1->stop();
    TimeOut2->stop();
    ComWaitTimer->stop();
    if (mPort)
        disconnect(mPort, nullptr, this, nullptr);
    delete mService;
    mService = nullptr;
    if (ProgrammVorhanden()) {
        if (P().AktuellerBefehl == mAnfangsBefehl)
            P().AktuellerBefehl = nullptr;
        if (P().Engine == this)
            P().Engine = nullptr;
    }
}

void QuorvelEngine::Starten()
{
    TimerHerz->start();
    StatusTimer->start();
}

void QuorvelEngine::ServiceFensterErzeugen(qint32 Nummer)
{
    if (mService)
        return;
    mService = new QuorvelService(this);
    mService->Init(Nummer, Nummer == 0 ? QStringLiteral("xxxx") : mAdresse);
}

QString QuorvelEngine::JetztText()
{
    return DatumZeitText(QDateTime::currentDateTime());
}

// ---- command entry and queue --------------------------------------------------------------

void QuorvelEngine::Kommando(const QString &Topic, const QString &Text, QObject *Besitzer)
{
    const QString topic = Topic.toUpper();
    const bool abbrechen = topic == QLatin1String(TopicAbbrechen);
    const bool zurueckziehen = abbrechen || topic == QLatin1String(TopicZurueckziehen);
    if (!zurueckziehen && topic != QLatin1String("BEFEHL"))
        return;
    const int tab = Text.indexOf(QLatin1Char('\t'));
    if (tab < 0 && !zurueckziehen) {
        ErrSchreiben(P().ModulName, QStringLiteral("KVD-Kommando, nicht interpretierbar: ") + Text);
        BefehlEinreihen(QString(), NeuerBefehl{}, QStringLiteral("\t"), Besitzer);
        return;
    }
    const QString kennung = tab < 0 ? Text : Text.left(tab);
    const QString rest = tab < 0 ? QString() : Text.mid(tab + 1);
    const int tab2 = rest.indexOf(QLatin1Char('\t'));
    const QString daten = tab2 < 0 ? QString() : rest.mid(tab2 + 1);
    if (zurueckziehen) {
        if (abbrechen)
            AnfrageAbbrechen(kennung, daten, Besitzer);
        else
            AnfrageZurueckziehen(kennung, daten, Besitzer);
        return;
    }

    const QuorvelBefehlsArt *art = BefehlsArtNachKennung(kennung);
    // A request that nothing can run would wait in the queue for ever.
    if (!art || (!art->Startbar() && !art->Hat(SetztAbbruch))) {
        emit FehlerZeile(JetztText() + QStringLiteral("__") + kennung
                         + QStringLiteral(": Befehl nicht ausführbar, nicht eingereiht"));
        return;
    }
    if (art->Hat(SetztAbbruch))
        P().Abbruch = true;
    BefehlEinreihen(QStringLiteral("0"), *art->Befehl, QStringLiteral("\t") + daten, Besitzer);
}

QString QuorvelEngine::MakroZeile(const QString &Nummernfeld, const NeuerBefehl &Befehl, const QString &TabDaten)
{
    return QuorvelService::MakroText(Nummernfeld + QLatin1Char('\t') + Befehl.Name + TabDaten);
}

void QuorvelEngine::BefehlEinreihen(const QString &Nummernfeld, const NeuerBefehl &Befehl,
                                    const QString &TabDaten, QObject *Besitzer)
{
    if (mService)
        mService->Einreihen(MakroZeile(Nummernfeld, Befehl, TabDaten), Besitzer);
    if (!P().Wartet)
        TimerHerz->start();
}

QObject *QuorvelEngine::LaufenderBesitzer() const
{
    return mLaufend && mLaufendBefehl && P().AktuellerBefehl == mLaufendBefehl ? mLaufend->Besitzer.data() : nullptr;
}

void QuorvelEngine::AnfrageZurueckziehen(const QString &Kennung, const QString &Daten, const QObject *Besitzer)
{
    AnfrageBeenden(Kennung, Daten, Besitzer, false);
}

void QuorvelEngine::AnfrageAbbrechen(const QString &Kennung, const QString &Daten, const QObject *Besitzer)
{
    AnfrageBeenden(Kennung, Daten, Besitzer, true);
}

void QuorvelEngine::AnfrageBeenden(const QString &Kennung, const QString &Daten, const QObject *Besitzer,
                                   bool Abbruch)
{
    const QuorvelBefehlsArt *art = Kennung.isEmpty() ? nullptr : BefehlsArtNachKennung(Kennung);
    QuorvelBefehl *befehl = art && mService ? mService->Objekt(*art) : nullptr;
    if (!befehl)
        return;
    const QString zeile = MakroZeile(QStringLiteral("0"), befehl->Befehl, QStringLiteral("\t") + Daten);

    // Only the window's own request; a window has one of a line in the queue.
    if (mService->Herausnehmen(zeile, Besitzer)) {
        emit FehlerZeile(JetztText() + QStringLiteral("__") + befehl->Kennung
                         + (Abbruch ? QStringLiteral(": Anfrage abgebrochen, aus der Warteschlange genommen")
                                    : QStringLiteral(": Anfrage zurückgezogen, aus der Warteschlange genommen")));
    }

    QuorvelBefehl *laufend = P().AktuellerBefehl;
    if (P().Wartet && laufend && laufend == mLaufendBefehl && mLaufend && mLaufend->Besitzer == Besitzer
        && mLaufend->Zeile == zeile) {
        mZurueckgezogen = laufend;
        mZurueckGrund = Abbruch ? QStringLiteral("Benutzerabbruch!")
                                : laufend->Kennung + QStringLiteral(": Anfrage zurückgezogen, Übertragung abgebrochen");
    }
}

void QuorvelEngine::BefehlAbbrechen(QuorvelBefehl *Cmd, const QString &Grund)
{
    // The window that ended its request itself knows it: it is told of another's abort only.
    QObject *besitzer = mLaufend && mLaufendBefehl == Cmd && Cmd != mZurueckgezogen ? mLaufend->Besitzer.data()
                                                                                     : nullptr;
    // Neither the abort nor the withdrawal reaches the next command.
    P().Abbruch = false;
    mZurueckgezogen = nullptr;
    // Its next run starts with all its tries.
    Cmd->Versuche = 0;
    SetWarteZustand(0, false, false);
    if (QuorvelBefehl *keiner = mService ? mService->Objekt(Q_None) : nullptr)
        P().AktuellerBefehl = keiner;
    emit FehlerZeile(JetztText() + QStringLiteral("__") + Grund);
    emit BefehlAbgebrochen(Cmd->Kennung, besitzer);
}

void QuorvelEngine::NaechsterBefehl()
{
    if (!mService)
        return;
    const QuorvelAnfrageZeiger anfrage = mService->Entnehmen();
    if (!anfrage)
        return;
    mLaufend = anfrage;
    mLaufendBefehl = nullptr;
    const QString zeile = anfrage->Zeile;
    if (zeile.isEmpty())
        return;

    const int tab = zeile.indexOf(QLatin1Char('\t'));
    const QString rest = tab < 0 ? QString() : zeile.mid(tab + 1);
    const int tab2 = rest.indexOf(QLatin1Char('\t'));
    const QString name = tab2 < 0 ? rest : rest.left(tab2);
    QString daten = tab2 < 0 ? QString() : rest.mid(tab2 + 1);
    const int tab3 = daten.indexOf(QLatin1Char('\t'));
    if (tab3 >= 0 && tab3 == daten.size() - 1)
        daten.chop(1);

    // The abort line starts nothing: the entry has set the flag for the transfer under way,
    // and that transfer has ended by now.
    const QuorvelBefehlsArt *art = BefehlsArtNachName(name);
    if (art && !art->Hat(SetztAbbruch)) {
        if (QuorvelBefehl *befehl = mService->Objekt(*art)) {
            // An abort asked for before this command began is not meant for it.
            P().Abbruch = false;
            mZurueckgezogen = nullptr;
            mLaufendBefehl = befehl;
            befehl->Ausfuehren(0, daten);
        }
    }
    if (P().AktuellerBefehl)
        P().AktuellerBefehl->Zeile = zeile;
}

void QuorvelEngine::SetWarteZustand(qint32 Intervall, bool ResetVersuche, bool Warten)
{
    P().Wartet = Warten;
    TimeOut1->stop();
    if (Warten) {
        TimeOut1->setInterval(Intervall);
        // A zero interval arms no time-out.
        if (Intervall > 0)
            TimeOut1->start();
    } else {
        if (ResetVersuche && P().AktuellerBefehl)
            P().AktuellerBefehl->Versuche = 0;
        TimerHerz->start();
    }
}

// ---- timers -----------------------------------------------------------------------------

void QuorvelEngine::TimerHerzTimer()
{
    TimerHerz->stop();
    if (P().Beenden) {
        emit HauptfensterSchliessen();
        return;
    }
    if (!P().Wartet)
        NaechsterBefehl();
}

void QuorvelEngine::StatusTimerTimer()
{
    if (P().Beenden) {
        emit HauptfensterSchliessen();
        return;
    }
    if (!P().Wartet)
        TimerHerz->start();
}

void QuorvelEngine::TimeOut1Timer()
{
    TimeOut1->stop();
    if (!P().Beenden)
        emit FehlerZeile(QStringLiteral("TIMEOUT"));
}

void QuorvelEngine::TimeOut2Timer()
{
    TimeOut2->stop();
    if (!P().Beenden)
        ZeileEmpfangen(QStringLiteral("TIMEOUT"));
}

void QuorvelEngine::ComWaitTimerTimer()
{
    if (mOffenesTelegramm.isEmpty()) {
        ComWaitTimer->stop();
        return;
    }
    // The port is given up to half a second to settle; the write is tried as soon as it has.
    bool bereit = false;
    try {
        if (mPort) {
            mPort->ProcessPending();
            bereit = true;
        }
    } catch (const std::exception &) {
    }
    if (!bereit && mOffenSeit.isValid() && mOffenSeit.elapsed() < 500)
        return;
    ComWaitTimer->stop();
    const QString frame = std::exchange(mOffenesTelegramm, QString());
    QuorvelBefehl *cmd = std::exchange(mOffenerBefehl, nullptr);
    // The command has ended meanwhile: its frame is stale.
    if (P().Beenden || !P().Wartet || P().AktuellerBefehl != cmd)
        return;
    EmpfangsPuffer.clear();
    mEchoGenommen = false;
    mAntwortStattEcho = false;
    try {
        if (!mPort)
            throw ComPortFehler(QStringLiteral("kein Port"));
        mPort->WriteString(frame);
        emit GesendetZeile(frame);
    } catch (const std::exception &) {
        ErrSchreiben(P().ModulName, QStringLiteral("Wiederholung Senden2 Comport1:already open!"));
    }
    // Sent or not, the try ends with its answer or its frame time-out.
    TimeOut2->start();
}

void QuorvelEngine::FrameTimeoutStarten(qint32 Intervall)
{
    // A new frame: what waited for the last one is over.
    mProbeTelegramm.clear();
    mOffenesTelegramm.clear();
    mOffenerBefehl = nullptr;
    ComWaitTimer->stop();
    ++mSendeZaehler;
    TimeOut2->stop();
    // At least a second, in the program-wide measure of a second's frame time-out.
    TimeOut2->setInterval(int(qint64(qMax(Intervall, 1000)) * P().FrameTimeoutMs / 1000));
    TimeOut2->start();
}

void QuorvelEngine::EmpfangBeginnen()
{
    EmpfangsPuffer.clear();
    mEchoGenommen = false;
    mAntwortStattEcho = false;
}

void QuorvelEngine::TelegrammSenden(QuorvelBefehl *Cmd, const QString &Frame)
{
    EmpfangBeginnen();
    try {
        if (!mPort)
            throw ComPortFehler(QStringLiteral("kein Port"));
        mPort->WriteString(Frame);
        emit GesendetZeile(Frame);
        return;
    } catch (const std::exception &) {
    }
    ErrSchreiben(P().ModulName, QStringLiteral("Senden2 Comport1:already open!"));
    // Not out yet: no time-out, and no line is this frame's, until it is written.
    TimeOut2->stop();
    mOffenesTelegramm = Frame;
    mOffenerBefehl = Cmd;
    mOffenSeit.start();
    ComWaitTimer->start(10);
}

void QuorvelEngine::EchoProbeSenden(QuorvelBefehl *Cmd, const QString &Payload, qint32 FrameTimeout)
{
    FrameTimeoutStarten(1000);
    if (mPort && !mPort->AutoOpen())
        mPort->setAutoOpen(true);
    const QString probe = Cmd->TelegrammBilden(ProbePayload);
    TelegrammSenden(Cmd, probe);
    mProbeTelegramm = probe;
    mNachProbePayload = Payload;
    mNachProbeTimeout = FrameTimeout;
}

void QuorvelEngine::NachProbeSenden(QuorvelBefehl *Cmd)
{
    if (P().Wartet && P().AktuellerBefehl == Cmd)
        Cmd->Senden(mNachProbePayload, mNachProbeTimeout, true);
}

void QuorvelEngine::setMitEchoRS485(bool an)
{
    if (an == mMitEcho)
        return;
    mMitEcho = an;
    mEchoBekannt = false;
}

void QuorvelEngine::EchoFestlegen(bool an)
{
    mMitEcho = an;
    mEchoBekannt = true;
}

void QuorvelEngine::PortGetrennt(const QString &Text)
{
    ErrSchreiben(P().ModulName, Text);
    emit FehlerZeile(JetztText() + QStringLiteral("__") + Text);
    // The device that comes back may be another adapter.
    mEchoBekannt = false;
}

// ---- reception --------------------------------------------------------------------------

void QuorvelEngine::ComPortTriggerAvail(int Count)
{
    if (!mPort)
        return;
    for (int i = 0; i < Count; ++i) {
        char c = 0;
        try {
            c = mPort->ReadChar();
        } catch (const std::exception &) {
            // Nothing waits any more: one report, and the rest of the count is not read either.
            emit FehlerZeile(TextBufferLeer);
            ErrSchreiben(P().ModulName, TextBufferLeer);
            if (P().ServiceModus)
                emit Fehlerbox(TextBufferLeer, QStringLiteral("ERROR"));
            return;
        }
        try {
            const QChar z{uchar(c)};
            if (c == '\r' || c == '\n') {
                EmpfangsPuffer += z;
                const QString zeile = EmpfangsPuffer;
                EmpfangsPuffer.clear();
                ZeileEmpfangen(zeile);
            } else {
                // An over-long line loses what it gathered so far; the buffer stays bounded.
                if (EmpfangsPuffer.size() >= MaxZeilenLaenge)
                    EmpfangsPuffer.clear();
                EmpfangsPuffer += z;
            }
        } catch (const std::exception &ex) {
            emit FehlerZeile(TextTriggerFehler);
            ErrSchreiben(P().ModulName, TextTriggerFehler);
            if (P().ServiceModus) {
                emit Meldungsbox(QStringLiteral("ERROR"), TextTriggerFehler);
                emit Meldungsbox(QCoreApplication::applicationName(), QString::fromLocal8Bit(ex.what()));
            }
            // The check stopped the frame time-out: without it the try would never end.
            if (P().Wartet && !TimeOut2->isActive())
                FrameTimeoutStarten(1000);
            return;
        }
    }
}

void QuorvelEngine::ZeileEmpfangen(const QString &Zeile)
{
    AntwortPruefen(Zeile);
}

bool QuorvelEngine::AntwortPruefen(const QString &Zeile)
{
    if (!P().Wartet)
        return false;
    QString zeile = Zeile;
    if (zeile.startsWith(QLatin1Char('!')))
        zeile.remove(0, 1);

    QuorvelBefehl *aktuell = P().AktuellerBefehl;
    if (!aktuell) {
        TimeOut2->stop();
        TimeOut1->stop();
        return false;
    }
    // The frame waits for the port: nothing on the line answers it yet.
    if (!mOffenesTelegramm.isEmpty())
        return false;
    if (!mProbeTelegramm.isEmpty()) {
        ProbeZeile(zeile, aktuell);
        return false;
    }
    const bool timeout = zeile == QLatin1String("TIMEOUT");
    // The echo is no reply: the frame's time-outs run on for the real one.
    if (!timeout && EchoZeile(zeile, aktuell->Telegramm, aktuell->AntwortKannTelegrammGleichen))
        return false;
    // A reply came where the echo should be, and no echo after it: the line does not echo.
    if (timeout && mMitEcho && !mEchoGenommen && mAntwortStattEcho)
        EchoAusschalten();
    QuorvelBefehl *objekt = aktuell;
    if (QuorvelBefehl *b = aktuell->Art && mService ? mService->Objekt(*aktuell->Art) : nullptr)
        objekt = b;

    Pruefung pruefung;
    if (timeout)
        pruefung.fehler = QStringLiteral("TIMEOUT");
    else
        pruefung = ZeilePruefen(zeile);
    const bool gueltig = pruefung.gueltig;
    const QString &fehler = pruefung.fehler;
    QString daten = pruefung.daten;

    // A good reply to another frame (late, or from another controller) is not this frame's
    // answer: it is dropped, and the frame's time-outs run on for the right one.
    if (gueltig) {
        if (const QString fremd = aktuell->FremdeAntwort(zeile); !fremd.isEmpty()) {
            emit FehlerZeile(JetztText() + QStringLiteral("__") + fremd);
            return false;
        }
        if (AntwortVorEcho(zeile))
            return false;
        // A reply unlike its frame, after the echo or with none before it, shows what the line
        // does about the echo.
        if (zeile != aktuell->Telegramm)
            mEchoBekannt = true;
    }

    TimeOut2->stop();
    TimeOut1->stop();
    // A withdrawn command ends with the answer to its last frame, whatever it says.
    if (aktuell == mZurueckgezogen) {
        BefehlAbbrechen(aktuell, mZurueckGrund);
        return false;
    }
    if (gueltig) {
        emit EmpfangenZeile(zeile);
        if (daten.size() == 20 && daten.startsWith(QLatin1String("0000")))
            daten = daten.mid(4);
        if (objekt->AntwortVerteilen(daten))
            return true;
    }
    // The decoder may have changed the current command; the failure is the running one's.
    QuorvelBefehl *cmd = P().AktuellerBefehl ? P().AktuellerBefehl : aktuell;
    BefehlFehlgeschlagen(cmd, cmd->Zeile + QLatin1Char(':') + fehler);
    return false;
}

bool QuorvelEngine::EchoZeile(const QString &Zeile, const QString &Frame, bool KannGleichen)
{
    if (Frame.isEmpty() || Zeile != Frame)
        return false;
    if (mMitEcho) {
        // Each frame's echo is taken once.
        if (!mEchoGenommen) {
            mEchoGenommen = true;
            if (!KannGleichen)
                mEchoBekannt = true;
            return true;
        }
        // The second line equal to the frame is its answer if the answer may equal it.
        if (KannGleichen)
            return false;
        emit FehlerZeile(JetztText() + QStringLiteral("__") + TextEchoDoppelt + OhneEnde(Zeile));
        return true;
    }
    // A frame whose answer may equal it cannot tell its echo: the answer it is.
    if (KannGleichen)
        return false;
    EchoEinschalten();
    return true;
}

bool QuorvelEngine::AntwortVorEcho(const QString &Zeile)
{
    if (!mMitEcho || mEchoGenommen)
        return false;
    mAntwortStattEcho = true;
    emit FehlerZeile(JetztText() + QStringLiteral("__") + TextVorEcho + OhneEnde(Zeile));
    return true;
}

void QuorvelEngine::ProbeZeile(const QString &Zeile, QuorvelBefehl *Cmd)
{
    const bool timeout = Zeile == QLatin1String("TIMEOUT");
    if (!timeout) {
        if (EchoZeile(Zeile, mProbeTelegramm, false))
            return;
        // Only the status reply to this read ends the wait; any other line is dropped.
        if (!ZeilePruefen(Zeile).gueltig)
            return;
        if (const QString fremd = QuorvelBefehl::FremdeAntwort(mProbeTelegramm, Zeile); !fremd.isEmpty()) {
            emit FehlerZeile(JetztText() + QStringLiteral("__") + fremd);
            return;
        }
        if (AntwortVorEcho(Zeile))
            return;
        mEchoBekannt = true;
        emit EmpfangenZeile(Zeile);
    }
    TimeOut2->stop();
    mProbeTelegramm.clear();
    if (timeout && mMitEcho && !mEchoGenommen && mAntwortStattEcho)
        EchoAusschalten();
    // Withdrawn or aborted by its window: it ends as it was asked to.
    if (Cmd == mZurueckgezogen) {
        TimeOut1->stop();
        BefehlAbbrechen(Cmd, mZurueckGrund);
        return;
    }
    // An abort asked for meanwhile ends the command before its first frame goes out.
    if (mEchoBekannt && !P().Abbruch) {
        NachProbeSenden(Cmd);
        return;
    }
    // Neither echo nor answer: the try fails as on a lost reply (with an abort asked for, it
    // ends as an abort).
    TimeOut1->stop();
    BefehlFehlgeschlagen(Cmd, Cmd->Zeile + QStringLiteral(":TIMEOUT"));
}

void QuorvelEngine::EchoEinschalten()
{
    mMitEcho = true;
    mEchoBekannt = true;
    mEchoGenommen = true;
    emit FehlerZeile(JetztText() + QStringLiteral("__") + TextEchoErkannt);
    emit EchoErkannt();
}

void QuorvelEngine::EchoAusschalten()
{
    mMitEcho = false;
    // A read shows next what the line does.
    mEchoBekannt = false;
    emit FehlerZeile(JetztText() + QStringLiteral("__") + TextEchoAus);
    emit EchoAusgeschaltet();
}

void QuorvelEngine::BefehlFehlgeschlagen(QuorvelBefehl *Cmd, const QString &Fehler)
{
    if (!Cmd)
        return;
    Cmd->Versuche = quint8(Cmd->Versuche + 1);

    const bool status = Cmd->Art && Cmd->Art->Hat(Statusabfrage);
    // The abort is meant for a transfer: a status poll that fails meanwhile fails as it always
    // does.
    if (P().Abbruch && !status) {
        BefehlAbbrechen(Cmd, QStringLiteral("Benutzerabbruch!"));
        return;
    }
    if (status) {
        SetWarteZustand(0, false, false);
        if (Cmd->Versuche == 2) {
            const QString jetzt = JetztText();
            emit FehlerZeile(jetzt + QStringLiteral("__") + Fehler);
            emit LastErrorSetzen(jetzt + QLatin1Char('-') + Fehler);
        }
        return;
    }

    const QString jetzt = JetztText();
    emit FehlerZeile(jetzt + QStringLiteral("__") + Fehler);
    emit LastErrorSetzen(jetzt + QLatin1Char('-') + Fehler);
    if (Cmd->Versuche >= Cmd->MaxVersuche)
        BefehlAufgeben(Cmd, Fehler);
    else
        Cmd->Ausfuehren(Cmd->Parameter, Cmd->Daten);
    if (!P().Wartet)
        TimerHerz->start();
}

void QuorvelEngine::BefehlAufgeben(QuorvelBefehl *Cmd, const QString &Fehler)
{
    QObject *besitzer = mLaufend && mLaufendBefehl == Cmd ? mLaufend->Besitzer.data() : nullptr;
    SetWarteZustand(0, false, false);
    ErrSchreiben(P().ModulName, QStringLiteral("0") + QStringLiteral(": Befehl 3* fehlgeschlagen ") + Cmd->Name);
    Cmd->Versuche = 0;
    if (QuorvelBefehl *keiner = mService ? mService->Objekt(Q_None) : nullptr)
        P().AktuellerBefehl = keiner;

    const QuorvelBefehlsArt *art = Cmd->Art;
    const char *fehlerTopic = art ? art->TopicFehler : TopicQuorvelFehler;
    if (!fehlerTopic)
        return;
    const QString topic = QString::fromLatin1(fehlerTopic);
    // Without a result topic of its own the failure says what went wrong.
    if (!art || !art->TopicErgebnis) {
        emit ErgebnisVerteilen(0, topic, Fehler, besitzer);
        return;
    }
    emit ErgebnisVerteilen(0, topic, QStringLiteral("SendNAK"), besitzer);
    if (mService && art->FehlerMemo)
        mService->MeldungMemoZeile(QString::fromLatin1(art->FehlerMemo));
}
