// The status, fault, firmware and clock decoders of the service side on the engine alone, no
// window made: what their signals carry, the fault reads they queue, the results they send.

#include "controller/uQuorvelAntworten.h"
#include "engine_umgebung.h"
#include "simulatorlauf.h"
#include "simulator/QuorvelSimulator.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

// Every test gets a new engine environment and a simulator at address 0600, the engine's default
// address. The simulator's output is delivered into the engine's port, and laufen hands the frames
// the engine writes on to the simulator until a condition holds.
class TestAntworten : public QObject
{
    Q_OBJECT
    std::unique_ptr<EngineUmgebung> u;
    std::unique_ptr<QuorvelSimulator> sim;
    // Passed by reference to AmSimulatorLaufen across calls within one test; init sets it back to
    // 0 along with the new port, whose frame list starts empty again.
    qsizetype weitergereicht = 0;

    QuorvelAntworten *a() const { return u->service()->Antworten(); }
    QList<QByteArray> &frames() { return u->port.frames; }

    bool laufen(const std::function<bool()> &fertig, int ms = 10000)
    {
        return AmSimulatorLaufen(frames(), *sim, weitergereicht, fertig, ms);
    }
    // A run counts as finished once the engine no longer waits for a reply, no macro is queued and
    // the simulator has nothing left to send; after 10000 ms laufen gives up and returns false.
    bool bisFertig() { return laufen([this] { return !P().Wartet && u->makros().isEmpty() && !sim->sendetNoch(); }); }

    // Characters 8 to 11 of a frame are its register, after four address characters, "58" and the
    // two-character function code; "06005810060000001A\r" gives "0600".
    QStringList register_() const
    {
        QStringList r;
        for (const QByteArray &f : u->port.frames)
            r << QString::fromLatin1(f.mid(8, 4));
        return r;
    }

private slots:
    void init()
    {
        u = std::make_unique<EngineUmgebung>();
        sim = std::make_unique<QuorvelSimulator>(QStringLiteral("0600"));
        // Feeds each simulated reply into the engine's port as received bytes, so the decoders see
        // it as if it came off the line.
        connect(sim.get(), &QuorvelSimulator::senden, this, [this](const QByteArray &b) { u->port.liefern(b); });
        weitergereicht = 0;
    }
    void cleanup()
    {
        sim.reset();
        u.reset();
    }

    // The service side enters its decoders itself.
    void eingesetzt()
    {
        QVERIFY(a());
        const QuorvelDekoder &d = u->service()->Dekoder;
        QVERIFY(d.StatusAntwort && d.StoerAntwort && d.FirmwareAntwort && d.ZeitSendenAntwort);
        QVERIFY(d.WoPrgLesenAntwort && d.WoPrgSendenAntwort && d.GaerLesenAntwort && d.GaerSendenAntwort);
        QVERIFY(d.NvLesenAntwort && d.NvSendenAntwort);
    }

    // A status reply with two faults: the texts the windows show, then the fault reads.
    void statusMitStoerungen()
    {
        // Two faults, mode 8, phase 4, program 3, 20 °C of 22 °C, 70 % of 80 %, Wednesday
        // 09.12.2026 14:30 summer time, outputs 0, 1, 9 and 10 to 17, compressor speed 0123.
        sim->setStatus(QByteArrayLiteral("0002000800040003") + "01F401FE02EE0320" + "0003091220261430"
                       + "0001" + "0203" + "00FF" + "0123");
        // Fault slots 1 and 2 match the count of two in the status record, so the status reply
        // queues exactly these two reads.
        sim->setStoercode(1, 0x12);
        sim->setStoercode(2, 0x05);
        QSignalSpy status(a(), &QuorvelAntworten::StatusGelesen);
        QSignalSpy angefragt(a(), &QuorvelAntworten::StoerungenAngefragt);
        QSignalSpy gelesen(a(), &QuorvelAntworten::StoerungGelesen);
        u->service()->MakroHinzufuegen(QStringLiteral("0\tQ_Status"));
        // The timer tick runs the queued macro line.
        u->engine->TimerHerzTimer();
        QVERIFY(bisFertig());

        QCOMPARE(status.size(), 1);
        const StatusWerte w = status[0][0].value<StatusWerte>();
        QCOMPARE(w.DatumZeit, QStringLiteral("3_09.12.2026_14:30_1"));
        QCOMPARE(w.DatumZeitText, QStringLiteral("09.12.2026_14:30, Sommer"));
        QCOMPARE(w.AnzStoer, QStringLiteral("0002"));
        QCOMPARE(w.AktBetr, QStringLiteral("0008"));
        QCOMPARE(w.AktUBetr, QStringLiteral("0004"));
        QCOMPARE(w.AktBetrText, QStringLiteral("8:Nivorell"));
        QCOMPARE(w.AktUBetrText, QStringLiteral("4:Gären"));
        QCOMPARE(w.ProgNr, QStringLiteral("3"));
        QCOMPARE(w.PrgName, QStringLiteral("Nivorell_3"));
        QCOMPARE((QStringList{w.IstT, w.SollT, w.IstF, w.SollF}), (QStringList{"20", "22", "70", "80"}));
        QCOMPARE(w.DrehVerd, QStringLiteral("0123"));
        QVERIFY(w.RelaisGueltig);
        // 0x3FE03 sets bits 0, 1 and 9 to 17, one bit for each output listed above.
        QCOMPARE(w.Relais, 0x3FE03u);

        // The fault reads queued by the status reply ran on.
        QCOMPARE(angefragt.size(), 1);
        QCOMPARE(angefragt[0][0].toInt(), 2);
        QCOMPARE(gelesen.size(), 2);
        QCOMPARE(gelesen[0], (QVariantList{1, 0x12}));
        QCOMPARE(gelesen[1], (QVariantList{2, 0x05}));
        // The fault reads fill Stoerung in slot order; unused slots stay 0.
        QCOMPARE(a()->StoerAnzahl, 2);
        QCOMPARE(a()->Stoerung, (std::array<qint32, 8>{0x12, 0x05, 0, 0, 0, 0, 0, 0}));
        // One status frame at register 1700, then one fault read per slot: slot 1 at 3001 and slot
        // 2 at 3006.
        QCOMPARE(register_(), (QStringList{"1700", "3001", "3006"}));
        QVERIFY(u->ergebnisse.isEmpty());
        QVERIFY(u->fehler.isEmpty());
    }

