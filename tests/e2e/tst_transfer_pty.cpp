// Program lists through the main window, QSerialPort and a pseudo-terminal to the simulator,
// with disturbed replies on the way: retries happen, nothing is lost or changed.

#include "testtexte.h"
#include "controller/ComPort.h"
#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "simulator/PtySimulator.h"
#include "simulator/QuorvelSimulator.h"
#include "support/uProgramm.h"
#include "windows/uMiniQuorvel.h"
#include "windows/uQuorvel.h"
#include "windows/ptyfenster_umgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Field 0 is the program number; the others are valid wire fields that differ per program.
QString ProgText(int nr, int felder, int basis)
{
    // Field i carries basis + nr * 0x10 + i, so ProgText(2, 3, 0x1000) is Hex4(2), then
    // Hex4(0x1021), then Hex4(0x1022).
    QString t = Hex4(nr);
    for (int i = 1; i < felder; ++i)
        t += Hex4(basis + nr * 0x10 + i);
    return t;
}

// One planned fault: when the simulator receives frame number frame (counted from 1 within the
// current test), the given Stoerung is scheduled once for its reply, with param handed on
// unchanged.
struct Plan
{
    int frame;
    QuorvelSimulator::Stoerung art;
    QByteArray param;
};

// "frame:K" checksum, "frame:T" no reply, "frame:S85" status code, "frame:L4" data cut short.
QList<Plan> Plaene(const QStringList &texte)
{
    QList<Plan> l;
    for (const QString &t : texte) {
        // The frame number is the text before the first colon, so "100:S85" gives frame 100,
        // letter S and param "85"; a non-numeric frame becomes 0, which the counter in init never
        // matches because it is raised before it is compared.
        const int frame = t.section(QLatin1Char(':'), 0, 0).toInt();
        const QString a = t.section(QLatin1Char(':'), 1);
        const QByteArray param = a.mid(1).toLatin1();
        // Letters other than K, T and S all fall to FalscheLaenge, so "L4" and any unknown letter
        // both cut the data short, with the rest of the text as param.
        switch (a.at(0).toLatin1()) {
        case 'K': l << Plan{frame, QuorvelSimulator::FalschePruefsumme, {}}; break;
        case 'T': l << Plan{frame, QuorvelSimulator::KeineAntwort, {}}; break;
        case 'S': l << Plan{frame, QuorvelSimulator::StatusCode, param}; break;
        default: l << Plan{frame, QuorvelSimulator::FalscheLaenge, param}; break;
        }
    }
    return l;
}

} // namespace

// Each test gets a fresh pseudo-terminal environment whose simulator holds programs 1 to 10 of
// both kinds; the main window's results are collected in arrival order, and faults are injected by
// counting the frames the simulator receives.
class TestTransferPty : public QObject
{
    Q_OBJECT
    std::unique_ptr<PtyFensterumgebung> u;
    QuorvelSimulator *sim = nullptr;
    TwMiniQuorvel *fenster = nullptr;
    // Pairs of topic and text from TwMiniQuorvel::Ergebnis; entries with topic "MELDUNG" are
    // progress reports, all others are the answers to requests.
    QList<QPair<QString, QString>> ergebnisse;
    QList<Plan> plaene;
    // Reset only in init, so it keeps counting across all requests of one test; einzeln relies on
    // this to place its second fault relative to the first request.
    int frameZahl = 0;

    TwQuorvel *service() const { return fenster->BefehlsFenster(); }

    QList<QPair<QString, QString>> ohneFortschritt() const
    {
        QList<QPair<QString, QString>> l;
        for (const auto &e : ergebnisse)
            if (e.first != QLatin1String("MELDUNG"))
                l << e;
        return l;
    }
    QStringList fortschritt() const
    {
        QStringList l;
        for (const auto &e : ergebnisse)
            if (e.first == QLatin1String("MELDUNG"))
                l << e.second;
        return l;
    }
    // The lines of the main window's error list, where failed tries and aborts are reported.
    QStringList fehlerZeilen() const
    {
        QStringList l;
        for (int i = 0; i < fenster->LBError->count(); ++i)
            l << fenster->LBError->item(i)->text();
        return l;
    }

