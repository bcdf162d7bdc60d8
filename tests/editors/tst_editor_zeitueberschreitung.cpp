// Both program editors against the simulator on a pseudo-terminal, driven with the mouse and the
// keys: a list read that runs out of the editor's time, waiting in the queue behind a transfer
// the controller does not answer or running itself unanswered, changes nothing after the
// time-out box. An edit made then keeps its program and its mark, a list written then is what
// the controller holds and the editor shows, and the next read brings the controller's list.

#include "uebertragung_ablauf.h"

#include "support/uOberflaeche.h"
#include "support/uShowbox.h"

#include <QSignalSpy>

// Where the editor's read is when its time runs out.
enum class Lage { Wartend, Laufend };
Q_DECLARE_METATYPE(Lage)

namespace {

const QString ZeitBox = QStringLiteral("Fehler|Timeout bei Übertragung!!");

} // namespace

class TestEditorZeitueberschreitung : public QObject
{
    Q_OBJECT
    std::unique_ptr<PtyFensterumgebung> u;

    static void Faelle()
    {
        QTest::addColumn<Lage>("lage");
        QTest::addColumn<bool>("schreiben");   // the list is written after the box
        QTest::newRow("queued read, edit") << Lage::Wartend << false;
        QTest::newRow("queued read, edit and write") << Lage::Wartend << true;
        QTest::newRow("running read, edit") << Lage::Laufend << false;
        QTest::newRow("running read, edit and write") << Lage::Laufend << true;
    }

    template <typename E>
    void durchspielen()
    {
        QFETCH(Lage, lage);
        QFETCH(bool, schreiben);
        auto f = std::make_unique<typename E::Fenster>(u->fenster->KommandoEintrag());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        for (int nr = 1; nr <= 10; ++nr)
            E::InDenSimulator(u->sim, nr, E::Prog(nr, 0));
        // The editor holds a list of its own, not the controller's.
        for (int nr = 1; nr <= 10; ++nr)
            f->ProgrammAnzeigen(E::Prog(nr, 5));
        auto soll = f->Liste();
        QCOMPARE(Namen(f.get()), StandardNamen());
        QSignalSpy fehler(u->fenster->Engine(), &QuorvelEngine::FehlerZeile);

        // A short period stands in for the editor's own.
        f->TimeOut->setInterval(300);
        if (lage == Lage::Wartend) {
            // A weekly read runs ahead that the controller does not answer: three tries, each
            // waiting longer than the editor's period.
            u->sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 3);
            u->fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
            QVERIFY(Abwarten([] { return P().Wartet; }, 5000));
        } else {
            u->sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 100);
        }
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        Klicken(f->LesenListe);
        QVERIFY(f->Gesperrt());
        QVERIFY(Abwarten([&] { return !f->Gesperrt(); }, 20000));
        QCOMPARE(OffeneBoxTexte().count(ZeitBox), 1);
        // The controller answers again.
        u->sim->stoerungenVerwerfen();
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
        QVERIFY(u->ruhig());
        QCOMPARE(f->Liste(), soll);
        QCOMPARE(Namen(f.get()), namen);
        if (schreiben)
            for (int nr = 1; nr <= 10; ++nr)
                QCOMPARE(E::AusDemSimulator(u->sim, nr), E::Gelesen(soll[size_t(nr - 1)]));
        QVERIFY(!OffeneBoxTexte().contains(QString::fromUtf8(E::Fehlerbox)));
        QCOMPARE(OffeneBoxTexte().count(ZeitBox), 1);
        // The error list says what became of the read.
        const QString kennung = std::is_same_v<E, Gaer> ? Q_GaerRecSave.Befehl : Q_NVRecSave.Befehl;
        const QString zeile = kennung + (lage == Lage::Wartend ? QStringLiteral(": Anfrage zurückgezogen, aus der Warteschlange genommen")
                                                                : QStringLiteral(": Anfrage zurückgezogen, Übertragung abgebrochen"));
        int gefunden = 0;
        for (const QList<QVariant> &z : std::as_const(fehler))
            gefunden += z.first().toString().endsWith(zeile) ? 1 : 0;
        QCOMPARE(gefunden, 1);

        // The next read brings the controller's list.
        E::InDenSimulator(u->sim, 7, E::Prog(7, 9));
        Klicken(f->LesenListe);
        QVERIFY(Abwarten([&] { return !f->Gesperrt(); }, 20000));
        for (int nr = 1; nr <= 10; ++nr)
            QCOMPARE(f->Liste()[size_t(nr - 1)], E::AusDemSimulator(u->sim, nr));
        QCOMPARE(f->Liste()[6], E::Gelesen(E::Prog(7, 9)));
        QCOMPARE(Namen(f.get()), StandardNamen());
    }

private slots:
    void initTestCase()
    {
        OberflaecheEinrichten();
    }
    void init()
    {
        u = std::make_unique<PtyFensterumgebung>(34);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        QVERIFY(u->anschliessen());
        QVERIFY(u->angeschlossen());
    }
    void cleanup()
    {
        ShowboxenFreigeben();
        ProgrammSanduhr(false);
        u.reset();
    }

    void gaerprogramme_data() { Faelle(); }
    void gaerprogramme() { durchspielen<Gaer>(); }
    void nivorell_data() { Faelle(); }
    void nivorell() { durchspielen<Nivorell>(); }
};

QTEST_MAIN(TestEditorZeitueberschreitung)
#include "tst_editor_zeitueberschreitung.moc"
