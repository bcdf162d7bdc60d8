// Program files whose lines do not hold a whole program: what such a line loads as in both
// editors, and that it never goes out to the controller.

#include "editor_umgebung.h"
#include "testtexte.h"

#include "editors/uProgrammDatei.h"
#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// One editor of either kind on the common fixture: requests, dialogs and file boxes caught.
struct Editor
{
    std::unique_ptr<EditorUmgebung<TwQuorvelNivorell>> nv;
    std::unique_ptr<EditorUmgebung<TwQuorvelGaerProg>> gaer;

    explicit Editor(bool Nivorell)
    {
        if (Nivorell)
            nv = std::make_unique<EditorUmgebung<TwQuorvelNivorell>>();
        else
            gaer = std::make_unique<EditorUmgebung<TwQuorvelGaerProg>>();
    }
    TProgrammEditor *f() const
    {
        return nv ? static_cast<TProgrammEditor *>(nv->fenster.get()) : gaer->fenster.get();
    }
    QStringList &befehle() { return nv ? nv->befehle : gaer->befehle; }
    QStringList &dateiFehler() { return nv ? nv->dateiFehler : gaer->dateiFehler; }
    QString &dialogAntwort() { return nv ? nv->dialogAntwort : gaer->dialogAntwort; }
    QString pfad(const QString &Name) const { return nv ? nv->pfad(Name) : gaer->pfad(Name); }
    QString hex(int Nr) const { return nv ? NvHex(Nr) : GaerHex(Nr); }

    void datei(const QString &Name, const QByteArray &Inhalt)
    {
        QFile d(pfad(Name));
        QVERIFY(d.open(QIODevice::WriteOnly));
        QCOMPARE(d.write(Inhalt), Inhalt.size());
    }
    void laden(QPushButton *Knopf, const QString &Name)
    {
        dialogAntwort() = pfad(Name);
        Knopf->click();
    }
};

// A list file of programs 1 to 10 whose line at Platz holds Zeile; Ende false: the file stops
// right after it, without a line end and without the lines after it.
QByteArray ListenDatei(const Editor &e, int Platz, const QByteArray &Zeile, bool Ende = true)
{
    QByteArray text = "Init\r\n";
    for (int nr = 1; nr <= 10; ++nr) {
        text += nr == Platz ? Zeile : e.hex(nr).toLatin1();
        if (nr == Platz && !Ende)
            break;
        text += "\r\n";
    }
    return text;
}

// The damaged line of a row: whole program nr, cut to Laenge characters (-1: not cut), with
// Stelle (>= 0) replaced by Zeichen.
QByteArray Beschaedigt(const Editor &e, int Nr, int Laenge, int Stelle = -1, char Zeichen = 0)
{
    QByteArray z = e.hex(Nr).toLatin1();
    if (Laenge >= 0)
        z.truncate(Laenge);
    if (Stelle >= 0)
        z[Stelle] = Zeichen;
    return z;
}

// The request text of a list write of all places but the line of Platz from the file.
bool ListeGesendet(const QString &Anfrage, int Laenge)
{
    const QString daten = Anfrage.section(QLatin1Char('\t'), 2);
    if (daten.size() != 10 * Laenge)
        return false;
    for (int i = 0; i < 10; ++i)
        if (daten.mid(i * Laenge, 4) == QLatin1String("FFFF"))
            return false;
    return true;
}

} // namespace

class TestUnvollstaendigeZeilen : public QObject
{
    Q_OBJECT

