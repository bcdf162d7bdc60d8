// A value field holding typed or pasted text that is no number ("-", "5-5", "12.5"), not yet
// left: a send or a save of that program is refused as one with a value too large is, and the
// red box names the field; an emptied field still goes out as "not programmed". Both editors and
// the service window.

#include "../editors/editor_umgebung.h"
#include "fensterpassung.h"
#include "servicefenster_umgebung.h"

#include "editors/uProgrammDatei.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

void Zeigen(QWidget *Fenster)
{
    Fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(Fenster));
    Fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Fenster));
}

void ZelleKlicken(QTableWidget *Grid, int r, int c)
{
    // The click goes to the viewport at the centre of the cell's visual rectangle, because the
    // viewport is where the table receives mouse events.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Grid->model()->index(r, c)).center());
}

// Each key to whatever has the focus, as a keyboard types.
void Tippen(const QString &Text)
{
    for (QChar c : Text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// A value editor clicked into, its text selected, then Text typed, or pasted with Ctrl+V, or
// deleted (Text empty).
void EditorFuellen(QAbstractSpinBox *Editor, QLineEdit *Zeile, const QString &Text, bool Einfuegen)
{
    // The click puts the focus on the spin box editor, and selectAll makes the typed, pasted or
    // deleted text replace the whole current value.
    QTest::mouseClick(Zeile, Qt::LeftButton, {}, Zeile->rect().center());
    QVERIFY(Editor->hasFocus());
    Zeile->selectAll();
    if (Text.isEmpty()) {
        QTest::keyClick(Editor, Qt::Key_Delete);
    } else if (Einfuegen) {
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        Tippen(Text);
    }
    // The comparison proves the editor took the characters as they were, without rejecting them as
    // it would on leaving the field.
    QCOMPARE(Zeile->text(), Text);
}

// A grid cell clicked and Text typed into its editor (Text empty: the cell emptied with F2,
// select all and Delete).
void ZelleFuellen(QTableWidget *Grid, int r, int c, const QString &Text)
{
    ZelleKlicken(Grid, r, c);
    if (Text.isEmpty()) {
        // F2 opens the cell editor, so the old value can be selected and deleted; when text is
        // typed, the first key starts the editing.
        QTest::keyClick(Grid, Qt::Key_F2);
        auto *zeile = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(zeile);
        zeile->selectAll();
        QTest::keyClick(zeile, Qt::Key_Delete);
    } else {
        Tippen(Text);
    }
    auto *zeile = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // A line edit inside the grid still has the focus, so the cell is still being edited and has
    // not been committed yet.
    QVERIFY(zeile && Grid->isAncestorOf(zeile));
    QCOMPARE(zeile->text(), Text);
}

void MenueWaehlen(TProgrammEditor *e, QMenu *Menue, QAction *Eintrag)
{
    // The menu is opened and the entry clicked the way a user would, with QTRY waiting for the
    // popup to open and then close.
    QTest::mouseClick(e->menuBar(), Qt::LeftButton, {}, e->menuBar()->actionGeometry(Menue->menuAction()).center());
    QTRY_VERIFY(Menue->isVisible());
    QTest::mouseClick(Menue, Qt::LeftButton, {}, Menue->actionGeometry(Eintrag).center());
    QTRY_VERIFY(!Menue->isVisible());
}

// The shown boxes' text lines fit them.
void BoxenPassen()
{
    // Only fit errors for Label1 to Label4 fail the check; other fit complaints about the box are
    // ignored.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TwShowbox *>(w); b && b->isVisible())
            for (const QString &f : Passungsfehler(b))
                QVERIFY2(!QRegularExpression(QStringLiteral("^Label[1-4]\\b")).match(f).hasMatch(), qPrintable(f));
}

// The open boxes as "caption|line|line..."; the last line of a box holds the rest of its text
// with the line break that ends it.
QStringList Boxen()
{
    QStringList texte = OffeneBoxTexte();
    // trimmed removes the line break that ends each box's last line, so it can be compared with
    // plain strings.
    for (QString &t : texte)
        t = t.trimmed();
    return texte;
}

} // namespace

class TestUngueltigeWerte : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorUmgebung<TwQuorvelGaerProg>> gaer;
    // Each test row builds only the environment it needs, and cleanup resets all three before
    // freeing the message boxes.
    std::unique_ptr<EditorUmgebung<TwQuorvelNivorell>> nivorell;
    std::unique_ptr<ServiceUmgebung> service;

private slots:
    void cleanup()
    {
        gaer.reset();
        nivorell.reset();
        service.reset();
        ShowboxenFreigeben();
    }

    // The editors: row 3 shown, one field filled, then a menu entry.
    void editoren_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("einfuegen");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("feld");   // named in the box; empty: no box, sent
        // The box names the field by its label, with the typed text quoted after it.
        const QString tempG = QStringLiteral("GV Temp/°C: \"%1\"");
        const QString tempN = QStringLiteral("Phase2 Temp /°C: \"%1\"");
        QTest::newRow("proofing, -, program send") << "Gaer" << "-" << false << "BPrgSendenan1" << tempG.arg("-");
        QTest::newRow("proofing, 5-5, program send") << "Gaer" << "5-5" << false << "BPrgSendenan1" << tempG.arg("5-5");
        QTest::newRow("proofing, 5-5, list send") << "Gaer" << "5-5" << false << "ListeSendenan1" << tempG.arg("5-5");
        QTest::newRow("proofing, 5-5, program save") << "Gaer" << "5-5" << false << "Backprogrammspeichern1"
                                                    << tempG.arg("5-5");
        QTest::newRow("proofing, 12.5 pasted, program send")
            << "Gaer" << "12.5" << true << "BPrgSendenan1" << QStringLiteral("GV Dauer/min: \"12.5\"");
        QTest::newRow("proofing, emptied, program send") << "Gaer" << "" << false << "BPrgSendenan1" << "";
        QTest::newRow("Nivorell, 5-5, program send") << "Nivorell" << "5-5" << false << "BPrgSendenan1" << tempN.arg("5-5");
        QTest::newRow("Nivorell, 12.5, list send") << "Nivorell" << "12.5" << false << "ListeSendenan1"
                                                  << tempN.arg("12.5");
        QTest::newRow("Nivorell, -, program save") << "Nivorell" << "-" << false << "Backprogrammspeichern1"
                                                  << tempN.arg("-");
        QTest::newRow("Nivorell, emptied, program send") << "Nivorell" << "" << false << "BPrgSendenan1" << "";
    }
    void editoren()
    {
        QFETCH(QString, art);
        QFETCH(QString, text);
        QFETCH(bool, einfuegen);
        QFETCH(QString, eintrag);
        QFETCH(QString, feld);
        // These pointers are aimed at the chosen environment's members, so the menu step and the
        // checks after it are shared by both editors.
        TProgrammEditor *e = nullptr;
        QStringList *befehle = nullptr;
        QString *dialogAntwort = nullptr;
        QString datei;
        if (art == QLatin1String("Gaer")) {
            gaer = std::make_unique<EditorUmgebung<TwQuorvelGaerProg>>();
            auto *f = gaer->fenster.get();
            e = f;
            befehle = &gaer->befehle;
            dialogAntwort = &gaer->dialogAntwort;
            datei = gaer->pfad(QStringLiteral("p.QGP"));
            Zeigen(f);
            // Program 3 is selected and shown, which is why the box says "Programm 3".
            f->ZeileWaehlen(3);
            f->NamenListeClick();
            // The paste goes into the duration editor: the temperature's Ctrl+V pastes a program.
            if (einfuegen)
                EditorFuellen(f->P_GvZeit, f->P_GvZeit->Zeile(), text, true);
            else
                EditorFuellen(f->P_GvTemp, f->P_GvTemp->Zeile(), text, false);
        } else {
            nivorell = std::make_unique<EditorUmgebung<TwQuorvelNivorell>>();
            auto *f = nivorell->fenster.get();
            e = f;
            befehle = &nivorell->befehle;
            dialogAntwort = &nivorell->dialogAntwort;
            datei = nivorell->pfad(QStringLiteral("p.NVP"));
            Zeigen(f);
            f->ZeileWaehlen(3);
            f->NamenListeClick();
            ZelleFuellen(f->NivorellGrid, 2, 2, text);
        }
        *dialogAntwort = datei;
        auto *a = e->findChild<QAction *>(eintrag);
        QVERIFY(a);
        MenueWaehlen(e, e->File1, a);

        // An empty feld marks the emptied-field rows: there is no box, and exactly one command
        // goes out.
        if (feld.isEmpty()) {
            QCOMPARE(Boxen(), QStringList());
            QCOMPARE(befehle->size(), 1);
            // The emptied field goes out as "not programmed".
            const QString daten = befehle->first().section(QLatin1Char('\t'), 2);
            QCOMPARE(daten.mid(20, 4), QStringLiteral("FFFF"));
            return;
        }
        // Save entries start with "Backprogramm" and report "nicht gespeichert"; the send entries
        // report "nicht übertragen".
        const QString folge = eintrag.startsWith(QLatin1String("Backprogramm")) ? QStringLiteral("nicht gespeichert")
                                                                                 : QStringLiteral("nicht übertragen");
        QCOMPARE(Boxen(), QStringList{QStringLiteral("FEHLER|Programm 3 enthält ungültige Werte!|") + feld
                                               + QLatin1Char('|') + folge});
        BoxenPassen();
        // A refused action neither queues a command nor writes the file.
        QCOMPARE(*befehle, QStringList());
        QVERIFY(!QFile::exists(datei));
        // The field keeps what was typed, and so does the program it was typed on.
        QCOMPARE(e->Name(3), QStringLiteral("** Programm 03"));
    }

    // The service window: one field typed into, then its group's send or save button.
    void servicefenster_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("speichern");
        QTest::addColumn<QStringList>("box");
        // The service window's message splits the program name and "enthält ungültige Werte!" into
        // separate lines; the proofing save row writes its message as one line naming Programm 1.
        const auto box = [](const char *Was, const QString &Feld, const char *Folge) {
            return QStringList{QStringLiteral("FEHLER"), QString::fromUtf8(Was), QStringLiteral("enthält ungültige Werte!"),
                               Feld, QString::fromUtf8(Folge)};
        };
        QTest::newRow("proofing, 5-5, send")
            << "GaerProgramm" << "5-5" << false << box("Gärprogramm", "GV Temp/°C: \"5-5\"", "nicht übertragen");
        QTest::newRow("proofing, 12.5, send")
            << "GaerProgramm" << "12.5" << false << box("Gärprogramm", "GV Temp/°C: \"12.5\"", "nicht übertragen");
        QTest::newRow("proofing, -, save")
            << "GaerProgramm" << "-" << true
            << QStringList{"FEHLER", "Programm 1 enthält ungültige Werte!", "GV Temp/°C: \"-\"", "nicht gespeichert"};
        QTest::newRow("proofing, emptied, send") << "GaerProgramm" << "" << false << QStringList();
        QTest::newRow("Nivorell, 5-5, send")
            << "NivorellProgramm" << "5-5" << false
            << box("Nivorellprogramm", "Phase1 Temp /°C: \"5-5\"", "nicht übertragen");
        QTest::newRow("weekly, x, send")
            << "WochenProgramme" << "x" << false << box("Wochenprogramm", "Mo PRG: \"x\"", "nicht übertragen");
        QTest::newRow("weekly, 5-5, save")
            << "WochenProgramme" << "5-5" << true << box("Wochenprogramm", "Mo PRG: \"5-5\"", "nicht gespeichert");
    }
    void servicefenster()
    {
        QFETCH(QString, gruppe);
        QFETCH(QString, text);
        QFETCH(bool, speichern);
        QFETCH(QStringList, box);
        service = std::make_unique<ServiceUmgebung>();
        TwQuorvel *f = service->fenster.get();
        // The status poll is stopped so no poll runs in between the test's own steps.
        f->StatusTimer->stop();
        // The proofing fields are filled with standard values first, so only the one edited field
        // is invalid.
        service->standardGaerEingeben();
        // The group may be hidden, so it is shown to let its widgets be clicked.
        f->findChild<QGroupBox *>(gruppe)->show();
        Zeigen(f);
        const QString datei = service->dir.filePath(QStringLiteral("datei.txt"));
        // The file dialog is replaced so a save would write to datei without any dialog appearing.
        f->Dateidialog = [datei](const TDateiDialog &) { return datei; };
        QPushButton *knopf = nullptr;
        if (gruppe == QLatin1String("GaerProgramm")) {
            EditorFuellen(f->P_GvTemp, f->P_GvTemp->findChild<QLineEdit *>(), text, false);
            knopf = speichern ? f->SpeichernGPrg : f->SendenGPrg;
        } else if (gruppe == QLatin1String("NivorellProgramm")) {
            ZelleFuellen(f->NivorellGrid, 1, 1, text);
            knopf = speichern ? f->SpeichernNivoR : f->SendenNivoR;
        } else {
            // The weekly programs are edited in the NachtStarts grid at cell (1,1), which the box
            // names "Mo PRG".
            ZelleFuellen(f->NachtStarts, 1, 1, text);
            knopf = speichern ? f->Speichern_WoPrg : f->SendenWoPrg;
        }
        QTest::mouseClick(knopf, Qt::LeftButton);

        if (box.isEmpty()) {
            QCOMPARE(Boxen(), QStringList());
            // An emptied field raises no box and leaves the proofing program's GV temperature as
            // an empty string.
            QCOMPARE(f->GaerProg.GV.Temp, QString());
            return;
        }
        QCOMPARE(Boxen(), QStringList{box.join(QLatin1Char('|'))});
        BoxenPassen();
        // A refused action queues no macros and writes no file.
        QVERIFY(service->makros().isEmpty());
        QVERIFY(!QFile::exists(datei));
    }
};

QTEST_MAIN(TestUngueltigeWerte)
#include "tst_ungueltige_werte.moc"
