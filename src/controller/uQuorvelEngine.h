#pragma once

// The command engine: queue, heartbeat, wait state, reception, reply check, failure and retry.
// QuorvelEngine holds the main window's side, QuorvelService the service window's side.
// Neither needs a widget; the windows show what the signals tell.

#include "controller/uQuorvelAnfrage.h"
#include "controller/uQuorvelKonstanten.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringListModel>

#include <functional>

class QTimer;
class QuorvelAntworten;
class QuorvelBefehl;
class QuorvelEngine;
class QuorvelPort;
class QuorvelTransfer;
struct QuorvelBefehlsArt;

// Topics of the command entry that withdraw a request, or abort it for the window that asked:
// the text is the request's own ("keyword TAB 00 TAB data"), the window the one that asked.
inline constexpr char TopicZurueckziehen[] = "ZURUECKZIEHEN";
inline constexpr char TopicAbbrechen[] = "ABBRECHEN";

// Decoder entry points; an empty entry accepts the reply and ends the command. The service side
// fills them with the decoders of QuorvelAntworten and QuorvelTransfer when it is made.
struct QuorvelDekoder
{
    std::function<bool(const QString &Daten)> StatusAntwort;
    std::function<bool(const QString &Daten)> StoerAntwort;
    std::function<qint32(const QString &Daten)> FirmwareAntwort;   // accepted when above 0
    std::function<bool(const QString &Daten)> ZeitSendenAntwort;
    std::function<bool(const QString &Daten)> WoPrgLesenAntwort;
    std::function<bool(const QString &Daten)> WoPrgSendenAntwort;
    std::function<bool(qint32 Position, const QString &Daten)> GaerLesenAntwort;
    std::function<bool(qint32 Position, const QString &Daten)> GaerSendenAntwort;
    std::function<bool(qint32 Position, const QString &Daten)> NvLesenAntwort;
    std::function<bool(qint32 Position, const QString &Daten)> NvSendenAntwort;
};

class QuorvelService : public QObject
{
    Q_OBJECT
public:
    explicit QuorvelService(QuorvelEngine *engine);
    ~QuorvelService() override;

    QuorvelEngine *Engine() const { return mEngine; }
    // The decoders entered in Dekoder; the windows take what they show from their signals.
    QuorvelAntworten *Antworten() const;
    QuorvelTransfer *Transfer() const;

    // Makes the seventeen command objects and enters them in BefehlsTabelle.
    void Init(qint32 Nummer, const QString &Adresse);
    void BefehlAnlegen(const NeuerBefehl &Rec);
    // The object made for a constant (by name), or nullptr.
    QuorvelBefehl *Objekt(const NeuerBefehl &Rec) const;
    // The object of a kind of command, or nullptr.
    QuorvelBefehl *Objekt(const QuorvelBefehlsArt &Art) const;

    // The queue: the requests that wait, oldest first; Makros shows their lines.
    // Appends a request of nobody's with this line, unless one of nobody's with an equal line
    // waits.
    void MakroHinzufuegen(const QString &Zeile);
    // Appends a request of Besitzer, unless one of the same window with an equal line waits;
    // null when none was appended.
    QuorvelAnfrageZeiger Einreihen(const QString &Zeile, QObject *Besitzer);
    // Takes the oldest request out; null when none waits.
    QuorvelAnfrageZeiger Entnehmen();
    // Takes Besitzer's waiting request of this line out; false when there is none.
    bool Herausnehmen(const QString &Zeile, const QObject *Besitzer);
    // Keeps the oldest Anzahl requests; the others end without a result.
    void Kuerzen(int Anzahl);
    // The queue made anew of requests of nobody's, one per line.
    void MakrosSetzen(const QStringList &Zeilen);
    // A line as the queue keeps it (at most 32766 characters).
    static QString MakroText(const QString &Zeile);
    QStringList MakrosListe() const { return mMakros.stringList(); }
    int MakrosAnzahl() const { return int(mWarteschlange.size()); }
    // The lines for a view; the queue changes only through the calls above.
    QAbstractItemModel *Makros() { return &mMakros; }

    void FensterWarteZustand(qint32 Intervall, bool ResetVersuche, bool Warten);

    // Message lines of the service window's QorMeldung memo (at most 1001 lines).
    void MeldungMemoZeile(const QString &Text);
    void QorMeldungLeeren();
    const QStringList &QorMeldung() const { return mQorMeldung; }

    qint32 Nummer = 0;
    QString Adresse;
    QList<QuorvelBefehl *> Befehle;

    // Transfer buffers: the text still to be sent during a write.
    QString NvPuffer;
    QString GaerPuffer;
    QString NvListPuffer;
    QString GaerListPuffer;

