// The result router: which window gets a result, what it unlocks, which box it shows and in
// which order, and how progress reaches the three receivers.

#include "testtexte.h"
#include "hauptfenster_umgebung.h"

#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "support/uKonstanten.h"
#include "support/uProgramm.h"
#include "support/uShowbox.h"
#include "windows/uMiniQuorvel.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Concatenates anzahl Hex4 fields counting up from start: Felder(3, 1) gives Hex4(1) + Hex4(2) +
// Hex4(3).
QString Felder(int anzahl, int start)
{
    QString s;
    for (int i = 0; i < anzahl; ++i)
        s += Hex4(start + i);
    return s;
}

// A weekly program inside the cell rules, so that the grid shows it unchanged.
QString Woche()
{
    QString s;
    // Seven days of four fields each, 28 in all; the first three fields of day d are all d + 1,
    // because d stays below 7 and 8, and the fourth runs from 1 on day 0 to 6 * 97 + 1 = 583 on
    // day 6.
    for (int d = 0; d < 7; ++d)
        s += Hex4(d + 1) + Hex4(d % 8 + 1) + Hex4(d % 7 + 1) + Hex4(d * 97 + 1);
    return s;
}

// One box as it was when it appeared, with the state of the receivers at that moment.
struct Box
{
    // Window title and the four label texts of the box, in label order.
    QString caption;
    QStringList zeilen;
    // True when the first label's text is drawn in red.
    bool rot = false;
    // The letters of TestErgebnis::zustand() taken at the moment the box was shown, which tells
    // whether a receiver was unlocked before or after its box.
    QString zustand;
};

// Records every message box when it is shown.
class BoxSchreiber : public QObject
{
public:
    // Called for each box as it is recorded; when unset, the recorded state is empty.
    std::function<QString()> zustand;
    QList<Box> boxen;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only Show events of a TwShowbox are recorded; every other object and event passes
        // through.
        if (e->type() == QEvent::Show)
            if (auto *b = qobject_cast<TwShowbox *>(o)) {
                Box box;
                box.caption = b->windowTitle();
                box.zeilen = QStringList{b->Label1->text(), b->Label2->text(), b->Label3->text(), b->Label4->text()};
                box.rot = b->Label1->palette().color(QPalette::WindowText) == QColor(Qt::red);
                box.zustand = zustand ? zustand() : QString();
                boxen << box;
            }
        // Returning false lets every event go on to its target, so the boxes behave as without the
        // filter.
        return false;
    }
};

} // namespace

// Calls the main window's result router directly and checks which receivers it unlocks, which box
// it shows, whether the date field turns back from red, and what reaches the weekly grid and the
// two editors.
class TestErgebnis : public QObject
{
    Q_OBJECT

    std::unique_ptr<Hauptfensterumgebung> u;
    // Owned by u; set in init and cleared in cleanup.
    TwMiniQuorvel *fenster = nullptr;
    std::unique_ptr<TwQuorvelNivorell> nivo;
    std::unique_ptr<TwQuorvelGaerProg> gaer;
    std::unique_ptr<BoxSchreiber> schreiber;

    // "h", "g", "n": main window, proofing editor, Nivorell editor unlocked; "w": watchdog runs.
    QString zustand() const
    {
        // Letters in the fixed order h, g, n, w, so an expected value such as "gw" can be compared
        // as a plain string.
        QString z;
        if (fenster->WochenProgramme->isEnabled())
            z += QLatin1Char('h');
        // The editors are checked for null because fortschrittOhneEditoren destroys them.
        if (gaer && !gaer->Gesperrt())
            z += QLatin1Char('g');
        if (nivo && !nivo->Gesperrt())
            z += QLatin1Char('n');
        if (fenster->CheckTimer->isActive())
            z += QLatin1Char('w');
        return z;
    }
    // Everything locked, the watchdog running with a marker interval, the date field red.
    void allesSperren()
    {
        fenster->BedienungFreigeben(false);
        gaer->Sperren();
        nivo->Sperren();
        // 12345 ms is a marker: a test that still finds this interval knows the router did not
        // restart the watchdog with its own interval.
        fenster->CheckTimer->start(12345);
        TwMiniQuorvel::FeldRot(fenster->DateEdit_E, true);
    }
    // The date field counts as red when its Base colour is red, the role FeldRot is expected to
    // change.
    bool datumRot() const { return fenster->DateEdit_E->palette().color(QPalette::Base) == QColor(Qt::red); }

private slots:
    void init()
    {
        u = std::make_unique<Hauptfensterumgebung>();
        QVERIFY(u->dir.isValid());
        fenster = u->erzeugen();
        // With both engine timers stopped, nothing but the router's own calls changes the window
        // during a test.
        fenster->Engine()->TimerHerz->stop();
        fenster->Engine()->StatusTimer->stop();
        // Both editors send through the main window's command entry, and the router reaches them
        // after they exist.
        nivo = std::make_unique<TwQuorvelNivorell>(fenster->KommandoEintrag());
        gaer = std::make_unique<TwQuorvelGaerProg>(fenster->KommandoEintrag());
        schreiber = std::make_unique<BoxSchreiber>();
        schreiber->zustand = [this] { return zustand(); };
        // Installed on the application, the filter sees the Show event of every box the router
        // opens.
        qApp->installEventFilter(schreiber.get());
    }
    void cleanup()
    {
        // The filter leaves the application before it is destroyed, so no later Show event reaches
        // a deleted object.
        qApp->removeEventFilter(schreiber.get());
        schreiber.reset();
        gaer.reset();
        nivo.reset();
        // The main window goes first, then the boxes are freed, then the rest of the fixture.
        u->fenster.reset();
        fenster = nullptr;
        ShowboxenFreigeben();
        u.reset();
    }

