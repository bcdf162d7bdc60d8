// Late and misdirected replies through the real serial code: the simulator on a pseudo-terminal
// holds a reply past the program's frame time-out, or answers a frame with the reply to the one
// before. The windows show what the controller holds, or the failure of a given-up command:
// never another frame's values, never a refused write as a success.

#include "anzeigetexte.h"
#include "testtexte.h"
#include "windows/ptyfenster_umgebung.h"

#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"
#include "simulator/QuorvelSimulator.h"
#include "support/uShowbox.h"
#include "windows/uQuorvel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString Verworfen = QStringLiteral("Antwort auf anderes Register verworfen: ");

} // namespace

class TestAntwortPty : public QObject
{
    Q_OBJECT

    std::unique_ptr<PtyFensterumgebung> u;
    QuorvelSimulator *sim = nullptr;
    TwMiniQuorvel *haupt = nullptr;
    QStringList ergebnisse;   // "TOPIC|text" of every result but progress

    void starten()
    {
        u = std::make_unique<PtyFensterumgebung>(8);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        sim = u->sim;
        sim->setWochenprogramm(WochenHex().toLatin1());
        for (int nr = 1; nr <= 10; ++nr) {
            sim->setGaerProgramm(nr, GaerHex(nr).toLatin1());
            sim->setNivorellProgramm(nr, NvHex(nr).toLatin1());
        }
        haupt = u->anschliessen();
        QVERIFY(u->angeschlossen());
        connect(haupt, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &t, const QString &x) {
            if (t != QLatin1String("MELDUNG"))
                ergebnisse << t + QLatin1Char('|') + x;
        });
    }
    QStringList fehlerZeilen() const
    {
        QStringList l;
        for (int i = 0; i < haupt->LBError->count(); ++i)
            l << haupt->LBError->item(i)->text();
        return l;
    }
    // Waits until a result has come and the engine is idle.
    bool ergebnisAbwarten(qsizetype vorher, int ms = 15000)
    {
        return QTest::qWaitFor([&] { return ergebnisse.size() > vorher && !P().Wartet; }, ms);
    }
    QStringList boxenText() const { return Boxen(); }

