// Every request belongs to the window that asked for it. Two editors and the service window,
// driven with the mouse against the simulator on a slow line (paced at 9600 baud):
// - "Abbrechen" on the proofing editor ends its own list read, queued or running, and no other
//   window's transfer: the Nivorell editor's list write goes through whole, and the aborted read
//   changes the proofing editor no more; "DoCancelRecord" in the service window ends the
//   transfer under way, whoever asked, and unlocks the editor whose read it was;
// - the service window's read of one Nivorell program, brought or failed, neither unlocks the
//   Nivorell editor whose own list read waits behind it nor changes it; that read then brings
//   the editor its list;
// - the service window and the proofing editor ask for the same program: two requests; the
//   editor's time-out withdraws its own, queued or running, and the service window's runs and
//   reports.
// - the proofing editor's read ends by "Abbrechen", "DoCancelRecord" or its time-out while the
//   status read that learns the echo of a new line runs for it: as an abort or a withdrawal,
//   with no frame of its own after it, and the Nivorell editor's write behind it goes through.

#include "uebertragung_ablauf.h"

#include "controller/uQuorvelBefehlsarten.h"
#include "support/uOberflaeche.h"
#include "support/uShowbox.h"
#include "windows/uQuorvel.h"

#include <QCheckBox>
#include <QListWidget>

#include <optional>

namespace {

// The register a request frame names.
QString Register(const QByteArray &Frame)
{
    return QString::fromLatin1(Frame.mid(8, 4));
}

} // namespace

class TestAnfrageBesitz : public QObject
{
    Q_OBJECT
    std::unique_ptr<PtyFensterumgebung> u;
    TwMiniQuorvel *haupt = nullptr;
    TwQuorvel *dienst = nullptr;
    std::unique_ptr<TwQuorvelGaerProg> gaer;
    std::unique_ptr<TwQuorvelNivorell> nivo;
    QStringList ergebnisse;   // "TOPIC|text" of every result routed, progress left out

    QStringList fehlerZeilen() const
    {
        QStringList l;
        for (int i = 0; i < haupt->LBError->count(); ++i)
            l << haupt->LBError->item(i)->text();
        return l;
    }
    int fehlerMit(const QString &Text) const
    {
        int n = 0;
        for (const QString &z : fehlerZeilen())
            n += z.contains(Text) ? 1 : 0;
        return n;
    }
    // Frames the controller received for registers that begin so.
    int framesAn(const QString &Anfang) const
    {
        int n = 0;
        for (const QByteArray &f : u->sim->empfangeneFrames())
            n += Register(f).startsWith(Anfang) ? 1 : 0;
        return n;
    }
    template <typename F>
    void aktivieren(F *f)
    {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }

private slots:
    void initTestCase()
    {
        OberflaecheEinrichten();
    }
    void init()
    {
        u = std::make_unique<PtyFensterumgebung>(15);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        // Every box stays until the end of the row, so that none shown goes unseen.
        P().ShowErrTime = 0;
        P().ShowTextTime = 0;
        haupt = u->anschliessen();
        QVERIFY(u->angeschlossen());
        // The line is known not to echo, as after a first status poll: the faults planned below
        // meet the transfers under test, not a read that finds out about the echo.
        haupt->Engine()->EchoFestlegen(false);
        u->sim->setPacing(true);
        for (int nr = 1; nr <= 10; ++nr) {
            Gaer::InDenSimulator(u->sim, nr, Gaer::Prog(nr, 0));
            Nivorell::InDenSimulator(u->sim, nr, Nivorell::Prog(nr, 0));
        }
        gaer = std::make_unique<TwQuorvelGaerProg>(haupt->KommandoEintrag());
        nivo = std::make_unique<TwQuorvelNivorell>(haupt->KommandoEintrag());
        // Each editor holds a list of its own, not the controller's.
        for (int nr = 1; nr <= 10; ++nr) {
            gaer->ProgrammAnzeigen(Gaer::Prog(nr, 5));
            nivo->ProgrammAnzeigen(Nivorell::Prog(nr, 5));
        }
        dienst = haupt->BefehlsFenster();
        for (QWidget *w : std::initializer_list<QWidget *>{dienst, gaer.get(), nivo.get()}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        connect(haupt, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &t, const QString &x) {
            if (t != QLatin1String("MELDUNG"))
                ergebnisse << t + QLatin1Char('|') + x;
        });
    }
    void cleanup()
    {
        ShowboxenFreigeben();
        ProgrammSanduhr(false);
        gaer.reset();
        nivo.reset();
        haupt = nullptr;
        dienst = nullptr;
        ergebnisse.clear();
        u.reset();
    }

