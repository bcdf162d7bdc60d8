// The service window's status poll, and the status, fault, firmware and clock replies as the
// service side decodes them and the service window shows them, on an engine that talks to the
// in-process controller simulator (no main window).

#include "testtexte.h"
#include "servicefenster_umgebung.h"
#include "status_satz.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Splits the memo text into lines. An empty memo gives an empty list rather than the one empty
// string that split would return, so a test can compare an empty memo with an empty list.
QStringList MemoZeilen(const QPlainTextEdit *m)
{
    const QString t = m->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

} // namespace

// Each test gets a fresh ServiceUmgebung from init, and cleanup drops it, so the window, the
// service, the answers and the simulator carry no state from one case into the next. f() and a()
// are shortcuts to the service window and the answer decoder of that environment.
class TestStatus : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceUmgebung> u;

    TwQuorvel *f() const { return u->fenster.get(); }
    QuorvelAntworten *a() const { return u->antworten(); }

    // Output boxes of the service window as a bit mask (bit i = CheckBox i ticked).
    quint32 Ausgaenge() const
    {
        // Bit i holds box i. The 18 boxes fill bits 0 to 17, so the largest mask is 0x3FFFF.
        quint32 m = 0;
        for (int i = 0; i < 18; ++i)
            if (f()->Ausgang[size_t(i)]->isChecked())
                m |= 1u << i;
        return m;
    }
    // A red background is what the window shows after a relay word that is not hex. "Normal" means
    // the group's window colour equals the application palette's button colour.
    bool AusgaengeRot() const { return f()->Ausgaenge->palette().color(QPalette::Window) == QColor(Qt::red); }
    bool AusgaengeNormal() const
    {
        return f()->Ausgaenge->palette().color(QPalette::Window) == QApplication::palette().color(QPalette::Button);
    }

    QStringList StoerZeilen() const
    {
        // Each queued fault read is a line "0\tQ_Stoer\t<slot>". mid(10) cuts off that
        // 10-character prefix and leaves the slot, so "0\tQ_Stoer\t3" gives "3".
        QStringList z;
        for (const QString &m : u->makros())
            if (m.startsWith(QLatin1String("0\tQ_Stoer\t")))
                z << m.mid(10);
        return z;
    }
    // Empties the macro queue, so the reads of a second check can be told apart from those of the
    // first.
    void QueueLeeren() { u->service()->MakrosSetzen({}); }

    // A fault check at the given minute after a fixed start.
    void PruefenUm(const QString &anzahl, int minute)
    {
        // The start is fixed so minute offsets are exact: minute 21 is 08:21 on the same day.
        // Jetzt is replaced so the check sees this time and not the wall clock.
        const QDateTime t = QDateTime(QDate(2026, 12, 9), QTime(8, 0)).addSecs(60 * minute);
        a()->Jetzt = [t] { return t; };
        a()->StoerungenPruefen(anzahl);
    }