private slots:
    void cleanup()
    {
        if (u)
            u->fenster.reset();
        haupt = nullptr;
        sim = nullptr;
        ShowboxenFreigeben();
        u.reset();
        ergebnisse.clear();
    }

    // The reply to one block leaves only after the program has sent its first frame again: the
    // grid shows each day's own values.
    void wochenLesenSpaeteAntwort_data()
    {
        QTest::addColumn<int>("register_");
        QTest::newRow("first block") << 0x0600;
        QTest::newRow("fifth block") << 0x0610;
    }
    void wochenLesenSpaeteAntwort()
    {
        QFETCH(int, register_);
        starten();
        sim->antwortZurueckhalten(register_);
        haupt->LesenWoPrg->click();
        QVERIFY(ergebnisAbwarten(0));
        QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORWOCHPROG|") + WochenHex()});
        QVERIFY(QTest::qWaitFor([this] { return haupt->WochenProgramme->isEnabled(); }, 5000));
        QVERIFY(haupt->WochPrgAusGitter() == HexZuWochPrg(WochenHex()));
        QCOMPARE(Zelle(haupt->NachtStarts, 1, 2), QStringLiteral("1"));   // Monday, program 1
        QCOMPARE(Zelle(haupt->NachtStarts, 5, 4), QStringLiteral("10:00"));   // Friday ends at 10:00
        QCOMPARE(sim->zurueckgehalteneAntworten(), 0);
        // One try ran out; the late reply that came after it was dropped, with its line.
        const QStringList fehler = fehlerZeilen();
        QCOMPARE(fehler.filter(QStringLiteral(":TIMEOUT")).size(), 1);
        QCOMPARE(fehler.filter(Verworfen).size(), 1);
        QVERIFY(boxenText().isEmpty());
    }

    // A status reply comes after the status request has run out, while a program read of the
    // service window waits for its first reply: the read shows the controller's program.
    void programmLesenNachSpaetemStatus_data()
    {
        QTest::addColumn<bool>("nivorell");
        QTest::newRow("Nivorell") << true;
        QTest::newRow("proofing") << false;
    }
    void programmLesenNachSpaetemStatus()
    {
        QFETCH(bool, nivorell);
        starten();
        TwQuorvel *s = haupt->BefehlsFenster();
        QVERIFY(s);
        s->show();
        sim->antwortZurueckhalten(QuorvelSimulator::RegStatus);
        haupt->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("PST\t00\t"));
        if (nivorell) {
            s->ShowNivoR->click();
            s->NivoRPrgNr->setText(QStringLiteral("5"));
            s->LesenNivoR->click();
        } else {
            s->ShowGaer->click();
            s->P_Nr->setText(QStringLiteral("5"));
            s->LesenGPrg->click();
        }
        QVERIFY(ergebnisAbwarten(0));
        QCOMPARE(sim->zurueckgehalteneAntworten(), 0);
        if (nivorell) {
            QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORNIVORELL|") + NvHex(5)});
            QVERIFY(s->NvAusGitter().Schritte == HexZuNivorell(NvHex(5)).Schritte);
        } else {
            QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORGAERPROG|") + GaerHex(5)});
            QVERIFY(s->GaerProgAusFeldern() == HexZuGaerProg(GaerHex(5)));
        }
        const QStringList verworfen = fehlerZeilen().filter(Verworfen);
        QCOMPARE(verworfen.size(), 1);
        QVERIFY2(verworfen[0].contains(Verworfen + QStringLiteral("060058101700")), qPrintable(verworfen[0]));
        QVERIFY(!boxenText().join(QLatin1Char('\n')).contains(QLatin1String("fehlgeschlagen")));
    }

    // A weekly write whose acknowledgement of one field comes late and whose last field the
    // controller refuses every time ends in the failure box, never in the success box.
    void wochenSchreibenVerweigert()
    {
        starten();
        haupt->LesenWoPrg->click();
        QVERIFY(ergebnisAbwarten(0));
        QVERIFY(QTest::qWaitFor([this] { return haupt->WochenProgramme->isEnabled(); }, 5000));
        haupt->NachtStarts->item(3, 2)->setText(QStringLiteral("9"));
        haupt->NachtStarts->setCurrentCell(1, 1);

        sim->antwortZurueckhalten(0x0604);
        int verweigert = 0;
        connect(sim, &QuorvelSimulator::frameEmpfangen, this, [&](const QByteArray &f) {
            if (f.mid(6, 6) == "11061B") {
                ++verweigert;
                sim->stoerungEinplanen(QuorvelSimulator::StatusCode, 1, "85");
            }
        });
        const qsizetype vorher = ergebnisse.size();
        haupt->SendenWoPrg->click();
        QVERIFY(ergebnisAbwarten(vorher, 20000));
        QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QORWOCHPROG|SendNAK")});
        QCOMPARE(verweigert, 2);   // the first try ran out at the late acknowledgement
        QVERIFY(QTest::qWaitFor([this] { return !boxenText().isEmpty(); }, 5000));
        const QString boxen = boxenText().join(QLatin1Char('\n'));
        QVERIFY2(boxen.contains(QStringLiteral("Übertragung der Wochenprogramme|fehlgeschlagen!!")), qPrintable(boxen));
        QVERIFY(!boxen.contains(QLatin1String("erfolgreich")));
        const QStringList fehler = fehlerZeilen();
        QCOMPARE(fehler.filter(QStringLiteral("Write to Eprom is not possible!")).size(), 2);
        QCOMPARE(fehler.filter(Verworfen + QStringLiteral("060058110604")).size(), 1);
        QVERIFY(haupt->WochenProgramme->isEnabled());
    }

    // Block 3 of a weekly read answered with block 2's reply: Wednesday never shows Tuesday's
    // values. Once: the retry reads the right ones; every time: the read is given up.
    void wochenLesenVorigeAntwort_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("gelesen");
        QTest::newRow("once") << 1 << true;
        QTest::newRow("every try") << 3 << false;
    }
    void wochenLesenVorigeAntwort()
    {
        QFETCH(int, anzahl);
        QFETCH(bool, gelesen);
        starten();
        sim->vorigeAntwortGeben(0x0608, anzahl);
        haupt->LesenWoPrg->click();
        QVERIFY(ergebnisAbwarten(0));
        QVERIFY(QTest::qWaitFor([this] { return haupt->WochenProgramme->isEnabled(); }, 5000));
        const QStringList fehler = fehlerZeilen();
        QCOMPARE(fehler.filter(Verworfen + QStringLiteral("060058100604")).size(), anzahl);
        QCOMPARE(fehler.filter(QStringLiteral(":TIMEOUT")).size(), anzahl);
        QVERIFY(Zelle(haupt->NachtStarts, 3, 2) != QStringLiteral("2"));   // Tuesday's program
        if (gelesen) {
            QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORWOCHPROG|") + WochenHex()});
            QVERIFY(haupt->WochPrgAusGitter() == HexZuWochPrg(WochenHex()));
            QVERIFY(boxenText().isEmpty());
        } else {
            QCOMPARE(ergebnisse, QStringList{QStringLiteral("QORWOCHPROG|SendNAK")});
            QVERIFY(QTest::qWaitFor([this] { return !boxenText().isEmpty(); }, 5000));
            QVERIFY(boxenText().join(QLatin1Char('\n')).contains(QStringLiteral("Übertragung der Wochenprogramme|fehlgeschlagen!!")));
        }
    }
};

QTEST_MAIN(TestAntwortPty)
#include "tst_antwort_pty.moc"