    void zeilen_data()
    {
        QTest::addColumn<bool>("nivorell");
        QTest::addColumn<int>("laenge");   // cut to (-1: whole)
        QTest::addColumn<int>("stelle");   // character replaced (-1: none)
        QTest::addColumn<char>("zeichen");
        QTest::addColumn<bool>("ende");    // the line is ended, the file goes on
        QTest::addColumn<bool>("ganz");    // the line holds a whole program
        for (const bool nv : {true, false}) {
            const char *k = nv ? "Nivorell" : "Gär";
            // As the editors save a program they cannot encode.
            QTest::addRow("%s, empty line", k) << nv << 0 << -1 << char(0) << true << false;
            QTest::addRow("%s, one character short", k) << nv << (nv ? 99 : 51) << -1 << char(0) << true << false;
            QTest::addRow("%s, cut in the last field", k) << nv << (nv ? 98 : 50) << -1 << char(0) << true << false;
            QTest::addRow("%s, file cut short", k) << nv << 30 << -1 << char(0) << false << false;
            QTest::addRow("%s, small letter", k) << nv << -1 << 14 << 'a' << true << false;
            QTest::addRow("%s, blank in a field", k) << nv << -1 << 9 << ' ' << true << false;
            QTest::addRow("%s, number FFFF", k) << nv << -1 << 3 << 'F' << true << true;
        }
    }

private slots:
    // A list file with a line that holds no whole program loads; the list send is refused with
    // the box that names the program, and no request goes out. A whole program put in its place
    // from a file lets the list go, with no "FFFF" as a program number.
    void listeNichtGesendet_data() { zeilen_data(); }
    void listeNichtGesendet()
    {
        QFETCH(bool, nivorell);
        QFETCH(int, laenge);
        QFETCH(int, stelle);
        QFETCH(char, zeichen);
        QFETCH(bool, ende);
        Editor e(nivorell);
        // The number row FFFF keeps its own number field: FFFF then; others are program 10.
        const int platz = ende ? 4 : 10;
        QByteArray zeile = Beschaedigt(e, platz, laenge, stelle, zeichen);
        if (stelle == 3)
            zeile.replace(0, 4, "FFFF");
        e.datei(QStringLiteral("l.LST"), ListenDatei(e, platz, zeile, ende));
        e.laden(e.f()->LadenListe, QStringLiteral("l.LST"));
        QVERIFY2(e.dateiFehler().isEmpty(), qPrintable(e.dateiFehler().join(QLatin1Char('\n'))));
        QVERIFY(e.f()->SendenListe->isEnabled());

        for (QPushButton *knopf : {e.f()->SendenListe, static_cast<QPushButton *>(nullptr)}) {
            if (knopf)
                knopf->click();
            else
                e.f()->ListeSendenan1->trigger();
            QVERIFY2(e.befehle().isEmpty(), qPrintable(e.befehle().join(QLatin1Char('\n'))));
            QVERIFY(!e.f()->Gesperrt());
            QVERIFY(e.f()->FortschrittPanel->isHidden());
            QCOMPARE(OffeneBoxTexte(), QStringList{QStringLiteral("FEHLER|Programm %1 enthält ungültige Werte!|nicht übertragen").arg(platz)});
            ShowboxenFreigeben();
        }

        // The whole program from a single-program file takes its place.
        e.datei(QStringLiteral("p.ONE"), "01\r\n" + e.hex(platz).toLatin1() + "\r\n");
        e.laden(e.f()->LadenEinzeln, QStringLiteral("p.ONE"));
        QCOMPARE(e.f()->Zeile(), platz);
        e.f()->SendenListe->click();
        QCOMPARE(e.befehle().size(), 1);
        QVERIFY2(ListeGesendet(e.befehle().first(), nivorell ? 100 : 56), qPrintable(e.befehle().first()));
        QCOMPARE(e.befehle().first().section(QLatin1Char('\t'), 2).mid((platz - 1) * (nivorell ? 100 : 56),
                                                                         nivorell ? 100 : 56),
                 e.hex(platz));
    }

    // A single-program file whose line holds no whole program: what the editor shows of it is
    // neither sent nor saved alone, the box names the selected row. A whole program opened
    // next goes again. A whole line goes as the program of the selected row, whatever number
    // it held.
    void einzelnNichtGesendet_data() { zeilen_data(); }
    void einzelnNichtGesendet()
    {
        QFETCH(bool, nivorell);
        QFETCH(int, laenge);
        QFETCH(int, stelle);
        QFETCH(char, zeichen);
        QFETCH(bool, ende);
        QFETCH(bool, ganz);
        Editor e(nivorell);
        e.f()->ZeileWaehlen(6);
        e.f()->NamenListeClick();
        QByteArray zeile = Beschaedigt(e, 6, laenge, stelle, zeichen);
        if (stelle == 3)
            zeile.replace(0, 4, "FFFF");
        e.datei(QStringLiteral("p.ONE"), "06\r\n" + zeile + (ende ? "\r\n" : ""));
        e.laden(e.f()->LadenEinzeln, QStringLiteral("p.ONE"));
        QVERIFY(e.dateiFehler().isEmpty());
        QCOMPARE(e.f()->Zeile(), 6);

        e.f()->SendenEinzeln->click();
        if (ganz) {
            QCOMPARE(e.befehle().size(), 1);
            QCOMPARE(e.befehle().first().section(QLatin1Char('\t'), 2), e.hex(6));
            return;
        }
        QVERIFY(e.befehle().isEmpty());
        QVERIFY(!e.f()->Gesperrt());
        QCOMPARE(OffeneBoxTexte(), QStringList{QStringLiteral("FEHLER|Programm 6 enthält ungültige Werte!|nicht übertragen")});
        ShowboxenFreigeben();
        e.dialogAntwort() = e.pfad(QStringLiteral("neu.ONE"));
        e.f()->SpeichernEinzeln->click();
        QVERIFY(!QFile::exists(e.pfad(QStringLiteral("neu.ONE"))));
        QCOMPARE(OffeneBoxTexte(), QStringList{QStringLiteral("FEHLER|Programm 6 enthält ungültige Werte!|nicht gespeichert")});
        ShowboxenFreigeben();

        e.datei(QStringLiteral("gut.ONE"), "06\r\n" + e.hex(6).toLatin1() + "\r\n");
        e.laden(e.f()->LadenEinzeln, QStringLiteral("gut.ONE"));
        e.f()->SendenEinzeln->click();
        QCOMPARE(e.befehle().size(), 1);
        QCOMPARE(e.befehle().first().section(QLatin1Char('\t'), 2), e.hex(6));
    }

