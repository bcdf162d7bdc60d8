#pragma once

// A list read of either editor, driven with the mouse and the keys against the simulator on a
// pseudo-terminal, that fails, runs out of time, is aborted or goes well, or no read but a value
// typed; then the operator clicks into the first value editor, leaves it with Tab and clicks
// another row. A read that brings nothing shows the selected row's program again; only the
// typed value is stored and marks its row.
//
// A list read that runs out of the editor's time, waiting in the queue behind a transfer the
// controller does not answer or running itself unanswered, changes nothing after the time-out
// box: an edit made then keeps its program and its mark, a list written then is what the
// controller holds and the editor shows, and the next read brings the controller's list.

#include "editor_umgebung.h"
#include "controller/uQuorvelEngine.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "windows/ptyfenster_umgebung.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <type_traits>

enum class Ablauf { Fehlschlag, Zeitueberschreitung, Abbruch, ListeGelesen, Bearbeitet };
// Where the editor's read is when its time runs out.
enum class Lage { Wartend, Laufend };

inline const QString ZeitBoxText = QStringLiteral("Fehler|Timeout bei Übertragung!!");

inline void Klicken(QWidget *w, QPoint Ort = QPoint(-1, -1))
{
    QTest::mouseClick(w, Qt::LeftButton, {}, Ort.x() < 0 ? w->rect().center() : Ort);
}

// What differs between the two editors: their programs, the first value editor, a typed value.
struct Gaer
{
    using Fenster = TwQuorvelGaerProg;
    using Rec = TQorGaerProg;
    static constexpr const char *Fehlerbox = "FEHLER|Übertragung der Gärprogramme|fehlgeschlagen!!";
    static constexpr const char *Gesendetbox = "Meldung|Gärprogramm|erfolgreich übertragen!";

    // A program whose values differ from program to program and from basis to basis.
    static Rec Prog(int Nr, int Basis)
    {
        Rec g;
        g.Nr = QString::number(Nr);
        g.Sch = {QString::number(-10 - Nr - Basis), QString(), QString::number(20 + Nr + Basis)};
        g.GU = {QString::number(-2 - Nr), QString(), QString()};
        g.GV = {QString::number(Nr + Basis), QString::number(60 + Nr), QString::number(300 + Nr + Basis)};
        g.GA = {QString::number(20 + Nr), QString::number(70 + Nr), QString::number(100 + Nr + Basis)};
        g.AB = {QString::number(10 + Nr), QString::number(50 + Nr), QString::number(Nr)};
        g.Backofenvorlauf = QString::number(40 + Nr + Basis);
        return g;
    }
    static void InDenSimulator(QuorvelSimulator *s, int Nr, const Rec &p)
    {
        QVERIFY(!GaerProgZuHex(p).isEmpty());
        s->setGaerProgramm(Nr, GaerProgZuHex(p).toLatin1());
    }
    // The program as a read brings it.
    static Rec Gelesen(const Rec &p) { return HexZuGaerProg(GaerProgZuHex(p)); }
    static Rec AusDemSimulator(const QuorvelSimulator *s, int Nr) { return HexZuGaerProg(QString::fromLatin1(s->gaerProgramm(Nr))); }
    static void ErsterEditorKlicken(Fenster *f) { Klicken(f->P_SchTemp->Zeile()); }
    static QString ErsterWert(Fenster *f) { return f->P_SchTemp->Text(); }
    static QString ErsterWert(const Rec &p) { return p.Sch.Temp; }
    // A new GV temperature typed over the old one; p as it is to be stored.
    static void WertTippen(Fenster *f, Rec &p)
    {
        Klicken(f->P_GvTemp->Zeile());
        QTest::keyClick(f->P_GvTemp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->P_GvTemp, QStringLiteral("12"));
        QCOMPARE(f->P_GvTemp->Text(), QStringLiteral("12"));
        p.GV.Temp = QStringLiteral("12");
    }
};

struct Nivorell
{
    using Fenster = TwQuorvelNivorell;
    using Rec = TQorNivorell;
    static constexpr const char *Fehlerbox = "FEHLER|Übertragung der Nivorellprogramme|fehlgeschlagen!!";
    static constexpr const char *Gesendetbox = "Meldung|Nivorell-Programm|erfolgreich übertragen!";

