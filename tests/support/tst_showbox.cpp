/*
 * Tests the self-closing message box TwShowbox through ShowText and ShowErr, which build a box,
 * record it in P().wShowbox and raise P().ShowboxZaehler. Each test gets a fresh Programm and one
 * start-up box, and cleanup frees the boxes before the Programm goes. The tests cover the layout
 * of lines, caption and width, the window flags, dragging, colour and default lifetimes, and the
 * countdown. They step the countdown by invoking ShowTimerTimer by name, and also watch the box
 * close itself. They also check cascade positions from ShowboxPosition, closing by button or key,
 * suppression, and several boxes at once. Passungsfehler lists any text in a widget that does not
 * show whole.
 */
#include "fensterpassung.h"
#include "platform/uPlattform.h"
#include "support/uOberflaeche.h"
#include "support/uProgramm.h"
#include "support/uShowbox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

// The self-closing message box.
class TestShowbox : public QObject
{
    Q_OBJECT

    std::unique_ptr<Programm> m_programm;

    // The start-up box, so that every box shown is a second or later one.
    static void ersteBox() { (new TwShowbox())->setAttribute(Qt::WA_DeleteOnClose); }
    // Calls the box's countdown slot by name through the meta-object system, so a test can step
    // the countdown at once instead of waiting for ShowTimer; QVERIFY fails if the box has no
    // invokable ShowTimerTimer.
    static void tick(TwShowbox *b) { QVERIFY(QMetaObject::invokeMethod(b, "ShowTimerTimer")); }

private slots:
    // Runs once, before any Programm or box exists.
    void initTestCase() { OberflaecheEinrichten(); }

    void init()
    {
        // The Programm must come before the first box, since building a box raises
        // P().ShowboxZaehler.
        m_programm = std::make_unique<Programm>();
        // Leaves the counter at 1 (platzierung checks this), so the boxes a test shows get counts
        // 2 and up.
        ersteBox();
    }
    void cleanup()
    {
        // Boxes are freed while the Programm that records them in wShowbox still exists.
        ShowboxenFreigeben();
        m_programm.reset();
    }

