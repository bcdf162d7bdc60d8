// Boxes and dialogs that block input, with both editors (which stay on top of other windows)
// open over the middle of the main window: each box stays on top itself, is tied to no single
// window of the program (so that the window manager keeps it over all of them, whichever is
// clicked) or to the box it came from, has the focus, and a click where its button is seen
// lands on that button and closes the box.

#include "boxen_umgebung.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// What was seen of the box while it was open.
struct Befund
{
    bool gesehen = false;
    QString box;               // class name of the box that came
    bool obenFlag = false;     // the widget's stay-on-top flag
    bool obenFenster = false;  // the same on its window, as the window system is told
    const void *traeger = nullptr; // the window it is tied to; only compared, it may be gone
    bool aktiv = false;
    QString treffer;           // objectName / text of the widget found at the button's centre
    bool knopfGetroffen = false;
    bool geschlossen = false;  // by the click
};

// The button that answers the box.
QAbstractButton *Antwortknopf(QWidget *Box)
{
    if (auto *b = qobject_cast<TwShowbox *>(Box))
        return b->OKBtn;
    if (auto *b = qobject_cast<QMessageBox *>(Box)) {
        for (QMessageBox::StandardButton art : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
            if (QAbstractButton *k = b->button(art))
                return k;
        return b->buttons().value(0);
    }
    if (auto *d = qobject_cast<TAboutBox *>(Box))
        return d->OKButton;
    if (auto *knoepfe = Box->findChild<QDialogButtonBox *>())
        return knoepfe->button(QDialogButtonBox::Cancel);
    return nullptr;
}

} // namespace

class TestModaleBoxen : public QObject, private BoxenUmgebung
{
    Q_OBJECT

    QWidget *Fenster(const QString &Name) const
    {
        if (Name == QLatin1String("haupt"))
            return f;
        if (Name == QLatin1String("gaer"))
            return gaer.get();
        if (Name == QLatin1String("nivorell"))
            return nivorell.get();
        return nullptr;
    }

    static void Aktivieren(QWidget *Fenster)
    {
        Fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Fenster));
    }

    // The box that comes while Ausloesen runs (or after it) is looked at and answered with a
    // click where its button is seen. Unterwegs takes the modal windows before it (and tells so);
    // what is still open after the answer is cancelled.
    Befund Beantworten(const std::function<void()> &Ausloesen,
                       const std::function<bool(QWidget *)> &Unterwegs = {})
    {
        Befund befund;
        bool &fertig = befund.gesehen;
        int runden = 0;
        QTimer suche;
        suche.setInterval(5);
        connect(&suche, &QTimer::timeout, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (fertig) {
                if (box)
                    ModaleFensterAbbrechen();
                return;
            }
            if (!box && P().wShowbox && P().wShowbox->isVisible())
                box = P().wShowbox;
            if (!box || !box->isVisible() || (Unterwegs && Unterwegs(box)))
                return;
            // Looked at once it has the focus, or at the latest after a bounded number of rounds.
            if (!box->isActiveWindow() && ++runden < 400)
                return;
            fertig = true;
            befund.box = QString::fromLatin1(box->metaObject()->className());
            befund.obenFlag = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            befund.obenFenster = box->windowHandle() && box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            befund.traeger = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            befund.aktiv = QApplication::activeWindow() == box;
            QAbstractButton *knopf = Antwortknopf(box);
            if (!knopf)
                return;
            const QPoint mitte = knopf->mapToGlobal(knopf->rect().center());
            QWidget *dort = QApplication::widgetAt(mitte);
            befund.knopfGetroffen = dort == knopf;
            befund.treffer = dort ? dort->objectName() + QLatin1Char('/') + dort->window()->objectName() : QString();
            const QPointer<QWidget> offen(box);
            if (dort)
                QTest::mouseClick(dort, Qt::LeftButton, {}, dort->mapFromGlobal(mitte));
            befund.geschlossen = !offen || !offen->isVisible();
        });
        suche.start();
        Ausloesen();
        if (!QTest::qWaitFor([&] { return fertig; }, 10000))
            befund.gesehen = false;
        // Ausloesen returned after the last modal window closed; a self-closing box is closed by now.
        return befund;
    }

