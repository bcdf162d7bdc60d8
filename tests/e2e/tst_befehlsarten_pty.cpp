// Every kind of command that can be started, once, as its request text through the main window,
// the engine and the serial port to the simulator on a pseudo-terminal: its result reaches the
// windows and nothing fails on the way. A new kind gets its row here.

#include "testtexte.h"
#include "windows/ptyfenster_umgebung.h"

#include "controller/uQuorvelBefehlsarten.h"
#include "controller/uQuorvelEngine.h"
#include "simulator/QuorvelSimulator.h"
#include "windows/uMiniQuorvel.h"
#include "windows/uQuorvel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Concatenates the ten programs in program order into one text, e.g. Liste(GaerHex, 100) gives
// GaerHex(1, 100) followed by GaerHex(2, 100) and so on up to GaerHex(10, 100).
QString Liste(QString (*Text)(int, int), int Basis)
{
    QString t;
    for (int nr = 1; nr <= 10; ++nr)
        t += Text(nr, Basis);
    return t;
}

} // namespace

// Each command kind is run once as a data row; init and cleanup wrap every row, so each row starts
// on a fresh line and a freshly loaded simulator.
class TestBefehlsartenPty : public QObject
{
    Q_OBJECT
    std::unique_ptr<PtyFensterumgebung> u;
    QuorvelSimulator *sim = nullptr;
    TwMiniQuorvel *fenster = nullptr;
    QStringList ergebnisse;   // "TOPIC|text", progress left out
    // Every error line the engine reports; a row passes only if this list stays empty.
    QStringList fehler;

private slots:
    // Runs before every row, so all programs, the weekly program and the fault code are loaded
    // anew each time.
    void init()
    {
        u = std::make_unique<PtyFensterumgebung>(8);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        sim = u->sim;
        for (int nr = 1; nr <= 10; ++nr) {
            sim->setGaerProgramm(nr, GaerHex(nr).toLatin1());
            sim->setNivorellProgramm(nr, NvHex(nr).toLatin1());
        }
        sim->setWochenprogramm(WochenHex().toLatin1());
        // This is the fault that the "fault 1" row later waits for as StoerungText(3) in the fault
        // memo.
        sim->setStoercode(1, 3);
        fenster = u->anschliessen();
        QVERIFY(u->angeschlossen());
        // The fault memo is written while the status is shown.
        fenster->BefehlsFenster()->StatusAnzeigen->setChecked(true);
        // The lists are cleared and connected only after the connection is made, so nothing from
        // the start reaches a row's comparison.
        ergebnisse.clear();
        fehler.clear();
        connect(fenster, &TwMiniQuorvel::Ergebnis, this, [this](qint32, const QString &t, const QString &x) {
            if (t != QLatin1String(TopicMeldung))
                ergebnisse << t + QLatin1Char('|') + x;
        });
        connect(fenster->Engine(), &QuorvelEngine::FehlerZeile, this, [this](const QString &t) { fehler << t; });
    }
    void cleanup()
    {
        // The window and simulator pointers point into u, so they are cleared before u is
        // destroyed.
        fenster = nullptr;
        sim = nullptr;
        u.reset();
    }

    // Each kind that can be started has a row.
    void jedeArtEinmal()
    {
        QStringList ohneZeile;
        for (const QuorvelBefehlsArt &a : BefehlsArten()) {
            const bool da = std::any_of(Laeufe().begin(), Laeufe().end(),
                                        [&](const Lauf &l) { return l.kennung == a.Befehl->Befehl; });
            // Both directions are caught: a startable kind without a row, and a row for a kind
            // that cannot be started.
            if (a.Startbar() != da)
                ohneZeile << a.Befehl->Name;
        }
        QVERIFY2(ohneZeile.isEmpty(), qPrintable(ohneZeile.join(QLatin1Char(' '))));
    }

