// A box that blocks the program, minimised by the window manager: it asks for no minimise
// button, comes back at once while the windows it blocks are shown, and goes and comes back
// with them. The boxes come by real clicks and keys; the minimise comes through the window, as
// a window manager's does.

#include "boxen_umgebung.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

bool Minimiert(const QWidget *w)
{
    return (w->windowState() & Qt::WindowMinimized) || (w->windowHandle() && (w->windowHandle()->windowStates() & Qt::WindowMinimized));
}

bool Sichtbar(const QWidget *w)
{
    return w->isVisible() && !Minimiert(w);
}

} // namespace

class TestBoxenMinimieren : public QObject, private BoxenUmgebung
{
    Q_OBJECT

    // Runs Ausloesen, which opens a modal box and returns when it is closed; Pruefen gets the box
    // once it is shown and active. What is still open afterwards is cancelled.
    bool MitBox(const std::function<void()> &Ausloesen, const std::function<void(QWidget *)> &Pruefen)
    {
        bool fertig = false;
        QTimer suche;
        suche.setInterval(5);
        connect(&suche, &QTimer::timeout, this, [&] {
            if (fertig) {
                if (QApplication::activeModalWidget())
                    ModaleFensterAbbrechen();
                return;
            }
            QWidget *box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || !box->isActiveWindow())
                return;
            fertig = true;
            Pruefen(box);
            ModaleFensterAbbrechen();
        });
        suche.start();
        Ausloesen();
        return QTest::qWaitFor([&] { return fertig && !QApplication::activeModalWidget(); }, 10000);
    }

    QList<QWidget *> Blockierte() const { return {f, gaer.get(), nivorell.get()}; }

private slots:
    void init() { QVERIFY(oeffnen()); }

    void cleanup() { schliessen(); }

    void boxen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("box");
        QTest::newRow("main window: port that cannot be opened") << "port" << "QMessageBox";
        QTest::newRow("about box") << "info" << "TAboutBox";
        QTest::newRow("editor: file that cannot be read") << "dateifehler" << "QMessageBox";
        QTest::newRow("editor: layout question") << "frage" << "QMessageBox";
        QTest::newRow("editor: file dialog") << "dialog" << "QFileDialog";
    }

    // Minimised alone while the windows it blocks are shown, the box comes back, on top and
    // with the focus; it offers no minimise button of its own.
    void kommtZurueck_data() { boxen_data(); }
    void kommtZurueck()
    {
        QFETCH(QString, fall);
        QFETCH(QString, box);
        std::function<void()> ausloesen;
        ausloesen = Ausloeser(fall);
        QString klasse;
        bool ohneKnopf = false, ohneKnopfFenster = false, warWeg = false, zurueck = false, aktiv = false, oben = false;
        QVERIFY(MitBox(ausloesen, [&](QWidget *b) {
            klasse = QString::fromLatin1(b->metaObject()->className());
            ohneKnopf = !b->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
            ohneKnopfFenster = !b->windowHandle()->flags().testFlag(Qt::WindowMinimizeButtonHint);
            const QPointer<QWidget> offen(b);
            // As the window manager minimises it.
            b->windowHandle()->showMinimized();
            warWeg = Minimiert(b);
            zurueck = QTest::qWaitFor([&] { return offen && Sichtbar(offen); }, 5000);
            aktiv = zurueck && QTest::qWaitFor([&] { return offen && offen->isActiveWindow(); }, 5000);
            oben = offen && offen->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        }));
        QCOMPARE(klasse, box);
        QVERIFY(ohneKnopf);
        QVERIFY(ohneKnopfFenster);
        QVERIFY(warWeg);
        QVERIFY(zurueck);
        QVERIFY(aktiv);
        QVERIFY(oben);
        for (QWidget *w : Blockierte())
            QVERIFY(Sichtbar(w));
    }

    // Minimised together with the windows it blocks, the box stays away as they do; when one of
    // them is shown again, the box comes back with it.
    void mitDenFenstern_data() { boxen_data(); }
    void mitDenFenstern()
    {
        QFETCH(QString, fall);
        std::function<void()> ausloesen;
        ausloesen = Ausloeser(fall);
        bool wegMitIhnen = false, zurueck = false;
        QVERIFY(MitBox(ausloesen, [&](QWidget *b) {
            const QPointer<QWidget> offen(b);
            for (QWidget *w : Blockierte())
                w->windowHandle()->showMinimized();
            b->windowHandle()->showMinimized();
            // Nothing of the program is shown: the box stays minimised once every event is through.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            wegMitIhnen = offen && Minimiert(offen);
            f->windowHandle()->showNormal();
            zurueck = QTest::qWaitFor([&] { return offen && Sichtbar(offen) && offen->isActiveWindow(); }, 5000);
        }));
        QVERIFY(wegMitIhnen);
        QVERIFY(zurueck);
    }
};

QTEST_MAIN(TestBoxenMinimieren)
#include "tst_boxen_minimieren.moc"
