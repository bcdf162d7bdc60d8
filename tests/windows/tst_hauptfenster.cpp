// The main window: creation, port list and port test, address, settings, keys, shutdown.

#include "ptyfenster_umgebung.h"

#include "controller/ComPort.h"
#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "simulator/PtySimulator.h"
#include "simulator/QuorvelSimulator.h"
#include "support/uAbout.h"
#include "windows/uQuorvel.h"

#include <QMessageBox>
#include <QPointer>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPoint>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

// Each private slot is a Qt Test function, run in declaration order; a slot with a _data partner
// runs once per row. init and cleanup wrap every function, so each one starts with a newly made
// Hauptfensterumgebung. Functions that need another setup, such as portWechselPrueft, drop it and
// build their own.
class TestHauptfenster : public QObject
{
    Q_OBJECT
    std::unique_ptr<Hauptfensterumgebung> u;

    // Collects the item texts in index order. The editable text is not included, so a test can
    // tell a listed port from one that is only shown as text (see gespeicherterPortFehlt, where
    // COM111 is shown but not listed).
    static QStringList Eintraege(const QComboBox *box)
    {
        QStringList l;
        for (int i = 0; i < box->count(); ++i)
            l << box->itemText(i);
        return l;
    }

private slots:
    // Qt's test mode makes QStandardPaths return test-specific locations, so files the window
    // writes through those paths stay out of the user's real directories for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // cleanup also runs after a failed QVERIFY has left a function early, so a window from a
    // failed row is destroyed before the next row's init.
    void init() { u = std::make_unique<Hauptfensterumgebung>(); }
    void cleanup() { u.reset(); }

    void serviceWort_data()
    {
        // An argument matches only when it is the whole word, with ASCII letters compared without
        // case. Another argument may come before it. A suffix, a leading slash or a leading blank
        // means no match.
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("keine") << QStringList() << false;
        QTest::newRow("gross") << QStringList{QStringLiteral("VOXIM")} << true;
        QTest::newRow("klein") << QStringList{QStringLiteral("voxim")} << true;
        QTest::newRow("gemischt") << QStringList{QStringLiteral("vOxIm")} << true;
        QTest::newRow("eines von mehreren")
            << QStringList{QStringLiteral("-x"), QStringLiteral("datei"), QStringLiteral("Voxim")} << true;
        QTest::newRow("teil eines wortes") << QStringList{QStringLiteral("voxim2")} << false;
        QTest::newRow("mit vorsatz") << QStringList{QStringLiteral("/voxim")} << false;
        QTest::newRow("mit blank") << QStringList{QStringLiteral(" voxim")} << false;
        // Only a..z are raised: the dotless i does not become I.
        QTest::newRow("punktloses i") << QStringList{QStringLiteral("vox\u0131m")} << false;
        QTest::newRow("I mit punkt") << QStringList{QStringLiteral("VOX\u0130M")} << false;
    }
    void serviceWort()
    {
        QFETCH(QStringList, argumente);
        QFETCH(bool, erwartet);
        // The function is static, so the window is never created here; the environment made by
        // init stays unused.
        QCOMPARE(TwMiniQuorvel::ServiceWortGefunden(argumente), erwartet);
    }

    void startZustand()
    {
        // The state straight after creation, with no settings stored: default address, echo off,
        // both polling boxes ticked, and timers either running or idle at the intervals checked
        // below.
        TwMiniQuorvel *f = u->erzeugen();
        QCOMPARE(f->windowTitle(), QStringLiteral("MiniQuorvel"));
        QCOMPARE(P().ModulName, QStringLiteral("MiniQuorvel"));
        // The menu bar's hinted height is subtracted, so the 671×732 check covers the area below
        // the menu, whatever height the style gives the bar.
        QCOMPARE(f->size() - QSize(0, f->menuBar()->sizeHint().height()), QSize(671, 732));
        QVERIFY(!P().ServiceModus);
        QVERIFY(!P().Beenden);
        QVERIFY(!P().Wartet);
        QVERIFY(P().AktuellerBefehl);
        QVERIFY(f->DebugPanel->isHidden());
        QVERIFY(f->AlleStatusPollen->isChecked());
        QVERIFY(f->Tracking->isChecked());
        QVERIFY(!f->MitEchoRS485->isChecked());
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0600"));
        QCOMPARE(f->LBError->count(), 1);
        QVERIFY(f->FortschrittPanel->isHidden());
        QCOMPARE(f->FortschrittPanel->pos(), QPoint(96, 80));
        QVERIFY(f->Engine()->TimerHerz->isActive());
        QVERIFY(f->Engine()->StatusTimer->isActive());
        QVERIFY(!f->CheckTimer->isActive());
        // CheckTimer is idle at 10000 ms, UhrTimer runs every 500 ms, and EndeTimer waits at 200
        // ms. schliessen shows EndeTimer starting at close and stopping again.
        QCOMPARE(f->CheckTimer->interval(), 10000);
        QVERIFY(f->UhrTimer->isActive());
        QCOMPARE(f->UhrTimer->interval(), 500);
        QVERIFY(!f->EndeTimer->isActive());
        QCOMPARE(f->EndeTimer->interval(), 200);
        QVERIFY(f->BefehlsFenster());
        QVERIFY(f->BefehlsFenster()->isHidden());
        QCOMPARE(f->Info2->text(), QStringLiteral("Info"));
        QVERIFY(f->Uhrzeit->layout() && f->WochenProgramme->layout());
        QVERIFY(f->Status->isAncestorOf(f->AnzStoer_E));
        QVERIFY(f->Uhrzeit->isAncestorOf(f->PCZeit) && f->Uhrzeit->isAncestorOf(f->DateEdit_E));
        QVERIFY(f->Fensterpanel->isAncestorOf(f->LBout));
        // The port is closed after its test; COM1 is no serial port here, so only the log says so.
        QVERIFY(!f->Port()->Open());
        // The port test failed, yet there is no box. The window has not been shown, and
        // portTestFehler shows that a hidden window gets only the log line.
        QVERIFY(u->boxen.isEmpty());
        QVERIFY(u->fehlerLog().contains(QStringLiteral("Schnittstelle bei Programmstart nicht bereit!")));
    }

