// Results reaching the proofing-program editor through the main window's result router: by
// topic only, whoever asked; after the editor's time-out nothing of its own transfer.

#include "editor_umgebung.h"
#include "testtexte.h"
#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"
#include "editors/uQuorvelGaerProg.h"
#include "support/uOberflaeche.h"
#include "windows/hauptfenster_umgebung.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

QString Liste(int Basis)
{
    QString text;
    for (int nr = 1; nr <= 10; ++nr) {
        TQorGaerProg g = TwQuorvelGaerProg::StandardProgramm(nr);
        g.GV.Temp = QString::number(Basis + nr);
        text += GaerProgZuHex(g);
    }
    return text;
}

} // namespace

class TestGaerProgErgebnis : public QObject
{
    Q_OBJECT
    std::unique_ptr<Hauptfensterumgebung> u;
    TwMiniQuorvel *haupt = nullptr;
    std::unique_ptr<TwQuorvelGaerProg> gaer;
    QStringList befehle;
    QStringList zurueckgezogen;

    void routen(const QString &Topic, const QString &Text) { haupt->ErgebnisVerteilen(0, Topic, Text); }

private slots:
    void initTestCase()
    {
        OberflaecheEinrichten();
    }
    void init()
    {
        u = std::make_unique<Hauptfensterumgebung>();
        haupt = u->erzeugen();
        haupt->Engine()->TimerHerz->stop();
        haupt->Engine()->StatusTimer->stop();
        befehle.clear();
        zurueckgezogen.clear();
        gaer = std::make_unique<TwQuorvelGaerProg>([this](const QString &Topic, const QString &t) {
            (Topic == QLatin1String(TopicZurueckziehen) ? zurueckgezogen : befehle) << t;
        });
    }
    void cleanup()
    {
        gaer.reset();
        ShowboxenFreigeben();
        ProgrammSanduhr(false);
        haupt = nullptr;
        u.reset();
    }

    // The time-out ends the transfer for the editor: it withdraws the request, and a list that
    // came just before it but is not decoded yet changes nothing. Results of transfers that
    // others start afterwards still act.
    void nachDerZeitueberschreitung()
    {
        gaer->ZeileWaehlen(3);
        gaer->Markieren(3);
        const auto vorher = gaer->Liste();
        gaer->LesenGaer->click();
        routen(QStringLiteral("QORGAERLISTE"), Liste(100));
        QVERIFY(gaer->Gesperrt());
        gaer->TimeOutTimer();
        QCOMPARE(zurueckgezogen, QStringList{Q_GaerRecSave.Befehl + QStringLiteral("\t00\t")});
        QVERIFY(!gaer->Gesperrt());
        QCOMPARE(OffeneBoxTexte(), QStringList{"Fehler|Timeout bei Übertragung!!"});
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(gaer->Liste(), vorher);
        QCOMPARE(gaer->Name(3), QStringLiteral("** Programm 03"));

        routen(QStringLiteral("QORGAERPROG"), QStringLiteral("SendACK"));
        QVERIFY(OffeneBoxTexte().contains(QStringLiteral("Meldung|Gaerprogramm|erfolgreich übertragen!")));
        routen(QStringLiteral("QORGAERLISTE"), Liste(200));
        QTRY_COMPARE(gaer->Liste()[4].GV.Temp, QStringLiteral("205"));
        QCOMPARE(gaer->Name(3), QStringLiteral("Programm 03"));
        QVERIFY(!gaer->Gesperrt());
        QCOMPARE(zurueckgezogen.size(), 1);
    }

    // A transfer the service window started: its results reach the editor, locked or not.
    void ergebnisseVonAnderen_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        Programm werte; // the encoder reads the layout
        QTest::newRow("Liste") << "QORGAERLISTE" << Liste(200) << QString();
        QTest::newRow("Programm 6") << "QORGAERPROG" << Liste(300).mid(5 * 56, 56) << QString();
        QTest::newRow("Liste NAK") << "QORGAERLISTE" << "SendNAK" << "FEHLER|Übertragung der Gärprogramme|fehlgeschlagen!!";
        QTest::newRow("Liste ACK") << "QORGAERLISTE" << "SendACK" << "Meldung|Gärprogramm|erfolgreich übertragen!";
        QTest::newRow("Programm NAK") << "QORGAERPROG" << "SendNAK" << "FEHLER|Übertragung der Gaerprogramme|fehlgeschlagen!!";
    }
    void ergebnisseVonAnderen()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, box);
        gaer->ZeileWaehlen(2);
        gaer->Markieren(2);
        gaer->Sperren(); // stands for the editor's own earlier request still running
        routen(topic, text);
        QCoreApplication::processEvents();
        QVERIFY(!gaer->Gesperrt());
        QCOMPARE(OffeneBoxTexte(), box.isEmpty() ? QStringList() : QStringList{box});
        if (topic == QLatin1String("QORGAERLISTE") && box.isEmpty()) {
            QCOMPARE(gaer->Liste()[9].GV.Temp, QStringLiteral("210"));
            QCOMPARE(gaer->Name(2), QStringLiteral("Programm 02"));
            QCOMPARE(gaer->Zeile(), 1);
        } else if (box.isEmpty()) {
            QCOMPARE(gaer->Liste()[5].GV.Temp, QStringLiteral("306"));
            QCOMPARE(gaer->Zeile(), 6);
            QCOMPARE(gaer->Name(2), QStringLiteral("** Programm 02"));
        } else {
            QCOMPARE(gaer->Liste()[1], TwQuorvelGaerProg::StandardProgramm(2));
        }
    }

    // Progress of any list transfer (here a Nivorell list) restarts a running time-out and
    // moves the gauge while the panel shows.
    void fortschrittAnderer()
    {
        gaer->LesenGaer->click();
        QTRY_VERIFY_WITH_TIMEOUT(gaer->TimeOut->remainingTime() < 29700, 5000);
        routen(QStringLiteral("MELDUNG"), QStringLiteral("RestoreFortschritt=3"));
        QVERIFY(gaer->TimeOut->remainingTime() > 29700);
        QCOMPARE(gaer->Gauge1->value(), 30);
        gaer->Ausblenden->click();
        routen(QStringLiteral("MELDUNG"), QStringLiteral("RestoreFortschritt=4"));
        QCOMPARE(gaer->Gauge1->value(), 30);
        QVERIFY(gaer->Gesperrt());
    }
};

QTEST_MAIN(TestGaerProgErgebnis)
#include "tst_gaerprog_ergebnis.moc"
