// Program and weekly-program transfers: frame sequence, block arithmetic, list position,
// progress, results, memo lines, retries, abort, withdrawal and refused replies.

#include "testtexte.h"
#include "controller/uQuorvelTransfer.h"
#include "engine_umgebung.h"
#include "simulatorlauf.h"
#include "simulator/QuorvelSimulator.h"

#include <QSignalSpy>
#include <functional>
#include <QtTest>

namespace {

// Wire text of a program: field 0 is its number, the others differ per program and field.
QString ProgText(int nr, int felder, int basis)
{
    QString t = Hex4(nr);
    for (int i = 1; i < felder; ++i)
        t += Hex4(basis + nr * 0x100 + i);
    return t;
}

// A block of 16 equal hex digits, i = 1 .. 15.
QString Block(int i)
{
    // Masking with 15 keeps the index inside the sixteen digits, so Block(3) is sixteen '3'
    // characters and Block(16) wraps round to sixteen '0' characters. Each block is as long as one
    // register step of a read, so a result shows which reply landed where.
    return QString(16, QLatin1Char("0123456789ABCDEF"[i & 15]));
}

QString Register(const QByteArray &frame)
{
    // Bytes 8 to 11 of a frame are taken as its register. The other checks read bytes 6 and 7 as
    // the function and bytes 12 to 15 as the data field.
    return QString::fromLatin1(frame.mid(8, 4));
}

// One ErgebnisVerteilen emission. frames stores how many frames the port had sent at that moment,
// which lets the tests place each progress line and result between frames.
struct Gemeldet
{
    QString topic;
    QString text;
    qsizetype frames;   // frames sent when the result came
};

} // namespace

// Each test drives QuorvelTransfer through a fresh EngineUmgebung and QuorvelSimulator. The frames
// the port records are handed to the simulator, or answered by script, and every signal the
// transfer object, engine and service emit is collected into the members below.
class TestTransfer : public QObject
{
    Q_OBJECT
    std::unique_ptr<EngineUmgebung> u;
    // The simulated controller. Its senden output is fed back into the port, so it acts as the far
    // side of every frame.
    std::unique_ptr<QuorvelSimulator> sim;
    QuorvelTransfer *t = nullptr;
    // Every ErgebnisVerteilen emission in order, both progress lines (topic MELDUNG) and results.
    QList<Gemeldet> gemeldet;
    QStringList memo;   // every memo line, also those a retry empties again
    QList<QPair<TransferGruppe, QString>> gruppenZeilen;   // memo lines left to the group's window
    // Single programs and weekly programs as the transfer object decoded and emitted them.
    QList<TQorGaerProg> gaerGezeigt;
    QList<TQorNivorell> nvGezeigt;
    QList<TQorWochPrg> wocheGezeigt;
    // How often a whole list was emitted. gaerListe and nvListe hold the last list received.
    int gaerListen = 0;
    int nvListen = 0;
    std::array<TQorGaerProg, 10> gaerListe;
    std::array<TQorNivorell, 10> nvListe;
    // Passed by reference to AmSimulatorLaufen. A test raises it to frames().size() to keep the
    // simulator from answering the last frame until the test sends that frame itself.
    qsizetype weitergereicht = 0;

    QList<QByteArray> &frames() { return u->port.frames; }

    bool laufen(const std::function<bool()> &fertig, int ms = 10000)
    {
        // The return value is checked with QVERIFY, so a false return fails the test.
        return AmSimulatorLaufen(frames(), *sim, weitergereicht, fertig, ms);
    }
    bool bisFertig(int ms = 10000)
    {
        // Done only when no frame awaits its reply and the simulator has nothing left to send.
        // Checking both keeps a reply still queued in the simulator from arriving after the
        // assertions.
        return laufen([this] { return !P().Wartet && !sim->sendetNoch(); }, ms);
    }

    // A scripted reply to the last frame: its register, its function as the code.
    void antworten(const QString &daten, const QString &code = {})
    {
        // The reply goes to the last frame sent. It is built from that frame's register and,
        // unless code is given, from its function bytes 6 and 7, so the reply echoes the function
        // of the frame.
        const QByteArray &f = frames().last();
        // Data longer than 19 characters gets "0000" in front. A 16-character block stays as it
        // is, while b2 + b3 (32 characters) is sent as 36.
        const QString roh = daten.size() > 19 ? QStringLiteral("0000") + daten : daten;
        u->port.liefern(Antwort(Register(f), roh, code.isEmpty() ? QString::fromLatin1(f.mid(6, 2)) : code));
    }

    QStringList fortschritt() const
    {
        QStringList l;
        for (const Gemeldet &g : gemeldet)
            if (g.topic == QLatin1String("MELDUNG"))
                l << g.text;
        return l;
    }
    QList<Gemeldet> ergebnisse() const
    {
        QList<Gemeldet> l;
        for (const Gemeldet &g : gemeldet)
            if (g.topic != QLatin1String("MELDUNG"))
                l << g;
        return l;
    }
    static QStringList Fortschritte(int von, int bis)
    {
        // Fortschritte(1, 9) gives "RestoreFortschritt=1" through "RestoreFortschritt=9". The
        // prefix is 19 characters, which is why the tests read a line's number with mid(19).
        QStringList l;
        for (int k = von; k <= bis; ++k)
            l << QStringLiteral("RestoreFortschritt=") + QString::number(k);
        return l;
    }