    void lauf_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<QString>("daten");
        // The result under the kind's topic; empty where the service window alone shows it.
        QTest::addColumn<QString>("ergebnis");
        for (const Lauf &l : Laeufe())
            QTest::newRow(l.name) << l.kennung << l.daten << l.ergebnis;
    }
    void lauf()
    {
        QFETCH(QString, kennung);
        QFETCH(QString, daten);
        QFETCH(QString, ergebnis);
        const QuorvelBefehlsArt *art = BefehlsArtNachKennung(kennung);
        QVERIFY(art && art->Startbar());
        TwQuorvel *service = fenster->BefehlsFenster();
        // Request text is the kind, a tab, "00", a tab, then the data, e.g. "GPR\t00\t3" for the
        // proofing read.
        fenster->Kommando(QStringLiteral("BEFEHL"), kennung + QStringLiteral("\t00\t") + daten);

        if (!ergebnis.isEmpty()) {
            // The row's topic must be the kind's own result topic, so a row cannot pass on another
            // kind's result.
            QCOMPARE(ergebnis.section(QLatin1Char('|'), 0, 0), QString::fromLatin1(art->TopicErgebnis));
            QVERIFY(Abwarten([&] { return !ergebnisse.isEmpty() && !P().Wartet; }, 30000));
            // Exactly one result is allowed: a second result, or any other text, fails the row.
            QCOMPARE(ergebnisse, QStringList{ergebnis});
        } else if (art->Befehl == &Q_Status) {
            QVERIFY(Abwarten([&] { return !fenster->DateEdit_E->text().isEmpty(); }, 30000));
            QVERIFY(!service->PrgEdit->text().isEmpty());
        } else if (art->Befehl == &Q_Stoer) {
            QVERIFY(Abwarten([&] { return service->StoerMemo->toPlainText().contains(StoerungText(3)); }, 30000));
        } else {
            QVERIFY(Abwarten([&] { return service->FirmWareEdit->text() == QLatin1String("V352"); }, 30000));
        }
        // The result alone is not enough: the environment must also be quiet before the
        // controller's contents are compared.
        QVERIFY(u->ruhig());

        // What a write sent is what the controller holds now.
        if (kennung == QLatin1String("WPW"))
            QCOMPARE(QString::fromLatin1(sim->wochenprogramm()), daten);
        // Program 4 is compared because the proofing and Nivorell write rows send program 4 built
        // with base 300.
        if (kennung == QLatin1String("GPW"))
            QCOMPARE(QString::fromLatin1(sim->gaerProgramm(4)), daten);
        if (kennung == QLatin1String("NVW"))
            QCOMPARE(QString::fromLatin1(sim->nivorellProgramm(4)), daten);
        // The kind check is part of the loop condition, so the loop runs no pass for any other
        // row; for GRRest all ten programs must match gaer(200).
        for (int nr = 1; kennung == QLatin1String("GRRest") && nr <= 10; ++nr)
            QCOMPARE(QString::fromLatin1(sim->gaerProgramm(nr)), GaerHex(nr, 200));
        for (int nr = 1; kennung == QLatin1String("NVRest") && nr <= 10; ++nr)
            QCOMPARE(QString::fromLatin1(sim->nivorellProgramm(nr)), NvHex(nr, 200));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

private:
    struct Lauf
    {
        const char *name;
        QString kennung;
        QString daten;
        QString ergebnis;
    };
    // Built once, on the first call, by the function-local static; both lauf_data and
    // jedeArtEinmal read the same list.
    static const QList<Lauf> &Laeufe()
    {
        // The inner lambda captures nothing, so it converts to the plain function pointer that
        // Liste takes.
        const auto gaer = [](int Basis) { return Liste([](int nr, int b) { return GaerHex(nr, b); }, Basis); };
        const auto nv = [](int Basis) { return Liste([](int nr, int b) { return NvHex(nr, b); }, Basis); };
        static const QList<Lauf> l = {
            {"status", "PST", "", ""},
            {"fault 1", "STO", "1", ""},
            {"firmware", "FWR", "", ""},
            {"clock", "DTW", "1", "QUORVELTIME|SendACK"},
            {"weekly read", "WPR", "", "QORWOCHPROG|" + WochenHex()},
            {"weekly write", "WPW", WochenHex(420), "QORWOCHPROG|SendACK"},
            {"proofing read", "GPR", "3", "QORGAERPROG|" + GaerHex(3)},
            {"proofing write", "GPW", GaerHex(4, 300), "QORGAERPROG|SendACK"},
            {"proofing list read", "GRSave", "", "QORGAERLISTE|" + gaer(100)},
            {"proofing list write", "GRRest", gaer(200), "QORGAERLISTE|SendACK"},
            {"Nivorell read", "NVR", "3", "QORNIVORELL|" + NvHex(3)},
            {"Nivorell write", "NVW", NvHex(4, 300), "QORNIVORELL|SendACK"},
            {"Nivorell list read", "NVSave", "", "QORNIVOLISTE|" + nv(100)},
            {"Nivorell list write", "NVRest", nv(200), "QORNIVOLISTE|SendACK"},
        };
        return l;
    }
};

QTEST_MAIN(TestBefehlsartenPty)
#include "tst_befehlsarten_pty.moc"
