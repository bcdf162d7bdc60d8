// The service window: components, start state, the record grids and editors, the time
// normaliser of its grids, list browsing, the popup for "FFFF" and the show toggles.

#include "anzeigetexte.h"
#include "servicefenster_umgebung.h"

#include "editors/uQuorvelGaerProg.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Reads a widget's caption by its type, in this order: button, group box, line edit, label, spin
// edit. Any other widget, such as the fault memo, gives "<?>", which is what the components table
// expects for it.
QString Beschriftung(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *s = qobject_cast<const TQorSpinEdit *>(w))
        return s->Text();
    return QStringLiteral("<?>");
}

// Same as in the transfer test: an empty memo yields no lines rather than one empty line.
QStringList MemoZeilen(const QPlainTextEdit *m)
{
    const QString t = m->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

// Builds a proofing program whose values all carry the number, so entries can be told apart. For
// nr 4: Sch {Temp "-4", Feu "", Zeit "14"}, AB.Feu "FFFF", AB.Zeit "x4", Backofenvorlauf "104".
// The fields left blank are the ones the window has no editor for.
TQorGaerProg GaerProgramm(int nr)
{
    TQorGaerProg g;
    const QString n = QString::number(nr);
    g.Nr = n;
    g.Sch = {QStringLiteral("-") + n, QString(), QStringLiteral("1") + n};
    g.GU = {QStringLiteral("2") + n, QString(), QString()};
    g.GV = {QStringLiteral("3") + n, QStringLiteral("4") + n, QStringLiteral("5") + n};
    g.GA = {QStringLiteral("6") + n, QStringLiteral("7") + n, QStringLiteral("8") + n};
    g.AB = {QStringLiteral("9") + n, QStringLiteral("FFFF"), QStringLiteral("x") + n};
    g.Backofenvorlauf = QStringLiteral("10") + n;
    return g;
}

// Eight steps, each with temperature nr*10+s, humidity 50+s and duration 60*s+nr minutes. For nr
// 3, step 1 is {"31", "51", "63"}, and the grid shows the 63 minutes as "01:03".
TQorNivorell NvProgramm(int nr)
{
    TQorNivorell p;
    p.Nr = QString::number(nr);
    for (int s = 0; s < 8; ++s)
        p.Schritte[size_t(s)] = {QString::number(nr * 10 + s), QString::number(50 + s), QString::number(60 * s + nr)};
    return p;
}

} // namespace