    QuorvelDekoder Dekoder;

signals:
    void QorMeldungZeile(const QString &Text);
    void QorMeldungGeleert();

private:
    QuorvelEngine *mEngine;
    QList<QuorvelAnfrageZeiger> mWarteschlange;
    QStringListModel mMakros;
    QStringList mQorMeldung;
    QPointer<QuorvelAntworten> mAntworten;
    QPointer<QuorvelTransfer> mTransfer;
};

class QuorvelEngine : public QObject
{
    Q_OBJECT
public:
    // The port stays owned by the caller and must outlive the engine.
    explicit QuorvelEngine(QuorvelPort *port, QObject *parent = nullptr);
    ~QuorvelEngine() override;

    QuorvelService *Service() const { return mService; }
    QuorvelService *BefehlsFenster() const { return mService; }
    QuorvelPort *Port() const { return mPort; }

    // Switches TimerHerz and StatusTimer on (end of the main window's creation).
    void Starten();

    // The address field and the echo option of the main window.
    QString Adresse() const { return mAdresse; }
    void setAdresse(const QString &a) { mAdresse = a; }
    bool MitEchoRS485() const { return mMitEcho; }
    // Another setting than the engine's own leaves the echo unknown until a read shows it.
    void setMitEchoRS485(bool an);
    // What the line does about the echo: known once a read's reply has come with or without
    // the frame's echo before it; forgotten when the port changes or goes away.
    bool EchoBekannt() const { return mEchoBekannt; }
    void EchoVergessen() { mEchoBekannt = false; }
    // The line is known to echo (an) or not: the option follows.
    void EchoFestlegen(bool an);

    // Command entry, queue, wait state. Topic "BEFEHL" queues a request of the window Besitzer
    // (null: nobody's); TopicZurueckziehen withdraws that window's request of this text,
    // TopicAbbrechen aborts it. A request of a kind that cannot be started is refused with a line
    // in the error list.
    void Kommando(const QString &Topic, const QString &Text, QObject *Besitzer = nullptr);
    // Withdraws one request of Besitzer, its keyword and data as it was entered; other requests,
    // of the same keyword or of other windows, stay. Queued, it is taken out (one line in the
    // error list); running, it ends, as an abort ends it, with the reply to its last frame or
    // that frame's time-out, and passes nothing on: no result, no failure.
    void AnfrageZurueckziehen(const QString &Kennung, const QString &Daten, const QObject *Besitzer = nullptr);
    // The same for the window's own abort: "Benutzerabbruch!" when it was running.
    void AnfrageAbbrechen(const QString &Kennung, const QString &Daten, const QObject *Besitzer);
    void BefehlEinreihen(const QString &Nummernfeld, const NeuerBefehl &Befehl, const QString &TabDaten,
                         QObject *Besitzer = nullptr);
    // The window whose request the current command runs; null for nobody's.
    QObject *LaufenderBesitzer() const;
    // The queue line of a request, as the queue keeps it.
    static QString MakroZeile(const QString &Nummernfeld, const NeuerBefehl &Befehl, const QString &TabDaten);
    void NaechsterBefehl();
    void SetWarteZustand(qint32 Intervall, bool ResetVersuche, bool Warten);
    void ServiceFensterErzeugen(qint32 Nummer);

    // Timer handlers.
    void TimerHerzTimer();
    void StatusTimerTimer();
    void TimeOut1Timer();
    void TimeOut2Timer();
    void ComWaitTimerTimer();

    // Reception and reply check.
    void ComPortTriggerAvail(int Count);
    void ZeileEmpfangen(const QString &Zeile);
    bool AntwortPruefen(const QString &Zeile);
    void BefehlFehlgeschlagen(QuorvelBefehl *Cmd, const QString &Fehler);

    // Used by the command objects while sending.
    void FrameTimeoutStarten(qint32 Intervall);
    // A new frame: the line gathered so far and what was seen of the last frame's echo go.
    void EmpfangBeginnen();
    // Writes a frame built by Cmd. A write that fails is tried once more from ComWaitTimer,
    // after up to half a second; until then the frame has not gone out: its time-out waits,
    // and no line is taken for its echo or its answer.
    void TelegrammSenden(QuorvelBefehl *Cmd, const QString &Frame);
    // True when a frame whose reply may equal it cannot go yet: the echo is unknown. A read
    // of the status register goes first (EchoProbeSenden); the frame follows its answer.
    bool EchoProbeNoetig() const { return !mEchoBekannt; }
    void EchoProbeSenden(QuorvelBefehl *Cmd, const QString &Payload, qint32 FrameTimeout);
    // Counts the frame time-outs armed, i.e. the frames attempted.
    quint64 SendeZaehler() const { return mSendeZaehler; }

    QTimer *TimerHerz;
    QTimer *StatusTimer;
    QTimer *TimeOut1;
    QTimer *TimeOut2;
    QTimer *ComWaitTimer;