    // Outcome texts: the box of each topic, who is unlocked, and whether before or after the box.
    void ausgang_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<bool>("rot");
        QTest::addColumn<QString>("beiBox");   // state while the box appears
        QTest::addColumn<QString>("danach");   // state afterwards
        // The two outcome texts shared by the rows below; each failure row shows f on its second
        // line in red, each success row shows e.
        const QString f = QStringLiteral("fehlgeschlagen!!");
        const QString e = QStringLiteral("erfolgreich übertragen!");
        // The clock rows show their box with nothing unlocked ("") and unlock the main window and
        // restart the watchdog ("hw") only afterwards; the editor rows have already unlocked their
        // editor when the box appears.
        QTest::newRow("clock failed") << 0 << "QUORVELTIME" << "SendNAK" << "FEHLER"
                                      << QStringList{"Übertragung der Uhrzeit", f, "", ""} << true << "" << "hw";
        QTest::newRow("clock set") << 0 << "QUORVELTIME" << "SendACK" << "Uhrzeit stellen"
                                   << QStringList{"Uhr wurde gestellt.!", "", "", ""} << false << "" << "hw";
        QTest::newRow("proofing program failed")
            << 0 << "QORGAERPROG" << "SendNAK" << "FEHLER" << QStringList{"Übertragung der Gaerprogramme", f, "", ""}
            << true << "gw" << "gw";
        QTest::newRow("proofing program sent") << 0 << "QORGAERPROG" << "SendACK" << "Meldung"
                                               << QStringList{"Gaerprogramm", e, "", ""} << false << "gw" << "gw";
        QTest::newRow("proofing list failed")
            << 0 << "QORGAERLISTE" << "SendNAK" << "FEHLER" << QStringList{"Übertragung der Gärprogramme", f, "", ""}
            << true << "gw" << "gw";
        QTest::newRow("proofing list sent") << 0 << "QORGAERLISTE" << "SendACK" << "Meldung"
                                            << QStringList{"Gärprogramm", e, "", ""} << false << "gw" << "gw";
        QTest::newRow("Nivorell program failed")
            << 0 << "QORNIVORELL" << "SendNAK" << "FEHLER"
            << QStringList{"Übertragung der Nivorellprogramme", f, "", ""} << true << "nw" << "nw";
        QTest::newRow("Nivorell program sent") << 0 << "QORNIVORELL" << "SendACK" << "Meldung"
                                               << QStringList{"NivorellProgramm", e, "", ""} << false << "nw" << "nw";
        QTest::newRow("Nivorell list failed, same text as one program")
            << 0 << "QORNIVOLISTE" << "SendNAK" << "FEHLER"
            << QStringList{"Übertragung der Nivorellprogramme", f, "", ""} << true << "nw" << "nw";
        QTest::newRow("Nivorell list sent") << 0 << "QORNIVOLISTE" << "SendACK" << "Meldung"
                                            << QStringList{"Nivorell-Programm", e, "", ""} << false << "nw" << "nw";
        QTest::newRow("weekly program failed")
            << 0 << "QORWOCHPROG" << "SendNAK" << "FEHLER"
            << QStringList{"Übertragung der Wochenprogramme", f, "", ""} << true << "hw" << "hw";
        // The weekly program's success text starts on the second line and leaves the first empty,
        // unlike the other success rows.
        QTest::newRow("weekly program sent") << 0 << "QORWOCHPROG" << "SendACK" << "Meldung"
                                             << QStringList{"", "Wochenprogramme", e, ""} << false << "hw" << "hw";
        // Case of outcome and topic does not matter; the controller number has no effect.
        QTest::newRow("lower-case outcome") << 3 << "QORWOCHPROG" << "sendack" << "Meldung"
                                            << QStringList{"", "Wochenprogramme", e, ""} << false << "hw" << "hw";
        QTest::newRow("mixed-case outcome") << -1 << "QORNIVOLISTE" << "SENDnak" << "FEHLER"
                                            << QStringList{"Übertragung der Nivorellprogramme", f, "", ""} << true
                                            << "nw" << "nw";
        QTest::newRow("lower-case topic") << 99 << "quorveltime" << "SendACK" << "Uhrzeit stellen"
                                          << QStringList{"Uhr wurde gestellt.!", "", "", ""} << false << "" << "hw";
        QTest::newRow("mixed-case topic") << 1 << "QorGaerListe" << "sendNAK" << "FEHLER"
                                          << QStringList{"Übertragung der Gärprogramme", f, "", ""} << true << "gw"
                                          << "gw";
    }
    void ausgang()
    {
        QFETCH(int, nummer);
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QStringList, zeilen);
        QFETCH(bool, rot);
        QFETCH(QString, beiBox);
        QFETCH(QString, danach);
        // 28 fields fill the grid first, so that any change an outcome makes to it would show in
        // the comparison below.
        fenster->WochPrgEmpfangen(Felder(28, 1));
        const QString gitter = WochPrgZuHex(fenster->WochPrgAusGitter());
        allesSperren();
        // Precondition for the colour check: the date field is red before the router runs.
        QVERIFY(datumRot());
        QSignalSpy spy(fenster, &TwMiniQuorvel::Ergebnis);

        fenster->ErgebnisVerteilen(nummer, topic, text);

        // The router re-emits Ergebnis once with the same number, topic and text it was given,
        // also in the mixed-case rows.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toInt(), nummer);
        QCOMPARE(spy.first().at(1).toString(), topic);
        QCOMPARE(spy.first().at(2).toString(), text);
        QCOMPARE(schreiber->boxen.size(), 1);
        const Box &b = schreiber->boxen.first();
        QCOMPARE(b.caption, caption);
        QCOMPARE(b.zeilen, zeilen);
        QCOMPARE(b.rot, rot);
        QCOMPARE(b.zustand, beiBox);
        QCOMPARE(zustand(), danach);
        // Only the outcomes that unlock the main window are expected to reset the date colour and
        // the watchdog interval.
        const bool haupt = danach.contains(QLatin1Char('h'));
        // The main window's rows give the date field its colour back and re-arm the watchdog;
        // the editors' rows leave both alone.
        QCOMPARE(datumRot(), !haupt);
        // Main-window rows restart the watchdog at CheckTimerSekunden seconds; editor rows keep
        // the 12345 ms marker set by allesSperren.
        QCOMPARE(fenster->CheckTimer->interval(), haupt ? P().CheckTimerSekunden * 1000 : 12345);
        // An outcome never touches the weekly grid.
        QCOMPARE(WochPrgZuHex(fenster->WochPrgAusGitter()), gitter);
    }

    // Data texts go to their receivers without a box; an empty data text changes nothing.
    void daten_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("danach");
        QTest::addColumn<bool>("datumRot");
        // Main-window topics turn the date field back from red even when they unlock nothing, as
        // the empty weekly text and the clock data rows show; editor topics leave it red.
        QTest::newRow("weekly program") << "QORWOCHPROG" << Woche() << "hw" << false;
        QTest::newRow("weekly program, lower-case topic") << "qorwochprog" << Woche() << "hw" << false;
        QTest::newRow("empty weekly program") << "QORWOCHPROG" << "" << "" << false;
        QTest::newRow("clock data") << "QUORVELTIME" << "0001" << "" << false;
        QTest::newRow("proofing program") << "QORGAERPROG" << Felder(14, 0x100) << "gw" << true;
        // An empty editor text unlocks nothing, so only the watchdog started by allesSperren
        // remains ("w").
        QTest::newRow("empty proofing program") << "QORGAERPROG" << "" << "w" << true;
        // 140 fields are ten proofing programs of 14 fields each; 250 fields are ten Nivorell
        // programs of 25 fields each.
        QTest::newRow("proofing list") << "QORGAERLISTE" << Felder(140, 1) << "gw" << true;
        QTest::newRow("Nivorell program") << "QORNIVORELL" << Felder(25, 0x200) << "nw" << true;
        QTest::newRow("empty Nivorell list") << "QORNIVOLISTE" << "" << "w" << true;
        QTest::newRow("Nivorell list") << "QORNIVOLISTE" << Felder(250, 1) << "nw" << true;
    }
    void daten()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, danach);
        QFETCH(bool, datumRot);
        allesSperren();
        // Snapshots of both editors' current programs, to show which topic changed which editor.
        const TQorGaerProg gaerVorher = gaer->Aktuell();
        const TQorNivorell nivoVorher = nivo->Aktuell();

        fenster->ErgebnisVerteilen(0, topic, text);
        // Received lists are decoded from a posted event, after the router's call.
        if (topic.toUpper() == QLatin1String("QORNIVOLISTE") && !text.isEmpty())
            QVERIFY(nivo->Gesperrt());
        // Runs the posted decode, after which the Nivorell editor is expected to be unlocked as
        // the row says.
        QCoreApplication::sendPostedEvents();

        QVERIFY(schreiber->boxen.isEmpty());
        QCOMPARE(zustand(), danach);
        QCOMPARE(this->datumRot(), datumRot);
        const QString t = topic.toUpper();
        if (t == QLatin1String("QORWOCHPROG") && !text.isEmpty()) {
            // The current cell is moved before the grid is read back, as in the other weekly
            // checks of this test.
            fenster->NachtStarts->setCurrentCell(7, 4);
            QCOMPARE(WochPrgZuHex(fenster->WochPrgAusGitter()), text);
        }
        // An editor's current program stays the same unless the topic is one of its own and the
        // text is not empty.
        QCOMPARE(gaer->Aktuell() == gaerVorher, !t.startsWith(QLatin1String("QORGAER")) || text.isEmpty());
        QCOMPARE(nivo->Aktuell() == nivoVorher, !t.startsWith(QLatin1String("QORNIVO")) || text.isEmpty());
        if (t == QLatin1String("QORGAERLISTE"))
            QCOMPARE(gaer->Liste()[9], HexZuGaerProg(text.mid(9 * 56, 56)));
        if (t == QLatin1String("QORNIVOLISTE") && !text.isEmpty())
            QCOMPARE(nivo->Liste()[9], HexZuNivorell(text.mid(900, 100)));
        if (t == QLatin1String("QORGAERPROG") && !text.isEmpty())
            QCOMPARE(gaer->Aktuell(), HexZuGaerProg(text));
    }

    // Progress: the number after the first 19 characters times ten, to all three receivers.
    void fortschritt_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("prozent");
        QTest::newRow("7") << "MELDUNG" << "RestoreFortschritt=7" << 70;
        QTest::newRow("10") << "MELDUNG" << "RestoreFortschritt=10" << 100;
        QTest::newRow("1, lower-case topic") << "meldung" << "RestoreFortschritt=1" << 10;
        // "RestoreFortschritt=" is exactly 19 characters long, so this row has an empty number and
        // gives 0.
        QTest::newRow("no number") << "MELDUNG" << "RestoreFortschritt=" << 0;
        QTest::newRow("garbage") << "MELDUNG" << "RestoreFortschritt=7x" << 0;
        // Text shorter than 19 characters leaves no number to read and gives 0.
        QTest::newRow("short text") << "MELDUNG" << "Restore=7" << 0;
        QTest::newRow("empty") << "MELDUNG" << "" << 0;
        QTest::newRow("any 19 characters in front") << "MELDUNG" << "xxxxxxxxxxxxxxxxxxx4" << 40;
        // 2000000000 times ten does not fit in qint32, and the expected result is held at the
        // largest qint32.
        QTest::newRow("huge number stays in range") << "MELDUNG" << "RestoreFortschritt=2000000000"
                                                    << std::numeric_limits<qint32>::max();
    }
    void fortschritt()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(int, prozent);
        allesSperren();
        fenster->FortschrittPanel->show();
        // A gauge value other than 0 and the shown panel make the reset at 100 % visible in the
        // checks.
        fenster->Gauge1->setValue(33);

        fenster->ErgebnisVerteilen(0, topic, text);

        QCOMPARE(gaer->LetzterFortschritt(), prozent);
        QCOMPARE(nivo->LetzterFortschritt(), prozent);
        if (prozent == 100) {
            // The main window hides its panel at 100 % and resets the gauge.
            QVERIFY(fenster->FortschrittPanel->isHidden());
            QCOMPARE(fenster->Gauge1->value(), 0);
        } else {
            QVERIFY(!fenster->FortschrittPanel->isHidden());
            // The gauge never goes above 100: the huge-number row expects 100 here, while its
            // panel stays shown because its value is not exactly 100.
            QCOMPARE(fenster->Gauge1->value(), qMin(prozent, 100));
        }
        // Progress unlocks nothing, shows no box and leaves the watchdog alone.
        QVERIFY(schreiber->boxen.isEmpty());
        QCOMPARE(zustand(), QStringLiteral("w"));
        QCOMPARE(fenster->CheckTimer->interval(), 12345);
    }

    void fortschrittOhneEditoren()
    {
        gaer.reset();
        nivo.reset();
        // Destroying the editors is expected to clear their pointers in the program, so the router
        // has no editor to reach.
        QVERIFY(!P().wQuorvelGaerProg && !P().wQuorvelNivorell);
        fenster->FortschrittPanel->show();
        fenster->ErgebnisVerteilen(0, QStringLiteral("MELDUNG"), QStringLiteral("RestoreFortschritt=3"));
        // The main window still shows progress alone: 3 times ten is 30.
        QCOMPARE(fenster->Gauge1->value(), 30);
        // Outcomes for a missing editor still report.
        fenster->ErgebnisVerteilen(0, QStringLiteral("QORNIVORELL"), QStringLiteral("SendNAK"));
        fenster->ErgebnisVerteilen(0, QStringLiteral("QORGAERPROG"), Felder(14, 1));
        // Only the failed Nivorell outcome gives a box; proofing data with no editor to receive it
        // shows none.
        QCOMPARE(schreiber->boxen.size(), 1);
        QCOMPARE(schreiber->boxen.first().caption, QStringLiteral("FEHLER"));
    }

    // Any other topic: a red box with at most 50 characters of the text, nothing else changes.
    void unbekannt_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zeile");
        // Longer than 50 characters, so its box keeps only the first 50.
        const QString lang = QStringLiteral("0\tQ_Stoer\t2:TIMEOUT und noch viel mehr Text, der abgeschnitten wird");
        QTest::newRow("given-up fault read") << "QUORVELFEHLER" << lang << lang.left(50);
        QTest::newRow("exactly 50") << "QUORVELFEHLER" << lang.left(50) << lang.left(50);
        QTest::newRow("unknown topic") << "IRGENDWAS" << "SendACK" << "SendACK";
        // The umlaut makes the topic match no known one, even compared without regard to case.
        QTest::newRow("topic with umlaut") << "QORWOCHPRÖG" << "SendACK" << "SendACK";
        QTest::newRow("empty topic") << "" << "" << "";
        // BEFEHL is not a result topic, so a command line passed to the router is treated like any
        // unknown topic.
        QTest::newRow("BEFEHL is no result topic") << "BEFEHL" << "WPR\t00\t" << "WPR\t00\t";
    }
    void unbekannt()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, zeile);
        allesSperren();
        fenster->ErgebnisVerteilen(0, topic, text);
        QCOMPARE(schreiber->boxen.size(), 1);
        const Box &b = schreiber->boxen.first();
        QCOMPARE(b.caption, QStringLiteral("TopicErrorQuorvel"));
        QVERIFY(b.rot);
        // The four label texts together hold the cut text, compared after CRLF pairs are removed
        // from the expected line.
        QCOMPARE(b.zeilen.join(QString()), zeile.remove(QStringLiteral("\r\n")));
        QCOMPARE(zustand(), QStringLiteral("w"));
        QVERIFY(datumRot());
    }

    void fehlerMelden()
    {
        QSignalSpy spy(fenster, &TwMiniQuorvel::Ergebnis);
        // A reported line is routed as a result with number 0 and topic QUORVELFEHLER, so it is
        // emitted once and shows the same red TopicErrorQuorvel box as an unknown topic.
        fenster->QuorvelFehlerMelden(QStringLiteral("0\tQ_FirmWare\t:TIMEOUT"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toInt(), 0);
        QCOMPARE(spy.first().at(1).toString(), QStringLiteral("QUORVELFEHLER"));
        QCOMPARE(schreiber->boxen.size(), 1);
        QCOMPARE(schreiber->boxen.first().caption, QStringLiteral("TopicErrorQuorvel"));
        QCOMPARE(schreiber->boxen.first().zeilen.first(), QStringLiteral("0\tQ_FirmWare\t:TIMEOUT"));
    }

    // While the window waits for its own weekly read, another window's weekly-program or clock
    // outcome shows its box and leaves the lock, the watchdog and the grid alone; the window's
    // own result then unlocks it.
    void fremdesErgebnisWaehrendEigenerAnfrage_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");   // of the box; empty: none
        QTest::newRow("weekly program read") << "QORWOCHPROG" << Woche() << "";
        QTest::newRow("weekly program failed") << "QORWOCHPROG" << "SendNAK" << "FEHLER";
        QTest::newRow("weekly program sent") << "QORWOCHPROG" << "SendACK" << "Meldung";
        QTest::newRow("clock set") << "QUORVELTIME" << "SendACK" << "Uhrzeit stellen";
        QTest::newRow("clock failed") << "QUORVELTIME" << "SendNAK" << "FEHLER";
    }
    void fremdesErgebnisWaehrendEigenerAnfrage()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        // A second object stands for the window that made the request, distinct from the main
        // window that waits for its own read.
        QObject dienst;   // the window that asked
        fenster->LesenWoPrgClick();
        // The grid as it stands after the click, to show that the other window's result does not
        // fill it.
        const QString leer = WochPrgZuHex(fenster->WochPrgAusGitter());
        // With &dienst as requester, the main window keeps its lock and its watchdog stopped while
        // its own read is still pending.
        fenster->ErgebnisVerteilen(0, topic, text, &dienst);
        QCOMPARE(schreiber->boxen.size(), caption.isEmpty() ? 0 : 1);
        if (!caption.isEmpty())
            QCOMPARE(schreiber->boxen.first().caption, caption);
        QVERIFY(!fenster->WochenProgramme->isEnabled());
        QVERIFY(!fenster->CheckTimer->isActive());
        QCOMPARE(WochPrgZuHex(fenster->WochPrgAusGitter()), leer);

        // With the main window itself as requester, its own weekly data unlocks it, restarts the
        // watchdog and fills the grid.
        fenster->ErgebnisVerteilen(0, QStringLiteral("QORWOCHPROG"), Woche(), fenster);
        QVERIFY(fenster->WochenProgramme->isEnabled());
        QVERIFY(fenster->CheckTimer->isActive());
        fenster->NachtStarts->setCurrentCell(7, 4);
        QCOMPARE(WochPrgZuHex(fenster->WochPrgAusGitter()), Woche());

        // Unlocked, it takes another window's outcome as its own again.
        fenster->BedienungFreigeben(false);
        // Once no read of its own is pending, a result from another requester unlocks the main
        // window again.
        fenster->ErgebnisVerteilen(0, QStringLiteral("QORWOCHPROG"), QStringLiteral("SendACK"), &dienst);
        QVERIFY(fenster->WochenProgramme->isEnabled());
    }

    // A weekly read: locked from the click, the grid filled and unlocked by the result; a failed
    // read leaves the grid empty.
    void wochenLesenAblauf()
    {
        fenster->WochPrgEmpfangen(Felder(28, 1));
        // The click locks the weekly controls and stops the watchdog until the result arrives.
        fenster->LesenWoPrgClick();
        QVERIFY(!fenster->WochenProgramme->isEnabled());
        QVERIFY(!fenster->CheckTimer->isActive());
        // A failed read unlocks the window and restarts the watchdog just as a successful one
        // does.
        fenster->ErgebnisVerteilen(0, QStringLiteral("QORWOCHPROG"), QStringLiteral("SendNAK"));
        QVERIFY(fenster->WochenProgramme->isEnabled());
        QVERIFY(fenster->CheckTimer->isActive());
        fenster->NachtStarts->setCurrentCell(7, 4);
        // The 28 fields set before the click are gone: every day reads back empty with "0" in its
        // last field.
        for (const TQorTagPrg &t : fenster->WochPrgAusGitter())
            QCOMPARE(t, (TQorTagPrg{QString(), QString(), QString(), QStringLiteral("0")}));
    }
};

QTEST_MAIN(TestErgebnis)
#include "tst_ergebnis.moc"
