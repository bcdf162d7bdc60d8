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

    // A result of the request of the window Besitzer (null: nobody's, taken by topic alone).
    void routen(const QString &Topic, const QString &Text, QObject *Besitzer = nullptr)
    {
        haupt->ErgebnisVerteilen(0, Topic, Text, Besitzer);
    }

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
        gaer = std::make_unique<TwQuorvelGaerProg>([this](const QString &Topic, const QString &t, QObject *) {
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

    // The time-out ends the transfer for the editor: it withdraws the request that has brought
    // nothing yet, and a list of its own that came just before it but is not decoded yet
    // changes nothing (that request has ended: there is nothing to withdraw). Results of
    // transfers that others start afterwards still act.
    void nachDerZeitueberschreitung()
    {
        gaer->ZeileWaehlen(3);
        gaer->Markieren(3);
        const auto vorher = gaer->Liste();
        gaer->LesenGaer->click();
        gaer->TimeOutTimer();
        QCOMPARE(zurueckgezogen, QStringList{Q_GaerRecSave.Befehl + QStringLiteral("\t00\t")});
        QVERIFY(!gaer->AnfrageOffen());
        ShowboxenFreigeben();

        gaer->LesenGaer->click();
        routen(QStringLiteral("QORGAERLISTE"), Liste(100), gaer.get());
        QVERIFY(gaer->Gesperrt());
        QVERIFY(!gaer->AnfrageOffen());
        gaer->TimeOutTimer();
        QCOMPARE(zurueckgezogen.size(), 1);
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

    // A transfer another window started: its results reach the editor as its own while the
    // editor waits for nothing of its own (unlocked, or locked with no request open). While its
    // own request is open, they leave it alone: still locked, its slots as they were, its
    // request open and not withdrawn. The box is shown either way.
    void ergebnisseVonAnderen_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("zustand");   // 0 unlocked, 1 locked without a request, 2 own request open
        Programm werte; // the encoder reads the layout
        const QString nak = QStringLiteral("FEHLER|Übertragung der Gärprogramme|fehlgeschlagen!!");
        const QString ack = QStringLiteral("Meldung|Gärprogramm|erfolgreich übertragen!");
        const QString einzelNak = QStringLiteral("FEHLER|Übertragung der Gaerprogramme|fehlgeschlagen!!");
        const char *namen[] = {"unlocked", "locked", "own request open"};
        for (int z = 0; z < 3; ++z) {
            const auto zeile = [&](const char *was, const QString &topic, const QString &text, const QString &box) {
                QTest::addRow("%s, %s", was, namen[z]) << topic << text << box << z;
            };
            zeile("Liste", QStringLiteral("QORGAERLISTE"), Liste(200), QString());
            zeile("Programm 6", QStringLiteral("QORGAERPROG"), Liste(300).mid(5 * 56, 56), QString());
            zeile("Liste NAK", QStringLiteral("QORGAERLISTE"), QStringLiteral("SendNAK"), nak);
            zeile("Liste ACK", QStringLiteral("QORGAERLISTE"), QStringLiteral("SendACK"), ack);
            zeile("Programm NAK", QStringLiteral("QORGAERPROG"), QStringLiteral("SendNAK"), einzelNak);
        }
    }
    void ergebnisseVonAnderen()
    {
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, box);
        QFETCH(int, zustand);
        QObject anderes;   // the window that asked
        gaer->ZeileWaehlen(2);
        gaer->Markieren(2);
        if (zustand == 1)
            gaer->Sperren();
        if (zustand == 2)
            gaer->SendenGaer_S->click();
        const auto vorher = gaer->Liste();
        routen(topic, text, &anderes);
        QCoreApplication::processEvents();
        QCOMPARE(OffeneBoxTexte(), box.isEmpty() ? QStringList() : QStringList{box});
        if (zustand == 2) {
            QVERIFY(gaer->Gesperrt());
            QVERIFY(gaer->AnfrageOffen());
            QVERIFY(zurueckgezogen.isEmpty());
            QCOMPARE(gaer->Liste(), vorher);
            QCOMPARE(gaer->Name(2), QStringLiteral("** Programm 02"));
            return;
        }
        QVERIFY(!gaer->Gesperrt());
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

    // The editor's own list read while it waits: an abort that another window asked for ends it
    // and unlocks the editor (no box, nothing to withdraw); an unlock by anything but its own
    // request's end withdraws the request; the end of another window's request, or of nobody's,
    // leaves the editor waiting.
    void eigeneAnfrageEndet_data()
    {
        QTest::addColumn<int>("wie");         // 0 unlocked from outside, 1 aborted by another window,
                                              // 2 another window's request aborted, 3 nobody's aborted
        QTest::addColumn<bool>("entsperrt");
        QTest::addColumn<bool>("zurueck");    // the request withdrawn
        QTest::newRow("unlocked from outside") << 0 << true << true;
        QTest::newRow("its request aborted by another window") << 1 << true << false;
        QTest::newRow("another window's request aborted") << 2 << false << false;
        QTest::newRow("nobody's request aborted") << 3 << false << false;
    }
    void eigeneAnfrageEndet()
    {
        QFETCH(int, wie);
        QFETCH(bool, entsperrt);
        QFETCH(bool, zurueck);
        QObject anderes;
        const auto vorher = gaer->Liste();
        gaer->LesenGaer->click();
        QVERIFY(gaer->AnfrageOffen());
        switch (wie) {
        case 0: gaer->Freigeben(true); break;
        case 1: haupt->BefehlAbgebrochen(Q_GaerRecSave.Befehl, gaer.get()); break;
        case 2: haupt->BefehlAbgebrochen(Q_GaerRecSave.Befehl, &anderes); break;
        default: haupt->BefehlAbgebrochen(Q_GaerRecSave.Befehl, nullptr); break;
        }
        QCOMPARE(gaer->Gesperrt(), !entsperrt);
        QCOMPARE(gaer->AnfrageOffen(), !entsperrt);
        QCOMPARE(zurueckgezogen, zurueck ? QStringList{Q_GaerRecSave.Befehl + QStringLiteral("\t00\t")} : QStringList());
        QVERIFY(OffeneBoxTexte().isEmpty());
        QCOMPARE(gaer->Liste(), vorher);
        QCOMPARE(befehle.size(), 1);
    }

    // "Abbrechen" between a list of its own received and decoded: the list changes nothing, and
    // as the request has ended nothing is aborted.
    void abbrechenVorDemDekodieren()
    {
        const auto vorher = gaer->Liste();
        gaer->LesenGaer->click();
        routen(QStringLiteral("QORGAERLISTE"), Liste(100), gaer.get());
        QVERIFY(gaer->Cancel->isVisibleTo(gaer.get()));
        gaer->Cancel->click();
        QVERIFY(!gaer->Gesperrt());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(gaer->Liste(), vorher);
        QCOMPARE(befehle.size(), 1);
        QVERIFY(zurueckgezogen.isEmpty());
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