    void komponentenNamen()
    {
        TwMiniQuorvel *f = u->erzeugen();
        // findChild searches by object name, so renaming any of these widgets, timers or the
        // ComPort object fails here. QVERIFY2 reports the name that was not found.
        const char *namen[] = {"VezuvodBox", "ComBox", "ComportBox", "MitEchoRS485", "QuorvelBox", "QuorvelAdrEdit",
                               "TabControl1", "Uhrzeit", "WochenProgramme", "Status", "OpenNivorell", "OpenGaerProg",
                               "FortschrittPanel", "Gauge1", "Cancel", "Fensterpanel", "Befehl_Box", "AntwortBox",
                               "FehlerBox", "LBout", "LBIn", "LBError", "FAktSplitter", "DDESplitter", "Panel1",
                               "AnzeigenLoeschen", "Tracking", "LastAnswer", "LastError", "DebugPanel", "OfenShow",
                               "NewIniReadBtn", "AlleStatusPollen", "StatusBar1", "MainMenu1", "Info2", "CheckTimer",
                               "UhrTimer", "EndeTimer", "PCZeit", "DateEdit_E", "IstT_E", "SollT_E", "IstF_E",
                               "SollF_E", "AktBetr_E", "AktUBetr_E", "ProgNr_E", "DrehVerd_E", "AnzStoer_E",
                               "TimerHerz", "StatusTimer", "TimeOut1", "TimeOut2", "ComWaitTimer", "ComPort"};
        for (const char *n : namen)
            QVERIFY2(f->findChild<QObject *>(QString::fromLatin1(n)), n);
        const QStringList texte = {"Störung", "Licht", "Rahmenheizung", "Schockklap. auf", "Schockklap. zu",
                                   "Heizen 1", "Befeuchten", "Heizen 2", "Kompressor A", "Verdampferlüfter",
                                   "Kompressor B", "Heizen 3", "Entfeuchten", "Modem", "Endzeit erreicht",
                                   "Schocken", "Backofen Start", "Mag.vent.Kühl"};
        // The 18 relay boxes are named CheckBox0 to CheckBox17. Each must be the same object as
        // the Relais entry with that index and carry the caption at the same position in texte.
        for (int i = 0; i < 18; ++i) {
            QCheckBox *box = f->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(i));
            QVERIFY(box);
            QCOMPARE(f->Relais[size_t(i)], box);
            QCOMPARE(box->text(), texte[i]);
        }
        // The title ends with two blanks, and QCOMPARE checks them exactly.
        QCOMPARE(f->Status->title(), QStringLiteral("Status  "));
        QCOMPARE(f->WochenProgramme->title(), QStringLiteral("Wochen-Programme"));
        QCOMPARE(f->OpenGaerProg->text(), QStringLiteral("Gär-Programme"));
        QCOMPARE(f->LastAnswer->text(), QStringLiteral("LastAnswer"));
    }

    // The list holds the COM names that exist, in order; the text follows the rules of the list.
    void portListe_data()
    {
        // vorher is the edit text before the list is filled; nachher is what must stay shown
        // afterwards. A text not in COM form and the lowercase com5 both give COM1, even though
        // COM5 exists, so matching is case-sensitive. A name that is listed stays. A name with a
        // suffix that is not listed also stays as typed. Empty text gives COM1.
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("entwurfstext") << QStringLiteral("ComPort") << QStringLiteral("COM1");
        QTest::newRow("klein com") << QStringLiteral("com5") << QStringLiteral("COM1");
        QTest::newRow("vorhanden") << QStringLiteral("COM5") << QStringLiteral("COM5");
        QTest::newRow("nicht vorhanden") << QStringLiteral("COM77(USB)") << QStringLiteral("COM77(USB)");
        QTest::newRow("leer") << QString() << QStringLiteral("COM1");
    }
    void portListe()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, nachher);
        // Ports 5 and 100 are made to exist and so must be listed. Port 120 points nowhere and
        // must be left out even though its link is there.
        QVERIFY(u->portLink(5, QStringLiteral("/dev/null")));
        QVERIFY(u->portLink(100, QStringLiteral("/dev/null")));
        QVERIFY(u->portLink(120, u->prog() + QStringLiteral("nirgends")));   // dangling
        TwMiniQuorvel *f = u->erzeugen();
        f->ComportBox->setEditText(vorher);
        // The number is read after setEditText, because setting the text can itself choose a port
        // (portTestFehler sees COM9 chosen that way). The last check therefore measures only the
        // fill.
        const int portDanach = f->Port()->ComNumber();
        f->PortListeFuellen();
        const QStringList l = Eintraege(f->ComportBox);
        QVERIFY(l.contains(QStringLiteral("COM1")));
        QVERIFY(l.contains(QStringLiteral("COM5")));
        QVERIFY(l.contains(QStringLiteral("COM100")));
        QVERIFY(!l.contains(QStringLiteral("COM120")));
        // The order is numeric. Sorted as text, COM100 would come before COM5; here COM5 must come
        // first.
        QVERIFY(l.indexOf(QStringLiteral("COM1")) < l.indexOf(QStringLiteral("COM5")));
        QVERIFY(l.indexOf(QStringLiteral("COM5")) < l.indexOf(QStringLiteral("COM100")));
        QCOMPARE(f->ComportBox->currentText(), nachher);
        // The open list marks the port the text names (none when it is not listed).
        QCOMPARE(f->ComportBox->currentIndex(), l.indexOf(nachher));
        // Filling the list is no port choice.
        QCOMPARE(f->Port()->ComNumber(), portDanach);
    }

    // A stored port is the one the list marks at start.
    void gespeicherterPortMarkiert()
    {
        // The list has COM1 first, and COM5 comes after it. An index above 0 therefore proves the
        // stored name selected the listed entry, not just the shown text.
        QVERIFY(u->portLink(5, QStringLiteral("/dev/null")));
        u->einstellungSetzen(QStringLiteral("COMPORT"), QStringLiteral("COM5"));
        TwMiniQuorvel *f = u->erzeugen();
        QCOMPARE(f->ComportBox->currentText(), QStringLiteral("COM5"));
        QCOMPARE(f->ComportBox->currentIndex(), f->ComportBox->findText(QStringLiteral("COM5")));
        QVERIFY(f->ComportBox->currentIndex() > 0);
        QCOMPARE(f->Port()->ComNumber(), 5);
    }

    // Choosing a port while another is open: the old one is closed, the chosen one opened and
    // closed as a test, and a port that cannot be opened gets the box, picked or typed.
    void portWechselPrueft_data()
    {
        // ausListe chooses the port by index from the list; otherwise the name is typed as edit
        // text. COM1 has no line here and cannot be opened. COM8 is the second pty line made
        // below. fehler expects the COM-ERROR box.
        QTest::addColumn<bool>("ausListe");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("fehler");
        QTest::newRow("picked, unusable") << true << 1 << true;
        QTest::newRow("typed, unusable") << false << 1 << true;
        QTest::newRow("picked, usable") << true << 8 << false;
        QTest::newRow("typed, usable") << false << 8 << false;
    }
    void portWechselPrueft()
    {
        QFETCH(bool, ausListe);
        QFETCH(int, nummer);
        QFETCH(bool, fehler);
        // The environment from init is dropped. This test builds its own around a pty line, plus a
        // second line on 8 as the target for the usable rows.
        u.reset();
        PtyFensterumgebung pu(7);
        QVERIFY2(pu.leitung.laeuft(), qPrintable(pu.leitung.fehler()));
        PtyLeitung zweite(pu.prog(), 8);
        QVERIFY2(zweite.laeuft(), qPrintable(zweite.fehler()));
        TwMiniQuorvel *f = pu.anschliessen();
        // The window is shown because only a visible window gets the error box. The list is filled
        // so COM8 can be picked by index.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->PortListeFuellen();
        // The port is in use: a command went out and was answered.
        f->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("FWR\t00\t"));
        // Waits up to 5 s until LBIn holds at least two lines and Wartet is false. The port is
        // then open and idle when the choice is made, so the switch must close it.
        QVERIFY(QTest::qWaitFor([&] { return f->LBIn->count() >= 2 && !P().Wartet; }, 5000));
        QVERIFY(f->Port()->Open());

        const QString name = QStringLiteral("COM%1").arg(nummer);
        if (ausListe) {
            const int i = f->ComportBox->findText(name);
            QVERIFY(i >= 0);
            f->ComportBox->setCurrentIndex(i);
        } else {
            f->ComportBox->setEditText(name);
        }
        // Both ways of choosing set the number and leave the port closed. The chosen port is only
        // opened and closed as a test, and the previously open one is not reopened.
        QCOMPARE(f->Port()->ComNumber(), nummer);
        QVERIFY(!f->Port()->Open());
        if (fehler) {
            QCOMPARE(pu.boxen.size(), 1);
            QCOMPARE(pu.boxen[0].first, QStringLiteral("COM-ERROR!"));
            QCOMPARE(pu.boxen[0].second, QStringLiteral("Comport COM%1 kann nicht geöffnet werden!\n"
                                                        "bitte andere Schnittstelle wählen!").arg(nummer));
        } else {
            QVERIFY(pu.boxen.isEmpty());
        }
        // Locals are destroyed in reverse order, so zweite would close its line while the window
        // still existed. Resetting the window here makes it go first.
        pu.fenster.reset();
    }

    void portNummerAusText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nummer");
        // Digits right after the leading letters give the number, ending at the parenthesis:
        // COM12(USB) gives 12. With a blank before the parenthesis, with no letters in front (12),
        // with no digits, or when empty, the result is 1. XYZ7 gives 7, so the letters themselves
        // are not checked.
        QTest::newRow("COM12(USB)") << QStringLiteral("COM12(USB)") << 12;
        QTest::newRow("COM12 (USB)") << QStringLiteral("COM12 (USB)") << 1;
        QTest::newRow("COM3") << QStringLiteral("COM3") << 3;
        QTest::newRow("12") << QStringLiteral("12") << 1;
        QTest::newRow("COMx") << QStringLiteral("COMx") << 1;
        QTest::newRow("ComPort") << QStringLiteral("ComPort") << 1;
        QTest::newRow("XYZ7") << QStringLiteral("XYZ7") << 7;
        QTest::newRow("leer") << QString() << 1;
    }
    void portNummerAusText()
    {
        QFETCH(QString, text);
        QFETCH(int, nummer);
        // Ports 3, 7 and 12 exist, so every expected number other than the fallback names a real
        // port.
        for (int n : {3, 7, 12})
            QVERIFY(u->portLink(n, QStringLiteral("/dev/null")));
        TwMiniQuorvel *f = u->erzeugen();
        // The port is set to 99 first, so an expected 1 comes from the fallback and not from the
        // number the port had before.
        f->Port()->setComNumber(99);
        f->ComportBox->setEditText(text);
        // An empty text set twice fires no change: run the handler as the form does.
        f->ComportBoxChange();
        QCOMPARE(f->Port()->ComNumber(), nummer);
        // The baud rate stays 9600 whatever the text, and the port ends closed after its test.
        QCOMPARE(f->Port()->Baud(), 9600);
        QVERIFY(!f->Port()->Open());
    }

    // The port test: the box only while the window is visible, the log line always.
    void portTestFehler_data()
    {
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("sichtbar") << true;
        QTest::newRow("unsichtbar") << false;
    }
    void portTestFehler()
    {
        QFETCH(bool, sichtbar);
        QVERIFY(u->portLink(9, QStringLiteral("/dev/null")));
        TwMiniQuorvel *f = u->erzeugen();
        if (sichtbar) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
        }
        // The file is removed after the window is created. A line written at start is gone, so the
        // count of 1 below comes from the COM9 test alone.
        QFile::remove(LogVerzeichnis(QDate::currentDate()) + QStringLiteral("MiniQuorvel.err"));
        f->ComportBox->setEditText(QStringLiteral("COM9"));
        QCOMPARE(f->Port()->ComNumber(), 9);
        QVERIFY(!f->Port()->Open());
        if (sichtbar) {
            QCOMPARE(u->boxen.size(), 1);
            QCOMPARE(u->boxen[0].first, QStringLiteral("COM-ERROR!"));
            QCOMPARE(u->boxen[0].second,
                     QStringLiteral("Comport COM9 kann nicht geöffnet werden!\nbitte andere Schnittstelle wählen!"));
        } else {
            QVERIFY(u->boxen.isEmpty());
        }
        QCOMPARE(u->fehlerLog().count(QStringLiteral("Schnittstelle bei Programmstart nicht bereit!")), 1);
    }

    // A port that works: no box, closed after the test, also when it was open before.
    void portTestGut()
    {
        // The simulator answers to 0600, the address the field holds without stored settings. The
        // pty exposes it as COM4.
        QuorvelSimulator sim(QStringLiteral("0600"));
        PtySimulator pty(&sim);
        QVERIFY2(pty.starten(u->prog(), 4), qPrintable(pty.fehler()));
        TwMiniQuorvel *f = u->erzeugen();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->ComportBox->setEditText(QStringLiteral("COM4"));
        QVERIFY(u->boxen.isEmpty());
        QCOMPARE(f->Port()->ComNumber(), 4);
        QVERIFY(!f->Port()->Open());
        // Opened by hand, then the text changes to COM4(pty). That parses to the same number 4,
        // and the test runs again and leaves the port closed with no box.
        f->Port()->setOpen(true);
        QVERIFY(f->Port()->Open());
        f->ComportBox->setEditText(QStringLiteral("COM4(pty)"));
        QVERIFY(u->boxen.isEmpty());
        QVERIFY(!f->Port()->Open());
    }

    void adresseGueltig_data()
    {
        // The result is the value of four uppercase hex digits, or -1. For example, 0600 is 0x600
        // = 1536. 0000 is out of range because the lowest is 1. Lowercase letters, five digits, a
        // non-hex letter and empty text are all refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wert");
        QTest::newRow("0000") << QStringLiteral("0000") << -1;
        QTest::newRow("FFFF") << QStringLiteral("FFFF") << 65535;
        QTest::newRow("0600") << QStringLiteral("0600") << 0x600;
        QTest::newRow("0a00") << QStringLiteral("0a00") << -1;
        QTest::newRow("0001") << QStringLiteral("0001") << 1;
        QTest::newRow("leer") << QString() << -1;
        QTest::newRow("10000") << QStringLiteral("10000") << -1;
        QTest::newRow("06G0") << QStringLiteral("06G0") << -1;
    }
    void adresseGueltig()
    {
        QFETCH(QString, text);
        QFETCH(int, wert);
        QCOMPARE(TwMiniQuorvel::AdresseGueltig(text), wert);
    }

    // Leaving the field: an incomplete address is refused by the mask, a complete invalid one
    // gets the ERROR box; the text stays as typed and the engine uses it.
    void adresseVerlassen_data()
    {
        // geaendert sets the field's modified flag: the unmodified incomplete row gets no box.
        // grund is the focus-out reason. With ActiveWindowFocusReason even 0000 gets no box. The
        // mouse row uses a valid address.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("geaendert");
        QTest::addColumn<int>("grund");
        QTest::addColumn<QString>("box");
        const int tab = Qt::TabFocusReason;
        QTest::newRow("gueltig") << QStringLiteral("0601") << true << tab << QString();
        QTest::newRow("0000") << QStringLiteral("0000") << true << tab << QStringLiteral("ERROR");
        QTest::newRow("klein") << QStringLiteral("0a00") << true << tab << QStringLiteral("ERROR");
        QTest::newRow("unvollstaendig") << QStringLiteral("06") << true << tab << QStringLiteral("maske");
        QTest::newRow("unvollstaendig, nicht bearbeitet") << QStringLiteral("06") << false << tab << QString();
        QTest::newRow("anderes fenster") << QStringLiteral("0000") << true << int(Qt::ActiveWindowFocusReason)
                                         << QString();
        QTest::newRow("maus") << QStringLiteral("FFFF") << true << int(Qt::MouseFocusReason) << QString();
    }
    void adresseVerlassen()
    {
        QFETCH(QString, text);
        QFETCH(bool, geaendert);
        QFETCH(int, grund);
        QFETCH(QString, box);
        TwMiniQuorvel *f = u->erzeugen();
        f->QuorvelAdrEdit->setText(text);
        f->QuorvelAdrEdit->setModified(geaendert);
        // The focus-out event is sent directly with the row's reason. The window need not be
        // shown, and focus never really moves.
        QFocusEvent aus(QEvent::FocusOut, Qt::FocusReason(grund));
        QApplication::sendEvent(f->QuorvelAdrEdit, &aus);
        if (box.isEmpty()) {
            QVERIFY(u->boxen.isEmpty());
        } else {
            QCOMPARE(u->boxen.size(), 1);
            if (box == QLatin1String("ERROR")) {
                QCOMPARE(u->boxen[0].first, QStringLiteral("ERROR"));
                QCOMPARE(u->boxen[0].second, QStringLiteral("Bitte eine gültige Quorvel-Adresse eintragen"));
            } else {
                QVERIFY(u->boxen[0].first != QStringLiteral("ERROR"));
            }
        }
        // Whatever box appears, the text stays as typed, and the engine's address equals it, even
        // the refused 0000 or an incomplete 06.
        QCOMPARE(f->QuorvelAdrEdit->text(), text);
        QCOMPARE(f->Engine()->Adresse(), text);
    }

    void adresseMaske()
    {
        TwMiniQuorvel *f = u->erzeugen();
        f->QuorvelAdrEdit->clear();
        // The mask takes four characters, so the fifth is dropped. Lowercase hex passes the mask
        // even though AdresseGueltig refuses it, so acceptable input does not mean a valid
        // address.
        QTest::keyClicks(f->QuorvelAdrEdit, QStringLiteral("0a0b7"));
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0a0b"));
        QVERIFY(f->QuorvelAdrEdit->hasAcceptableInput());
    }

    // The mask's message says Esc undoes the edit: Esc brings back the address the field
    // held before, and the engine uses it again.
    void adresseEsc()
    {
        TwMiniQuorvel *f = u->erzeugen();
        // Real focus changes need a visible window, so it is shown before any setFocus.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->QuorvelAdrEdit->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return f->QuorvelAdrEdit->hasFocus(); }, 2000));
        f->QuorvelAdrEdit->selectAll();
        // Typing over the selection and deleting the rest leaves two of the four digits, which the
        // mask does not accept.
        QTest::keyClicks(f->QuorvelAdrEdit, QStringLiteral("06"));
        QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Delete);
        QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Delete);
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("06"));
        QVERIFY(!f->QuorvelAdrEdit->hasAcceptableInput());
        // Leaving: the mask refuses and keeps the focus.
        f->MitEchoRS485->setFocus(Qt::TabFocusReason);
        QCOMPARE(u->boxen.size(), 1);
        QVERIFY(u->boxen[0].second.contains(QStringLiteral("Esc-Taste")));
        QVERIFY(QTest::qWaitFor([&] { return f->QuorvelAdrEdit->hasFocus(); }, 2000));
        QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Escape);
        // Esc restores the address the field held before the edit, 0600, not an empty mask. The
        // engine follows.
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0600"));
        QCOMPARE(f->Engine()->Adresse(), QStringLiteral("0600"));
        // Now the field can be left without a message.
        f->MitEchoRS485->setFocus(Qt::TabFocusReason);
        QCOMPARE(u->boxen.size(), 1);

        // A completed valid edit is what Esc brings back next time.
        f->QuorvelAdrEdit->setFocus(Qt::TabFocusReason);
        f->QuorvelAdrEdit->selectAll();
        QTest::keyClicks(f->QuorvelAdrEdit, QStringLiteral("0701"));
        f->MitEchoRS485->setFocus(Qt::TabFocusReason);
        f->QuorvelAdrEdit->setFocus(Qt::TabFocusReason);
        f->QuorvelAdrEdit->selectAll();
        QTest::keyClicks(f->QuorvelAdrEdit, QStringLiteral("9"));
        QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Escape);
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0701"));
        QCOMPARE(u->boxen.size(), 1);
    }

    void serviceTaste_data()
    {
        // Ctrl+Shift+Alt+D toggles DebugPanel, also inside the address field and with the keypad
        // modifier added. Two of the three modifiers, or another key, leave it hidden.
        QTest::addColumn<int>("modifikatoren");
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("imFeld");
        QTest::addColumn<bool>("sichtbar");
        const int alle = int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QTest::newRow("strg umschalt alt D") << alle << int(Qt::Key_D) << false << true;
        QTest::newRow("im adressfeld") << alle << int(Qt::Key_D) << true << true;
        QTest::newRow("mit ziffernblock") << (alle | int(Qt::KeypadModifier)) << int(Qt::Key_D) << false << true;
        QTest::newRow("strg alt D") << int(Qt::ControlModifier | Qt::AltModifier) << int(Qt::Key_D) << false << false;
        QTest::newRow("strg umschalt D") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_D) << true
                                         << false;
        QTest::newRow("andere taste") << alle << int(Qt::Key_E) << false << false;
    }
    void serviceTaste()
    {
        QFETCH(int, modifikatoren);
        QFETCH(int, taste);
        QFETCH(bool, imFeld);
        QFETCH(bool, sichtbar);
        TwMiniQuorvel *f = u->erzeugen();
        // Both arms are cast to QWidget* so the conditional has one type.
        QWidget *ziel = imFeld ? static_cast<QWidget *>(f->QuorvelAdrEdit) : static_cast<QWidget *>(f);
        QTest::keyClick(ziel, Qt::Key(taste), Qt::KeyboardModifiers(modifikatoren));
        QCOMPARE(!f->DebugPanel->isHidden(), sichtbar);
        // Pressed again: back to hidden.
        QTest::keyClick(ziel, Qt::Key(taste), Qt::KeyboardModifiers(modifikatoren));
        // The second press hides the panel in every row; rows that never showed it stay hidden.
        // The unchanged address shows the combination was not typed into the field as text.
        QVERIFY(f->DebugPanel->isHidden());
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0600"));
    }

    // ---- settings ----

    void einstellungenGeladen()
    {
        // All four keys are stored before the window is created, and each must be in force right
        // after start: list text, port number, address field and engine, directory, and echo box
        // and engine.
        QVERIFY(u->portLink(5, QStringLiteral("/dev/null")));
        u->einstellungSetzen(QStringLiteral("COMPORT"), QStringLiteral("COM5"));
        u->einstellungSetzen(QStringLiteral("QorAdresse"), QStringLiteral("0A01"));
        u->einstellungSetzen(QStringLiteral("PrgVerzeichnis"), QStringLiteral("/daten/backprogramme"));
        u->einstellungSetzen(QStringLiteral("Echo"), 1);
        TwMiniQuorvel *f = u->erzeugen();
        QCOMPARE(f->ComportBox->currentText(), QStringLiteral("COM5"));
        QCOMPARE(f->Port()->ComNumber(), 5);
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0A01"));
        QCOMPARE(f->Engine()->Adresse(), QStringLiteral("0A01"));
        QCOMPARE(P().BackprogrammeQuorvel, QStringLiteral("/daten/backprogramme"));
        QVERIFY(f->MitEchoRS485->isChecked());
        QVERIFY(f->Engine()->MitEchoRS485());
        // What the store says is no knowledge of the line.
        QVERIFY(!f->Engine()->EchoBekannt());
    }

    // The box as the operator clicks it and as the engine sets it: the engine's option follows
    // the click, which leaves the echo to be shown again by a read; the engine's findings tick
    // and untick the box.
    void echoOptionGeklickt()
    {
        TwMiniQuorvel *f = u->erzeugen();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QuorvelEngine *e = f->Engine();
        // Before each click, EchoFestlegen puts the engine into a set echo state. Whatever it set,
        // the click leaves EchoBekannt false, and the option follows the box.
        e->EchoFestlegen(false);
        // Clicked at x = 8, half height, where the indicator sits at the box's left edge.
        QTest::mouseClick(f->MitEchoRS485, Qt::LeftButton, {}, QPoint(8, f->MitEchoRS485->height() / 2));
        QVERIFY(f->MitEchoRS485->isChecked());
        QVERIFY(e->MitEchoRS485());
        QVERIFY(!e->EchoBekannt());
        e->EchoFestlegen(true);
        QTest::mouseClick(f->MitEchoRS485, Qt::LeftButton, {}, QPoint(8, f->MitEchoRS485->height() / 2));
        QVERIFY(!f->MitEchoRS485->isChecked());
        QVERIFY(!e->MitEchoRS485());
        QVERIFY(!e->EchoBekannt());
        // The signals are emitted by hand, so the box follows the engine without any line
        // attached.
        emit e->EchoErkannt();
        QVERIFY(f->MitEchoRS485->isChecked());
        emit e->EchoAusgeschaltet();
        QVERIFY(!f->MitEchoRS485->isChecked());
    }

    // A stored port that no longer exists: the text stays, the test fails with the log line only.
    void gespeicherterPortFehlt()
    {
        // COM111 has no link. The text and the number 111 are kept, the entry is not added to the
        // list, and the failed test reaches only the log because the window is not shown.
        u->einstellungSetzen(QStringLiteral("COMPORT"), QStringLiteral("COM111"));
        TwMiniQuorvel *f = u->erzeugen();
        QCOMPARE(f->ComportBox->currentText(), QStringLiteral("COM111"));
        QVERIFY(!Eintraege(f->ComportBox).contains(QStringLiteral("COM111")));
        QCOMPARE(f->Port()->ComNumber(), 111);
        QVERIFY(u->boxen.isEmpty());
        QVERIFY(u->fehlerLog().contains(QStringLiteral("Schnittstelle bei Programmstart nicht bereit!")));
    }

    void einstellungenFehlen()
    {
        // Defaults with nothing stored: COM1, address 0600, the program directory plus
        // Backprogramme/Quorvel, and echo off.
        TwMiniQuorvel *f = u->erzeugen();
        QCOMPARE(f->ComportBox->currentText(), QStringLiteral("COM1"));
        QCOMPARE(f->Port()->ComNumber(), 1);
        QCOMPARE(f->QuorvelAdrEdit->text(), QStringLiteral("0600"));
        QCOMPARE(P().BackprogrammeQuorvel, u->prog() + QStringLiteral("Backprogramme/Quorvel"));
        QVERIFY(!f->MitEchoRS485->isChecked());
    }

    // A value of another type is skipped, the others are read.
    void einstellungFalscherTyp_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("wert");
        QTest::newRow("COMPORT liste") << QStringLiteral("COMPORT") << QVariant(QStringList{"COM5", "COM6"});
        QTest::newRow("COMPORT punkt") << QStringLiteral("COMPORT") << QVariant(QPoint(5, 6));
        QTest::newRow("QorAdresse bytes") << QStringLiteral("QorAdresse") << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("PrgVerzeichnis liste") << QStringLiteral("PrgVerzeichnis") << QVariant(QStringList{"a", "b"});
        QTest::newRow("Echo text") << QStringLiteral("Echo") << QVariant(QStringLiteral("ja"));
        QTest::newRow("Echo liste") << QStringLiteral("Echo") << QVariant(QStringList{"1", "1"});
    }
    void einstellungFalscherTyp()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, wert);
        // Good values for all four keys; each row replaces just one of them with a value of the
        // wrong type.
        const QVariantMap gut = {{QStringLiteral("COMPORT"), QStringLiteral("COM77")},
                                 {QStringLiteral("QorAdresse"), QStringLiteral("0B00")},
                                 {QStringLiteral("PrgVerzeichnis"), QStringLiteral("/gut")},
                                 {QStringLiteral("Echo"), 1}};
        for (auto it = gut.begin(); it != gut.end(); ++it)
            u->einstellungSetzen(it.key(), it.key() == key ? wert : it.value());
        TwMiniQuorvel *f = u->erzeugen();
        // Only the replaced key falls back to its default (COM1, 0600, the default directory, echo
        // off). The other three take the good values, including COM77, which has no link.
        QCOMPARE(f->ComportBox->currentText(), key == QLatin1String("COMPORT") ? QStringLiteral("COM1") : QStringLiteral("COM77"));
        QCOMPARE(f->QuorvelAdrEdit->text(), key == QLatin1String("QorAdresse") ? QStringLiteral("0600") : QStringLiteral("0B00"));
        QCOMPARE(P().BackprogrammeQuorvel, key == QLatin1String("PrgVerzeichnis")
                                               ? u->prog() + QStringLiteral("Backprogramme/Quorvel")
                                               : QStringLiteral("/gut"));
        QCOMPARE(f->MitEchoRS485->isChecked(), key != QLatin1String("Echo"));
    }

    // A stored address is taken only as the field would take a typed one: four hex digits,
    // capitals, 0001 to FFFF. Any other stays out, 0600 is in force, and the error list says so.
    void gespeicherteAdresse_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("inKraft");
        QTest::newRow("two digits") << QStringLiteral("06") << QStringLiteral("0600");
        QTest::newRow("five digits") << QStringLiteral("06000") << QStringLiteral("0600");
        QTest::newRow("empty") << QString() << QStringLiteral("0600");
        QTest::newRow("small letter") << QStringLiteral("0a00") << QStringLiteral("0600");
        QTest::newRow("no hex") << QStringLiteral("06G0") << QStringLiteral("0600");
        QTest::newRow("zero") << QStringLiteral("0000") << QStringLiteral("0600");
        QTest::newRow("blanks") << QStringLiteral(" 6 0") << QStringLiteral("0600");
        QTest::newRow("highest") << QStringLiteral("FFFF") << QStringLiteral("FFFF");
        QTest::newRow("other") << QStringLiteral("0A01") << QStringLiteral("0A01");
    }
    void gespeicherteAdresse()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, inKraft);
        u->einstellungSetzen(QStringLiteral("QorAdresse"), gespeichert);
        TwMiniQuorvel *f = u->erzeugen();
        QCOMPARE(f->QuorvelAdrEdit->text(), inKraft);
        QCOMPARE(f->Engine()->Adresse(), inKraft);
        // Collects every line of the error list. A refused address gives exactly one line that
        // quotes the stored text and names 0600; a taken address gives none.
        QStringList liste;
        for (int i = 0; i < f->LBError->count(); ++i)
            liste << f->LBError->item(i)->text();
        const QStringList zeilen = liste.filter(QStringLiteral("Quorvel-Adresse"));
        if (inKraft == gespeichert) {
            QVERIFY2(zeilen.isEmpty(), qPrintable(zeilen.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(zeilen.size(), 1);
            QVERIFY2(zeilen.first().contains(QLatin1Char('"') + gespeichert + QLatin1Char('"'))
                         && zeilen.first().contains(QStringLiteral("0600")),
                     qPrintable(zeilen.first()));
        }
        // The start reports a refused address only in the list, never with a box.
        QVERIFY(u->boxen.isEmpty());
    }

    // All four values are written at close, also unchanged ones; Echo as the integer 0 or 1.
    void einstellungenBeimSchliessen_data()
    {
        QTest::addColumn<bool>("echo");
        QTest::newRow("ohne echo") << false;
        QTest::newRow("mit echo") << true;
    }
    void einstellungenBeimSchliessen()
    {
        QFETCH(bool, echo);
        u->einstellungSetzen(QStringLiteral("QorAdresse"), QStringLiteral("0700"));
        u->einstellungSetzen(QStringLiteral("Echo"), echo ? 1 : 0);
        TwMiniQuorvel *f = u->erzeugen();
        // The settings file is deleted after start, so every key found below was written by the
        // close, including values that never changed.
        QVERIFY(QFile::remove(u->einstellungsDatei()));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY(f->close());
        QCOMPARE(u->einstellung(QStringLiteral("COMPORT")).toString(), QStringLiteral("COM1"));
        QCOMPARE(u->einstellung(QStringLiteral("QorAdresse")).toString(), QStringLiteral("0700"));
        QCOMPARE(u->einstellung(QStringLiteral("PrgVerzeichnis")).toString(),
                 u->prog() + QStringLiteral("Backprogramme/Quorvel"));
        const QByteArray text = u->einstellungsText();
        // Echo must appear as the integer text, never as true or false.
        QVERIFY2(text.contains(echo ? "Echo=1" : "Echo=0"), text.constData());
        QVERIFY(!text.contains("true") && !text.contains("false"));
    }

    // ---- shutdown ----

    void schliessen()
    {
        QuorvelSimulator sim(QStringLiteral("0600"));
        PtySimulator pty(&sim);
        QVERIFY2(pty.starten(u->prog(), 4), qPrintable(pty.fehler()));
        u->einstellungSetzen(QStringLiteral("COMPORT"), QStringLiteral("COM4"));
        TwMiniQuorvel *f = u->erzeugen();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // The port is opened by hand and echo is ticked, so the closed port and the stored 1 below
        // come from the close itself.
        f->Port()->setOpen(true);
        QVERIFY(f->Port()->Open());
        f->MitEchoRS485->setChecked(true);

        QVERIFY(f->close());
        QVERIFY(!f->isVisible());
        QVERIFY(P().Beenden);
        QVERIFY(!f->Engine()->TimerHerz->isActive());
        QVERIFY(f->EndeTimer->isActive());
        QVERIFY(!f->Port()->Open());
        QCOMPARE(u->einstellung(QStringLiteral("COMPORT")).toString(), QStringLiteral("COM4"));
        QCOMPARE(u->einstellung(QStringLiteral("Echo")).toInt(), 1);
        QVERIFY(u->boxen.isEmpty());
        // Closing the open port must not write PacketCloseError to the log.
        QVERIFY(!u->fehlerLog().contains(QStringLiteral("PacketCloseError")));

        // While closing no command runs, to its end; the later close requests find the window closed.
        sim.frameLogLoeschen();
        // A command issued during shutdown. Once EndeTimer has stopped, the simulator must have
        // received no frame, since the log was cleared just before.
        f->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("PST\t00\t"));
        QTRY_VERIFY(!f->EndeTimer->isActive());
        QVERIFY(sim.empfangeneFrames().isEmpty());
        QVERIFY(!f->isVisible());
    }

    void schliessAnfrage()
    {
        TwMiniQuorvel *f = u->erzeugen();
        // The heartbeat is stopped first, so its running afterwards shows FormCloseQuery starts
        // it.
        f->Engine()->TimerHerz->stop();
        QVERIFY(f->FormCloseQuery());
        QVERIFY(P().Beenden);
        QVERIFY(f->Engine()->TimerHerz->isActive());
    }

    // The store cannot be written: the real modal message, and the window stays there and
    // usable while the heartbeat and the status timer tick behind the box; once the store can
    // be written a close ends it.
    void schliessenOhneEinstellungen()
    {
        // ModaleBox is cleared, so the message comes as a real modal box, answered below from a
        // timer.
        TwMiniQuorvel::ModaleBox = nullptr;
        P().StatusTimerMs = 100;
        TwMiniQuorvel *f = u->erzeugen();
        const QPointer<TwMiniQuorvel> fenster(f);
        QTimer *statusTimer = f->Engine()->StatusTimer;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // A plain file is made and the settings path is set beneath it. A path whose parent is a
        // file cannot be created, so writing the settings fails.
        QFile sperre(u->dir.path() + QStringLiteral("/datei"));
        QVERIFY(sperre.open(QIODevice::WriteOnly));
        sperre.close();
        u->einstellungenNach(sperre.fileName() + QStringLiteral("/unter"));

        QString titel, text;
        int boxen = 0, tickeHinterBox = 0;
        // The box exists only inside close(), which runs its event loop. The function polls every
        // 20 ms until a modal widget is active. It is a std::function so it can schedule itself
        // again by reference.
        std::function<void()> beantworten = [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(20, this, beantworten);
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(modal);
            ++boxen;
            if (box) {
                titel = box->windowTitle();
                text = box->text();
            }
            // The timers run behind the open box for three of the status timer's ticks before it
            // is answered (at the latest after ten seconds, so that a stopped timer fails below).
            const auto antworten = [modal] {
                if (auto *b = qobject_cast<QMessageBox *>(modal))
                    b->button(QMessageBox::Ok)->click();
                else
                    modal->close();
            };
            // The connection's context is modal, so it is dropped when the box is destroyed. The
            // third tick answers the box.
            connect(statusTimer, &QTimer::timeout, modal, [&tickeHinterBox, antworten] {
                if (++tickeHinterBox == 3)
                    antworten();
            });
            // A ten-second fallback, also bound to modal, so it cannot fire after the box is gone.
            QTimer::singleShot(10000, modal, antworten);
        };
        // Scheduled with 0 before close(), so it first runs inside the box's event loop.
        QTimer::singleShot(0, this, beantworten);
        // close() returns false, and the window stays.
        QVERIFY(!f->close());
        QCOMPARE(tickeHinterBox, 3);
        QCOMPARE(boxen, 1);
        QCOMPARE(titel, QCoreApplication::applicationName());
        QCOMPARE(text, QStringLiteral("Fehler beim Schreiben der Einstellungen (ZIR\\MiniQuorvel)"));

        // After OK: the window is there and usable, and no second box follows over three more
        // ticks of the status timer.
        QSignalSpy weiter(statusTimer, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(weiter.size() >= 3, 10000);
        QVERIFY(fenster);
        QVERIFY(f->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(boxen, 1);
        QVERIFY(!P().Beenden);
        QVERIFY(!f->EndeTimer->isActive());
        QVERIFY(f->WochenProgramme->isEnabled());
        // A week-program read is queued. The wait below sees it become the current command, which
        // proves commands are dispatched again after the failed close.
        f->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        // The heartbeat takes commands again.
        QVERIFY(QTest::qWaitFor([&] { return P().AktuellerBefehl && P().AktuellerBefehl->Name == Q_WochPrgRd.Name; }, 3000));

        // A path that can be written, so the same close now succeeds, and the stored address is
        // the unchanged 0600.
        u->einstellungenNach(u->dir.path() + QStringLiteral("/zweiter"));
        QVERIFY(f->close());
        QVERIFY(!f->isVisible());
        QCOMPARE(u->einstellung(QStringLiteral("QorAdresse")).toString(), QStringLiteral("0600"));
    }

    // ---- buttons and menu ----

    void fensterKnoepfe()
    {
        TwMiniQuorvel *f = u->erzeugen();
        // Lists visible top-level widgets. The main window is never shown here, so the list starts
        // empty.
        const auto sichtbar = [] {
            QWidgetList l;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    l << w;
            return l;
        };
        // Without the editors the buttons do nothing: no window appears.
        QVERIFY(sichtbar().isEmpty());
        f->OpenGaerProg->click();
        f->OpenNivorell->click();
        QVERIFY(sichtbar().isEmpty());
        // Once editor instances exist, the buttons show them, one window per button. Before that,
        // the same clicks showed nothing.
        TwQuorvelGaerProg gaer;
        TwQuorvelNivorell nivorell;
        QVERIFY(gaer.isHidden() && nivorell.isHidden());
        f->OpenGaerProg->click();
        QVERIFY(gaer.isVisible());
        QVERIFY(nivorell.isHidden());
        f->OpenNivorell->click();
        QVERIFY(nivorell.isVisible());

        f->OfenShow->click();
        QVERIFY(f->BefehlsFenster()->isVisible());
    }

    void neuIniLesen()
    {
        TwMiniQuorvel *f = u->erzeugen();
        // Set to -5 so the reload must overwrite them. Each value is compared with its getter.
        P().ShowTextTime = -5;
        P().MaxGroesseErr = -5;
        f->NewIniReadBtn->click();
        QCOMPARE(P().ShowTextTime, GetShowTextTime());
        QCOMPARE(P().ShowErrTime, GetShowErrTime());
        QCOMPARE(P().MaxGroesseErr, GetMaxGroesseErr());
        QCOMPARE(P().TCPWinPort, GetTCPWinPort());
        QCOMPARE(P().TCPServerTimeOut, GetTCPServerTimeOut());
        QVERIFY(QFile::exists(P().ServerIniDatei));
    }

    void infoBox()
    {
        TwMiniQuorvel *f = u->erzeugen();
        f->Info2->trigger();   // no about box: nothing
        TAboutBox box;
        P().AboutBox = &box;
        bool modal = false;
        // Runs inside the about box's modal loop. It checks that the box is the active modal
        // widget, then rejects it so trigger() returns.
        QTimer::singleShot(0, this, [&] {
            modal = QApplication::activeModalWidget() == &box;
            box.reject();
        });
        f->Info2->trigger();
        // The pointer is cleared before the local box goes out of scope.
        P().AboutBox = nullptr;
        QVERIFY(modal);
    }
};

// QTEST_MAIN creates the application and runs all private slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHauptfenster)
#include "tst_hauptfenster.moc"
