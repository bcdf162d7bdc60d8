// Command entry, queue, heartbeat and wait state.

#include "engine_umgebung.h"

#include <QSignalSpy>
#include <QtTest>

class TestKommando : public QObject
{
    Q_OBJECT
    std::unique_ptr<EngineUmgebung> u;

    // The empty decoder entries accept any well-formed reply to the last frame and end the
    // command. Its data differ from the request's "0000": a line equal to a read is that read's echo.
    void antworten()
    {
        u->port.liefern(Antwort(QString::fromLatin1(u->port.frames.last().mid(8, 4)), QStringLiteral("0123")));
    }

private slots:
    void init()
    {
        u = std::make_unique<EngineUmgebung>();
        // The queue and the heartbeat are checked here, not what a reply holds.
        u->service()->Dekoder = QuorvelDekoder{};
    }
    void cleanup() { u.reset(); }

    void zeilen_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("weekly read") << "BEFEHL" << "WPR\t00\t" << "0\tQ_WochPrgRd\t";
        QTest::newRow("lower case") << "befehl" << "wpr\t00\t" << "0\tQ_WochPrgRd\t";
        QTest::newRow("no second tab") << "BEFEHL" << "WPR\t00" << "0\tQ_WochPrgRd\t";
        QTest::newRow("fault 3") << "BEFEHL" << "STO\t00\t3" << "0\tQ_Stoer\t3";
        QTest::newRow("number field unused") << "BEFEHL" << "NVR\t07\t4" << "0\tQ_NivorellRd\t4";
        QTest::newRow("data with tabs") << "BEFEHL" << "GPW\t00\ta\tb" << "0\tQ_GaerProgWr\ta\tb";
        QTest::newRow("abort") << "Befehl" << "RSCancel\t00\t" << "0\tQ_RSCancel\t";
    }
    void zeilen()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, zeile);
        u->engine->Kommando(topic, text);
        QCOMPARE(u->makros(), QStringList{zeile});
        QVERIFY(u->engine->TimerHerz->isActive());
        QVERIFY(u->errLog().isEmpty());
    }

    // A request that no command can run is not queued: it would wait there for ever.
    void nichtAusfuehrbarAbgewiesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kennung");
        QTest::newRow("unknown keyword") << "XYZ\t00\tq" << "XYZ";
        QTest::newRow("empty keyword") << "\t00\t" << "";
        QTest::newRow("clock read") << "DTR\t00\t" << "DTR";
        QTest::newRow("clock read, lower case") << "dtr\t00\t1" << "dtr";
    }
    void nichtAusfuehrbarAbgewiesen()
    {
        QFETCH(QString, text);
        QFETCH(QString, kennung);
        u->engine->Kommando(QStringLiteral("BEFEHL"), text);
        QVERIFY(u->makros().isEmpty());
        QVERIFY(!u->engine->TimerHerz->isActive());
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY2(u->fehler[0].endsWith(QStringLiteral("__") + kennung
                                       + QStringLiteral(": Befehl nicht ausführbar, nicht eingereiht")),
                 qPrintable(u->fehler[0]));
        QVERIFY(!P().Abbruch);
    }

    void andererTopicIgnoriert()
    {
        u->engine->Kommando(QStringLiteral("SERVICE"), QStringLiteral("WPR\t00\t"));
        QVERIFY(u->makros().isEmpty());
        QVERIFY(!u->engine->TimerHerz->isActive());
    }

    void ohneTabFehlerprotokoll()
    {
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR"));
        QCOMPARE(u->errLogMit(QStringLiteral("KVD-Kommando, nicht interpretierbar: WPR")), 1);
        QCOMPARE(u->makros(), QStringList{QStringLiteral("\t\t")});
        u->engine->TimerHerzTimer();
        QVERIFY(u->makros().isEmpty());
        QVERIFY(u->port.frames.isEmpty());
        QVERIFY(!P().Wartet);
    }

    void doppelteZeilen()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        QVERIFY(P().Wartet);
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVR\t00\t1"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVR\t00\t1"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVR\t00\t2"));
        QCOMPARE(u->makros(), (QStringList{QStringLiteral("0\tQ_NivorellRd\t1"), QStringLiteral("0\tQ_NivorellRd\t2")}));
        // Queued while a command waits: the heartbeat stays off.
        QVERIFY(!u->engine->TimerHerz->isActive());
        u->service()->MakroHinzufuegen(QStringLiteral("0\tq_nivorellrd\t1"));
        QCOMPARE(u->makros().size(), 3);
    }

    // A request belongs to the window that asked. Equal requests of one window are queued
    // once, of two windows twice; a window's withdrawal or abort takes out its own only.
    void gleicheAnfrageZweierFenster_data()
    {
        QTest::addColumn<int>("zweiter");     // who asks second: 0 nobody, 1 the first window, 2 another
        QTest::addColumn<QString>("topic");   // how the first window ends its request
        QTest::addColumn<int>("danach");      // lines left
        QTest::newRow("one window twice, withdrawn") << 1 << TopicZurueckziehen << 0;
        QTest::newRow("two windows, one withdraws") << 2 << TopicZurueckziehen << 1;
        QTest::newRow("two windows, one aborts") << 2 << TopicAbbrechen << 1;
        QTest::newRow("a window and nobody, the window withdraws") << 0 << TopicZurueckziehen << 1;
    }
    void gleicheAnfrageZweierFenster()
    {
        QFETCH(int, zweiter);
        QFETCH(QString, topic);
        QFETCH(int, danach);
        QObject a, b;
        QObject *besitzer[] = {nullptr, &a, &b};
        const QString text = QStringLiteral("GPR\t00\t5");
        const QString zeile = QStringLiteral("0\tQ_GaerProgRd\t5");
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), text, &a);
        u->engine->Kommando(QStringLiteral("BEFEHL"), text, besitzer[zweiter]);
        QCOMPARE(u->makros(), zweiter == 1 ? QStringList{zeile} : (QStringList{zeile, zeile}));
        // Another window's end, or nobody's, leaves the first window's request alone.
        u->engine->Kommando(topic, text, zweiter == 2 ? nullptr : &b);
        QCOMPARE(u->makros().size(), zweiter == 1 ? 1 : 2);
        QVERIFY(u->fehler.isEmpty());

        u->engine->Kommando(topic, text, &a);
        QCOMPARE(u->makros(), QStringList(danach, zeile));
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(topic == QLatin1String(TopicAbbrechen)
                                          ? QStringLiteral("GPR: Anfrage abgebrochen, aus der Warteschlange genommen")
                                          : QStringLiteral("GPR: Anfrage zurückgezogen, aus der Warteschlange genommen")));
        // What is left runs as the window that asked it.
        QSignalSpy ergebnisse(u->engine.get(), &QuorvelEngine::ErgebnisVerteilen);
        u->engine->TimeOut2Timer();
        u->engine->TimeOut2Timer();
        u->engine->TimeOut2Timer();
        u->engine->TimerHerzTimer();
        if (danach == 0) {
            QVERIFY(!P().Wartet);
            return;
        }
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_GaerProgRd));
        for (int i = 0; i < 3; ++i)
            u->engine->TimeOut2Timer();
        QCOMPARE(ergebnisse.size(), 2);
        QCOMPARE(ergebnisse.at(1).at(1).toString(), QStringLiteral("QORGAERPROG"));
        QCOMPARE(ergebnisse.at(1).at(3).value<QObject *>(), besitzer[zweiter]);
    }

    // The running request of one window: only its own withdrawal or abort ends it, at its
    // next reply or time-out, without telling it again; "DoCancelRecord" ends it whoever asked,
    // and tells the window that asked. Another window's end of the same text changes nothing.
    // The same while the request waits on the read that finds out whether the line echoes.
    void laufendeAnfrageBeenden_data()
    {
        QTest::addColumn<bool>("probe");      // the line's echo is not known yet
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("eigenes");    // the window that asked ends it (else another)
        QTest::addColumn<QString>("zeile");   // the line in the error list; empty: the try fails as usual
        QTest::addColumn<bool>("gemeldet");   // BefehlAbgebrochen names the window
        const QString zurueck = QStringLiteral("GPR: Anfrage zurückgezogen, Übertragung abgebrochen");
        for (bool probe : {false, true}) {
            const QString vor = probe ? QStringLiteral("echo unknown, ") : QString();
            QTest::newRow(qPrintable(vor + QStringLiteral("withdrawn by its window")))
                << probe << TopicZurueckziehen << true << zurueck << false;
            QTest::newRow(qPrintable(vor + QStringLiteral("aborted by its window")))
                << probe << TopicAbbrechen << true << "Benutzerabbruch!" << false;
            QTest::newRow(qPrintable(vor + QStringLiteral("withdrawn by another window")))
                << probe << TopicZurueckziehen << false << QString() << false;
            QTest::newRow(qPrintable(vor + QStringLiteral("aborted by another window")))
                << probe << TopicAbbrechen << false << QString() << false;
            QTest::newRow(qPrintable(vor + QStringLiteral("DoCancelRecord")))
                << probe << "BEFEHL" << false << "Benutzerabbruch!" << true;
        }
    }
    void laufendeAnfrageBeenden()
    {
        QFETCH(bool, probe);
        QFETCH(QString, topic);
        QFETCH(bool, eigenes);
        QFETCH(QString, zeile);
        QFETCH(bool, gemeldet);
        QObject a, b;
        if (probe)
            u->engine->EchoVergessen();
        const QString text = QStringLiteral("GPR\t00\t5");
        u->engine->Kommando(QStringLiteral("BEFEHL"), text, &a);
        u->engine->TimerHerzTimer();
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_GaerProgRd));
        // Unknown echo: the status read goes first, before the program number is written.
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(u->port.frames.last().mid(6, 6), probe ? QByteArray("101700") : QByteArray("110300"));
        QSignalSpy abgebrochen(u->engine.get(), &QuorvelEngine::BefehlAbgebrochen);
        if (topic == QLatin1String("BEFEHL"))
            u->engine->Kommando(topic, QStringLiteral("RSCancel\t00\t"), &b);
        else
            u->engine->Kommando(topic, text, eigenes ? &a : &b);
        QVERIFY(P().Wartet);
        u->engine->TimeOut2Timer();
        QCOMPARE(u->fehler.size(), 1);
        if (zeile.isEmpty()) {
            QVERIFY(u->fehler[0].endsWith(QStringLiteral("0\tQ_GaerProgRd\t5:TIMEOUT")));
            QVERIFY(P().Wartet);
            QCOMPARE(abgebrochen.size(), 0);
            return;
        }
        QVERIFY2(u->fehler[0].endsWith(QStringLiteral("__") + zeile), qPrintable(u->fehler[0]));
        QVERIFY(!P().Wartet);
        QCOMPARE(abgebrochen.size(), 1);
        QCOMPARE(abgebrochen.first().at(0).toString(), QStringLiteral("GPR"));
        QCOMPARE(abgebrochen.first().at(1).value<QObject *>(), gemeldet ? &a : nullptr);
    }

    void langeZeileGekuerzt()
    {
        u->service()->MakroHinzufuegen(QString(40000, QLatin1Char('x')));
        QCOMPARE(u->makros().at(0).size(), 32766);
    }

    void abbruchZeileNachAbbruch()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
        QVERIFY(P().Abbruch);
        QCOMPARE(u->makros(), QStringList{QStringLiteral("0\tQ_RSCancel\t")});
        // The running read fails: the abort ends it.
        u->engine->TimeOut2Timer();
        QVERIFY(!P().Abbruch);
        QVERIFY(!P().Wartet);
        QCOMPARE(u->fehlerMit(QStringLiteral("Benutzerabbruch!")), 1);
        // Taking the abort line starts nothing and leaves the flag clear.
        u->engine->TimerHerzTimer();
        QVERIFY(!P().Abbruch);
        QVERIFY(u->makros().isEmpty());
        QCOMPARE(u->port.frames.size(), 1);
        QVERIFY(!P().Wartet);
        QCOMPARE(P().AktuellerBefehl->Zeile, QStringLiteral("0\tQ_RSCancel\t"));
    }

    void beendenFuehrtNichtsAus()
    {
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        P().Beenden = true;
        u->engine->TimerHerzTimer();
        QCOMPARE(u->schliessen, 1);
        u->engine->StatusTimerTimer();
        QCOMPARE(u->schliessen, 2);
        u->engine->NaechsterBefehl();   // even a direct take starts nothing
        QVERIFY(u->port.frames.isEmpty());
        QVERIFY(!P().Wartet);
        u->engine->TimeOut1Timer();
        u->engine->TimeOut2Timer();
        QVERIFY(u->fehler.isEmpty());
    }

    void einBefehlNachDemAnderen()
    {
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("FWR\t00\t"));
        u->engine->TimerHerzTimer();
        QCOMPARE(u->port.frames.size(), 1);
        QVERIFY(!u->engine->TimerHerz->isActive());
        u->engine->TimerHerzTimer();
        u->engine->StatusTimerTimer();
        QVERIFY(!u->engine->TimerHerz->isActive());
        u->engine->TimerHerzTimer();
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(u->makros().size(), 1);
        antworten();
        QVERIFY(!P().Wartet);
        QVERIFY(u->engine->TimerHerz->isActive());
        QCOMPARE(u->objekt(Q_WochPrgRd)->Versuche, quint8(0));
        u->engine->TimerHerzTimer();
        QCOMPARE(u->port.frames.size(), 2);
        QCOMPARE(u->port.frames[1].mid(8, 4), QByteArray("0B11"));
        QVERIFY(u->makros().isEmpty());
    }

    void statusPollZeile()
    {
        u->service()->MakroHinzufuegen(QStringLiteral("0\tQ_Status"));
        u->engine->TimerHerzTimer();
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(u->objekt(Q_Status)->Daten, QString());
        QCOMPARE(u->objekt(Q_Status)->Zeile, QStringLiteral("0\tQ_Status"));
    }

    void datenMitEndTab_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("daten");
        QTest::newRow("trailing tab dropped") << "0\tQ_WochPrgWr\tabc\t" << "abc";
        QTest::newRow("inner tab kept") << "0\tQ_WochPrgWr\ta\tb\t" << "a\tb\t";
        QTest::newRow("no data") << "0\tq_wochprgwr" << "";
    }
    void datenMitEndTab()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, daten);
        u->service()->MakroHinzufuegen(zeile);
        u->engine->NaechsterBefehl();
        QCOMPARE(u->objekt(Q_WochPrgWr)->Daten, daten);
        QVERIFY(P().Wartet);
    }

    void unbekannteZeileStartetNichts_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown name") << "0\tQ_Gibtsnicht\tx";
        QTest::newRow("two tabs") << "\t\t";
    }
    void unbekannteZeileStartetNichts()
    {
        QFETCH(QString, zeile);
        u->service()->MakroHinzufuegen(zeile);
        u->engine->TimerHerzTimer();
        QVERIFY(u->makros().isEmpty());
        QVERIFY(u->port.frames.isEmpty());
        QVERIFY(!P().Wartet);
        QVERIFY(!u->engine->TimerHerz->isActive());
        // The status timer switches the heartbeat on again.
        u->engine->StatusTimerTimer();
        QVERIFY(u->engine->TimerHerz->isActive());
    }

    void warteZustand()
    {
        QuorvelEngine *e = u->engine.get();
        P().AktuellerBefehl = u->objekt(Q_GaerProgRd);
        P().AktuellerBefehl->Versuche = 2;
        e->SetWarteZustand(0, false, true);
        QVERIFY(P().Wartet);
        QVERIFY(!e->TimeOut1->isActive());   // a zero interval arms no time-out
        e->SetWarteZustand(700, false, true);
        QVERIFY(e->TimeOut1->isActive());
        QCOMPARE(e->TimeOut1->interval(), 700);
        e->SetWarteZustand(0, false, false);
        QVERIFY(!P().Wartet);
        QVERIFY(!e->TimeOut1->isActive());
        QVERIFY(e->TimerHerz->isActive());
        QCOMPARE(P().AktuellerBefehl->Versuche, quint8(2));
        e->SetWarteZustand(0, true, false);
        QCOMPARE(P().AktuellerBefehl->Versuche, quint8(0));
    }

    void befehlsTimeoutSchreibtNur()
    {
        u->anfordern(QStringLiteral("FWR\t00\t"));
        u->engine->TimeOut1Timer();
        QCOMPARE(u->fehler, QStringList{QStringLiteral("TIMEOUT")});
        QVERIFY(P().Wartet);
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(u->objekt(Q_FirmWare)->Versuche, quint8(0));
        QVERIFY(!u->engine->TimeOut1->isActive());
    }

    void timerNamen()
    {
        for (const char *name : {"TimerHerz", "StatusTimer", "TimeOut1", "TimeOut2", "ComWaitTimer"}) {
            auto *t = u->engine->findChild<QTimer *>(QString::fromLatin1(name));
            QVERIFY2(t, name);
            QVERIFY(!t->isActive());
        }
        QCOMPARE(u->engine->TimerHerz->interval(), 50);
        QCOMPARE(u->engine->StatusTimer->interval(), 1000);
    }

    // With the real timers: queued requests run one after the other.
    void herzschlagMitTimern()
    {
        u->engine->Starten();
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVR\t00\t2"));
        QVERIFY(QTest::qWaitFor([&] { return u->port.frames.size() == 1; }, 5000));
        QTest::qWait(150);
        QCOMPARE(u->port.frames.size(), 1);
        antworten();
        QVERIFY(QTest::qWaitFor([&] { return u->port.frames.size() == 2; }, 5000));
        QCOMPARE(u->port.frames[1].mid(6, 10), QByteArray("1116000002"));
    }

    // A port that stays busy: the failed write is tried again after half a second at most;
    // a port that is ready at once, at once.
    void schreibWiederholungWartetAufDenPort_data()
    {
        QTest::addColumn<bool>("bereit");
        QTest::newRow("port busy") << false;
        QTest::newRow("port ready") << true;
    }
    void schreibWiederholungWartetAufDenPort()
    {
        QFETCH(bool, bereit);
        u->port.pendingOk = bereit;
        u->port.schreibFehler = 1;
        u->anfordern(QStringLiteral("WPR\t00\t"));
        QVERIFY(u->port.frames.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(u->port.frames.size(), 1, 5000);
        QVERIFY(!u->engine->ComWaitTimer->isActive());
        QVERIFY(u->engine->TimeOut2->isActive());
    }
};

QTEST_GUILESS_MAIN(TestKommando)
#include "tst_kommando.moc"