    // The answer count is taken before the request is sent, so only a new answer counts; it also
    // waits until P().Wartet is false, and returns false if the time runs out first.
    bool ausfuehren(const QString &anfrage, int ms = 30000)
    {
        const qsizetype vorher = ohneFortschritt().size();
        fenster->Kommando(QStringLiteral("BEFEHL"), anfrage);
        return Abwarten([&] { return ohneFortschritt().size() > vorher && !P().Wartet; }, ms);
    }

private slots:
    // Calling cleanup first drops whatever an earlier test left before the new environment is
    // built.
    void init()
    {
        cleanup();
        u = std::make_unique<PtyFensterumgebung>(7);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        sim = u->sim;
        for (int nr = 1; nr <= 10; ++nr) {
            // The simulator starts with 14-field proofing programs at basis 0x1000 and 25-field
            // Nivorell programs at basis 0x2000; liste replaces the proofing ones with 13 fields
            // for the older firmware.
            sim->setGaerProgramm(nr, ProgText(nr, 14, 0x1000).toLatin1());
            sim->setNivorellProgramm(nr, ProgText(nr, 25, 0x2000).toLatin1());
        }
        fenster = u->anschliessen();
        QVERIFY(u->angeschlossen());
        ergebnisse.clear();
        plaene.clear();
        frameZahl = 0;
        connect(fenster, &TwMiniQuorvel::Ergebnis, this,
                [this](qint32, const QString &t, const QString &x) { ergebnisse << qMakePair(t, x); });
        // A fault is planned for the reply to the frame that it names.
        connect(sim, &QuorvelSimulator::frameEmpfangen, this, [this](const QByteArray &) {
            // The count is raised before the plans are checked, so a plan for frame 1 hits the
            // reply to the very first frame.
            ++frameZahl;
            for (const Plan &p : std::as_const(plaene))
                if (p.frame == frameZahl)
                    sim->stoerungEinplanen(p.art, 1, p.param);
        });
    }
    void cleanup()
    {
        // Both pointers point at objects owned by u, so they are cleared before u is destroyed.
        fenster = nullptr;
        sim = nullptr;
        u.reset();
    }

    void liste_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<bool>("ab352");
        QTest::addColumn<QStringList>("stoerungen");
        // This need not equal the number of faults: "proofing read 52" has two faults and expects
        // one failed try, "Nivorell read" has three and expects two.
        QTest::addColumn<int>("fehlschlaege");   // failed tries the faults cause
        QTest::addColumn<bool>("gruppeSichtbar");

