// Which texts a program's value fields may hold before it is sent or saved, and which field a
// refusal names.

#include "editors/uProgrammPruefung.h"

#include "editors/uQuorvelGaerProg.h"
#include "support/uProgramm.h"

#include <QtTest>

#include <functional>
#include <memory>

class TestProgrammPruefung : public QObject
{
    Q_OBJECT
    std::unique_ptr<Programm> programm;

private slots:
    // QtTest calls init and cleanup around every data row, so each row starts with a newly made
    // Programm that is destroyed again afterwards.
    void init() { programm = std::make_unique<Programm>(); }
    void cleanup() { programm.reset(); }

    // Accepted texts are blanks or empty (not programmed), upper-case FFFF, or digits after
    // optional leading blanks and at most one sign; anything else is refused.
    void wertLesbar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lesbar");
        QTest::newRow("empty: not programmed") << "" << true;
        QTest::newRow("blanks: not programmed") << "  " << true;
        QTest::newRow("FFFF") << "FFFF" << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("-15") << "-15" << true;
        QTest::newRow("+5") << "+5" << true;
        QTest::newRow("leading blank") << " 7" << true;
        // Readability checks only the form of the text, so 70000 passes even though it is out of
        // range.
        QTest::newRow("out of range, still a number") << "70000" << true;
        QTest::newRow("-") << "-" << false;
        QTest::newRow("5-5") << "5-5" << false;
        QTest::newRow("12.5") << "12.5" << false;
        QTest::newRow("12,5") << "12,5" << false;
        QTest::newRow("--1") << "--1" << false;
        // Leading blanks pass but a trailing blank is refused, so the text is not simply trimmed
        // before the check.
        QTest::newRow("trailing blank") << "7 " << false;
        // Only the upper-case spelling FFFF is accepted.
        QTest::newRow("ffff") << "ffff" << false;
        QTest::newRow("letters") << "abc" << false;
    }
    void wertLesbar()
    {
        QFETCH(QString, text);
        QFETCH(bool, lesbar);
        QCOMPARE(WertLesbar(text), lesbar);
    }

    // The first field that holds no value is named; the wire text is then empty.
    void feldBenannt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<std::function<void(TQorGaerProg &, TQorNivorell &, TQorWochPrg &)>>("aendern");
        QTest::addColumn<bool>("ab352");
        QTest::addColumn<QString>("feld");
        using F = std::function<void(TQorGaerProg &, TQorNivorell &, TQorWochPrg &)>;
        // Each row edits one of the three pre-filled programs; an empty expected field means
        // nothing is named and the checked text must equal the raw wire text.
        QTest::newRow("proofing, all readable") << "Gaer" << F([](auto &, auto &, auto &) {}) << true << "";
        QTest::newRow("proofing, GA Feu") << "Gaer" << F([](auto &g, auto &, auto &) { g.GA.Feu = "8.5"; }) << true
                                          << "GA Feu/%: \"8.5\"";
        // With two unreadable fields, only Sch Dauer is named, because the check stops at the
        // first refusal in its own field order.
        QTest::newRow("proofing, first of two") << "Gaer"
                                                << F([](auto &g, auto &, auto &) {
                                                       g.Sch.Zeit = "x";
                                                       g.Backofenvorlauf = "y";
                                                   })
                                                << true << "Sch Dauer/min: \"x\"";
        QTest::newRow("proofing, Backofenvorlauf") << "Gaer" << F([](auto &g, auto &, auto &) { g.Backofenvorlauf = "-"; })
                                                   << true << "Backofenvorlauf: \"-\"";
        // In the layout chosen by ab352 true, the text "-----" passes for the AB duration while
        // "1-" is refused in the next row.
        QTest::newRow("proofing, AB duration not carried") << "Gaer" << F([](auto &g, auto &, auto &) { g.AB.Zeit = "-----"; })
                                                           << true << "";
        QTest::newRow("proofing, AB duration, 56 characters")
            << "Gaer" << F([](auto &g, auto &, auto &) { g.AB.Zeit = "1-"; }) << true << "AB Dauer/min: \"1-\"";
        // The same "1-" is not named when ab352 is false, so the AB duration is not checked in
        // that layout.
        QTest::newRow("proofing, AB duration, 52 characters")
            << "Gaer" << F([](auto &g, auto &, auto &) { g.AB.Zeit = "1-"; }) << false << "";
        // Step index 7 is named as Phase8, so phases are numbered from one in the message.
        QTest::newRow("Nivorell, step 8 humidity") << "Nivorell"
                                                  << F([](auto &, auto &n, auto &) { n.Schritte[7].Feu = "5-5"; }) << true
                                                  << "Phase8 Feuchte /%: \"5-5\"";
        QTest::newRow("Nivorell, number") << "Nivorell" << F([](auto &, auto &n, auto &) { n.Nr = "1.5"; }) << true
                                         << "PrgNr.: \"1.5\"";
        QTest::newRow("weekly, Sunday end day") << "Woche" << F([](auto &, auto &, auto &w) { w[6].EndTag = "x"; })
                                               << true << "So EndTag: \"x\"";
        // Resetting a day to its defaults leaves empty fields, which count as not programmed and
        // are not refused.
        QTest::newRow("weekly, empty fields") << "Woche" << F([](auto &, auto &, auto &w) { w[0] = {}; }) << true << "";
    }
    void feldBenannt()
    {
        QFETCH(QString, art);
        QFETCH(std::function<void(TQorGaerProg &, TQorNivorell &, TQorWochPrg &)>, aendern);
        QFETCH(bool, ab352);
        QFETCH(QString, feld);
        // The layout is set before the default program is built and checked, so every row runs
        // under its own ab352 choice.
        GaerProgLayoutSetzen(ab352);
        TQorGaerProg g = TwQuorvelGaerProg::StandardProgramm(4);
        TQorNivorell n;
        n.Nr = QStringLiteral("2");
        // All steps and days get readable values first, so only the row's edit can cause a
        // refusal.
        for (TQorProgElement &s : n.Schritte)
            s = {QStringLiteral("20"), QStringLiteral("80"), QStringLiteral("30")};
        TQorWochPrg w;
        for (TQorTagPrg &t : w)
            t = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("400")};
        aendern(g, n, w);
        QString benannt, geprueft, roh;
        if (art == QLatin1String("Gaer")) {
            benannt = UngueltigesFeld(g);
            geprueft = GaerProgGeprueft(g);
            roh = GaerProgZuHex(g);
        } else if (art == QLatin1String("Nivorell")) {
            benannt = UngueltigesFeld(n);
            geprueft = NivorellGeprueft(n);
            roh = NivorellZuHex(n);
        } else {
            benannt = UngueltigesFeld(w);
            geprueft = WochPrgGeprueft(w);
            roh = WochPrgZuHex(w);
        }
        QCOMPARE(benannt, feld);
        // The raw conversion yields text even when a field is refused; only the checked conversion
        // returns empty then.
        QVERIFY(!roh.isEmpty());
        QCOMPARE(geprueft, feld.isEmpty() ? roh : QString());
    }
};

QTEST_MAIN(TestProgrammPruefung)
#include "tst_programmpruefung.moc"
