// Reply reception, checking, failure and retry.

#include "engine_umgebung.h"

#include <QtTest>

namespace {

// A line with the right checksum: the 12 head characters, then the data.
QByteArray Zeile(const QString &koerper)
{
    // Appends the two checksum characters from PruefsummeText and a CR to the body. The body
    // "0600581006000007" (12 head characters and 4 data) gives 16 + 2 + 1 = 19 bytes, the length
    // named by the first row of laenge_data.
    return (koerper + PruefsummeText(koerper) + QLatin1Char('\r')).toLatin1();
}

// A proofing program text of 56 characters.
QString GaerText()
{
    // Used only as the parameter of a GPW request in fremdeAntwort_data, where its frames are sent
    // and the stray acknowledgement of another field is dropped.
    return QStringLiteral("0001003C0145015E0168019A030700B4022603200000FFFF02EE003C");
}

} // namespace

// Each test drives the engine of a new EngineUmgebung by requests (u->anfordern) and by bytes
// handed to the port (u->port.liefern). It then checks the lists the environment collects (fehler,
// empfangen, lastError, ergebnisse) and the frames written to the port.
class TestAntwort : public QObject
{
    Q_OBJECT
    std::unique_ptr<EngineUmgebung> u;
    // Filled by the decoders that wochenLeserEinsetzen, verspaeteteAntwortImBlocklesen and crLf
    // install. init clears it, so each data row starts empty.
    QStringList daten;   // what the weekly-read decoder got

    // With annehmen false the decoder refuses the data. abgelehnteAntwortOhneFehlertext shows this
    // as a failed try whose error line has an empty reason.
    void wochenLeserEinsetzen(bool annehmen = true)
    {
        u->service()->Dekoder.WoPrgLesenAntwort = [this, annehmen](const QString &d) {
            daten << d;
            // Only an accepting decoder calls FensterWarteZustand, which ends the command; the
            // tests then see Wartet false. A refusing decoder leaves the retry to the engine.
            if (annehmen)
                u->service()->FensterWarteZustand(0, true, false);
            return annehmen;
        };
    }
    // The command line as error lines quote it: number, tab, the object name Q_WochPrgRd, tab, and
    // the empty parameter of "WPR\t00\t". Failure lines end with this, then ":" and the reason.
    QString wprZeile() const { return QStringLiteral("0\tQ_WochPrgRd\t"); }
    // Every decoder keeps the data it gets in Erhalten and ends the command.
    void alleDekoderMerken(QStringList &Erhalten)
    {
        // Erhalten is captured by reference, so the caller's list must live as long as these
        // decoders can be called; each caller keeps it as a local for the whole test.
        auto merken = [this, &Erhalten](const QString &d) {
            Erhalten << d;
            u->service()->FensterWarteZustand(0, true, false);
            return true;
        };
        QuorvelDekoder &d = u->service()->Dekoder;
        // One chained assignment installs the same recording lambda in all five decoders that take
        // only the data.
        d.StatusAntwort = d.StoerAntwort = d.WoPrgLesenAntwort = d.WoPrgSendenAntwort = d.ZeitSendenAntwort = merken;
        // The firmware decoder returns a number: 352 when the data was kept, 0 otherwise.
        // firmwareNullAbgelehnt shows that 0 counts as a refused reply.
        d.FirmwareAntwort = [merken](const QString &x) { return merken(x) ? 352 : 0; };
        // The four list decoders also get a position as their first argument; it is ignored here,
        // and listenPosition checks it instead.
        d.GaerLesenAntwort = d.GaerSendenAntwort = d.NvLesenAntwort = d.NvSendenAntwort =
            [merken](qint32, const QString &x) { return merken(x); };
    }

private slots:
    void init()
    {
        // A new environment for each test and row, so frames, error lines, try counts and the echo
        // state never carry over from the test before.
        u = std::make_unique<EngineUmgebung>();
        daten.clear();
    }
    // Destroys the environment and its engine before the next row builds a new one.
    void cleanup() { u.reset(); }

    // The row names give the whole line length: 12 head characters, the data, 2 checksum
    // characters and the CR. For example, 8 data give 12 + 8 + 2 + 1 = 23. Lengths 18 and 20 are
    // refused by the length check.
    void laenge_data()
    {
        QTest::addColumn<QString>("koerper");     // without checksum and CR
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<QString>("erwartet");    // data to the decoder, or the error text
        // The reply head, which pruefsumme_data reads as 0600 58 10 0600.
        const QString k = QStringLiteral("060058100600");
        const QString d16 = QStringLiteral("0123456789ABCDEF");
        QTest::newRow("19: 4 data") << k + "0007" << true << "0007";
        QTest::newRow("31: 16 data") << k + d16 << true << d16;
        // 20 data characters: only the last 16 reach the decoder.
        QTest::newRow("35: last 16 of 20") << k + "WXYZ" + d16 << true << d16;
        // 24 data characters: the last 20 are kept, and their leading "0000" is dropped, so 16
        // remain.
        QTest::newRow("39: 0000 after trim") << k + "WXYZ0000" + d16 << true << d16;
        // The same length without the leading "0000": all of the last 20 reach the decoder.
        QTest::newRow("39: no 0000") << k + "WXYZ1111" + d16 << true << "1111" + d16;
        // A 68-character status record: the decoder gets the 64 characters after its "0010".
        QTest::newRow("83: status 64") << k + "0010" + QString(64, 'S') << true << QString(64, 'S');
        QTest::newRow("15: empty data") << k << true << "";
        QTest::newRow("23: 8 data") << k + "12345678" << true << "12345678";
        // 12 + 3 data + 2 + 1 = 18 characters, a length none of the accepted rows has.
        QTest::newRow("18") << k + "000" << false << "Falsche Länge: 18";
        QTest::newRow("20") << k + "00000" << false << "Falsche Länge: 20";
    }
    // Each row delivers its line for the first frame of a weekly read. An accepted line reaches
    // the decoder and is recorded in empfangen. A refused line leaves one error line and one
    // lastError entry, and the read starts again.
    void laenge()
    {
        QFETCH(QString, koerper);
        QFETCH(bool, angenommen);
        QFETCH(QString, erwartet);
        wochenLeserEinsetzen();
        u->anfordern(QStringLiteral("WPR\t00\t"));
        const QByteArray z = Zeile(koerper);
        u->port.liefern(z);
        if (angenommen) {
            QCOMPARE(daten, QStringList{erwartet});
            QCOMPARE(u->empfangen, QStringList{QString::fromLatin1(z)});
            QVERIFY(u->fehler.isEmpty());
            QVERIFY(!P().Wartet);
        } else {
            QVERIFY(daten.isEmpty());
            QVERIFY(u->empfangen.isEmpty());
            QCOMPARE(u->fehler.size(), 1);
            // The error line quotes the command line after "__", then the length text. lastError
            // below uses "-" as the separator instead.
            QVERIFY2(u->fehler[0].endsWith(QStringLiteral("__") + wprZeile() + ":" + erwartet), qPrintable(u->fehler[0]));
            QVERIFY(u->lastError[0].endsWith(QStringLiteral("-") + wprZeile() + ":" + erwartet));
            // The first try's frame and the retry's, which starts again from the first frame.
            QCOMPARE(u->port.frames.size(), 2);   // retried from the first frame
        }
    }

