// Keys typed into the editable grids with a real mouse and keyboard: after a click on a cell,
// the keys are that cell's new value, quick or slow, whether the cell had the cell cursor
// before or not; no other cell changes.

#include "../editors/editor_umgebung.h"
#include "hauptfenster_umgebung.h"
#include "servicefenster_umgebung.h"

#include "editors/uQuorvelNivorell.h"
#include "support/uShowbox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

void Klicken(QTableWidget *Grid, int r, int c)
{
    const QRect zelle = Grid->visualRect(Grid->model()->index(r, c)).intersected(Grid->viewport()->rect());
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, zelle.center());
}

QString Zelle(const QTableWidget *Grid, int r, int c)
{
    const QTableWidgetItem *it = Grid->item(r, c);
    return it ? it->text() : QString();
}

// Each key to whatever has the focus, as a keyboard types: the first key opens the cell's
// editor, which takes the rest. Pause: milliseconds before each key.
void Tippen(const QString &Text, int Pause = 0)
{
    for (QChar c : Text) {
        QTest::keyPress(QApplication::focusWidget(), c.toLatin1(), Qt::NoModifier, Pause);
        QTest::keyRelease(QApplication::focusWidget(), c.toLatin1());
    }
}

// Every cell's text but that of (r, c).
QStringList AndereZellen(const QTableWidget *Grid, int r, int c)
{
    QStringList texte;
    for (int z = 0; z < Grid->rowCount(); ++z)
        for (int s = 0; s < Grid->columnCount(); ++s)
            texte << (z == r && s == c ? QStringLiteral("*") : Zelle(Grid, z, s));
    return texte;
}

void Zeigen(QWidget *Fenster)
{
    Fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(Fenster));
    Fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Fenster));
}

TQorWochPrg Woche()
{
    TQorWochPrg w;
    for (int d = 0; d < 7; ++d)
        w[size_t(d)] = {QString::number(d + 1), QString::number(d + 1), QString::number(7 - d),
                        QString::number(60 * (d + 5))};
    // End times the controller may hold beyond a day: the service window shows them as they are.
    w[1].EndZeit = QStringLiteral("2160");
    w[2].EndZeit = QStringLiteral("65535");
    return w;
}

TQorNivorell NvProgramm()
{
    TQorNivorell p;
    p.Nr = QStringLiteral("1");
    for (int s = 0; s < 8; ++s)
        p.Schritte[size_t(s)] = {QString::number(10 + s), QString::number(50 + s), QString::number(30 * (s + 1))};
    return p;
}

// One grid as the test drives it: made and shown, the cell typed into, what it stores.
struct Gitter
{
    QTableWidget *grid = nullptr;
    int zeile = 1, spalte = 1;
    std::function<QString()> gespeichert;   // what the program holds for that cell
};

} // namespace

class TestGitterEingabe : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorUmgebung<TwQuorvelNivorell>> editor;
    std::unique_ptr<Hauptfensterumgebung> haupt;
    std::unique_ptr<ServiceUmgebung> service;

    Gitter machen(const QString &Art)
    {
        Gitter g;
        if (Art == QLatin1String("Nivorell editor")) {
            editor = std::make_unique<EditorUmgebung<TwQuorvelNivorell>>();
            TwQuorvelNivorell *f = editor->fenster.get();
            f->ProgrammAnzeigen(NvProgramm());
            Zeigen(f);
            // Step 1's duration: the current cell as the editor opens.
            g = {f->NivorellGrid, 1, 1, [f] { return f->Liste()[0].Schritte[0].Zeit; }};
        } else if (Art == QLatin1String("main window")) {
            haupt = std::make_unique<Hauptfensterumgebung>();
            TwMiniQuorvel *f = haupt->erzeugen();
            f->Engine()->TimerHerz->stop();
            f->Engine()->StatusTimer->stop();
            f->WochPrgAnzeigen(Woche());
            Zeigen(f);
            g = {f->NachtStarts, 1, 4, [f] { return f->WochPrgAusGitter()[0].EndZeit; }};
        } else {
            service = std::make_unique<ServiceUmgebung>();
            TwQuorvel *f = service->fenster.get();
            f->StatusTimer->stop();
            if (Art == QLatin1String("service weekly")) {
                f->WoPrgAnzeigen(Woche());
                f->WochenProgramme->show();
                g = {f->NachtStarts, 1, 4, [f] { return f->WoPrgAusGitter()[0].EndZeit; }};
            } else {
                f->NvAnzeigen(NvProgramm());
                f->NivorellProgramm->show();
                g = {f->NivorellGrid, 1, 3, [f] { return f->NvAusGitter().Schritte[0].Zeit; }};
            }
            Zeigen(f);
        }
        return g;
    }