    // "Abbrechen" on the proofing editor during its list read, which waits behind the Nivorell
    // editor's list write or runs ahead of it.
    void eigenerAbbruch_data()
    {
        QTest::addColumn<bool>("gaerZuerst");   // the proofing read runs, the Nivorell write waits
        QTest::newRow("proofing read queued behind the Nivorell write") << false;
        QTest::newRow("proofing read running, the Nivorell write queued") << true;
    }
    void eigenerAbbruch()
    {
        QFETCH(bool, gaerZuerst);
        auto gaerSoll = gaer->Liste();
        const auto nivoListe = nivo->Liste();
        QuorvelService *service = haupt->Engine()->Service();

        if (gaerZuerst) {
            Klicken(gaer->LesenListe);
            QVERIFY(Abwarten([&] { return framesAn(QStringLiteral("03")) >= 2; }, 10000));
            Klicken(nivo->SendenListe);
            QCOMPARE(service->MakrosListe().size(), 1);
        } else {
            Klicken(nivo->SendenListe);
            QVERIFY(Abwarten([&] { return framesAn(QStringLiteral("16")) >= 2; }, 10000));
            Klicken(gaer->LesenListe);
            QCOMPARE(service->MakrosListe(), QStringList{QStringLiteral("0\tQ_GaerRecSave\t")});
        }
        QVERIFY(gaer->Gesperrt() && nivo->Gesperrt());
        QVERIFY(gaer->FortschrittPanel->isVisible());
        Klicken(gaer->Cancel);
        QVERIFY(!gaer->Gesperrt());
        QVERIFY(nivo->Gesperrt());

        // The operator edits program 3 of the proofing editor at once.
        aktivieren(gaer.get());
        ZeileKlicken(gaer.get(), 3);
        Gaer::WertTippen(gaer.get(), gaerSoll[2]);
        Gaer::ErsterEditorKlicken(gaer.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QStringList namen = StandardNamen();
        namen[2].prepend(QStringLiteral("** "));
        QCOMPARE(gaer->Liste(), gaerSoll);

        // The Nivorell write goes through whole.
        QVERIFY(Abwarten([&] { return !nivo->Gesperrt(); }, 60000));
        QVERIFY(u->ruhig());
        QVERIFY2(OffeneBoxTexte().contains(QString::fromUtf8(Nivorell::Gesendetbox)),
                 qPrintable(OffeneBoxTexte().join(QLatin1Char('\n'))));
        for (int nr = 1; nr <= 10; ++nr)
            QCOMPARE(Nivorell::AusDemSimulator(u->sim, nr), Nivorell::Gelesen(nivoListe[size_t(nr - 1)]));
        QCOMPARE(framesAn(QStringLiteral("16")), 250);
        QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORNIVOLISTE|SendACK")});

        // The aborted read changes the proofing editor no more; the error list says how it ended.
        QCOMPARE(gaer->Liste(), gaerSoll);
        QCOMPARE(Namen(gaer.get()), namen);
        QVERIFY(!gaer->Gesperrt());
        QVERIFY(!OffeneBoxTexte().contains(QString::fromUtf8(Gaer::Fehlerbox)));
        if (gaerZuerst) {
            QCOMPARE(fehlerMit(QStringLiteral("Benutzerabbruch!")), 1);
        } else {
            QCOMPARE(framesAn(QStringLiteral("03")), 0);
            QCOMPARE(fehlerMit(QStringLiteral("GRSave: Anfrage abgebrochen, aus der Warteschlange genommen")), 1);
            QCOMPARE(fehlerMit(QStringLiteral("Benutzerabbruch!")), 0);
        }
        QVERIFY(!P().Abbruch);
    }

    // "DoCancelRecord" ends the transfer under way, here the proofing editor's list read: the
    // editor is unlocked as by its result, without a box, and the read changes it no more.
    void dienstBrichtAb()
    {
        const auto vorher = gaer->Liste();
        Klicken(gaer->LesenListe);
        QVERIFY(Abwarten([&] { return framesAn(QStringLiteral("03")) >= 2; }, 10000));
        Klicken(dienst->DoCancelRecord);
        QVERIFY(Abwarten([&] { return !gaer->Gesperrt(); }, 10000));
        QVERIFY(u->ruhig());
        QCOMPARE(fehlerMit(QStringLiteral("Benutzerabbruch!")), 1);
        QVERIFY(ergebnisse.isEmpty());
        QVERIFY(OffeneBoxTexte().isEmpty());
        QVERIFY(!gaer->AnfrageOffen());
        QCOMPARE(gaer->Liste(), vorher);
        QVERIFY(framesAn(QStringLiteral("03")) < 50);
    }

    // The service window reads one Nivorell program while the Nivorell editor's list read
    // waits behind it.
    void dienstLiestWaehrendEditorWartet_data()
    {
        QTest::addColumn<bool>("fehlschlag");   // the service window's read fails
        QTest::newRow("program brought") << false;
        QTest::newRow("read failed") << true;
    }
    void dienstLiestWaehrendEditorWartet()
    {
        QFETCH(bool, fehlschlag);
        const auto vorher = nivo->Liste();
        dienst->TakeRecordNV->setChecked(false);
        dienst->NivoRPrgNr->setText(QStringLiteral("4"));
        if (fehlschlag)
            u->sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 3);
        // What the editor is after the router has handed on the service window's outcome.
        bool gesperrtDanach = false;
        bool offenDanach = false;
        std::optional<std::array<TQorNivorell, 10>> listeDanach;
        connect(haupt->Engine(), &QuorvelEngine::ErgebnisVerteilen, this,
                [&](qint32, const QString &Topic, const QString &) {
                    if (Topic == QLatin1String(TopicNivorell)) {
                        gesperrtDanach = nivo->Gesperrt();
                        offenDanach = nivo->AnfrageOffen();
                        listeDanach = nivo->Liste();
                    }
                });

        Klicken(dienst->LesenNivoR);
        QVERIFY(Abwarten([&] { return framesAn(QStringLiteral("16")) >= 1; }, 10000));
        Klicken(nivo->LesenListe);
        QCOMPARE(haupt->Engine()->Service()->MakrosListe(), QStringList{QStringLiteral("0\tQ_NVRecSave\t")});

        QVERIFY(Abwarten([&] { return listeDanach.has_value(); }, 20000));
        QVERIFY(gesperrtDanach);
        QVERIFY(offenDanach);
        QCOMPARE(*listeDanach, vorher);
        QCOMPARE(ergebnisse.first(), fehlschlag ? QStringLiteral("QORNIVORELL|SendNAK")
                                                : QStringLiteral("QORNIVORELL|") + NivorellZuHex(Nivorell::Prog(4, 0)));
        if (fehlschlag)
            QVERIFY(OffeneBoxTexte().contains(QString::fromUtf8(Nivorell::Fehlerbox)));

        // The editor's own read then brings it the controller's list.
        QVERIFY(Abwarten([&] { return !nivo->Gesperrt(); }, 30000));
        QVERIFY(u->ruhig());
        auto soll = vorher;
        for (int nr = 1; nr <= 10; ++nr)
            soll[size_t(nr - 1)] = Nivorell::Gelesen(Nivorell::Prog(nr, 0));
        QCOMPARE(nivo->Liste(), soll);
        QCOMPARE(Namen(nivo.get()), StandardNamen());
        QCOMPARE(nivo->Zeile(), 1);
        QCOMPARE(ergebnisse.size(), 2);
        QCOMPARE(ergebnisse.last().section(QLatin1Char('|'), 0, 0), QStringLiteral("QORNIVOLISTE"));
        QCOMPARE(fehlerMit(QStringLiteral("zurückgezogen")), 0);
        QVERIFY(!OffeneBoxTexte().contains(ZeitBoxText));
    }