private slots:
    void init()
    {
        u = std::make_unique<ServiceUmgebung>();
        // Stopped so that ticks come only from explicit StatusTimerTimer calls in the tests.
        f()->StatusTimer->stop();
    }
    void cleanup() { u.reset(); }

    // ---- status poll ----------------------------------------------------------------

    void pollZeitgeber()
    {
        // Rebuilt because init stopped the timer. This checks the state right after construction:
        // the timer is running at 2000 ms and can be found by its object name.
        u.reset();
        u = std::make_unique<ServiceUmgebung>();
        QVERIFY(f()->StatusTimer->isActive());
        QCOMPARE(f()->StatusTimer->interval(), 2000);
        QCOMPARE(f()->StatusTimer, f()->findChild<QTimer *>(QStringLiteral("StatusTimer")));

        // A gated tick changes nothing, the timer keeps its first interval.
        f()->StatusPollen->setChecked(false);
        // With StatusPollen unticked the tick is gated: it queues nothing and leaves the interval
        // alone.
        f()->StatusTimerTimer();
        QVERIFY(f()->StatusTimer->isActive());
        QCOMPARE(f()->StatusTimer->interval(), 2000);
        QVERIFY(u->makros().isEmpty());

        f()->StatusPollen->setChecked(true);
        f()->StatusTimerTimer();
        QVERIFY(f()->StatusTimer->isActive());
        // The first tick that polls shortens the interval from 2000 to 1000 ms.
        QCOMPARE(f()->StatusTimer->interval(), 1000);
        QCOMPARE(u->makros(), QStringList{QStringLiteral("0\tQ_Status")});

        // At most one status line waits.
        f()->StatusTimerTimer();
        // A second tick adds no further "0\tQ_Status" while one is still queued.
        QCOMPARE(u->makros(), QStringList{QStringLiteral("0\tQ_Status")});
    }

    void pollBeiProgrammende()
    {
        f()->show();
        f()->StatusTimer->start();
        // With the program ending, a tick hides the window and stops the timer instead of queuing
        // a poll.
        P().Beenden = true;
        f()->StatusTimerTimer();
        QVERIFY(!f()->isVisible());
        QVERIFY(!f()->StatusTimer->isActive());
        QVERIFY(u->makros().isEmpty());
    }

    void pollKuerztQueue_data()
    {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<bool>("pollen");
        QTest::addColumn<int>("behalten");
        QTest::addColumn<bool>("statuszeile");
        // More than 200 queued lines are cut to the first 25 before the status line is appended.
        // Exactly 200 are kept whole, an empty queue just gets the status line, and with polling
        // off nothing is cut or added.
        QTest::newRow("201 Zeilen") << 201 << true << 25 << true;
        QTest::newRow("250 Zeilen") << 250 << true << 25 << true;
        QTest::newRow("200 Zeilen") << 200 << true << 200 << true;
        QTest::newRow("leer") << 0 << true << 0 << true;
        QTest::newRow("201 ohne StatusPollen") << 201 << false << 201 << false;
    }
    void pollKuerztQueue()
    {
        QFETCH(int, vorher);
        QFETCH(bool, pollen);
        QFETCH(int, behalten);
        QFETCH(bool, statuszeile);
        QStringList zeilen;
        for (int i = 0; i < vorher; ++i)
            zeilen << QStringLiteral("0\tQ_NivorellRd\t%1").arg(i);
        u->service()->MakrosSetzen(zeilen);
        f()->StatusPollen->setChecked(pollen);
        f()->StatusTimerTimer();
        // The expected queue is the first `behalten` lines, followed by the status line when one
        // is added.
        QStringList soll = zeilen.mid(0, behalten);
        if (statuszeile)
            soll << QStringLiteral("0\tQ_Status");
        QCOMPARE(u->makros(), soll);
    }

    // The poll's line runs as a status request in the engine.
    void pollLaeuftAlsStatusAnfrage()
    {
        // The engine takes the queued status line and sends it to the simulator. The test waits
        // until the reply's date text shows.
        f()->StatusAnzeigen->setChecked(true);
        f()->StatusTimerTimer();
        u->engine->Starten();
        QVERIFY(QTest::qWaitFor([&] { return f()->DateEdit_E->text() == QLatin1String("3_09.12.2026_14:30_0"); }, 5000));
        QCOMPARE(f()->PrgEdit->text(), QStringLiteral("GärPrg_1"));
        // The expected frame body. The frame actually sent is this body, then its checksum text,
        // then a carriage return, all as Latin-1 bytes.
        const QString frame = QStringLiteral("0600581017000000");
        QCOMPARE(u->sim->empfangeneFrames().first(), (frame + PruefsummeText(frame) + QLatin1Char('\r')).toLatin1());
    }

    // ---- status reply ---------------------------------------------------------------

    void statusImDienstfenster_data()
    {
        QTest::addColumn<QStringList>("felder");
        QTest::addColumn<QStringList>("soll");   // DateEdit, AnzStoer, AktBetr, AktUBetr, ProgNr, IstT, SollT, IstF, SollF, DrehVerd, PrgEdit
        // StatusSatz with no overrides gives the default record. DateEdit joins day, date, time
        // and summer flag with underscores, and the program name joins a prefix and the program
        // number.
        QTest::newRow("Beispiel") << QStringList{}
            << QStringList{"3_09.12.2026_14:30_1", "0002", "0003", "0004", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
        // AKTBET=0008 switches the program name prefix from GärPrg to Nivorell; the number stays
        // 5.
        QTest::newRow("Nivorell") << QStringList{"AKTBET=0008"}
            << QStringList{"3_09.12.2026_14:30_1", "0002", "0008", "0004", "5", "20", "22", "70", "80", "0123", "Nivorell_5"};
        // TEMP=FFFF is shown as the raw text "FFFF". BPRNR=FFFF is shown in decimal as 65535, both
        // in ProgNr and in the program name.
        QTest::newRow("Winter, Werte nicht programmiert") << QStringList{"SOMMER=0000", "TEMP=FFFF", "BPRNR=FFFF"}
            << QStringList{"3_09.12.2026_14:30_0", "0002", "0003", "0004", "65535", "FFFF", "22", "70", "80", "0123", "GärPrg_65535"};
        // A day or summer word that is not hex shows as -1 in DateEdit. A bad AKTBET is shown as
        // it came.
        QTest::newRow("Tag und Sommer keine Zahl") << QStringList{"TAG=00x3", "SOMMER=FFFF", "AKTBET=00G0"}
            << QStringList{"-1_09.12.2026_14:30_-1", "0002", "00G0", "0004", "5", "20", "22", "70", "80", "0123", "GärPrg_5"};
    }
    void statusImDienstfenster()
    {
        QFETCH(QStringList, felder);
        QFETCH(QStringList, soll);
        f()->StatusAnzeigen->setChecked(true);
        // The reply is accepted. The fields are then read back in the same order as the soll
        // column.
        QVERIFY(a()->StatusAntwort(StatusSatz(felder)));
        const QStringList ist{f()->DateEdit_E->text(), f()->AnzStoer_E->text(), f()->AktBetr_E->text(),
                              f()->AktUBetr_E->text(), f()->ProgNr_E->text(),   f()->IstT_E->text(),
                              f()->SollT_E->text(),    f()->IstF_E->text(),     f()->SollF_E->text(),
                              f()->DrehVerd_E->text(), f()->PrgEdit->text()};
        QCOMPARE(ist, soll);
        // The default record ticks boxes 0, 1 and 10, which is mask 0x403.
        QCOMPARE(Ausgaenge(), (1u << 0) | (1u << 1) | (1u << 10));
    }

    void statusAnzeigenAus()
    {
        // StatusAnzeigen starts unticked in a fresh environment.
        QVERIFY(!f()->StatusAnzeigen->isChecked());
        QVERIFY(a()->StatusAntwort(StatusSatz({"RELGRU=FFFF", "RELZUS=00FF"})));
        // With the display off, the edits keep their placeholder texts and no box gets ticked.
        QCOMPARE(f()->DateEdit_E->text(), QStringLiteral("DateEdit"));
        QCOMPARE(f()->IstT_E->text(), QStringLiteral("IstT"));
        QCOMPARE(f()->AnzStoer_E->text(), QStringLiteral("AnzStoer_E"));
        QCOMPARE(Ausgaenge(), 0u);
        // PrgEdit is still written while the display is off.
        QCOMPARE(f()->PrgEdit->text(), QStringLiteral("GärPrg_5"));
        // The fault check runs all the same; the memo stays untouched.
        QCOMPARE(StoerZeilen(), (QStringList{"1", "2"}));
        QVERIFY(MemoZeilen(f()->StoerMemo).isEmpty());
    }

    void statusFalscheLaenge_data()
    {
        QTest::addColumn<QString>("daten");
        // Only a record of exactly 64 characters is decoded. An empty record, 63 characters and 65
        // characters are all refused here.
        QTest::newRow("leer") << QString();
        QTest::newRow("63") << StatusSatz().left(63);
        QTest::newRow("65") << StatusSatz() + QLatin1Char('0');
    }
    void statusFalscheLaenge()
    {
        QFETCH(QString, daten);
        f()->StatusAnzeigen->setChecked(true);
        // StatusAntwort still returns true, but nothing is shown. PrgEdit, which a good record
        // fills, stays empty, and no fault read is queued.
        QVERIFY(a()->StatusAntwort(daten));
        QCOMPARE(f()->DateEdit_E->text(), QStringLiteral("DateEdit"));
        QCOMPARE(f()->PrgEdit->text(), QString());
        QVERIFY(u->makros().isEmpty());
    }

    void relais_data()
    {
        QTest::addColumn<QString>("grund");
        QTest::addColumn<QString>("zusatz");
        QTest::addColumn<bool>("rot");
        QTest::addColumn<quint32>("maske");
        // 0x2A5A5 is split across the two words. Its low ten bits, 0x1A5, go into RELGRU and the
        // rest, 0x2A5A5 >> 10 = 0xA9, into RELZUS. Each case's first reply sets this mask.
        const quint32 vorher = 0x2A5A5;   // left by the first reply of each case
        // RELGRU feeds boxes 0 to 9 from its low ten bits, and RELZUS feeds boxes 10 to 17 from
        // its low eight. Higher bits have no box, so FC00 and FF00 tick nothing.
        QTest::newRow("FFFF ticks 0 to 9") << "FFFF" << "0000" << false << 0x003FFu;
        QTest::newRow("second word 10 to 17") << "0000" << "00FF" << false << 0x3FC00u;
        QTest::newRow("unshown bits") << "FC00" << "FF00" << false << 0u;
        // 0x0200 is bit 9 of the first word, giving box 9. 0x0080 is bit 7 of the second word,
        // giving box 10 + 7 = 17.
        QTest::newRow("single bits") << "0200" << "0080" << false << ((1u << 9) | (1u << 17));
        // If either word is not hex, or is blank, the boxes keep the previous mask and the group
        // turns red.
        QTest::newRow("00G0 red, unchanged") << "00G0" << "0001" << true << vorher;
        QTest::newRow("second word bad") << "0001" << "00g1" << true << vorher;
        QTest::newRow("empty word") << "0001" << "    " << true << vorher;
    }
    void relais()
    {
        QFETCH(QString, grund);
        QFETCH(QString, zusatz);
        QFETCH(bool, rot);
        QFETCH(quint32, maske);
        f()->StatusAnzeigen->setChecked(true);
        // The first reply sets a known mask, so the test can see that a refused second reply
        // leaves it in place.
        QVERIFY(a()->StatusAntwort(StatusSatz({"RELGRU=" + Hex4(0x2A5A5 & 0x3FF), "RELZUS=" + Hex4(0x2A5A5 >> 10)})));
        QCOMPARE(Ausgaenge(), 0x2A5A5u);
        QVERIFY(!AusgaengeRot());
        QVERIFY(a()->StatusAntwort(StatusSatz({"RELGRU=" + grund, "RELZUS=" + zusatz})));
        QCOMPARE(Ausgaenge(), maske);
        QCOMPARE(AusgaengeRot(), rot);
        // The other fields are shown all the same.
        QCOMPARE(f()->IstT_E->text(), QStringLiteral("20"));
        QCOMPARE(AusgaengeNormal(), !rot);
        // A good record after a bad one turns the group from red back to its normal colour.
        if (rot) {
            QVERIFY(a()->StatusAntwort(StatusSatz()));
            QVERIFY(!AusgaengeRot());
            QVERIFY(AusgaengeNormal());
        }
    }

    // ---- fault check ----------------------------------------------------------------

    void stoerungenNeuLesen_data()
    {
        QTest::addColumn<QString>("erste");
        QTest::addColumn<QStringList>("ersteLesungen");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<QString>("zweite");
        QTest::addColumn<QStringList>("zweiteLesungen");
        const QStringList zwei{"1", "2"};
        // A second check with an unchanged count re-reads only when more than 20 minutes have
        // passed: 20 minutes gives no reads, 21 gives reads. Any change of count reads slots 1 to
        // count.
        QTest::newRow("same count after 5 min") << "0002" << zwei << 5 << "0002" << QStringList{};
        QTest::newRow("same count after 20 min") << "0002" << zwei << 20 << "0002" << QStringList{};
        QTest::newRow("same count after 21 min") << "0002" << zwei << 21 << "0002" << zwei;
        QTest::newRow("count rises") << "0002" << zwei << 1 << "0003" << QStringList{"1", "2", "3"};
        QTest::newRow("count falls") << "0003" << QStringList{"1", "2", "3"} << 1 << "0001" << QStringList{"1"};
        // A count of 0, a count that is not hex, or a count in lower-case hex queues no reads. A
        // count of 10 reads only 8 slots.
        QTest::newRow("count 0") << "0002" << zwei << 1 << "0000" << QStringList{};
        QTest::newRow("count no hex") << "0002" << zwei << 30 << "00G0" << QStringList{};
        QTest::newRow("count lower case") << "0002" << zwei << 30 << "000a" << QStringList{};
        QTest::newRow("ten faults, 8 reads") << "000A" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << 1
                                             << "000A" << QStringList{};
        // A first count that is not hex queues nothing. The next valid count then reads at once.
        QTest::newRow("first count no hex") << "zz" << QStringList{} << 1 << "0001" << QStringList{"1"};
    }
    void stoerungenNeuLesen()
    {
        QFETCH(QString, erste);
        QFETCH(QStringList, ersteLesungen);
        QFETCH(int, minuten);
        QFETCH(QString, zweite);
        QFETCH(QStringList, zweiteLesungen);
        // The first check at minute 0 sets the count and the time that the second check is
        // compared against.
        PruefenUm(erste, 0);
        QCOMPARE(StoerZeilen(), ersteLesungen);
        QueueLeeren();
        PruefenUm(zweite, minuten);
        QCOMPARE(StoerZeilen(), zweiteLesungen);
    }

    void stoerungenZaehlerUndSlots()
    {
        f()->StatusAnzeigen->setChecked(true);
        // All eight slots are filled beforehand, so the test can see which of them the check
        // clears.
        a()->Stoerung = {11, 12, 13, 14, 15, 16, 17, 18};
        // The memo gets a line "alt" to show that a change of count replaces it.
        f()->StoerMemoZeile(QStringLiteral("alt"));
        PruefenUm(QStringLiteral("0003"), 0);
        QCOMPARE(a()->StoerAnzahl, 3);
        // Slots beyond the count are zeroed, while slots within it keep their values until their
        // reads arrive.
        QCOMPARE(a()->Stoerung, (std::array<qint32, 8>{11, 12, 13, 0, 0, 0, 0, 0}));
        // With the display on, a changed count replaces the memo with the single line "Warte auf
        // neue".
        QCOMPARE(MemoZeilen(f()->StoerMemo), QStringList{QStringLiteral("Warte auf neue")});

        PruefenUm(QStringLiteral("0000"), 1);
        // A count of 0 zeroes every slot and empties the memo.
        QCOMPARE(a()->StoerAnzahl, 0);
        QCOMPARE(a()->Stoerung, (std::array<qint32, 8>{}));
        QVERIFY(MemoZeilen(f()->StoerMemo).isEmpty());

        // After a count of 0 the same count as before is read again at once.
        QueueLeeren();
        // The stored count is now 0, so 3 counts as a change and is read at once, only one minute
        // later.
        PruefenUm(QStringLiteral("0003"), 2);
        QCOMPARE(StoerZeilen(), (QStringList{"1", "2", "3"}));

        // A count above 8 is kept as it is.
        PruefenUm(QStringLiteral("0010"), 3);
        // StoerAnzahl keeps 16 (0x10), although only eight slots exist.
        QCOMPARE(a()->StoerAnzahl, 16);
    }

    void stoerungenMemoNurMitAnzeige()
    {
        // With the display off, the memo is neither replaced on a change of count nor emptied on a
        // count of 0.
        f()->StoerMemoZeile(QStringLiteral("alt"));
        PruefenUm(QStringLiteral("0002"), 0);
        PruefenUm(QStringLiteral("0000"), 1);
        QCOMPARE(MemoZeilen(f()->StoerMemo), QStringList{QStringLiteral("alt")});
    }

    // ---- fault reply ----------------------------------------------------------------

    void stoerAntwort_data()
    {
        QTest::addColumn<QString>("daten");
        QTest::addColumn<int>("blockNr");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<int>("code");
        // A reply of 4 characters is read as hex. A reply of 16 characters uses its last eight
        // digits, so FFFFFFFF00000012 gives 0x12.
        QTest::newRow("4 characters") << "0005" << 3 << true << 5;
        QTest::newRow("slot 8") << "0101" << 8 << true << 0x101;
        QTest::newRow("16 characters, last 8 digits") << "FFFFFFFF00000012" << 1 << true << 0x12;
        // Four characters that are not hex are still accepted and stored as -1. Replies of 8, 5 or
        // 0 characters are refused, and so is any BlockNr outside 1 to 8.
        QTest::newRow("4 characters no hex") << "00G1" << 2 << true << -1;
        QTest::newRow("8 characters") << "00000005" << 3 << false << 0;
        QTest::newRow("empty") << "" << 3 << false << 0;
        QTest::newRow("5 characters") << "00005" << 3 << false << 0;
        QTest::newRow("fault number 0") << "0005" << 0 << false << 0;
        QTest::newRow("fault number 9") << "0005" << 9 << false << 0;
        QTest::newRow("fault number -1") << "0005" << -1 << false << 0;
    }
    void stoerAntwort()
    {
        QFETCH(QString, daten);
        QFETCH(int, blockNr);
        QFETCH(bool, angenommen);
        QFETCH(int, code);
        f()->StatusAnzeigen->setChecked(true);
        // BlockNr picks the slot that the reply fills; slot index BlockNr - 1.
        P().BlockNr = blockNr;
        QCOMPARE(a()->StoerAntwort(daten), angenommen);
        std::array<qint32, 8> soll{};
        if (angenommen) {
            // The accepted code sits in slot BlockNr - 1, and its text is the memo's only line.
            soll[size_t(blockNr - 1)] = code;
            QCOMPARE(MemoZeilen(f()->StoerMemo), QStringList{StoerungText(code)});
        } else {
            QVERIFY(MemoZeilen(f()->StoerMemo).isEmpty());
        }
        QCOMPARE(a()->Stoerung, soll);
    }

    // Status with faults, the fault reads and their texts, through the engine.
    void stoerungenUeberSimulator()
    {
        // The simulator reports two faults, with code 0x12 in slot 1 and 0x05 in slot 2.
        u->sim->setStoercode(1, 0x12);
        u->sim->setStoercode(2, 0x05);
        f()->StatusAnzeigen->setChecked(true);
        f()->StatusTimerTimer();
        u->engine->Starten();
        // The test waits for the second slot, which is the last read the check queues for a count
        // of 2.
        QVERIFY(QTest::qWaitFor([&] { return a()->Stoerung[1] == 0x05; }, 10000));
        QCOMPARE(a()->Stoerung, (std::array<qint32, 8>{0x12, 0x05, 0, 0, 0, 0, 0, 0}));
        // The memo first gets "Warte auf neue", then one text per read, in read order.
        QCOMPARE(MemoZeilen(f()->StoerMemo),
                 (QStringList{QStringLiteral("Warte auf neue"), StoerungText(0x12), StoerungText(0x05)}));
        QCOMPARE(f()->AnzStoer_E->text(), QStringLiteral("0002"));

        // Unticking hides the display and keeps the lines; ticking lists the stored faults.
        f()->StatusAnzeigen->setChecked(false);
        // Unticking hides the output group but leaves all three memo lines in place.
        QVERIFY(!f()->Ausgaenge->isVisibleTo(f()));
        QCOMPARE(MemoZeilen(f()->StoerMemo).size(), 3);
        f()->StatusAnzeigen->setChecked(true);
        // Ticking rebuilds the memo from the stored slots, which drops the "Warte auf neue" line.
        QCOMPARE(MemoZeilen(f()->StoerMemo), (QStringList{StoerungText(0x12), StoerungText(0x05)}));
    }

    // ---- firmware -------------------------------------------------------------------

    void firmware_data()
    {
        QTest::addColumn<QString>("register1");
        QTest::addColumn<QString>("register2");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("ab352");
        // Each register's four hex digits give two characters of the text. FirmwareNr is taken
        // from the characters after the first, and a value of 352 or more sets
        // FirmwareGelesenAb352.
        QTest::newRow("V352") << "5633" << "3532" << "V352" << 352 << true;
        QTest::newRow("V351") << "5633" << "3531" << "V351" << 351 << false;
        QTest::newRow("V400") << "5634" << "3030" << "V400" << 400 << true;
        // Only the first four digits of a longer second register count.
        QTest::newRow("second longer, first 4 count") << "5633" << "353100000000" << "V351" << 351 << false;
        // A register that is not hex yields the characters 0 and 255. When the characters after
        // the first do not form a number, FirmwareNr ends up 352.
        QTest::newRow("second no hex") << "5633" << "00G0" << QStringLiteral("V3") + QChar(0) + QChar(255) << 352 << true;
        QTest::newRow("first no hex") << "zz33" << "3532" << QString(QChar(0)) + QChar(255) + "52" << 352 << true;
        QTest::newRow("digits not a number") << "5633" << "2E31" << "V3.1" << 352 << true;
        QTest::newRow("leading blank") << "5620" << "3531" << "V 51" << 51 << false;
    }
    void firmware()
    {
        QFETCH(QString, register1);
        QFETCH(QString, register2);
        QFETCH(QString, text);
        QFETCH(int, nummer);
        QFETCH(bool, ab352);
        // Set to the opposite of the expected result, so the read itself must change the flag.
        P().FirmwareGelesenAb352 = !ab352;
        QuorvelBefehl *cmd = u->service()->Objekt(Q_FirmWare);
        // Running Q_FirmWare starts the command at block 1.
        cmd->Ausfuehren(0, QString());
        QCOMPARE(P().BlockNr, 1);
        // The first register reply moves the command to block 2, and the command keeps waiting for
        // the second.
        QVERIFY(a()->FirmwareAntwort(register1));
        QCOMPARE(P().BlockNr, 2);
        QVERIFY(P().Wartet);
        QVERIFY(a()->FirmwareAntwort(register2));
        QCOMPARE(f()->FirmWareEdit->text(), text);
        QCOMPARE(a()->FirmwareNr, nummer);
        QCOMPARE(P().FirmwareGelesenAb352, ab352);
        // After the second reply FirmwareTeil is empty and Wartet is cleared, so the command has
        // finished.
        QVERIFY(a()->FirmwareTeil.isEmpty());
        QVERIFY(!P().Wartet);
    }

    void firmwareErstesRegisterFalsch_data()
    {
        QTest::addColumn<QString>("daten");
        // The first register must be exactly four characters long; 3, 16 and 0 characters are all
        // refused.
        QTest::newRow("3") << "563";
        QTest::newRow("16") << "5633000000000000";
        QTest::newRow("leer") << "";
    }
    void firmwareErstesRegisterFalsch()
    {
        QFETCH(QString, daten);
        P().BlockNr = 1;
        QVERIFY(!a()->FirmwareAntwort(daten));
        // A refusal writes the same error line to the service log and to the window's message
        // memo. FirmWareEdit keeps its placeholder text.
        QCOMPARE(u->service()->QorMeldung(), QStringList{QStringLiteral("Fehler bei Firmware lesen!")});
        QCOMPARE(MemoZeilen(f()->QorMeldung), QStringList{QStringLiteral("Fehler bei Firmware lesen!")});
        QVERIFY(a()->FirmwareTeil.isEmpty());
        QCOMPARE(f()->FirmWareEdit->text(), QStringLiteral("FirmWareEdit"));
    }

    void firmwareUeberSimulator()
    {
        u->sim->setFirmwareRegister(1, "5633");
        u->sim->setFirmwareRegister(2, "3531");
        // The FWR command goes through the engine: one frame per register, two in total, and no
        // result is published.
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("FWR\t00\t"));
        QVERIFY(QTest::qWaitFor([&] { return f()->FirmWareEdit->text() == QLatin1String("V351"); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !P().Wartet; }, 2000));
        QVERIFY(!P().FirmwareGelesenAb352);
        QCOMPARE(u->sim->empfangeneFrames().size(), 2);
        QVERIFY(u->ergebnisse.isEmpty());
    }

    // ---- clock write ----------------------------------------------------------------

    void uhrSchreiben_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("sommer");
        QTest::addColumn<QList<int>>("register_");
        QTest::addColumn<QString>("sommerwort");
        // The clock write first reads the firmware registers 0x0B11 and 0x0B12. It then writes
        // four clock registers whose addresses depend on the version read, and the last of these
        // carries the summer word.
        QTest::newRow("V352 summer") << false << "1" << QList<int>{0x0B11, 0x0B12, 0x0809, 0x080A, 0x080B, 0x080C} << "0001";
        QTest::newRow("V352 winter") << false << "0" << QList<int>{0x0B11, 0x0B12, 0x0809, 0x080A, 0x080B, 0x080C} << "0000";
        QTest::newRow("V351 summer") << true << "1" << QList<int>{0x0B11, 0x0B12, 0x0B01, 0x0B02, 0x0B03, 0x0B13} << "0001";
    }
    void uhrSchreiben()
    {
        QFETCH(bool, alt);
        QFETCH(QString, sommer);
        QFETCH(QList<int>, register_);
        QFETCH(QString, sommerwort);
        u->sim->setAlteFirmware(alt);
        P().FirmwareGelesenAb352 = alt;   // the read decides, not what was known before
        // DTW's argument selects the season: "1" writes the summer word 0001 and "0" writes the
        // winter word 0000.
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("DTW\t00\t") + sommer);
        QVERIFY(QTest::qWaitFor([&] { return !u->ergebnisse.isEmpty(); }, 10000));
        QCOMPARE(u->ergebnisse.size(), 1);
        // Exactly one result comes back, on topic QUORVELTIME with the text SendACK.
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QUORVELTIME"));
        QCOMPARE(u->ergebnisse[0].text, QStringLiteral("SendACK"));
        QCOMPARE(u->service()->QorMeldung().last(), QStringLiteral("Uhrzeit und Datum erfolgreich übertragen"));
        // The firmware read has overwritten the deliberately wrong preset.
        QCOMPARE(P().FirmwareGelesenAb352, !alt);
        QCOMPARE(f()->FirmWareEdit->text(), alt ? QStringLiteral("V351") : QStringLiteral("V352"));
        QVERIFY(!P().Wartet);
        // Neither the waiting flag nor UhrNachFirmware is left set once the command ends.
        QVERIFY(!P().UhrNachFirmware);

        const QList<QByteArray> frames = u->sim->empfangeneFrames();
        QCOMPARE(frames.size(), register_.size());
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(frames[i].mid(8, 4), Hex4(register_[i]).toLatin1());
        QCOMPARE(frames.last().mid(12, 4), sommerwort.toLatin1());
        // The simulator has stored the summer word in the last register written.
        QCOMPARE(u->sim->uhrRegister(register_.last()), sommerwort.toLatin1());
        QVERIFY(u->fehler.isEmpty());
    }

    void uhrBlockAntwort_data()
    {
        QTest::addColumn<QString>("daten");
        QTest::addColumn<int>("blockNr");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<int>("naechsterBlock");
        // A 4-character reply is accepted and advances BlockNr by one. A reply of any other length
        // is refused and leaves BlockNr as it was. Block 5 is refused as well, because it is not a
        // clock block.
        QTest::newRow("block 1") << "1430" << 1 << true << 2;
        QTest::newRow("block 3") << "2026" << 3 << true << 4;
        QTest::newRow("3 characters") << "143" << 1 << false << 1;
        QTest::newRow("16 characters") << "1430000000000000" << 2 << false << 2;
        QTest::newRow("no such block") << "0001" << 5 << false << 5;
    }
    void uhrBlockAntwort()
    {
        QFETCH(QString, daten);
        QFETCH(int, blockNr);
        QFETCH(bool, angenommen);
        QFETCH(int, naechsterBlock);
        // The current command is set to Q_TimeWr before calling ZeitSendenAntwort.
        P().AktuellerBefehl = u->service()->Objekt(Q_TimeWr);
        P().BlockNr = blockNr;
        QCOMPARE(a()->ZeitSendenAntwort(daten), angenommen);
        QCOMPARE(P().BlockNr, naechsterBlock);
        QVERIFY(u->ergebnisse.isEmpty());
        // A reply of the wrong length also logs "Fehler bei Datum senden!" in the service log.
        if (daten.size() != 4)
            QCOMPARE(u->service()->QorMeldung(), QStringList{QStringLiteral("Fehler bei Datum senden!")});
    }

    // A bad clock-block reply restarts the command from its firmware read.
    void uhrSchreibenNachFehler()
    {
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("DTW\t00\t1"));
        // Replies 1 and 2 are the firmware registers; the third is the first clock block.
        connect(u->sim.get(), &QuorvelSimulator::frameEmpfangen, this, [this](const QByteArray &) {
            // When the third frame arrives, which is the first clock block, the simulator is told
            // to answer with a reply of the wrong length.
            if (u->sim->empfangeneFrames().size() == 3)
                u->sim->stoerungEinplanen(QuorvelSimulator::FalscheLaenge, 1, "4");
        });
        QVERIFY(QTest::qWaitFor([&] { return !u->ergebnisse.isEmpty(); }, 15000));
        QCOMPARE(u->ergebnisse[0].text, QStringLiteral("SendACK"));
        const QList<QByteArray> frames = u->sim->empfangeneFrames();
        // The failed attempt sent 3 frames and the full restart sent 6, which makes 9. Frame 3 is
        // the first firmware read of the restart.
        QCOMPARE(frames.size(), 9);
        QCOMPARE(frames[3].mid(8, 4), QByteArray("0B11"));
    }

    // ---- memos ----------------------------------------------------------------------

    void memoHoechstens1001Zeilen()
    {
        // Writes 1005 lines into each memo.
        for (int i = 0; i < 1005; ++i) {
            f()->StoerMemoZeile(QString::number(i));
            f()->MeldungMemoZeile(QString::number(i));
        }
        for (const QStringList &z : {MemoZeilen(f()->StoerMemo), MemoZeilen(f()->QorMeldung), u->service()->QorMeldung()}) {
            QCOMPARE(z.size(), 1001);
            QCOMPARE(z.first(), QStringLiteral("4"));
            QCOMPARE(z.last(), QStringLiteral("1004"));
        }
    }

    // With the window gone the service side still decodes: status, fault reads, firmware and
    // clock write run to their end, and nothing is shown any more.
    void fensterWegDekodiertWeiter()
    {
        f()->StatusAnzeigen->setChecked(true);
        // The window is destroyed while its status display was ticked.
        u->fenster.reset();
        const QuorvelDekoder &d = u->service()->Dekoder;
        // Every decoder callback stays set after the window is gone.
        QVERIFY(d.StatusAntwort && d.StoerAntwort && d.FirmwareAntwort && d.ZeitSendenAntwort);
        QVERIFY(d.WoPrgLesenAntwort && d.WoPrgSendenAntwort && d.GaerLesenAntwort && d.GaerSendenAntwort);
        QVERIFY(d.NvLesenAntwort && d.NvSendenAntwort);
        // Counts the lines the service emits for the message memo.
        QSignalSpy memo(u->service(), &QuorvelService::QorMeldungZeile);
        u->sim->setStoercode(1, 0x12);
        u->sim->setStoercode(2, 0x05);
        // The status poll and the clock write are both queued before the engine starts.
        u->service()->MakroHinzufuegen(QStringLiteral("0\tQ_Status"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("DTW\t00\t1"));
        u->engine->Starten();
        // The test waits until a result is in, no command is waiting and the queue is empty.
        QVERIFY(QTest::qWaitFor([&] { return !u->ergebnisse.isEmpty() && !P().Wartet && u->makros().isEmpty(); }, 10000));
        QCOMPARE(a()->StoerAnzahl, 2);
        QCOMPARE(a()->Stoerung, (std::array<qint32, 8>{0x12, 0x05, 0, 0, 0, 0, 0, 0}));
        // The firmware read during the clock write gives 352 from the simulator's default
        // registers, as in the V352 cases of uhrSchreiben.
        QCOMPARE(a()->FirmwareNr, 352);
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QUORVELTIME"));
        QCOMPARE(u->ergebnisse[0].text, QStringLiteral("SendACK"));
        // The fault reads queued after the clock write empty the memo again.
        QCOMPARE(memo.size(), 1);
        QCOMPARE(memo[0][0].toString(), QStringLiteral("Uhrzeit und Datum erfolgreich übertragen"));
        QVERIFY(u->fehler.isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs each private slot, with its
// _data rows, between init and cleanup.
QTEST_MAIN(TestStatus)
#include "tst_status.moc"