    // Each row is a line for the first frame of a weekly read that must fail only on its checksum:
    // too short to hold the head, the checksum altered, a non-hex checksum character, or the
    // checksum in lower case.
    void pruefsumme_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        const QByteArray gut = Antwort(QStringLiteral("0600"), QStringLiteral("0000"));
        QByteArray klein = gut;
        // Indexes size-3 and size-2 are the two checksum characters before the CR; only letters
        // change.
        for (int i = klein.size() - 3; i < klein.size() - 1; ++i)
            klein[i] = char(QChar::toLower(uint(uchar(klein[i]))));
        QByteArray falsch = gut;
        // Swaps '0' for '1' and any other character for '0', so the checksum differs from the
        // correct one whatever it was.
        falsch[falsch.size() - 2] = falsch[falsch.size() - 2] == '0' ? '1' : '0';
        QTest::newRow("3 chars") << QByteArray("0A\r");
        QTest::newRow("7 chars") << QByteArray("060058\r");
        QTest::newRow("11 chars") << QByteArray("0600581006\r");
        QTest::newRow("wrong") << falsch;
        // Keeps everything up to the checksum and puts "G1", with G not a hex digit, in its place.
        QTest::newRow("not hex") << (gut.left(gut.size() - 3) + "G1\r");
        // 0600 58 10 0600 0000 has the checksum 1A.
        if (klein != gut)
            QTest::newRow("lower case") << klein;
    }
    // Every row: nothing reaches the decoder, and exactly one error line ends with the WPR command
    // line and ":ChksmFehler Empfang!".
    void pruefsumme()
    {
        QFETCH(QByteArray, zeile);
        wochenLeserEinsetzen();
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.liefern(zeile);
        QVERIFY(daten.isEmpty());
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY2(u->fehler[0].endsWith(wprZeile() + ":ChksmFehler Empfang!"), qPrintable(u->fehler[0]));
    }

    // Guards the lower-case row: that row is added only when lowering changes the checksum, so
    // this fails if the checksum has no letter.
    void kleinePruefsummeHatBuchstaben()
    {
        // Makes sure the lower-case row above exists.
        const QByteArray gut = Antwort(QStringLiteral("0600"), QStringLiteral("0000"));
        // The two checksum characters, just before the CR.
        const QByteArray pruef = gut.mid(gut.size() - 3, 2);
        QVERIFY(pruef.toLower() != pruef);
    }

    // The third argument of Antwort puts the code into the reply where the function code stands.
    // Codes 81 to 88 each give their error text, while 80 and 89 pass as ordinary replies.
    void statusCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("81") << "81" << "Wrong password!";
        QTest::newRow("82") << "82" << "Wrong type of controller!";
        QTest::newRow("83") << "83" << "Wrong checksum!";
        QTest::newRow("84") << "84" << "Contains no allowable signs!";
        QTest::newRow("85") << "85" << "Write to Eprom is not possible!";
        QTest::newRow("86") << "86" << "Wrong End sign!";
        QTest::newRow("87") << "87" << "timeout!";
        QTest::newRow("88") << "88" << "Wrong Function code!";
        QTest::newRow("80 passes") << "80" << "";
        QTest::newRow("89 passes") << "89" << "";
    }
    // A code with a text is a failed try: one error line, the first frame sent again unchanged,
    // and a try count of 1.
    void statusCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        wochenLeserEinsetzen();
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0000"), code));
        if (text.isEmpty()) {
            QCOMPARE(daten.size(), 1);
            QVERIFY(u->fehler.isEmpty());
            return;
        }
        QVERIFY(daten.isEmpty());
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(wprZeile() + ":" + text));
        QCOMPARE(u->port.frames.size(), 2);
        QCOMPARE(u->port.frames[1], u->port.frames[0]);
        QCOMPARE(u->objekt(Q_WochPrgRd)->Versuche, quint8(1));
    }

    // A "!" before the line is skipped. The decoder gets the data, and empfangen records the line
    // without the "!".
    void ausrufezeichen()
    {
        wochenLeserEinsetzen();
        u->anfordern(QStringLiteral("WPR\t00\t"));
        const QByteArray z = Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF"));
        u->port.liefern("!" + z);
        QCOMPARE(daten, QStringList{QStringLiteral("0123456789ABCDEF")});
        QCOMPARE(u->empfangen, QStringList{QString::fromLatin1(z)});
    }

    // A reply that passes the checks but names another frame (its register or address is not
    // that of the frame just sent) is dropped with one error line: no failed try, not received,
    // nothing re-sent, both time-outs run on. The right reply or the frame time-out then ends
    // the try as without the stray line.
    void fremdeAntwort_data()
    {
        // Each row starts a request, delivers a line that passes its own checks but belongs
        // elsewhere, and checks the error text. The row then either fires the frame time-out or
        // delivers the right reply.
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<QByteArray>("fremd");
        QTest::addColumn<QString>("text");               // the error line, before the line itself
        QTest::addColumn<bool>("zeitueberschreitung");   // else the right reply follows
        const QString d16 = QStringLiteral("0123456789ABCDEF");
        const QString status = QStringLiteral("0010") + QString(64, QLatin1Char('0'));
        const QString reg = QStringLiteral("Antwort auf anderes Register verworfen: ");
        const QString adr = QStringLiteral("Antwort einer anderen Adresse verworfen: ");
        // The first frame of a weekly read asks for register 0600, so a reply for 0604 is for
        // another block.
        QTest::newRow("weekly read, next block") << "WPR\t00\t" << Antwort("0604", d16) << reg << false;
        // The fourth argument of Antwort changes the address in the reply and keeps register 0600.
        QTest::newRow("weekly read, another address")
            << "WPR\t00\t" << Antwort("0600", d16, "10", "0601") << adr << false;
        QTest::newRow("leading !") << "WPR\t00\t" << "!" + Antwort("0618", d16) << reg << false;
        QTest::newRow("weekly read, then frame time-out") << "WPR\t00\t" << Antwort("0610", d16) << reg << true;
        // The number read asks another register than 1700, which a status record names.
        QTest::newRow("Nivorell read, status reply") << "NVR\t00\t5" << Antwort("1700", status) << reg << false;
        QTest::newRow("Nivorell read, status reply, then frame time-out")
            << "NVR\t00\t5" << Antwort("1700", status) << reg << true;
        // Function "11" marks a write acknowledgement, here naming field 1 of the proofing
        // program.
        QTest::newRow("proofing write, ack of field 1")
            << "GPW\t00\t" + GaerText() << Antwort("0301", "003C", "11") << reg << false;
        QTest::newRow("weekly write, ack of the last field, then frame time-out")
            << "WPW\t00\t" + QString(112, QLatin1Char('1')) << Antwort("061B", "1111", "11") << reg << true;
        // A status request asks 1700; the fault register 3001 is another register.
        QTest::newRow("status request, fault reply") << "PST\t00\t" << Antwort("3001", "0000") << reg << false;
        QTest::newRow("fault read, status reply") << "STO\t00\t2" << Antwort("1700", status) << reg << false;
        // The firmware read's first frame asks 0B11, as firmwareNullAbgelehnt shows, so 0B12 is
        // another register.
        QTest::newRow("firmware read, second register") << "FWR\t00\t" << Antwort("0B12", "3532") << reg << false;
        QTest::newRow("clock write, clock ack to its firmware read")
            << "DTW\t00\t1" << Antwort("0809", "1200", "11") << reg << false;
        // The register of the frame, with the other function: a late answer to another frame.
        const QString fkt = QStringLiteral("Antwort auf andere Funktion verworfen: ");
        // Register 1600 matches the frame, but function 10 is a read reply, which is refused as
        // being for another function.
        QTest::newRow("Nivorell read, read reply to its number write")
            << "NVR\t00\t5" << Antwort("1600", "0005") << fkt << false;
        QTest::newRow("weekly write, read reply of its register, then frame time-out")
            << "WPW\t00\t" + QString(112, QLatin1Char('1')) << Antwort("0600", d16) << fkt << true;
        // A fault number outside 1 to 8 sends no frame: no reply is its answer.
        QTest::newRow("fault read without frame") << "STO\t00\t9" << Antwort("3029", "0000") << reg << true;
    }
    // Sets Versuche to 1 before the stray line, so a wrong count shows as 2 and a wrong success as
    // 0. It records block number, frame count and send counter to prove none of them moves.
    void fremdeAntwort()
    {
        QFETCH(QString, anfrage);
        QFETCH(QByteArray, fremd);
        QFETCH(QString, text);
        QFETCH(bool, zeitueberschreitung);
        QStringList erhalten;
        alleDekoderMerken(erhalten);

        u->anfordern(anfrage);
        QuorvelBefehl *b = P().AktuellerBefehl;
        QVERIFY(P().Wartet);
        const qsizetype frames = u->port.frames.size();
        b->Versuche = 1;
        const int blockNr = P().BlockNr;
        // The value must stay the same through the stray line; the check after it compares against
        // this.
        const quint64 gestartet = u->engine->SendeZaehler();

        u->port.liefern(fremd);
        QVERIFY(erhalten.isEmpty());
        // Date and time, then the text and the line without "!" and terminator.
        QByteArray zeile = fremd.chopped(1);
        if (zeile.startsWith('!'))
            zeile.remove(0, 1);
        QCOMPARE(u->fehler.size(), 1);
        // After "__" the line holds the row's text and the stray line without "!" and CR.
        QCOMPARE(u->fehler[0].section(QStringLiteral("__"), 1), text + QString::fromLatin1(zeile));
        // Before "__" stands a time stamp as long as QuorvelEngine::JetztText().
        QCOMPARE(u->fehler[0].section(QStringLiteral("__"), 0, 0).size(), QuorvelEngine::JetztText().size());
        QVERIFY(u->empfangen.isEmpty());
        QVERIFY(u->lastError.isEmpty());
        QVERIFY(u->ergebnisse.isEmpty());
        QCOMPARE(b->Versuche, quint8(1));
        QCOMPARE(P().AktuellerBefehl, b);
        QCOMPARE(P().BlockNr, blockNr);
        QCOMPARE(u->port.frames.size(), frames);
        QVERIFY(P().Wartet);
        // Both time-outs run on as armed for the frame.
        QVERIFY(u->engine->TimeOut2->isActive());
        QVERIFY(u->engine->TimeOut1->isActive());
        QCOMPARE(u->engine->SendeZaehler(), gestartet);

        if (zeitueberschreitung) {
            // The frame time-out armed for the frame ends the try as usual.
            u->engine->TimeOut2Timer();
            QCOMPARE(b->Versuche, quint8(2));
            QCOMPARE(u->fehler.size(), 2);
            QVERIFY2(u->fehler[1].endsWith(QStringLiteral("__") + b->Zeile + ":TIMEOUT"), qPrintable(u->fehler[1]));
            // The retry sends all frames again from the first, doubling the count. The check below
            // runs only if frames > 0, as "STO\t00\t9" sends no frame.
            QCOMPARE(u->port.frames.size(), 2 * frames);   // started again from its first frame
            if (frames > 0)
                QCOMPARE(u->port.frames.last(), u->port.frames.first());
            QVERIFY(erhalten.isEmpty());
            return;
        }
        // The right reply still finds its frame.
        const QByteArray richtig = Antwort(QString::fromLatin1(u->port.frames.last().mid(8, 4)), "0123456789ABCDEF",
                                           QString::fromLatin1(u->port.frames.last().mid(6, 2)));
        u->port.liefern(richtig);
        QCOMPARE(erhalten, QStringList{QStringLiteral("0123456789ABCDEF")});
        QCOMPARE(u->empfangen, QStringList{QString::fromLatin1(richtig)});
        QCOMPARE(u->fehler.size(), 1);
        // The success resets the try count that was set to 1 before.
        QCOMPARE(b->Versuche, quint8(0));
        QVERIFY(!P().Wartet);
    }

    // A stray line that fails the checks of its own is a failed try as before, whatever
    // register it names.
    void fremdeFehlerzeileZaehlt_data()
    {
        // Every row names register 0604 while the weekly read waits for 0600. Each still counts as
        // a failed try, because the line fails its own check first.
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QString>("fehlerText");
        QByteArray falsch = Antwort("0604", "0123456789ABCDEF");
        falsch[falsch.size() - 2] = falsch[falsch.size() - 2] == '0' ? '1' : '0';
        QTest::newRow("checksum") << falsch << "ChksmFehler Empfang!";
        QTest::newRow("status 85") << Antwort("0604", "0000", "85") << "Write to Eprom is not possible!";
        QTest::newRow("length") << Antwort("0604", "000") << "Falsche Länge: 18";
    }
    void fremdeFehlerzeileZaehlt()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QString, fehlerText);
        wochenLeserEinsetzen();
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.liefern(zeile);
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY2(u->fehler[0].endsWith(wprZeile() + ":" + fehlerText), qPrintable(u->fehler[0]));
        // One failed try counted and the first frame sent again.
        QCOMPARE(u->objekt(Q_WochPrgRd)->Versuche, quint8(1));
        QCOMPARE(u->port.frames.size(), 2);
    }

    // Every frame of a multi-frame read is answered by the reply naming it; a late reply to
    // the frame before is dropped wherever it comes.
    void verspaeteteAntwortImBlocklesen()
    {
        // Chains the block reads: after blocks 1 and 2 the decoder asks for the next block, and
        // after block 3 it ends the command. The registers go 0600, 0604, 0608.
        u->service()->Dekoder.WoPrgLesenAntwort = [this](const QString &d) {
            daten << d;
            if (P().BlockNr < 3)
                u->objekt(Q_WochPrgRd)->WochPrgBlockLesen(P().BlockNr + 1);
            else
                u->service()->FensterWarteZustand(0, true, false);
            return true;
        };
        u->anfordern(QStringLiteral("WPR\t00\t"));
        // Block 1 is accepted, and the decoder sends the frame for block 2 (0604).
        u->port.liefern(Antwort("0600", "1111111111111111"));
        // Block 1's reply once more (a late copy), then block 2's, in one notification.
        u->port.liefern(Antwort("0600", "1111111111111111") + Antwort("0604", "2222222222222222"));
        // Block 2 again, now while block 3 (0608) is waiting, so it is dropped with the second
        // error line.
        u->port.liefern(Antwort("0604", "2222222222222222"));
        // Block 3 is accepted and the command ends.
        u->port.liefern(Antwort("0608", "3333333333333333"));
        QCOMPARE(daten, QStringList({"1111111111111111", "2222222222222222", "3333333333333333"}));
        // Exactly two error lines: the late 0600 in the combined delivery and the late 0604.
        QCOMPARE(u->fehler.size(), 2);
        QCOMPARE(u->fehlerMit(QStringLiteral("Antwort auf anderes Register verworfen: 060058100600")), 1);
        QCOMPARE(u->fehlerMit(QStringLiteral("Antwort auf anderes Register verworfen: 060058100604")), 1);
        QCOMPARE(u->empfangen.size(), 3);
        QCOMPARE(u->objekt(Q_WochPrgRd)->Versuche, quint8(0));
        QVERIFY(!P().Wartet);
    }

    // With no request waiting, neither a valid reply nor garbage leaves a decoder call, a received
    // line or even an error line.
    void ohneWartenIgnoriert()
    {
        wochenLeserEinsetzen();
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0000")));
        u->port.liefern("Unsinn\r");
        QVERIFY(daten.isEmpty());
        QVERIFY(u->empfangen.isEmpty());
        QVERIFY(u->fehler.isEmpty());
    }

    void dreiFehlversuche()
    {
        wochenLeserEinsetzen();
        // Writes an old memo line first. The check of QorMeldung below expects only the error
        // line, so "alt" must no longer be in it.
        u->service()->MeldungMemoZeile(QStringLiteral("alt"));
        u->anfordern(QStringLiteral("WPR\t00\t"));
        for (int i = 0; i < 3; ++i)
            u->engine->TimeOut2Timer();
        // Three tries, one frame each. The third time-out gives up instead of sending a fourth
        // frame.
        QCOMPARE(u->port.frames.size(), 3);
        QCOMPARE(u->fehler.size(), 3);
        for (const QString &f : u->fehler)
            QVERIFY(f.endsWith(wprZeile() + ":TIMEOUT"));
        // The error log gets one line naming the command as failed three times.
        QCOMPARE(u->errLogMit(QStringLiteral("0: Befehl 3* fehlgeschlagen Q_WochPrgRd")), 1);
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].nummer, 0);
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QORWOCHPROG"));
        QCOMPARE(u->ergebnisse[0].text, QStringLiteral("SendNAK"));
        QCOMPARE(u->service()->QorMeldung(), QStringList{QStringLiteral("WochProgrammError")});
        // After giving up, the command slot returns to the Q_None object, the try count is reset
        // for the next run, and TimerHerz runs again.
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_None));
        QCOMPARE(u->objekt(Q_WochPrgRd)->Versuche, quint8(0));
        QVERIFY(!P().Wartet);
        QVERIFY(u->engine->TimerHerz->isActive());
        // A late reply finds nothing waiting.
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF")));
        // The weekly read was given up, so this reply reaches no decoder.
        QVERIFY(daten.isEmpty());
    }

    void aufgebenThemen_data()
    {
        // For each request, the result topic and text after three frame time-outs, and the memo
        // line. STO and FWR report their command line with ":TIMEOUT" under QUORVELFEHLER and
        // leave no memo line.
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("memo");
        QTest::newRow("GPR") << "GPR\t00\t1" << "QORGAERPROG" << "SendNAK" << "GaerProgrammError";
        QTest::newRow("GPW") << "GPW\t00\tx" << "QORGAERPROG" << "SendNAK" << "GaerProgrammError";
        QTest::newRow("GRSave") << "GRSave\t00\t" << "QORGAERLISTE" << "SendNAK" << "GaerRecordError";
        QTest::newRow("GRRest") << "GRRest\t00\tx" << "QORGAERLISTE" << "SendNAK" << "GaerRecordError";
        QTest::newRow("NVR") << "NVR\t00\t1" << "QORNIVORELL" << "SendNAK" << "NivorellError";
        QTest::newRow("NVW") << "NVW\t00\tx" << "QORNIVORELL" << "SendNAK" << "NivorellError";
        QTest::newRow("NVSave") << "NVSave\t00\t" << "QORNIVOLISTE" << "SendNAK" << "Nivorell-Record-Error";
        QTest::newRow("NVRest") << "NVRest\t00\tx" << "QORNIVOLISTE" << "SendNAK" << "Nivorell-Record-Error";
        QTest::newRow("WPW") << "WPW\t00\tx" << "QORWOCHPROG" << "SendNAK" << "WochProgrammError";
        QTest::newRow("DTW") << "DTW\t00\t1" << "QUORVELTIME" << "SendNAK" << "TimeError";
        QTest::newRow("STO") << "STO\t00\t2" << "QUORVELFEHLER" << "0\tQ_Stoer\t2:TIMEOUT" << "";
        QTest::newRow("FWR") << "FWR\t00\t" << "QUORVELFEHLER" << "0\tQ_FirmWare\t:TIMEOUT" << "";
    }
    void aufgebenThemen()
    {
        QFETCH(QString, anfrage);
        QFETCH(QString, topic);
        QFETCH(QString, text);
        QFETCH(QString, memo);
        u->anfordern(anfrage);
        for (int i = 0; i < 3; ++i)
            u->engine->TimeOut2Timer();
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].topic, topic);
        QCOMPARE(u->ergebnisse[0].text, text);
        QCOMPARE(u->service()->QorMeldung(), memo.isEmpty() ? QStringList() : QStringList{memo});
        QVERIFY(!P().Wartet);
    }

    // Status polls fail quietly by count: the first failure gives no line and no repeat, the
    // second in a row gives one error line, and the third gives none. Each failure ends the poll
    // without a retry frame.
    void statusZweimalFehlgeschlagen()
    {
        u->anfordern(QStringLiteral("PST\t00\t"));
        u->engine->TimeOut2Timer();
        QVERIFY(u->fehler.isEmpty());   // once: nothing
        QVERIFY(!P().Wartet);
        QCOMPARE(u->port.frames.size(), 1);   // not repeated
        u->anfordern(QStringLiteral("PST\t00\t"));
        // "kaputt!\r" is 8 characters, so this second failure is reported as a length error.
        u->port.liefern("kaputt!\r");
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(QStringLiteral("__0\tQ_Status\t:Falsche Länge: 8")));
        QCOMPARE(u->lastError.size(), 1);
        QVERIFY(!P().Wartet);
        QCOMPARE(u->port.frames.size(), 2);
        u->anfordern(QStringLiteral("PST\t00\t"));
        u->engine->TimeOut2Timer();
        // The third failure in a row adds no line, no result and no error-log entry.
        QCOMPARE(u->fehler.size(), 1);   // third failure: still one line
        QVERIFY(u->ergebnisse.isEmpty());
        QVERIFY(u->errLog().isEmpty());
        // A status reply resets the count.
        u->anfordern(QStringLiteral("PST\t00\t"));
        // A valid status record resets the count, so the next failure is quiet again.
        u->port.liefern(Antwort(QStringLiteral("1700"), QStringLiteral("0010") + QString(64, QLatin1Char('0'))));
        QCOMPARE(u->objekt(Q_Status)->Versuche, quint8(0));
    }

    void statusUndStoerungEndenVorDemDekoder_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<QString>("register_");
        QTest::addColumn<QString>("daten");
        QTest::newRow("PST") << "PST\t00\t" << "1700" << "0010" + QString(64, QLatin1Char('0'));
        // An empty fault slot: the reply equals the request.
        QTest::newRow("STO") << "STO\t00\t1" << "3001" << "0000";
    }
    // The decoder records Wartet at the moment it is called. For both a status reply and an empty
    // fault slot, the command has already ended and its try count been reset before the decoder
    // runs.
    void statusUndStoerungEndenVorDemDekoder()
    {
        QFETCH(QString, anfrage);
        QFETCH(QString, register_);
        QFETCH(QString, daten);
        bool warteteNoch = true;
        auto dek = [&](const QString &) {
            warteteNoch = P().Wartet;
            return true;
        };
        u->service()->Dekoder.StatusAntwort = dek;
        u->service()->Dekoder.StoerAntwort = dek;
        P().AktuellerBefehl = u->objekt(Q_Status);
        u->anfordern(anfrage);
        // Set to 1 so the reset to 0 by the reply is visible.
        P().AktuellerBefehl->Versuche = 1;
        u->port.liefern(Antwort(register_, daten));
        QVERIFY(!warteteNoch);
        QCOMPARE(P().AktuellerBefehl->Versuche, quint8(0));
    }

    // A refused fault reply is a failed try with an empty reason: the read keeps waiting, and the
    // same frame (register 3010 for fault 4) is sent again.
    void abgelehnteStoerungWiederholt()
    {
        u->service()->Dekoder.StoerAntwort = [](const QString &) { return false; };
        u->anfordern(QStringLiteral("STO\t00\t4"));
        u->port.liefern(Antwort(QStringLiteral("3010"), QStringLiteral("0000")));
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(QStringLiteral("0\tQ_Stoer\t4:")));
        QVERIFY(P().Wartet);
        QCOMPARE(u->port.frames.size(), 2);
        QCOMPARE(u->port.frames[1].mid(8, 4), QByteArray("3010"));
    }

    // A refused fault or firmware reply is a failed try like any other: after the third the
    // read is given up, and the status request queued meanwhile goes out next.
    void abgelehnteAntwortGibtAuf_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<QString>("register_");
        QTest::addColumn<QString>("fehlerText");
        QTest::newRow("fault read") << "STO\t00\t4" << "3010" << "0\tQ_Stoer\t4:";
        QTest::newRow("firmware read") << "FWR\t00\t" << "0B11" << "0\tQ_FirmWare\t:";
    }
    // Each try's reply is refused, and a status request is queued through Kommando while the read
    // runs. Calling TimerHerzTimer after each failure does not send the status frame until the
    // read gives up. After the third try, the result is posted and the fourth frame is the status
    // read (1700).
    void abgelehnteAntwortGibtAuf()
    {
        QFETCH(QString, anfrage);
        QFETCH(QString, register_);
        QFETCH(QString, fehlerText);
        u->service()->Dekoder.StoerAntwort = [](const QString &) { return false; };
        u->service()->Dekoder.FirmwareAntwort = [](const QString &) { return 0; };
        u->anfordern(anfrage);
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("PST\t00\t"));
        for (int versuch = 1; versuch <= 3; ++versuch) {
            QCOMPARE(u->port.frames.size(), versuch);
            QCOMPARE(u->port.frames.last().mid(8, 4), register_.toLatin1());
            u->port.liefern(Antwort(register_, QStringLiteral("12345678")));
            QCOMPARE(u->fehler.size(), versuch);
            // The status request waits while the read is retried.
            u->engine->TimerHerzTimer();
            if (versuch < 3)
                QVERIFY(P().Wartet);
        }
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QUORVELFEHLER"));
        QCOMPARE(u->ergebnisse[0].text, fehlerText);
        QCOMPARE(u->port.frames.size(), 4);
        QCOMPARE(u->port.frames.last().mid(8, 4), QByteArray("1700"));
        QVERIFY(u->makros().isEmpty());
    }

    // A firmware decoder returning 0 refuses the reply: one error line and the frame sent again.
    void firmwareNullAbgelehnt()
    {
        u->service()->Dekoder.FirmwareAntwort = [](const QString &) { return 0; };
        u->anfordern(QStringLiteral("FWR\t00\t"));
        u->port.liefern(Antwort(QStringLiteral("0B11"), QStringLiteral("0001")));
        QCOMPARE(u->fehler.size(), 1);
        QCOMPARE(u->port.frames.size(), 2);
    }

    // With FirmwareGelesenAb352 set, a clock write begins with the firmware read (0B11). The
    // firmware decoder sends the clock block itself (0809), and the write's acknowledgement goes
    // only to ZeitSendenAntwort, not back to the firmware decoder.
    void uhrZuerstFirmwareDekoder()
    {
        int firmware = 0, zeit = 0;
        u->service()->Dekoder.FirmwareAntwort = [&](const QString &) {
            ++firmware;
            P().AktuellerBefehl->UhrBlockSenden(QString(), 1);
            return 352;
        };
        u->service()->Dekoder.ZeitSendenAntwort = [&](const QString &) { ++zeit; return true; };
        P().FirmwareGelesenAb352 = true;
        u->anfordern(QStringLiteral("DTW\t00\t0"));
        u->port.liefern(Antwort(QStringLiteral("0B11"), QStringLiteral("5633")));
        QCOMPARE(firmware, 1);
        // UhrNachFirmware is false after the firmware reply.
        QVERIFY(!P().UhrNachFirmware);
        QCOMPARE(u->port.frames.last().mid(8, 4), QByteArray("0809"));
        u->port.liefern(Antwort(QStringLiteral("0809"), QStringLiteral("1200"), QStringLiteral("11")));
        QCOMPARE(zeit, 1);
        QCOMPARE(firmware, 1);
    }

    void listenPosition_data()
    {
        // Each row sets the block number after the request and checks the position handed to the
        // list decoder. GRSave gives 1, 2 and 3 for blocks 1, 10 and 11, and GRRest gives 1 and 2
        // for blocks 14 and 15. The single-item requests GPR and NVW give 0.
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("position");
        QTest::newRow("GRSave 1") << "GRSave\t00\t" << 1 << 1;
        QTest::newRow("GRSave 10") << "GRSave\t00\t" << 10 << 2;
        QTest::newRow("GRSave 11") << "GRSave\t00\t" << 11 << 3;
        QTest::newRow("GRRest 14") << "GRRest\t00\tx" << 14 << 1;
        QTest::newRow("GRRest 15") << "GRRest\t00\tx" << 15 << 2;
        QTest::newRow("NVSave 9") << "NVSave\t00\t" << 9 << 2;
        QTest::newRow("NVRest 26") << "NVRest\t00\tx" << 26 << 2;
        QTest::newRow("GPR") << "GPR\t00\t3" << 3 << 0;
        QTest::newRow("NVW") << "NVW\t00\tx" << 30 << 0;
    }
    void listenPosition()
    {
        QFETCH(QString, anfrage);
        QFETCH(int, block);
        QFETCH(int, position);
        int erhalten = -1;
        auto dek = [&](qint32 pos, const QString &) {
            erhalten = pos;
            return true;
        };
        QuorvelDekoder &d = u->service()->Dekoder;
        d.GaerLesenAntwort = d.GaerSendenAntwort = d.NvLesenAntwort = d.NvSendenAntwort = dek;
        u->anfordern(anfrage);
        // Changed after the frame went out, so only the position worked out on the reply depends
        // on it.
        P().BlockNr = block;
        const QByteArray &f = u->port.frames.last();
        // The reply copies the last frame's register and function, so it passes as the answer
        // whatever request the row made.
        u->port.liefern(Antwort(QString::fromLatin1(f.mid(8, 4)), QStringLiteral("0000"), QString::fromLatin1(f.mid(6, 2))));
        QCOMPARE(erhalten, position);
    }

    void abbruch_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::newRow("list read") << "NVSave\t00\t";
        QTest::newRow("single read") << "GPR\t00\t3";
        QTest::newRow("weekly read") << "WPR\t00\t";
    }
    // The cancel command only marks the abort. The next line, even the garbage "x\r", ends the
    // command with "Benutzerabbruch!" instead of a failure. So there is no result, no error-log
    // line and no retry frame, and the try count stays 0.
    void abbruch()
    {
        QFETCH(QString, anfrage);
        u->anfordern(anfrage);
        QuorvelBefehl *b = P().AktuellerBefehl;
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
        QVERIFY(P().Abbruch);
        u->port.liefern("x\r");
        QVERIFY(!P().Abbruch);
        QVERIFY(!P().Wartet);
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(QStringLiteral("__Benutzerabbruch!")));
        QVERIFY(u->ergebnisse.isEmpty());
        QVERIFY(u->errLog().isEmpty());
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(P().AktuellerBefehl, u->objekt(Q_None));
        QCOMPARE(b->Versuche, quint8(0));   // its next run has all its tries
        QVERIFY(u->engine->TimerHerz->isActive());
    }

    // An abort asked for while a status poll runs is no abort of the poll: its failures stay
    // the poll's, the second in a row reported, and none says "Benutzerabbruch!". A transfer
    // that starts afterwards is not aborted either.
    void abbruchWaehrendStatusabfrage_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("garbage") << QByteArray("x\r");
        QTest::newRow("frame time-out") << QByteArray();
    }
    // Two status polls in a row, each with a cancel before its failure. The count reaches the
    // round number, and only round 2 writes an error line, naming Q_Status.
    void abbruchWaehrendStatusabfrage()
    {
        QFETCH(QByteArray, antwort);
        QuorvelBefehl *status = u->objekt(Q_Status);
        for (int runde = 1; runde <= 2; ++runde) {
            u->anfordern(QStringLiteral("PST\t00\t"));
            QCOMPARE(P().AktuellerBefehl, status);
            u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
            if (antwort.isEmpty())
                u->engine->TimeOut2Timer();
            else
                u->port.liefern(antwort);
            QVERIFY(!P().Wartet);
            QCOMPARE(status->Versuche, quint8(runde));
            QCOMPARE(u->fehler.size(), runde - 1);
            QCOMPARE(u->lastError.size(), runde - 1);
            // Sets the macros to an empty list before the next round's request.
            u->service()->MakrosSetzen({});
        }
        QVERIFY(u->fehler[0].contains(QStringLiteral("Q_Status")));
        QVERIFY(!u->fehler[0].contains(QStringLiteral("Benutzerabbruch!")));
        QVERIFY(u->ergebnisse.isEmpty());
        QVERIFY(u->errLog().isEmpty());

        // A weekly read after the polls is not aborted. The reply is accepted, a second frame goes
        // out, and it waits again: 4 frames in all (two polls, block 1 and the next) with no new
        // error line.
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0001000200030004")));
        QVERIFY(P().Wartet);
        QCOMPARE(u->port.frames.size(), 4);
        QCOMPARE(u->fehler.size(), 1);
    }

    // An aborted command run again has all its tries: the failure the abort ended counts not.
    void abgebrochenerBefehlHatAlleVersuche()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("RSCancel\t00\t"));
        u->engine->TimeOut2Timer();
        u->engine->TimerHerzTimer();   // takes the abort line
        QVERIFY(u->ergebnisse.isEmpty());
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->engine->TimeOut2Timer();
        u->engine->TimeOut2Timer();
        QVERIFY(u->ergebnisse.isEmpty());
        u->engine->TimeOut2Timer();
        QCOMPARE(u->ergebnisse.size(), 1);
        QCOMPARE(u->ergebnisse[0].text, QStringLiteral("SendNAK"));
    }

    // What comes on the line after a frame, token by token: "E" its echo, "D" its echo with
    // one character changed, "A" its answer (a write's is the write itself, the status
    // register's a status record), "F" a good reply to another register, "X" noise, "T" the
    // frame time-out. Each token goes in pieces of stueck bytes (0: whole).
    void spielen(const QStringList &folge, const QString &daten, int stueck = 0)
    {
        for (const QString &t : folge) {
            if (t == QLatin1String("T")) {
                u->engine->TimeOut2Timer();
                continue;
            }
            // Every token answers the last frame written, so after a retry it refers to the
            // re-sent frame.
            const QByteArray frame = u->port.frames.last();
            const QString reg = QString::fromLatin1(frame.mid(8, 4));
            QByteArray bytes;
            if (t == QLatin1String("E")) {
                bytes = frame;
            } else if (t == QLatin1String("D")) {
                bytes = frame;
                // Flips the low bit of the first character after the 12-character head, so the
                // line no longer equals the frame and fails its checksum.
                bytes[12] = char(bytes[12] ^ 0x01);
            } else if (t == QLatin1String("A")) {
                // Function "11" is a write, and its answer is the frame itself.
                if (frame.mid(6, 2) == "11")
                    bytes = frame;
                else if (reg == QLatin1String("1700") && !daten.startsWith(QLatin1String("0010")))
                    bytes = Antwort(reg, QStringLiteral("0010") + QString(64, QLatin1Char('5')));
                else
                    bytes = Antwort(reg, daten);
            } else if (t == QLatin1String("F")) {
                // A valid reply for the firmware register 0B12, which none of the echo rows asks.
                bytes = Antwort(QStringLiteral("0B12"), QStringLiteral("3532"));
            } else {
                // Four bytes of noise, which echo_data expects to fail as "Falsche Länge: 4".
                bytes = "xyz\r";
            }
            // With stueck 7 a line arrives in several deliveries, testing that partial lines are
            // held until their CR.
            const int n = stueck > 0 ? stueck : int(bytes.size());
            for (int i = 0; i < bytes.size(); i += n)
                u->port.liefern(bytes.mid(i, n));
        }
    }

    // The echo is known by its content: a line equal to the frame just sent, taken once per
    // frame. A reply before the echo, a doubled or damaged echo, a stray reply or noise never
    // counts as the answer; with the option on and a line that no longer echoes, the option
    // goes off once, and the next try works.
    void echo_data()
    {
        // Each row sets the echo option, plays the tokens against the first frame, and checks
        // whether the answer was taken. It also checks the option afterward, the error lines in
        // order, and the number of frames sent.
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<bool>("mitEcho");          // the option, known to be right, before
        QTest::addColumn<QString>("daten");         // the data of the answer to a read
        QTest::addColumn<QStringList>("folge");     // what comes on the line
        QTest::addColumn<int>("stueck");
        QTest::addColumn<bool>("angenommen");       // the decoder got the answer, once
        QTest::addColumn<bool>("mitEchoDanach");
        QTest::addColumn<QStringList>("fehler");    // the error lines, each containing its text
        QTest::addColumn<int>("frames");            // frames sent in the end
        const QString d16 = QStringLiteral("0123456789ABCDEF");
        const QString st = QStringLiteral("0010") + QString(64, QLatin1Char('7'));
        const QString wpr = QStringLiteral("WPR\t00\t");
        const QString wpw = QStringLiteral("WPW\t00\t") + QString(112, QLatin1Char('1'));
        const QString vor = QStringLiteral("Antwort vor dem Echo verworfen: 06005810");
        const QString doppelt = QStringLiteral("Echo doppelt, verworfen: 06005810");
        const QString an = QStringLiteral("Echo der Schnittstelle erkannt: MitEchoRS485 eingeschaltet.");
        const QString aus = QStringLiteral("Kein Echo der Schnittstelle: MitEchoRS485 ausgeschaltet.");
        const QString to = QStringLiteral(":TIMEOUT");
        using L = QStringList;
        QTest::newRow("read, ticked, echo, answer") << wpr << true << d16 << L{"E", "A"} << 0 << true << true << L{} << 1;
        QTest::newRow("read, ticked, in pieces") << wpr << true << d16 << L{"E", "A"} << 7 << true << true << L{} << 1;
        // The answer before the echo is dropped as such; the echo, then the answer again, succeed.
        QTest::newRow("read, ticked, late answer before the echo")
            << wpr << true << d16 << L{"A", "E", "A"} << 0 << true << true << L{vor} << 1;
        QTest::newRow("read, ticked, echo doubled")
            << wpr << true << d16 << L{"E", "E", "A"} << 0 << true << true << L{doppelt} << 1;
        QTest::newRow("read, ticked, stray reply before the echo") << wpr << true << d16 << L{"F", "E", "A"} << 0
                                                                   << true << true
                                                                   << L{"Antwort auf anderes Register verworfen"} << 1;
        // Noise or a damaged echo fails the try; the next try goes as usual.
        QTest::newRow("read, ticked, echo damaged") << wpr << true << d16 << L{"D", "E", "A"} << 0 << true << true
                                                    << L{"ChksmFehler Empfang!"} << 2;
        QTest::newRow("read, ticked, noise") << wpr << true << d16 << L{"X", "E", "A"} << 0 << true << true
                                             << L{"Falsche Länge: 4"} << 2;
        QTest::newRow("read, ticked, echo only") << wpr << true << d16 << L{"E", "T"} << 0 << false << true << L{to} << 2;
        // The answer arrives with no echo and is dropped. The time-out then switches the option
        // off and fails the try, and the answer to the retry is taken.
        QTest::newRow("read, ticked, the line stops echoing")
            << wpr << true << d16 << L{"A", "T", "A"} << 0 << true << false << L{vor, aus, to} << 2;
        // The option is off, yet the line equal to the frame is found as echo: the option goes on
        // with one line, and the answer is taken.
        QTest::newRow("read, unticked, echo") << wpr << false << d16 << L{"E", "A"} << 0 << true << true << L{an} << 1;
        QTest::newRow("read, unticked, echo in pieces") << wpr << false << d16 << L{"E", "A"} << 7 << true << true << L{an} << 1;
        QTest::newRow("read, unticked, echo, silent") << wpr << false << d16 << L{"E", "T"} << 0 << false << true << L{an, to} << 2;
        // Option off and no echo: the answer is taken directly, with no line.
        QTest::newRow("read, unticked, no echo") << wpr << false << d16 << L{"A"} << 0 << true << false << L{} << 1;
        QTest::newRow("status, unticked, echo, one byte each") << "PST\t00\t" << false << st << L{"E", "A"} << 1 << true << true << L{an} << 1;
        QTest::newRow("firmware, unticked, echo") << "FWR\t00\t" << false << "5633" << L{"E", "A"} << 0 << true << true << L{an} << 1;
        // A write's answer is the write itself: the first line equal to it is its echo.
        QTest::newRow("write, ticked, echo, answer") << wpw << true << "" << L{"E", "A"} << 0 << true << true << L{} << 1;
        QTest::newRow("write, ticked, echo, silent") << wpw << true << "" << L{"E", "T"} << 0 << false << true << L{to} << 2;
        // Option off: the write's acknowledgement, equal to the frame, is the answer itself.
        QTest::newRow("write, unticked, answer") << wpw << false << "" << L{"A"} << 0 << true << false << L{} << 1;
        // An empty fault slot answers with the request itself, so with the option on the first
        // copy is the echo and the second the answer.
        QTest::newRow("fault read, ticked, empty slot") << "STO\t00\t3" << true << "0000" << L{"E", "A"} << 0 << true << true << L{} << 1;
        QTest::newRow("fault read, unticked, empty slot") << "STO\t00\t3" << false << "0000" << L{"A"} << 0 << true << false << L{} << 1;
    }
    void echo()
    {
        QFETCH(QString, anfrage);
        QFETCH(bool, mitEcho);
        QFETCH(QString, daten);
        QFETCH(QStringList, folge);
        QFETCH(int, stueck);
        QFETCH(bool, angenommen);
        QFETCH(bool, mitEchoDanach);
        QFETCH(QStringList, fehler);
        QFETCH(int, frames);
        QStringList erhalten;
        alleDekoderMerken(erhalten);
        // The two signals must fire only when the option actually changes, as checked below.
        QSignalSpy ein(u->engine.get(), &QuorvelEngine::EchoErkannt);
        QSignalSpy aus(u->engine.get(), &QuorvelEngine::EchoAusgeschaltet);
        u->engine->EchoFestlegen(mitEcho);

        u->anfordern(anfrage);
        QCOMPARE(u->port.frames.size(), 1);
        const QByteArray frame = u->port.frames[0];
        spielen(folge, daten, stueck);

        QCOMPARE(u->engine->MitEchoRS485(), mitEchoDanach);
        QCOMPARE(ein.size(), !mitEcho && mitEchoDanach ? 1 : 0);
        QCOMPARE(aus.size(), mitEcho && !mitEchoDanach ? 1 : 0);
        QCOMPARE(u->fehler.size(), fehler.size());
        for (int i = 0; i < fehler.size(); ++i)
            QVERIFY2(u->fehler[i].contains(fehler[i]), qPrintable(u->fehler[i]));
        QCOMPARE(u->port.frames.size(), frames);
        // Every try sent the same first frame.
        for (const QByteArray &f : std::as_const(u->port.frames))
            QCOMPARE(f, frame);
        // No partial line is left in the receive buffer after any row.
        QCOMPARE(u->engine->EmpfangsPuffer, QString());
        if (!angenommen) {
            QVERIFY(erhalten.isEmpty());
            QVERIFY(u->empfangen.isEmpty());
            QVERIFY(P().Wartet);
            return;
        }
        QCOMPARE(erhalten.size(), 1);
        // A write's decoder gets the data of the frame (the 4 characters after its 12-character
        // head). endsWith allows the decoder to get only the tail of the data, as with a status
        // record after its "0010".
        const QString wort = frame.mid(6, 2) == "11" ? QString::fromLatin1(frame.mid(12, 4)) : daten;
        QVERIFY2(wort.endsWith(erhalten[0]), qPrintable(erhalten[0]));
        // The echo is never received; the answer is, once.
        QCOMPARE(u->empfangen.size(), 1);
        QVERIFY(!P().Wartet);
    }

    // On a line whose echo is unknown, a frame whose answer may equal it goes only after a
    // read of the status register has shown whether the line echoes. A line that echoes and a
    // controller that answers nothing then never make a write's echo its answer.
    void schreibenErstNachLesen_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<bool>("mitEcho");          // the option, not known to be right
        QTest::addColumn<QStringList>("probe");     // what answers the status read
        QTest::addColumn<bool>("probeNochmal");     // the try failed, the next begins with the read
        QTest::addColumn<QStringList>("danach");    // what answers the frame after it
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<bool>("mitEchoDanach");
        const QString wpw = QStringLiteral("WPW\t00\t") + QString(112, QLatin1Char('1'));
        using L = QStringList;
        QTest::newRow("weekly write, no echo") << wpw << false << L{"A"} << false << L{"A"} << true << false;
        QTest::newRow("weekly write, echo found") << wpw << false << L{"E", "A"} << false << L{"E", "A"} << true << true;
        QTest::newRow("weekly write, echo, silent controller")
            << wpw << false << L{"E", "T"} << false << L{"E", "T"} << false << true;
        QTest::newRow("weekly write, ticked, echo") << wpw << true << L{"E", "A"} << false << L{"E", "A"} << true << true;
        // The option says echo, the line does not: it goes off, and the next try works.
        QTest::newRow("weekly write, ticked, no echo") << wpw << true << L{"A", "T"} << true << L{"A"} << true << false;
        QTest::newRow("weekly write, silent line") << wpw << false << L{"T"} << true << L{"A"} << true << false;
        QTest::newRow("Nivorell read, echo found")
            << QStringLiteral("NVR\t00\t5") << false << L{"E", "A"} << false << L{"E", "A"} << true << true;
        QTest::newRow("fault read, no echo") << QStringLiteral("STO\t00\t3") << false << L{"A"} << false << L{"A"} << true << false;
    }
    // With the echo unknown, the request first sends a status read (function 10, register 1700).
    // Its own frame is held until that read shows whether the line echoes, and the status data
    // reaches no decoder.
    void schreibenErstNachLesen()
    {
        QFETCH(QString, anfrage);
        QFETCH(bool, mitEcho);
        QFETCH(QStringList, probe);
        QFETCH(bool, probeNochmal);
        QFETCH(QStringList, danach);
        QFETCH(bool, angenommen);
        QFETCH(bool, mitEchoDanach);
        QStringList erhalten;
        alleDekoderMerken(erhalten);
        u->engine->EchoFestlegen(mitEcho);
        // Makes the echo unknown again whatever EchoFestlegen set, so the request must probe
        // first.
        u->engine->EchoVergessen();
        QVERIFY(!u->engine->EchoBekannt());

        u->anfordern(anfrage);
        QCOMPARE(u->port.frames.size(), 1);
        QCOMPARE(u->port.frames[0].mid(6, 6), QByteArray("101700"));
        spielen(probe, QStringLiteral("0000"));
        // In these rows the probe failed by time-out. The echo is still unknown, the same status
        // frame is resent, and an answer to it completes the probe.
        if (probeNochmal) {
            QVERIFY(!u->engine->EchoBekannt());
            QCOMPARE(u->port.frames.size(), 2);
            QCOMPARE(u->port.frames[1], u->port.frames[0]);
            QVERIFY(u->fehler.last().endsWith(QStringLiteral(":TIMEOUT")));
            // Empty data makes spielen build a status record for register 1700.
            spielen({QStringLiteral("A")}, QString());
        }
        QVERIFY(u->engine->EchoBekannt());
        QCOMPARE(u->engine->MitEchoRS485(), mitEchoDanach);
        // The held frame goes now; the status read reached no decoder.
        QVERIFY(erhalten.isEmpty());
        const QByteArray frame = u->port.frames.last();
        // The held request's own frame, no longer the status read.
        QVERIFY(frame.mid(6, 6) != QByteArray("101700"));
        spielen(danach, QStringLiteral("0000"));
        QCOMPARE(erhalten.size(), angenommen ? 1 : 0);
        if (!angenommen)
            QVERIFY(u->fehler.last().endsWith(QStringLiteral(":TIMEOUT")));
        // Known now: the next try starts with its own frame.
        QVERIFY(u->engine->EchoBekannt());
        // A failed try of the held frame retries with that frame, not with a new probe.
        if (!angenommen)
            QCOMPARE(u->port.frames.last(), frame);
    }

    // Once found, the echo is skipped by count and not reported again; a write to a silent
    // controller then fails on its own echo, the next write succeeds on its acknowledgement.
    void echoEinmalGemeldet()
    {
        // Three status polls each get echo and answer in one delivery. Only the first reports the
        // echo, and later ones skip it quietly. A weekly write then fails with only its echo and
        // succeeds on echo plus acknowledgement.
        int geschrieben = 0;
        QStringList status;
        u->service()->Dekoder.StatusAntwort = [&](const QString &x) {
            status << x;
            return true;
        };
        u->service()->Dekoder.WoPrgSendenAntwort = [&](const QString &) {
            ++geschrieben;
            u->service()->FensterWarteZustand(0, true, false);
            return true;
        };
        QSignalSpy gefunden(u->engine.get(), &QuorvelEngine::EchoErkannt);
        const QString satz = QString(64, QLatin1Char('5'));
        for (int poll = 0; poll < 3; ++poll) {
            u->anfordern(QStringLiteral("PST\t00\t"));
            // The frame followed by the status reply, both in one delivery.
            u->port.liefern(u->port.frames.last() + Antwort(QStringLiteral("1700"), QStringLiteral("0010") + satz));
            QVERIFY(!P().Wartet);
        }
        // The status decoder got only the 64 characters after "0010", three times.
        QCOMPARE(status, QStringList(3, satz));
        QCOMPARE(gefunden.size(), 1);
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(QStringLiteral("__Echo der Schnittstelle erkannt: MitEchoRS485 eingeschaltet.")));

        u->anfordern(QStringLiteral("WPW\t00\t") + QString(112, QLatin1Char('2')));
        const QByteArray schreiben = u->port.frames.last();
        // Only the echo: with the echo known, it is skipped, so the write gets no acknowledgement.
        u->port.liefern(schreiben);
        QCOMPARE(geschrieben, 0);
        u->engine->TimeOut2Timer();
        QCOMPARE(geschrieben, 0);
        QVERIFY(u->fehler.last().endsWith(QStringLiteral(":TIMEOUT")));
        QCOMPARE(u->port.frames.last(), schreiben);   // tried again from its first frame
        // Echo and acknowledgement are the same bytes; the second copy is the answer.
        u->port.liefern(schreiben + schreiben);
        QCOMPARE(geschrieben, 1);
        QCOMPARE(u->fehlerMit(QStringLiteral("MitEchoRS485")), 1);
        QCOMPARE(gefunden.size(), 1);
    }

    // A CR LF reply gives an extra line of one character that fails the next frame's try.
    void crLf()
    {
        // Always asks for the next block, so a second frame follows the first reply.
        u->service()->Dekoder.WoPrgLesenAntwort = [this](const QString &d) {
            daten << d;
            u->objekt(Q_WochPrgRd)->WochPrgBlockLesen(P().BlockNr + 1);
            return true;
        };
        u->anfordern(QStringLiteral("WPR\t00\t"));
        QByteArray a = Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF"));
        // The LF after the CR is left as a line of its own, and it fails the try of block 2's
        // frame.
        u->port.liefern(a + "\n");
        QCOMPARE(daten.size(), 1);
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(wprZeile() + ":Falsche Länge: 1"));
        // Block 1's frame, block 2's frame, then the retry, which starts again from block 1.
        QCOMPARE(u->port.frames.size(), 3);   // block 2, then the retry from block 1
        QCOMPARE(u->port.frames[2], u->port.frames[0]);
    }

    // A refused reply writes an error line with an empty reason, but unlike a failed check the
    // line is still recorded as received.
    void abgelehnteAntwortOhneFehlertext()
    {
        wochenLeserEinsetzen(false);
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF")));
        QCOMPARE(u->fehler.size(), 1);
        QVERIFY(u->fehler[0].endsWith(QStringLiteral("__") + wprZeile() + ":"));
        QCOMPARE(u->empfangen.size(), 1);
    }

    // An empty entry accepts the reply and ends the command.
    void ohneDekoderAngenommen()
    {
        // Without a decoder entry, the Nivorell read accepts the reply and ends the command with
        // no error.
        u->service()->Dekoder.NvLesenAntwort = nullptr;
        u->anfordern(QStringLiteral("NVR\t00\t2"));
        u->port.liefern(Antwort(QStringLiteral("1600"), QStringLiteral("0002"), QStringLiteral("11")));
        QVERIFY(!P().Wartet);
        QVERIFY(u->fehler.isEmpty());
        QCOMPARE(u->empfangen.size(), 1);
    }

    // The port holds "abc" and reports 100000 bytes, and lesefehlerNach makes reading fail after
    // the first byte. The engine writes the buffer error to both logs and keeps the "a" it already
    // read.
    void lesefehler()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.eingang = "abc";
        u->port.lesefehlerNach = 1;
        emit u->port.OnTriggerAvail(100000);
        QCOMPARE(u->fehler, QStringList{QStringLiteral("Quorvel: COMPort-Buffer is Empty?!")});
        QCOMPARE(u->errLogMit(QStringLiteral("Quorvel: COMPort-Buffer is Empty?!")), 1);
        QCOMPARE(u->engine->EmpfangsPuffer, QStringLiteral("a"));
    }

    void dekoderFehlerBeendetSchleife()
    {
        // A decoder that throws: the engine reports the trigger error and stops reading, leaving
        // "Rest" unread on the port.
        u->service()->Dekoder.WoPrgLesenAntwort = [](const QString &) -> bool {
            throw std::runtime_error("kaputt");
        };
        u->anfordern(QStringLiteral("WPR\t00\t"));
        u->port.liefern(Antwort(QStringLiteral("0600"), QStringLiteral("0123456789ABCDEF")) + "Rest");
        QCOMPARE(u->fehler, QStringList{QStringLiteral("Quorvel: COMPort-Trigger-Error!")});
        QCOMPARE(u->errLogMit(QStringLiteral("Quorvel: COMPort-Trigger-Error!")), 1);
        QCOMPARE(u->port.eingang, QByteArray("Rest"));   // the loop ended there
        // The try still ends by its frame time-out.
        QVERIFY(P().Wartet);
        QVERIFY(u->engine->TimeOut2->isActive());
    }

    // With Beenden set, the frame time-out writes no error, sends no retry and stops the timer.
    void zeitueberschreitungBeimBeenden()
    {
        u->anfordern(QStringLiteral("WPR\t00\t"));
        P().Beenden = true;
        u->engine->TimeOut2Timer();
        QVERIFY(u->fehler.isEmpty());
        QCOMPARE(u->port.frames.size(), 1);
        QVERIFY(!u->engine->TimeOut2->isActive());
    }

    // With the real frame time-out: a silent controller gives up after three tries.
    void echteZeitueberschreitung()
    {
        // Starts the real timers, so the frame time-out fires by itself. The wait allows up to 15
        // seconds for all three tries and the result.
        u->engine->Starten();
        u->engine->Kommando(QStringLiteral("BEFEHL"), QStringLiteral("NVR\t00\t1"));
        QVERIFY(QTest::qWaitFor([&] { return !u->ergebnisse.isEmpty(); }, 15000));
        // Three tries, each ended by a ":TIMEOUT" line, then the QORNIVORELL result.
        QCOMPARE(u->port.frames.size(), 3);
        QCOMPARE(u->ergebnisse[0].topic, QStringLiteral("QORNIVORELL"));
        QCOMPARE(u->fehlerMit(QStringLiteral(":TIMEOUT")), 3);
    }
};

// QTEST_GUILESS_MAIN runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAntwort)
#include "tst_antwort.moc"
