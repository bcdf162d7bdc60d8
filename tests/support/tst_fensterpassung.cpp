/*
 * Builds small windows from table rows, runs Passungsfehler on each and checks which names its
 * report mentions. Each row of fehler_data holds an Aufbau callback that places child widgets at
 * fixed rectangles on a 400 by 300 top-level widget, and a list of names the joined report must
 * contain; an empty list demands an empty report. fehler runs the callback, shows the window and
 * waits until it is exposed before asking for the report. ungezeigtesFenster covers the window
 * that is never shown, which yields a single entry instead of a judgement.
 */
#include "fensterpassung.h"
#include "support/uOberflaeche.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Registers the callback type with the meta-type system; QTest::addColumn<Aufbau> and QFETCH need
// this to store and fetch a std::function in a data column.
Q_DECLARE_METATYPE(std::function<void(QWidget *)>)

// The fit check of the window tests must find what a user would see cut or overprinted, and
// nothing else.
class TestFensterpassung : public QObject
{
    Q_OBJECT

    using Aufbau = std::function<void(QWidget *)>;

    // Creates a child of eltern, so eltern owns and deletes it with the window, gives it the
    // object name the report is searched for, and places it at ort in parent coordinates with no
    // layout to move it.
    template <class T> static T *neu(QWidget *eltern, const char *name, QRect ort)
    {
        auto *w = new T(eltern);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(ort);
        return w;
    }
    // Same as neu, plus the text whose drawn size is judged against ort.
    static QLabel *label(QWidget *eltern, const char *name, const QString &text, QRect ort)
    {
        auto *l = neu<QLabel>(eltern, name, ort);
        l->setText(text);
        return l;
    }
    // Two columns of breite pixels each in a view 2 * breite + 4 wide, e.g. 144 at breite 70; with
    // both scroll bars off and the row header hidden, only the column widths decide whether the
    // two header labels and the single item in row 0, column 1 fit. Callers pass 16 to cut them
    // and 70 to fit.
    static QTableWidget *tabelle(QWidget *eltern, int breite)
    {
        auto *t = neu<QTableWidget>(eltern, "Tabelle", QRect(0, 0, 2 * breite + 4, 80));
        t->setRowCount(2);
        t->setColumnCount(2);
        t->setHorizontalHeaderLabels({QStringLiteral("Anfang"), QStringLiteral("EndZeit")});
        t->verticalHeader()->hide();
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setColumnWidth(0, breite);
        t->setColumnWidth(1, breite);
        t->setItem(0, 1, new QTableWidgetItem(QStringLiteral("24:00")));
        return t;
    }

private slots:
    void initTestCase() { OberflaecheEinrichten(); }

