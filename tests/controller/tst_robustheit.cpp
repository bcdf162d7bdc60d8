// Seeded random input against the engine: it must not crash, must keep its buffers bounded and
// must stay consistent (one command at a time, a waiting command always has a frame time-out).

#include "engine_umgebung.h"

#include <QRandomGenerator>
#include <QtTest>

class TestRobustheit : public QObject
{
    Q_OBJECT

private slots:
    // Supplies the seeds: one row from the MQ_SEED environment variable when it is set, otherwise
    // three fixed seeds.
    void zufall_data()
    {
        QTest::addColumn<quint32>("seed");
        const QByteArray env = qgetenv("MQ_SEED");
        if (!env.isEmpty()) {
            // toUInt gives 0 for text that is not a number, so a malformed MQ_SEED runs with seed
            // 0.
            QTest::newRow("MQ_SEED") << env.toUInt();
            return;
        }
        for (quint32 s : {1u, 20261210u, 4711u})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void zufall()
    {
        QFETCH(quint32, seed);
        EngineUmgebung u;
        // One generator drives both the step choices and the decoder lambdas, so a seed replays
        // the same run only while the order of draws stays the same.
        QRandomGenerator rnd(seed);
        QuorvelEngine *e = u.engine.get();

        // Counts lines sent while P().Wartet is false; the final check demands zero, so every line
        // must go out with a command waiting.
        int ohneWarten = 0;
        QObject::connect(e, &QuorvelEngine::GesendetZeile, [&](const QString &) {
            if (!P().Wartet)
                ++ohneWarten;
        });

        // Decoders that keep to their contract: accept and go on or finish, or refuse.
        auto weiter = [&](const QString &) {
            // Draw 0 (one in four) refuses; draw 1 asks the current command for the following
            // block while BlockNr is below 7, so it never goes past 7; every other case calls
            // FensterWarteZustand and accepts.
            const int w = rnd.bounded(4);
            if (w == 0)
                return false;
            if (w == 1 && P().AktuellerBefehl && P().BlockNr < 7) {
                P().AktuellerBefehl->WochPrgBlockLesen(P().BlockNr + 1);
                return true;
            }
            u.service()->FensterWarteZustand(0, true, false);
            return true;
        };
        // The position-taking decoders ignore the position and behave like weiter.
        auto weiterPos = [&](qint32, const QString &d) { return weiter(d); };
        QuorvelDekoder &d = u.service()->Dekoder;
        d.WoPrgLesenAntwort = d.WoPrgSendenAntwort = d.ZeitSendenAntwort = weiter;
        // Status and fault replies are accepted two times in three.
        d.StatusAntwort = d.StoerAntwort = [&](const QString &) { return rnd.bounded(3) != 0; };
        // Half the firmware replies return 0; the others call FensterWarteZustand first and return
        // 352.
        d.FirmwareAntwort = [&](const QString &) {
            if (rnd.bounded(2) == 0)
                return 0;
            u.service()->FensterWarteZustand(0, true, false);
            return 352;
        };
        d.GaerLesenAntwort = d.GaerSendenAntwort = d.NvLesenAntwort = d.NvSendenAntwort = weiterPos;

        // Requests of several kinds mixed with entries that are unknown, lowercase, tab-only or
        // without any tab.
        const QStringList anfragen = {
            "PST\t00\t",    "WPR\t00\t",   "WPW\t00\t" + QString(112, '1'), "NVR\t00\t3",
            "NVSave\t00\t", "GRSave\t00\t", "GRRest\t00\t" + QString(560, 'A'), "STO\t00\t5",
            "DTW\t00\t1",   "FWR\t00\t",   "RSCancel\t00\t", "XYZ\t00\t",   "kaputt",
            "sto\t00\t99",  "\t\t",        "GPW\t00\t"};

        // Twelve equally likely branches: noise, forged replies, commands and heartbeat ticks two
        // each, one each for the frame time-out, the status timer, the echo switch, and the
        // giant-line branch that fires only one time in thirty.
        for (int schritt = 0; schritt < 3000; ++schritt) {
            switch (rnd.bounded(12)) {
            case 0:
            case 1: {
                // Up to 199 bytes, each NUL, CR or LF with one chance in ten apiece, otherwise any
                // byte value.
                QByteArray b(int(rnd.bounded(200)), Qt::Uninitialized);
                for (char &c : b) {
                    const int w = rnd.bounded(10);
                    c = w == 0 ? '\0' : w == 1 ? '\r' : w == 2 ? '\n' : char(rnd.bounded(256));
                }
                u.port.liefern(b);
                break;
            }
            case 2:
            case 3: {
                // Mostly the register of the last frame sent; at times another one or another
                // address, which the engine drops.
                QString reg = QStringLiteral("%1").arg(rnd.bounded(0x10000), 4, 16, QLatin1Char('0')).toUpper();
                // Three in four forged replies reuse the register field at offset 8 of the last
                // frame sent, so they can match the waiting command.
                if (!u.port.frames.isEmpty() && rnd.bounded(4) != 0)
                    reg = QString::fromLatin1(u.port.frames.last().mid(8, 4));
                const QString adresse = rnd.bounded(10) == 0 ? QStringLiteral("0601") : QStringLiteral("0600");
                // Data of 0, 4, 8, 12 or 16 hex digits, that is zero to four words.
                const int laenge = int(rnd.bounded(5)) * 4;
                QString daten;
                for (int i = 0; i < laenge; ++i)
                    daten += QLatin1Char("0123456789ABCDEF"[rnd.bounded(16)]);
                // One reply in eight carries 85 in place of 10; the '!' and LF added below make
                // some of them malformed.
                QByteArray a = Antwort(reg, daten, rnd.bounded(8) == 0 ? QStringLiteral("85") : QStringLiteral("10"), adresse);
                if (rnd.bounded(6) == 0)
                    a.prepend('!');
                if (rnd.bounded(6) == 0)
                    a.append('\n');
                u.port.liefern(a);
                break;
            }
            case 4:
                // 100000 bytes of one letter with no CR; the buffer must stay within
                // MaxZeilenLaenge right after, and half the time a CR then ends the line.
                if (rnd.bounded(30) == 0) {
                    u.port.liefern(QByteArray(100000, char('A' + rnd.bounded(26))));
                    QVERIFY(e->EmpfangsPuffer.size() <= QuorvelEngine::MaxZeilenLaenge);
                    if (rnd.bounded(2))
                        u.port.liefern("\r");
                }
                break;
            case 5:
            case 6:
                e->Kommando(rnd.bounded(2) ? QStringLiteral("BEFEHL") : QStringLiteral("befehl"),
                            anfragen[int(rnd.bounded(anfragen.size()))]);
                break;
            case 7:
            case 8:
                e->TimerHerzTimer();
                break;
            case 9:
                e->TimeOut2Timer();
                break;
            case 10:
                e->StatusTimerTimer();
                if (rnd.bounded(4) == 0)
                    e->TimeOut1Timer();
                break;
            case 11:
                e->setMitEchoRS485(rnd.bounded(5) == 0);
                break;
            }

            // Checked after every step: the receive buffer stays bounded, and while waiting the
            // current command is in the table and the frame time-out runs.
            QVERIFY(e->EmpfangsPuffer.size() <= QuorvelEngine::MaxZeilenLaenge);
            if (P().Wartet) {
                QVERIFY(P().BefehlsTabelle.contains(P().AktuellerBefehl));
                QVERIFY2(e->TimeOut2->isActive(), "a waiting command without frame time-out");
            }
            // The list from u.makros() must hold no duplicates and stay below 200 entries.
            const QStringList m = u.makros();
            QCOMPARE(QSet<QString>(m.begin(), m.end()).size(), m.size());
            QVERIFY(m.size() < 200);
        }
        QCOMPARE(ohneWarten, 0);
        // The run went through real work, not only refusals.
        qInfo("frames %d, accepted %d, error lines %d", int(u.port.frames.size()), int(u.empfangen.size()),
              int(u.fehler.size()));
        QVERIFY(u.port.frames.size() > 100);
        QVERIFY(u.empfangen.size() > 20);
        QVERIFY(!u.ergebnisse.isEmpty());

        // The engine still works: drain, then one clean weekly read.
        d = QuorvelDekoder{};
        // With echo off and Abbruch cleared, up to 100 ticks run: the frame time-out while
        // waiting, the heartbeat otherwise, until nothing waits and no makros remain.
        e->setMitEchoRS485(false);
        P().Abbruch = false;
        for (int i = 0; i < 100 && (P().Wartet || !u.makros().isEmpty()); ++i) {
            if (P().Wartet)
                e->TimeOut2Timer();
            else
                e->TimerHerzTimer();
        }
        QVERIFY(!P().Wartet);
        QVERIFY(u.makros().isEmpty());
        P().Abbruch = false;
        // After the drain a weekly read request must start a wait again.
        u.anfordern(QStringLiteral("WPR\t00\t"));
        QVERIFY(P().Wartet);
        // Compared byte for byte, checksum and CR included.
        QCOMPARE(u.port.frames.last(), QByteArray("06005810060000001A\r"));
        const int vorher = int(u.empfangen.size());
        // One well-formed reply with four data words must add exactly one accepted entry and end
        // the wait.
        u.port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF")));
        QCOMPARE(int(u.empfangen.size()), vorher + 1);
        QVERIFY(!P().Wartet);
    }
};

QTEST_GUILESS_MAIN(TestRobustheit)
#include "tst_robustheit.moc"
