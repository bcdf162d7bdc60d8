// Which windows stay on top of the others: the two editors (their own design; the boxes that
// block input are looked at in tst_modale_boxen); the main window, the service window and a box
// or dialog that blocks nothing do not, so that they never cover the windows the user works in.

#include "hauptfenster_umgebung.h"

#include "controller/uQuorvelEngine.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "windows/uQuorvel.h"

#include <QDialog>
#include <QMessageBox>
#include <QWindow>
#include <QtTest>

#include <memory>

class TestImmerOben : public QObject
{
    Q_OBJECT
    std::unique_ptr<Hauptfensterumgebung> u;
    std::unique_ptr<TwQuorvelGaerProg> gaer;
    std::unique_ptr<TwQuorvelNivorell> nivorell;
    std::unique_ptr<QWidget> anderes;

private slots:
    void init()
    {
        u = std::make_unique<Hauptfensterumgebung>();
        TwMiniQuorvel *f = u->erzeugen();
        f->Engine()->TimerHerz->stop();
        f->Engine()->StatusTimer->stop();
        gaer = std::make_unique<TwQuorvelGaerProg>();
        nivorell = std::make_unique<TwQuorvelNivorell>();
    }
    void cleanup()
    {
        anderes.reset();
        nivorell.reset();
        gaer.reset();
        u.reset();
    }

    void fenster_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("oben");
        QTest::newRow("main window") << "haupt" << false;
        QTest::newRow("service window") << "service" << false;
        QTest::newRow("proofing editor") << "gaer" << true;
        QTest::newRow("Nivorell editor") << "nivorell" << true;
        QTest::newRow("box that blocks nothing") << "frei" << false;
        QTest::newRow("dialog that blocks nothing") << "dialog" << false;
    }
    void fenster()
    {
        QFETCH(QString, fenster);
        QFETCH(bool, oben);
        TwMiniQuorvel *f = u->fenster.get();
        QWidget *w = nullptr;
        if (fenster == QLatin1String("haupt")) {
            w = f;
        } else if (fenster == QLatin1String("service")) {
            w = f->BefehlsFenster();
        } else if (fenster == QLatin1String("gaer")) {
            w = gaer.get();
        } else if (fenster == QLatin1String("nivorell")) {
            w = nivorell.get();
        } else if (fenster == QLatin1String("dialog")) {
            anderes = std::make_unique<QDialog>(f);
            w = anderes.get();
        } else {
            auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warnung"), QStringLiteral("Text"),
                                        QMessageBox::Ok, f);
            anderes.reset(box);
            box->setWindowModality(Qt::NonModal);
            w = box;
        }
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), oben);
        QVERIFY(w->windowHandle());
        QCOMPARE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), oben);
        // Shown again, it stays as it is.
        w->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), oben);
    }
};

QTEST_MAIN(TestImmerOben)
#include "tst_immer_oben.moc"
