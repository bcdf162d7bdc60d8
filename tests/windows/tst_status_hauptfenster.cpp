// The status reply in both windows, the poll's main-window gate and the clock result, with the
// real main window on a pseudo-terminal to the controller simulator.

#include "controller/ComPort.h"
#include "controller/uQuorvelAntworten.h"
#include "controller/uQuorvelEngine.h"
#include "simulator/PtySimulator.h"
#include "simulator/QuorvelSimulator.h"
#include "status_satz.h"
#include "support/uOberflaeche.h"
#include "support/uProgramm.h"
#include "windows/uMiniQuorvel.h"
#include "windows/uQuorvel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Bit i of the result is set when checkbox i among the first 18 in haupt->Relais is checked; with
// boxes 0, 1 and 10 checked it gives 1 + 2 + 1024 = 0x403.
class TestStatusHauptfenster : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Programm> programm;
    std::unique_ptr<QuorvelSimulator> sim;
    std::unique_ptr<PtySimulator> pty;
    std::unique_ptr<TwMiniQuorvel> haupt;
    // The second and third arguments of each Ergebnis signal, in the order they were emitted; the
    // qint32 is dropped, and uhrzeitSetzen waits for the first entry.
    QList<QPair<QString, QString>> ergebnisse;

    TwQuorvel *dienst() const { return haupt->BefehlsFenster(); }
    QuorvelAntworten *antworten() const { return haupt->Engine()->Service()->Antworten(); }

    quint32 Relais() const
    {
        quint32 m = 0;
        for (int i = 0; i < 18; ++i)
            if (haupt->Relais[size_t(i)]->isChecked())
                m |= 1u << i;
        return m;
    }
    // Same bit layout as Relais(), but read from the service window's Ausgang boxes, so the two
    // displays can be compared with one integer equality.
    quint32 DienstAusgaenge() const
    {
        quint32 m = 0;
        for (int i = 0; i < 18; ++i)
            if (dienst()->Ausgang[size_t(i)]->isChecked())
                m |= 1u << i;
        return m;
    }

