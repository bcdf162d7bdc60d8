// The table of command kinds: each kind's first frame, decoder and topics, as a maintainer who
// adds a kind must state them here too.

#include "engine_umgebung.h"

#include "controller/uQuorvelBefehlsarten.h"

#include <QtTest>

namespace {

struct Erwartet
{
    const NeuerBefehl *befehl;
    QString daten;       // the request's data
    QString frame;       // function, register and data word of the first frame; empty: no start
    QString dekoder;     // entry of the decoder set, with its position where it takes one
    const char *topic;   // result
    const char *fehlerTopic;
    const char *memo;
};

// A text whose first word is "1234", long enough for every record and list.
QString Text()
{
    return QStringLiteral("1234") + QString(1100, QLatin1Char('0'));
}

// Block of a list transfer at which the decoders are asked for their position.
constexpr qint32 Block = 30;

const QList<Erwartet> &Tabelle()
{
    // Position at Block: the program a list transfer has reached.
    static const QList<Erwartet> t = {
        {&Q_None, {}, {}, {}, nullptr, nullptr, nullptr},
        {&Q_GaerRecSave, {}, "1103000001", "GaerLesen:6", TopicGaerListe, TopicGaerListe, "GaerRecordError"},
        {&Q_GaerRecRest, Text(), "1103001234", "GaerSenden:3", TopicGaerListe, TopicGaerListe, "GaerRecordError"},
        {&Q_NVRecSave, {}, "1116000001", "NvLesen:4", TopicNivoListe, TopicNivoListe, "Nivorell-Record-Error"},
        {&Q_NVRecRest, Text(), "1116001234", "NvSenden:2", TopicNivoListe, TopicNivoListe, "Nivorell-Record-Error"},
        {&Q_RSCancel, {}, {}, {}, nullptr, nullptr, nullptr},
        {&Q_Status, {}, "1017000000", "Status", nullptr, nullptr, nullptr},
        {&Q_GaerProgRd, "7", "1103000007", "GaerLesen:0", TopicGaerProg, TopicGaerProg, "GaerProgrammError"},
        {&Q_GaerProgWr, Text(), "1103001234", "GaerSenden:0", TopicGaerProg, TopicGaerProg, "GaerProgrammError"},
        {&Q_NivorellRd, "7", "1116000007", "NvLesen:0", TopicNivorell, TopicNivorell, "NivorellError"},
        {&Q_NivorellWr, Text(), "1116001234", "NvSenden:0", TopicNivorell, TopicNivorell, "NivorellError"},
        {&Q_WochPrgRd, {}, "1006000000", "WoPrgLesen", TopicWochProg, TopicWochProg, "WochProgrammError"},
        {&Q_WochPrgWr, Text(), "1106001234", "WoPrgSenden", TopicWochProg, TopicWochProg, "WochProgrammError"},
        {&Q_TimeRd, {}, {}, {}, nullptr, nullptr, nullptr},
        // The clock write reads the firmware first; its own decoder takes the clock blocks.
        {&Q_TimeWr, "1", "100B110000", "ZeitSenden", TopicUhr, TopicUhr, "TimeError"},
        {&Q_FirmWare, {}, "100B110000", "Firmware", nullptr, TopicQuorvelFehler, nullptr},
        {&Q_Stoer, "3", "10300B0000", "Stoer", nullptr, TopicQuorvelFehler, nullptr},
    };
    return t;
}

QString Topic(const char *t)
{
    return t ? QString::fromLatin1(t) : QString();
}

} // namespace

class TestBefehlsarten : public QObject
{
    Q_OBJECT
    std::unique_ptr<EngineUmgebung> u;
    QStringList gerufen;

    // Every entry of the decoder set notes its name, position and data, and accepts.
    void dekoderMerken()
    {
        QuorvelDekoder &d = u->service()->Dekoder;
        const auto einfach = [this](const char *name) {
            return [this, name](const QString &x) {
                gerufen << QString::fromLatin1(name) + QLatin1Char('|') + x;
                return true;
            };
        };
        const auto mitPosition = [this](const char *name) {
            return [this, name](qint32 k, const QString &x) {
                gerufen << QString::fromLatin1(name) + QLatin1Char(':') + QString::number(k) + QLatin1Char('|') + x;
                return true;
            };
        };
        d.StatusAntwort = einfach("Status");
        d.StoerAntwort = einfach("Stoer");
        d.FirmwareAntwort = [this](const QString &x) {
            gerufen << QStringLiteral("Firmware|") + x;
            return 352;
        };
        d.ZeitSendenAntwort = einfach("ZeitSenden");
        d.WoPrgLesenAntwort = einfach("WoPrgLesen");
        d.WoPrgSendenAntwort = einfach("WoPrgSenden");
        d.GaerLesenAntwort = mitPosition("GaerLesen");
        d.GaerSendenAntwort = mitPosition("GaerSenden");
        d.NvLesenAntwort = mitPosition("NvLesen");
        d.NvSendenAntwort = mitPosition("NvSenden");
    }

private slots:
    void init()
    {
        u = std::make_unique<EngineUmgebung>();
        gerufen.clear();
        GaerProgLayoutSetzen(false);
    }
    void cleanup() { u.reset(); }

