// The main window's weekly-program grid, its requests, its file and the clock request.

#include "testtexte.h"
#include "hauptfenster_umgebung.h"

#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"
#include "support/uKonstanten.h"
#include "support/uProgramm.h"
#include "support/uShowbox.h"
#include "windows/uMiniQuorvel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// A weekly program whose values all lie inside the cell rules: day d has program d + 1,
// mode (d % 8) + 1, end day (d % 7) + 1 and end time d * 97 + 1 minutes.
QString GueltigeWoche()
{
    QString s;
    // Each day adds four fields in the order program, mode, end day, end time. The grid shows mode
    // before program, so the hex order and the column order differ. Seven days of four
    // four-character fields give the 112 characters a file line must have. The last day, d = 6,
    // gets program 7, mode 7, end day 7 and 583 minutes, so no value meets a clamp.
    for (int d = 0; d < 7; ++d)
        s += Hex4(d + 1) + Hex4(d % 8 + 1) + Hex4(d % 7 + 1) + Hex4(d * 97 + 1);
    return s;
}

// Gives "<fehlt>" instead of an empty array when the file cannot be opened. A missing file then
// never matches an expected content, not even an empty one.
QByteArray Lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// True only when the file opened and every byte was written. Callers wrap it in QVERIFY, so a
// failed setup stops the test before the window is touched.
bool Schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

} // namespace

// Each private slot is one test. init and cleanup run around every test function and every data
// row, so each one starts with a fresh window, a fresh temporary folder and empty dialog records.
class TestWochenprogramm : public QObject
{
    Q_OBJECT

    std::unique_ptr<Hauptfensterumgebung> u;
    // Not owned: the window belongs to the environment, which destroys it in cleanup.
    TwMiniQuorvel *fenster = nullptr;
    // Every file-dialog request the window makes through its Dateidialog hook, in call order.
    // Tests read the name, filter, extension and start folder from it.
    QList<TwMiniQuorvel::TDateiDialog> dialoge;
    // The path the hooked dialog answers with. Left empty, it stands for a cancelled dialog, as
    // the cancel cases of saving and loading use.
    QString dialogAntwort;

    QTableWidget *grid() const { return fenster->NachtStarts; }
    // Row 0 holds the column headers and column 0 the day names, so day d of the program is row d
    // + 1.
    QString zelle(int z, int s) const { return grid()->item(z, s)->text(); }
    // The four value columns of one row: mode, program, end day, end time.
    QStringList zeile(int z) const { return {zelle(z, 1), zelle(z, 2), zelle(z, 3), zelle(z, 4)}; }
    // A folder of its own for the files of a test.
    QString daten() const { return u->dir.path() + QStringLiteral("/daten/"); }
    // The command lines queued with the engine's service, each written as "0", a tab, the command
    // name, a tab and its parameter.
    QStringList makros() const { return fenster->Engine()->Service()->MakrosListe(); }
    // The cursor moved off cell (1, 1), so that every cell but the last one is drawn.
    void cursorWeg() { grid()->setCurrentCell(7, 4); }

    // Visible message boxes with their caption and lines.
    static QStringList boxen()
    {
        // Only the non-modal TwShowbox windows count here. Modal error messages are collected by
        // the environment in u->boxen, which the file tests check separately.
        QStringList b;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<TwShowbox *>(w); box && box->isVisible())
                b << box->windowTitle() + QLatin1Char('|') + box->Label1->text() + QLatin1Char('|')
                         + box->Label2->text();
        return b;
    }