    static Rec Prog(int Nr, int Basis)
    {
        Rec p;
        p.Nr = QString::number(Nr);
        for (int k = 0; k < 8; ++k) {
            TQorProgElement &s = p.Schritte[size_t(k)];
            s.Temp = QString::number(Basis + Nr + k);
            s.Feu = QString::number(40 + Nr + k);
            s.Zeit = QString::number(10 * (k + 1) + Nr);
        }
        return p;
    }
    static void InDenSimulator(QuorvelSimulator *s, int Nr, const Rec &p)
    {
        QVERIFY(!NivorellZuHex(p).isEmpty());
        s->setNivorellProgramm(Nr, NivorellZuHex(p).toLatin1());
    }
    static Rec Gelesen(const Rec &p) { return HexZuNivorell(NivorellZuHex(p)); }
    static Rec AusDemSimulator(const QuorvelSimulator *s, int Nr) { return HexZuNivorell(QString::fromLatin1(s->nivorellProgramm(Nr))); }
    static void ZelleKlicken(Fenster *f, int r, int c)
    {
        QTableWidget *g = f->NivorellGrid;
        Klicken(g->viewport(), g->visualRect(g->model()->index(r, c)).center());
    }
    static void ErsterEditorKlicken(Fenster *f) { ZelleKlicken(f, 1, 2); }
    static QString ErsterWert(Fenster *f) { return f->NivorellGrid->item(1, 2)->text(); }
    static QString ErsterWert(const Rec &p) { return p.Schritte[0].Temp; }
    // A new temperature of step 2 typed into its cell, whose editor stays open.
    static void WertTippen(Fenster *f, Rec &p)
    {
        ZelleKlicken(f, 2, 2);
        QTest::keyClick(QApplication::focusWidget(), '4');
        QTest::keyClick(QApplication::focusWidget(), '4');
        QVERIFY(f->NivorellGrid->isAncestorOf(QApplication::focusWidget()));
        p.Schritte[1].Temp = QStringLiteral("44");
    }
};

inline QStringList Namen(const TProgrammEditor *f)
{
    QStringList n;
    for (int r = 1; r <= 10; ++r)
        n << f->Name(r);
    return n;
}

inline QStringList StandardNamen()
{
    QStringList n;
    for (int r = 1; r <= 10; ++r)
        n << QStringLiteral("Programm %1").arg(r, 2, 10, QLatin1Char('0'));
    return n;
}

Q_DECLARE_METATYPE(Ablauf)
Q_DECLARE_METATYPE(Lage)

inline void ZeileKlicken(TProgrammEditor *f, int r)
{
    Klicken(f->NamenListe->viewport(), f->NamenListe->visualRect(f->NamenListe->model()->index(r, 1)).center());
}

// The rows of the table: column "ablauf".
inline void UebertragungsAblaeufe()
{
    QTest::addColumn<Ablauf>("ablauf");
    QTest::newRow("failed read") << Ablauf::Fehlschlag;
    QTest::newRow("time-out") << Ablauf::Zeitueberschreitung;
    QTest::newRow("abort") << Ablauf::Abbruch;
    QTest::newRow("good read") << Ablauf::ListeGelesen;
    QTest::newRow("value typed") << Ablauf::Bearbeitet;
}

// The engine has nothing left to do.
inline bool Leerlauf(TwMiniQuorvel *Haupt)
{
    QuorvelService *service = Haupt->Engine()->Service();
    return QTest::qWaitFor([&] { return !P().Wartet && service->MakrosListe().isEmpty(); }, 20000);
}