        QTest::newRow("proofing write 56") << "GRRest" << true << QStringList{"20:K", "100:S85"} << 2 << false;
        QTest::newRow("proofing write 52") << "GRRest" << false << QStringList{"5:S84", "129:L4"} << 2 << true;
        QTest::newRow("Nivorell write") << "NVRest" << true << QStringList{"3:S87", "240:T"} << 2 << true;
        QTest::newRow("proofing read 56") << "GRSave" << true << QStringList{"11:S85", "30:K"} << 2 << true;
        QTest::newRow("proofing read 52") << "GRSave" << false << QStringList{"49:T", "62:L4"} << 1 << false;
        QTest::newRow("Nivorell read") << "NVSave" << true << QStringList{"8:K", "20:S81", "90:L4"} << 2 << true;
    }
    void liste()
    {
        QFETCH(QString, kennung);
        QFETCH(bool, ab352);
        QFETCH(QStringList, stoerungen);
        QFETCH(int, fehlschlaege);
        QFETCH(bool, gruppeSichtbar);
        // The layout is set before anything else, since P().GaerProgFelder and P().GaerProgLaenge
        // below depend on it.
        GaerProgLayoutSetzen(ab352);
        // The 52-character layout is that of a controller with the older firmware.
        if (!ab352) {
            sim->setAlteFirmware(true);
            for (int nr = 1; nr <= 10; ++nr)
                sim->setGaerProgramm(nr, ProgText(nr, 13, 0x1000).toLatin1());
        }
        // Plans must be in place before the request, because the first fault can come as early as
        // frame 3.
        plaene = Plaene(stoerungen);
        const bool gaer = kennung.startsWith(QLatin1Char('G'));
        const bool schreiben = kennung.endsWith(QLatin1String("Rest"));
        const int felder = gaer ? P().GaerProgFelder : 25;
        // R is the length in characters of one program's text in the simulator; for proofing it
        // comes from the layout.
        const int R = gaer ? P().GaerProgLaenge : 100;
        // The window itself stays hidden: the group's own setting counts.
        QGroupBox *gruppe = gaer ? service()->GaerProgramm : service()->NivorellProgramm;
        QVERIFY(gruppe);
        gruppe->setVisible(gruppeSichtbar);

        // Basis 0x7000 differs from the simulator's 0x1000 and 0x2000, so a write visibly replaces
        // the stored programs; for a read the list is built but not sent.
        QString liste;
        for (int nr = 1; nr <= 10; ++nr)
            liste += ProgText(nr, felder, 0x7000);
        QVERIFY(ausfuehren(kennung + QStringLiteral("\t00\t") + (schreiben ? liste : QString())));

        // Zero left means every planned fault was actually used, so each frame number in the data
        // row was reached.
        QCOMPARE(sim->geplanteStoerungen(), 0);
        QCOMPARE(ohneFortschritt().size(), 1);
        // Only error lines containing "__0\t" count as failed tries, and none of them may be a
        // user abort.
        const QStringList fehler = fehlerZeilen().filter(QStringLiteral("__0\t"));
        QVERIFY2(fehler.size() == fehlschlaege, qPrintable(fehler.join(QLatin1Char('\n'))));
        QCOMPARE(fehler.filter(QStringLiteral("Benutzerabbruch")).size(), 0);
        // Each failed try restarts the list; the last run reports programs 1 to 9 in order.
        QVERIFY(fortschritt().size() >= 9);
        QCOMPARE(fortschritt().mid(fortschritt().size() - 9),
                 QStringList({"RestoreFortschritt=1", "RestoreFortschritt=2", "RestoreFortschritt=3",
                              "RestoreFortschritt=4", "RestoreFortschritt=5", "RestoreFortschritt=6",
                              "RestoreFortschritt=7", "RestoreFortschritt=8", "RestoreFortschritt=9"}));
        // With exactly one answer, its topic tells the kind of list and its text is either the
        // acknowledgement or the list read.
        const auto ergebnis = ohneFortschritt().first();
        QCOMPARE(ergebnis.first, gaer ? QStringLiteral("QORGAERLISTE") : QStringLiteral("QORNIVOLISTE"));

        QString imSimulator;
        // Only the first R characters of each stored program count, so the expected text is the
        // ten programs joined in order.
        for (int nr = 1; nr <= 10; ++nr)
            imSimulator += QString::fromLatin1((gaer ? sim->gaerProgramm(nr) : sim->nivorellProgramm(nr)).left(R));
        if (schreiben) {
            // A write is acknowledged and leaves the simulator holding exactly the sent list; a
            // read returns that same joined text.
            QCOMPARE(ergebnis.second, QStringLiteral("SendACK"));
            QCOMPARE(imSimulator, liste);
        } else {
            QCOMPARE(ergebnis.second, imSimulator);
        }
        // Field by field: each value sits where its layout puts it (field k of program nr
        // carries the word basis + nr * 0x10 + k).
        if (gaer) {
            const int basis = schreiben ? 0x7000 : 0x1000;
            for (int nr = 1; nr <= 10; ++nr) {
                const TQorGaerProg p = HexZuGaerProg(imSimulator.mid((nr - 1) * R, R));
                const auto feld = [&](int k) { return Hex4(basis + nr * 0x10 + k); };
                QCOMPARE(p.Nr, QString::number(nr));
                QCOMPARE(p.GA.Feu, HexZuFeuchte(feld(9)));
                // Without the newer layout there is no AB duration, so it decodes as "0" and the
                // fields after 9 move down by one: AB.Temp comes from field 10 instead of 11.
                QCOMPARE(p.AB.Zeit, ab352 ? HexZuZahl(feld(10)) : QStringLiteral("0"));
                QCOMPARE(p.AB.Temp, HexZuTemp(feld(ab352 ? 11 : 10)));
                QCOMPARE(p.AB.Feu, HexZuFeuchte(feld(ab352 ? 12 : 11)));
                QCOMPARE(p.Backofenvorlauf, HexZuZahl(feld(ab352 ? 13 : 12)));
            }
        }

        // The service window: memo lines and, for a read, the list, only while the group is set visible.
        const QString memo = service()->QorMeldung->toPlainText();
        const QString prefix = gaer ? QStringLiteral("Gaer-PrgNr.") : QStringLiteral("Nivorell PrgNr.");
        // The "09" line appears in the memo exactly when the group was set visible, for writes and
        // reads alike.
        QCOMPARE(memo.contains(prefix + (schreiben ? QStringLiteral("09 gesendet.") : QStringLiteral("09 gelesen."))),
                 gruppeSichtbar);
        if (!schreiben && gruppeSichtbar) {
            for (int i = 0; i < 10; ++i) {
                // Each list entry is compared after encoding both sides back to hex, so every
                // field is checked, not just the number.
                const QString text = imSimulator.mid(i * R, R);
                if (gaer)
                    QCOMPARE(GaerProgZuHex(service()->GaerListe[size_t(i)]), GaerProgZuHex(HexZuGaerProg(text)));
                else
                    QCOMPARE(NivorellZuHex(service()->NvListe[size_t(i)]), NivorellZuHex(HexZuNivorell(text)));
            }
            TQorSpinEdit *recNr = gaer ? service()->RecNr : service()->RecNr_NV;
            QVERIFY(recNr);
            QCOMPARE(recNr->Text(), QStringLiteral("1"));
            // Program 1 is the one shown.
            TQorSpinEdit *nr = gaer ? service()->P_Nr : service()->NivoRPrgNr;
            QVERIFY(nr);
            QCOMPARE(nr->Text(), QStringLiteral("1"));
        } else if (!schreiben) {
            // A hidden group's list stays as it was.
            QVERIFY(gaer ? service()->GaerListe[0].Nr.isEmpty() : service()->NvListe[0].Nr.isEmpty());
        }
    }

    // Single programs and the weekly program, there and back.
    void einzeln_data()
    {
        QTest::addColumn<QString>("schreibKennung");
        QTest::addColumn<QString>("leseKennung");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<int>("felder");
        QTest::newRow("proofing") << "GPW" << "GPR" << "QORGAERPROG" << 14;
        QTest::newRow("Nivorell") << "NVW" << "NVR" << "QORNIVORELL" << 25;
        QTest::newRow("weekly") << "WPW" << "WPR" << "QORWOCHPROG" << 28;
    }
    void einzeln()
    {
        QFETCH(QString, schreibKennung);
        QFETCH(QString, leseKennung);
        QFETCH(QString, topic);
        QFETCH(int, felder);
        const bool woche = topic == QLatin1String("QORWOCHPROG");
        // For the weekly program field 0 is Hex4(0x0101) and field i is 0x0200 + 0x1010 + i, so
        // field 1 is Hex4(0x1211).
        const QString text = woche ? ProgText(0x0101, 28, 0x0200) : ProgText(6, felder, 0x3000);
        plaene = Plaene({"4:K"});
        QVERIFY(ausfuehren(schreibKennung + QStringLiteral("\t00\t") + text));
        QCOMPARE(ohneFortschritt().last(), qMakePair(topic, QStringLiteral("SendACK")));
        const QByteArray ist = woche ? sim->wochenprogramm()
                             : topic == QLatin1String("QORGAERPROG") ? sim->gaerProgramm(6)
                                                                    : sim->nivorellProgramm(6);
        QCOMPARE(QString::fromLatin1(ist), text);

        // The third frame of the read, counted from the frames the write already used, gets its
        // data cut short.
        plaene = Plaene({QStringLiteral("%1:L4").arg(frameZahl + 3)});
        QVERIFY(ausfuehren(leseKennung + QStringLiteral("\t00\t") + (woche ? QString() : QStringLiteral("6"))));
        QCOMPARE(ohneFortschritt().last(), qMakePair(topic, text));
        // The error list holds the lines of both requests, and exactly one of them is a failed
        // try.
        QCOMPARE(fehlerZeilen().filter(QStringLiteral("__0\t")).size(), 1);
        // Single programs report no progress, unlike the lists.
        QVERIFY(fortschritt().isEmpty());
    }

    // A controller with the older firmware: a proofing program of 13 fields comes back as its
    // 52 characters and decodes to the values it holds, with no "AB" duration.
    void gaerProgrammAltesFormat()
    {
        sim->setAlteFirmware(true);
        GaerProgLayoutSetzen(false);
        // Program 4: ..., "AB" at 30 °C and 80 %, oven lead 750.
        const QString text = QStringLiteral("0004003C014A0190025801A903200078021203390226032002EE");
        sim->setGaerProgramm(4, text.toLatin1());
        QVERIFY(ausfuehren(QStringLiteral("GPR\t00\t4")));
        QCOMPARE(ohneFortschritt().last(), qMakePair(QStringLiteral("QORGAERPROG"), text));
        // Decoded here directly, apart from the window, to check the field positions of the
        // 52-character layout.
        const TQorGaerProg p = HexZuGaerProg(text);
        QCOMPARE(p.Nr, QStringLiteral("4"));
        QCOMPARE(p.GA.Feu, QStringLiteral("85"));
        QCOMPARE(p.AB.Zeit, QStringLiteral("0"));
        QCOMPARE(p.AB.Temp, QStringLiteral("30"));
        QCOMPARE(p.AB.Feu, QStringLiteral("80"));
        QCOMPARE(p.Backofenvorlauf, QStringLiteral("750"));
    }

    // Abort through the request the windows send, right when program 3 is reported: the frame
    // already asked for is answered and refused, nothing more is sent or reported.
    void abbruch()
    {
        // The abort is sent through the same command entry as the request, from inside the handler
        // of the third progress report.
        connect(fenster, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &, const QString &x) {
            if (x == QLatin1String("RestoreFortschritt=3"))
                fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
        });
        fenster->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVSave\t00\t"));
        // Waiting for P().Wartet to clear makes sure the refused frame has been answered before
        // anything is counted.
        QVERIFY(Abwarten([&] { return fortschritt().size() >= 3 && !P().Wartet; }, 10000));
        QVERIFY(u->ruhig());
        // The status read that shows the echo of the fresh line, three programs, the refused frame.
        QCOMPARE(frameZahl, 1 + 3 * 8 + 1);
        QCOMPARE(fortschritt(), QStringList({"RestoreFortschritt=1", "RestoreFortschritt=2", "RestoreFortschritt=3"}));
        // An aborted list delivers no answer, only the error line and the memo text below.
        QVERIFY(ohneFortschritt().isEmpty());
        QCOMPARE(fehlerZeilen().filter(QStringLiteral("Benutzerabbruch!")).size(), 1);
        QVERIFY(service()->QorMeldung->toPlainText().contains(QStringLiteral("Fehler bei NivorellProgramme lesen!")));
    }
};

// A full application object is needed because the tests build and drive real windows.
QTEST_MAIN(TestTransferPty)
#include "tst_transfer_pty.moc"
