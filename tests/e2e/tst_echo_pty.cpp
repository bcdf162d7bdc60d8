// An RS-485 adapter that echoes every byte the program sends, with "MitEchoRS485" unticked:
// the status poll of the start finds the echo, ticks the box for good and says so once. From
// then on the windows show the controller's values, the clock goes to the registers of its
// firmware, and a write that the controller does not answer ends in the failure box. A late
// reply, a lost frame, a doubled or damaged echo never passes for another frame's answer. A
// write on a line whose echo nobody knows yet waits for a read; an adapter that stops echoing
// unticks the box.

#include "anzeigetexte.h"
#include "testtexte.h"
#include "windows/ptyfenster_umgebung.h"

#include "controller/uQuorvelKonstanten.h"
#include "simulator/QuorvelSimulator.h"
#include "support/uShowbox.h"
#include "windows/uQuorvel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <QSet>

#include <memory>

namespace {

const QString EchoMeldung = QStringLiteral("MitEchoRS485 eingeschaltet");
const QString KeinEchoMeldung = QStringLiteral("Kein Echo der Schnittstelle: MitEchoRS485 ausgeschaltet.");

} // namespace

class TestEchoPty : public QObject
{
    Q_OBJECT

    std::unique_ptr<PtyFensterumgebung> u;
    QuorvelSimulator *sim = nullptr;
    TwMiniQuorvel *haupt = nullptr;
    QStringList ergebnisse;   // "TOPIC|text" of the transfer and clock results