    // The proofing editor's list read ends while the read that learns the echo of a new line
    // runs for it (the controller answers it late or not at all): by "Abbrechen" or
    // "DoCancelRecord", as an abort, or by the editor's time-out, as a withdrawal. None of its own frames goes out after it, and the
    // Nivorell editor's write of one program that waits behind it goes through whole.
    void endeWaehrendEchoProbe_data()
    {
        QTest::addColumn<int>("ende");    // 0 "Abbrechen", 1 "DoCancelRecord", 2 the editor's time-out
        QTest::addColumn<bool>("echo");   // the adapter echoes, "MitEchoRS485" unticked
        QTest::addColumn<bool>("spaet");  // the status read is answered late; else not at all
        QTest::newRow("Abbrechen, unanswered, echoing adapter") << 0 << true << false;
        QTest::newRow("Abbrechen, late, no echo") << 0 << false << true;
        QTest::newRow("DoCancelRecord, unanswered, no echo") << 1 << false << false;
        QTest::newRow("DoCancelRecord, unanswered, echoing adapter") << 1 << true << false;
        QTest::newRow("DoCancelRecord, late, no echo") << 1 << false << true;
        QTest::newRow("DoCancelRecord, late, echoing adapter") << 1 << true << true;
        QTest::newRow("time-out, unanswered, no echo") << 2 << false << false;
        QTest::newRow("time-out, late, echoing adapter") << 2 << true << true;
    }
    void endeWaehrendEchoProbe()
    {
        QFETCH(int, ende);
        QFETCH(bool, echo);
        QFETCH(bool, spaet);
        const bool abbrechen = ende != 2;
        const auto gaerVorher = gaer->Liste();
        const auto nivoVorher = nivo->Liste();
        QVERIFY(!haupt->MitEchoRS485->isChecked());
        u->sim->setEcho(echo);
        // A new line: nobody knows yet whether it echoes. The first status read is answered a
        // second late, within its frame time-out, or never; either way later than the editor's
        // own period below.
        haupt->Engine()->EchoVergessen();
        P().FrameTimeoutMs = 2000;
        if (spaet)
            u->sim->stoerungEinplanen(QuorvelSimulator::Verzoegerung, 1, "1000");
        else
            u->sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 1);
        if (!abbrechen)
            gaer->TimeOut->setInterval(300);

