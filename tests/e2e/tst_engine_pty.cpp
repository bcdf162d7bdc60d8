// The engine in the main window, through QSerialPort on a pseudo-terminal, against the simulator.

#include "testtexte.h"
#include "controller/ComPort.h"
#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "simulator/PtySimulator.h"
#include "simulator/QuorvelSimulator.h"
#include "support/uProgramm.h"
#include "windows/uMiniQuorvel.h"
#include "windows/ptyfenster_umgebung.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QtTest>

#include <ctime>
#include <memory>

namespace {

// Builds one request frame as Latin-1 bytes: the fixed prefix "060058", the payload, the checksum
// text computed over prefix and payload, then CR. For the payload "1006000000" this gives
// "06005810060000001A\r", which framesByteGenau compares byte for byte.
QByteArray Frame(const QString &payload)
{
    const QString z = QStringLiteral("060058") + payload;
    return (z + PruefsummeText(z) + QLatin1Char('\r')).toLatin1();
}

// Returns the item texts in list order; an empty widget gives an empty list.
QStringList Zeilen(const QListWidget *liste)
{
    QStringList z;
    for (int i = 0; i < liste->count(); ++i)
        z << liste->item(i)->text();
    return z;
}

} // namespace

class TestEnginePty : public QObject
{
    Q_OBJECT
    std::unique_ptr<PtyFensterumgebung> u;
    // sim, pty and fenster are taken from u in init and set to null in cleanup before u is reset,
    // so none is used after the environment is gone.
    QuorvelSimulator *sim = nullptr;
    PtySimulator *pty = nullptr;
    TwMiniQuorvel *fenster = nullptr;
    // Collects the weekly program across read blocks; cleared at block 1 so that a repeated read
    // does not append to an old one.
    QString gelesen;
    // Filled both by the window's Ergebnis signal and by the weekly decoders below, so tests wait
    // on its growth for either path.
    QList<QPair<QString, QString>> ergebnisse;

    QuorvelEngine *engine() const { return fenster->Engine(); }
    QuorvelService *service() const { return fenster->Engine()->Service(); }

    // Weekly-program decoders that walk through all blocks, as the transfer decoders do.
    void wochenDekoderEinsetzen()
    {
        QuorvelService *s = service();
        // Accepts only 16-character replies; others return false and are refused. Blocks 1 to 6
        // each request the next block. Block 7 ends the wait state and records the full text, so a
        // read gives 7 × 16 = 112 characters.
        s->Dekoder.WoPrgLesenAntwort = [this, s](const QString &d) {
            if (d.size() != 16)
                return false;
            if (P().BlockNr == 1)
                gelesen.clear();
            gelesen += d;
            if (P().BlockNr < 7) {
                s->Objekt(Q_WochPrgRd)->WochPrgBlockLesen(P().BlockNr + 1);
                return true;
            }
            s->FensterWarteZustand(0, true, false);
            ergebnisse << qMakePair(QStringLiteral("QORWOCHPROG"), gelesen);
            return true;
        };
        // Accepts only 4-character acknowledgements; each ack below block 28 sends the next block,
        // and only the ack for block 28 ends the wait and records "SendACK".
        s->Dekoder.WoPrgSendenAntwort = [this, s](const QString &d) {
            if (d.size() != 4)
                return false;
            if (P().BlockNr < 28) {
                s->Objekt(Q_WochPrgWr)->WochPrgBlockSenden(QString(), P().BlockNr + 1);
                return true;
            }
            s->FensterWarteZustand(0, true, false);
            ergebnisse << qMakePair(QStringLiteral("QORWOCHPROG"), QStringLiteral("SendACK"));
            return true;
        };
    }

    // Sends a WPR command through the window and waits until a new result arrives; returns false
    // if none comes within ms.
    bool wochenprogrammLesen(int ms = 20000)
    {
        const qsizetype vorher = ergebnisse.size();
        fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        return Abwarten([&] { return ergebnisse.size() > vorher; }, ms);
    }