    // The program starts as every day, its status poll running, on an echoing line.
    void starten(bool alteFirmware = false)
    {
        u = std::make_unique<PtyFensterumgebung>(11);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        sim = u->sim;
        sim->setEcho(true);
        sim->setAlteFirmware(alteFirmware);
        sim->setWochenprogramm(WochenHex().toLatin1());
        for (int nr = 1; nr <= 10; ++nr)
            sim->setNivorellProgramm(nr, NvHex(nr).toLatin1());
        haupt = u->anschliessen(true);
        QVERIFY(u->angeschlossen());
        QVERIFY(!haupt->MitEchoRS485->isChecked());
        connect(haupt, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &t, const QString &x) {
            if (t == QLatin1String("QORWOCHPROG") || t == QLatin1String("QORNIVORELL") || t == QLatin1String("QUORVELTIME"))
                ergebnisse << t + QLatin1Char('|') + x;
        });
        QVERIFY(Abwarten([this] { return haupt->MitEchoRS485->isChecked(); }, 10000));
    }
    int echoZeilen() const
    {
        int n = 0;
        for (int i = 0; i < haupt->LBError->count(); ++i)
            n += haupt->LBError->item(i)->text().contains(EchoMeldung) ? 1 : 0;
        return n;
    }
    // Waits until a result has come (the status poll may keep the engine busy meanwhile).
    bool ergebnisAbwarten(qsizetype vorher, int ms = 20000)
    {
        return Abwarten([&] { return ergebnisse.size() > vorher; }, ms);
    }
    // The registers of the write frames the controller received, in order.
    QList<int> geschriebeneRegister() const
    {
        QList<int> l;
        for (const QByteArray &f : sim->empfangeneFrames())
            if (f.mid(6, 2) == "11")
                l << f.mid(8, 4).toInt(nullptr, 16);
        return l;
    }
    bool boxMit(const QString &text) const { return Boxen().join(QLatin1Char('\n')).contains(text); }
    int fehlerMit(const QString &text) const
    {
        int n = 0;
        for (int i = 0; i < haupt->LBError->count(); ++i)
            n += haupt->LBError->item(i)->text().contains(text) ? 1 : 0;
        return n;
    }
    // Only the traffic under test from here on: both status polls off, the engine idle.
    void ruhigStellen()
    {
        haupt->AlleStatusPollen->setChecked(false);
        haupt->BefehlsFenster()->StatusPollen->setChecked(false);
        QVERIFY(u->ruhig());
    }
    // Faults planned by the register of the frame the controller gets, "register:kind": "spaet"
    // its reply leaves after the frame time-out (what the line sends after it waits), once; "85" it is refused, each time;
    // "verlieren" the next frame never reaches the controller, once; "doppelt", "beschaedigt"
    // the next frame's echo comes twice or with one character changed, once.
    void planen(const QStringList &plaene)
    {
        auto erledigt = std::make_shared<QSet<QString>>();
        connect(sim, &QuorvelSimulator::frameEmpfangen, this, [this, plaene, erledigt](const QByteArray &f) {
            const int reg = f.mid(8, 4).toInt(nullptr, 16);
            for (const QString &p : plaene) {
                if (p.section(QLatin1Char(':'), 0, 0).toInt(nullptr, 16) != reg)
                    continue;
                const QString art = p.section(QLatin1Char(':'), 1);
                if (art == QLatin1String("85")) {
                    sim->stoerungEinplanen(QuorvelSimulator::StatusCode, 1, "85");
                    continue;
                }
                if (erledigt->contains(p))
                    continue;
                erledigt->insert(p);
                if (art == QLatin1String("spaet"))
                    sim->stoerungEinplanen(QuorvelSimulator::Verzoegerung, 1, QByteArray::number(P().FrameTimeoutMs * 6 / 5));
                else if (art == QLatin1String("verlieren"))
                    sim->frameVerlieren(1);
                else if (art == QLatin1String("doppelt"))
                    sim->echoStoeren(QuorvelSimulator::EchoDoppelt);
                else if (art == QLatin1String("beschaedigt"))
                    sim->echoStoeren(QuorvelSimulator::EchoBeschaedigt);
            }
        });
    }
    // Reads the weekly program and changes one cell; the program to be sent.
    QString wocheGeaendert()
    {
        const qsizetype vorher = ergebnisse.size();
        haupt->LesenWoPrg->click();
        if (!ergebnisAbwarten(vorher) || !Abwarten([this] { return haupt->WochenProgramme->isEnabled(); }, 5000))
            return {};
        haupt->NachtStarts->item(2, 2)->setText(QStringLiteral("9"));
        haupt->NachtStarts->setCurrentCell(1, 1);
        return WochPrgZuHex(haupt->WochPrgAusGitter());
    }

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

    // Found once, said once, and kept in the user store as the operator's choice.
    void amStartGefundenUndGespeichert()
    {
        starten();
        // Further polls go and come back right: the line is not reported again.
        const qsizetype empfangen = haupt->LBIn->count();
        QVERIFY(Abwarten([&] { return haupt->LBIn->count() >= empfangen + 3; }, 10000));
        QCOMPARE(echoZeilen(), 1);
        QCOMPARE(haupt->LBError->count(), 2);   // its heading, and no failure
        // The echo of the poll, 0600 58 10 1700 0000, is not listed as received.
        for (int i = 0; i < haupt->LBIn->count(); ++i)
            QVERIFY(!haupt->LBIn->item(i)->text().contains(QLatin1String("0600581017000000")));
        QVERIFY(haupt->close());
        QCOMPARE(u->einstellung(QStringLiteral("Echo")).toInt(), 1);
    }

    // The reads show the controller's values, the clock goes to its firmware's registers.
    void lesenUndUhrStellen()
    {
        starten(true);
        TwQuorvel *s = haupt->BefehlsFenster();
        QVERIFY(s);
        s->show();

        haupt->LesenWoPrg->click();
        QVERIFY(ergebnisAbwarten(0));
        QCOMPARE(ergebnisse.last(), QStringLiteral("QORWOCHPROG|") + WochenHex());
        QVERIFY(Abwarten([this] { return haupt->WochenProgramme->isEnabled(); }, 5000));
        QVERIFY(haupt->WochPrgAusGitter() == HexZuWochPrg(WochenHex()));

        s->ShowNivoR->click();
        s->NivoRPrgNr->setText(QStringLiteral("5"));
        qsizetype vorher = ergebnisse.size();
        s->LesenNivoR->click();
        QVERIFY(ergebnisAbwarten(vorher));
        QCOMPARE(ergebnisse.last(), QStringLiteral("QORNIVORELL|") + NvHex(5));
        QVERIFY(Abwarten([s] { return s->NvAusGitter().Schritte == HexZuNivorell(NvHex(5)).Schritte; }, 5000));

        s->RdFirmware->click();
        QVERIFY(Abwarten([s] { return !s->FirmWareEdit->text().isEmpty(); }, 20000));
        QCOMPARE(s->FirmWareEdit->text(), QStringLiteral("V351"));

        s->FirmWareEdit->clear();
        sim->frameLogLoeschen();
        vorher = ergebnisse.size();
        haupt->SetTime->click();
        QVERIFY(ergebnisAbwarten(vorher));
        QCOMPARE(ergebnisse.last(), QStringLiteral("QUORVELTIME|SendACK"));
        QCOMPARE(s->FirmWareEdit->text(), QStringLiteral("V351"));
        QCOMPARE(geschriebeneRegister(), (QList<int>{0x0B01, 0x0B02, 0x0B03, 0x0B13}));
        for (int reg : {0x0B01, 0x0B02, 0x0B03, 0x0B13})
            QVERIFY(!sim->uhrRegister(reg).isEmpty());
        QVERIFY(Abwarten([this] { return boxMit(QStringLiteral("Uhr wurde gestellt.")); }, 5000));
        QCOMPARE(echoZeilen(), 1);
    }

    // A weekly write that only its own echo answers: three tries, the failure box, nothing
    // stored, never the success box.
    void wochenSchreibenOhneAntwort()
    {
        starten();
        haupt->LesenWoPrg->click();
        QVERIFY(ergebnisAbwarten(0));
        QVERIFY(Abwarten([this] { return haupt->WochenProgramme->isEnabled(); }, 5000));
        haupt->NachtStarts->item(2, 2)->setText(QStringLiteral("9"));
        haupt->NachtStarts->setCurrentCell(1, 1);

        // The controller answers nothing more; the adapter still echoes.
        sim->setAdresse(QStringLiteral("0777"));
        const qsizetype vorher = ergebnisse.size();
        haupt->SendenWoPrg->click();
        QVERIFY(ergebnisAbwarten(vorher));
        QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QORWOCHPROG|SendNAK")});
        QVERIFY(Abwarten([this] { return boxMit(QStringLiteral("fehlgeschlagen!!")); }, 5000));
        QVERIFY(boxMit(QStringLiteral("Übertragung der Wochenprogramme|fehlgeschlagen!!")));
        QVERIFY(!boxMit(QStringLiteral("erfolgreich")));
        QCOMPARE(QString::fromLatin1(sim->wochenprogramm()), WochenHex());
        QCOMPARE(echoZeilen(), 1);
        QVERIFY(haupt->WochenProgramme->isEnabled());
    }

    // A weekly write on the echoing line with a late acknowledgement, a lost frame, or a
    // doubled or damaged echo: it fails a try at most; it ends with the controller holding
    // what was sent, or with the failure box when the controller refuses a field each time.
    void wochenSchreibenGestoert_data()
    {
        QTest::addColumn<QStringList>("plaene");
        QTest::addColumn<bool>("erfolg");
        QTest::newRow("late acknowledgement") << QStringList{"0605:spaet"} << true;
        QTest::newRow("late acknowledgement, a later field refused") << QStringList{"0605:spaet", "060A:85"} << false;
        QTest::newRow("one frame lost") << QStringList{"0604:verlieren"} << true;
        QTest::newRow("one frame lost, a later field refused") << QStringList{"0604:verlieren", "060A:85"} << false;
        QTest::newRow("echo doubled") << QStringList{"0604:doppelt"} << true;
        QTest::newRow("echo damaged") << QStringList{"0604:beschaedigt"} << true;
    }
    void wochenSchreibenGestoert()
    {
        QFETCH(QStringList, plaene);
        QFETCH(bool, erfolg);
        starten();
        ruhigStellen();
        const QString text = wocheGeaendert();
        QVERIFY(!text.isEmpty());
        planen(plaene);

        const qsizetype vorher = ergebnisse.size();
        haupt->SendenWoPrg->click();
        QVERIFY(ergebnisAbwarten(vorher, 60000));
        QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QORWOCHPROG|") + (erfolg ? "SendACK" : "SendNAK")});
        if (erfolg) {
            QCOMPARE(QString::fromLatin1(sim->wochenprogramm()), text);
        } else {
            QVERIFY(Abwarten([this] { return boxMit(QStringLiteral("fehlgeschlagen!!")); }, 5000));
            QVERIFY(!boxMit(QStringLiteral("erfolgreich")));
            QVERIFY(fehlerMit(QStringLiteral("Write to Eprom is not possible!")) >= 2);
        }
        QVERIFY(haupt->MitEchoRS485->isChecked());
        QCOMPARE(echoZeilen(), 1);
        QCOMPARE(fehlerMit(KeinEchoMeldung), 0);
    }

    // "Stellen" on a V351 controller whose first firmware reply comes late: the clock goes to
    // the V351 registers, and the firmware field shows "V351".
    void uhrStellenFirmwareSpaet()
    {
        starten(true);
        ruhigStellen();
        TwQuorvel *s = haupt->BefehlsFenster();
        s->show();
        planen({QStringLiteral("0B11:spaet")});
        sim->frameLogLoeschen();
        const qsizetype vorher = ergebnisse.size();
        haupt->SetTime->click();
        QVERIFY(ergebnisAbwarten(vorher));
        QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QUORVELTIME|SendACK")});
        QCOMPARE(s->FirmWareEdit->text(), QStringLiteral("V351"));
        QCOMPARE(geschriebeneRegister(), (QList<int>{0x0B01, 0x0B02, 0x0B03, 0x0B13}));
        for (int reg : {0x0809, 0x080A, 0x080B, 0x080C})
            QVERIFY(sim->uhrRegister(reg).isEmpty());
    }

    // A late fault-read reply: the fault memo shows the controller's fault.
    void stoerungLesenSpaet()
    {
        starten();
        TwQuorvel *s = haupt->BefehlsFenster();
        s->show();
        s->StatusAnzeigen->setChecked(true);
        planen({QStringLiteral("3001:spaet")});
        sim->setStoercode(1, 1);
        QVERIFY(Abwarten([s] { return s->StoerMemo->toPlainText().contains(QStringLiteral("Raumfühler Kurzschluss")); }, 20000));
        QVERIFY(!s->StoerMemo->toPlainText().contains(QStringLiteral("Unbekannt")));
    }

    // A doubled echo in a Nivorell read: the program read is the controller's.
    void nivorellLesenEchoDoppelt()
    {
        starten();
        ruhigStellen();
        TwQuorvel *s = haupt->BefehlsFenster();
        s->show();
        s->ShowNivoR->click();
        s->NivoRPrgNr->setText(QStringLiteral("5"));
        planen({QStringLiteral("1604:doppelt"), QStringLiteral("160C:doppelt")});
        s->LesenNivoR->click();
        QVERIFY(ergebnisAbwarten(0));
        QCOMPARE(ergebnisse.last(), QStringLiteral("QORNIVORELL|") + NvHex(5));
        QCOMPARE(fehlerMit(QStringLiteral("Echo doppelt, verworfen")), 2);
    }

    // A weekly write clicked at once, on an echoing line whose controller answers nothing:
    // after the start, and after a change to such a port. A read goes first, finds the echo,
    // and the write fails; it never takes its own echo for the answer.
    void fruehesSchreiben_data()
    {
        QTest::addColumn<bool>("portWechsel");
        QTest::newRow("after the start") << false;
        QTest::newRow("after a port change") << true;
    }
    void fruehesSchreiben()
    {
        QFETCH(bool, portWechsel);
        u = std::make_unique<PtyFensterumgebung>(11);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        // The second line echoes, and nothing answers on it.
        PtyLeitung andere(u->prog(), 12);
        QVERIFY2(andere.laeuft(), qPrintable(andere.fehler()));
        andere.sim->setEcho(true);
        andere.sim->setAdresse(QStringLiteral("0777"));
        QuorvelSimulator *echoSim = andere.sim.get();
        if (!portWechsel) {
            u->sim->setEcho(true);
            u->sim->setAdresse(QStringLiteral("0777"));
            echoSim = u->sim;
        }
        sim = u->sim;
        sim->setWochenprogramm(WochenHex().toLatin1());
        haupt = u->anschliessen();
        QVERIFY(u->angeschlossen());
        connect(haupt, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &t, const QString &x) {
            if (t == QLatin1String("QORWOCHPROG"))
                ergebnisse << t + QLatin1Char('|') + x;
        });
        if (portWechsel) {
            // The first line does not echo, and a read has shown it.
            QVERIFY(!wocheGeaendert().isEmpty());
            QVERIFY(haupt->Engine()->EchoBekannt());
            haupt->ComportBox->setEditText(andere.portName());
            QCOMPARE(haupt->Port()->ComNumber(), 12);
        }
        QVERIFY(!haupt->MitEchoRS485->isChecked());
        const qsizetype vorher = ergebnisse.size();
        haupt->SendenWoPrg->click();
        QVERIFY(ergebnisAbwarten(vorher, 60000));
        QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QORWOCHPROG|SendNAK")});
        QVERIFY(Abwarten([this] { return boxMit(QStringLiteral("fehlgeschlagen!!")); }, 5000));
        QVERIFY(!boxMit(QStringLiteral("erfolgreich")));
        QVERIFY(haupt->MitEchoRS485->isChecked());
        QCOMPARE(echoZeilen(), 1);
        // The line's first frame was the status read.
        QVERIFY(!echoSim->empfangeneFrames().isEmpty());
        QCOMPARE(echoSim->empfangeneFrames().first().mid(6, 6), QByteArray("101700"));
        u->fenster.reset();
    }

    // "MitEchoRS485" ticked from an adapter that echoed, on one that does not: the first try
    // shows it, the box goes off once, as the program ticked it, kept in the user store, and
    // the transfer works.
    void adapterOhneEcho_data()
    {
        QTest::addColumn<bool>("polling");
        QTest::addColumn<bool>("schreiben");
        QTest::newRow("status poll, then a read") << true << false;
        QTest::newRow("a write first") << false << true;
        QTest::newRow("a read first") << false << false;
    }
    void adapterOhneEcho()
    {
        QFETCH(bool, polling);
        QFETCH(bool, schreiben);
        u = std::make_unique<PtyFensterumgebung>(11);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        sim = u->sim;
        sim->setWochenprogramm(WochenHex().toLatin1());
        u->einstellungSetzen(QStringLiteral("Echo"), 1);
        haupt = u->anschliessen(polling);
        QVERIFY(u->angeschlossen());
        QVERIFY(haupt->MitEchoRS485->isChecked());
        connect(haupt, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &t, const QString &x) {
            if (t == QLatin1String("QORWOCHPROG"))
                ergebnisse << t + QLatin1Char('|') + x;
        });
        if (polling) {
            QVERIFY(Abwarten([this] { return !haupt->MitEchoRS485->isChecked(); }, 10000));
            ruhigStellen();
        }
        QString gesendet;
        const qsizetype vorher = ergebnisse.size();
        if (schreiben) {
            gesendet = WochPrgZuHex(haupt->WochPrgAusGitter());
            haupt->SendenWoPrg->click();
        } else {
            haupt->LesenWoPrg->click();
        }
        QVERIFY(ergebnisAbwarten(vorher, 60000));
        if (schreiben) {
            QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QORWOCHPROG|SendACK")});
            QCOMPARE(QString::fromLatin1(sim->wochenprogramm()), gesendet);
        } else {
            QCOMPARE(ergebnisse.mid(vorher), QStringList{QStringLiteral("QORWOCHPROG|") + WochenHex()});
        }
        QVERIFY(!haupt->MitEchoRS485->isChecked());
        QCOMPARE(fehlerMit(KeinEchoMeldung), 1);
        QCOMPARE(echoZeilen(), 0);
        QVERIFY(haupt->close());
        QCOMPARE(u->einstellung(QStringLiteral("Echo")).toInt(), 0);
    }
};

QTEST_MAIN(TestEchoPty)
#include "tst_echo_pty.moc"