class TestServicefenster : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceUmgebung> u;
    // Created in init for each test. Its lifetime decides whether P().wQuorvelGaerProg is set,
    // which gaerProgrammOhneEditor relies on.
    std::unique_ptr<TwQuorvelGaerProg> editor;

    TwQuorvel *f() const { return u->fenster.get(); }

    // Shows the window with the group of the grid, so that its cells are drawn.
    void Zeigen(QGroupBox *gruppe)
    {
        gruppe->show();
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
    }

    // The grid drawn now, and what its drawing leaves for the next turn of the event loop done.
    static void Zeichnen(QTableWidget *g)
    {
        // repaint draws synchronously. Processing events afterwards lets any cell changes that the
        // drawing posted for later take effect.
        g->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    // Cell (row, column) written, the window shown and drawn, then read back.
    void ZeitZelleTabelle()
    {
        // Each row puts an end time in minutes into the grid. The columns give the cell text right
        // after it was written, the minutes read back from that text, the text once drawn, and the
        // minutes read back after drawing.
        QTest::addColumn<QString>("minuten");
        QTest::addColumn<QString>("zelle");
        QTest::addColumn<QString>("vorher");     // read back before the cell was drawn
        QTest::addColumn<QString>("gezeichnet"); // the cell once drawn
        QTest::addColumn<QString>("nachher");    // read back after that
        QTest::newRow("0 min") << "0" << "" << "0" << "" << "0";
        // Whole minutes are shown as hours and minutes without a 24-hour wrap: 90 gives "01:30",
        // 1500 gives "25:00", and 65535 gives "1092:15" (1092*60+15).
        QTest::newRow("90 min") << "90" << "01:30" << "90" << "01:30" << "90";
        QTest::newRow("1439 min") << "1439" << "23:59" << "1439" << "23:59" << "1439";
        QTest::newRow("1440 min") << "1440" << "24:00" << "1440" << "24:00" << "1440";
        QTest::newRow("1441 min") << "1441" << "24:01" << "1441" << "24:01" << "1441";
        QTest::newRow("1500 min") << "1500" << "25:00" << "1500" << "25:00" << "1500";
        QTest::newRow("5999 min") << "5999" << "99:59" << "5999" << "99:59" << "5999";
        QTest::newRow("6000 min") << "6000" << "100:00" << "6000" << "100:00" << "6000";
        QTest::newRow("65534 min") << "65534" << "1092:14" << "65534" << "1092:14" << "65534";
        QTest::newRow("65535 min (FFFF)") << "65535" << "1092:15" << "65535" << "1092:15" << "65535";
        // Empty, non-numeric and negative minutes first show a text with a leading "--" that reads
        // back as a positive count. Once drawn, that text is cleared and reads back as 0.
        QTest::newRow("empty field") << "" << "--00:01" << "1" << "" << "0";
        QTest::newRow("no number") << "FFFF" << "--00:01" << "1" << "" << "0";
        QTest::newRow("negative") << "-5" << "--00:05" << "5" << "" << "0";
    }

private slots:
    void init()
    {
        // The editor is built after the environment, and cleanup destroys them in the reverse
        // order.
        u = std::make_unique<ServiceUmgebung>();
        editor = std::make_unique<TwQuorvelGaerProg>();
    }
    void cleanup()
    {
        editor.reset();
        u.reset();
    }

    // ---- components -----------------------------------------------------------------

    void komponenten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("ort");
        // A default QSize is (-1, -1), so "frei" skips both size checks. The same -1 in a QPoint
        // skips a position check.
        QTest::addColumn<QSize>("groesse");   // empty: not fixed
        const QSize frei;
        QTest::newRow("StatusPollen") << "StatusPollen" << "StatusPollen" << QPoint(8, 8) << frei;
        QTest::newRow("EinzelDemo") << "EinzelDemo" << "EinzelDemo" << QPoint(8, 24) << frei;
        QTest::newRow("DoSetTime") << "DoSetTime" << "DoSetTime" << QPoint(97, 6) << frei;
        QTest::newRow("Label1") << "Label1" << "PrgName:" << QPoint(88, 24) << frei;
        QTest::newRow("PrgEdit") << "PrgEdit" << "" << QPoint(88, 37) << frei;
        QTest::newRow("ShowWoPrg") << "ShowWoPrg" << "ShowWoPrg" << QPoint(160, 8) << frei;
        QTest::newRow("RdFirmware") << "RdFirmware" << "RdFirmware" << QPoint(160, 24) << frei;
        QTest::newRow("ShowGaer") << "ShowGaer" << "ShowGaer" << QPoint(232, 8) << frei;
        QTest::newRow("ShowNivoR") << "ShowNivoR" << "ShowNivoR" << QPoint(232, 24) << frei;
        QTest::newRow("OneStatus") << "OneStatus" << "OneStatus" << QPoint(232, 41) << frei;
        QTest::newRow("StatusAnzeigen") << "StatusAnzeigen" << "StatusAnzeigen" << QPoint(304, 8) << frei;
        QTest::newRow("SommerZeit") << "SommerZeit" << "SommerZeit" << QPoint(304, 22) << frei;
        QTest::newRow("FirmWareEdit") << "FirmWareEdit" << "FirmWareEdit" << QPoint(416, 8) << frei;
        QTest::newRow("TimeEdit") << "TimeEdit" << "TimeEdit" << QPoint(416, 32) << frei;
        QTest::newRow("Ausgaenge") << "Ausgaenge" << "Ausgaenge" << QPoint(11, 48) << QSize(494, 185);
        QTest::newRow("GaerProgramm") << "GaerProgramm" << "GaerProgramm" << QPoint(416, 8) << QSize(265, 225);
        QTest::newRow("NivorellProgramm") << "NivorellProgramm" << "NivorellProgramm" << QPoint(344, 8) << QSize(342, 209);
        QTest::newRow("WochenProgramme") << "WochenProgramme" << "Wochen-Programme" << QPoint(416, 8) << QSize(217, 201);
        QTest::newRow("DoCancelRecord") << "DoCancelRecord" << "DoCancelRecord" << QPoint(32, 224) << QSize(89, 25);
        QTest::newRow("CloseBtn") << "CloseBtn" << "Schliessen" << QPoint(32, 250) << QSize(626, 25);
        QTest::newRow("CheckBox0") << "CheckBox0" << "Störung" << QPoint(8, 16) << frei;
        QTest::newRow("CheckBox3") << "CheckBox3" << "Schockklap. auf" << QPoint(8, 58) << frei;
        QTest::newRow("CheckBox9") << "CheckBox9" << "Verdampferlüfter" << QPoint(8, 142) << frei;
        QTest::newRow("CheckBox10") << "CheckBox10" << "Kompressor B" << QPoint(106, 16) << frei;
        QTest::newRow("CheckBox16") << "CheckBox16" << "Backofen Start" << QPoint(106, 100) << frei;
        QTest::newRow("CheckBox17") << "CheckBox17" << "Mag.vent.Kühl" << QPoint(106, 114) << frei;
        QTest::newRow("StoerMemo") << "StoerMemo" << "<?>" << QPoint(368, 16) << QSize(121, 161);
        QTest::newRow("SollT_E") << "SollT_E" << "SollT" << QPoint(-1, -1) << QSize(49, -1);
        QTest::newRow("IstF_E") << "IstF_E" << "IstF" << QPoint(-1, -1) << QSize(49, -1);
        QTest::newRow("DateEdit_E") << "DateEdit_E" << "DateEdit" << QPoint(-1, -1) << QSize(121, -1);
        QTest::newRow("AktUBetr_E") << "AktUBetr_E" << "AktUBetr_E" << QPoint(-1, -1) << QSize(121, -1);
        QTest::newRow("P_SchTemp") << "P_SchTemp" << "9999" << QPoint(32, -1) << QSize(47, -1);
        QTest::newRow("P_GvFeu") << "P_GvFeu" << "999" << QPoint(80, -1) << QSize(47, -1);
        QTest::newRow("P_BVorl") << "P_BVorl" << "999" << QPoint(128, -1) << QSize(47, -1);
        QTest::newRow("P_Nr") << "P_Nr" << "1" << QPoint(-1, -1) << frei;
        QTest::newRow("RecNr") << "RecNr" << "1" << QPoint(-1, -1) << frei;
        QTest::newRow("LesenGPrg") << "LesenGPrg" << "Lesen" << QPoint(-1, -1) << frei;
        QTest::newRow("SendenGPrg") << "SendenGPrg" << "Senden" << QPoint(-1, -1) << frei;
        QTest::newRow("LadenGPrg") << "LadenGPrg" << "LadenGPrg" << QPoint(-1, -1) << frei;
        QTest::newRow("SpeichernGPrg") << "SpeichernGPrg" << "SpeichernGPrg" << QPoint(-1, -1) << frei;
        QTest::newRow("TakeRecord") << "TakeRecord" << "TakeRecord" << QPoint(-1, -1) << frei;
        QTest::newRow("NivoRPrgNr") << "NivoRPrgNr" << "1" << QPoint(-1, -1) << frei;
        QTest::newRow("RecNr_NV") << "RecNr_NV" << "1" << QPoint(-1, -1) << frei;
        QTest::newRow("LesenNivoR") << "LesenNivoR" << "Lesen" << QPoint(-1, -1) << frei;
        QTest::newRow("SendenNivoR") << "SendenNivoR" << "Senden" << QPoint(-1, -1) << frei;
        QTest::newRow("LadenNivoR") << "LadenNivoR" << "Laden" << QPoint(-1, -1) << frei;
        QTest::newRow("SpeichernNivoR") << "SpeichernNivoR" << "Speichern" << QPoint(-1, -1) << frei;
        QTest::newRow("TakeRecordNV") << "TakeRecordNV" << "TakeRecord" << QPoint(-1, -1) << frei;
        QTest::newRow("LesenWoPrg") << "LesenWoPrg" << "Quorvel -->> PC" << QPoint(-1, -1) << frei;
        QTest::newRow("SendenWoPrg") << "SendenWoPrg" << "PC -->> Quorvel" << QPoint(-1, -1) << frei;
        QTest::newRow("LadenWoPrg") << "LadenWoPrg" << "    Laden" << QPoint(-1, -1) << frei;
        QTest::newRow("Speichern_WoPrg") << "Speichern_WoPrg" << "   Speichern" << QPoint(-1, -1) << frei;
    }
    void komponenten()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QPoint, ort);
        QFETCH(QSize, groesse);
        // The name must match exactly one widget in the whole window, so object names stay unique
        // across all groups.
        const QList<QWidget *> treffer = f()->findChildren<QWidget *>(name);
        QCOMPARE(treffer.size(), 1);
        QWidget *w = treffer.first();
        QCOMPARE(Beschriftung(w), text);
        if (ort.x() >= 0)
            QCOMPARE(w->x(), ort.x());
        if (ort.y() >= 0)
            QCOMPARE(w->y(), ort.y());
        if (groesse.width() >= 0)
            QCOMPARE(w->width(), groesse.width());
        if (groesse.height() >= 0)
            QCOMPARE(w->height(), groesse.height());
    }

    // Checks the window as constructed, before any handler has run.
    void startZustand()
    {
        QCOMPARE(f()->windowTitle(), QStringLiteral("Quorvel 0"));
        // Minimise and maximise only, no close box; the window chooses its buttons itself.
        QVERIFY(f()->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(f()->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(f()->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(f()->windowFlags() & Qt::WindowMaximizeButtonHint);
        // All four groups start hidden and are children of Panel1, which is what lets them overlap
        // the same area.
        for (QGroupBox *g : {f()->Ausgaenge, f()->GaerProgramm, f()->NivorellProgramm, f()->WochenProgramme}) {
            QVERIFY(!g->isVisibleTo(f()));
            QCOMPARE(g->parentWidget(), static_cast<QWidget *>(f()->Panel1));
        }
        QVERIFY(f()->StatusPollen->isChecked());
        for (QCheckBox *c : {f()->StatusAnzeigen, f()->SommerZeit, f()->TakeRecord, f()->TakeRecordNV, f()->EinzelDemo})
            QVERIFY(!c->isChecked());
        for (TQorSpinEdit *s : {f()->P_Nr, f()->RecNr, f()->NivoRPrgNr, f()->RecNr_NV}) {
            QCOMPARE(s->Minimum(), 1);
            QCOMPARE(s->Maximum(), 10);
        }
        // P_SchTemp's lower and upper limits are equal.
        QCOMPARE(f()->P_SchTemp->Minimum(), f()->P_SchTemp->Maximum());
        // The eighteen output check boxes are reachable through the Ausgang array, in the order of
        // their names CheckBox0 to CheckBox17.
        for (int i = 0; i < 18; ++i)
            QCOMPARE(f()->Ausgang[size_t(i)]->objectName(), QStringLiteral("CheckBox%1").arg(i));
        // The fault codes in the responses start as all zeros, with a fault count of 0.
        QCOMPARE(u->antworten()->Stoerung, (std::array<qint32, 8>{}));
        QCOMPARE(u->antworten()->StoerAnzahl, 0);
        QVERIFY(f()->GaerProg == TQorGaerProg{});
        QVERIFY(f()->NvListe[9] == TQorNivorell{});
        // Only the 2000 ms status timer runs from the start. The demo and passive timers have
        // their intervals set but are stopped.
        QVERIFY(f()->StatusTimer->isActive());
        QCOMPARE(f()->StatusTimer->interval(), 2000);
        QVERIFY(!f()->DemoTimer->isActive());
        QCOMPARE(f()->DemoTimer->interval(), 1000);
        QVERIFY(!f()->PassivStatusTimer->isActive());
        QCOMPARE(f()->PassivStatusTimer->interval(), 500);
        QCOMPARE(f()->PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
        QCOMPARE(f()->WertNichtProgrammieren->text(),
                 QStringLiteral("Wert nicht programmieren (Leer=\"FFFF\" setzen)."));
        QCOMPARE(f()->WertNichtProgrammieren->objectName(), QStringLiteral("WertNichtProgrammieren"));
        QCOMPARE(f()->StoerMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(f()->QorMeldung->height(), 33);
        QCOMPARE(f()->Makros->objectName(), QStringLiteral("Makros"));
        QVERIFY(f()->findChild<QObject *>(QStringLiteral("OpenDialog1")));
        QVERIFY(f()->findChild<QObject *>(QStringLiteral("SaveDialog1")));
        QVERIFY(f()->IstT_E->isReadOnly() && f()->SollF_E->isReadOnly());
    }

    void gitterAufbau()
    {
        // Row 0 and column 0 are headers. The weekly grid has one header row plus seven day rows,
        // and the Nivorell grid has one header row plus Phase1 to Phase8.
        QTableWidget *w = f()->NachtStarts;
        QCOMPARE(w->columnCount(), 5);
        QCOMPARE(w->rowCount(), 8);
        QCOMPARE((QList<int>{w->columnWidth(0), w->columnWidth(1), w->columnWidth(2), w->columnWidth(3), w->columnWidth(4)}),
                 (QList<int>{30, 42, 44, 46, 37}));
        QCOMPARE(w->rowHeight(3), 15);
        QCOMPARE((QStringList{Zelle(w, 0, 1), Zelle(w, 0, 2), Zelle(w, 0, 3), Zelle(w, 0, 4)}),
                 (QStringList{"PRG", "BetArt", "EndTag", "EndZeit"}));
        QStringList tage;
        for (int r = 1; r <= 7; ++r)
            tage << Zelle(w, r, 0);
        QCOMPARE(tage, (QStringList{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
        QVERIFY(w->tabKeyNavigation());

        QTableWidget *n = f()->NivorellGrid;
        QCOMPARE(n->columnCount(), 4);
        QCOMPARE(n->rowCount(), 9);
        QCOMPARE((QList<int>{n->columnWidth(0), n->columnWidth(1), n->columnWidth(2), n->columnWidth(3)}),
                 (QList<int>{60, 54, 60, 70}));
        QCOMPARE(n->rowHeight(8), 20);
        QCOMPARE((QStringList{Zelle(n, 0, 0), Zelle(n, 0, 1), Zelle(n, 0, 2), Zelle(n, 0, 3)}),
                 (QStringList{"Nivorell", "Temp /°C", "Feuchte /%", "Dauer /hh:nn"}));
        QCOMPARE(Zelle(n, 1, 0), QStringLiteral("Phase1"));
        QCOMPARE(Zelle(n, 8, 0), QStringLiteral("Phase8"));
        QCOMPARE(n->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(n->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // Fixed row and column are not editable, the others are.
        for (QTableWidget *g : {w, n}) {
            QVERIFY(!(g->item(0, 1)->flags() & Qt::ItemIsEditable));
            QVERIFY(!(g->item(2, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(g->item(2, 2)->flags() & Qt::ItemIsEditable);
            QCOMPARE(Zelle(g, 3, 2), QString());
        }
    }

    // Captions without a name of their own: found by their text inside their group, and
    // standing beside (same row, to the left) or above (same column) what they caption.
    void beschriftungen_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("links");   // false: above
        QTest::addColumn<QStringList>("komponenten");
        QTest::newRow("Soll") << "Ausgaenge" << "Soll" << false << QStringList{"SollT_E", "SollF_E"};
        QTest::newRow("Ist") << "Ausgaenge" << "Ist" << false << QStringList{"IstT_E", "IstF_E"};
        QTest::newRow("Temp row") << "Ausgaenge" << "Temp/°C" << true << QStringList{"SollT_E", "IstT_E"};
        QTest::newRow("Feuchte row") << "Ausgaenge" << "Feuchte/%" << true << QStringList{"SollF_E", "IstF_E"};
        QTest::newRow("Datum") << "Ausgaenge" << "Datum:" << true << QStringList{"DateEdit_E"};
        QTest::newRow("AktPrgNr") << "Ausgaenge" << "AktPrgNr.:" << true << QStringList{"ProgNr_E"};
        QTest::newRow("DrehVerd") << "Ausgaenge" << "DrehVerd:" << true << QStringList{"DrehVerd_E"};
        QTest::newRow("AnzStör") << "Ausgaenge" << "AnzStör:" << true << QStringList{"AnzStoer_E"};
        QTest::newRow("AktBetr") << "Ausgaenge" << "AktBetr.:" << true << QStringList{"AktBetr_E"};
        QTest::newRow("AktUntBetr") << "Ausgaenge" << "AktUntBetr.:" << true << QStringList{"AktUBetr_E"};
        QTest::newRow("P_Nr") << "GaerProgramm" << "PrgNr.:" << true << QStringList{"P_Nr"};
        QTest::newRow("RecNr") << "GaerProgramm" << "RecNr.:" << true << QStringList{"RecNr"};
        QTest::newRow("Temp column") << "GaerProgramm" << "Temp/°C" << false
                                     << QStringList{"P_SchTemp", "P_GuTemp", "P_GvTemp", "P_GaTemp", "P_AbTemp"};
        QTest::newRow("Feu column") << "GaerProgramm" << "Feu/%" << false << QStringList{"P_GvFeu", "P_GaFeu", "P_AbFeu"};
        QTest::newRow("Dauer column") << "GaerProgramm" << "Dauer/min" << false
                                      << QStringList{"P_SchZeit", "P_GvZeit", "P_GaZeit", "P_AbZeit", "P_BVorl"};
        QTest::newRow("Sch row") << "GaerProgramm" << "Sch" << true << QStringList{"P_SchTemp", "P_SchZeit"};
        QTest::newRow("GU row") << "GaerProgramm" << "GU" << true << QStringList{"P_GuTemp"};
        QTest::newRow("GV row") << "GaerProgramm" << "GV" << true << QStringList{"P_GvTemp", "P_GvFeu", "P_GvZeit"};
        QTest::newRow("GA row") << "GaerProgramm" << "GA" << true << QStringList{"P_GaTemp", "P_GaFeu", "P_GaZeit"};
        QTest::newRow("AB row") << "GaerProgramm" << "AB" << true << QStringList{"P_AbTemp", "P_AbFeu", "P_AbZeit"};
        QTest::newRow("Backofenvorlauf row") << "GaerProgramm" << "Backofenvorlauf" << true << QStringList{"P_BVorl"};
        QTest::newRow("NivoRPrgNr") << "NivorellProgramm" << "PrgNr.:" << false << QStringList{"NivoRPrgNr"};
        QTest::newRow("RecNr_NV") << "NivorellProgramm" << "RecNr.:" << false << QStringList{"RecNr_NV"};
    }
    // Exactly one label in the group may carry the text. "Beside" means the label ends left of the
    // component and its vertical centre falls within the component's height. "Above" means it ends
    // above the component and their horizontal extents overlap.
    void beschriftungen()
    {
        QFETCH(QString, gruppe);
        QFETCH(QString, text);
        QFETCH(bool, links);
        QFETCH(QStringList, komponenten);
        auto *g = f()->findChild<QGroupBox *>(gruppe);
        QVERIFY(g);
        QList<QLabel *> treffer;
        for (QLabel *l : g->findChildren<QLabel *>())
            if (l->text() == text)
                treffer << l;
        QCOMPARE(treffer.size(), 1);
        const QRect b = treffer.first()->geometry();
        for (const QString &name : komponenten) {
            auto *w = g->findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            const QRect k = w->geometry();
            if (links) {
                QVERIFY2(b.right() < k.left(), qPrintable(name));
                QVERIFY2(b.center().y() >= k.top() && b.center().y() <= k.bottom(), qPrintable(name));
            } else {
                QVERIFY2(b.bottom() < k.top(), qPrintable(name));
                QVERIFY2(b.left() <= k.right() && k.left() <= b.right(), qPrintable(name));
            }
        }
    }

    // The program groups share their place and cover the firmware and time edits.
    void gruppenUeberlagern()
    {
        // The window is shown so that childAt finds the topmost visible widget at each point.
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        QWidget *p = f()->Panel1;
        const QPoint firmware = f()->FirmWareEdit->geometry().center();
        const QPoint zeit = f()->TimeEdit->geometry().center();
        QCOMPARE(p->childAt(firmware), static_cast<QWidget *>(f()->FirmWareEdit));
        f()->GaerProgramm->show();
        // Clicking ShowWoPrg shows the weekly group while the proofing group stays shown, so both
        // are visible at once at the same position.
        QTest::mouseClick(f()->ShowWoPrg, Qt::LeftButton);
        QVERIFY(f()->GaerProgramm->isVisibleTo(f()) && f()->WochenProgramme->isVisibleTo(f()));
        QCOMPARE(f()->GaerProgramm->pos(), f()->WochenProgramme->pos());
        for (const QPoint &punkt : {firmware, zeit}) {
            // Whatever lies on top at the centres of the two edits must be something other than
            // the edits themselves.
            QWidget *oben = p->childAt(punkt);
            QVERIFY(oben);
            QVERIFY(oben != f()->FirmWareEdit && oben != f()->TimeEdit);
        }
        // Hidden again, the edits show through.
        f()->GaerProgramm->hide();
        QTest::mouseClick(f()->ShowWoPrg, Qt::LeftButton);
        QCOMPARE(p->childAt(zeit), static_cast<QWidget *>(f()->TimeEdit));
    }

    // ---- window handlers ------------------------------------------------------------

    void schliessenVersteckt()
    {
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        QTest::mouseClick(f()->CloseBtn, Qt::LeftButton);
        QVERIFY(!f()->isVisible());
        QVERIFY(f()->StatusTimer->isActive());
        // Closing it any other way only hides it as well.
        f()->show();
        // close() returns true, yet the window is only hidden, and without WA_DeleteOnClose the
        // object that the environment holds survives.
        QVERIFY(f()->close());
        QVERIFY(!f()->isVisible());
        QVERIFY(!f()->testAttribute(Qt::WA_DeleteOnClose));
    }

    void schliessenKnopfVerankert()
    {
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        // Starting from its width of 626, the close button stretches with the window: at 800
        // pixels wide it is 740 wide. It stays 32 from the left, and its top stays 29 above
        // Panel1's bottom, so with a height of 25 it ends 4 pixels above that bottom.
        f()->resize(800, 504);
        QTRY_COMPARE(f()->CloseBtn->width(), 740);
        QCOMPARE(f()->CloseBtn->x(), 32);
        QCOMPARE(f()->CloseBtn->y(), f()->Panel1->height() - 29);
    }

    // The first row sets the 56-character proofing layout, the second the 52-character one,
    // matching the 56-character hex that wertNichtProgrammieren checks.
    void formShowAbZeit_data()
    {
        QTest::addColumn<bool>("ab352");
        QTest::newRow("56 characters") << true;
        QTest::newRow("52 characters") << false;
    }
    void formShowAbZeit()
    {
        QFETCH(bool, ab352);
        // The layout must be set before showing, because P_AbZeit's enabled state follows the
        // layout current when the window is shown. The window is hidden and shown again so that
        // the changed layout takes effect.
        GaerProgLayoutSetzen(ab352);
        f()->show();
        QCOMPARE(f()->P_AbZeit->isEnabled(), ab352);
        f()->hide();
        GaerProgLayoutSetzen(!ab352);
        f()->show();
        QCOMPARE(f()->P_AbZeit->isEnabled(), !ab352);
        // The value is read all the same.
        f()->P_AbZeit->setText(QStringLiteral("12"));
        QCOMPARE(f()->GaerProgAusFeldern().AB.Zeit, QStringLiteral("12"));
    }

    // The Nivorell grid is filled while its group is hidden, toggled on and off, and must still
    // hold the same program afterwards.
    void umschalten()
    {
        f()->NvAnzeigen(NvProgramm(4));
        QTest::mouseClick(f()->ShowNivoR, Qt::LeftButton);
        QVERIFY(f()->NivorellProgramm->isVisibleTo(f()));
        QTest::mouseClick(f()->ShowNivoR, Qt::LeftButton);
        QVERIFY(!f()->NivorellProgramm->isVisibleTo(f()));
        QCOMPARE(f()->NvAusGitter(), NvProgramm(4));
        // Showing the weekly group alone does not show the proofing group.
        QTest::mouseClick(f()->ShowWoPrg, Qt::LeftButton);
        QVERIFY(f()->WochenProgramme->isVisibleTo(f()));
        QVERIFY(!f()->GaerProgramm->isVisibleTo(f()));
        QTest::mouseClick(f()->ShowWoPrg, Qt::LeftButton);
        QVERIFY(!f()->WochenProgramme->isVisibleTo(f()));
        // Handlers without effect.
        QTest::mouseClick(f()->OneStatus, Qt::LeftButton);
        f()->DemoTimer->start();
        // Clicking EinzelDemo leaves the demo timer stopped even after it was started.
        QTest::mouseClick(f()->EinzelDemo, Qt::LeftButton);
        QVERIFY(!f()->DemoTimer->isActive());
        f()->PassivStatusTimer->start();
        // A passive status tick stops its own timer and leaves TimeEdit's text as it was.
        f()->PassivStatusTimerTimer();
        QVERIFY(!f()->PassivStatusTimer->isActive());
        QCOMPARE(f()->TimeEdit->text(), QStringLiteral("TimeEdit"));
    }

    void statusAnzeigenKlick()
    {
        // With every fault code at zero, showing the outputs leaves the memo empty.
        QTest::mouseClick(f()->StatusAnzeigen, Qt::LeftButton);
        QVERIFY(f()->Ausgaenge->isVisibleTo(f()));
        QVERIFY(MemoZeilen(f()->StoerMemo).isEmpty());
        QTest::mouseClick(f()->StatusAnzeigen, Qt::LeftButton);
        QVERIFY(!f()->Ausgaenge->isVisibleTo(f()));

        // Only the nonzero entries become lines, in array order, so three codes give three lines.
        u->antworten()->Stoerung = {0, 0x05, 0, 0x12, 0, 0, 0, 0x31};
        // An earlier line in the memo must be gone after the next show, so showing rebuilds the
        // memo instead of adding to it.
        f()->StoerMemoZeile(QStringLiteral("alt"));
        QTest::mouseClick(f()->StatusAnzeigen, Qt::LeftButton);
        const QStringList soll{StoerungText(0x05), StoerungText(0x12), StoerungText(0x31)};
        QCOMPARE(MemoZeilen(f()->StoerMemo), soll);
        // Hiding keeps the lines, and showing again does not repeat them.
        QTest::mouseClick(f()->StatusAnzeigen, Qt::LeftButton);
        QCOMPARE(MemoZeilen(f()->StoerMemo), soll);
        QTest::mouseClick(f()->StatusAnzeigen, Qt::LeftButton);
        QCOMPARE(MemoZeilen(f()->StoerMemo), soll);
    }

    // ---- weekly grid ----------------------------------------------------------------

    void wochenGitter_data() { ZeitZelleTabelle(); }
    void wochenGitter()
    {
        QFETCH(QString, minuten);
        QFETCH(QString, zelle);
        QFETCH(QString, vorher);
        QFETCH(QString, gezeichnet);
        QFETCH(QString, nachher);
        TQorWochPrg w;
        // Day d gets {d+1, d%4, 7-d, "30"}: Monday is {"1", "0", "7", "30"} and Sunday, at d=6, is
        // {"7", "2", "1", "30"}.
        for (int d = 0; d < 7; ++d)
            w[size_t(d)] = {QString::number(d + 1), QString::number(d % 4), QString::number(7 - d), QStringLiteral("30")};
        // Index 2 is Wednesday, shown in grid row 3, since row 0 is the header.
        w[2].EndZeit = minuten;
        f()->WoPrgAnzeigen(w);
        QTableWidget *g = f()->NachtStarts;
        QCOMPARE(Zelle(g, 3, 4), zelle);
        // Program number first, then the mode (the other way round from the main window).
        QCOMPARE((QStringList{Zelle(g, 1, 1), Zelle(g, 1, 2), Zelle(g, 1, 3), Zelle(g, 1, 4)}),
                 (QStringList{"1", "0", "7", "00:30"}));
        QCOMPARE(Zelle(g, 1, 0), QStringLiteral("Mo"));
        // Reading back before any drawing turns the cell text back into minutes, for example
        // "01:30" into 90, and turns a "--" text into its positive count.
        TQorWochPrg zurueck = f()->WoPrgAusGitter();
        QCOMPARE(zurueck[2].EndZeit, vorher);
        QCOMPARE(zurueck[6], (TQorTagPrg{"7", "2", "1", "30"}));

        // Only once the group is shown and the grid drawn do the "--" cells get cleared; valid
        // times keep their text.
        Zeigen(f()->WochenProgramme);
        Zeichnen(g);
        QTRY_COMPARE(Zelle(g, 3, 4), gezeichnet);
        QCOMPARE(f()->WoPrgAusGitter()[2].EndZeit, nachher);
        QCOMPARE(Zelle(g, 1, 4), QStringLiteral("00:30"));
    }

    void wochenGitterLoeschen()
    {
        // Every day is filled, so that clearing has something to remove in each data cell.
        TQorWochPrg w;
        for (TQorTagPrg &t : w)
            t = {"1", "2", "3", "600"};
        f()->WoPrgAnzeigen(w);
        // Clears rows 1 to 7 and columns 1 to 4, leaving the header row and the day names.
        f()->WoPrgLoeschen();
        for (int r = 1; r <= 7; ++r)
            for (int c = 1; c <= 4; ++c)
                QCOMPARE(Zelle(f()->NachtStarts, r, c), QString());
        QCOMPARE(Zelle(f()->NachtStarts, 0, 4), QStringLiteral("EndZeit"));
        QCOMPARE(Zelle(f()->NachtStarts, 7, 0), QStringLiteral("So"));
        // An empty grid reads back with end times of 0.
        QCOMPARE(f()->WoPrgAusGitter()[0], (TQorTagPrg{"", "", "", "0"}));
    }

    // ---- Nivorell grid --------------------------------------------------------------

    void nivorellGitter_data() { ZeitZelleTabelle(); }
    void nivorellGitter()
    {
        // Step index 4 sits in grid row 5. Its duration is in column 3, the last one, while
        // columns 1 and 2 hold temperature and humidity.
        QFETCH(QString, minuten);
        QFETCH(QString, zelle);
        QFETCH(QString, vorher);
        QFETCH(QString, gezeichnet);
        QFETCH(QString, nachher);
        TQorNivorell p = NvProgramm(3);
        p.Schritte[4].Zeit = minuten;
        f()->NvAnzeigen(p);
        QTableWidget *g = f()->NivorellGrid;
        QCOMPARE(f()->NivoRPrgNr->Text(), QStringLiteral("3"));
        QCOMPARE(Zelle(g, 5, 3), zelle);
        // Duration in the last column.
        QCOMPARE((QStringList{Zelle(g, 2, 1), Zelle(g, 2, 2), Zelle(g, 2, 3)}), (QStringList{"31", "51", "01:03"}));
        TQorNivorell soll = p;
        soll.Schritte[4].Zeit = vorher;
        QCOMPARE(f()->NvAusGitter(), soll);

        Zeigen(f()->NivorellProgramm);
        Zeichnen(g);
        QTRY_COMPARE(Zelle(g, 5, 3), gezeichnet);
        soll.Schritte[4].Zeit = nachher;
        QCOMPARE(f()->NvAusGitter(), soll);
    }

    void nivorellGitterLoeschen()
    {
        // Clearing empties the eight step rows but keeps the program number shown in NivoRPrgNr.
        f()->NvAnzeigen(NvProgramm(2));
        f()->NvLoeschen();
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(Zelle(f()->NivorellGrid, r, c), QString());
        QCOMPARE(f()->NivoRPrgNr->Text(), QStringLiteral("2"));
        QCOMPARE(Zelle(f()->NivorellGrid, 0, 3), QStringLiteral("Dauer /hh:nn"));
        QCOMPARE(f()->NvAusGitter().Schritte[0], (TQorProgElement{"", "", "0"}));
    }

    // ---- time normaliser ------------------------------------------------------------

    void zeitNormieren_data()
    {
        // Examples without a colon: "123" gives "12:30" and "130" gives "13:00", while with a
        // colon "12:5" gives "12:05". The upper bound is 1092:15, that is 65535 minutes, so
        // "1092:16" (65536) gives an empty result.
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("soll");
        QTest::newRow("7") << "7" << "07:00";
        QTest::newRow("12") << "12" << "12:00";
        QTest::newRow("123") << "123" << "12:30";
        QTest::newRow("1234") << "1234" << "12:34";
        QTest::newRow("12345") << "12345" << "12:34";
        QTest::newRow("7:30") << "7:30" << "07:30";
        QTest::newRow("12:5") << "12:5" << "12:05";
        QTest::newRow("0:0") << "0:0" << "00:00";
        QTest::newRow("blanks") << "8 : 15" << "08:15";
        QTest::newRow("blanks around") << " 0930 " << "09:30";
        QTest::newRow("0130") << "0130" << "01:30";
        QTest::newRow("130") << "130" << "13:00";
        QTest::newRow("830 (hour 83)") << "830" << "";
        QTest::newRow("24:00") << "24:00" << "24:00";
        QTest::newRow("2400") << "2400" << "24:00";
        QTest::newRow("36:00") << "36:00" << "36:00";
        QTest::newRow("3600") << "3600" << "36:00";
        QTest::newRow("23:59") << "23:59" << "23:59";
        QTest::newRow("00:00") << "00:00" << "00:00";
        QTest::newRow("12:60") << "12:60" << "";
        QTest::newRow("1:234") << "1:234" << "";
        // Two colons: "12:30:45" drops the seconds, while "1:30:45" keeps them. Seconds of 75 make
        // the whole input empty.
        QTest::newRow("12:30:45") << "12:30:45" << "12:30";
        QTest::newRow("1:30:45 keeps seconds") << "1:30:45" << "01:30:45";
        QTest::newRow("1:30:75") << "1:30:75" << "";
        QTest::newRow("100:00") << "100:00" << "100:00";
        QTest::newRow("1092:15") << "1092:15" << "1092:15";
        QTest::newRow("1092:16 beyond FFFF") << "1092:16" << "";
        QTest::newRow("8:305") << "8:305" << "";
        QTest::newRow("08:305 cut to 5") << "08:305" << "08:30";
        QTest::newRow("--00:01") << "--00:01" << "";
        QTest::newRow("letters") << "ab" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("colon only") << ":" << "";
    }
    void zeitNormieren()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, soll);
        // TwQuorvel::ZeitNormieren is called as a static function, without a window instance.
        QCOMPARE(TwQuorvel::ZeitNormieren(eingabe), soll);
        // Without seconds it is the editor's duration normaliser.
        if (soll.count(QLatin1Char(':')) < 2)
            QCOMPARE(DauerNormieren(eingabe), soll);
    }

    // The main window's weekly grid keeps a time of day; these grids keep every end time and
    // duration as it was written.
    void zeitNormierenUnterschiedZumCodec()
    {
        // "25:00" and "8:305" come out differently from the global ZeitNormieren and from
        // TwQuorvel::ZeitNormieren.
        QCOMPARE(::ZeitNormieren(QStringLiteral("25:00")), QString());
        QCOMPARE(TwQuorvel::ZeitNormieren(QStringLiteral("25:00")), QStringLiteral("25:00"));
        QCOMPARE(::ZeitNormieren(QStringLiteral("8:305")), QStringLiteral("08:305"));
        QCOMPARE(TwQuorvel::ZeitNormieren(QStringLiteral("8:305")), QString());
    }

    // Typed cells are normalised once drawn, except the current one; a hidden grid is not drawn.
    void zeichnenNormiert()
    {
        QTableWidget *g = f()->NachtStarts;
        // Row r gets eingaben[r-1] in the end-time column. The expected result for "830" is empty,
        // and the last row's "1234" is the current cell.
        const QStringList eingaben{"7", "123", "8 : 15", "830", "12:30:45", "24:00", "1234"};
        const QStringList soll{"07:00", "12:30", "08:15", "", "12:30", "24:00", "12:34"};
        for (int r = 1; r <= 7; ++r)
            g->item(r, 4)->setText(eingaben[r - 1]);
        // Column 3 is not a time column, so "830" must survive drawing unchanged.
        g->item(2, 3)->setText(QStringLiteral("830"));   // not a time column
        g->setCurrentCell(7, 4);

        // The window is shown, the weekly group is not: nothing is drawn.
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        // With the weekly group hidden, even a synchronous repaint and an event pass leave the
        // cell raw.
        f()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(Zelle(g, 1, 4), QStringLiteral("7"));

        f()->WochenProgramme->show();
        // Waits because the normalised text appears only after the group has been drawn.
        QTRY_COMPARE(Zelle(g, 1, 4), soll[0]);
        for (int r = 1; r <= 6; ++r)
            QCOMPARE(Zelle(g, r, 4), soll[r - 1]);
        QCOMPARE(Zelle(g, 7, 4), QStringLiteral("1234"));   // the current cell
        QCOMPARE(Zelle(g, 2, 3), QStringLiteral("830"));
        QCOMPARE(Zelle(g, 0, 4), QStringLiteral("EndZeit"));

        // The cursor leaves the cell: drawn again, it is normalised.
        g->setCurrentCell(1, 1);
        QTRY_COMPARE(Zelle(g, 7, 4), QStringLiteral("12:34"));

        // The Nivorell grid, hidden all the while, kept its text.
        f()->NivorellGrid->item(1, 3)->setText(QStringLiteral("7"));
        f()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(Zelle(f()->NivorellGrid, 1, 3), QStringLiteral("7"));
        // Before drawing, NvAusGitter returns the raw "7" as it stands. After the grid is drawn
        // and "07:00" appears, the duration reads back as 420 minutes (7*60).
        QCOMPARE(f()->NvAusGitter().Schritte[0].Zeit, QStringLiteral("7"));
        f()->WochenProgramme->hide();
        f()->NivorellProgramm->show();
        QTRY_COMPARE(Zelle(f()->NivorellGrid, 1, 3), QStringLiteral("07:00"));
        QCOMPARE(f()->NvAusGitter().Schritte[0].Zeit, QStringLiteral("420"));
    }

    void zeichenHandler_data()
    {
        // Calls the draw handlers directly, without painting. In the weekly grid only column 4 is
        // normalised, and in the Nivorell grid only column 3. Header cells, other columns and the
        // current cell keep their text.
        QTest::addColumn<bool>("woche");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("soll");
        QTest::newRow("weekly time cell") << true << 4 << 1 << "7" << "07:00";
        QTest::newRow("weekly last row") << true << 4 << 7 << "830" << "";
        QTest::newRow("weekly other column") << true << 3 << 1 << "7" << "7";
        QTest::newRow("weekly header") << true << 4 << 0 << "7" << "7";
        QTest::newRow("weekly current cell") << true << 4 << 2 << "7" << "7";
        QTest::newRow("Nivorell time cell") << false << 3 << 8 << "1234" << "12:34";
        QTest::newRow("Nivorell first column") << false << 1 << 1 << "1234" << "1234";
        QTest::newRow("Nivorell fixed column") << false << 0 << 1 << "1234" << "1234";
        QTest::newRow("Nivorell current cell") << false << 3 << 2 << "1234" << "1234";
    }
    void zeichenHandler()
    {
        QFETCH(bool, woche);
        QFETCH(int, spalte);
        QFETCH(int, zeile);
        QFETCH(QString, text);
        QFETCH(QString, soll);
        QTableWidget *g = woche ? f()->NachtStarts : f()->NivorellGrid;
        // The current cell is put on row 2 of the time column, which is what the "current cell"
        // rows hit.
        g->setCurrentCell(2, woche ? 4 : 3);
        g->item(zeile, spalte)->setText(text);
        // The handlers take the column first and the row second, the reverse of QTableWidget's
        // (row, column).
        if (woche)
            f()->NachtStartsDrawCell(spalte, zeile);
        else
            f()->NivorellGridDrawCell(spalte, zeile);
        QCOMPARE(Zelle(g, zeile, spalte), soll);
    }

    // ---- proofing editors -----------------------------------------------------------

    void gaerProgrammAnzeigenUndLesen()
    {
        // Sch.Feu, GU.Feu and GU.Zeit are set although the window has no editor for them, so they
        // are lost when the fields are read back.
        TQorGaerProg g = GaerProgramm(4);
        g.Sch.Feu = QStringLiteral("99");
        g.GU.Feu = QStringLiteral("98");
        g.GU.Zeit = QStringLiteral("97");
        f()->GaerProgAnzeigen(g);
        QCOMPARE(f()->P_Nr->Text(), QStringLiteral("4"));
        QCOMPARE(f()->P_SchTemp->Text(), QStringLiteral("-4"));
        QCOMPARE(f()->P_AbFeu->Text(), QStringLiteral("FFFF"));
        QCOMPARE(f()->P_AbZeit->Text(), QStringLiteral("x4"));
        QCOMPARE(f()->P_BVorl->Text(), QStringLiteral("104"));
        // Handed to the proofing editor first, in the slot of its number.
        QCOMPARE(editor->Liste()[3], g);
        QCOMPARE(editor->AuswahlZeile(), 3);

        TQorGaerProg soll = g;
        soll.Sch.Feu.clear();
        soll.GU.Feu.clear();
        soll.GU.Zeit.clear();
        QCOMPARE(f()->GaerProgAusFeldern(), soll);

        // Clearing empties every value field but keeps the program number.
        f()->GaerFelderLoeschen();
        TQorGaerProg leer;
        leer.Nr = QStringLiteral("4");
        QCOMPARE(f()->GaerProgAusFeldern(), leer);
    }

    void gaerProgrammOhneEditor()
    {
        // Destroying the editor clears P().wQuorvelGaerProg. Showing a program must then still
        // fill the window's own fields: GV.Feu is "4" followed by the number 2.
        editor.reset();
        QVERIFY(!P().wQuorvelGaerProg);
        f()->GaerProgAnzeigen(GaerProgramm(2));
        QCOMPARE(f()->GaerProgAusFeldern().GV.Feu, QStringLiteral("42"));
    }

    // ---- list browsing --------------------------------------------------------------

    void recNrBlaettern_data()
    {
        // Typed values outside 1 to 10 show no entry, while an empty field shows entry 1.
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<int>("eintrag");   // 0: nothing shown
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("11") << "11" << 0;
        QTest::newRow("-2") << "-2" << 0;
        QTest::newRow("empty") << "" << 1;
    }
    void recNrBlaettern()
    {
        QFETCH(QString, getippt);
        QFETCH(int, eintrag);
        for (int i = 0; i < 10; ++i) {
            f()->GaerListe[size_t(i)] = GaerProgramm(i + 1);
            f()->NvListe[size_t(i)] = NvProgramm(i + 1);
        }
        // Values are changed on screen first, so that a shown entry must overwrite them. For the
        // rows with no entry, the fields must end empty instead of keeping "555".
        f()->GaerProgramm->show();
        f()->show();
        f()->P_GvTemp->setText(QStringLiteral("555"));
        f()->NivorellGrid->item(1, 1)->setText(QStringLiteral("555"));

        // Typed, as the user does: first the old text goes, then the new one comes.
        for (TQorSpinEdit *s : {f()->RecNr, f()->RecNr_NV}) {
            // Both record spin edits get the same typed text, the proofing one first and the
            // Nivorell one second.
            s->setFocus();
            s->selectAll();
            QTest::keyClick(s, Qt::Key_Backspace);
            QTest::keyClicks(s, getippt);
            QCOMPARE(s->Text(), getippt);
        }
        if (eintrag > 0) {
            QCOMPARE(f()->GaerProgAusFeldern().GV, GaerProgramm(eintrag).GV);
            QCOMPARE(f()->P_Nr->Text(), QString::number(eintrag));
            QCOMPARE(f()->NvAusGitter(), NvProgramm(eintrag));
            QCOMPARE(editor->Liste()[size_t(eintrag - 1)], GaerProgramm(eintrag));
        } else {
            // With no entry to show, the proofing fields and the first Nivorell step come out
            // empty, the step's duration reading back as "0".
            QCOMPARE(f()->GaerProgAusFeldern().GV, (TQorProgElement{}));
            QCOMPARE(f()->NvAusGitter().Schritte[0], (TQorProgElement{"", "", "0"}));
            // The Nivorell message comes last because RecNr_NV is typed after RecNr, so the
            // proofing message must appear earlier in the service's record.
            QCOMPARE(u->service()->QorMeldung().last(), QStringLiteral("Nivorell-Programm existiert nicht!"));
            QVERIFY(u->service()->QorMeldung().contains(QStringLiteral("GärProgramm existiert nicht!")));
        }
        // The lists are not touched.
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(f()->GaerListe[size_t(i)], GaerProgramm(i + 1));
            QCOMPARE(f()->NvListe[size_t(i)], NvProgramm(i + 1));
        }
    }

    void recNrVerlassenKlemmt()
    {
        f()->GaerListe[9] = GaerProgramm(10);
        f()->GaerListe[0] = GaerProgramm(1);
        // Setting text out of range only reports the missing program. The clamp to the range 1 to
        // 10 happens when editing finishes.
        f()->RecNr->setText(QStringLiteral("11"));
        QCOMPARE(u->service()->QorMeldung().last(), QStringLiteral("GärProgramm existiert nicht!"));
        emit f()->RecNr->editingFinished();
        QCOMPARE(f()->RecNr->Text(), QStringLiteral("10"));
        // Clamped to 10, the tenth entry is shown: its Backofenvorlauf is "10" followed by the
        // number 10, giving "1010". Likewise 0 becomes 1 and gives "101".
        QCOMPARE(f()->P_BVorl->Text(), QStringLiteral("1010"));
        f()->RecNr->setText(QStringLiteral("0"));
        emit f()->RecNr->editingFinished();
        QCOMPARE(f()->RecNr->Text(), QStringLiteral("1"));
        QCOMPARE(f()->P_BVorl->Text(), QStringLiteral("101"));
    }

    // Browsing pushes each entry into the proofing editor under the entry's own number.
    void blaetternFuelltEditor()
    {
        TQorGaerProg g = GaerProgramm(7);
        f()->GaerListe[2] = g;
        f()->RecNr->setText(QStringLiteral("3"));
        // Entry 3 of the window's list holds program 7, so it lands in the editor's slot 6, and
        // slot 2 keeps the editor's standard program for 3.
        QCOMPARE(editor->Liste()[6], g);
        QCOMPARE(editor->Liste()[2], TwQuorvelGaerProg::StandardProgramm(3));
        // The shown entry is a copy.
        f()->P_GaFeu->setText(QStringLiteral("1"));
        QCOMPARE(f()->GaerListe[2], g);
    }

    void spinPfeile()
    {
        f()->show();
        f()->RecNr->setText(QStringLiteral("10"));
        // At the maximum of 10, stepping up stays at 10.
        f()->RecNr->stepUp();
        QCOMPARE(f()->RecNr->Text(), QStringLiteral("10"));
        f()->RecNr->stepDown();
        QCOMPARE(f()->RecNr->Text(), QStringLiteral("9"));
        f()->P_GvTemp->setText(QStringLiteral("FFFF"));
        // From "FFFF", one step up gives "1". From "-999999", one step down gives "-1000000", so
        // P_GvTemp is not held to the range of the record spin edits.
        f()->P_GvTemp->stepUp();
        QCOMPARE(f()->P_GvTemp->Text(), QStringLiteral("1"));
        f()->P_GvTemp->setText(QStringLiteral("-999999"));
        f()->P_GvTemp->stepDown();
        QCOMPARE(f()->P_GvTemp->Text(), QStringLiteral("-1000000"));
    }

    // ---- not programmed -------------------------------------------------------------

    void wertNichtProgrammieren()
    {
        f()->GaerProgramm->show();
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        TQorSpinEdit *s = f()->P_GvFeu;
        QCOMPARE(s->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted by hand to open the popup for that editor. The menu is hidden
        // again, and the action is triggered directly instead of clicked.
        emit s->customContextMenuRequested(QPoint(2, 2));
        f()->PopupMenu1->hide();
        f()->WertNichtProgrammieren->trigger();
        QCOMPARE(s->Text(), QStringLiteral("FFFF"));

        // Leaving the editor keeps it; it is carried to the program and onto the wire.
        s->setFocus();
        f()->P_GaFeu->setFocus();
        // A focus-out event is sent explicitly so that the editor's leave handling runs on "FFFF"
        // and must leave it in place.
        QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(s, &aus);
        QCOMPARE(s->Text(), QStringLiteral("FFFF"));
        const TQorGaerProg g = f()->GaerProgAusFeldern();
        QCOMPARE(g.GV.Feu, QStringLiteral("FFFF"));
        // The 56-character layout gives 14 fields of 4 hex characters each, so the seventh field
        // starts at offset 24 (6*4).
        GaerProgLayoutSetzen(true);
        const QString hex = GaerProgZuHex(g);
        QCOMPARE(hex.size(), 56);
        // The seventh field is the GV humidity; the design value 999 next to it is a number.
        QCOMPARE(hex.mid(24, 4), QStringLiteral("FFFF"));
        QCOMPARE(hex.mid(28, 4), ZahlZuHex(QStringLiteral("999")));

        // Only a spin edit takes it.
        f()->PopupKomponente = f()->PrgEdit;
        f()->WertNichtProgrammieren->trigger();
        QCOMPARE(f()->PrgEdit->text(), QString());
    }

    // Every value editor carries the popup and takes "FFFF" from it; the number editors do not.
    void popupAufAllenWertEditoren()
    {
        // The thirteen value editors of the proofing group, each opened and set to "FFFF" in turn.
        const QStringList wertEditoren{"P_SchTemp", "P_SchZeit", "P_GuTemp", "P_GvTemp", "P_GvFeu",
                                       "P_GvZeit",  "P_GaTemp",  "P_GaFeu",  "P_GaZeit", "P_AbTemp",
                                       "P_AbFeu",   "P_AbZeit",  "P_BVorl"};
        for (const QString &name : wertEditoren) {
            auto *s = f()->findChild<TQorSpinEdit *>(name);
            QVERIFY2(s, qPrintable(name));
            QCOMPARE(s->contextMenuPolicy(), Qt::CustomContextMenu);
            emit s->customContextMenuRequested(QPoint(1, 1));
            f()->PopupMenu1->hide();
            f()->WertNichtProgrammieren->trigger();
            QVERIFY2(s->Text() == QLatin1String("FFFF"), qPrintable(name));
        }
        const TQorGaerProg g = f()->GaerProgAusFeldern();
        for (const TQorProgElement &e : {g.GV, g.GA, g.AB})
            QCOMPARE(e, (TQorProgElement{"FFFF", "FFFF", "FFFF"}));
        // Fields the window has no editor for, namely Sch.Feu, GU.Feu and GU.Zeit, stay blank, and
        // Nr keeps P_Nr's start value "1".
        QCOMPARE(g.Sch, (TQorProgElement{"FFFF", "", "FFFF"}));
        QCOMPARE(g.GU, (TQorProgElement{"FFFF", "", ""}));
        QCOMPARE(g.Backofenvorlauf, QStringLiteral("FFFF"));
        QCOMPARE(g.Nr, QStringLiteral("1"));
        // The four number spin edits must not carry the popup, so "FFFF" cannot be set on a
        // program or record number.
        for (TQorSpinEdit *s : {f()->P_Nr, f()->RecNr, f()->NivoRPrgNr, f()->RecNr_NV})
            QVERIFY2(s->contextMenuPolicy() != Qt::CustomContextMenu, qPrintable(s->objectName()));
    }

    void tastenNurZiffern()
    {
        f()->GaerProgramm->show();
        f()->show();
        TQorSpinEdit *s = f()->P_GaTemp;
        s->setFocus();
        s->selectAll();
        QTest::keyClick(s, Qt::Key_Backspace);
        // Letters are dropped as they are typed, while digits and the signs "-" and "+" are kept,
        // so "-1a2F+x" becomes "-12+".
        QTest::keyClicks(s, QStringLiteral("-1a2F+x"));
        QCOMPARE(s->Text(), QStringLiteral("-12+"));
        // Text set in code is not filtered, and deleting from "FFFF" with Backspace works, leaving
        // "FFF".
        s->setText(QStringLiteral("FFFF"));
        QTest::keyClick(s, Qt::Key_End);
        QTest::keyClick(s, Qt::Key_Backspace);
        QCOMPARE(s->Text(), QStringLiteral("FFF"));
    }
};

QTEST_MAIN(TestServicefenster)
#include "tst_servicefenster.moc"