// One row of the table with editor E on the main window and simulator of u.
template <typename E>
void UebertragungDurchspielen(PtyFensterumgebung &u)
{
    QFETCH(Ablauf, ablauf);
    auto f = std::make_unique<typename E::Fenster>(u.fenster->KommandoEintrag());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    for (int nr = 1; nr <= 10; ++nr)
        E::InDenSimulator(u.sim, nr, E::Prog(nr, 0));
    // Program 4 of the editor is one of its own, selected by a click.
    f->ProgrammAnzeigen(E::Prog(4, 5));
    auto soll = f->Liste();
    ZeileKlicken(f.get(), 4);
    QCOMPARE(f->Zeile(), 4);
    QCOMPARE(E::ErsterWert(f.get()), E::ErsterWert(E::Prog(4, 5)));

    QStringList box;
    int markiert = 0;   // the row that is to carry the mark
    switch (ablauf) {
    case Ablauf::Fehlschlag:
        // The controller does not answer: the read is given up.
        u.sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 100);
        Klicken(f->LesenListe);
        QVERIFY(f->Gesperrt());
        QVERIFY(QTest::qWaitFor([&] { return !f->Gesperrt(); }, 20000));
        box << QString::fromUtf8(E::Fehlerbox);
        break;
    case Ablauf::Zeitueberschreitung:
        // A short period stands in for the editor's own; the read is withdrawn then.
        f->TimeOut->setInterval(300);
        u.sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 100);
        Klicken(f->LesenListe);
        QVERIFY(QTest::qWaitFor([&] { return !f->Gesperrt(); }, 20000));
        box << QStringLiteral("Fehler|Timeout bei Übertragung!!");
        break;
    case Ablauf::Abbruch:
        // "Abbrechen" on the progress panel; the Nivorell editor waits on for the result
        // or its time-out, here a short one.
        f->TimeOut->setInterval(300);
        u.sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 100);
        Klicken(f->LesenListe);
        QVERIFY(f->FortschrittPanel->isVisible());
        Klicken(f->Cancel);
        QVERIFY(QTest::qWaitFor([&] { return !f->Gesperrt(); }, 20000));
        if constexpr (std::is_same_v<E, Nivorell>)
            box << QStringLiteral("Fehler|Timeout bei Übertragung!!");
        break;
    case Ablauf::ListeGelesen:
        Klicken(f->LesenListe);
        QVERIFY(QTest::qWaitFor([&] { return !f->Gesperrt(); }, 20000));
        for (int nr = 1; nr <= 10; ++nr)
            soll[size_t(nr - 1)] = E::Gelesen(E::Prog(nr, 0));
        QCOMPARE(f->Liste(), soll);
        QCOMPARE(f->Zeile(), 1);
        break;
    case Ablauf::Bearbeitet:
        E::WertTippen(f.get(), soll[3]);
        markiert = 4;
        break;
    }
    QCOMPARE(OffeneBoxTexte(), box);
    // A read empties the value editors; one that brings nothing shows the selected row's
    // program again, so that an edit goes into that program and not into empty fields.
    if (ablauf != Ablauf::ListeGelesen && ablauf != Ablauf::Bearbeitet) {
        QCOMPARE(f->Zeile(), 4);
        QCOMPARE(E::ErsterWert(f.get()), E::ErsterWert(soll[3]));
    }

    // The operator comes back from the box, clicks into the first value editor, leaves it
    // with Tab and clicks another row.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    E::ErsterEditorKlicken(f.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ZeileKlicken(f.get(), 2);
    QCOMPARE(f->Zeile(), 2);
    QCOMPARE(E::ErsterWert(f.get()), E::ErsterWert(soll[1]));

    QStringList namen = StandardNamen();
    if (markiert)
        namen[markiert - 1].prepend(QStringLiteral("** "));
    QCOMPARE(f->Liste(), soll);
    QCOMPARE(Namen(f.get()), namen);

    // The transfer ends in the engine: still the same; a withdrawn read shows no failure.
    QVERIFY(Leerlauf(u.fenster.get()));
    QVERIFY(!f->Gesperrt());
    QCOMPARE(f->Liste(), soll);
    QCOMPARE(Namen(f.get()), namen);
    if (ablauf == Ablauf::Zeitueberschreitung)
        QVERIFY(!OffeneBoxTexte().contains(QString::fromUtf8(E::Fehlerbox)));
}

// The rows of the time-out table: columns "lage" and "schreiben".
inline void ZeitablaufFaelle()
{
    QTest::addColumn<Lage>("lage");
    QTest::addColumn<bool>("schreiben");   // the list is written after the box
    QTest::newRow("queued read, edit") << Lage::Wartend << false;
    QTest::newRow("queued read, edit and write") << Lage::Wartend << true;
    QTest::newRow("running read, edit") << Lage::Laufend << false;
    QTest::newRow("running read, edit and write") << Lage::Laufend << true;
}