private slots:
    void init()
    {
        // A read ends by the editor's own time-out.
        QVERIFY(oeffnen([] { P().GaerProgTimeOutMs = 50; }));
        // Both over the middle of the main window, where a box of the main window comes.
        const QPoint mitte = f->frameGeometry().center();
        gaer->move(mitte - gaer->rect().center());
        nivorell->move(mitte - nivorell->rect().center() + QPoint(20, 20));
        QTRY_VERIFY(gaer->frameGeometry().contains(mitte) && nivorell->frameGeometry().contains(mitte));
    }

    void cleanup() { schliessen(); }

    void boxUeberEditoren_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("fenster");  // the window the user works in
        QTest::addColumn<QString>("box");
        // The box is tied to no single window (so it stays over all of them), or to the box it
        // came from.
        QTest::addColumn<bool>("anDialog");
        QTest::newRow("incomplete address, Tab") << "adresse" << "haupt" << "QMessageBox" << false;
        QTest::newRow("port that cannot be opened") << "port" << "haupt" << "QMessageBox" << false;
        QTest::newRow("main window's box, editor active") << "port" << "gaer" << "QMessageBox" << false;
        QTest::newRow("about box, no parent") << "info" << "haupt" << "TAboutBox" << false;
        QTest::newRow("editor: file that cannot be read") << "dateifehler" << "gaer" << "QMessageBox" << false;
        QTest::newRow("editor: layout question") << "frage" << "gaer" << "QMessageBox" << false;
        QTest::newRow("editor: file dialog") << "dialog" << "nivorell" << "QFileDialog" << false;
        QTest::newRow("editor: file dialog's own question") << "ueberschreiben" << "nivorell" << "QMessageBox" << true;
        QTest::newRow("editor: self-closing time-out box") << "zeit" << "gaer" << "TwShowbox" << false;
    }
    void boxUeberEditoren()
    {
        QFETCH(QString, fall);
        QFETCH(QString, fenster);
        QFETCH(QString, box);
        QFETCH(bool, anDialog);
        QWidget *arbeit = Fenster(fenster);
        Aktivieren(arbeit);

        std::function<void()> ausloesen;
        std::function<bool(QWidget *)> unterwegs;
        QPointer<QFileDialog> dialog;
        const void *dialogFenster = nullptr; // compared only: the dialog is gone at the end
        if (fall == QLatin1String("adresse")) {
            f->QuorvelAdrEdit->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(f->QuorvelAdrEdit->hasFocus());
            f->QuorvelAdrEdit->selectAll();
            QTest::keyClicks(f->QuorvelAdrEdit, QStringLiteral("06"));
            QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Delete);
            QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Delete);
            QVERIFY(!f->QuorvelAdrEdit->hasAcceptableInput());
            ausloesen = [this] { QTest::keyClick(f->QuorvelAdrEdit, Qt::Key_Tab); };
        } else if (fall == QLatin1String("ueberschreiben")) {
            // A file that is there: the save dialog asks before it replaces it.
            const QString da = dateien.filePath(QStringLiteral("da.NVR"));
            QFile datei(da);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.close();
            nivorell->Dateidialog = nullptr;
            nivorell->DialogOrdner = dateien.path();
            ausloesen = [this] { QTest::mouseClick(nivorell->SpeichernListe, Qt::LeftButton); };
            unterwegs = [&dialog, &dialogFenster, da](QWidget *Modal) {
                auto *d = qobject_cast<QFileDialog *>(Modal);
                if (d && !dialog) {
                    dialog = d;
                    dialogFenster = d->windowHandle();
                    // The name typed and Enter, as the user does.
                    QTimer::singleShot(0, d, [d, da] {
                        if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                            name->clear();
                            QTest::keyClicks(name, QFileInfo(da).fileName());
                            QTest::keyClick(name, Qt::Key_Return);
                        }
                    });
                }
                return d != nullptr;
            };
        } else if (fall == QLatin1String("zeit")) {
            ausloesen = [this] { QTest::mouseClick(gaer->LesenListe, Qt::LeftButton); };
        } else {
            if (fall == QLatin1String("frage"))
                QVERIFY(gaer->Firmware_ab_352->isChecked());
            ausloesen = Ausloeser(fall);
        }

        const Befund b = Beantworten(ausloesen, unterwegs);
        QVERIFY(b.gesehen);
        QCOMPARE(b.box, box);
        QVERIFY(b.obenFlag);
        QVERIFY(b.obenFenster);
        if (anDialog) {
            QVERIFY(dialogFenster);
            QCOMPARE(b.traeger, dialogFenster);
        } else {
            QVERIFY(!b.traeger);
        }
        QVERIFY(b.aktiv);
        QVERIFY2(b.knopfGetroffen, qPrintable(b.treffer));
        QVERIFY(b.geschlossen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(!P().wShowbox || !P().wShowbox->isVisible());
        if (fall == QLatin1String("frage"))
            QVERIFY(gaer->Firmware_ab_352->isChecked()); // the answer was the box's own
    }
};

QTEST_MAIN(TestModaleBoxen)
#include "tst_modale_boxen.moc"
