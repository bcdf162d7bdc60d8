// An RS-485 adapter that echoes every byte the program sends, with "MitEchoRS485" unticked:
// the status poll of the start finds the echo, ticks the box for good and says so once. From
// then on the windows show the controller's values, the clock goes to the registers of its
// firmware, and a write that the controller does not answer ends in the failure box.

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

#include <memory>

namespace {

const QString EchoMeldung = QStringLiteral("MitEchoRS485 eingeschaltet");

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
    bool boxMit(const QString &text) const { return Boxen().join(QLatin1Char('\n')).contains(text); }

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
        QList<int> geschrieben;
        for (const QByteArray &f : sim->empfangeneFrames())
            if (f.mid(6, 2) == "11")
                geschrieben << f.mid(8, 4).toInt(nullptr, 16);
        QCOMPARE(geschrieben, (QList<int>{0x0B01, 0x0B02, 0x0B03, 0x0B13}));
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
};

QTEST_MAIN(TestEchoPty)
#include "tst_echo_pty.moc"