// One row of the time-out table with editor E on the main window and simulator of u.
template <typename E>
void ZeitablaufDurchspielen(PtyFensterumgebung &u)
{
    QFETCH(Lage, lage);
    QFETCH(bool, schreiben);
    // Every box stays until the end of the row, so that none shown goes unseen.
    P().ShowErrTime = 0;
    P().ShowTextTime = 0;
    auto f = std::make_unique<typename E::Fenster>(u.fenster->KommandoEintrag());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    for (int nr = 1; nr <= 10; ++nr)
        E::InDenSimulator(u.sim, nr, E::Prog(nr, 0));
    // The editor holds a list of its own, not the controller's.
    for (int nr = 1; nr <= 10; ++nr)
        f->ProgrammAnzeigen(E::Prog(nr, 5));
    auto soll = f->Liste();
    QCOMPARE(Namen(f.get()), StandardNamen());
    QSignalSpy fehler(u.fenster->Engine(), &QuorvelEngine::FehlerZeile);

    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // A short period stands in for the editor's own.
    f->TimeOut->setInterval(300);
    if (lage == Lage::Wartend) {
        // A weekly read runs ahead that the controller does not answer: three tries, each
        // waiting longer than the editor's period.
        u.sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 3);
        u.fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
        QVERIFY(Abwarten([] { return P().Wartet; }, 5000));
    } else {
        u.sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 100);
    }
    Klicken(f->LesenListe);
    QVERIFY(f->Gesperrt());
    QVERIFY(Abwarten([&] { return !f->Gesperrt(); }, 20000));
    QCOMPARE(OffeneBoxTexte().count(ZeitBoxText), 1);
    // The controller answers again.
    u.sim->stoerungenVerwerfen();
    f->TimeOut->setInterval(20000);

    // The operator edits program 3 and leaves the value editor.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    ZeileKlicken(f.get(), 3);
    QCOMPARE(f->Zeile(), 3);
    E::WertTippen(f.get(), soll[2]);
    E::ErsterEditorKlicken(f.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QStringList namen = StandardNamen();
    namen[2].prepend(QStringLiteral("** "));
    QCOMPARE(f->Liste(), soll);
    QCOMPARE(Namen(f.get()), namen);

    if (schreiben) {
        Klicken(f->SendenListe);
        QVERIFY(f->Gesperrt());
        QVERIFY(Abwarten([&] { return !f->Gesperrt(); }, 20000));
        QVERIFY2(OffeneBoxTexte().contains(QString::fromUtf8(E::Gesendetbox)), qPrintable(OffeneBoxTexte().join(QLatin1Char('\n'))));
    }
    QVERIFY(u.ruhig());
    QCOMPARE(f->Liste(), soll);
    QCOMPARE(Namen(f.get()), namen);
    if (schreiben)
        for (int nr = 1; nr <= 10; ++nr)
            QCOMPARE(E::AusDemSimulator(u.sim, nr), E::Gelesen(soll[size_t(nr - 1)]));
    QVERIFY(!OffeneBoxTexte().contains(QString::fromUtf8(E::Fehlerbox)));
    QCOMPARE(OffeneBoxTexte().count(ZeitBoxText), 1);
    // The error list says what became of the read.
    const QString kennung = std::is_same_v<E, Gaer> ? Q_GaerRecSave.Befehl : Q_NVRecSave.Befehl;
    const QString zeile = kennung + (lage == Lage::Wartend ? QStringLiteral(": Anfrage zurückgezogen, aus der Warteschlange genommen")
                                                            : QStringLiteral(": Anfrage zurückgezogen, Übertragung abgebrochen"));
    int gefunden = 0;
    QStringList alle;
    for (const QList<QVariant> &z : std::as_const(fehler)) {
        alle << z.first().toString();
        gefunden += alle.last().endsWith(zeile) ? 1 : 0;
    }
    QVERIFY2(gefunden == 1, qPrintable(alle.join(QLatin1Char('\n'))));

    // The next read brings the controller's list.
    E::InDenSimulator(u.sim, 7, E::Prog(7, 9));
    Klicken(f->LesenListe);
    QVERIFY(Abwarten([&] { return !f->Gesperrt(); }, 20000));
    for (int nr = 1; nr <= 10; ++nr)
        QCOMPARE(f->Liste()[size_t(nr - 1)], E::AusDemSimulator(u.sim, nr));
    QCOMPARE(f->Liste()[6], E::Gelesen(E::Prog(7, 9)));
    QCOMPARE(Namen(f.get()), StandardNamen());
}
