// Both editors with the mouse and the keyboard: the selected row is the program the value editors
// show, a value typed and not yet left goes with every send, save, copy and move, the names list
// is no tab stop, and a list load stores and marks nothing.

#include "editor_umgebung.h"

#include "controller/uQuorvelKonstanten.h"
#include "editors/uProgrammDatei.h"
#include "support/Sammlung.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "support/uOberflaeche.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// One editor as the tests drive it: one value of its programs (proofing: GV temperature,
// Nivorell: step 2 temperature) in the slots and in the value editors.
struct Bedienung
{
    TProgrammEditor *e = nullptr;
    std::function<void(int r, int Basis)> setzen;     // slot r := a program of its own
    std::function<QString(int r)> wert;                // the value in slot r
    std::function<QString()> gezeigt;                  // the value in the value editors
    std::function<void(const QString &)> eintippen;    // clicked into its editor and typed, not left
    std::function<QString(int r, const QString &)> record; // slot r's wire text with that value
    std::function<QStringList()> listenDatei;          // lines of a list file of programs of its own
    std::function<QStringList(int r, int Basis)> einzelDatei; // lines of a file of one program numbered r
};

QTableWidget *Gitter(TwQuorvelNivorell *f)
{
    return f->NivorellGrid;
}

void Klicken(QTableWidget *Tabelle, int r, int c, Qt::MouseButton Taste = Qt::LeftButton)
{
    const QRect zelle = Tabelle->visualRect(Tabelle->model()->index(r, c)).intersected(Tabelle->viewport()->rect());
    QTest::mouseClick(Tabelle->viewport(), Taste, {}, zelle.center());
}

TQorGaerProg GaerProg(int Nr, int Basis)
{
    TQorGaerProg g = TwQuorvelGaerProg::StandardProgramm(Nr);
    g.GV.Temp = QString::number(Basis);
    g.GA.Feu = QString::number(Basis + 1);
    return g;
}

TQorNivorell NvProg(int Nr, int Basis)
{
    TQorNivorell p;
    p.Nr = QString::number(Nr);
    for (int k = 0; k < 8; ++k) {
        TQorProgElement &s = p.Schritte[size_t(k)];
        s.Temp = QString::number(Basis - 1 + k); // step 2: Basis
        s.Feu = QString::number(50 + k);
        s.Zeit = QString::number(10 * (k + 1));
    }
    // A last step of more than a day, kept as it is when drawn.
    p.Schritte[7].Zeit = QString::number(1500 + Basis);
    return p;
}

// The menu entry chosen with the mouse: the menu opened by a click on its title in the menu
// bar, then a click on the entry.
void MenueWaehlen(TProgrammEditor *e, QMenu *Menue, QAction *Eintrag)
{
    const QRect titel = e->menuBar()->actionGeometry(Menue->menuAction());
    QTest::mouseClick(e->menuBar(), Qt::LeftButton, {}, titel.center());
    QTRY_VERIFY(Menue->isVisible());
    QTest::mouseClick(Menue, Qt::LeftButton, {}, Menue->actionGeometry(Eintrag).center());
    QTRY_VERIFY(!Menue->isVisible());
}

QStringList DateiZeilen(const QString &Pfad)
{
    QStringList zeilen;
    QString fehler;
    if (!ProgrammDateiZeilenLesen(Pfad, 11, zeilen, fehler))
        qWarning() << fehler;
    return zeilen;
}

} // namespace