    void fehler_data()
    {
        QTest::addColumn<Aufbau>("aufbau");
        // Names the report must mention; empty: the window fits.
        QTest::addColumn<QStringList>("namen");

        // Baseline where every text has room, the group's child sits below the group title and the
        // table at breite 70 fits; any entry here is a false finding.
        QTest::newRow("everything fits") << Aufbau([](QWidget *f) {
            label(f, "Weit", QStringLiteral("Endzeit erreicht"), QRect(8, 8, 200, 20));
            neu<QCheckBox>(f, "Haken", QRect(8, 30, 200, 20))->setText(QStringLiteral("Verdampferlüfter"));
            neu<QPushButton>(f, "Knopf", QRect(8, 52, 200, 25))->setText(QStringLiteral("Schliessen"));
            neu<QLineEdit>(f, "Zeile", QRect(8, 80, 121, 21))->setText(QStringLiteral("65535"));
            auto *g = neu<QGroupBox>(f, "Gruppe", QRect(220, 8, 160, 100));
            g->setTitle(QStringLiteral("Wochen-Programme"));
            label(g, "InGruppe", QStringLiteral("Datum:"), QRect(8, 30, 100, 20));
            tabelle(f, 70)->move(8, 110);
        }) << QStringList{};

        // A width of 20 pixels cannot hold the word, so the label is cut across.
        QTest::newRow("label too narrow") << Aufbau([](QWidget *f) {
            label(f, "ZuSchmal", QStringLiteral("Donnerstag"), QRect(8, 8, 20, 20));
        }) << QStringList{QStringLiteral("ZuSchmal")};
        // A height of 5 is lower than one line of text, so the label is cut from below.
        QTest::newRow("label too low") << Aufbau([](QWidget *f) {
            label(f, "ZuNiedrig", QStringLiteral("Datum:"), QRect(8, 8, 100, 5));
        }) << QStringList{QStringLiteral("ZuNiedrig")};
        // The second label starts at (20, 14), inside the first one's band from x 8 to 158 and y 8
        // to 24, so the texts print over each other and both names are expected.
        QTest::newRow("two labels overlap") << Aufbau([](QWidget *f) {
            label(f, "Oben", QStringLiteral("Endzeit erreicht"), QRect(8, 8, 150, 16));
            label(f, "Unten", QStringLiteral("Datum:"), QRect(20, 14, 100, 16));
        }) << QStringList{QStringLiteral("Oben"), QStringLiteral("Unten")};
        // The edit spans x 40 to 140 on the same row as the label's 8 to 158, so it covers the end
        // of the label's text; both are named.
        QTest::newRow("wide label ending under an edit") << Aufbau([](QWidget *f) {
            label(f, "Lang", QStringLiteral("Verdampferlüfter"), QRect(8, 8, 150, 20));
            neu<QLineEdit>(f, "Feld", QRect(40, 8, 100, 20));
        }) << QStringList{QStringLiteral("Lang"), QStringLiteral("Feld")};
        // Fifty pixels leave too little room beside the check box indicator for its text.
        QTest::newRow("check box text cut") << Aufbau([](QWidget *f) {
            neu<QCheckBox>(f, "Rahmenheizung", QRect(8, 8, 50, 14))->setText(QStringLiteral("Rahmenheizung"));
        }) << QStringList{QStringLiteral("Rahmenheizung")};
        // The button name, not its text, is what the report must mention.
        QTest::newRow("button text cut") << Aufbau([](QWidget *f) {
            neu<QPushButton>(f, "Knopf", QRect(8, 8, 30, 25))->setText(QStringLiteral("Quorvel -->> PC"));
        }) << QStringList{QStringLiteral("Knopf")};
        // A 40-pixel group cannot show its title.
        QTest::newRow("group title cut") << Aufbau([](QWidget *f) {
            neu<QGroupBox>(f, "Gruppe", QRect(8, 8, 40, 60))->setTitle(QStringLiteral("Wochen-Programme"));
        }) << QStringList{QStringLiteral("Gruppe")};
        // A child at y 0 inside the group sits in the band where the group draws its title; only
        // the child is expected by name.
        QTest::newRow("child on a group title") << Aufbau([](QWidget *f) {
            auto *g = neu<QGroupBox>(f, "Gruppe", QRect(8, 8, 200, 80));
            g->setTitle(QStringLiteral("Ausgaenge"));
            neu<QLineEdit>(g, "AufTitel", QRect(4, 0, 100, 20));
        }) << QStringList{QStringLiteral("AufTitel")};
        // The group has no filled background, so its child at window position (16, 38) and the
        // outer label at (0, 36), both 16 high, overlap visibly across the group's border; both
        // are named.
        QTest::newRow("label over a label inside a see-through group") << Aufbau([](QWidget *f) {
            auto *g = neu<QGroupBox>(f, "Gruppe", QRect(8, 8, 200, 80));
            label(g, "Innen", QStringLiteral("Datum:"), QRect(8, 30, 100, 16));
            label(f, "Drueber", QStringLiteral("Endzeit erreicht"), QRect(0, 36, 150, 16));
        }) << QStringList{QStringLiteral("Innen"), QStringLiteral("Drueber")};
        // The label runs from 60 to 180 inside a 100-wide group, so its right part is clipped by
        // the parent.
        QTest::newRow("label reaching out of its group") << Aufbau([](QWidget *f) {
            auto *g = neu<QGroupBox>(f, "Gruppe", QRect(8, 8, 100, 80));
            label(g, "Hinaus", QStringLiteral("Endzeit erreicht"), QRect(60, 30, 120, 20));
        }) << QStringList{QStringLiteral("Hinaus")};
        // A wrapped text is judged by the lines it breaks into, not by its length in one line.
        QTest::newRow("wrapped label inside a narrow parent") << Aufbau([](QWidget *f) {
            // The label ends at 50 + 120 = 170 inside a 177-wide panel; with word wrap on, its
            // text is broken into lines no wider than 120, so nothing is reported.
            auto *p = neu<QWidget>(f, "Panel", QRect(0, 0, 177, 70));
            label(p, "Umbruch", QStringLiteral("sek wird automatisch OK       gewählt"), QRect(50, 2, 120, 28))
                ->setWordWrap(true);
        }) << QStringList{};
        QTest::newRow("wrapped label reaching out of its parent") << Aufbau([](QWidget *f) {
            // The same label in a 120-wide panel ends at 170, past the panel's edge, and is named.
            auto *p = neu<QWidget>(f, "Panel", QRect(0, 0, 120, 70));
            label(p, "Umbruch", QStringLiteral("sek wird automatisch OK       gewählt"), QRect(50, 2, 120, 28))
                ->setWordWrap(true);
        }) << QStringList{QStringLiteral("Umbruch")};
        // The wrapped label covers y 8 to 58; the second label at y 42 lies inside that band where
        // the further lines of the wrapped text are drawn, so both are named.
        QTest::newRow("second wrapped line over a label") << Aufbau([](QWidget *f) {
            label(f, "Umbruch", QStringLiteral("sek wird automatisch OK       gewählt"), QRect(8, 8, 120, 50))
                ->setWordWrap(true);
            label(f, "Darunter", QStringLiteral("Datum:"), QRect(8, 42, 100, 14));
        }) << QStringList{QStringLiteral("Umbruch"), QStringLiteral("Darunter")};
        // Twenty pixels cannot show the five digits.
        QTest::newRow("edit value cut") << Aufbau([](QWidget *f) {
            neu<QLineEdit>(f, "Wert", QRect(8, 8, 20, 21))->setText(QStringLiteral("65535"));
        }) << QStringList{QStringLiteral("Wert")};
        // The range is widened first because QSpinBox clamps setValue to its range, which ends at
        // 99 by default; only then is 65535 actually the shown value that gets cut.
        QTest::newRow("spin box value cut") << Aufbau([](QWidget *f) {
            auto *s = neu<QSpinBox>(f, "Spin", QRect(8, 8, 30, 21));
            s->setRange(0, 99999);
            s->setValue(65535);
        }) << QStringList{QStringLiteral("Spin")};
        // The single item is the current text, and 40 pixels including the drop-down arrow cannot
        // show it.
        QTest::newRow("combo box text cut") << Aufbau([](QWidget *f) {
            auto *c = neu<QComboBox>(f, "Auswahl", QRect(8, 8, 40, 21));
            c->addItem(QStringLiteral("Garverzögerung"));
        }) << QStringList{QStringLiteral("Auswahl")};
        // At breite 16 neither the cell text nor the second header label fits its column; the
        // entries are named by cell and header index rather than only by the widget name.
        QTest::newRow("table cell and header cut") << Aufbau([](QWidget *f) { tabelle(f, 16); })
                                                   << QStringList{QStringLiteral("Zelle (0, 1)"),
                                                                  QStringLiteral("Spaltenkopf 1")};
        // The columns fit at 70 each, but the view is narrowed to 100, so column 1 runs from 70 to
        // 140 past the viewport and, with no scroll bar, its cell can never be seen whole; the
        // entry carries the table's name in front.
        QTest::newRow("cell cut by a view without scroll bars") << Aufbau([](QWidget *f) {
            tabelle(f, 70)->resize(100, 80);
        }) << QStringList{QStringLiteral("Tabelle: Zelle (0, 1)")};
        // A 60-high list leaves room for a whole text line above its always-on horizontal bar, and
        // an empty list of the same height is judged fine as well.
        QTest::newRow("list with room for a line") << Aufbau([](QWidget *f) {
            auto *l = neu<QListWidget>(f, "Liste", QRect(8, 8, 200, 60));
            l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            l->addItem(QStringLiteral("060058100300000018"));
            neu<QListWidget>(f, "Leer", QRect(8, 80, 200, 60));
        }) << QStringList{};
        // At 20 pixels the always-on horizontal bar leaves no room for one whole line of the item.
        QTest::newRow("list squeezed to its bar") << Aufbau([](QWidget *f) {
            auto *l = neu<QListWidget>(f, "Liste", QRect(8, 8, 200, 20));
            l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            l->addItem(QStringLiteral("060058100300000018"));
        }) << QStringList{QStringLiteral("Liste: zeigt keine ganze Zeile")};
        // An empty list is judged too: 12 pixels are lower than one line of its font.
        QTest::newRow("empty list lower than its font") << Aufbau([](QWidget *f) {
            neu<QListWidget>(f, "Leer", QRect(8, 8, 200, 12));
        }) << QStringList{QStringLiteral("Leer: zeigt keine ganze Zeile")};
        // With scroll buttons off and right elision on, the tab bar shortens the tab texts in 90
        // pixels instead of scrolling; the entry names the inner tab bar of Reiter and tab index
        // 1.
        QTest::newRow("tab text squeezed") << Aufbau([](QWidget *f) {
            auto *t = neu<QTabWidget>(f, "Reiter", QRect(8, 8, 90, 60));
            t->setUsesScrollButtons(false);
            t->setElideMode(Qt::ElideRight);
            t->addTab(new QWidget, QStringLiteral("Gär-Programme"));
            t->addTab(new QWidget, QStringLiteral("Nivorell-Programme"));
        }) << QStringList{QStringLiteral("Reiter/QTabBar: Reiter 1")};
        // The group is created after the edit, so it is stacked above it; without a filled
        // background its frame and title are drawn over the edit's text, and both are named.
        QTest::newRow("see-through group over an edit") << Aufbau([](QWidget *f) {
            neu<QLineEdit>(f, "Darunter", QRect(8, 8, 121, 21))->setText(QStringLiteral("FirmWareEdit"));
            neu<QGroupBox>(f, "Gruppe", QRect(0, 0, 200, 100))->setTitle(QStringLiteral("Wochen-Programme"));
        }) << QStringList{QStringLiteral("Darunter"), QStringLiteral("Gruppe")};
        // The same layout with a filled background hides the edit wholly, which a user cannot see
        // as cut or overprinted, so nothing is reported.
        QTest::newRow("opaque group wholly covering an edit") << Aufbau([](QWidget *f) {
            neu<QLineEdit>(f, "Darunter", QRect(8, 8, 121, 21))->setText(QStringLiteral("FirmWareEdit"));
            auto *g = neu<QGroupBox>(f, "Gruppe", QRect(0, 0, 200, 100));
            g->setTitle(QStringLiteral("Wochen-Programme"));
            g->setAutoFillBackground(true);
        }) << QStringList{};
        // The group covers x 0 to 150 while the edit spans 100 to 221, so the edit is partly
        // hidden and only the edit is named.
        QTest::newRow("opaque group covering part of an edit") << Aufbau([](QWidget *f) {
            neu<QLineEdit>(f, "Darunter", QRect(100, 8, 121, 21))->setText(QStringLiteral("FirmWareEdit"));
            auto *g = neu<QGroupBox>(f, "Gruppe", QRect(0, 0, 150, 100));
            g->setTitle(QStringLiteral("Wochen-Programme"));
            g->setAutoFillBackground(true);
        }) << QStringList{QStringLiteral("Darunter")};
        QTest::newRow("hidden widgets do not count") << Aufbau([](QWidget *f) {
            // The label would be cut as in the narrow-label row, but hidden it is not judged.
            label(f, "Versteckt", QStringLiteral("Donnerstag"), QRect(8, 8, 20, 20))->hide();
        }) << QStringList{};
    }
    void fehler()
    {
        QFETCH(Aufbau, aufbau);
        QFETCH(QStringList, namen);
        // The fixed object name and size give every row the same frame; aufbau runs before show,
        // so its widgets are part of the window when it is first exposed.
        QWidget fenster;
        fenster.setObjectName(QStringLiteral("Fenster"));
        fenster.resize(400, 300);
        aufbau(&fenster);
        fenster.show();
        // The report is taken only from an exposed window; ungezeigtesFenster shows what an
        // unshown one yields instead.
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QStringList gefunden = Passungsfehler(&fenster);
        const QString bericht = gefunden.join(QLatin1Char('\n'));
        // An empty expectation needs an empty report; otherwise the report must hold at least one
        // entry and every expected name as a substring, so further entries do not fail a row.
        if (namen.isEmpty())
            QVERIFY2(gefunden.isEmpty(), qPrintable(bericht));
        else
            QVERIFY2(!gefunden.isEmpty(), "nothing reported");
        for (const QString &name : namen)
            QVERIFY2(bericht.contains(name), qPrintable(name + QStringLiteral(" missing in:\n") + bericht));
    }

    // A window that is not shown cannot be judged, and says so.
    void ungezeigtesFenster()
    {
        // The window is never shown: the report holds exactly one entry, and it begins with the
        // window's object name and a colon.
        QWidget fenster;
        fenster.setObjectName(QStringLiteral("Fenster"));
        const QStringList gefunden = Passungsfehler(&fenster);
        QCOMPARE(gefunden.size(), 1);
        QVERIFY(gefunden.first().startsWith(QStringLiteral("Fenster:")));
    }
};

// QTEST_MAIN creates a QApplication here, which the widgets built by every row need.
QTEST_MAIN(TestFensterpassung)
#include "tst_fensterpassung.moc"