private slots:
    void init()
    {
        // A new environment per test, so no grid content, queued command or file carries over from
        // the previous row.
        u = std::make_unique<Hauptfensterumgebung>();
        QVERIFY(u->dir.isValid());
        QVERIFY(QDir().mkpath(daten()));
        fenster = u->erzeugen();
        // Both engine timers are stopped so that nothing periodic changes the queue or the window
        // between the test's own steps.
        fenster->Engine()->TimerHerz->stop();
        fenster->Engine()->StatusTimer->stop();
        QVERIFY(grid());
        dialoge.clear();
        dialogAntwort.clear();
        // Replaces the real file dialog. The request is recorded and dialogAntwort returned, so
        // tests choose a path or a cancel without any user input.
        fenster->Dateidialog = [this](const TwMiniQuorvel::TDateiDialog &d) {
            dialoge << d;
            return dialogAntwort;
        };
    }
    void cleanup()
    {
        // The window is destroyed first, while the environment it was built in still exists. The
        // message boxes are released next and the environment last, with its temporary folder.
        u->fenster.reset();
        fenster = nullptr;
        ShowboxenFreigeben();
        u.reset();
    }

    void aufbau()
    {
        QCOMPARE(grid()->objectName(), QStringLiteral("NachtStarts"));
        // Eight rows, the header plus seven days, and five columns, the day name plus four value
        // fields.
        QCOMPARE(grid()->rowCount(), 8);
        QCOMPARE(grid()->columnCount(), 5);
        QVERIFY(fenster->WochenProgramme->isAncestorOf(grid()));
        const QStringList kopf{"Betr.Art", "PRG", "EndTag", "EndZeit"};
        const QStringList tage{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
        const int breiten[5] = {74, 39, 41, 41, 40};
        for (int s = 0; s < 5; ++s)
            QCOMPARE(grid()->columnWidth(s), breiten[s]);
        // Header cells and day names are read-only; only the value cells take input.
        for (int s = 1; s <= 4; ++s) {
            QCOMPARE(zelle(0, s), kopf.at(s - 1));
            QVERIFY(!(grid()->item(0, s)->flags() & Qt::ItemIsEditable));
        }
        for (int z = 1; z <= 7; ++z) {
            QCOMPARE(zelle(z, 0), tage.at(z - 1));
            QCOMPARE(grid()->rowHeight(z), 20);
            QVERIFY(!(grid()->item(z, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(grid()->item(z, 1)->flags() & Qt::ItemIsEditable);
        }
        // The button texts are compared with their leading blanks, so any change to the padding
        // fails here.
        const QList<QPair<QPushButton *, QString>> knoepfe{{fenster->LesenWoPrg, "Quorvel -->> PC"},
                                                           {fenster->SendenWoPrg, "PC -->> Quorvel"},
                                                           {fenster->LadenWoPrg, "    Laden"},
                                                           {fenster->Speichern_WoPrg, "   Speichern"}};
        for (const auto &[knopf, text] : knoepfe) {
            QVERIFY(knopf);
            QCOMPARE(knopf->text(), text);
            QVERIFY(fenster->WochenProgramme->isAncestorOf(knopf));
            // Looking the button up by its objectName returns the same widget, so each name is set
            // and unique within the window.
            QCOMPARE(fenster->findChild<QPushButton *>(knopf->objectName()), knopf);
        }
        QVERIFY(fenster->findChild<QPushButton *>("LesenWoPrg"));
        QVERIFY(fenster->findChild<QPushButton *>("Speichern_WoPrg"));
        QCOMPARE(fenster->SetTime->text(), QStringLiteral("Stellen"));
        QCOMPARE(fenster->SetTime->objectName(), QStringLiteral("SetTime"));
        QCOMPARE(fenster->SommerZeit->text(), QStringLiteral("SommerZeit"));
        QVERIFY(!fenster->SommerZeit->isChecked());
        QVERIFY(fenster->Uhrzeit->isAncestorOf(fenster->SetTime));
        QVERIFY(fenster->Uhrzeit->isAncestorOf(fenster->SommerZeit));
    }

    // "FFFF" fields arrive as 65535: every drawn cell follows the cell rules, the cell under
    // the cursor keeps its text until the cursor leaves it; writing back sends the limits.
    void ffffFelder()
    {
        // 28 fields are seven days of four fields, every one of them the largest four-digit value.
        const QString ffff = QStringLiteral("FFFF").repeated(28);
        // With the cursor on the first mode cell, that cell keeps the raw number it was given.
        grid()->setCurrentCell(1, 1);
        fenster->WochPrgEmpfangen(ffff);
        // The other cells are clamped: program to 10 and end day to 7. The end time is not clamped
        // for display: 65535 minutes is 1092 × 60 + 15, so it shows as 1092:15.
        QCOMPARE(zeile(1), (QStringList{"65535", "10", "7", "1092:15"}));
        for (int z = 2; z <= 7; ++z)
            QCOMPARE(zeile(z), (QStringList{"8", "10", "7", "1092:15"}));
        // Leaving the cell normalises it, so the mode of day one also drops to 8.
        grid()->setCurrentCell(3, 2);
        QCOMPARE(zeile(1), (QStringList{"8", "10", "7", "1092:15"}));

        fenster->SendenWoPrgClick();
        QString erwartet;
        // In hex the program comes first (000A), then the mode (0008), the end day (0007) and the
        // end time (FFFF). 1092:15 converts back to exactly 65535.
        for (int d = 0; d < 7; ++d)
            erwartet += QStringLiteral("000A" "0008" "0007" "FFFF");
        QVERIFY(makros().contains(QStringLiteral("0\tQ_WochPrgWr\t") + erwartet));
    }

    // What is typed into a cell is kept while the cursor stays, and normalised once it leaves.
    void zellRegeln_data()
    {
        // Columns 1 to 4 are mode (1 to 8), program (1 to 10), end day (1 to 7) and end time
        // (hh:mm, at most 24:00). Text that is no number leaves the cell empty, and "03" survives
        // because only out-of-range values are rewritten.
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("danach");
        QTest::newRow("mode above 8") << 1 << "9" << "8";
        QTest::newRow("mode 0") << 1 << "0" << "1";
        QTest::newRow("mode 8") << 1 << "8" << "8";
        QTest::newRow("program above 10") << 2 << "11" << "10";
        QTest::newRow("program negative") << 2 << "-3" << "1";
        QTest::newRow("program 10") << 2 << "10" << "10";
        QTest::newRow("end day 9") << 3 << "9" << "7";
        QTest::newRow("end day 0") << 3 << "0" << "1";
        QTest::newRow("end day blank-padded") << 3 << " 5 " << "5";
        QTest::newRow("end day letter") << 3 << "x" << "";
        QTest::newRow("end day leading zero kept") << 3 << "03" << "03";
        QTest::newRow("end day decimal point") << 3 << "2.5" << "";
        QTest::newRow("time without colon") << 4 << "0830" << "08:30";
        QTest::newRow("time 2400") << 4 << "2400" << "24:00";
        QTest::newRow("time 2500") << 4 << "2500" << "";
        QTest::newRow("time hour only") << 4 << "7" << "07:00";
        QTest::newRow("time with blanks") << 4 << "12 : 15" << "12:15";
        QTest::newRow("time empty") << 4 << "" << "";
    }
    void zellRegeln()
    {
        QFETCH(int, spalte);
        QFETCH(QString, getippt);
        QFETCH(QString, danach);
        grid()->setCurrentCell(4, spalte);
        grid()->item(4, spalte)->setText(getippt);
        // The typed text stands unchanged as long as the cursor stays on the cell.
        QCOMPARE(zelle(4, spalte), getippt);
        // The cursor moves to the next row and the next value column, wrapping from the time
        // column back to the mode column. Leaving the cell is what triggers its normalisation.
        grid()->setCurrentCell(5, spalte == 4 ? 1 : spalte + 1);
        QCOMPARE(zelle(4, spalte), danach);
    }

    void zellWertBegrenzen_data()
    {
        // Blanks anywhere are removed before parsing, and a sign inside the range is kept as
        // typed. A hex digit, an empty string, a value that does not fit in 32 bits, and -9999
        // even inside the range all give an empty result.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("inside") << "4" << 1 << 7 << "4";
        QTest::newRow("sign kept") << "+4" << 1 << 7 << "+4";
        QTest::newRow("inner blank removed") << "1 0" << 1 << 10 << "10";
        QTest::newRow("below") << "-2" << 1 << 7 << "1";
        QTest::newRow("above") << "65535" << 1 << 7 << "7";
        QTest::newRow("empty") << "" << 1 << 7 << "";
        QTest::newRow("blanks only") << "   " << 1 << 7 << "";
        QTest::newRow("hex digits") << "1A" << 1 << 7 << "";
        QTest::newRow("-9999 counts as no number") << "-9999" << -10000 << 7 << "";
        QTest::newRow("-9998 is a number") << "-9998" << -10000 << 7 << "-9998";
        QTest::newRow("beyond 32 bits") << "99999999999" << 1 << 7 << "";
    }
    void zellWertBegrenzen()
    {
        QFETCH(QString, text);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, ergebnis);
        // The clamp is static and needs no window, so the rules are checked apart from the grid.
        QCOMPARE(TwMiniQuorvel::ZellWertBegrenzen(text, min, max), ergebnis);
    }

    void betriebsartGrenze_data()
    {
        // The mode limit depends on the oven type: 2 for Teig-Lagerzelle, 7 for Gärautomat, 8 for
        // anything else. The lower-case row shows the name is matched without regard to case. The
        // hint has one heading line plus one line per mode, so zeilen is max + 1.
        QTest::addColumn<QString>("ofen");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<QString>("letzte");
        QTest::newRow("Teig-Lagerzelle") << "Teig-Lagerzelle" << 2 << 3 << "2: GU-Dauerbetrieb";
        QTest::newRow("Gaerautomat") << "Gärautomat" << 7 << 8 << "7: SCH-GA Auto";
        QTest::newRow("lower case") << "teig-lagerzelle" << 2 << 3 << "2: GU-Dauerbetrieb";
        QTest::newRow("Nivo-Rell") << "Nivo-Rell" << 8 << 9 << "8: Nivorell";
        QTest::newRow("anything else") << "" << 8 << 9 << "8: Nivorell";
    }
    void betriebsartGrenze()
    {
        QFETCH(QString, ofen);
        QFETCH(int, max);
        QFETCH(int, zeilen);
        QFETCH(QString, letzte);
        QCOMPARE(TwMiniQuorvel::BetriebsartMax(ofen), max);
        const TwMiniQuorvel::TBetriebsartHinweis h = TwMiniQuorvel::BetriebsartTexte(ofen);
        const bool mitLf = max != 8; // only the eight-mode texts end without a line feed
        QCOMPARE(h.Lang.endsWith(QLatin1Char('\n')), mitLf);
        QCOMPARE(h.Kurz.endsWith(QLatin1Char('\n')), mitLf);
        // Splitting a text that ends in a line feed leaves an empty last element, which is dropped
        // before the lines are counted.
        QStringList lang = h.Lang.split(QLatin1Char('\n'));
        QStringList kurz = h.Kurz.split(QLatin1Char('\n'));
        if (mitLf) {
            lang.removeLast();
            kurz.removeLast();
        }
        QCOMPARE(lang.size(), zeilen);
        QCOMPARE(lang.first(), QStringLiteral("Betriebsarten:"));
        QCOMPARE(kurz.first(), QStringLiteral("Betriebsart:"));
        QCOMPARE(lang.last(), letzte);
        QCOMPARE(kurz.size(), zeilen);
        QVERIFY(!h.Lang.contains(QLatin1Char('\r')));
        // Texts with more than three lines name mode 3 in their short form as "3: GV-Dauerbet".
        if (zeilen > 3)
            QCOMPARE(kurz.at(3), QStringLiteral("3: GV-Dauerbet"));
    }

    // End times: 0 minutes is an empty cell and comes back as 0; a field that is no number shows
    // as --00:01; a read saved at once gives back exactly the text received.
    void anzeigenUndZurueck()
    {
        const QString woche = GueltigeWoche();
        // The week is parsed into one record per day, indices 0 to 6, whose fields are decimal
        // strings; the end time is in minutes.
        TQorWochPrg prog = HexZuWochPrg(woche);
        // Three end-time cases are forced: 0, 360 (6 × 60, shown as 06:00) and a field that is no
        // number.
        prog[0].EndZeit = QStringLiteral("0");
        prog[1].EndZeit = QStringLiteral("360");
        prog[2].EndZeit = QStringLiteral("abc");
        fenster->WochPrgAnzeigen(prog);
        // Moving the cursor off first makes every cell read below show its drawn, normalised form.
        cursorWeg();
        QCOMPARE(zelle(1, 4), QString());
        QCOMPARE(zelle(2, 4), QStringLiteral("06:00"));
        QCOMPARE(zelle(3, 4), QStringLiteral("--00:01"));
        // Day 0 of the valid week has mode, program and end day all equal to 1.
        QCOMPARE(zeile(1).mid(0, 3), (QStringList{"1", "1", "1"})); // BetArt, PRG, EndTag
        // Reading the grid back turns the empty cell into "0" again and 06:00 into "360". Day 4
        // has program 5 and mode 5.
        const TQorWochPrg zurueck = fenster->WochPrgAusGitter();
        QCOMPARE(zurueck[0].EndZeit, QStringLiteral("0"));
        QCOMPARE(zurueck[1].EndZeit, QStringLiteral("360"));
        QCOMPARE(zurueck[4].PRG, QStringLiteral("5"));
        QCOMPARE(zurueck[4].BetArt, QStringLiteral("5"));

        // A fresh receive restores the unmodified week before saving, so the file must hold
        // exactly the received text plus CR LF, in Latin-1.
        fenster->WochPrgEmpfangen(woche);
        dialogAntwort = daten() + QStringLiteral("woche.QWP");
        fenster->Speichern_WoPrgClick();
        QCOMPARE(Lesen(dialogAntwort), (woche + QStringLiteral("\r\n")).toLatin1());
    }

    void leerenUndLesen()
    {
        fenster->WochPrgEmpfangen(GueltigeWoche());
        // A read first clears every value cell and queues Q_WochPrgRd with an empty parameter. It
        // also locks the program and clock boxes until an answer arrives.
        fenster->LesenWoPrgClick();
        for (int z = 1; z <= 7; ++z)
            QCOMPARE(zeile(z), (QStringList{"", "", "", ""}));
        QVERIFY(makros().contains(QStringLiteral("0\tQ_WochPrgRd\t")));
        QVERIFY(!fenster->WochenProgramme->isEnabled());
        QVERIFY(!fenster->Uhrzeit->isEnabled());
        // The answer unlocks the box and fills the grid. Row 7, day 6, shows program 7.
        fenster->WochPrgEmpfangen(GueltigeWoche());
        QVERIFY(fenster->WochenProgramme->isEnabled());
        QCOMPARE(zelle(7, 2), QStringLiteral("7"));
    }

    void sendenSperrt()
    {
        fenster->WochPrgEmpfangen(GueltigeWoche());
        const QStringList vorher = zeile(3);
        fenster->SendenWoPrgClick();
        // The queued text equals the received week exactly, so valid values survive the trip from
        // hex to grid and back.
        QVERIFY(makros().contains(QStringLiteral("0\tQ_WochPrgWr\t") + GueltigeWoche()));
        QVERIFY(!fenster->WochenProgramme->isEnabled());
        // Sending locks the box but leaves the grid content as it was.
        QCOMPARE(zeile(3), vorher);
    }

    // A user abort ends a command without a result. An aborted weekly-program or clock
    // transfer unlocks the window as its result would; the abort of another command, or one
    // while a weekly-program request still waits in the queue, leaves the lock to that result.
    void abbruchEntsperrt_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<bool>("nochInSchlange");
        QTest::addColumn<bool>("entsperrt");
        QTest::newRow("weekly read") << "Q_WochPrgRd" << false << true;
        QTest::newRow("weekly write") << "Q_WochPrgWr" << false << true;
        QTest::newRow("clock") << "Q_TimeWr" << false << true;
        QTest::newRow("fault read") << "Q_Stoer" << false << false;
        QTest::newRow("firmware read") << "Q_FirmWare" << false << false;
        QTest::newRow("weekly read, one more queued") << "Q_WochPrgRd" << true << false;
    }
    void abbruchEntsperrt()
    {
        QFETCH(QString, befehl);
        QFETCH(bool, nochInSchlange);
        QFETCH(bool, entsperrt);
        QuorvelEngine *engine = fenster->Engine();
        QuorvelBefehl *cmd = nullptr;
        // Finds the command object by name; if names repeat, the last match is used.
        for (QuorvelBefehl *b : engine->Service()->Befehle)
            if (b->Name == befehl)
                cmd = b;
        QVERIFY(cmd);
        // A weekly read is started to put the window in its locked state, with the tab control
        // disabled.
        fenster->LesenWoPrgClick();
        QVERIFY(!fenster->TabControl1->isEnabled());
        // Emptying the queue means no weekly request is waiting. Rows with nochInSchlange keep the
        // queued read, which must hold the lock.
        if (!nochInSchlange)
            engine->Service()->MakrosSetzen({});
        QSignalSpy ergebnisse(fenster, &TwMiniQuorvel::Ergebnis);

        // The abort flag makes the following failure count as a user abort instead of a timeout.
        P().Abbruch = true;
        engine->BefehlFehlgeschlagen(cmd, cmd->Zeile + QStringLiteral(":TIMEOUT"));
        // The abort ends with a line in the error list only. No Ergebnis signal is sent and no
        // message box appears.
        QVERIFY(fenster->LBError->item(fenster->LBError->count() - 1)->text().endsWith(QStringLiteral("Benutzerabbruch!")));
        QCOMPARE(ergebnisse.count(), 0);
        QVERIFY(boxen().isEmpty());
        for (QWidget *w : std::initializer_list<QWidget *>{fenster->WochenProgramme, fenster->Status, fenster->Uhrzeit,
                                                            fenster->TabControl1})
            QCOMPARE(w->isEnabled(), entsperrt);
        // The check timer runs again exactly when the window is unlocked.
        QCOMPARE(fenster->CheckTimer->isActive(), entsperrt);
    }

    // A value beyond four hex digits can only stand in the cell under the cursor; neither a
    // write nor a save goes out with it.
    void ungueltigerWertNichtUebertragen()
    {
        fenster->WochPrgEmpfangen(GueltigeWoche());
        const QString pfad = daten() + QStringLiteral("alt.QWP");
        QVERIFY(Schreiben(pfad, "ALT\r\n"));
        grid()->setCurrentCell(2, 1);
        // -5 has no four-digit hex form. It stays raw because the cursor is still on the cell.
        grid()->item(2, 1)->setText(QStringLiteral("-5"));
        const QStringList vorher = makros();
        fenster->SendenWoPrgClick();
        // The queue is unchanged and the window stays unlocked, so the refused send started
        // nothing.
        QCOMPARE(makros(), vorher);
        QVERIFY(fenster->WochenProgramme->isEnabled());
        dialogAntwort = pfad;
        fenster->Speichern_WoPrgClick();
        // The old file is left untouched by the refused save.
        QCOMPARE(Lesen(pfad), QByteArray("ALT\r\n"));
        // One error box per refused action, the send and the save, both still visible.
        QCOMPARE(boxen().size(), 2);
        QVERIFY(boxen().first().startsWith(QStringLiteral("FEHLER|")));
    }

    void uhrStellen_data()
    {
        QTest::addColumn<bool>("sommer");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("summer time") << true << "0\tQ_TimeWr\t1";
        QTest::newRow("winter time") << false << "0\tQ_TimeWr\t0";
    }
    void uhrStellen()
    {
        // The parameter is 1 with summer time checked and 0 without it.
        QFETCH(bool, sommer);
        QFETCH(QString, zeile);
        fenster->SommerZeit->setChecked(sommer);
        // The click goes through the button's own signal, as a user's click would.
        fenster->SetTime->click();
        QVERIFY(makros().contains(zeile));
        // The clock request does not lock the controls.
        QVERIFY(fenster->WochenProgramme->isEnabled());
        QVERIFY(fenster->Uhrzeit->isEnabled());
    }

    // Enter while editing a cell commits it and moves on; the cell left is normalised.
    void enterWeiter()
    {
        // The window must be shown and exposed for focus and cell editors to work.
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster));
        grid()->setFocus();
        grid()->setCurrentCell(1, 3);
        // Typing into the focused grid opens an editor on the end-day cell, which takes the focus.
        QTest::keyClicks(grid(), QStringLiteral("9"));
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid());
        // Return commits "9", which is clamped to the end-day limit 7, and moves to the time
        // column of the same row.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid()->currentRow(), 1);
        QCOMPARE(grid()->currentColumn(), 4);
        QCOMPARE(zelle(1, 3), QStringLiteral("7"));
        // Without an editor open, Enter moves on too: from the last column to the next row.
        QApplication::processEvents();
        grid()->setFocus();
        // From the last value column, Enter wraps to the mode column of the next row.
        QTest::keyClick(grid(), Qt::Key_Enter);
        QCOMPARE(grid()->currentRow(), 2);
        QCOMPARE(grid()->currentColumn(), 1);
        // Tab moves between the cells and passes over the caption column.
        grid()->setCurrentCell(2, 4);
        // Tab from the time column also lands on the mode column of the next row, skipping the day
        // names.
        QTest::keyClick(grid(), Qt::Key_Tab);
        QCOMPARE(grid()->currentRow(), 3);
        QCOMPARE(grid()->currentColumn(), 1);
    }

    void hinweise()
    {
        // The end-day hint lists the seven days; the long mode text ends with mode 8 because the
        // window's oven type allows eight modes.
        const TwMiniQuorvel::TBetriebsartHinweis &h = fenster->HinweisBetriebsarten();
        QCOMPARE(h.EndTag, QStringLiteral("EndTag\n1: Montag\n2: Dienstag\n3: Mittwoch\n4: Donnerstag\n"
                                          "5: Freitag\n6: Samstag\n7: Sonntag\n"));
        QVERIFY(h.Lang.endsWith(QStringLiteral("7: SCH-GA Auto\n8: Nivorell")));

        // The end-day header and an end-day cell must give the end-day hint. A program cell, a day
        // name and a point outside the grid give the mode hint.
        const QRect ueberschrift3 = grid()->visualRect(grid()->model()->index(0, 3));
        const QRect zelle2 = grid()->visualRect(grid()->model()->index(4, 2));
        const QRect zelle3 = grid()->visualRect(grid()->model()->index(6, 3));
        const QRect tag = grid()->visualRect(grid()->model()->index(2, 0));
        const struct
        {
            QPoint p;
            bool endTag;
        } faelle[] = {{ueberschrift3.center(), true},
                      {zelle3.center(), true},
                      {zelle2.center(), false},
                      {tag.center(), false},
                      {QPoint(5000, 5000), false}};
        for (const auto &f : faelle) {
            // The mouse position is stored first; HinweisZeigen and NachtStartsHint then answer
            // for that stored position.
            fenster->NachtStartsMouseMove(f.p.x(), f.p.y());
            QString text = QStringLiteral("vorher");
            // For the grid, the hint call succeeds and replaces the caller's text completely.
            QVERIFY(fenster->HinweisZeigen(grid(), text));
            QCOMPARE(text, f.endTag ? h.EndTag : h.Lang);
            // The grid's own hint is the end-day text alone, or the long and short mode texts
            // joined by '|'.
            QCOMPARE(fenster->NachtStartsHint(), f.endTag ? h.EndTag : h.Lang + QLatin1Char('|') + h.Kurz);
        }
        QString fremd = QStringLiteral("bleibt");
        // For any other widget the call returns false and leaves the text untouched.
        QVERIFY(!fenster->HinweisZeigen(fenster->SetTime, fremd));
        QCOMPARE(fremd, QStringLiteral("bleibt"));

        // The hint event of the grid shows the text of the cell under the mouse.
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster));
        // A tooltip event sent to the viewport, with a local position and its global counterpart,
        // as Qt delivers a real hover.
        QHelpEvent hilfe(QEvent::ToolTip, zelle3.center(), grid()->viewport()->mapToGlobal(zelle3.center()));
        QApplication::sendEvent(grid()->viewport(), &hilfe);
        QCOMPARE(QToolTip::text(), h.EndTag);
        // Handling the event also updates the stored mouse x position.
        QCOMPARE(fenster->MausX, zelle3.center().x());
    }

    // Opening a file: the dialog's settings, the first line only, every line ending.
    void dateiOeffnen_data()
    {
        // Each row appends a different line ending and further lines after the week. Only the
        // first line may be used.
        QTest::addColumn<QByteArray>("nachWoche");
        QTest::newRow("CR LF and more lines") << QByteArray("\r\nFFFF\r\nzweite Zeile\r\n");
        QTest::newRow("line feed only") << QByteArray("\nFFFF\n");
        QTest::newRow("carriage return only") << QByteArray("\rFFFF\r");
        QTest::newRow("no line break") << QByteArray();
    }
    void dateiOeffnen()
    {
        QFETCH(QByteArray, nachWoche);
        const QString pfad = daten() + QStringLiteral("w.QWP");
        QVERIFY(Schreiben(pfad, GueltigeWoche().toLatin1() + nachWoche));
        dialogAntwort = pfad;
        fenster->LadenWoPrgClick();
        // Exactly one dialog request per click.
        QCOMPARE(dialoge.size(), 1);
        const TwMiniQuorvel::TDateiDialog &d = dialoge.first();
        QCOMPARE(d.Name, QStringLiteral("OpenDialog1"));
        QVERIFY(!d.Speichern);
        // The filter is given as pairs of a description and a pattern, all separated by '|'.
        QCOMPARE(d.Filter, QStringLiteral("Quorvel Wochen-Programme (*.QWP)|*.QWP|Alle Dateien (*.*)|*.*"));
        QCOMPARE(d.Endung, QStringLiteral("*.QWP"));
        // "Programme" does not exist and is not made: the dialog starts in the program folder.
        QCOMPARE(d.Ordner, P().Programmverzeichnis);
        QVERIFY(!QFileInfo::exists(P().Programmverzeichnis + QStringLiteral("Programme")));
        cursorWeg();
        // After loading, the grid converts back to the same 112 characters whatever line ending
        // followed them.
        QCOMPARE(WochPrgZuHex(fenster->WochPrgAusGitter()), GueltigeWoche());
        QVERIFY(boxen().isEmpty());
    }

    // "Laden" and "Speichern" start in "Programme" of the program folder, or in the program
    // folder while that does not exist, also after another window's dialog was used in a folder
    // of its own: the real dialogs, opened with the mouse.
    void dialogOrdner_data()
    {
        QTest::addColumn<bool>("speichern");
        QTest::newRow("Laden") << false;
        QTest::newRow("Speichern") << true;
    }
    void dialogOrdner()
    {
        QFETCH(bool, speichern);
        // Without the hook the window opens a real QFileDialog.
        fenster->Dateidialog = nullptr;
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster));
        // The zero timer fires inside the modal dialog's own event loop while the click is still
        // running. It reads the dialog's folder and rejects it, after which the click returns with
        // the folder set.
        const auto ordnerBeimKlick = [this](QPushButton *Knopf) {
            QString ordner;
            QTimer::singleShot(0, this, [&ordner] {
                if (auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                    ordner = dlg->directory().absolutePath();
                    dlg->reject();
                }
            });
            QTest::mouseClick(Knopf, Qt::LeftButton);
            return ordner;
        };
        // An editor's dialog, used in its own folder.
        const QString datei = daten() + QStringLiteral("Liste.QGR");
        QVERIFY(Schreiben(datei, "Init\r\n"));
        // A dialog of another window, pointed at the test's data folder and accepted there. The
        // Quorvel buttons must not start in that folder afterwards.
        TDateiDialog editor;
        editor.Filter = QStringLiteral("Quorvel Gär-Record (*.QGR)|*.QGR");
        editor.Ordner = daten();
        QTimer::singleShot(0, this, [datei] {
            if (auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                dlg->selectFile(datei);
                // Called through the meta-object so that the dialog closes as if its accept button
                // had been used.
                QMetaObject::invokeMethod(dlg, "accept");
            }
        });
        QCOMPARE(DateiWaehlen(nullptr, editor), datei);

        QPushButton *knopf = speichern ? fenster->Speichern_WoPrg : fenster->LadenWoPrg;
        // The absolute path is compared, because QFileDialog reports its folder in that form.
        const QString programm = QDir(P().Programmverzeichnis).absolutePath();
        QCOMPARE(ordnerBeimKlick(knopf), programm);
        // Once Programme exists, both buttons start inside it.
        QVERIFY(QDir(programm).mkdir(QStringLiteral("Programme")));
        QCOMPARE(ordnerBeimKlick(knopf), programm + QStringLiteral("/Programme"));
        QVERIFY(boxen().isEmpty());
    }

    // A first line that is not 112 characters long gives empty fields; a file that cannot be
    // read or has no line is reported, and only a file without a line empties the grid.
    void dateiOeffnenFehler_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("geleert");
        QTest::addColumn<QString>("box");
        QTest::newRow("short line") << "kurz" << true << "";
        QTest::newRow("empty first line") << "leerzeile" << true << "";
        QTest::newRow("line of 113") << "lang" << true << "";
        QTest::newRow("no line at all") << "leer" << true << "Listenindex überschreitet das Maximum (0)";
        QTest::newRow("missing file") << "fehlt" << false << "kann nicht geöffnet werden";
        QTest::newRow("a folder") << "ordner" << false << "kann nicht geöffnet werden";
        QTest::newRow("cancelled") << "abbruch" << false << "";
    }
    void dateiOeffnenFehler()
    {
        QFETCH(QString, art);
        QFETCH(bool, geleert);
        QFETCH(QString, box);
        // The grid starts with a valid week so that each case shows whether loading changed it.
        fenster->WochPrgEmpfangen(GueltigeWoche());
        cursorWeg();
        const QString pfad = daten() + QStringLiteral("w.QWP");
        if (art == QLatin1String("kurz"))
            QVERIFY(Schreiben(pfad, GueltigeWoche().left(111).toLatin1() + "\r\n"));
        else if (art == QLatin1String("leerzeile"))
            QVERIFY(Schreiben(pfad, "\r\n" + GueltigeWoche().toLatin1() + "\r\n"));
        else if (art == QLatin1String("lang"))
            QVERIFY(Schreiben(pfad, GueltigeWoche().toLatin1() + "0\r\n"));
        else if (art == QLatin1String("leer"))
            QVERIFY(Schreiben(pfad, QByteArray()));
        else if (art == QLatin1String("ordner"))
            QVERIFY(QDir().mkpath(pfad));
        // An empty answer stands for a cancelled dialog.
        dialogAntwort = art == QLatin1String("abbruch") ? QString() : pfad;
        fenster->LadenWoPrgClick();

        // A first line of the wrong length fills every day with empty fields. Empty end times show
        // as --00:01, like any end time that is no number.
        const bool leereFelder = art == QLatin1String("kurz") || art == QLatin1String("leerzeile")
                                 || art == QLatin1String("lang");
        for (int z = 1; z <= 7; ++z) {
            if (leereFelder)
                QCOMPARE(zeile(z), (QStringList{"", "", "", "--00:01"}));
            else if (geleert)
                QCOMPARE(zeile(z), (QStringList{"", "", "", ""}));
        }
        // A missing file, a folder or a cancel leaves the received week in the grid.
        if (!geleert)
            QCOMPARE(WochPrgZuHex(fenster->WochPrgAusGitter()), GueltigeWoche());
        // The failure shows as the modal error message, not as a self-closing box.
        QVERIFY2(boxen().isEmpty(), qPrintable(boxen().join(QLatin1Char(';'))));
        if (box.isEmpty()) {
            // u->boxen holds the modal messages the environment caught, each as a caption and a
            // text.
            QVERIFY(u->boxen.isEmpty());
        } else {
            QCOMPARE(u->boxen.size(), 1);
            const QString b = u->boxen.first().first + QLatin1Char('|') + u->boxen.first().second;
            QVERIFY2(b.startsWith(QStringLiteral("MiniQuorvel|")), qPrintable(b));
            QVERIFY2(b.contains(box), qPrintable(b));
            // The message names the path with native separators. Only the empty-file case reports
            // the list index instead.
            QVERIFY(b.contains(QDir::toNativeSeparators(pfad)) || art == QLatin1String("leer"));
        }
    }

    void dateiSpeichern()
    {
        fenster->WochPrgEmpfangen(GueltigeWoche());
        const QString pfad = daten() + QStringLiteral("WochenProgramme.QWP");
        // The old content is longer than a week and has two lines, so a save that did not truncate
        // would leave remnants.
        QVERIFY(Schreiben(pfad, "alter Inhalt, der laenger ist als eine Woche\r\nund zwei Zeilen\r\n"));
        dialogAntwort = pfad;
        fenster->Speichern_WoPrgClick();
        QCOMPARE(dialoge.size(), 1);
        const TwMiniQuorvel::TDateiDialog &d = dialoge.first();
        QCOMPARE(d.Name, QStringLiteral("SaveDialog1"));
        QVERIFY(d.Speichern);
        // The dialog suggests the file name WochenProgramme without an extension.
        QCOMPARE(d.Dateiname, QStringLiteral("WochenProgramme"));
        QCOMPARE(d.Filter, QStringLiteral("Quorvel Wochen-Programme (*.QWP)|*.QWP|Alle Dateien (*.*)|*.*"));
        QCOMPARE(d.Endung, QStringLiteral("*.QWP"));
        QCOMPARE(d.Ordner, P().Programmverzeichnis);
        QCOMPARE(Lesen(pfad), (GueltigeWoche() + QStringLiteral("\r\n")).toLatin1());
        // Only the target file is in the folder, so the save left no extra file beside it.
        QCOMPARE(QDir(daten()).entryList(QDir::Files), QStringList{QStringLiteral("WochenProgramme.QWP")});

        // Cancelled: nothing written.
        dialogAntwort.clear();
        // The grid is emptied so that a save despite the cancel would change the file.
        fenster->WochPrgGitterLeeren();
        fenster->Speichern_WoPrgClick();
        QCOMPARE(Lesen(pfad), (GueltigeWoche() + QStringLiteral("\r\n")).toLatin1());
        QVERIFY(boxen().isEmpty());
    }

    // A save that cannot be completed is reported and leaves what was there before.
    void dateiSpeichernFehler_data()
    {
        QTest::addColumn<QString>("art");
        // Three ways for the target to be unusable: the path is an existing folder with content,
        // the parent is a plain file, or the parent folder does not exist.
        QTest::newRow("target is a folder") << "ordner";
        QTest::newRow("folder is a plain file") << "dateiordner";
        QTest::newRow("folder missing") << "keinordner";
    }
    void dateiSpeichernFehler()
    {
        QFETCH(QString, art);
        fenster->WochPrgEmpfangen(GueltigeWoche());
        const QString datei = daten() + QStringLiteral("alt.QWP");
        QVERIFY(Schreiben(datei, "ALT\r\n"));
        QString pfad;
        if (art == QLatin1String("ordner")) {
            pfad = daten() + QStringLiteral("ziel.QWP");
            QVERIFY(QDir().mkpath(pfad + QStringLiteral("/inhalt")));
        } else if (art == QLatin1String("dateiordner")) {
            pfad = datei + QStringLiteral("/neu.QWP");
        } else {
            pfad = daten() + QStringLiteral("gibtsnicht/neu.QWP");
        }
        dialogAntwort = pfad;
        fenster->Speichern_WoPrgClick();
        QVERIFY(boxen().isEmpty());
        QCOMPARE(u->boxen.size(), 1);
        const QString b = u->boxen.first().first + QLatin1Char('|') + u->boxen.first().second;
        // The message starts with the caption MiniQuorvel, then Datei and the quoted path in
        // native separators.
        QVERIFY2(b.startsWith(QStringLiteral("MiniQuorvel|Datei \"") + QDir::toNativeSeparators(pfad)), qPrintable(b));
        QVERIFY2(b.contains(QStringLiteral("kann nicht erstellt werden")), qPrintable(b));
        QCOMPARE(Lesen(datei), QByteArray("ALT\r\n"));
        if (art == QLatin1String("ordner"))
            QVERIFY(QFileInfo(pfad + QStringLiteral("/inhalt")).isDir());
        // No temporary file is left behind.
        QCOMPARE(QDir(daten()).entryList(QDir::Files), QStringList{QStringLiteral("alt.QWP")});
    }

    // The file helpers without the window.
    void dateiHelfer()
    {
        const QString pfad = daten() + QStringLiteral("x.QWP");
        QString fehler;
        // The static helpers work on a path and an error text alone, with no window.
        QVERIFY(TwMiniQuorvel::WochPrgDateiSchreiben(pfad, GueltigeWoche(), fehler));
        QStringList zeilen;
        QVERIFY(TwMiniQuorvel::WochPrgDateiLesen(pfad, zeilen, fehler));
        // Reading returns the file's lines without their line endings: a single line equal to the
        // week.
        QCOMPARE(zeilen, QStringList{GueltigeWoche()});
        // A missing file gives false, an error starting with "Datei " and an empty line list.
        QVERIFY(!TwMiniQuorvel::WochPrgDateiLesen(daten() + QStringLiteral("nein.QWP"), zeilen, fehler));
        QVERIFY(fehler.startsWith(QStringLiteral("Datei ")));
        QVERIFY(zeilen.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWochenprogramm)
#include "tst_wochenprogramm.moc"