class TestEditorEingabe : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorUmgebung<TwQuorvelGaerProg>> gaer;
    std::unique_ptr<EditorUmgebung<TwQuorvelNivorell>> nivorell;

    // The editor of a row with its fixture (one at a time: the program-wide values are one).
    Bedienung editor(const QString &Art)
    {
        Bedienung b;
        if (Art == QLatin1String("Gaer")) {
            gaer = std::make_unique<EditorUmgebung<TwQuorvelGaerProg>>();
            TwQuorvelGaerProg *f = gaer->fenster.get();
            b.e = f;
            b.setzen = [f](int r, int Basis) { f->ProgrammAnzeigen(GaerProg(r, Basis)); };
            b.wert = [f](int r) { return f->Liste()[size_t(r - 1)].GV.Temp; };
            b.gezeigt = [f] { return f->P_GvTemp->Text(); };
            b.eintippen = [f](const QString &Text) {
                QTest::mouseClick(f->P_GvTemp->Zeile(), Qt::LeftButton, {}, f->P_GvTemp->Zeile()->rect().center());
                QVERIFY(f->P_GvTemp->hasFocus());
                f->P_GvTemp->Zeile()->selectAll();
                QTest::keyClicks(f->P_GvTemp, Text);
            };
            b.record = [f](int r, const QString &Wert) {
                TQorGaerProg g = f->Liste()[size_t(r - 1)];
                g.Nr = QString::number(r);
                g.GV.Temp = Wert;
                return GaerProgZuHex(g);
            };
            b.listenDatei = [] {
                std::array<TQorGaerProg, 10> l;
                for (int r = 1; r <= 10; ++r)
                    l[size_t(r - 1)] = GaerProg(r, 60 + r);
                return GaerListeZeilen(l);
            };
            b.einzelDatei = [](int r, int Basis) {
                return EinzelDateiZeilen(ProgrammNummerText(r), GaerProgZuHex(GaerProg(r, Basis)));
            };
        } else {
            nivorell = std::make_unique<EditorUmgebung<TwQuorvelNivorell>>();
            TwQuorvelNivorell *f = nivorell->fenster.get();
            b.e = f;
            b.setzen = [f](int r, int Basis) { f->ProgrammAnzeigen(NvProg(r, Basis)); };
            b.wert = [f](int r) { return f->Liste()[size_t(r - 1)].Schritte[1].Temp; };
            b.gezeigt = [f] { return Gitter(f)->item(2, 2)->text(); };
            b.eintippen = [f](const QString &Text) {
                Klicken(Gitter(f), 2, 2);
                // Each key to whatever has the focus: the first one opens the cell editor.
                for (QChar c : Text)
                    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                if (Text.isEmpty())
                    return;
                // Its cell editor is open and holds the text.
                auto *zelle = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                QVERIFY(zelle && Gitter(f)->isAncestorOf(zelle));
                QCOMPARE(zelle->text(), Text);
            };
            b.record = [f](int r, const QString &Wert) {
                TQorNivorell p = f->Liste()[size_t(r - 1)];
                p.Nr = QString::number(r);
                p.Schritte[1].Temp = Wert;
                return NivorellZuHex(p);
            };
            b.listenDatei = [] {
                std::array<TQorNivorell, 10> l;
                for (int r = 1; r <= 10; ++r)
                    l[size_t(r - 1)] = NvProg(r, 60 + r);
                return NivorellListeZeilen(l);
            };
            b.einzelDatei = [](int r, int Basis) {
                return EinzelDateiZeilen(ProgrammNummerText(r), NivorellZuHex(NvProg(r, Basis)));
            };
        }
        return b;
    }
    QStringList &befehle() { return gaer ? gaer->befehle : nivorell->befehle; }
    QString &dialogAntwort() { return gaer ? gaer->dialogAntwort : nivorell->dialogAntwort; }
    QString pfad(const QString &Name) { return gaer ? gaer->pfad(Name) : nivorell->pfad(Name); }

    static void zeigen(TProgrammEditor *e)
    {
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e));
    }

    // The editor made and shown, slot r given a program of its own, and row r clicked.
    Bedienung offen(const QString &Art, int r, int Basis)
    {
        Bedienung b = editor(Art);
        zeigen(b.e);
        b.setzen(r, Basis);
        Klicken(b.e->NamenListe, r, 1);
        return b;
    }

    // The rows "<editor>, <case>" for both editors and each case, the case in column Spalte.
    template<typename T>
    static void beideEditoren(const char *Spalte, const QList<QPair<QByteArray, T>> &Faelle)
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<T>(Spalte);
        for (const char *art : {"Gaer", "Nivorell"})
            for (const auto &[name, wert] : Faelle)
                QTest::newRow(QByteArray(art) + ", " + name) << QString::fromLatin1(art) << wert;
    }