    void simulatorFuellen()
    {
        for (int nr = 1; nr <= 10; ++nr) {
            sim->setGaerProgramm(nr, ProgText(nr, 14, 0x1000).toLatin1());
            sim->setNivorellProgramm(nr, ProgText(nr, 25, 0x4000).toLatin1());
        }
        QString woche;
        for (int i = 0; i < 28; ++i)
            woche += Hex4(0x0700 + i);
        sim->setWochenprogramm(woche.toLatin1());
    }

private slots:
    void init()
    {
        u = std::make_unique<EngineUmgebung>();
        sim = std::make_unique<QuorvelSimulator>(QStringLiteral("0600"));
        // Whatever the simulator sends is delivered to the port as received data. This closes the
        // loop between the frames sent and the replies.
        connect(sim.get(), &QuorvelSimulator::senden, this, [this](const QByteArray &b) { u->port.liefern(b); });
        simulatorFuellen();
        weitergereicht = 0;
        gemeldet.clear();
        memo.clear();
        gruppenZeilen.clear();
        gaerGezeigt.clear();
        nvGezeigt.clear();
        wocheGezeigt.clear();
        gaerListen = nvListen = 0;

        // The service side made its transfer object and entered its decoders.
        t = QuorvelTransfer::Fuer(u->service());
        QVERIFY(t);
        QCOMPARE(u->service()->Transfer(), t);
        QVERIFY(u->service()->Dekoder.GaerLesenAntwort && u->service()->Dekoder.WoPrgSendenAntwort);
        connect(t, &QuorvelTransfer::GaerProgGelesen, this, [this](const TQorGaerProg &p) { gaerGezeigt << p; });
        connect(t, &QuorvelTransfer::NvGelesen, this, [this](const TQorNivorell &p) { nvGezeigt << p; });
        connect(t, &QuorvelTransfer::WoPrgGelesen, this, [this](const TQorWochPrg &p) { wocheGezeigt << p; });
        connect(t, &QuorvelTransfer::GaerListeGelesen, this,
                [this](const std::array<TQorGaerProg, 10> &l) { ++gaerListen; gaerListe = l; });
        connect(t, &QuorvelTransfer::NvListeGelesen, this,
                [this](const std::array<TQorNivorell, 10> &l) { ++nvListen; nvListe = l; });
        connect(t, &QuorvelTransfer::GruppenMeldung, this,
                [this](TransferGruppe g, const QString &z) { gruppenZeilen << qMakePair(g, z); });
        // Results leave through the engine's signal.
        connect(u->engine.get(), &QuorvelEngine::ErgebnisVerteilen, this,
                [this](qint32, const QString &tp, const QString &tx) { gemeldet << Gemeldet{tp, tx, frames().size()}; });
        connect(u->service(), &QuorvelService::QorMeldungZeile, this, [this](const QString &z) { memo << z; });
    }
    void cleanup()
    {
        // The simulator is destroyed first. Its senden connection, which reaches into u->port, is
        // then gone before the environment is torn down.
        sim.reset();
        u.reset();
    }

    // Writes of one program and of lists: frame count, progress points, result, memory.
    void schreiben_data()
    {
        // kennung is the request keyword. ab352 selects the proofing-program layout through
        // GaerProgLayoutSetzen, which gives 14 fields when true and 13 when false.
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<bool>("ab352");
        QTest::addColumn<int>("proProgramm");   // frames per program
        QTest::addColumn<int>("programme");     // 1 for a single program
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("okZeile");
        // A list write sends ten programs. With 14 fields that is 140 frames, one field per frame.
        QTest::newRow("proofing list 14 fields") << "GRRest" << true << 14 << 10 << "QORGAERLISTE"
                                                 << "GaerProgramm-Liste erfolgreich übertragen";
        QTest::newRow("proofing list 13 fields") << "GRRest" << false << 13 << 10 << "QORGAERLISTE"
                                                 << "GaerProgramm-Liste erfolgreich übertragen";
        QTest::newRow("Nivorell list") << "NVRest" << true << 25 << 10 << "QORNIVOLISTE"
                                       << "NivorellProgramm-Liste erfolgreich übertragen";
        QTest::newRow("proofing single 14") << "GPW" << true << 14 << 1 << "QORGAERPROG"
                                            << "GaerProgramm erfolgreich übertragen";
        QTest::newRow("proofing single 13") << "GPW" << false << 13 << 1 << "QORGAERPROG"
                                            << "GaerProgramm erfolgreich übertragen";
        QTest::newRow("Nivorell single") << "NVW" << true << 25 << 1 << "QORNIVORELL"
                                         << "NivorellProgramm erfolgreich übertragen";
        // The weekly program is written as one record of 28 fields.
        QTest::newRow("weekly") << "WPW" << true << 28 << 1 << "QORWOCHPROG" << "Programm erfolgreich übertragen";
    }
    void schreiben()
    {
        QFETCH(QString, kennung);
        QFETCH(bool, ab352);
        QFETCH(int, proProgramm);
        QFETCH(int, programme);
        QFETCH(QString, topic);
        QFETCH(QString, okZeile);
        // The layout must be set before the request, since it decides how many fields a proofing
        // program has.
        GaerProgLayoutSetzen(ab352);
        const bool gaer = kennung.startsWith(QLatin1Char('G'));
        const bool woche = kennung == QLatin1String("WPW");
        // The weekly keyword wins over the G/N test. Proofing keywords start with 'G', and
        // everything else here is a Nivorell keyword.
        const TransferGruppe gruppe = woche ? TransferGruppe::WochenProgramme
                                    : gaer  ? TransferGruppe::GaerProgramm
                                            : TransferGruppe::NivorellProgramm;

        QString text;
        // New weekly fields start at 0x0A00, away from the simulator's 0x0700 fill.
        if (woche) {
            for (int i = 0; i < 28; ++i)
                text += Hex4(0x0A00 + i);
        } else {
            // A single write always targets program 3. The bases 0x2000 and 0x6000 differ from the
            // fill, so the later memory check proves the write happened.
            for (int nr = 1; nr <= programme; ++nr)
                text += ProgText(programme == 1 ? 3 : nr, proProgramm, gaer ? 0x2000 : 0x6000);
        }
        // Requests are keyword, "\t00\t" and the program text.
        u->anfordern(kennung + QStringLiteral("\t00\t") + text);
        QVERIFY(bisFertig());

        // One frame per field. The proofing list with 13 fields gives 130 frames; the single
        // Nivorell program gives 25.
        QCOMPARE(frames().size(), qsizetype(proProgramm * programme));
        const QStringList progress = fortschritt();
        // Only lists report progress, and only for programs 1 to 9. Program 10 is announced by the
        // result instead.
        QCOMPARE(progress, programme == 10 ? Fortschritte(1, 9) : QStringList());
        for (const Gemeldet &g : gemeldet)
            if (g.topic == QLatin1String("MELDUNG"))
                QCOMPARE(g.frames, qsizetype(proProgramm * g.text.mid(19).toInt() + 1));   // next program begun
        QCOMPARE(ergebnisse().size(), 1);
        QCOMPARE(ergebnisse().first().topic, topic);
        QCOMPARE(ergebnisse().first().text, QStringLiteral("SendACK"));
        // The SendACK result arrives only after the very last frame.
        QCOMPARE(ergebnisse().first().frames, qsizetype(proProgramm * programme));

        // Each frame carries the next field; the controller holds what was sent.
        for (int i = 0; i < frames().size(); ++i)
            QCOMPARE(QString::fromLatin1(frames()[i].mid(12, 4)), text.mid(4 * i, 4));
        if (woche) {
            QCOMPARE(QString::fromLatin1(sim->wochenprogramm()), text);
        } else {
            for (int p = 0; p < programme; ++p) {
                // This must match the numbering used when the text was built: 3 for a single
                // program, 1 to 10 for a list.
                const int nr = programme == 1 ? 3 : p + 1;
                const QByteArray ist = gaer ? sim->gaerProgramm(nr) : sim->nivorellProgramm(nr);
                // Only proProgramm × 4 characters of the stored program are compared. With 13
                // fields that is the first 52 of the 56 the simulator holds.
                QCOMPARE(QString::fromLatin1(ist.left(proProgramm * 4)), text.mid(p * proProgramm * 4, proProgramm * 4));
            }
        }

        // The progress and success lines are the group's, for its window to write while shown.
        QList<QPair<TransferGruppe, QString>> zeilen;
        // Two-digit program numbers, for example "Gaer-PrgNr.03 gesendet.". The prefix is only
        // used for lists, so weekly writes never reach it.
        const QString prefix = gaer ? QStringLiteral("Gaer-PrgNr.") : QStringLiteral("Nivorell PrgNr.");
        if (programme == 10)
            for (int k = 1; k <= 9; ++k)
                zeilen << qMakePair(gruppe, prefix + QStringLiteral("%1 gesendet.").arg(k, 2, 10, QLatin1Char('0')));
        zeilen << qMakePair(gruppe, okZeile);
        QCOMPARE(gruppenZeilen, zeilen);
        // These lines go only to the group's window. The service's memo text stays empty.
        QVERIFY(u->service()->QorMeldung().isEmpty());
        QVERIFY(u->fehler.isEmpty());
    }