    // Receive state: the line being gathered.
    QString EmpfangsPuffer;
    // A line is gathered up to this many characters; longer ones lose what came before.
    static constexpr int MaxZeilenLaenge = 4096;

    // "Now" of the error lines: short date and long time.
    static QString JetztText();

signals:
    void GesendetZeile(const QString &Text);
    void EmpfangenZeile(const QString &Text);
    void FehlerZeile(const QString &Text);
    void LastErrorSetzen(const QString &Text);
    // A result of the request of the window Besitzer (null: nobody's).
    void ErgebnisVerteilen(qint32 Nummer, const QString &Topic, const QString &Text, QObject *Besitzer);
    // A user abort or a withdrawal ended the command of this keyword: no result follows.
    // Besitzer: the window whose request an abort it did not ask for ended; null when the
    // request was nobody's, or its window withdrew or aborted it itself.
    void BefehlAbgebrochen(const QString &Kennung, QObject *Besitzer);
    // A line equal to the frame just sent showed that the line echoes what the PC sends: the
    // engine now skips the echo as with "MitEchoRS485" ticked; the main window ticks it.
    void EchoErkannt();
    // With "MitEchoRS485" on, a reply naming the frame came where its echo should be and no
    // echo came by the frame time-out: the line does not echo. The engine takes the echo for
    // unknown again; the main window unticks the box.
    void EchoAusgeschaltet();
    // The heartbeat or the status timer found Beenden set.
    void HauptfensterSchliessen();
    // A modal box with an OK button (service mode only).
    void Meldungsbox(const QString &Caption, const QString &Text);
    // A self-closing error box with two beeps (service mode only).
    void Fehlerbox(const QString &Caption, const QString &Text);

private:
    void PortGetrennt(const QString &Text);
    void BefehlAufgeben(QuorvelBefehl *Cmd, const QString &Fehler);
    // Ends the command without a result, as an abort does; Grund goes to the error list.
    void BefehlAbbrechen(QuorvelBefehl *Cmd, const QString &Grund);
    // True when the line is to be skipped as an echo of the frame Frame: with the option on,
    // the first line equal to it (a later one too when its reply never equals it: a doubled
    // echo); with it off, a line equal to a frame whose reply never equals it, which turns the
    // option on.
    bool EchoZeile(const QString &Zeile, const QString &Frame, bool KannGleichen);
    void EchoEinschalten();
    void EchoAusschalten();
    // With the option on, a reply before the echo is none of this frame's: it is dropped with a
    // line in the error list and remembered for the frame time-out.
    bool AntwortVorEcho(const QString &Zeile);
    // A line while the status read that learns the echo waits for its answer.
    void ProbeZeile(const QString &Zeile, QuorvelBefehl *Cmd);
    // The frame the status read held back goes now.
    void NachProbeSenden(QuorvelBefehl *Cmd);

    QuorvelPort *mPort;
    QuorvelService *mService = nullptr;
    QuorvelBefehl *mAnfangsBefehl = nullptr;
    // The request taken last from the queue, and the command started for it (null: none).
    QuorvelAnfrageZeiger mLaufend;
    QuorvelBefehl *mLaufendBefehl = nullptr;
    // The running command, withdrawn or aborted by its window: it ends with its next reply, and
    // mZurueckGrund goes to the error list.
    QuorvelBefehl *mZurueckgezogen = nullptr;
    QString mZurueckGrund;
    void AnfrageBeenden(const QString &Kennung, const QString &Daten, const QObject *Besitzer, bool Abbruch);
    QString mAdresse = QStringLiteral("0600");
    bool mMitEcho = false;
    bool mEchoBekannt = false;
    // Of the frame just sent: its echo was taken; a reply naming it came before that echo.
    bool mEchoGenommen = false;
    bool mAntwortStattEcho = false;
    // The status read sent to learn the echo, and the frame that waits for it.
    QString mProbeTelegramm;
    QString mNachProbePayload;
    qint32 mNachProbeTimeout = 0;
    // A frame whose write failed, to be tried once more, and the command that sent it.
    QString mOffenesTelegramm;
    QuorvelBefehl *mOffenerBefehl = nullptr;
    QElapsedTimer mOffenSeit;
    quint64 mSendeZaehler = 0;
};

// What the service side's decoders share: the side they work for, and the steps that end a
// command, hand on a result and write a memo line.
class QuorvelAntwortDekoder : public QObject
{
    Q_OBJECT
public:
    // Lives as a child of the service side.
    explicit QuorvelAntwortDekoder(QuorvelService *service);

protected:
    // The wait ends and the tries start anew.
    void WarteEnde();
    // A result for the windows, through the engine's ErgebnisVerteilen.
    void Ergebnis(const QString &Topic, const QString &Text);
    // A line of the service memo.
    void Memo(const QString &Text);

    QPointer<QuorvelService> mService;
};