private slots:
    void initTestCase() { OberflaecheEinrichten(); }
    void cleanup()
    {
        if (QWidget *p = QApplication::activePopupWidget())
            p->close();
        nivorell.reset();
        gaer.reset();
    }

    // A right click on another row, the pop-up closed with Esc: that row is selected and its
    // program shown, a value typed before went into the program it was typed on, and a value
    // changed then goes into the right-clicked row's program.
    void rechtsklickZeigtDieZeile_data()
    {
        beideEditoren<bool>("getippt", {{"nothing typed", false}, {"value typed", true}});
    }
    void rechtsklickZeigtDieZeile()
    {
        QFETCH(QString, art);
        QFETCH(bool, getippt);
        Bedienung b = editor(art);
        TProgrammEditor *e = b.e;
        zeigen(e);
        b.setzen(7, 17);
        b.setzen(2, 12);
        Klicken(e->NamenListe, 2, 1);
        QCOMPARE(e->Zeile(), 2);
        QCOMPARE(b.gezeigt(), QStringLiteral("12"));
        if (getippt)
            b.eintippen(QStringLiteral("44"));

        Klicken(e->NamenListe, 7, 1, Qt::RightButton);
        QTRY_VERIFY(e->PopupMenu1->isVisible());
        QTest::keyClick(e->PopupMenu1, Qt::Key_Escape);
        QTRY_VERIFY(!e->PopupMenu1->isVisible());

        QCOMPARE(e->Zeile(), 7);
        QCOMPARE(b.gezeigt(), QStringLiteral("17"));
        QCOMPARE(b.wert(2), getippt ? QStringLiteral("44") : QStringLiteral("12"));
        QCOMPARE(e->Name(2), getippt ? QStringLiteral("** Programm 02") : QStringLiteral("Programm 02"));
        QCOMPARE(b.wert(7), QStringLiteral("17"));
        QCOMPARE(e->Name(7), QStringLiteral("Programm 07"));

        // A value changed now belongs to row 7, and a list write sends it there.
        b.eintippen(QStringLiteral("55"));
        MenueWaehlen(e, e->File1, e->ListeSendenan1);
        QCOMPARE(b.wert(7), QStringLiteral("55"));
        QCOMPARE(e->Name(7), QStringLiteral("** Programm 07"));
        QCOMPARE(b.wert(2), getippt ? QStringLiteral("44") : QStringLiteral("12"));
        QCOMPARE(befehle().size(), 1);
        QVERIFY(befehle().first().contains(b.record(7, QStringLiteral("55"))));
        QVERIFY(befehle().first().contains(b.record(2, b.wert(2))));
    }

    // A right click on the row already selected shows its program as it is: what was typed
    // stays in the editors and in the slot.
    void rechtsklickAufDieZeile_data()
    {
        QTest::addColumn<QString>("art");
        for (const char *art : {"Gaer", "Nivorell"})
            QTest::newRow(art) << QString::fromLatin1(art);
    }
    void rechtsklickAufDieZeile()
    {
        QFETCH(QString, art);
        Bedienung b = offen(art, 4, 14);
        TProgrammEditor *e = b.e;
        b.eintippen(QStringLiteral("41"));
        Klicken(e->NamenListe, 4, 0, Qt::RightButton);
        QTRY_VERIFY(e->PopupMenu1->isVisible());
        QTest::keyClick(e->PopupMenu1, Qt::Key_Escape);
        QTRY_VERIFY(!e->PopupMenu1->isVisible());
        QCOMPARE(e->Zeile(), 4);
        QCOMPARE(b.gezeigt(), QStringLiteral("41"));
        QCOMPARE(b.wert(4), QStringLiteral("41"));
        QCOMPARE(e->Name(4), QStringLiteral("** Programm 04"));
    }

    // A value typed into a value editor and not left, then a menu-bar entry chosen with the
    // mouse, a pop-up entry after a right click on the shown row, or Ctrl+C in the editor:
    // what is sent, saved, copied or moved carries the value, and its program is marked (a
    // list save then drops the marks).
    void eintragNimmtDieEingabe_data()
    {
        QList<QPair<QByteArray, QString>> eintraege;
        for (const char *eintrag : {"ListeSendenan1", "BPrgSendenan1", "ListeSpeichernunter1", "Backprogrammspeichern1",
                                    "Backprogrammkopieren1", "Nachunten1", "Nachoben1", "Kopieren1", "Nachunten2", "Nachoben2"})
            eintraege.append({eintrag, QString::fromLatin1(eintrag)});
        beideEditoren("eintrag", eintraege);
        // Only the proofing editor's value editors carry the pop-up's keys.
        QTest::newRow("Gaer, Ctrl+C") << "Gaer" << "Ctrl+C";
    }
    void eintragNimmtDieEingabe()
    {
        QFETCH(QString, art);
        QFETCH(QString, eintrag);
        Bedienung b = offen(art, 3, 13);
        TProgrammEditor *e = b.e;
        b.eintippen(QStringLiteral("44"));
        const QString soll = b.record(3, QStringLiteral("44"));
        const QString datei = pfad(QStringLiteral("ablage.txt"));
        dialogAntwort() = datei;

        if (eintrag == QLatin1String("Ctrl+C")) {
            QTest::keyClick(static_cast<TwQuorvelGaerProg *>(e)->P_GvTemp, Qt::Key_C, Qt::ControlModifier);
        } else if (QAction *a = e->PopupMenu1->findChild<QAction *>(eintrag); a && e->PopupMenu1->actions().contains(a)) {
            Klicken(e->NamenListe, 3, 1, Qt::RightButton);
            QTRY_VERIFY(e->PopupMenu1->isVisible());
            QTest::mouseClick(e->PopupMenu1, Qt::LeftButton, {}, e->PopupMenu1->actionGeometry(a).center());
            QTRY_VERIFY(!e->PopupMenu1->isVisible());
        } else {
            a = e->findChild<QAction *>(eintrag);
            QVERIFY(a);
            MenueWaehlen(e, e->File1->actions().contains(a) ? e->File1 : e->Bearbeiten1, a);
        }

        if (eintrag == QLatin1String("ListeSendenan1")) {
            QCOMPARE(befehle().size(), 1);
            QVERIFY2(befehle().first().contains(soll), qPrintable(befehle().first()));
        } else if (eintrag == QLatin1String("BPrgSendenan1")) {
            QCOMPARE(befehle().size(), 1);
            QVERIFY2(befehle().first().endsWith(QLatin1Char('\t') + soll), qPrintable(befehle().first()));
        } else if (eintrag == QLatin1String("ListeSpeichernunter1")) {
            QCOMPARE(DateiZeilen(datei).value(3), soll);
        } else if (eintrag == QLatin1String("Backprogrammspeichern1")) {
            QCOMPARE(DateiZeilen(datei).value(1), soll);
        } else if (eintrag.contains(QLatin1String("opieren")) || eintrag == QLatin1String("Ctrl+C")) {
            Klicken(e->NamenListe, 8, 1);
            MenueWaehlen(e, e->Bearbeiten1, e->Backprogrammeinfgen1);
            QCOMPARE(b.wert(8), QStringLiteral("44"));
            QCOMPARE(b.gezeigt(), QStringLiteral("44"));
        } else {
            const int nach = eintrag.startsWith(QLatin1String("Nachunten")) ? 4 : 2;
            QCOMPARE(e->Zeile(), nach);
            QCOMPARE(b.wert(nach), QStringLiteral("44"));
            QCOMPARE(e->Name(nach), QStringLiteral("** Programm 03"));
            QCOMPARE(b.gezeigt(), QStringLiteral("44"));
            return;
        }
        QCOMPARE(b.wert(3), QStringLiteral("44"));
        QCOMPARE(e->Name(3), eintrag == QLatin1String("ListeSpeichernunter1") ? QStringLiteral("Programm 03")
                                                                               : QStringLiteral("** Programm 03"));
    }

    // A duration typed into the Nivorell grid and not left, then sent, saved or copied: it goes
    // out completed, as the cell then shows it, not read as minutes.
    void dauerGetipptGenommen_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("gezeigt");
        const QList<QPair<QString, QString>> eingaben = {{"3600", "36:00"}, {"7", "07:00"}, {"130", "13:00"}, {"830", ""}};
        for (const char *eintrag : {"BPrgSendenan1", "Backprogrammspeichern1", "Backprogrammkopieren1", "SendenNivoR_S"})
            for (const auto &[getippt, gezeigt] : eingaben)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(eintrag), getippt)))
                    << QString::fromLatin1(eintrag) << getippt << gezeigt;
    }
    void dauerGetipptGenommen()
    {
        QFETCH(QString, eintrag);
        QFETCH(QString, getippt);
        QFETCH(QString, gezeigt);
        Bedienung b = offen(QStringLiteral("Nivorell"), 3, 13);
        auto *f = static_cast<TwQuorvelNivorell *>(b.e);
        QTableWidget *gitter = Gitter(f);
        Klicken(gitter, 2, 1);
        for (QChar c : getippt)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        const QString datei = pfad(QStringLiteral("ablage.txt"));
        dialogAntwort() = datei;

        if (auto *knopf = f->findChild<QPushButton *>(eintrag)) {
            QTest::mouseClick(knopf, Qt::LeftButton);
        } else {
            QAction *a = f->findChild<QAction *>(eintrag);
            QVERIFY(a);
            MenueWaehlen(f, f->File1->actions().contains(a) ? f->File1 : f->Bearbeiten1, a);
        }

        QCOMPARE(gitter->item(2, 1)->text(), gezeigt);
        TQorNivorell soll = NvProg(3, 13);
        soll.Nr = QStringLiteral("3");
        soll.Schritte[1].Zeit = QString::number(ZeitZuMinuten(gezeigt));
        QCOMPARE(f->Liste()[2].Schritte[1].Zeit, soll.Schritte[1].Zeit);
        if (eintrag == QLatin1String("Backprogrammspeichern1")) {
            QCOMPARE(DateiZeilen(datei).value(1), NivorellZuHex(soll));
        } else if (eintrag == QLatin1String("Backprogrammkopieren1")) {
            Klicken(f->NamenListe, 8, 1);
            MenueWaehlen(f, f->Bearbeiten1, f->Backprogrammeinfgen1);
            QCOMPARE(f->Liste()[7].Schritte[1].Zeit, soll.Schritte[1].Zeit);
            QCOMPARE(gitter->item(2, 1)->text(), gezeigt);
        } else {
            QCOMPARE(befehle().size(), 1);
            QVERIFY2(befehle().first().endsWith(QLatin1Char('\t') + NivorellZuHex(soll)), qPrintable(befehle().first()));
        }
    }

    // Ctrl+C and Ctrl+V in the value editors of the proofing editor and in the Nivorell step
    // grid (its cell editor open or not) copy and paste the program, as the pop-up says; a value
    // typed and not yet left goes with the copy; the clipboard is not touched.
    void tastenKopierenEinfuegen_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("getippt");
        QTest::newRow("Gaer, value editor") << "Gaer" << false;
        QTest::newRow("Gaer, value typed") << "Gaer" << true;
        QTest::newRow("Nivorell, grid") << "Nivorell" << false;
        QTest::newRow("Nivorell, cell editor open") << "Nivorell" << true;
    }
    void tastenKopierenEinfuegen()
    {
        QFETCH(QString, art);
        QFETCH(bool, getippt);
        Bedienung b = offen(art, 3, 13);
        TProgrammEditor *e = b.e;
        // Into the value editors without a change: a click on the GV temperature or the step 2
        // temperature.
        const auto hinein = [&] {
            if (auto *g = qobject_cast<TwQuorvelGaerProg *>(e))
                QTest::mouseClick(g->P_GvTemp->Zeile(), Qt::LeftButton, {}, g->P_GvTemp->Zeile()->rect().center());
            else
                Klicken(Gitter(static_cast<TwQuorvelNivorell *>(e)), 2, 2);
        };
        QGuiApplication::clipboard()->setText(QStringLiteral("frei"));
        if (getippt)
            b.eintippen(QStringLiteral("44"));
        else
            hinein();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("frei"));
        const QString wert = getippt ? QStringLiteral("44") : QStringLiteral("13");
        const QString name = getippt ? QStringLiteral("** Programm 03") : QStringLiteral("Programm 03");
        QCOMPARE(b.wert(3), wert);

        Klicken(e->NamenListe, 8, 1);
        QCOMPARE(e->Zeile(), 8);
        hinein();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->Zeile(), 8);
        QCOMPARE(b.wert(8), wert);
        QCOMPARE(b.gezeigt(), wert);
        QCOMPARE(e->Name(8), name);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("frei"));
    }

    // A value typed and not yet left, then a program opened (from the menu with the mouse or
    // with the keys, by its button, or the dialog cancelled) or a read asked for from the menu:
    // the value went into the program it was typed on, which is marked, before the file or the
    // read replaced what is shown.
    void oeffnenNimmtDieEingabe_data()
    {
        beideEditoren<QString>("weg", {{"menu, mouse", "menu, mouse"},
                                       {"menu, keys", "menu, keys"},
                                       {"button", "button"},
                                       {"menu, cancelled", "menu, cancelled"},
                                       {"read one from the menu", "BPrgEmpfangen1"},
                                       {"read the list from the menu", "ListeEmpfangen1"}});
    }
    void oeffnenNimmtDieEingabe()
    {
        QFETCH(QString, art);
        QFETCH(QString, weg);
        Bedienung b = editor(art);
        TProgrammEditor *e = b.e;
        zeigen(e);
        b.setzen(5, 15);
        b.setzen(3, 13);
        Klicken(e->NamenListe, 3, 1);
        const QString datei = pfad(QStringLiteral("programm.txt"));
        QString fehler;
        QVERIFY2(ProgrammDateiSchreiben(datei, b.einzelDatei(5, 75), fehler), qPrintable(fehler));
        dialogAntwort() = weg == QLatin1String("menu, cancelled") ? QString() : datei;
        b.eintippen(QStringLiteral("44"));

        if (weg == QLatin1String("menu, mouse") || weg == QLatin1String("menu, cancelled")) {
            MenueWaehlen(e, e->File1, e->ffnen1);
        } else if (weg == QLatin1String("menu, keys")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            QTRY_VERIFY(e->File1->isVisible());
            QTest::keyClick(e->File1, Qt::Key_P);
            QTRY_VERIFY(!e->File1->isVisible());
        } else if (weg == QLatin1String("button")) {
            QTest::mouseClick(e->LadenEinzeln, Qt::LeftButton);
        } else {
            auto *a = e->findChild<QAction *>(weg);
            QVERIFY(a);
            MenueWaehlen(e, e->File1, a);
        }

        QCOMPARE(b.wert(3), QStringLiteral("44"));
        QCOMPARE(e->Name(3), QStringLiteral("** Programm 03"));
        if (weg.startsWith(QLatin1String("menu")) || weg == QLatin1String("button")) {
            QCOMPARE(befehle(), QStringList());
            const bool geoeffnet = weg != QLatin1String("menu, cancelled");
            QCOMPARE(e->Zeile(), geoeffnet ? 5 : 3);
            QCOMPARE(b.wert(5), geoeffnet ? QStringLiteral("75") : QStringLiteral("15"));
            QCOMPARE(b.gezeigt(), geoeffnet ? QStringLiteral("75") : QStringLiteral("44"));
        } else {
            QCOMPARE(befehle().size(), 1);
        }
    }

    // A list opened from the menu while a value typed is not yet left (in the Nivorell grid
    // also: taken into its cell by a click on another cell, not yet stored): the list comes as
    // the file holds it, and neither drawing, nor leaving the value editors, nor Enter and Tab
    // afterwards store anything or mark a row; saved again, the file is the same.
    void listeLadenNimmtNichts_data()
    {
        beideEditoren<QString>("vorher", {{"nothing typed", "nothing typed"}, {"value typed", "value typed"}});
        QTest::newRow("Nivorell, value in its cell") << "Nivorell" << "value in its cell";
    }
    void listeLadenNimmtNichts()
    {
        QFETCH(QString, art);
        QFETCH(QString, vorher);
        Bedienung b = offen(art, 3, 13);
        TProgrammEditor *e = b.e;
        const QString datei = pfad(QStringLiteral("liste.txt"));
        QString fehler;
        QVERIFY2(ProgrammDateiSchreiben(datei, b.listenDatei(), fehler), qPrintable(fehler));
        if (vorher != QLatin1String("nothing typed"))
            b.eintippen(QStringLiteral("44"));
        if (vorher == QLatin1String("value in its cell")) {
            auto *gitter = static_cast<TwQuorvelNivorell *>(e)->NivorellGrid;
            Klicken(gitter, 4, 3);
            QCOMPARE(b.gezeigt(), QStringLiteral("44"));
        }

        dialogAntwort() = datei;
        MenueWaehlen(e, e->File1, e->Listeffnen1);
        QCOMPARE(e->Zeile(), 1);
        QCOMPARE(b.gezeigt(), QStringLiteral("61"));

        // Drawn, and what the drawing leaves for later done; then, the window active again,
        // into the value editors and out again, Enter and Tab there, and a click on row 1.
        e->repaint();
        QCoreApplication::processEvents();
        zeigen(e);
        QCoreApplication::processEvents();
        b.eintippen(QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Klicken(e->NamenListe, 1, 1);
        e->repaint();
        QCoreApplication::processEvents();

        for (int r = 1; r <= 10; ++r) {
            QCOMPARE(e->Name(r), QStringLiteral("Programm %1").arg(r, 2, 10, QLatin1Char('0')));
            QCOMPARE(b.wert(r), QString::number(60 + r));
        }
        const QString wieder = pfad(QStringLiteral("wieder.txt"));
        dialogAntwort() = wieder;
        MenueWaehlen(e, e->File1, e->ListeSpeichernunter1);
        QCOMPARE(DateiZeilen(wieder), DateiZeilen(datei));
    }

    // Tab and Shift+Tab through the whole window, from the first list button on, never stop on
    // the names list: it takes the focus only by a click.
    void namenKeinTabziel_data()
    {
        beideEditoren<int>("taste", {{"Tab", int(Qt::Key_Tab)}, {"Shift+Tab", int(Qt::Key_Backtab)}});
    }
    void namenKeinTabziel()
    {
        QFETCH(QString, art);
        QFETCH(int, taste);
        Bedienung b = offen(art, 5, 15);
        TProgrammEditor *e = b.e;
        e->LesenListe->setFocus(Qt::TabFocusReason);
        QVERIFY(e->LesenListe->hasFocus());
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste),
                            taste == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *w = QApplication::focusWidget();
            QVERIFY(w && e->isAncestorOf(w));
            QVERIFY2(w != e->NamenListe, qPrintable(QStringLiteral("after %1 keys").arg(i + 1)));
        }
        QCOMPARE(e->Zeile(), 5);
        QCOMPARE(b.gezeigt(), QStringLiteral("15"));
    }

    // Tab and Shift+Tab in the names list move on to another control; the row and the program
    // shown stay.
    void namenOhneTabstopp_data()
    {
        beideEditoren<int>("taste", {{"Tab", int(Qt::Key_Tab)}, {"Shift+Tab", int(Qt::Key_Backtab)}});
    }
    void namenOhneTabstopp()
    {
        QFETCH(QString, art);
        QFETCH(int, taste);
        Bedienung b = offen(art, 5, 15);
        TProgrammEditor *e = b.e;
        QVERIFY(e->NamenListe->hasFocus());
        QTest::keyClick(e->NamenListe, Qt::Key(taste), taste == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!e->NamenListe->hasFocus());
        QVERIFY(e->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(e->Zeile(), 5);
        QCOMPARE(b.gezeigt(), QStringLiteral("15"));
        QCOMPARE(e->Name(5), QStringLiteral("Programm 05"));
    }
};

QTEST_MAIN(TestEditorEingabe)
#include "tst_editor_eingabe.moc"