        Klicken(gaer->LesenListe);
        QVERIFY(Abwarten([&] { return framesAn(QStringLiteral("1700")) >= 1; }, 10000));
        Klicken(nivo->SendenEinzeln);
        QVERIFY(gaer->Gesperrt() && nivo->Gesperrt());
        if (ende == 0) {
            QVERIFY(gaer->FortschrittPanel->isVisible());
            Klicken(gaer->Cancel);
        } else if (ende == 1) {
            Klicken(dienst->DoCancelRecord);
        }
        QVERIFY(Abwarten([&] { return !gaer->Gesperrt(); }, 10000));
        QVERIFY(nivo->Gesperrt());
        QCOMPARE(OffeneBoxTexte().count(ZeitBoxText), abbrechen ? 0 : 1);

        QVERIFY(Abwarten([&] { return !nivo->Gesperrt(); }, 60000));
        QVERIFY(u->ruhig());
        QCOMPARE(haupt->MitEchoRS485->isChecked(), echo);
        // The proofing read sent nothing but the status read; the Nivorell write went whole.
        QCOMPARE(framesAn(QStringLiteral("03")), 0);
        QCOMPARE(framesAn(QStringLiteral("16")), 25);
        const int nr = nivo->Zeile();
        QCOMPARE(Nivorell::AusDemSimulator(u->sim, nr), Nivorell::Gelesen(nivoVorher[size_t(nr - 1)]));
        QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORNIVORELL|SendACK")});
        QCOMPARE(nivo->Liste(), nivoVorher);
        QCOMPARE(gaer->Liste(), gaerVorher);
        QVERIFY(!gaer->Gesperrt());
        QVERIFY(!gaer->AnfrageOffen() && !nivo->AnfrageOffen());
        if (abbrechen) {
            QCOMPARE(fehlerMit(QStringLiteral("Benutzerabbruch!")), 1);
            QCOMPARE(fehlerMit(QStringLiteral("zurückgezogen")), 0);
        } else {
            QCOMPARE(fehlerMit(QStringLiteral("GRSave: Anfrage zurückgezogen, Übertragung abgebrochen")), 1);
            QCOMPARE(fehlerMit(QStringLiteral("Benutzerabbruch!")), 0);
        }
        QVERIFY(!P().Abbruch);
    }

    // The service window and the proofing editor ask for proofing program 5; the editor runs
    // out of time with its request queued or running and withdraws it.
    void gleicheAnfrageZweierFenster_data()
    {
        QTest::addColumn<bool>("laufend");   // the editor's read runs when its time runs out
        QTest::newRow("editor's read queued") << false;
        QTest::newRow("editor's read running") << true;
    }
    void gleicheAnfrageZweierFenster()
    {
        QFETCH(bool, laufend);
        QuorvelService *service = haupt->Engine()->Service();
        const QString zeile = QStringLiteral("0\tQ_GaerProgRd\t5");
        // The service window shows its proofing group.
        Klicken(dienst->ShowGaer);
        dienst->TakeRecord->setChecked(false);
        dienst->P_Nr->setText(QStringLiteral("5"));
        aktivieren(gaer.get());
        ZeileKlicken(gaer.get(), 5);
        QCOMPARE(gaer->Zeile(), 5);
        // A short period stands in for the editor's own; the transfer it runs out in, a longer
        // one than the fixture's for the frames, lasts well beyond it.
        gaer->TimeOut->setInterval(300);
        P().FrameTimeoutMs = 1500;

        if (laufend) {
            // The controller does not answer the editor's read.
            u->sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 100);
            Klicken(gaer->LesenEinzeln);
            QVERIFY(Abwarten([&] { return framesAn(QStringLiteral("03")) >= 1; }, 10000));
            Klicken(dienst->LesenGPrg);
            QCOMPARE(service->MakrosListe(), QStringList{zeile});
        } else {
            // A weekly read that the controller does not answer runs ahead of both.
            u->sim->stoerungEinplanen(QuorvelSimulator::KeineAntwort, 3);
            haupt->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("WPR\t00\t"));
            QVERIFY(Abwarten([] { return P().Wartet; }, 5000));
            Klicken(gaer->LesenEinzeln);
            Klicken(dienst->LesenGPrg);
            // Two windows, two requests, one line each.
            QCOMPARE(service->MakrosListe(), (QStringList{zeile, zeile}));
        }

        QVERIFY(Abwarten([&] { return !gaer->Gesperrt(); }, 20000));
        QCOMPARE(OffeneBoxTexte().count(ZeitBoxText), 1);
        if (laufend)
            u->sim->stoerungenVerwerfen();
        else
            QCOMPARE(service->MakrosListe(), QStringList{zeile});

        // The service window's read runs and reports to it.
        QVERIFY(Abwarten([&] { return ergebnisse.contains(QStringLiteral("QORGAERPROG|") + GaerProgZuHex(Gaer::Prog(5, 0))); },
                         30000));
        QVERIFY(u->ruhig());
        QCOMPARE(dienst->GaerProgAusFeldern(), Gaer::Gelesen(Gaer::Prog(5, 0)));
        QCOMPARE(ergebnisse.count(QStringLiteral("QORGAERPROG|") + GaerProgZuHex(Gaer::Prog(5, 0))), 1);
        QVERIFY(!ergebnisse.contains(QStringLiteral("QORGAERPROG|SendNAK")));
        QCOMPARE(fehlerMit(laufend ? QStringLiteral("GPR: Anfrage zurückgezogen, Übertragung abgebrochen")
                                   : QStringLiteral("GPR: Anfrage zurückgezogen, aus der Warteschlange genommen")),
                 1);
        QCOMPARE(fehlerMit(QStringLiteral("zurückgezogen")), 1);
        QVERIFY(!gaer->Gesperrt());
        QCOMPARE(OffeneBoxTexte().count(ZeitBoxText), 1);
    }
};

QTEST_MAIN(TestAnfrageBesitz)
#include "tst_anfrage_besitz.moc"