    // Heights are those of the shown lines.
    void zeilen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QList<bool>>("sichtbar");
        QTest::addColumn<QList<int>>("hoehen");
        // Columns are the raw text, the expected text of Label1 to Label4, which of them show, and
        // their heights, where -1 skips the height check. With one line only Label1 shows, 25
        // high; hidden labels keep 20.
        QTest::newRow("one line") << "eins" << QStringList{"eins", "", "", ""} << QList<bool>{true, false, false, false}
                                  << QList<int>{25, 20, 20, 20};
        QTest::newRow("two lines") << "eins\r\nzwei" << QStringList{"eins", "zwei", "", ""}
                                   << QList<bool>{true, true, false, false} << QList<int>{20, 25, 20, 20};
        QTest::newRow("three lines") << "a\r\nb\r\nc" << QStringList{"a", "b", "c", ""}
                                     << QList<bool>{true, true, true, false} << QList<int>{20, 20, 25, 20};
        // Past four lines, Label4 takes the whole rest with its breaks kept and a CR LF added
        // after the last line.
        QTest::newRow("five lines") << "a\r\nb\r\nc\r\nd\r\ne" << QStringList{"a", "b", "c", "d\r\ne\r\n"}
                                    << QList<bool>{true, true, true, true} << QList<int>{20, 20, 20, -1};
        // An empty middle line hides its label, and the lines around it keep their own labels.
        QTest::newRow("second empty") << "a\r\n\r\nc" << QStringList{"a", "", "c", ""}
                                      << QList<bool>{true, false, true, false} << QList<int>{25, 25, 25, 20};
        // Even an empty text shows Label1.
        QTest::newRow("empty text") << "" << QStringList{"", "", "", ""} << QList<bool>{true, false, false, false}
                                    << QList<int>{25, 20, 20, 20};
        // Only CR LF splits lines; a bare line feed stays inside Label1.
        QTest::newRow("lone line feed stays") << "a\nb" << QStringList{"a\nb", "", "", ""}
                                              << QList<bool>{true, false, false, false} << QList<int>{25, 20, 20, 20};
    }
    // Checks that the shown labels stack without gaps, starting right under the caption label.
    // Hidden labels take no room, and Panel1 follows the last shown line. For one line starting at
    // row h, Label1 spans h to h+24, Panel1 starts at h+25 and the box is h+95 high.
    void zeilen()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, texte);
        QFETCH(QList<bool>, sichtbar);
        QFETCH(QList<int>, hoehen);
        ShowText(QStringLiteral("Titel"), text, 3000);
        TwShowbox *b = P().wShowbox;
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->windowTitle(), QStringLiteral("Titel"));
        const QLabel *l[] = {b->Label1, b->Label2, b->Label3, b->Label4};
        // The lines stand below the box's own caption.
        QCOMPARE(b->Titelleiste->text(), QStringLiteral("Titel"));
        // geometry().bottom() is the last row inside the caption, so +1 is the first row below it.
        int hoehe = b->Titelleiste->geometry().bottom() + 1;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(l[i]->text(), texte.at(i));
            QCOMPARE(!l[i]->isHidden(), sichtbar.at(i));
            // A height of -1 in the data skips this check for that label.
            if (sichtbar.at(i) && hoehen.at(i) > 0)
                QCOMPARE(l[i]->height(), hoehen.at(i));
            if (sichtbar.at(i)) {
                QCOMPARE(l[i]->y(), hoehe);
                hoehe += l[i]->height();
            }
        }
        QVERIFY(b->Panel1->isVisible());
        QCOMPARE(b->Panel1->y(), hoehe);
        // The box is always 70 rows taller than the bottom of its last shown line.
        QCOMPARE(b->height(), hoehe + 70);
    }

    // A short text gives the fixed width of 177. A line of 80 'W' is wider than that, so the box
    // grows to that label's size hint plus 15, and both lines stay centred within one pixel.
    void breite()
    {
        ShowText(QStringLiteral("T"), QStringLiteral("kurz"), 3000);
        QCOMPARE(P().wShowbox->width(), 177);
        const QString lang(80, QLatin1Char('W'));
        ShowText(QStringLiteral("T"), QStringLiteral("kurz\r\n") + lang, 3000);
        TwShowbox *b = P().wShowbox;
        QCOMPARE(b->width(), b->Label2->sizeHint().width() + 15);
        for (const QLabel *l : {b->Label1, b->Label2})
            QVERIFY(qAbs(l->geometry().center().x() - b->width() / 2) <= 1);
    }

    // No caption buttons: the window manager draws no frame, and the box shows its caption
    // itself, whole, also where it is wider than the lines; it stays on top of the others.
    void caption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("clock set") << "Uhrzeit stellen";
        QTest::newRow("error") << "FEHLER";
        // Wider than the line it goes with, so the caption decides the box width.
        QTest::newRow("long caption") << "TopicErrorQuorvel TopicErrorQuorvel TopicErrorQuorvel";
    }
    // The box asks for no frame and shows its caption in the Titelleiste label. That label sits at
    // row 1, is two pixels narrower than the box and ends above the first line.
    void caption()
    {
        QFETCH(QString, caption);
        ShowText(caption, QStringLiteral("Uhr wurde gestellt.!"), 3000);
        TwShowbox *b = P().wShowbox;
        QVERIFY(QTest::qWaitForWindowExposed(b));
        const Qt::WindowFlags f = b->windowFlags();
        // WindowType_Mask drops the hint bits and leaves only the window type.
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(f & Qt::FramelessWindowHint);
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        for (Qt::WindowType knopf : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                     Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!(f & knopf));
        QCOMPARE(b->windowTitle(), caption);
        QCOMPARE(b->Titelleiste->text(), caption);
        QCOMPARE(b->Titelleiste->y(), 1);
        QCOMPARE(b->Titelleiste->width(), b->width() - 2);
        QVERIFY(b->Titelleiste->geometry().bottom() < b->Label1->y());
        const QStringList fehler = Passungsfehler(b);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
        // A wide caption may widen the box, but never below the 177 of a short text.
        QVERIFY(b->width() >= 177);
    }

    // Dragging the caption with the mouse moves the box.
    void ziehen()
    {
        // A lifetime of 60 s keeps the box from closing itself during the drag.
        ShowText(QStringLiteral("Uhrzeit stellen"), QStringLiteral("x"), 60000);
        TwShowbox *b = P().wShowbox;
        QVERIFY(QTest::qWaitForWindowExposed(b));
        const QPoint vorher = b->pos();
        // Grabs the caption 20 pixels in, halfway down.
        const QPoint griff(20, b->Titelleiste->height() / 2);
        QTest::mousePress(b->Titelleiste, Qt::LeftButton, {}, griff);
        // The move event is built by hand so that it carries the held left button, with local and
        // global positions both shifted by (30, 40).
        QMouseEvent zug(QEvent::MouseMove, QPointF(griff + QPoint(30, 40)), QPointF(b->Titelleiste->mapToGlobal(griff) + QPoint(30, 40)),
                        Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(b->Titelleiste, &zug);
        QTest::mouseRelease(b->Titelleiste, Qt::LeftButton, {}, griff + QPoint(30, 40));
        // Polls, since the new window position may arrive after the event; the box moves by
        // exactly the drag distance.
        QTRY_COMPARE(b->pos(), vorher + QPoint(30, 40));
        QVERIFY(b->isVisible());
    }

    // A lifetime of 0 takes P().ShowTextTime or P().ShowErrTime; an error box draws its lines red.
    // The countdown shows whole seconds: 5678 gives "5" and 700 gives "0".
    void farbeUndVorgaben()
    {
        P().ShowTextTime = 1234;
        P().ShowErrTime = 5678;
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 0);
        QCOMPARE(P().wShowbox->CloseTimer->interval(), 1234);
        QCOMPARE(P().wShowbox->Label1->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::WindowText));
        ShowErr(QStringLiteral("T"), QStringLiteral("x"), 0);
        QCOMPARE(P().wShowbox->CloseTimer->interval(), 5678);
        QCOMPARE(P().wShowbox->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(P().wShowbox->Sekunden->text(), QStringLiteral("5"));
        ShowErr(QStringLiteral("T"), QStringLiteral("x"), 700);
        QCOMPARE(P().wShowbox->CloseTimer->interval(), 700);
        QCOMPARE(P().wShowbox->Sekunden->text(), QStringLiteral("0"));
    }

    // Every line, the countdown and the fixed text show whole in the application font, from the
    // shortest message to the longest line and lifetime.
    void passung_data()
    {
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zeit");
        QTest::newRow("clock set") << false << "Uhr wurde gestellt.!" << 3000;
        QTest::newRow("transfer failed") << true << "Übertragung der Nivorellprogramme\r\nfehlgeschlagen!!" << 5000;
        QTest::newRow("empty first line") << false << "\r\nWochenprogramme\r\nerfolgreich übertragen!" << 3000;
        QTest::newRow("time-out") << true << "Timeout bei Übertragung!!" << 5000;
        QTest::newRow("empty text") << false << "" << 3000;
        QTest::newRow("50 wide letters") << true << QString(50, QLatin1Char('W')) << 5000;
        QTest::newRow("five lines, longest last")
            << true << "Zeile 1\r\nZeile 2\r\nZeile 3\r\nZeile 4\r\n" + QString(40, QChar(0xC4)) << 5000;
        // With the largest int lifetime the countdown starts at 2147483 (2147483647 / 1000), the
        // widest number it can show.
        QTest::newRow("longest lifetime") << false << "x" << int(std::numeric_limits<qint32>::max());
    }
    // Picks ShowErr or ShowText by the fehler column, and expects the countdown to start at zeit /
    // 1000 whole seconds. The fixed text in Label7 must fit up to "OK" on one line and be too wide
    // once the next word is added.
    void passung()
    {
        QFETCH(bool, fehler);
        QFETCH(QString, text);
        QFETCH(int, zeit);
        (fehler ? ShowErr : ShowText)(QStringLiteral("Meldung"), text, zeit);
        TwShowbox *b = P().wShowbox;
        QVERIFY(QTest::qWaitForWindowExposed(b));
        const QStringList f = Passungsfehler(b);
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));
        QCOMPARE(b->Sekunden->text(), QString::number(zeit / 1000));
        // The fixed text breaks after "OK" into its two lines.
        const QFontMetrics fm = b->Label7->fontMetrics();
        // Width of t drawn on a single line in Label7's font; the 1000 by 100 rectangle only gives
        // the measure room.
        const auto breite = [&fm](const QString &t) {
            return fm.boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine, t).width();
        };
        QVERIFY(breite(QStringLiteral("sek wird automatisch OK")) <= b->Label7->width());
        QVERIFY(breite(QStringLiteral("sek wird automatisch OK gewählt")) > b->Label7->width());
        // Label7 must end inside Panel1.
        QVERIFY(b->Label7->geometry().right() < b->Panel1->width());
    }

    // Each list is the countdown text at start and then after each manual tick, ending at "0".
    void countdown_data()
    {
        QTest::addColumn<int>("zeit");
        QTest::addColumn<QStringList>("anzeigen");
        QTest::newRow("3000") << 3000 << QStringList{"3", "2", "2", "1", "1", "0"};
        QTest::newRow("4500") << 4500 << QStringList{"4", "3", "3", "2", "2", "1", "1", "0", "0"};
        QTest::newRow("below 1000") << 999 << QStringList{"0", "0"};
    }
    // Stops ShowTimer so that only tick() moves the countdown, while CloseTimer runs with the full
    // lifetime.
    void countdown()
    {
        QFETCH(int, zeit);
        QFETCH(QStringList, anzeigen);
        ShowText(QStringLiteral("T"), QStringLiteral("x"), zeit);
        TwShowbox *b = P().wShowbox;
        b->ShowTimer->stop();
        QCOMPARE(b->CloseTimer->interval(), zeit);
        QVERIFY(b->CloseTimer->isActive());
        QCOMPARE(b->Sekunden->text(), anzeigen.first());
        for (qsizetype i = 1; i < anzeigen.size(); ++i) {
            tick(b);
            QCOMPARE(b->Sekunden->text(), anzeigen.at(i));
        }
    }

    // The box counts its seconds down on its own timer and closes itself by its close timer.
    void schliesstSichSelbst()
    {
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 3000);
        // QPointer turns null once the box is deleted, which is how the wait below sees it close.
        QPointer<TwShowbox> b = P().wShowbox;
        QVERIFY(b);
        QSignalSpy zu(b->CloseTimer, &QTimer::timeout);
        // Each text the countdown shows, taken right after the box's own tick.
        QStringList gesehen{b->Sekunden->text()};
        // Connected after the box's own connection to ShowTimer, so this runs after the box's
        // tick; only changed texts are kept.
        connect(b->ShowTimer, &QTimer::timeout, this, [&] {
            if (b && b->Sekunden->text() != gesehen.last())
                gesehen << b->Sekunden->text();
        });
        // The box is expected to delete itself within 20 seconds of a 3-second lifetime.
        QTRY_VERIFY_WITH_TIMEOUT(!b, 20000);
        QCOMPARE(gesehen, (QStringList{"3", "2", "1", "0"}));
        // CloseTimer fired exactly once.
        QCOMPARE(zu.count(), 1);
        // A closed box also clears P().wShowbox.
        QVERIFY(!P().wShowbox);
    }

    // A lifetime of 0 with both defaults at 0 starts no CloseTimer. The countdown stays at "0"
    // under manual ticks and under ShowTimer's own tick, and the box stays shown.
    void ohneVorgabeKeinEnde()
    {
        // the defaults are 0 until the main window has read them
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 0);
        TwShowbox *b = P().wShowbox;
        QVERIFY(!b->CloseTimer->isActive());
        QCOMPARE(b->Sekunden->text(), QStringLiteral("0"));
        for (int i = 0; i < 3; ++i)
            tick(b);
        QCOMPARE(b->Sekunden->text(), QStringLiteral("0"));
        // Its own timer ticks too, and it stays.
        QSignalSpy ticks(b->ShowTimer, &QTimer::timeout);
        // Waits up to 5 s for one real ShowTimer timeout.
        QVERIFY(ticks.wait(5000));
        QVERIFY(b->isVisible());
        QCOMPARE(b->Sekunden->text(), QStringLiteral("0"));
    }

    // ShowboxPosition maps the box count and screen size to a top-left corner. On 1024x768, count
    // 2 gives (266,202), and each further count adds 10 to both coordinates up to (446,382) at 20.
    // Count 21 gives (264,200), and a zero-size screen gives (0,0).
    void position_data()
    {
        QTest::addColumn<int>("zaehler");
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<QPoint>("ecke");
        QTest::newRow("box 2") << 2 << QSize(1024, 768) << QPoint(266, 202);
        QTest::newRow("box 3") << 3 << QSize(1024, 768) << QPoint(276, 212);
        QTest::newRow("box 20") << 20 << QSize(1024, 768) << QPoint(256 + 190, 192 + 190);
        QTest::newRow("box 21") << 21 << QSize(1024, 768) << QPoint(264, 200);
        // 1026x770 lands on the same corner as 1024x768, while 1030x774 moves it by 2.
        QTest::newRow("halves to even") << 2 << QSize(1026, 770) << QPoint(266, 202);
        QTest::newRow("halves up to even") << 2 << QSize(1030, 774) << QPoint(268, 204);
        QTest::newRow("no screen") << 5 << QSize(0, 0) << QPoint(0, 0);
    }
    void position()
    {
        QFETCH(int, zaehler);
        QFETCH(QSize, bildschirm);
        QFETCH(QPoint, ecke);
        QCOMPARE(ShowboxPosition(zaehler, bildschirm), ecke);
    }

    // Each new box raises the counter by one and sits at ShowboxPosition for that count and the
    // current screen size.
    void platzierung()
    {
        QCOMPARE(P().ShowboxZaehler, 1);
        for (int n = 2; n <= 4; ++n) {
            ShowText(QStringLiteral("T"), QString::number(n), 3000);
            QCOMPARE(P().ShowboxZaehler, n);
            QCOMPARE(P().wShowbox->pos(), ShowboxPosition(n, Bildschirmgroesse()));
        }
        // From 32766, two more boxes leave the counter at 32767, so it stops there.
        P().ShowboxZaehler = 32766;
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 3000);
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 3000);
        QCOMPARE(P().ShowboxZaehler, 32767);
    }

    // With the start-up box freed and the counter at 0, a new box takes count 1. It is centred
    // within a pixel on the widget with the main window's object name, and building it does not
    // show it.
    void ersteBoxUeberHauptfenster()
    {
        ShowboxenFreigeben();
        P().ShowboxZaehler = 0;
        QWidget haupt;
        haupt.setObjectName(QStringLiteral("wMiniQuorvel"));
        haupt.setGeometry(100, 80, 400, 300);
        haupt.show();
        auto *b = new TwShowbox();
        QCOMPARE(P().ShowboxZaehler, 1);
        QVERIFY(qAbs(b->frameGeometry().center().x() - haupt.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(b->frameGeometry().center().y() - haupt.frameGeometry().center().y()) <= 1);
        QVERIFY(!b->isVisible());
        delete b;
    }

    void knoepfeSchliessen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("OK") << "OK";
        QTest::newRow("Abbrechen") << "Abbrechen";
    }
    // Return on the focused cancel button, or a click on OK or cancel, hides the box and stops
    // both timers. The box is then deleted later, which the QTRY waits for.
    void knoepfeSchliessen()
    {
        QFETCH(QString, weg);
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 60000);
        QPointer<TwShowbox> b = P().wShowbox;
        QSignalSpy abbrechen(b->CancelBtn, &QPushButton::clicked);
        if (weg == QLatin1String("Enter")) {
            QVERIFY(QTest::qWaitForWindowActive(b));
            // Focus must land on CancelBtn by itself, so Return is taken by it.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b->CancelBtn));
            QTest::keyClick(b->CancelBtn, Qt::Key_Return);
            QCOMPARE(abbrechen.count(), 1);
        } else {
            (weg == QLatin1String("OK") ? b->OKBtn : b->CancelBtn)->click();
        }
        QVERIFY(b->isHidden());
        QVERIFY(!b->CloseTimer->isActive());
        QVERIFY(!b->ShowTimer->isActive());
        QTRY_VERIFY(!b);
    }

    // With KeineMeldungen set, neither call builds a box, and the counter stays at the 1 of the
    // start-up box.
    void keineMeldungen()
    {
        P().KeineMeldungen = 1;
        TwShowbox *vorher = P().wShowbox;
        ShowText(QStringLiteral("T"), QStringLiteral("x"), 3000);
        ShowErr(QStringLiteral("T"), QStringLiteral("x"), 3000);
        QCOMPARE(P().wShowbox, vorher);
        QCOMPARE(P().ShowboxZaehler, 1);
    }

    // Two boxes live at once, and wShowbox names the newer one. Closing the older one deletes only
    // it and leaves wShowbox on the newer.
    void mehrereGleichzeitig()
    {
        ShowText(QStringLiteral("A"), QStringLiteral("a"), 60000);
        QPointer<TwShowbox> a = P().wShowbox;
        ShowErr(QStringLiteral("B"), QStringLiteral("b"), 60000);
        QPointer<TwShowbox> b = P().wShowbox;
        QVERIFY(a != b);
        a->OKBtn->click();
        QTRY_VERIFY(!a);
        QVERIFY(b && b->isVisible());
        QCOMPARE(P().wShowbox, b.data());
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestShowbox)
#include "tst_showbox.moc"