    // One row per constant, in the order of the constants, each found by keyword and by name.
    void eineZeileJeBefehl()
    {
        const auto arten = BefehlsArten();
        QCOMPARE(arten.size(), AlleBefehle().size());
        QCOMPARE(qsizetype(arten.size()), Tabelle().size());
        for (size_t i = 0; i < arten.size(); ++i) {
            const QuorvelBefehlsArt &a = arten[i];
            QCOMPARE(a.Befehl, AlleBefehle()[i]);
            QCOMPARE(BefehlsArtNachName(a.Befehl->Name), &a);
            QCOMPARE(BefehlsArtNachName(a.Befehl->Name.toLower()), &a);
            // Q_None's keyword is empty and found as such.
            QCOMPARE(BefehlsArtNachKennung(a.Befehl->Befehl.toLower()), &a);
            QCOMPARE(u->service()->Objekt(a)->Art, &a);
        }
        QVERIFY(!BefehlsArtNachKennung(QStringLiteral("XYZ")));
        QVERIFY(!BefehlsArtNachName(QStringLiteral("Q_Unbekannt")));
        // A keyword that contains another is a kind of its own or none.
        QVERIFY(!BefehlsArtNachKennung(QStringLiteral("PSTX")));
    }

    void ersterFrame_data()
    {
        QTest::addColumn<int>("i");
        for (int i = 0; i < Tabelle().size(); ++i)
            QTest::newRow(qPrintable(Tabelle()[i].befehl->Name)) << i;
    }
    void ersterFrame()
    {
        QFETCH(int, i);
        const Erwartet &e = Tabelle()[i];
        const QuorvelBefehlsArt *a = BefehlsArtNachName(e.befehl->Name);
        QVERIFY(a);
        QCOMPARE(a->Startbar(), !e.frame.isEmpty());
        u->objekt(*e.befehl)->Ausfuehren(0, e.daten);
        if (e.frame.isEmpty()) {
            QVERIFY(u->port.frames.isEmpty());
            QVERIFY(!P().Wartet);
            return;
        }
        QCOMPARE(u->port.frames.size(), 1);
        const QString frame = QStringLiteral("060058") + e.frame;
        QCOMPARE(QString::fromLatin1(u->port.frames[0]), frame + PruefsummeText(frame) + QLatin1Char('\r'));
        QVERIFY(P().Wartet);
        QCOMPARE(P().AktuellerBefehl, u->objekt(*e.befehl));
    }

    // The reply reaches the entry of the decoder set that the row names; the clock write's
    // replies go to the firmware decoder until its firmware step is done.
    void dekoder_data() { ersterFrame_data(); }
    void dekoder()
    {
        QFETCH(int, i);
        const Erwartet &e = Tabelle()[i];
        dekoderMerken();
        QuorvelBefehl *b = u->objekt(*e.befehl);
        P().BlockNr = Block;
        P().UhrNachFirmware = false;
        const bool angenommen = b->AntwortVerteilen(QStringLiteral("ABCD"));
        if (e.dekoder.isEmpty()) {
            QVERIFY(!angenommen);
            QVERIFY(gerufen.isEmpty());
            return;
        }
        QVERIFY(angenommen);
        QCOMPARE(gerufen, QStringList{e.dekoder + QStringLiteral("|ABCD")});

        gerufen.clear();
        P().UhrNachFirmware = true;
        QVERIFY(b->AntwortVerteilen(QStringLiteral("EFGH")));
        const QString dekoder = e.befehl == &Q_TimeWr ? QStringLiteral("Firmware") : e.dekoder;
        QCOMPARE(gerufen, QStringList{dekoder + QStringLiteral("|EFGH")});
    }

    // After the last try the failure goes out under the row's topic: "SendNAK" where the kind
    // has a result topic, else the error text; the status poll is never given up.
    void topics_data() { ersterFrame_data(); }
    void topics()
    {
        QFETCH(int, i);
        const Erwartet &e = Tabelle()[i];
        const QuorvelBefehlsArt *a = BefehlsArtNachName(e.befehl->Name);
        QCOMPARE(Topic(a->TopicErgebnis), Topic(e.topic));
        QCOMPARE(Topic(a->TopicFehler), Topic(e.fehlerTopic));
        QCOMPARE(Topic(a->FehlerMemo), Topic(e.memo));
        if (e.frame.isEmpty())
            return;

        u->objekt(*e.befehl)->Ausfuehren(0, e.daten);
        for (int n = 0; n < 12 && P().Wartet; ++n)
            u->engine->TimeOut2Timer();
        if (!e.fehlerTopic) {
            QVERIFY(u->ergebnisse.isEmpty());
            return;
        }
        QVERIFY(!P().Wartet);
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].topic, Topic(e.fehlerTopic));
        QCOMPARE(u->ergebnisse[0].text == QLatin1String("SendNAK"), e.topic != nullptr);
        QCOMPARE(u->service()->QorMeldung(), e.memo ? QStringList{Topic(e.memo)} : QStringList{});
    }
};

QTEST_MAIN(TestBefehlsarten)
#include "tst_befehlsarten.moc"