    // The seven read requests a weekly read must produce: register 0x0600 stepping by 4 per block,
    // so block 3 asks for 0x0608, four words per 16-character reply.
    static QList<QByteArray> WochenLeseFrames()
    {
        QList<QByteArray> f;
        for (int n = 1; n <= 7; ++n)
            f << Frame(QStringLiteral("10") + Hex4(0x0600 + 4 * (n - 1)) + QStringLiteral("0000"));
        return f;
    }

private slots:
    // Redirects QStandardPaths to test locations so the runs do not touch the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        u = std::make_unique<PtyFensterumgebung>(7);
        // Stops the test with the line's own error text when the pseudo-terminal link did not
        // start.
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        sim = u->sim;
        pty = u->pty;
        fenster = u->anschliessen();
        QVERIFY(u->angeschlossen());
        // The error list starts with its header line; the traffic under test comes after it.
        fenster->LBError->clear();
        gelesen.clear();
        ergebnisse.clear();
        // Each init builds a new window, so the result connection and the decoders must be set
        // again every time.
        connect(fenster, &TwMiniQuorvel::Ergebnis, this,
                [this](qint32, const QString &t, const QString &x) { ergebnisse << qMakePair(t, x); });
        wochenDekoderEinsetzen();
    }
    void cleanup()
    {
        fenster = nullptr;
        sim = nullptr;
        pty = nullptr;
        u.reset();
    }

    void framesByteGenau()
    {
        QString woche;
        for (int i = 0; i < 28; ++i)
            woche += Hex4(i * 3 + 1);
        sim->setWochenprogramm(woche.toLatin1());
        QVERIFY(wochenprogrammLesen());
        QCOMPARE(sim->empfangeneFrames(), WochenLeseFrames());
        QCOMPARE(sim->empfangeneFrames().first(), QByteArray("06005810060000001A\r"));
        QCOMPARE(ergebnisse.last().second, woche);
        // One outgoing and one incoming line per block proves that no request was repeated.
        QCOMPARE(fenster->LBout->count(), 7);
        QCOMPARE(fenster->LBIn->count(), 7);
        QCOMPARE(fenster->LBError->count(), 0);
        QVERIFY(!P().Wartet);
        QVERIFY(fenster->Port()->Open());
    }

    void schreibenByteGenau()
    {
        QString woche;
        for (int i = 0; i < 28; ++i)
            woche += Hex4(0x0100 + i);
        const qsizetype vorher = ergebnisse.size();
        fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPW\t00\t") + woche);
        // Longer timeout than a read, since the write needs 29 round trips.
        QVERIFY(Abwarten([&] { return ergebnisse.size() > vorher; }, 30000));
        QCOMPARE(ergebnisse.last().second, QStringLiteral("SendACK"));
        // A fresh line: the status read that shows the echo goes first.
        const QList<QByteArray> frames = sim->empfangeneFrames();
        // One status read plus 28 single-word writes.
        QCOMPARE(frames.size(), 29);
        QCOMPARE(frames[0], Frame(QStringLiteral("1017000000")));
        for (int n = 1; n <= 28; ++n)
            QCOMPARE(frames[n], Frame(QStringLiteral("11") + Hex4(0x0600 + n - 1) + woche.mid(4 * (n - 1), 4)));
        QCOMPARE(QString::fromLatin1(sim->wochenprogramm()), woche);
    }

    void echoLeitung()
    {
        sim->setEcho(true);
        fenster->MitEchoRS485->setChecked(true);
        QVERIFY(wochenprogrammLesen());
        QCOMPARE(sim->empfangeneFrames(), WochenLeseFrames());
        QCOMPARE(fenster->LBError->count(), 0);
        // Seven incoming lines show that the echoed requests were not taken as replies.
        QCOMPARE(fenster->LBIn->count(), 7);
        QCOMPARE(ergebnisse.last().second, QString::fromLatin1(sim->wochenprogramm()));
    }

    void wiederholungNachFalscherPruefsumme()
    {
        sim->stoerungEinplanen(QuorvelSimulator::FalschePruefsumme, 1);
        QVERIFY(wochenprogrammLesen());
        // A single corrupted reply leaves exactly one error line.
        QCOMPARE(fenster->LBError->count(), 1);
        QVERIFY(fenster->LBError->item(0)->text().endsWith(QStringLiteral(":ChksmFehler Empfang!")));
        // Eight frames are the seven reads plus the one repeat of the refused block.
        QCOMPARE(sim->empfangeneFrames().size(), 8);
    }

    // A controller whose fault replies have 8 data characters: each fault read is refused,
    // tried three times, given up under "QUORVELFEHLER", and the status poll goes on.
    void stoerantwortFalscherLaenge()
    {
        sim->setStoercode(1, 5);
        sim->setStoerDatenLaenge(8);
        fenster->BefehlsFenster()->StatusPollen->setChecked(true);
        fenster->AlleStatusPollen->setChecked(true);
        QVERIFY(Abwarten([&] { return !ergebnisse.isEmpty(); }, 15000));
        QCOMPARE(ergebnisse.first().first, QStringLiteral("QUORVELFEHLER"));
        QCOMPARE(ergebnisse.first().second, QStringLiteral("0\tQ_Stoer\t1:"));
        const QByteArray stoerRegister = Hex4(QuorvelSimulator::RegStoerung1).toLatin1();
        const QByteArray statusRegister = Hex4(QuorvelSimulator::RegStatus).toLatin1();
        // Characters 8 to 11 of a frame hold the register, for example "0600" in
        // "06005810060000001A\r". Waiting until the last frame addresses the status register again
        // shows the poll has resumed.
        QVERIFY(Abwarten([&] { return sim->empfangeneFrames().last().mid(8, 4) == statusRegister; }, 5000));
        QList<QByteArray> register_;
        for (const QByteArray &f : sim->empfangeneFrames())
            register_ << f.mid(8, 4);
        const qsizetype erste = register_.indexOf(stoerRegister);
        // The first fault read must follow at least one earlier frame, the status read that found
        // the fault.
        QVERIFY(erste > 0);
        // The three tries come back to back, and the next frame is a status read, not a fourth
        // try.
        QCOMPARE(register_.mid(erste, 4),
                 (QList<QByteArray>{stoerRegister, stoerRegister, stoerRegister, statusRegister}));
        QCOMPARE(register_.count(stoerRegister), 3);
        QCOMPARE(Zeilen(fenster->LBError).filter(QStringLiteral("Q_Stoer")).size(), 3);
        QCOMPARE(ergebnisse.size(), 1);
    }

    // Garbage on the line, seeded: random bytes with NULs and line ends, and a line of 100 000
    // characters without an end, while commands wait and while none does. The receive buffer
    // stays bounded, commands run one at a time, and a clean read works afterwards.
    void zufallAufDerLeitung()
    {
        // A fixed seed makes every run send the same bytes.
        QRandomGenerator rnd(20261210);
        qint64 gesendet = 0, angekommen = 0;
        // Context object for the counting connection, so it ends with this function and its lambda
        // never touches the dead locals it captures by reference.
        QObject zaehler;
        connect(fenster->Port(), &QuorvelPort::OnTriggerAvail, &zaehler, [&](int n) { angekommen += n; });
        for (int runde = 0; runde < 6; ++runde) {
            // Even rounds 0, 2 and 4 send garbage while a status request waits for a reply that
            // will not come; odd rounds send it while the engine is idle.
            if (runde % 2 == 0) {
                sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 1);
                fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("PST\t00\t"));
                QVERIFY(Abwarten([&] { return P().Wartet; }, 3000));
            }
            // Between 1 and 2999 bytes, since the upper bound of bounded is exclusive.
            QByteArray b(int(rnd.bounded(1, 3000)), Qt::Uninitialized);
            for (char &c : b) {
                // With w in 0 to 11, one case in twelve each forces NUL, CR or LF; the rest take
                // any byte.
                const int w = rnd.bounded(12);
                c = w == 0 ? '\0' : w == 1 ? '\r' : w == 2 ? '\n' : char(rnd.bounded(256));
            }
            sim->rohSenden(b);
            gesendet += b.size();
            if (runde == 3) {
                // Only round 3 adds the 100 000-character line with no line end.
                sim->rohSenden(QByteArray(100000, 'A'));
                gesendet += 100000;
            }
            // The buffer is checked only after every sent byte has arrived, so the bound is tested
            // at its fullest.
            QVERIFY(Abwarten([&] { return angekommen >= gesendet; }, 10000));
            QVERIFY(engine()->EmpfangsPuffer.size() <= QuorvelEngine::MaxZeilenLaenge);
        }
        // The unanswered status requests must time out before the clean read can start.
        QVERIFY(Abwarten([&] { return !P().Wartet; }, 10000));
        // Clears the frame log so that only the clean read's frames are compared.
        sim->frameLogLoeschen();
        QVERIFY(wochenprogrammLesen());
        QCOMPARE(sim->empfangeneFrames(), WochenLeseFrames());
        QCOMPARE(gelesen.size(), 112);
    }

    // The device vanishes while a status request waits: one report, no storm, idle;
    // once it is back the next command works without a restart.
    void geraetVerschwindet()
    {
        QVERIFY(wochenprogrammLesen());
        QVERIFY(fenster->Port()->Open());
        fenster->LBError->clear();

        sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 1);
        fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("PST\t00\t"));
        // Eight frames are the seven earlier reads plus the status request now waiting.
        QVERIFY(Abwarten([&] { return sim->empfangeneFrames().size() == 8; }, 5000));
        pty->schliessen();
        QVERIFY(Abwarten([&] { return fenster->LBError->count() >= 1; }, 10000));
        QVERIFY(!fenster->Port()->Open());
        QVERIFY(Abwarten([&] { return !P().Wartet; }, 10000));

        // Idle: little CPU over a second of the engine's quick wake-ups, and no further lines.
        const std::clock_t cpu = std::clock();
        QTest::qWait(1000);
        // clock() counts process CPU time; under half a second of it across one second of waiting
        // rules out a busy reconnect loop.
        const double sekunden = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        QVERIFY2(sekunden < 0.5, qPrintable(QString::number(sekunden)));
        QCOMPARE(fenster->LBError->count(), 1);
        QVERIFY(fenster->LBError->item(0)->text().contains(QStringLiteral("Verbindung unterbrochen")));

        // Only the pseudo-terminal restarts, and the window and port objects stay the same, so the
        // read below shows the port reopens by itself.
        QVERIFY2(pty->neuStarten(), qPrintable(pty->fehler()));
        sim->frameLogLoeschen();
        QVERIFY(wochenprogrammLesen());
        QCOMPARE(sim->empfangeneFrames(), WochenLeseFrames());
        QVERIFY(fenster->Port()->Open());
        // Still one line: reconnecting adds no further error line.
        QCOMPARE(fenster->LBError->count(), 1);
    }

    // Gone during a weekly read: the retries fail and the command is given up, with one report.
    void geraetVerschwindetBeimLesen()
    {
        sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 1);
        fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        // The closing comes after the first block request, which the simulator leaves unanswered.
        QVERIFY(Abwarten([&] { return sim->empfangeneFrames().size() == 1; }, 5000));
        pty->schliessen();
        QVERIFY(Abwarten([&] { return !ergebnisse.isEmpty(); }, 30000));
        QCOMPARE(ergebnisse.last(), qMakePair(QStringLiteral("QORWOCHPROG"), QStringLiteral("SendNAK")));
        QVERIFY(!P().Wartet);
        const QStringList fehler = Zeilen(fenster->LBError);
        QCOMPARE(fehler.filter(QStringLiteral("Verbindung unterbrochen")).size(), 1);
        QCOMPARE(fehler.filter(QStringLiteral(":TIMEOUT")).size(), 3);
        // Four lines: one disconnect report and three timeouts, nothing else.
        QCOMPARE(fehler.size(), 4);

        const std::clock_t cpu = std::clock();
        QTest::qWait(1000);
        QVERIFY(double(std::clock() - cpu) / CLOCKS_PER_SEC < 0.5);
        QCOMPARE(fenster->LBError->count(), 4);

        QVERIFY(pty->neuStarten());
        QVERIFY(wochenprogrammLesen());
        // A successful read after the restart leaves the error count at four.
        QCOMPARE(fenster->LBError->count(), 4);
    }
};

QTEST_MAIN(TestEnginePty)
#include "tst_engine_pty.moc"