private slots:
    void cleanup()
    {
        editor.reset();
        haupt.reset();
        service.reset();
        ShowboxenFreigeben();
    }

    // A time typed after a click on the cell, then Tab: shown completed, stored as minutes.
    void tastenNachKlick_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("aktuell");    // the cell has the cell cursor before the click
        QTest::addColumn<bool>("langsam");    // a key every double-click time and a little more
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QString>("minuten");
        const struct
        {
            const char *art, *getippt, *gezeigt, *minuten;
        } gitter[] = {{"Nivorell editor", "0730", "07:30", "450"},
                      {"Nivorell editor", "3600", "36:00", "2160"},
                      {"main window", "0730", "07:30", "450"},
                      {"service weekly", "0730", "07:30", "450"},
                      {"service Nivorell", "3600", "36:00", "2160"}};
        for (const auto &g : gitter)
            for (bool aktuell : {true, false})
                for (bool langsam : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3, %4")
                                                 .arg(QLatin1String(g.art), QLatin1String(g.getippt),
                                                      aktuell ? QStringLiteral("current cell") : QStringLiteral("other cell"),
                                                      langsam ? QStringLiteral("slow") : QStringLiteral("quick"))))
                        << QString::fromLatin1(g.art) << aktuell << langsam << QString::fromLatin1(g.getippt)
                        << QString::fromLatin1(g.gezeigt) << QString::fromLatin1(g.minuten);
    }
    void tastenNachKlick()
    {
        QFETCH(QString, art);
        QFETCH(bool, aktuell);
        QFETCH(bool, langsam);
        QFETCH(QString, getippt);
        QFETCH(QString, gezeigt);
        QFETCH(QString, minuten);
        const Gitter g = machen(art);
        QTableWidget *grid = g.grid;
        grid->setFocus();
        grid->setCurrentCell(aktuell ? g.zeile : g.zeile + 1, aktuell ? g.spalte : 1);
        const QStringList andere = AndereZellen(grid, g.zeile, g.spalte);

        Klicken(grid, g.zeile, g.spalte);
        QCOMPARE(grid->currentRow(), g.zeile);
        QCOMPARE(grid->currentColumn(), g.spalte);
        const int pause = langsam ? QApplication::doubleClickInterval() + 100 : 0;
        Tippen(getippt, pause);
        // The keys went into the cell's editor.
        auto *zeile = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(zeile && grid->isAncestorOf(zeile));
        QCOMPARE(zeile->text(), getippt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        QTRY_COMPARE(Zelle(grid, g.zeile, g.spalte), gezeigt);
        QCOMPARE(g.gespeichert(), minuten);
        QCOMPARE(AndereZellen(grid, g.zeile, g.spalte), andere);
    }

    // An end time typed into a weekly grid is a time of day: one of 24:00 or later is refused
    // (the cell emptied, 0 stored), whether the cell is left with Tab or the program sent
    // straight away; the times read beyond a day in the other rows stay as they are.
    void endZeitGetippt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("senden");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QString>("minuten");
        QTest::newRow("service, 3600") << "service weekly" << false << "3600" << "" << "0";
        QTest::newRow("service, 36:00") << "service weekly" << false << "36:00" << "" << "0";
        QTest::newRow("service, 2400") << "service weekly" << false << "2400" << "" << "0";
        QTest::newRow("service, 2359") << "service weekly" << false << "2359" << "23:59" << "1439";
        QTest::newRow("service, 12:30:45") << "service weekly" << false << "12:30:45" << "12:30" << "750";
        QTest::newRow("service, 3600, sent") << "service weekly" << true << "3600" << "" << "0";
        QTest::newRow("service, 0730, sent") << "service weekly" << true << "0730" << "07:30" << "450";
        QTest::newRow("main window, 3600") << "main window" << false << "3600" << "" << "0";
        QTest::newRow("main window, 2500") << "main window" << false << "2500" << "" << "0";
        QTest::newRow("main window, 3600, sent") << "main window" << true << "3600" << "" << "0";
        QTest::newRow("main window, 0730, sent") << "main window" << true << "0730" << "07:30" << "450";
    }
    void endZeitGetippt()
    {
        QFETCH(QString, art);
        QFETCH(bool, senden);
        QFETCH(QString, getippt);
        QFETCH(QString, gezeigt);
        QFETCH(QString, minuten);
        const Gitter g = machen(art);
        QTableWidget *grid = g.grid;
        const QStringList andere = AndereZellen(grid, g.zeile, g.spalte);
        Klicken(grid, g.zeile, g.spalte);
        Tippen(getippt);
        if (senden && service) {
            TwQuorvel *f = service->fenster.get();
            QTest::mouseClick(f->SendenWoPrg, Qt::LeftButton);
            QCOMPARE(f->WochPrg[0].EndZeit, minuten);
            QCOMPARE(Zelle(grid, g.zeile, g.spalte), gezeigt);
        } else if (senden) {
            // The request carries what the grid shows.
            TwMiniQuorvel *f = haupt->fenster.get();
            QTest::mouseClick(f->SendenWoPrg, Qt::LeftButton);
            QCOMPARE(Zelle(grid, g.zeile, g.spalte), gezeigt);
            const QStringList makros = f->Engine()->Service()->MakrosListe();
            QCOMPARE(makros.size(), 1);
            QCOMPARE(makros.first().section(QLatin1Char('\t'), 2), WochPrgZuHex(f->WochPrgAusGitter()));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(Zelle(grid, g.zeile, g.spalte), gezeigt);
        }
        QCOMPARE(g.gespeichert(), minuten);
        QCOMPARE(AndereZellen(grid, g.zeile, g.spalte), andere);
        if (art == QLatin1String("service weekly")) {
            QCOMPARE(Zelle(grid, 2, 4), QStringLiteral("36:00"));
            QCOMPARE(Zelle(grid, 3, 4), QStringLiteral("1092:15"));
        }
    }
};

QTEST_MAIN(TestGitterEingabe)
#include "tst_gittereingabe.moc"