private slots:
    void initTestCase() { OberflaecheEinrichten(); }

    void init()
    {
        // The temporary directory comes first so that Programmverzeichnis and the pseudo-terminal
        // both live inside it and vanish with it.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        programm = std::make_unique<Programm>();
        P().Programmverzeichnis = dir->path() + QLatin1Char('/');
        sim = std::make_unique<QuorvelSimulator>(QStringLiteral("0600"));
        // The pseudo-terminal holds a raw pointer to the simulator, which is why cleanup resets
        // pty before sim.
        pty = std::make_unique<PtySimulator>(sim.get());
        QVERIFY2(pty->starten(dir->path(), 7), qPrintable(pty->fehler()));
        // The window is built after the pseudo-terminal is started on number 7, the same number
        // its port is then set to.
        haupt = std::make_unique<TwMiniQuorvel>();
        // A port stored in the user settings must not lead elsewhere.
        haupt->Port()->setComNumber(7);
        ergebnisse.clear();
        connect(haupt.get(), &TwMiniQuorvel::Ergebnis, this,
                [this](qint32, const QString &t, const QString &x) { ergebnisse << qMakePair(t, x); });
        QVERIFY(dienst());
        // No poll of its own in between: the tests hand the replies in themselves.
        dienst()->StatusTimer->stop();
        QVERIFY(haupt->DateEdit_E && haupt->AktBetr_E && haupt->AktUBetr_E && haupt->IstT_E);
        for (QCheckBox *cb : haupt->Relais)
            QVERIFY(cb);
    }
    void cleanup()
    {
        // Teardown runs in reverse order of init, so no object outlives what it was built on.
        haupt.reset();
        pty.reset();
        sim.reset();
        programm.reset();
        dir.reset();
    }

    void anzeigeHauptfenster_data()
    {
        // Each row's felder overrides fields of the StatusSatz default record; an empty list sends
        // that default unchanged.
        QTest::addColumn<QStringList>("felder");
        QTest::addColumn<QStringList>("soll");   // DateEdit, AnzStoer, AktBetr, AktUBetr, ProgNr, IstT, SollT, IstF, SollF, DrehVerd, PrgEdit
        QTest::newRow("Beispiel") << QStringList{}
            << QStringList{"09.12.2026_14:30, Sommer", "0002", "3:GV-Dauerbetrieb", "4:Gären", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        // Nivorell mode (8) changes both the mode text and the program name shown in the service
        // window, from GärPrg_5 to Nivorell_3.
        QTest::newRow("Nivorell") << QStringList{"AKTBET=0008", "BPRNR=0003"}
            << QStringList{"09.12.2026_14:30, Sommer", "0002", "8:Nivorell", "4:Gären", "3", "20", "22", "70", "80", "0123", "Nivorell_3"};
        QTest::newRow("Winter") << QStringList{"SOMMER=0000"}
            << QStringList{"09.12.2026_14:30, Winter", "0002", "3:GV-Dauerbetrieb", "4:Gären", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        // SOMMER=FFFF drops the season suffix entirely, while SOMMER=0000 turns it into Winter.
        QTest::newRow("Sommer FFFF") << QStringList{"SOMMER=FFFF"}
            << QStringList{"09.12.2026_14:30", "0002", "3:GV-Dauerbetrieb", "4:Gären", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        // Text that is no hex number in the mode or phase field shows as "-1:Error"; a number
        // outside the known range keeps its value, as in "9:Error", while phase 7 is still named.
        QTest::newRow("Modus und Phase keine Zahl") << QStringList{"AKTBET=00G0", "AKTUBE=    "}
            << QStringList{"09.12.2026_14:30, Sommer", "0002", "-1:Error", "-1:Error", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        QTest::newRow("Modus ausserhalb") << QStringList{"AKTBET=0009", "AKTUBE=0007"}
            << QStringList{"09.12.2026_14:30, Sommer", "0002", "9:Error", "7:Nivorell", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        // An unusable or two-digit weekday leaves the date text exactly as in the default row.
        QTest::newRow("Wochentag keine Zahl") << QStringList{"TAG=FFFF"}
            << QStringList{"09.12.2026_14:30, Sommer", "0002", "3:GV-Dauerbetrieb", "4:Gären", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        QTest::newRow("Wochentag zweistellig") << QStringList{"TAG=0012"}
            << QStringList{"09.12.2026_14:30, Sommer", "0002", "3:GV-Dauerbetrieb", "4:Gären", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
    }
    void anzeigeHauptfenster()
    {
        QFETCH(QStringList, felder);
        QFETCH(QStringList, soll);
        // StatusAnzeigen is off by default, so only the main window is expected to take over the
        // reply.
        QVERIFY(!dienst()->StatusAnzeigen->isChecked());
        QVERIFY(antworten()->StatusAntwort(StatusSatz(felder)));
        const QStringList ist{haupt->DateEdit_E->text(), haupt->AnzStoer_E->text(), haupt->AktBetr_E->text(),
                              haupt->AktUBetr_E->text(), haupt->ProgNr_E->text(),   haupt->IstT_E->text(),
                              haupt->SollT_E->text(),    haupt->IstF_E->text(),     haupt->SollF_E->text(),
                              haupt->DrehVerd_E->text(), dienst()->PrgEdit->text()};
        QCOMPARE(ist, soll);
        // Störung, Licht and Kompressor B.
        QCOMPARE(Relais(), (1u << 0) | (1u << 1) | (1u << 10));
        // The service window's own display stays as it was while StatusAnzeigen is off.
        QCOMPARE(DienstAusgaenge(), 0u);
        // The service window still shows its widget placeholder texts, which proves nothing was
        // written to it.
        QCOMPARE(dienst()->DateEdit_E->text(), QStringLiteral("DateEdit"));
        QCOMPARE(dienst()->AktBetr_E->text(), QStringLiteral("AktBetr_E"));
    }

    void beideFensterMitStatusAnzeigen()
    {
        // With StatusAnzeigen on, the service window shows raw values such as "0003", while the
        // main window shows the interpreted text from the same record.
        dienst()->StatusAnzeigen->setChecked(true);
        QVERIFY(antworten()->StatusAntwort(StatusSatz()));
        QCOMPARE(dienst()->DateEdit_E->text(), QStringLiteral("3_09.12.2026_14:30_1"));
        QCOMPARE(haupt->DateEdit_E->text(), QStringLiteral("09.12.2026_14:30, Sommer"));
        QCOMPARE(dienst()->AktBetr_E->text(), QStringLiteral("0003"));
        QCOMPARE(haupt->AktBetr_E->text(), QStringLiteral("3:GV-Dauerbetrieb"));
        QCOMPARE(DienstAusgaenge(), Relais());
    }

    // A field the status leaves as it is keeps what the user did in it: its selection stays.
    void unveraendertesFeldBleibt()
    {
        // The first reply puts "20" into IstT_E before the user selects it.
        QVERIFY(antworten()->StatusAntwort(StatusSatz()));
        haupt->show();
        haupt->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(haupt.get()));
        QLineEdit *e = haupt->IstT_E;
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(e->selectedText(), QStringLiteral("20"));

        // Only the fault count changes, so IstT_E receives the same text and its selection must
        // survive.
        QVERIFY(antworten()->StatusAntwort(StatusSatz({"ANZSTO=0003"})));
        QCOMPARE(haupt->AnzStoer_E->text(), QStringLiteral("0003"));
        QCOMPARE(e->selectedText(), QStringLiteral("20"));

        // A new temperature changes the text to "24", and replacing the text clears the selection.
        QVERIFY(antworten()->StatusAntwort(StatusSatz({"TEMP=0208"})));
        QCOMPARE(e->text(), QStringLiteral("24"));
        QVERIFY(!e->hasSelectedText());
    }

    void relaisWorte()
    {
        // An all-set RELGRU with an empty RELZUS lights exactly the low ten boxes, bits 0 to 9.
        QVERIFY(antworten()->StatusAntwort(StatusSatz({"RELGRU=FFFF", "RELZUS=0000"})));
        QCOMPARE(Relais(), 0x3FFu);
        // When RELGRU is no number, the boxes keep their previous state even though RELZUS has
        // bits set, and the service window's Ausgaenge box turns red; the rest of the record still
        // updates IstT_E.
        QVERIFY(antworten()->StatusAntwort(StatusSatz({"RELGRU=00G0", "RELZUS=00FF"})));
        QCOMPARE(Relais(), 0x3FFu);
        QCOMPARE(dienst()->Ausgaenge->palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(haupt->IstT_E->text(), QStringLiteral("20"));
        // RELZUS 00FF now lands on bits 10 to 17 (0x3FC00), and a valid RELGRU takes the red
        // background away.
        QVERIFY(antworten()->StatusAntwort(StatusSatz({"RELGRU=0000", "RELZUS=00FF"})));
        QCOMPARE(Relais(), 0x3FC00u);
        QVERIFY(dienst()->Ausgaenge->palette().color(QPalette::Window) != QColor(Qt::red));
    }

    void pollNurMitAlleStatusPollen()
    {
        QVERIFY(haupt->AlleStatusPollen);
        QVERIFY(haupt->AlleStatusPollen->isChecked());
        QStringList zeilen;
        for (int i = 0; i < 201; ++i)
            zeilen << QStringLiteral("0\tQ_NivorellRd\t%1").arg(i);
        QuorvelService *service = haupt->Engine()->Service();
        // The heartbeat is stopped so the engine cannot work off the queued macros while the test
        // inspects them.
        haupt->Engine()->TimerHerz->stop();
        service->MakrosSetzen(zeilen);
        haupt->AlleStatusPollen->setChecked(false);
        // With AlleStatusPollen off, a poll must leave the 201-line queue exactly as it was.
        dienst()->StatusTimerTimer();
        QCOMPARE(service->MakrosListe(), zeilen);
        haupt->AlleStatusPollen->setChecked(true);
        dienst()->StatusTimerTimer();
        // With it on, the queue comes back with 26 entries ending in a status query.
        QCOMPARE(service->MakrosListe().size(), 26);
        QCOMPARE(service->Makros()->rowCount(), 26);
        QCOMPARE(service->MakrosListe().last(), QStringLiteral("0\tQ_Status"));
        // The queue is emptied so no leftover macros run after the test.
        service->MakrosSetzen({});
    }

    // The clock write goes on after the firmware read and reports to the main window's router.
    void uhrzeitSetzen()
    {
        haupt->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("DTW\t00\t1"));
        // A wait of up to 20 s for the first result from the simulator round trip.
        QVERIFY(QTest::qWaitFor([&] { return !ergebnisse.isEmpty(); }, 20000));
        QCOMPARE(ergebnisse.first(), qMakePair(QStringLiteral("QUORVELTIME"), QStringLiteral("SendACK")));
        // Six frames, including the firmware read, reach the simulator before the ACK, and the
        // summer-time register is written as "0001".
        QCOMPARE(sim->empfangeneFrames().size(), 6);
        QCOMPARE(sim->uhrRegister(QuorvelSimulator::RegSommer352), QByteArray("0001"));
        QCOMPARE(dienst()->FirmWareEdit->text(), QStringLiteral("V352"));
        QVERIFY(P().FirmwareGelesenAb352);
        QCOMPARE(haupt->Engine()->Service()->QorMeldung().last(),
                 QStringLiteral("Uhrzeit und Datum erfolgreich übertragen"));
    }
};

QTEST_MAIN(TestStatusHauptfenster)
#include "tst_status_hauptfenster.moc"