    // Reads of lists and of single programs against the controller's memory.
    void lesen_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<bool>("ab352");
        // The expected frame count is one number write plus the 16-character blocks of each
        // program. Proofing takes 1 + 4 = 5 frames (56 or 52 characters both need four blocks),
        // and Nivorell takes 1 + 7 = 8 (100 characters). Weekly takes 7 blocks for 112 characters
        // and has no number write.
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("topic");
        QTest::newRow("proofing list 56") << "GRSave\t00\t" << true << 50 << "QORGAERLISTE";
        QTest::newRow("proofing list 52") << "GRSave\t00\t" << false << 50 << "QORGAERLISTE";
        QTest::newRow("Nivorell list") << "NVSave\t00\t" << true << 80 << "QORNIVOLISTE";
        QTest::newRow("proofing single 56") << "GPR\t00\t7" << true << 5 << "QORGAERPROG";
        QTest::newRow("proofing single 52") << "GPR\t00\t7" << false << 5 << "QORGAERPROG";
        QTest::newRow("Nivorell single") << "NVR\t00\t10" << true << 8 << "QORNIVORELL";
        QTest::newRow("weekly") << "WPR\t00\t" << true << 7 << "QORWOCHPROG";
    }
    void lesen()
    {
        QFETCH(QString, anfrage);
        QFETCH(bool, ab352);
        QFETCH(int, frames);
        QFETCH(QString, topic);
        GaerProgLayoutSetzen(ab352);
        const bool liste = anfrage.contains(QLatin1String("Save"));
        const bool gaer = anfrage.startsWith(QLatin1Char('G'));
        const bool woche = anfrage.startsWith(QLatin1Char('W'));
        // R is the characters of one program: 112 for weekly, P().GaerProgLaenge for proofing (56
        // or 52 by layout), and 100 for Nivorell.
        const int R = woche ? 112 : gaer ? P().GaerProgLaenge : 100;
        u->anfordern(anfrage);
        QVERIFY(bisFertig());

        QString erwartet;
        if (woche) {
            erwartet = QString::fromLatin1(sim->wochenprogramm());
        } else {
            // Section 2 is the program number. List requests have an empty section, which gives 0,
            // but lists loop over 1 to 10 instead.
            const int nr = anfrage.section(QLatin1Char('\t'), 2).toInt();
            for (int p = liste ? 1 : nr; p <= (liste ? 10 : nr); ++p)
                erwartet += QString::fromLatin1((gaer ? sim->gaerProgramm(p) : sim->nivorellProgramm(p)).left(R));
        }
        // Sanity check on the expectation itself: ten programs of R characters for a list, one
        // program for a single read.
        QCOMPARE(erwartet.size(), (liste ? 10 : 1) * R);
        QCOMPARE(this->frames().size(), qsizetype(frames));
        QCOMPARE(ergebnisse().size(), 1);
        QCOMPARE(ergebnisse().first().topic, topic);
        QCOMPARE(ergebnisse().first().text, erwartet);
        QCOMPARE(fortschritt(), liste ? Fortschritte(1, 9) : QStringList());
        // F is the frames per program, for example 50 / 10 = 5 for a proofing list.
        const int F = frames / (liste ? 10 : 1);
        for (const Gemeldet &g : gemeldet)
            if (g.topic == QLatin1String("MELDUNG"))
                QCOMPARE(g.frames, qsizetype(F * g.text.mid(19).toInt()));   // before program k+1
        // Every program starts with the write of its number.
        for (int p = 0; p < frames / F && !woche; ++p)
            QCOMPARE(QString::fromLatin1(this->frames()[p * F].mid(6, 10)),
                     QStringLiteral("11") + (gaer ? QStringLiteral("0300") : QStringLiteral("1600"))
                         + Hex4(liste ? p + 1 : anfrage.section(QLatin1Char('\t'), 2).toInt()));
        // No memo line of the decoders' own; what was read goes out once, for the window.
        QVERIFY(u->service()->QorMeldung().isEmpty());
        const bool nv = !gaer && !woche;
        // Exactly one display signal of the kind read is emitted, and none of the others: single
        // programs, lists and weekly programs each have their own.
        QCOMPARE(gaerGezeigt.size(), gaer && !liste ? 1 : 0);
        QCOMPARE(nvGezeigt.size(), nv && !liste ? 1 : 0);
        QCOMPARE(gaerListen, gaer && liste ? 1 : 0);
        QCOMPARE(nvListen, nv && liste ? 1 : 0);
        QCOMPARE(wocheGezeigt.size(), woche ? 1 : 0);
        if (woche)
            QCOMPARE(WochPrgZuHex(wocheGezeigt.first()), erwartet);
        QVERIFY(u->fehler.isEmpty());
    }

    // The lines per program, in the group's name, and the decoded list or program.
    void lesenAnzeige_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::newRow("proofing list") << "GRSave\t00\t";
        QTest::newRow("Nivorell list") << "NVSave\t00\t";
        QTest::newRow("proofing single") << "GPR\t00\t4";
        QTest::newRow("Nivorell single") << "NVR\t00\t4";
    }
    void lesenAnzeige()
    {
        QFETCH(QString, anfrage);
        const bool gaer = anfrage.startsWith(QLatin1Char('G'));
        const bool liste = anfrage.contains(QLatin1String("Save"));
        u->anfordern(anfrage);
        QVERIFY(bisFertig());
        QList<QPair<TransferGruppe, QString>> zeilen;
        // Lists give one "gelesen" line per program from 1 to 9. Single reads give none.
        for (int k = 1; liste && k <= 9; ++k)
            zeilen << qMakePair(gaer ? TransferGruppe::GaerProgramm : TransferGruppe::NivorellProgramm,
                                (gaer ? QStringLiteral("Gaer-PrgNr.") : QStringLiteral("Nivorell PrgNr."))
                                    + QStringLiteral("%1 gelesen.").arg(k, 2, 10, QLatin1Char('0')));
        QCOMPARE(gruppenZeilen, zeilen);
        QVERIFY(u->service()->QorMeldung().isEmpty());
        if (liste) {
            QCOMPARE(gaer ? gaerListen : nvListen, 1);
            for (int i = 0; i < 10; ++i) {
                // The same record as the controller's text decodes to (the codecs round).
                if (gaer)
                    QCOMPARE(GaerProgZuHex(gaerListe[i]), GaerProgZuHex(HexZuGaerProg(QString::fromLatin1(sim->gaerProgramm(i + 1)))));
                else
                    QCOMPARE(NivorellZuHex(nvListe[i]), NivorellZuHex(HexZuNivorell(QString::fromLatin1(sim->nivorellProgramm(i + 1)))));
            }
        } else if (gaer) {
            QCOMPARE(gaerGezeigt.size(), 1);
            // Program 4 is the one the single requests ask for.
            QCOMPARE(GaerProgZuHex(gaerGezeigt.first()), GaerProgZuHex(HexZuGaerProg(QString::fromLatin1(sim->gaerProgramm(4)))));
        } else {
            QCOMPARE(nvGezeigt.size(), 1);
            QCOMPARE(NivorellZuHex(nvGezeigt.first()), NivorellZuHex(HexZuNivorell(QString::fromLatin1(sim->nivorellProgramm(4)))));
        }
    }

    // Block arithmetic with scripted replies: the registers asked for, the result, refusals.
    void bloecke_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<bool>("ab352");
        // One reply per frame, answered in order to whichever frame was last sent.
        QTest::addColumn<QStringList>("antwortListe");   // data of the replies, in order
        QTest::addColumn<QStringList>("registerListe");    // registers of all frames sent
        QTest::addColumn<QString>("ergebnis");        // result text; empty: none
        QTest::addColumn<QString>("fehler");          // memo error line; empty: none

        // Each block has a digit of its own, so a wrong order, skip or repeat changes the result
        // text.
        const QString b1 = Block(1), b2 = Block(2), b3 = Block(3), b4 = Block(4), b5 = Block(5),
                      b6 = Block(6), b7 = Block(7);
        // The number write to 0300 is answered with "0002". Four reads follow at 0300, 0304, 0308
        // and 030C: the register steps by 4 per 16-character block, and the 64 characters read are
        // cut to 56.
        QTest::newRow("proofing 56: 4,16x4 cut to 56")
            << "GPR\t00\t2" << true << QStringList{"0002", b1, b2, b3, b4}
            << QStringList{"0300", "0300", "0304", "0308", "030C"} << (b1 + b2 + b3 + b4).left(56) << "";
        QTest::newRow("proofing 52: 4,16x4 cut to 52")
            << "GPR\t00\t2" << false << QStringList{"0002", b1, b2, b3, b4}
            << QStringList{"0300", "0300", "0304", "0308", "030C"} << (b1 + b2 + b3 + b4).left(52) << "";
        QTest::newRow("Nivorell: 4,16x7 cut to 100")
            << "NVR\t00\t5" << true << QStringList{"0005", b1, b2, b3, b4, b5, b6, b7}
            << QStringList{"1600", "1600", "1604", "1608", "160C", "1610", "1614", "1618"}
            << (b1 + b2 + b3 + b4 + b5 + b6 + b7).left(100) << "";
        QTest::newRow("weekly: 16x7")
            << "WPR\t00\t" << true << QStringList{b1, b2, b3, b4, b5, b6, b7}
            << QStringList{"0600", "0604", "0608", "060C", "0610", "0614", "0618"}
            << b1 + b2 + b3 + b4 + b5 + b6 + b7 << "";
        // A 32-character reply at 0604 covers blocks 2 and 3, so the next frame asks for 060C
        // rather than 0608.
        QTest::newRow("weekly: 32 at block 2 skips to block 4")
            << "WPR\t00\t" << true << QStringList{b1, b2 + b3, b4, b5, b6, b7}
            << QStringList{"0600", "0604", "060C", "0610", "0614", "0618"} << b1 + b2 + b3 + b4 + b5 + b6 + b7 << "";
        // The controller sends block 3 again from its start: the short fragment is not kept.
        QTest::newRow("Nivorell: 4 at block 3 asks block 3 again")
            << "NVR\t00\t5" << true << QStringList{"0005", b1, b2.left(4), b2, b3, b4, b5, b6, b7}
            << QStringList{"1600", "1600", "1604", "1604", "1608", "160C", "1610", "1614", "1618"}
            << (b1 + b2 + b3 + b4 + b5 + b6 + b7).left(100) << "";
        QTest::newRow("weekly: 12 at block 5 asks block 5 again")
            << "WPR\t00\t" << true << QStringList{b1, b2, b3, b4, b5.left(12), b5, b6, b7}
            << QStringList{"0600", "0604", "0608", "060C", "0610", "0610", "0614", "0618"}
            << b1 + b2 + b3 + b4 + b5 + b6 + b7 << "";
        // A short last fragment that completes the record is kept.
        QTest::newRow("proofing 52: 4 at the last block completes")
            << "GPR\t00\t2" << false << QStringList{"0002", b1, b2, b3, b4.left(4)}
            << QStringList{"0300", "0300", "0304", "0308", "030C"} << b1 + b2 + b3 + b4.left(4) << "";
        // The refusal restarts the command, which is why the last frame is the first one again:
        // 0300.
        QTest::newRow("proofing: empty block refused")
            << "GPR\t00\t2" << true << QStringList{"0002", b1, ""}
            << QStringList{"0300", "0300", "0304", "0300"} << "" << "Fehler bei GaerProgramme lesen!";
        QTest::newRow("Nivorell: 8 at the number write refused")
            << "NVR\t00\t5" << true << QStringList{"00050005"}
            << QStringList{"1600", "1600"} << "" << "Fehler bei NivorellProgramme lesen!";
        QTest::newRow("weekly: 4 at block 1 refused")
            << "WPR\t00\t" << true << QStringList{"0700"}
            << QStringList{"0600", "0600"} << "" << "Fehler bei Wochenprogramme lesen!";
        QTest::newRow("weekly: empty at block 3 refused")
            << "WPR\t00\t" << true << QStringList{b1, b2, ""}
            << QStringList{"0600", "0604", "0608", "0600"} << "" << "Fehler bei Wochenprogramme lesen!";
        // Short replies at block 1 are asked again. The fourth short reply in a row is refused,
        // and the restart sends the number write once more.
        QTest::newRow("proofing: short block four times refused")
            << "GPR\t00\t2" << true << QStringList{"0002", "0001", "0001", "0001", "0001"}
            << QStringList{"0300", "0300", "0300", "0300", "0300", "0300"} << "" << "Fehler bei GaerProgramme lesen!";
        // In a write the register steps by 1 per field, 0300 then 0301. The 8-character reply at
        // the second field is refused, and the command starts again at 0300.
        QTest::newRow("write: 8 characters refused")
            << "GPW\t00\t" + ProgText(2, 14, 0) << true << QStringList{"0002", "00010001"}
            << QStringList{"0300", "0301", "0300"} << "" << "Fehler bei GaerProgramme senden!";
        QTest::newRow("write: empty refused")
            << "NVW\t00\t" + ProgText(2, 25, 0) << true << QStringList{""}
            << QStringList{"1600", "1600"} << "" << "Fehler bei NivorellProgramme senden!";
        QTest::newRow("weekly write: 8 refused")
            << "WPW\t00\t" + QString(112, QLatin1Char('1')) << true << QStringList{"1111", "11111111"}
            << QStringList{"0600", "0601", "0600"} << "" << "Fehler bei Wochenprogramme senden!";
    }
    void bloecke()
    {
        QFETCH(QString, anfrage);
        QFETCH(bool, ab352);
        QFETCH(QStringList, antwortListe);
        QFETCH(QStringList, registerListe);
        QFETCH(QString, ergebnis);
        QFETCH(QString, fehler);
        // The layout decides how long a proofing record is. This matters to the cut-to-56 and
        // cut-to-52 rows.
        GaerProgLayoutSetzen(ab352);
        u->anfordern(anfrage);
        // No simulator runs here. Each scripted reply is delivered at once and answers the frame
        // sent just before it.
        for (const QString &a : std::as_const(antwortListe))
            antworten(a);

        QStringList ist;
        for (const QByteArray &f : std::as_const(frames()))
            ist << Register(f);
        QCOMPARE(ist, registerListe);
        if (ergebnis.isEmpty()) {
            QVERIFY(ergebnisse().isEmpty());
            QVERIFY(P().Wartet);   // a refusal restarted the command from its first frame
            QCOMPARE(memo, QStringList{fehler});
            QCOMPARE(u->fehler.size(), 1);
            // The error list entry for a refusal ends with a colon.
            QVERIFY(u->fehler.first().endsWith(QLatin1Char(':')));
        } else {
            QVERIFY(!P().Wartet);
            QCOMPARE(ergebnisse().size(), 1);
            QCOMPARE(ergebnisse().first().text, ergebnis);
            // A transfer that succeeds writes no memo line.
            QVERIFY(memo.isEmpty());
        }
    }

    // Odd lengths never pass the line check; called directly they are refused without a frame.
    void direktAbgelehnt_data()
    {
        // decoder picks the method called directly: 0 to 2 are the write decoders, 3 and 4 the
        // read decoders. The same index picks the starting request from start[].
        QTest::addColumn<int>("decoder");
        QTest::addColumn<QString>("daten");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("proofing write 3") << 0 << "ABC" << "Fehler bei GaerProgramme senden!";
        QTest::newRow("proofing write 5") << 0 << "ABCDE" << "Fehler bei GaerProgramme senden!";
        QTest::newRow("Nivorell write 3") << 1 << "ABC" << "Fehler bei NivorellProgramme senden!";
        QTest::newRow("Nivorell write 5") << 1 << "ABCDE" << "Fehler bei NivorellProgramme senden!";
        QTest::newRow("weekly write 5") << 2 << "ABCDE" << "Fehler bei Wochenprogramme senden!";
        QTest::newRow("proofing number write 3") << 3 << "ABC" << "Fehler bei GaerProgramme lesen!";
        QTest::newRow("weekly block 1 of 15") << 4 << QString(15, QLatin1Char('1')) << "Fehler bei Wochenprogramme lesen!";
    }
    void direktAbgelehnt()
    {
        QFETCH(int, decoder);
        QFETCH(QString, daten);
        QFETCH(QString, fehler);
        static const char *const start[] = {"GRRest", "NVRest", "WPW", "GRSave", "WPR"};
        // Full-length texts: ten proofing programs of 56 characters, ten Nivorell programs of 100
        // characters, or one weekly program of 112. Read requests take no text.
        QString text = decoder == 0 ? QString(560, QLatin1Char('1')) : decoder == 1 ? QString(1000, QLatin1Char('1'))
                                                                   : QString(112, QLatin1Char('1'));
        u->anfordern(QString::fromLatin1(start[decoder]) + QStringLiteral("\t00\t") + (decoder < 3 ? text : QString()));
        // The request has sent exactly its first frame, so the decoder has a transfer to answer.
        QCOMPARE(frames().size(), 1);
        bool ok = true;
        switch (decoder) {
        case 0: ok = t->GaerSendenAntwort(1, daten); break;
        case 1: ok = t->NvSendenAntwort(1, daten); break;
        case 2: ok = t->WoPrgSendenAntwort(daten); break;
        case 3: ok = t->GaerLesenAntwort(1, daten); break;
        default: ok = t->WoPrgLesenAntwort(daten); break;
        }
        // The decoder must return false and send no frame. It leaves only its memo line and emits
        // no result.
        QVERIFY(!ok);
        QCOMPARE(frames().size(), 1);
        QCOMPARE(memo, QStringList{fehler});
        QVERIFY(gemeldet.isEmpty());
    }

    // A failed try restarts a list at program 1; nothing is lost, the result is whole.
    void wiederholung_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<int>("stoerung");   // QuorvelSimulator::Stoerung
        QTest::addColumn<QByteArray>("param");
        QTest::addColumn<int>("beiFrame");   // the disturbed reply
        QTest::addColumn<int>("proProgramm");
        // Frame 40 with 14 frames per program is the 12th frame of program 3. Progress 1 and 2 are
        // out by then.
        QTest::newRow("proofing list write, 85") << "GRRest" << int(QuorvelSimulator::StatusCode) << QByteArray("85") << 40 << 14;
        QTest::newRow("Nivorell list write, checksum") << "NVRest" << int(QuorvelSimulator::FalschePruefsumme) << QByteArray() << 130 << 25;
        QTest::newRow("Nivorell list write, short reply") << "NVRest" << int(QuorvelSimulator::FalscheLaenge) << QByteArray("4") << 26 << 25;
        QTest::newRow("proofing list read, no reply") << "GRSave" << int(QuorvelSimulator::KeineAntwort) << QByteArray() << 23 << 5;
        QTest::newRow("Nivorell list read, 88") << "NVSave" << int(QuorvelSimulator::StatusCode) << QByteArray("88") << 75 << 8;
        QTest::newRow("Nivorell list read, short block") << "NVSave" << int(QuorvelSimulator::FalscheLaenge) << QByteArray("4") << 12 << 8;
    }
    void wiederholung()
    {
        QFETCH(QString, kennung);
        QFETCH(int, stoerung);
        QFETCH(QByteArray, param);
        QFETCH(int, beiFrame);
        QFETCH(int, proProgramm);
        const bool schreiben = kennung.endsWith(QLatin1String("Rest"));
        const bool gaer = kennung.startsWith(QLatin1Char('G'));
        QString text;
        // Text is built only for the Rest (write) keywords. Base 0x3000 differs from the simulator
        // fill.
        for (int nr = 1; schreiben && nr <= 10; ++nr)
            text += ProgText(nr, proProgramm, 0x3000);
        u->anfordern(kennung + QStringLiteral("\t00\t") + text);
        QVERIFY(laufen([&] { return frames().size() >= beiFrame; }));
        // The disturbance is planned once the beiFrame-th frame has gone out, and affects one
        // reply.
        sim->stoerungEinplanen(QuorvelSimulator::Stoerung(stoerung), 1, param);
        if (stoerung == QuorvelSimulator::KeineAntwort) {
            // For a lost reply, the test waits until the disturbance is used up and then calls
            // TimeOut2Timer directly instead of waiting for the timer.
            QVERIFY(laufen([&] { return frames().size() >= beiFrame && sim->geplanteStoerungen() == 0; }));
            u->engine->TimeOut2Timer();
        }
        QVERIFY(bisFertig());

        // A short block in a read is asked for again, not counted as a failure.
        const bool nochmal = !schreiben && stoerung == QuorvelSimulator::FalscheLaenge;
        // lauf is a full, undisturbed run: 10 programs × frames per program.
        const int lauf = 10 * proProgramm;
        // A failure costs the frames of the failed try. "proofing list write, 85" gives 40 + 140 =
        // 180 frames. A re-asked short block costs one frame, so "Nivorell list read, short block"
        // gives 80 + 1 = 81.
        QCOMPARE(frames().size(), qsizetype(nochmal ? lauf + 1 : beiFrame + lauf));
        QCOMPARE(u->fehler.size(), nochmal ? 0 : 1);
        if (!nochmal) {
            // The frame after the failure is block 1 of program 1.
            const QByteArray neu = frames()[beiFrame];
            QCOMPARE(Register(neu), gaer ? QStringLiteral("0300") : QStringLiteral("1600"));
            QCOMPARE(QString::fromLatin1(neu.mid(12, 4)), Hex4(1));
            const int vorher = (beiFrame - 1) / proProgramm;
            QCOMPARE(fortschritt(), Fortschritte(1, vorher) + Fortschritte(1, 9));
        } else {
            QCOMPARE(fortschritt(), Fortschritte(1, 9));
        }
        QCOMPARE(ergebnisse().size(), 1);
        if (schreiben) {
            QCOMPARE(ergebnisse().first().text, QStringLiteral("SendACK"));
            // The whole stored program must equal the text written for it, so the failed try left
            // no partial field behind.
            for (int nr = 1; nr <= 10; ++nr)
                QCOMPARE(QString::fromLatin1(gaer ? sim->gaerProgramm(nr) : sim->nivorellProgramm(nr)),
                         text.mid((nr - 1) * proProgramm * 4, proProgramm * 4));
        } else {
            QString erwartet;
            // The result holds each full stored program once, in order. No block of the failed try
            // appears twice.
            for (int nr = 1; nr <= 10; ++nr)
                erwartet += QString::fromLatin1(gaer ? sim->gaerProgramm(nr) : sim->nivorellProgramm(nr));
            QCOMPARE(ergebnisse().first().text, erwartet);
        }
    }

    // Abort during a list: the next reply is refused, nothing more is sent or reported.
    void abbruch_data()
    {
        QTest::addColumn<QString>("kennung");
        // The test waits for nachFrames + 1 frames and holds back the reply to the last of them.
        // With 5 frames per proofing program, 15 means program 4's number write and 13 means a
        // block of program 3. For Nivorell, 79 means the last frame of program 10.
        QTest::addColumn<int>("nachFrames");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("proofing list read, at a number write") << "GRSave" << 15 << "Fehler bei GaerProgramme lesen!";
        QTest::newRow("proofing list read, at a block") << "GRSave" << 13 << "Fehler bei GaerProgramme lesen!";
        QTest::newRow("Nivorell list read, first frame") << "NVSave" << 0 << "Fehler bei NivorellProgramme lesen!";
        QTest::newRow("Nivorell list read, last program") << "NVSave" << 79 << "Fehler bei NivorellProgramme lesen!";
        QTest::newRow("proofing list write") << "GRRest" << 30 << "Fehler bei GaerProgramme senden!";
        QTest::newRow("Nivorell list write") << "NVRest" << 100 << "Fehler bei NivorellProgramme senden!";
    }
    void abbruch()
    {
        QFETCH(QString, kennung);
        QFETCH(int, nachFrames);
        QFETCH(QString, fehler);
        QString text;
        const bool gaer = kennung.startsWith(QLatin1Char('G'));
        for (int nr = 1; kennung.endsWith(QLatin1String("Rest")) && nr <= 10; ++nr)
            text += ProgText(nr, gaer ? 14 : 25, 0x5000);
        u->anfordern(kennung + QStringLiteral("\t00\t") + text);
        // Hold the reply to frame nachFrames + 1 back until the abort is requested.
        QVERIFY(laufen([&] { return frames().size() >= nachFrames + 1; }));
        weitergereicht = frames().size();   // this frame is not answered yet
        const qsizetype gesendet = frames().size();
        const QList<Gemeldet> bisher = gemeldet;
        const qsizetype zeilenBisher = gruppenZeilen.size();
        // The abort is requested as an ordinary BEFEHL command. The flag must be set at once,
        // before the held reply arrives.
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
        QVERIFY(P().Abbruch);
        // Only now does the simulator receive the held frame. Its reply is the one the abort
        // refuses.
        sim->empfangen(frames().last());
        QVERIFY(bisFertig());

        // No frame is sent after the held one, and no progress line or result is emitted.
        QCOMPARE(frames().size(), gesendet);
        QCOMPARE(gemeldet.size(), bisher.size());
        QCOMPARE(memo.last(), fehler);
        QCOMPARE(gruppenZeilen.size(), zeilenBisher);
        // The abort writes exactly one error entry, "Benutzerabbruch!". Once it is done the flag
        // is cleared and the current command is the Q_None object again.
        QCOMPARE(u->fehlerMit(QStringLiteral("Benutzerabbruch!")), 1);
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(!P().Abbruch);
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_None));
        // The queued abort line starts nothing and does not set the flag again.
        u->engine->TimerHerzTimer();
        QCOMPARE(frames().size(), gesendet);
        QVERIFY(!P().Abbruch);
    }

    // Abort flag and a single program: only list transfers look at it.
    void abbruchEinzelprogramm()
    {
        u->anfordern(QStringLiteral("NVR\t00\t2"));
        // The flag is set directly after the request. A single read ignores it: the program
        // arrives and the flag stays set, since nothing cleared it.
        P().Abbruch = true;
        QVERIFY(bisFertig());
        QCOMPARE(ergebnisse().size(), 1);
        QCOMPARE(ergebnisse().first().text, QString::fromLatin1(sim->nivorellProgramm(2)));
        QVERIFY(P().Abbruch);
    }

    // An abort ends only the transfer under way when it is asked for: a single read started
    // after it, whose first reply has a wrong checksum, is retried and brings its program.
    void abbruchNurFuerLaufendeUebertragung_data()
    {
        QTest::addColumn<QString>("laufend");   // under way when the abort comes (empty: nothing)
        QTest::addColumn<int>("abbrueche");     // "Benutzerabbruch!" lines it gives
        QTest::newRow("list read, aborted") << "GRSave\t00\t" << 1;
        QTest::newRow("single read, completes") << "NVR\t00\t2" << 0;
        QTest::newRow("nothing under way") << QString() << 0;
    }
    void abbruchNurFuerLaufendeUebertragung()
    {
        QFETCH(QString, laufend);
        QFETCH(int, abbrueche);
        if (!laufend.isEmpty()) {
            // When nothing is requested, the abort below meets no transfer at all.
            u->anfordern(laufend);
            // The reply to the third frame waits until the abort is requested.
            QVERIFY(laufen([&] { return frames().size() >= 3; }));
            weitergereicht = frames().size();
        }
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
        if (!laufend.isEmpty())
            sim->empfangen(frames().last());
        QVERIFY(bisFertig());
        QCOMPARE(u->fehlerMit(QStringLiteral("Benutzerabbruch!")), abbrueche);
        // The aborted list gives no result, the single read completes with one, and with nothing
        // running there is none.
        QCOMPARE(ergebnisse().size(), abbrueche ? 0 : laufend.isEmpty() ? 0 : 1);
        u->engine->TimerHerzTimer();   // takes the abort line
        // After the heart timer has taken the abort line, the queue is empty and no frame awaits a
        // reply.
        QVERIFY(u->makros().isEmpty());
        QVERIFY(!P().Wartet);

        const qsizetype vorher = frames().size();
        // The next request's first reply fails its checksum. It must be retried rather than
        // treated as aborted.
        sim->stoerungEinplanen(QuorvelSimulator::FalschePruefsumme);
        u->anfordern(QStringLiteral("GPR\t00\t3"));
        QVERIFY(bisFertig());
        QCOMPARE(u->fehlerMit(QStringLiteral("ChksmFehler Empfang!")), 1);
        // The abort count stays as before. The earlier abort does not reach this later request.
        QCOMPARE(u->fehlerMit(QStringLiteral("Benutzerabbruch!")), abbrueche);
        // The first frame went out twice: once more for the retry.
        QCOMPARE(frames().at(vorher + 1), frames().at(vorher));
        QCOMPARE(ergebnisse().last().topic, QStringLiteral("QORGAERPROG"));
        QCOMPARE(ergebnisse().last().text, QString::fromLatin1(sim->gaerProgramm(3)));
        QVERIFY(!P().Abbruch);
    }

    // Three refused tries give the list up with SendNAK from the failure path, no progress 100.
    void aufgabe()
    {
        u->anfordern(QStringLiteral("GRSave\t00\t"));
        sim->stoerungEinplanen(QuorvelSimulator::FalscheLaenge, 3, "4");   // empty number-write replies
        QVERIFY(bisFertig());
        // Each try consists only of the number write, so three tries give three frames and no
        // block is ever asked for.
        QCOMPARE(frames().size(), 3);
        QCOMPARE(ergebnisse().size(), 1);
        QCOMPARE(ergebnisse().first().topic, QStringLiteral("QORGAERLISTE"));
        // The list gives up with SendNAK. Memo carries one failure line per try, then
        // GaerRecordError, and no progress line is emitted.
        QCOMPARE(ergebnisse().first().text, QStringLiteral("SendNAK"));
        QCOMPARE(memo, QStringList({"Fehler bei GaerProgramme lesen!", "Fehler bei GaerProgramme lesen!",
                                    "Fehler bei GaerProgramme lesen!", "GaerRecordError"}));
        QVERIFY(fortschritt().isEmpty());
    }

    // A withdrawn request that waits in the queue is taken out of it, with one line in the error
    // list; the command under way and the other queued ones go on, another request of the same
    // keyword too. A request neither queued nor running, or of no known keyword, changes nothing.
    void zurueckziehenWartend()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        QVERIFY(laufen([&] { return frames().size() >= 1; }));
        weitergereicht = frames().size();   // the weekly read waits for its first reply
        // These two go to the queue behind the running weekly read, which is held at its first
        // frame.
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVSave\t00\t"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("GPR\t00\t2"));
        QCOMPARE(u->makros().size(), 2);

        // The keyword is matched without regard to case: "nvsave" takes the queued NVSave out. The
        // remaining queue entry is written as "0\tQ_GaerProgRd\t2".
        u->engine->Kommando(QString::fromLatin1(TopicZurueckziehen), QStringLiteral("nvsave\t00\t"));
        QCOMPARE(u->makros(), QStringList{QStringLiteral("0\tQ_GaerProgRd\t2")});
        QCOMPARE(u->fehlerMit(QStringLiteral("NVSave: Anfrage zurückgezogen, aus der Warteschlange genommen")), 1);
        // None of these matches: GPR with another number or with none, GRSave that is neither
        // queued nor running, an unknown keyword, and an empty text. Queue, error list and the
        // waiting state stay unchanged.
        for (const QString &k : {QStringLiteral("GPR\t00\t5"), QStringLiteral("GPR\t00\t"), QStringLiteral("GRSave"),
                                 QStringLiteral("XYZ"), QString()})
            u->engine->Kommando(QString::fromLatin1(TopicZurueckziehen), k);
        QCOMPARE(u->makros().size(), 1);
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(P().Wartet);

        // Releasing the held reply lets the weekly read finish, after which the queued GPR runs.
        sim->empfangen(frames().last());
        QVERIFY(laufen([&] { return !P().Wartet && u->makros().isEmpty() && ergebnisse().size() == 2; }));
        QCOMPARE(ergebnisse().at(0).topic, QStringLiteral("QORWOCHPROG"));
        QCOMPARE(ergebnisse().at(1).topic, QStringLiteral("QORGAERPROG"));
        QCOMPARE(ergebnisse().at(1).text, QString::fromLatin1(sim->gaerProgramm(2)));
        // No frame has a register beginning with "16", so the withdrawn NVSave never sent
        // anything.
        for (const QByteArray &f : std::as_const(frames()))
            QVERIFY2(!Register(f).startsWith(QLatin1String("16")), f.constData());
        QCOMPARE(u->fehler.size(), 1);
    }

    // A running command that is withdrawn ends with the reply to its last frame or that frame's
    // time-out, as an abort ends it: no further frame, no result, no failure, no try more. An
    // abort asked for before does not outlive it, and the next request runs as usual.
    void zurueckziehenLaufend_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<int>("frames");        // sent when it is withdrawn
        QTest::addColumn<bool>("antwort");      // the last frame's reply comes (else it is lost)
        QTest::addColumn<bool>("abbruch");      // "Abbrechen" was asked for before
        QTest::newRow("proofing list read, reply") << "GRSave\t00\t" << 3 << true << false;
        QTest::newRow("Nivorell list read, reply lost") << "NVSave\t00\t" << 1 << false << false;
        QTest::newRow("Nivorell list read, aborted before") << "NVSave\t00\t" << 4 << true << true;
        QTest::newRow("single read, reply") << "NVR\t00\t2" << 2 << true << false;
        QTest::newRow("single read, aborted before, reply lost") << "GPR\t00\t4" << 1 << false << true;
        QTest::newRow("proofing list write, reply") << "GRRest\t00\t" << 5 << true << false;
        QTest::newRow("weekly read, reply lost") << "WPR\t00\t" << 2 << false << false;
    }
    void zurueckziehenLaufend()
    {
        QFETCH(QString, anfrage);
        QFETCH(int, frames);
        QFETCH(bool, antwort);
        QFETCH(bool, abbruch);
        // A short frame time-out lets the rows whose reply is lost end through the time-out
        // quickly.
        P().FrameTimeoutMs = 200;
        const QString kennung = anfrage.section(QLatin1Char('\t'), 0, 0);
        // GRRest needs ten 14-field programs as text; the other keywords carry none or only a
        // number.
        if (kennung == QLatin1String("GRRest"))
            for (int nr = 1; nr <= 10; ++nr)
                anfrage += ProgText(nr, 14, 0x5000);
        QSignalSpy abgebrochen(u->engine.get(), &QuorvelEngine::BefehlAbgebrochen);
        u->anfordern(anfrage);
        QVERIFY(laufen([&] { return this->frames().size() >= frames; }));
        weitergereicht = this->frames().size();   // the last frame is not answered yet
        const qsizetype gesendet = this->frames().size();
        const QList<Gemeldet> bisher = gemeldet;
        if (abbruch)
            u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));

        // Another request of the keyword, withdrawn, leaves this one running.
        u->engine->Kommando(QString::fromLatin1(TopicZurueckziehen), anfrage + QStringLiteral("9"));
        u->engine->Kommando(QString::fromLatin1(TopicZurueckziehen), anfrage);
        // After the matching withdrawal the transfer still waits. It ends only with the reply to
        // its last frame or with that frame's time-out.
        QVERIFY(P().Wartet);
        if (antwort)
            sim->empfangen(this->frames().last());
        QVERIFY(bisFertig());

        // Ending changes nothing else: no new frame, no result, no progress. There is only the one
        // withdrawal line, and lastError is left empty.
        QCOMPARE(this->frames().size(), gesendet);
        QCOMPARE(ergebnisse().size(), 0);
        QCOMPARE(gemeldet.size(), bisher.size());
        QCOMPARE(u->fehler.size(), 1);
        QCOMPARE(u->fehlerMit(kennung + QStringLiteral(": Anfrage zurückgezogen, Übertragung abgebrochen")), 1);
        QVERIFY(u->lastError.isEmpty());
        QCOMPARE(abgebrochen.size(), 1);
        // BefehlAbgebrochen is emitted once, with the keyword as its first argument.
        QCOMPARE(abgebrochen.first().first().toString(), kennung);
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_None));
        QVERIFY(!P().Abbruch);

        // The next request, whose first reply fails its checksum, is retried and brings its program.
        u->engine->TimerHerzTimer();   // takes an abort line
        // As in abbruchNurFuerLaufendeUebertragung, a checksum failure on the next request's first
        // reply must lead to a retry and the program, not to an end.
        sim->stoerungEinplanen(QuorvelSimulator::FalschePruefsumme);
        u->anfordern(QStringLiteral("GPR\t00\t3"));
        QVERIFY(bisFertig());
        QCOMPARE(ergebnisse().size(), 1);
        QCOMPARE(ergebnisse().last().topic, QStringLiteral("QORGAERPROG"));
        QCOMPARE(ergebnisse().last().text, QString::fromLatin1(sim->gaerProgramm(3)));
        QCOMPARE(abgebrochen.size(), 1);
    }

    // The decoders give way when their transfer object goes; the table is then empty again.
    void objektWeg()
    {
        QVERIFY(u->service()->Dekoder.NvLesenAntwort);
        // Deleting the transfer object clears its entries in the service's decoder table, the read
        // ones and the write ones alike.
        delete t;
        t = nullptr;
        QVERIFY(!u->service()->Dekoder.NvLesenAntwort);
        QVERIFY(!u->service()->Dekoder.WoPrgSendenAntwort);
    }

    // Ending the wait starts the tries anew: a read or write that needed two more tries leaves
    // the next one of its kind all three.
    void versucheNachDemEndeNeu_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::newRow("weekly read") << QStringLiteral("WPR\t00\t");
        QTest::newRow("weekly write") << QStringLiteral("WPW\t00\t") + QString(112, QLatin1Char('1'));
        QTest::newRow("Nivorell read") << QStringLiteral("NVR\t00\t3");
        QTest::newRow("proofing read") << QStringLiteral("GPR\t00\t3");
        QTest::newRow("firmware read") << QStringLiteral("FWR\t00\t");
        QTest::newRow("clock write") << QStringLiteral("DTW\t00\t0");
    }
    void versucheNachDemEndeNeu()
    {
        QFETCH(QString, anfrage);
        for (int lauf = 1; lauf <= 2; ++lauf) {
            // Two failures use two of the three tries, and the third succeeds. In the second run
            // the same two failures pass only if the count began again after the first run ended.
            // The checksum lines add up: 2, then 4.
            sim->stoerungEinplanen(QuorvelSimulator::FalschePruefsumme, 2);
            u->anfordern(anfrage);
            QVERIFY(bisFertig());
            QCOMPARE(u->fehlerMit(QStringLiteral("ChksmFehler Empfang!")), 2 * lauf);
            // errLog stays empty. Failures that a later try mends are not logged there.
            QCOMPARE(u->errLog().size(), 0);
        }
        // No run gave up: no result is SendNAK, and no result has the topic QUORVELFEHLER.
        for (const Gemeldet &g : ergebnisse()) {
            QVERIFY2(g.text != QLatin1String("SendNAK"), qPrintable(g.topic));
            QVERIFY2(g.topic != QLatin1String("QUORVELFEHLER"), qPrintable(g.text));
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object. The .moc include below
// supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
