// Command objects and request frames.

#include "engine_umgebung.h"

#include <QDateTime>
#include <QtTest>

// Lets data rows carry pointers to command descriptions, so that listeStartLoeschtAbbruch can pick
// the object for each row.
Q_DECLARE_METATYPE(const NeuerBefehl *)

namespace {

// Builds an expected frame from the address, "58", the payload, the two-character checksum of all
// that and a carriage return; payload "1006000000" at 0600 gives "06005810060000001A\r", 19
// characters.
QString Frame(const QString &payload, const QString &adresse = QStringLiteral("0600"))
{
    const QString z = adresse + QStringLiteral("58") + payload;
    return z + PruefsummeText(z) + QLatin1Char('\r');
}

QString Payload(const QByteArray &frame)
{
    // Drops the six leading characters (address and "58") and the last three (checksum and
    // carriage return); a 19-character frame leaves its 10-character payload.
    return QString::fromLatin1(frame.mid(6, frame.size() - 9));
}

QString Register(const QByteArray &frame)
{
    // Characters 8 to 11, after the address, "58" and the function code.
    return QString::fromLatin1(frame.mid(8, 4));
}

QString Datenwort(const QByteArray &frame)
{
    // Runs from character 12 up to the checksum: four characters in a 19-character frame, two in a
    // 17-character one, so a short data word is read as it stands.
    return QString::fromLatin1(frame.mid(12, frame.size() - 15));
}

} // namespace

// Every test gets a fresh engine environment whose port records frames instead of sending them.
class TestBefehle : public QObject
{
    Q_OBJECT
    std::unique_ptr<EngineUmgebung> u;

private slots:
    void init() { u = std::make_unique<EngineUmgebung>(); }
    void cleanup() { u.reset(); }