    // Without faults no read is queued, and stored codes are cleared; a relay word that is no
    // hex text makes the relays invalid.
    void statusOhneStoerungen()
    {
        // Stale codes and a stale count are set first, so that their clearing by the fault-free
        // status reply is visible.
        a()->Stoerung = {7, 7, 0, 0, 0, 0, 0, 0};
        a()->StoerAnzahl = 2;
        QByteArray satz = QuorvelSimulator::standardStatus();
        // Offset 52 is the relay word of the standard record; G is no hex digit.
        satz.replace(52, 4, "00G0");
        sim->setStatus(satz);
        QSignalSpy status(a(), &QuorvelAntworten::StatusGelesen);
        QSignalSpy keine(a(), &QuorvelAntworten::StoerungenKeine);
        u->service()->MakroHinzufuegen(QStringLiteral("0\tQ_Status"));
        u->engine->TimerHerzTimer();
        QVERIFY(bisFertig());
        QCOMPARE(status.size(), 1);
        QVERIFY(!status[0][0].value<StatusWerte>().RelaisGueltig);
        QCOMPARE(keine.size(), 1);
        QCOMPARE(a()->StoerAnzahl, 0);
        QCOMPARE(a()->Stoerung, (std::array<qint32, 8>{}));
        // Only the status frame went out: a fault count of zero queues no fault read.
        QCOMPARE(register_(), QStringList{"1700"});
    }

    void firmware_data()
    {
        QTest::addColumn<QByteArray>("register1");
        QTest::addColumn<QByteArray>("register2");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ab352");
        QTest::newRow("V351") << QByteArray("5633") << QByteArray("3531") << "V351" << false;
        QTest::newRow("V400") << QByteArray("5634") << QByteArray("3030") << "V400" << true;
    }
    void firmware()
    {
        QFETCH(QByteArray, register1);
        QFETCH(QByteArray, register2);
        QFETCH(QString, text);
        QFETCH(bool, ab352);
        sim->setFirmwareRegister(1, register1);
        sim->setFirmwareRegister(2, register2);
        // Preset to the opposite of the expected value, so the check below proves the decoder
        // wrote it.
        P().FirmwareGelesenAb352 = !ab352;
        QSignalSpy gelesen(a(), &QuorvelAntworten::FirmwareGelesen);
        u->anfordern(QStringLiteral("FWR\t00\t"));
        QVERIFY(bisFertig());
        QCOMPARE(gelesen.size(), 1);
        QCOMPARE(gelesen[0][0].toString(), text);
        // FirmwareNr is the version text without its leading V, so "V351" gives 351 and "V400"
        // gives 400.
        QCOMPARE(a()->FirmwareNr, text.mid(1).toInt());
        QCOMPARE(P().FirmwareGelesenAb352, ab352);
        QVERIFY(a()->FirmwareTeil.isEmpty());
        // One frame goes out per firmware register, and the parts gathered in FirmwareTeil are
        // emptied once the text is complete.
        QCOMPARE(frames().size(), 2);
        QVERIFY(u->ergebnisse.isEmpty());
        QVERIFY(u->fehler.isEmpty());
    }

    // The clock write: firmware read, four clock blocks, the result through the engine.
    void uhr()
    {
        QSignalSpy memo(u->service(), &QuorvelService::QorMeldungZeile);
        u->anfordern(QStringLiteral("DTW\t00\t1"));
        QVERIFY(bisFertig());
        // Two firmware reads and four clock blocks make six frames.
        QCOMPARE(frames().size(), 6);
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QUORVELTIME"));
        QCOMPARE(u->ergebnisse[0].text, QStringLiteral("SendACK"));
        QCOMPARE(memo.size(), 1);
        QCOMPARE(memo[0][0].toString(), QStringLiteral("Uhrzeit und Datum erfolgreich übertragen"));
        // The trailing 1 of the request asks for summer time, and the simulator's RegSommer352
        // register ends up holding 0001.
        QCOMPARE(sim->uhrRegister(QuorvelSimulator::RegSommer352), QByteArray("0001"));
        QVERIFY(u->fehler.isEmpty());
    }

    // The decoders give way when their object goes: the entries are empty again.
    void objektWeg()
    {
        delete a();
        QVERIFY(!a());
        const QuorvelDekoder &d = u->service()->Dekoder;
        QVERIFY(!d.StatusAntwort && !d.StoerAntwort && !d.FirmwareAntwort && !d.ZeitSendenAntwort);
        // The weekly-program decoders are not cleared when this object is deleted.
        QVERIFY(d.WoPrgLesenAntwort);
    }
};

// No windowed application is needed; the core event loop drives the timers.
QTEST_GUILESS_MAIN(TestAntworten)
#include "tst_antworten.moc"