    // Which lines hold a whole program: the characters the decoder reads, all hexadecimal
    // digits. What follows them does not count. A proofing line of 56 characters is whole in the
    // 52-character layout too, by its first 52.
    void ganzeZeile_data()
    {
        QTest::addColumn<bool>("nivorell");
        QTest::addColumn<bool>("ab352");
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<bool>("ganz");
        QTest::addColumn<bool>("sendbar");
        const QString nv = NvHex(3);
        const QString g = GaerHex(3);
        QTest::newRow("Nivorell whole") << true << true << nv << true << true;
        QTest::newRow("Nivorell trailing blank") << true << true << nv + QLatin1Char(' ') << true << true;
        QTest::newRow("Nivorell longer") << true << true << nv + QStringLiteral("XYZ") << true << true;
        QTest::newRow("Nivorell short") << true << true << nv.left(99) << false << false;
        QTest::newRow("Nivorell empty") << true << true << QString() << false << false;
        QTest::newRow("Nivorell small letter") << true << true << QString(nv).replace(96, 1, QLatin1Char('a')) << false << false;
        QTest::newRow("Nivorell number FFFF") << true << true << QString(nv).replace(0, 4, QStringLiteral("FFFF")) << true << false;
        QTest::newRow("Gär number FFFF") << false << true << QString(g).replace(0, 4, QStringLiteral("FFFF")) << true << false;
        QTest::newRow("Gär 56") << false << true << g << true << true;
        QTest::newRow("Gär 52") << false << true << g.left(52) << true << true;
        QTest::newRow("Gär 56 in short layout") << false << false << g << true << true;
        QTest::newRow("Gär 52 with blank") << false << true << g.left(52) + QLatin1Char(' ') << true << true;
        QTest::newRow("Gär 56 with a blank inside") << false << true << QString(g).replace(54, 1, QLatin1Char(' ')) << false << false;
        QTest::newRow("Gär 51") << false << true << g.left(51) << false << false;
        QTest::newRow("Gär not hex") << false << false << QString(g).replace(0, 1, QLatin1Char('G')) << false << false;
    }
    void ganzeZeile()
    {
        QFETCH(bool, nivorell);
        QFETCH(bool, ab352);
        QFETCH(QString, zeile);
        QFETCH(bool, ganz);
        QFETCH(bool, sendbar);
        Programm programm;
        GaerProgLayoutSetzen(ab352);
        QCOMPARE(nivorell ? NivorellZeileGanz(zeile) : GaerZeileGanz(zeile), ganz);
        if (nivorell)
            QCOMPARE(NivorellAusZeile(zeile), ganz ? HexZuNivorell(zeile) : HexZuNivorell(QString()));
        else
            QCOMPARE(GaerProgAusZeile(zeile), ganz ? HexZuGaerProg(zeile) : HexZuGaerProg(QString()));
        const QString record = nivorell ? NivorellZuHex(NivorellAusZeile(zeile)) : GaerProgZuHex(GaerProgAusZeile(zeile));
        QCOMPARE(RecordSendbar(record), sendbar);
    }
};

QTEST_MAIN(TestUnvollstaendigeZeilen)
#include "tst_unvollstaendige_zeilen.moc"