    void create_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("max");
        // Status may be tried ten times; the other commands in this table three times.
        QTest::newRow("status") << Q_Status.Name << 10;
        QTest::newRow("weekly read") << Q_WochPrgRd.Name << 3;
        QTest::newRow("fault (limit 0)") << Q_Stoer.Name << 3;
        QTest::newRow("none") << Q_None.Name << 3;
    }
    void create()
    {
        QFETCH(QString, name);
        QFETCH(int, max);
        QuorvelBefehl *b = nullptr;
        // There is no break, so if a name appeared twice the last match would be taken.
        for (QuorvelBefehl *x : P().BefehlsTabelle)
            if (x->Name == name)
                b = x;
        QVERIFY(b);
        QCOMPARE(int(b->MaxVersuche), max);
        QCOMPARE(b->property("Name").toString(), name);
        // The address stays "xxxx" and the try count 0 until a command first builds a frame.
        QCOMPARE(b->Adresse, QStringLiteral("xxxx"));
        QCOMPARE(b->Versuche, quint8(0));
    }

    void tabelleInReihenfolge()
    {
        // There are seventeen command objects in the same order as AlleBefehle, and the service
        // holds the very same list.
        QCOMPARE(P().BefehlsTabelle.size(), 17);
        QCOMPARE(P().BefehlsTabelle, u->service()->Befehle);
        for (int i = 0; i < 17; ++i)
            QCOMPARE(P().BefehlsTabelle[i]->Name, AlleBefehle()[i]->Name);
        QCOMPARE(P().AktuellerBefehl->Name, BefehlAktuell.Name);
    }

    void ersterFrameWochenprogramm()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        QCOMPARE(u->port.frames.size(), 1);
        // Function 10 reads register 0600 with data word 0000; the request "WPR\t00\t" was turned
        // into the macro line "0\tQ_WochPrgRd\t".
        QCOMPARE(u->port.frames[0], QByteArray("06005810060000001A\r"));
        QCOMPARE(u->gesendet, QStringList{QStringLiteral("06005810060000001A\r")});
        QVERIFY(P().Wartet);
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_WochPrgRd));
        QCOMPARE(P().AktuellerBefehl->Zeile, QStringLiteral("0\tQ_WochPrgRd\t"));
        // The command's own time-out runs on TimeOut1, separate from the per-frame TimeOut2 that
        // the builders start.
        QVERIFY(u->engine->TimeOut1->isActive());
        QCOMPARE(u->engine->TimeOut1->interval(), Q_WochPrgRd.Timeout);
        QVERIFY(u->port.autoOpen);
    }

    // Builders with their registers, functions, data words and effective frame time-outs.
    void bloecke_data()
    {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<int>("prog");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("payload");   // empty: nothing sent
        QTest::addColumn<int>("timeout");

        // Fault slot n reads register 0x3001 + 5 × (n − 1): slot 2 gives 3006 and slot 8 gives
        // 3024; slots 0 and 9 build nothing.
        QTest::newRow("status") << "Status" << 0 << 0 << "1017000000" << 1000;
        QTest::newRow("fault 1") << "Stoer" << 0 << 1 << "1030010000" << 1000;
        QTest::newRow("fault 2") << "Stoer" << 0 << 2 << "1030060000" << 1000;
        QTest::newRow("fault 8") << "Stoer" << 0 << 8 << "1030240000" << 1000;
        QTest::newRow("fault 0") << "Stoer" << 0 << 0 << "" << 0;
        QTest::newRow("fault 9") << "Stoer" << 0 << 9 << "" << 0;
        // Firmware parts 1 and 2 read 0B11 and 0B12; part 3 builds nothing.
        QTest::newRow("firmware 1") << "Firmware" << 0 << 1 << "100B110000" << 1000;
        QTest::newRow("firmware 2") << "Firmware" << 0 << 2 << "100B120000" << 1000;
        QTest::newRow("firmware 3") << "Firmware" << 0 << 3 << "" << 0;
        // Weekly block n reads 0x0600 + 4 × (n − 1), so block 7 reads 0618; block 8 builds
        // nothing.
        QTest::newRow("weekly read 1") << "WochLesen" << 0 << 1 << "1006000000" << 1000;
        QTest::newRow("weekly read 2") << "WochLesen" << 0 << 2 << "1006040000" << 1000;
        QTest::newRow("weekly read 7") << "WochLesen" << 0 << 7 << "1006180000" << 1000;
        QTest::newRow("weekly read 8") << "WochLesen" << 0 << 8 << "" << 0;
        // Block 1 writes the program number with function 11 to 1600; steps 2 to 8 read 0x1600 + 4
        // × (n − 2), so step 8 reads 1618; block 9 selects the next program the same way.
        QTest::newRow("nivorell prog 5") << "NvLesen" << 5 << 1 << "1116000005" << 1000;
        QTest::newRow("nivorell step 2") << "NvLesen" << 5 << 2 << "1016000000" << 1000;
        QTest::newRow("nivorell step 8") << "NvLesen" << 5 << 8 << "1016180000" << 1000;
        QTest::newRow("nivorell next prog") << "NvLesen" << 2 << 9 << "1116000002" << 1000;
        // Proofing reads follow the same pattern at 0300: program 10 is written as 000A, step 5
        // reads 030C, and block 6 selects the next program.
        QTest::newRow("proofing prog 10") << "GaerLesen" << 10 << 1 << "110300000A" << 1000;
        QTest::newRow("proofing step 2") << "GaerLesen" << 10 << 2 << "1003000000" << 1000;
        QTest::newRow("proofing step 5") << "GaerLesen" << 10 << 5 << "10030C0000" << 1000;
        QTest::newRow("proofing next prog") << "GaerLesen" << 3 << 6 << "1103000003" << 1000;
        QTest::newRow("weekly write 1") << "WochSenden" << 0 << 1 << "1106000001" << 1000;
        QTest::newRow("nivorell write 1") << "NvSenden" << 0 << 1 << "1116000001" << 1000;
        // The proofing write is the only builder here whose frame time-out is 2000 ms.
        QTest::newRow("proofing write 1") << "GaerSenden" << 0 << 1 << "1103000001" << 2000;
    }
    void bloecke()
    {
        QFETCH(QString, builder);
        QFETCH(int, prog);
        QFETCH(int, n);
        QFETCH(QString, payload);
        QFETCH(int, timeout);

        // Every builder is called on the weekly-read object; the row alone decides which frame is
        // built.
        QuorvelBefehl *b = u->objekt(Q_WochPrgRd);
        QTimer *t2 = u->engine->TimeOut2;
        // The interval of 4321 and the block number of -7 are sentinels that show whether a
        // builder touched them.
        t2->setInterval(4321);
        P().BlockNr = -7;
        // Thirty copies of 0001 give every write row its first data word.
        const QString text = QStringLiteral("0001").repeated(30);
        if (builder == QLatin1String("Status"))
            b->StatusLesen();
        else if (builder == QLatin1String("Stoer"))
            b->StoerungLesen(n);
        else if (builder == QLatin1String("Firmware"))
            b->FirmwareLesen(n);
        else if (builder == QLatin1String("WochLesen"))
            b->WochPrgBlockLesen(n);
        else if (builder == QLatin1String("NvLesen"))
            b->NivorellBlockLesen(quint8(prog), n);
        else if (builder == QLatin1String("GaerLesen"))
            b->GaerProgBlockLesen(quint8(prog), n);
        else if (builder == QLatin1String("WochSenden"))
            b->WochPrgBlockSenden(text, n);
        else if (builder == QLatin1String("NvSenden"))
            b->NivorellBlockSenden(0, text, n);
        else if (builder == QLatin1String("GaerSenden"))
            b->GaerProgBlockSenden(0, text, n);

        if (payload.isEmpty()) {
            QVERIFY(u->port.frames.isEmpty());
            // A builder that sends nothing leaves the frame timer's interval and state alone.
            QCOMPARE(t2->interval(), 4321);
            QVERIFY(!t2->isActive());
            return;
        }
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(QString::fromLatin1(u->port.frames[0]), Frame(payload));
        // Four address characters, "58", a ten-character payload, two checksum characters and the
        // carriage return.
        QCOMPARE(u->port.frames[0].size(), 19);
        QVERIFY(t2->isActive());
        QCOMPARE(t2->interval(), timeout);
        // Every builder except the status read records its block number.
        QCOMPARE(P().BlockNr, builder == QLatin1String("Status") ? -7 : n);
        // Sending a frame leaves the receive buffer empty.
        QCOMPARE(u->engine->EmpfangsPuffer, QString());
    }

    void wochenprogrammSchreiben()
    {
        QString text;
        // Words 0000 to 001B, all distinct, so a word sent from the wrong position would show.
        for (int i = 0; i < 28; ++i)
            text += QStringLiteral("%1").arg(i, 4, 16, QLatin1Char('0')).toUpper();
        QuorvelBefehl *b = u->objekt(Q_WochPrgWr);
        // Block 1 takes the whole text and keeps it; each later block takes its own word from what
        // was kept.
        b->WochPrgBlockSenden(text, 1);
        for (int n = 2; n <= 28; ++n)
            b->WochPrgBlockSenden(QStringLiteral("ZZZZ"), n);   // later blocks ignore the text
        QCOMPARE(u->port.frames.size(), 28);
        for (int n = 1; n <= 28; ++n) {
            const QByteArray &f = u->port.frames[n - 1];
            // Block n writes register 0x0600 + n − 1, one register per word, so block 28 writes
            // 061B.
            QCOMPARE(Register(f), QStringLiteral("%1").arg(0x0600 + n - 1, 4, 16, QLatin1Char('0')).toUpper());
            QCOMPARE(Datenwort(f), text.mid(4 * (n - 1), 4));
            QCOMPARE(f.mid(6, 2), QByteArray("11"));
        }
        // After the last block both the buffer and SendeRest hold the final word, the last four
        // characters.
        QCOMPARE(u->service()->NvPuffer, text.right(4));
        QCOMPARE(b->SendeRest, text.right(4));
        QVERIFY(u->engine->TimeOut2->isActive());
        QCOMPARE(u->engine->TimeOut2->interval(), 1000);
    }

    void nivorellListeSchreiben()
    {
        QString liste;
        // Ten programs of 25 words each; a word is the program number followed by the word index,
        // both as two decimal digits, so word 24 of program 1 reads 0124.
        for (int k = 1; k <= 10; ++k)
            for (int i = 0; i < 25; ++i)
                liste += QStringLiteral("%1%2").arg(k, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(liste.size(), 1000);
        QuorvelBefehl *b = u->objekt(Q_NVRecRest);
        // The first block, with program 1, loads the whole list; blocks 2 to 25 carry on from it
        // without text.
        b->NivorellBlockSenden(1, liste, 1);
        for (int n = 2; n <= 25; ++n)
            b->NivorellBlockSenden(0, QString(), n);
        // Block 26 with program 2 starts the second program from the stored list.
        b->NivorellBlockSenden(2, QString(), 26);
        b->NivorellBlockSenden(0, QString(), 27);
        QCOMPARE(u->port.frames.size(), 27);
        QCOMPARE(u->service()->NvListPuffer, liste);
        QCOMPARE(Datenwort(u->port.frames[0]), QStringLiteral("0100"));
        // Within a program, block n writes 0x1600 + n − 1: block 25 writes 1618, and the second
        // program starts again at 1600.
        QCOMPARE(Register(u->port.frames[24]), QStringLiteral("1618"));
        QCOMPARE(Datenwort(u->port.frames[24]), QStringLiteral("0124"));
        QCOMPARE(Register(u->port.frames[25]), QStringLiteral("1600"));
        QCOMPARE(Datenwort(u->port.frames[25]), QStringLiteral("0200"));
        QCOMPARE(Datenwort(u->port.frames[26]), QStringLiteral("0201"));
        // Program 2 begins at character 100; SendeRest holds its 24 words from 0201 at character
        // 104 on, 96 characters.
        QCOMPARE(b->SendeRest, liste.mid(104, 96));
    }

    void gaerListeSchreiben52()
    {
        // With this layout each proofing program has 13 fields, so ten programs take 520
        // characters.
        GaerProgLayoutSetzen(false);
        QCOMPARE(P().GaerProgFelder, quint8(13));
        QString liste;
        for (int k = 1; k <= 10; ++k)
            for (int i = 0; i < 13; ++i)
                liste += QStringLiteral("%1%2").arg(k, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(liste.size(), 520);
        QuorvelBefehl *b = u->objekt(Q_GaerRecRest);
        b->GaerProgBlockSenden(1, liste, 1);
        for (int n = 2; n <= 13; ++n)
            b->GaerProgBlockSenden(0, QString(), n);
        b->GaerProgBlockSenden(2, QString(), 14);
        QCOMPARE(u->port.frames.size(), 14);
        for (int n = 1; n <= 13; ++n) {
            // Block n writes 0x0300 + n − 1, so block 13 writes 030C.
            QCOMPARE(Register(u->port.frames[n - 1]), QStringLiteral("03%1").arg(n - 1, 2, 16, QLatin1Char('0')).toUpper());
            QCOMPARE(Datenwort(u->port.frames[n - 1]), liste.mid(4 * (n - 1), 4));
        }
        QCOMPARE(Register(u->port.frames[13]), QStringLiteral("0300"));
        // Block 14 opens program 2 at register 0300 with its first word, found at character 52.
        QCOMPARE(Datenwort(u->port.frames[13]), liste.mid(52, 4));
        QCOMPARE(u->service()->GaerListPuffer, liste);
        // GaerSendeRest holds program 2's 13 words, characters 52 to 103.
        QCOMPARE(b->GaerSendeRest, liste.mid(52, 52));
        QCOMPARE(u->engine->TimeOut2->interval(), 2000);
    }

    void kurzerTextGibtKurzesDatenwort()
    {
        // A two-character text is sent as a two-character data word, which makes the frame 17
        // characters long instead of 19.
        u->objekt(Q_GaerProgWr)->GaerProgBlockSenden(0, QStringLiteral("12"), 1);
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(Datenwort(u->port.frames[0]), QStringLiteral("12"));
        QCOMPARE(u->port.frames[0].size(), 17);
    }

    void uhr_data()
    {
        QTest::addColumn<bool>("ab352");
        QTest::addColumn<QString>("sommer");
        QTest::addColumn<QStringList>("register_");
        QTest::addColumn<QString>("sommerwort");
        // From firmware 352 on, the clock blocks go to 0809 to 080C, while older firmware uses
        // 0B01, 0B02, 0B03 and 0B13. Only the flag "1" gives the summer word 0001; "0" and "x"
        // give 0000.
        QTest::newRow("352 summer") << true << "1" << QStringList{"0809", "080A", "080B", "080C"} << "0001";
        QTest::newRow("old winter") << false << "0" << QStringList{"0B01", "0B02", "0B03", "0B13"} << "0000";
        QTest::newRow("other flag") << true << "x" << QStringList{"0809", "080A", "080B", "080C"} << "0000";
    }
    void uhr()
    {
        QFETCH(bool, ab352);
        QFETCH(QString, sommer);
        QFETCH(QStringList, register_);
        QFETCH(QString, sommerwort);
        P().FirmwareGelesenAb352 = ab352;
        // Cleared so that block 1 takes its summer flag from the text it is given.
        P().UhrNachFirmware = false;
        QuorvelBefehl *b = u->objekt(Q_TimeWr);
        // 4 March 2026, 05:06: a swap of day and month or of hours and minutes shows.
        b->Uhr = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
        // Only block 1 passes the summer flag; the texts of later blocks do not change SommerZeit.
        for (int n = 1; n <= 4; ++n)
            b->UhrBlockSenden(n == 1 ? sommer : QStringLiteral("1"), n);
        // Block 5 is past the last block and sends nothing.
        b->UhrBlockSenden(QString(), 5);
        QCOMPARE(u->port.frames.size(), 4);
        QCOMPARE(b->SommerZeit, sommer);
        for (int n = 0; n < 4; ++n) {
            QCOMPARE(Register(u->port.frames[n]), register_[n]);
            QCOMPARE(u->port.frames[n].mid(6, 2), QByteArray("11"));
        }
        // Hours and minutes give 0506, day and month give 0403, then comes the year 2026.
        QCOMPARE(Datenwort(u->port.frames[0]), QStringLiteral("0506"));
        QCOMPARE(Datenwort(u->port.frames[1]), QStringLiteral("0403"));
        QCOMPARE(Datenwort(u->port.frames[2]), QStringLiteral("2026"));
        QCOMPARE(Datenwort(u->port.frames[3]), sommerwort);
        QCOMPARE(u->engine->TimeOut2->interval(), 1000);
    }

    void uhrNachFirmwareBehaeltSommerzeit()
    {
        // The clock write starts with the firmware read at 0B11 and sets the mark that the clock
        // follows it.
        u->anfordern(QStringLiteral("DTW\t00\t1"));
        QuorvelBefehl *b = u->objekt(Q_TimeWr);
        QVERIFY(P().UhrNachFirmware);
        QCOMPARE(Register(u->port.frames[0]), QStringLiteral("0B11"));
        // Block 1 with an empty text after the firmware read keeps the summer flag "1" from the
        // request and clears the mark.
        b->UhrBlockSenden(QString(), 1);
        QVERIFY(!P().UhrNachFirmware);
        QCOMPARE(b->SommerZeit, QStringLiteral("1"));
    }

    void adresseJedesMalNeu()
    {
        QuorvelBefehl *b = u->objekt(Q_WochPrgRd);
        b->WochPrgBlockLesen(1);
        // The address is read again for each frame, so the second block goes to 0A01 and Adresse
        // follows it.
        u->engine->setAdresse(QStringLiteral("0A01"));
        b->WochPrgBlockLesen(2);
        QCOMPARE(QString::fromLatin1(u->port.frames[1]), Frame(QStringLiteral("1006040000"), QStringLiteral("0A01")));
        QCOMPARE(b->Adresse, QStringLiteral("0A01"));
    }

    void qorMeldungBeimStart_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<bool>("bleibt");
        // A status request keeps the message lines, while a weekly read clears them when it
        // starts.
        QTest::newRow("status keeps") << "PST\t00\t" << true;
        QTest::newRow("weekly read empties") << "WPR\t00\t" << false;
    }
    void qorMeldungBeimStart()
    {
        QFETCH(QString, anfrage);
        QFETCH(bool, bleibt);
        u->service()->MeldungMemoZeile(QStringLiteral("alt"));
        u->anfordern(anfrage);
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(u->service()->QorMeldung().size(), bleibt ? 1 : 0);
    }

    void beendenStartetNichts()
    {
        // With Beenden set, starting a command sends nothing, does not wait and starts no
        // time-out.
        P().Beenden = true;
        u->objekt(Q_WochPrgRd)->Ausfuehren(0, QString());
        QVERIFY(u->port.frames.isEmpty());
        QVERIFY(!P().Wartet);
        QVERIFY(!u->engine->TimeOut1->isActive());
    }

    void ohneErstenSchrittKeinStart_data()
    {
        QTest::addColumn<QString>("name");
        // These commands have no first step, so starting them sends nothing and leaves the engine
        // idle.
        QTest::newRow("time read") << Q_TimeRd.Name;
        QTest::newRow("none") << Q_None.Name;
    }
    void ohneErstenSchrittKeinStart()
    {
        QFETCH(QString, name);
        for (QuorvelBefehl *b : P().BefehlsTabelle)
            if (b->Name == name)
                b->Ausfuehren(0, QString());
        QVERIFY(!P().Wartet);
        QVERIFY(u->port.frames.isEmpty());
    }

    // A fault read outside slots 1 to 8 sends nothing but still ends its try.
    void stoerungOhneFrameEndetImTimeout()
    {
        // Slot 0 builds no frame, yet the engine waits and the frame timer runs.
        u->anfordern(QStringLiteral("STO\t00\t0"));
        QVERIFY(u->port.frames.isEmpty());
        QVERIFY(P().Wartet);
        QVERIFY(u->engine->TimeOut2->isActive());
        // Three expiries use up the fault command's three tries, and the failure ends as a
        // QUORVELFEHLER result.
        for (int i = 0; i < 3; ++i)
            u->engine->TimeOut2Timer();
        QVERIFY(!P().Wartet);
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QUORVELFEHLER"));
    }

    // The object's own start, as a retry runs it: only a list transfer clears the flag.
    void listeStartLoeschtAbbruch_data()
    {
        QTest::addColumn<const NeuerBefehl *>("befehl");
        QTest::addColumn<QString>("daten");
        QTest::addColumn<bool>("geloescht");
        // The four list transfers clear Abbruch as they start; a single Nivorell read leaves it
        // set.
        QTest::newRow("GRSave") << &Q_GaerRecSave << QString() << true;
        QTest::newRow("GRRest") << &Q_GaerRecRest << "x" << true;
        QTest::newRow("NVSave") << &Q_NVRecSave << QString() << true;
        QTest::newRow("NVRest") << &Q_NVRecRest << "x" << true;
        QTest::newRow("single read keeps") << &Q_NivorellRd << "3" << false;
    }
    void listeStartLoeschtAbbruch()
    {
        QFETCH(const NeuerBefehl *, befehl);
        QFETCH(QString, daten);
        QFETCH(bool, geloescht);
        P().Abbruch = true;
        u->objekt(*befehl)->Ausfuehren(0, daten);
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(P().Abbruch, !geloescht);
    }

    void wiederholungLaedtListeNeu()
    {
        const QString liste = QStringLiteral("ABCD").repeated(250);
        // 250 copies of ABCD make the 1000-character Nivorell list.
        u->anfordern(QStringLiteral("NVRest\t00\t") + liste);
        QuorvelBefehl *b = u->objekt(Q_NVRecRest);
        for (int n = 2; n <= 5; ++n)
            b->NivorellBlockSenden(0, QString(), n);
        // The buffer is spoiled, so a retry that reused it instead of the request's data would
        // show.
        u->service()->NvListPuffer = QStringLiteral("kaputt");
        // The frame time-out retries the command from block 1: it writes ABCD with function 11 to
        // 1600, reloads the list from the request and counts one try.
        u->engine->TimeOut2Timer();
        QCOMPARE(u->port.frames.size(), 6);
        QCOMPARE(Payload(u->port.frames.last()), QStringLiteral("111600ABCD"));
        QCOMPARE(u->service()->NvListPuffer, liste);
        QCOMPARE(P().BlockNr, 1);
        QCOMPARE(b->Versuche, quint8(1));
    }

    // A write that fails is tried once more from a timer, never inside the send: until then
    // nothing else runs as if the frame had gone out, no line is its answer, and no time-out
    // ends its try. Both failures go to the error log only.
    void schreibfehlerEinmalWiederholt_data()
    {
        // The number of writes the port fails in a row; with 2 the single retry fails as well and
        // no frame goes out.
        QTest::addColumn<int>("fehler");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("first fails") << 1 << 1 << QStringList{"Senden2 Comport1:already open!"};
        QTest::newRow("both fail") << 2 << 0
                                   << QStringList{"Senden2 Comport1:already open!",
                                                  "Wiederholung Senden2 Comport1:already open!"};
    }
    void schreibfehlerEinmalWiederholt()
    {
        QFETCH(int, fehler);
        QFETCH(int, frames);
        QFETCH(QStringList, log);
        QStringList gelesen;
        // Records what the weekly-read decoder is given instead of decoding it, and reports it as
        // handled.
        u->service()->Dekoder.WoPrgLesenAntwort = [&](const QString &d) {
            gelesen << d;
            return true;
        };
        bool andereLiefen = false;
        // This runs on the next event-loop turn, so if it is still false after anfordern, the send
        // did not spin the event loop.
        QTimer::singleShot(0, [&] { andereLiefen = true; });
        u->port.schreibFehler = fehler;
        u->anfordern(QStringLiteral("WPR\t00\t"));
        // Nothing ran inside the send; the frame waits.
        QVERIFY(!andereLiefen);
        QVERIFY(u->port.frames.isEmpty());
        QVERIFY(!u->engine->TimeOut2->isActive());
        QCOMPARE(u->errLog().size(), 1);
        // A reply on the line before the frame is out answers nothing.
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF")));
        QVERIFY(gelesen.isEmpty());
        QVERIFY(u->fehler.isEmpty());

        // ComWaitTimer drives the single write retry; once it stops, the retry has run.
        QTRY_VERIFY_WITH_TIMEOUT(!u->engine->ComWaitTimer->isActive(), 5000);
        QVERIFY(andereLiefen);
        QCOMPARE(u->port.frames.size(), frames);
        QCOMPARE(u->gesendet.size(), frames);
        const QStringList zeilen = u->errLog();
        QCOMPARE(zeilen.size(), log.size());
        // Each log line carries a prefix before ": " and then the message.
        for (int i = 0; i < log.size(); ++i)
            QVERIFY2(zeilen[i].endsWith(QStringLiteral(": ") + log[i]), qPrintable(zeilen[i]));
        // The frame time-out ends the try; a reply after the frame is its answer.
        QVERIFY(u->engine->TimeOut2->isActive());
        QVERIFY(P().Wartet);
        QVERIFY(u->fehler.isEmpty());
        if (frames == 0)
            return;
        // Once the frame is out, the same reply reaches the weekly-read decoder.
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF")));
        QCOMPARE(gelesen, QStringList{QStringLiteral("0123456789ABCDEF")});
    }

    // A command that ends while its write waits for the port sends nothing afterwards.
    void schreibfehlerNachDemEnde()
    {
        u->port.schreibFehler = 1;
        u->anfordern(QStringLiteral("WPR\t00\t"));
        QVERIFY(u->engine->ComWaitTimer->isActive());
        // Ends the command while its write retry is pending; the retry then sends nothing.
        u->engine->SetWarteZustand(0, false, false);
        QTRY_VERIFY_WITH_TIMEOUT(!u->engine->ComWaitTimer->isActive(), 5000);
        QVERIFY(u->port.frames.isEmpty());
        QCOMPARE(u->errLog().size(), 1);
    }
};

// No windowed application is needed; the core event loop drives the timers and the delayed write
// retry.
QTEST_GUILESS_MAIN(TestBefehle)
#include "tst_befehle.moc"
