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
        for (QChar c : getippt) {
            QTest::keyPress(QApplication::focusWidget(), c.toLatin1(), Qt::NoModifier, pause);
            QTest::keyRelease(QApplication::focusWidget(), c.toLatin1());
        }
        // The keys went into the cell's editor.
        auto *zeile = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(zeile && grid->isAncestorOf(zeile));
        QCOMPARE(zeile->text(), getippt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        QTRY_COMPARE(Zelle(grid, g.zeile, g.spalte), gezeigt);
        QCOMPARE(g.gespeichert(), minuten);
        QCOMPARE(AndereZellen(grid, g.zeile, g.spalte), andere);
    }
};

QTEST_MAIN(TestGitterEingabe)
#include "tst_gittereingabe.moc"
