/*
 * Tests reading the server settings file through IniWertLesen and the Get readers, against a
 * settings file in a fresh temporary program folder per test function. init makes a new Programm
 * and QTemporaryDir and points P().Programmverzeichnis and P().ServerIniDatei into that folder;
 * cleanup drops the folder before the Programm. Each test writes raw bytes with the helpers from
 * dateihilfen.h, calls a reader, then checks the returned value, the CR LF lines written back, the
 * folder's file list and entries in the module's error log. A written file is expected as a
 * generated header, an empty line, then sections each closed by an empty line.
 */
#include "dateihilfen.h"
#include "dateisystem.h"
#include "support/uIniDatei.h"
#include "support/uKonstanten.h"
#include "support/uProgramm.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

// The server settings file, in a fresh program folder per test function.
class TestIni : public QObject
{
    Q_OBJECT

    std::unique_ptr<Programm> m_programm;
    // Reset in cleanup before m_programm, so the folder and its files are removed while the test's
    // Programm still exists.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString ini() const { return P().ServerIniDatei; }
    QByteArray inhalt() const { return DateiInhalt(ini()); }
    // Splits only at CR LF, so a file written back with other line ends would come out as fewer,
    // longer lines and fail the line comparisons.
    QStringList zeilen() const { return CrLfZeilen(inhalt()); }
    // Lines after the header section of a written-back file.
    QStringList nachKopf() const
    {
        // The header ends at the file's first empty line; the rest is the sections as written
        // back. With no empty line the result is empty, which makes every comparison with expected
        // sections fail rather than match.
        QStringList z = zeilen();
        const qsizetype i = z.indexOf(QString());
        return i < 0 ? QStringList() : z.mid(i + 1);
    }
    QStringList logZeilen() const
    {
        // The log lies in the folder LogVerzeichnis gives for today, named by ModulNameAusDatei
        // from the test executable's file name plus .err.
        const QString log = LogVerzeichnis(QDate::currentDate()) + ModulNameAusDatei(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + QStringLiteral(".err");
        return CrLfZeilen(DateiInhalt(log));
    }
    bool logHat(const QString &eintrag) const
    {
        // Matches only an entry that closes a line after ": ", so an error number does not match a
        // line that merely contains it elsewhere.
        for (const QString &z : logZeilen())
            if (z.endsWith(QStringLiteral(": ") + eintrag))
                return true;
        return false;
    }
    // The lines after the header of a newly made file, with one key line in [Messages].
    static QStringList neueDateiNachKopf(const QString &Schluessel)
    {
        // The expected body of a newly made file: the [VERSION] section, then thirteen fixed
        // sections in this order, each followed by an empty line, with Schluessel as the only key
        // line, under [Messages].
        QStringList erwartet{QStringLiteral("[VERSION]"), QStringLiteral("INI-Version=V.001.025"), QString()};
        for (const char *a : {"Solvanor", "MULTIFERNANZEIGE", "Messages", "TemperaturEinheit", "RLX", "Taskplaner",
                              "TCPIP", "ProgrammListen", "Einstellungen", "BeschickerRS", "KVD", "LM", "LX2100-Server"}) {
            erwartet << QStringLiteral("[%1]").arg(QLatin1String(a));
            // qstrcmp compares the characters; comparing the two pointers would depend on whether
            // the literals share storage.
            if (qstrcmp(a, "Messages") == 0)
                erwartet << Schluessel;
            erwartet << QString();
        }
        return erwartet;
    }
    static QByteArray alteDatei(const QString &version, const QByteArray &rest)
    {
        // Builds a file in an older form: the header section with one comment line and an empty
        // line, a [VERSION] section only when version is not empty, so a file without any version
        // key can be made, then rest as given.
        QByteArray d = "[Solvanor.Ini]\r\n# old header\r\n\r\n";
        if (!version.isEmpty())
            d += "[VERSION]\r\nINI-Version=" + version.toLatin1() + "\r\n\r\n";
        return d + rest;
    }

private slots:
    void init()
    {
        // A new Programm per test, so values kept by an earlier test are not seen; the settings
        // file path points into the new empty folder, so each test starts with no settings file.
        m_programm = std::make_unique<Programm>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        P().Programmverzeichnis = m_dir->path() + QLatin1Char('/');
        P().ServerIniDatei = P().Programmverzeichnis + QStringLiteral("Solvanor2004.INI");
        P().MaxGroesseErr = 0;
    }
    void cleanup()
    {
        m_dir.reset();
        m_programm.reset();
    }

    void kommentarblock()
    {
        // Each comment line must start with '#', hold no '=' and carry no outer blanks, because a
        // load trims around '=' and around lines, as ladeRegeln shows with "# kept a = b" coming
        // back as "# kept a=b"; zeichen adds 2 per line for its CR LF.
        const QStringList &k = IniKopfKommentar();
        QCOMPARE(k.size(), 244);
        qsizetype zeichen = 0;
        for (const QString &z : k) {
            QVERIFY2(z.startsWith(QLatin1Char('#')), qPrintable(z));
            // survives loading and writing back unchanged
            QVERIFY2(!z.contains(QLatin1Char('=')) && z == z.trimmed(), qPrintable(z));
            zeichen += z.size() + 2;
        }
        QCOMPARE(zeichen, qsizetype(15700));

        // IniKopf gets a fixed time so its third line can be compared exactly with DatumZeitText
        // of the same time; the lines at index 1 and 3 are only checked by length.
        const QStringList kopf = IniKopf(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        QCOMPARE(kopf.size(), 249);
        QCOMPARE(kopf.at(0), QStringLiteral("[Solvanor.Ini]"));
        QCOMPARE(kopf.at(1).size(), 86);
        QCOMPARE(kopf.at(2), QStringLiteral("#   Solvanor 2004 IniFile -  Created ")
                                 + DatumZeitText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))) + QLatin1Char('.'));
        QCOMPARE(kopf.at(3).size(), 58);
        QCOMPARE(kopf.at(4), QStringLiteral("#"));
    }

    void ersterAufrufLegtDateiAn()
    {
        // With no file, the first read returns the given default and creates the file.
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("3000")),
                 QStringLiteral("3000"));
        // The header must equal IniKopf except its line at index 2, which holds the time of
        // creation and is only checked by its start; after the 249 header lines come an empty line
        // and the new-file body with ShowTextTime=3000 under [Messages].
        const QStringList z = zeilen();
        QCOMPARE(z.mid(0, 2), IniKopf(QDateTime::currentDateTime()).mid(0, 2));
        QVERIFY(z.at(2).startsWith(QStringLiteral("#   Solvanor 2004 IniFile -  Created ")));
        QCOMPARE(z.mid(3, 246), IniKopf(QDateTime::currentDateTime()).mid(3));
        QCOMPARE(z.mid(249), QStringList{QString()} + neueDateiNachKopf(QStringLiteral("ShowTextTime=3000")));
        QVERIFY(inhalt().endsWith("[LX2100-Server]\r\n\r\n"));
        // nothing but the file itself is left in the folder
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Solvanor2004.INI")});

        // a second read changes nothing but keeps the file whole
        const QByteArray vorher = inhalt();
        // The second read passes another default, 1, and must still return the stored 3000 and
        // leave the file's bytes as they were.
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("1")),
                 QStringLiteral("3000"));
        QCOMPARE(inhalt(), vorher);
    }

    // Expected results: 0 for the current version, -1 for older, 1 for newer, and -99 for any text
    // not in the exact form V.ddd.ddd with decimal parts of at most 255; e.g. V.256.000 fails the
    // range, V1.25 and V.01.0025 fail the fixed places of the dots.
    void versionVergleich_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("ergebnis");
        QTest::newRow("current") << "V.001.025" << 0;
        QTest::newRow("older") << "V.001.024" << -1;
        QTest::newRow("newer minor") << "V.001.026" << 1;
        QTest::newRow("newer major") << "V.002.000" << 1;
        QTest::newRow("short") << "V1.25" << -99;
        QTest::newRow("dot misplaced") << "V.01.0025" << -99;
        QTest::newRow("above 255") << "V.256.000" << -99;
        QTest::newRow("not decimal") << "V.0A1.025" << -99;
        QTest::newRow("missing") << "#ERR" << -99;
        QTest::newRow("empty") << "" << -99;
        QTest::newRow("no V") << "X.001.025" << -99;
        QTest::newRow("zero") << "V.000.000" << -1;
        QTest::newRow("max") << "V.255.255" << 1;
    }
    void versionVergleich()
    {
        QFETCH(QString, version);
        QFETCH(int, ergebnis);
        QCOMPARE(IniVersionVergleichen(version), ergebnis);
    }

    // umgestellt tells whether the file gets the new header: equal or newer versions keep their
    // old header and version text, while older or unreadable versions are rewritten with the
    // current version.
    void upgrade_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("umgestellt");
        QTest::addColumn<QString>("danach");
        QTest::newRow("current") << "V.001.025" << false << "V.001.025";
        QTest::newRow("newer") << "V.001.026" << false << "V.001.026";
        QTest::newRow("newer major") << "V.002.000" << false << "V.002.000";
        QTest::newRow("older") << "V.001.024" << true << "V.001.025";
        QTest::newRow("V1.25") << "V1.25" << true << "V.001.025";
        QTest::newRow("V.01.0025") << "V.01.0025" << true << "V.001.025";
        QTest::newRow("V.256.000") << "V.256.000" << true << "V.001.025";
        QTest::newRow("V.0A1.025") << "V.0A1.025" << true << "V.001.025";
    }
    void upgrade()
    {
        QFETCH(QString, version);
        QFETCH(bool, umgestellt);
        QFETCH(QString, danach);
        // The old file holds only ShowErrTime; the read must return 777 whether or not the file is
        // rewritten.
        QVERIFY(DateiAnlegen(ini(), alteDatei(version, "[Messages]\r\nShowErrTime=777\r\n")));
        QCOMPARE(GetShowErrTime(), 777);
        const QStringList z = zeilen();
        // A rewrite is seen by the old comment line being gone and the file growing past 200 lines
        // with the new header.
        QCOMPARE(z.contains(QStringLiteral("# old header")), !umgestellt);
        QCOMPARE(z.size() > 200, umgestellt);
        QVERIFY(z.contains(QStringLiteral("INI-Version=") + danach));
        // Exactly one [VERSION] section, whether the old one is kept or replaced.
        QCOMPARE(z.count(QStringLiteral("[VERSION]")), 1);
        // [VERSION] keeps its place before [Messages]
        QVERIFY(z.indexOf(QStringLiteral("[VERSION]")) < z.indexOf(QStringLiteral("[Messages]")));
        QVERIFY(z.contains(QStringLiteral("ShowErrTime=777")));
    }

    void upgradeOhneVersionSchluessel()
    {
        // With no [VERSION] section at all the file counts as old: the old header goes, [VERSION]
        // comes first and the existing sections follow with their keys, each closed by an empty
        // line.
        QVERIFY(DateiAnlegen(ini(), alteDatei(QString(), "[Messages]\r\nShowErrTime=777\r\n[TCPIP]\r\nTCPWinPort=5\r\n")));
        QCOMPARE(GetTCPWinPort(), 5);
        QCOMPARE(nachKopf(), (QStringList{"[VERSION]", "INI-Version=V.001.025", "", "[Messages]", "ShowErrTime=777", "",
                                          "[TCPIP]", "TCPWinPort=5", ""}));
        QCOMPARE(zeilen().count(QStringLiteral("# old header")), 0);
    }

    void upgradeBehaeltErsteFremdeSektion()
    {
        // an older file that starts with a section of its own keeps its keys
        QVERIFY(DateiAnlegen(ini(), "[Messages]\r\nShowTextTime=1234\r\n[TCPIP]\r\nTCPWinPort=5\r\n"));
        QCOMPARE(GetShowTextTime(), 1234);
        QCOMPARE(GetTCPWinPort(), 5);
        // The [VERSION] section is put in front of [Messages], and each section is closed by an
        // empty line.
        QCOMPARE(nachKopf(), (QStringList{"[VERSION]", "INI-Version=V.001.025", "", "[Messages]", "ShowTextTime=1234", "",
                                          "[TCPIP]", "TCPWinPort=5", ""}));
    }

    void upgradeNurKopf()
    {
        // only the old header: nothing of it is kept after the new header
        QVERIFY(DateiAnlegen(ini(), "[Solvanor.Ini]\r\n# alt\r\n"));
        // The missing key is added with its default, in a new [Messages] section after [VERSION].
        QCOMPARE(GetShowTextTime(), 3000);
        QCOMPARE(nachKopf(), (QStringList{"[VERSION]", "INI-Version=V.001.025", "", "[Messages]", "ShowTextTime=3000", ""}));
    }

    // An empty file is most likely another program's save in progress: the read gives its
    // default and leaves the file to it. Only one that has stood empty for seconds is made anew
    // as a missing one is. A file that holds only a UTF-8 byte-order mark counts as empty and
    // keeps its mark.
    void leereDatei_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("geschriebenVorS"); // when it was emptied
        QTest::addColumn<bool>("neuAngelegt");
        // Each case runs once for an empty file and once for a file holding only the three-byte
        // mark; only the file written 10 seconds ago is old enough to be made anew, while 0, 1 and
        // a time an hour in the future count as a save in progress.
        for (const QByteArray &datei : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
            const char *const was = datei.isEmpty() ? "nothing" : "only the mark";
            QTest::addRow("just emptied, %s", was) << datei << 0 << false;
            QTest::addRow("emptied a second ago, %s", was) << datei << 1 << false;
            QTest::addRow("time ahead of the clock, %s", was) << datei << -3600 << false;
            QTest::addRow("stood empty for a while, %s", was) << datei << 10 << true;
        }
    }
    void leereDatei()
    {
        QFETCH(QByteArray, datei);
        QFETCH(int, geschriebenVorS);
        QFETCH(bool, neuAngelegt);
        QVERIFY(DateiAnlegen(ini(), datei));
        // Moves the file's modification time back by geschriebenVorS seconds; for -3600 it lands
        // an hour ahead of the clock.
        QVERIFY(DateiZeitVerschieben(ini(), -geschriebenVorS));
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowErrTime"), QStringLiteral("5000")),
                 QStringLiteral("5000"));
        // The bound is on the whole read, so a wait for a save that never comes must end well
        // before 5 seconds.
        QVERIFY(uhr.elapsed() < 5000); // waits only a moment for the save
        if (neuAngelegt) {
            // A file made anew keeps the mark in front of the new header, so with the mark the
            // header starts three bytes in.
            QVERIFY2(inhalt().startsWith(datei + "[Solvanor.Ini]\r\n"), inhalt().left(32).constData());
            QCOMPARE(nachKopf(), neueDateiNachKopf(QStringLiteral("ShowErrTime=5000")));
        } else {
            QCOMPARE(inhalt(), datei);
        }
        // No error entry in either case, and no temporary or backup file left beside the settings
        // file.
        QVERIFY(logZeilen().filter(QStringLiteral("Solvanor-INI-Error")).isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Solvanor2004.INI")});
    }

    // A save in progress that ends a moment after the read found it: the read waits for it,
    // gives the saved value, and the file is the saved one, never made anew meanwhile. The save
    // empties the file and holds it open, or closes it and appends its text later, as a shell
    // script does; the rest of its text follows the read's third look at the empty file (or its
    // end, where it looks less often).
    void speichernImGange_data()
    {
        QTest::addColumn<bool>("offenGehalten");
        QTest::newRow("emptied and held open") << true;
        QTest::newRow("emptied, closed, then appended to") << false;
    }
    void speichernImGange()
    {
        QFETCH(bool, offenGehalten);
        // The first read creates a complete file, which gespeichert then alters to hold 1234 and
        // an extra section, so the saved content differs from anything the reader would create.
        QCOMPARE(GetShowTextTime(), 3000);
        QByteArray gespeichert = inhalt();
        QVERIFY(gespeichert.contains("ShowTextTime=3000\r\n"));
        gespeichert.replace("ShowTextTime=3000\r\n", "ShowTextTime=1234\r\n");
        gespeichert += "[Backstube]\r\nOfen1=Quorvel\r\n\r\n";

        const QByteArray name = QFile::encodeName(ini());
        // O_TRUNC empties the file as a saving program would; when it is held open, the same
        // descriptor is later used by the writer thread.
        int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        QVERIFY(fd >= 0);
        if (!offenGehalten) {
            ::close(fd);
            fd = -1;
        }
        // The watch starts after the truncation, and in the closed case after that close, so only
        // later closes without writing, by the code under test, are counted.
        LeseMelder melder(ini());
        QVERIFY(melder.Bereit());
        bool geschrieben = false;
        // The writer waits for three reads of the empty file, or 30 seconds, before writing; in
        // the closed case it reopens with O_APPEND as a later append would. fd and geschrieben are
        // shared by reference and read here only after join.
        std::thread speichern([&] {
            melder.Abwarten(3, 30000);
            if (fd < 0)
                fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            geschrieben = fd >= 0 && ::write(fd, gespeichert.constData(), size_t(gespeichert.size())) == gespeichert.size();
            if (fd >= 0)
                ::close(fd);
        });
        // Runs on this thread while the writer waits; it must keep looking at the empty file until
        // the text arrives and then return the saved 1234.
        const QString wert = IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("3000"));
        // Ends the writer's wait if the read returned before three reads were seen, so join cannot
        // block for the full 30 seconds.
        melder.Aufhoeren();
        speichern.join();
        // Set by a move or removal of the watched file, so a read that replaced the empty file by
        // a new one fails here.
        QVERIFY2(!melder.Weggenommen(), "the emptied file was taken from its place during the save");
        QVERIFY(geschrieben);
        QCOMPARE(wert, QStringLiteral("1234"));
        QCOMPARE(inhalt(), gespeichert);
        QVERIFY(logZeilen().filter(QStringLiteral("Solvanor-INI-Error")).isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Solvanor2004.INI")});
    }

    void ladeRegeln()
    {
        // The input mixes CR LF, LF-only and CR-only line ends, a line before the first section, a
        // section name in other case with blanks inside its brackets, a padded key in other case,
        // a ';' comment, a line of only a tab and two [Messages] sections.
        QVERIFY(DateiAnlegen(ini(), "vor allem\r\n" + alteDatei("V.001.025",
                                              "[ messages ]\r\n"
                                              "  showtexttime   =   1000  \r\n"
                                              "; comment\r\n"
                                              "\t\r\n"
                                              "ShowErrTime=\r\n"
                                              "MaxZeilenZahlLog_Datei=#ERR\n"
                                              "# kept a = b\r"
                                              "[Messages]\r\n"
                                              "MaxZeilenZahlErr_Datei=7000\r\n")));
        // Section and key names match regardless of case and surrounding blanks, so "[ messages ]"
        // and "showtexttime" give 1000.
        QCOMPARE(GetShowTextTime(), 1000);
        QCOMPARE(zeilen().at(0), QStringLiteral("[Solvanor.Ini]")); // lines before the first section are gone
        QCOMPARE(GetShowErrTime(), 5000);   // empty value: present, not an integer
        QCOMPARE(GetMaxZeilenLog(), 5000);  // "#ERR" counts as missing
        QCOMPARE(GetMaxZeilenErr(), 5000);  // the second [Messages] is not looked at
        // Written back, the section and key lines are trimmed but keep their spelling, the ';'
        // line and the tab-only line are gone, blanks around '=' in the '#' line are removed,
        // "#ERR" is replaced by the default, the key missing from the first [Messages] is added at
        // its end, and the second [Messages] stays as it was.
        QCOMPARE(nachKopf(), (QStringList{"[VERSION]", "INI-Version=V.001.025", "", "[messages]", "showtexttime=1000",
                                          "ShowErrTime=", "MaxZeilenZahlLog_Datei=5000", "# kept a=b",
                                          "MaxZeilenZahlErr_Datei=5000", "", "[Messages]",
                                          "MaxZeilenZahlErr_Datei=7000", ""}));
    }

    void fehlendeSektionAmEnde()
    {
        QVERIFY(DateiAnlegen(ini(), alteDatei("V.001.025", "[Messages]\r\nShowTextTime=1\r\n")));
        // Reading from a section the file lacks appends that section with the default key after
        // the last section.
        QCOMPARE(GetTCPServerTimeOut(), 400);
        QCOMPARE(nachKopf(), (QStringList{"[VERSION]", "INI-Version=V.001.025", "", "[Messages]", "ShowTextTime=1", "",
                                          "[TCPIP]", "TCPServerTimeOut=400", ""}));
    }

    // IniGanzzahl accepts an optional sign with decimal digits, or with a hex prefix $, x, X, 0x
    // or 0X; the whole text must parse and fit a signed 32-bit int. E.g. "-$10" gives -16,
    // "-2147483648" is accepted, while "2147483648" and "$80000000" are rejected.
    void ganzzahl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<int>("wert");
        QTest::newRow("decimal") << "1000" << true << 1000;
        QTest::newRow("negative") << "-12" << true << -12;
        QTest::newRow("plus") << "+12" << true << 12;
        QTest::newRow("dollar") << "$1F" << true << 31;
        QTest::newRow("x") << "x10" << true << 16;
        QTest::newRow("X") << "X10" << true << 16;
        QTest::newRow("0x") << "0x1a" << true << 26;
        QTest::newRow("0X") << "0XFF" << true << 255;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("above max") << "2147483648" << false << 0;
        QTest::newRow("hex above max") << "$80000000" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "$" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("hex digits without prefix") << "1F" << false << 0;
        QTest::newRow("inner blank") << "1 0" << false << 0;
        QTest::newRow("huge") << "99999999999999999999999" << false << 0;
    }
    void ganzzahl()
    {
        QFETCH(QString, text);
        QFETCH(bool, gueltig);
        QFETCH(int, wert);
        qint32 w = 0;
        QCOMPARE(IniGanzzahl(text, w), gueltig);
        // w is only compared on success; after a failure its content is not checked.
        if (gueltig)
            QCOMPARE(w, wert);
    }

    // Expected results after limits: sizes are kB times 1024 with at most 1000 kB, so 2000 gives
    // 1024000; 0 stays 0 and -3 gives -3072; 4194304 times 1024 is 2 to the 32nd, which a 32-bit
    // product would turn into 0, yet 1024000 is expected. Line counts are held between 5000 and
    // 10000, and unreadable values give each key's default.
    void grenzen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<qint64>("ergebnis");
        QTest::newRow("size 0") << "MaxGroesseErr_Datei(kB)" << "0" << qint64(0);
        QTest::newRow("size negative") << "MaxGroesseErr_Datei(kB)" << "-3" << qint64(-3072);
        QTest::newRow("size 1") << "MaxGroesseErr_Datei(kB)" << "1" << qint64(1024);
        QTest::newRow("size 1000") << "MaxGroesseErr_Datei(kB)" << "1000" << qint64(1024000);
        QTest::newRow("size 2000") << "MaxGroesseErr_Datei(kB)" << "2000" << qint64(1024000);
        QTest::newRow("size wraps in 32 bit") << "MaxGroesseErr_Datei(kB)" << "4194304" << qint64(1024000);
        QTest::newRow("size not integer") << "MaxGroesseErr_Datei(kB)" << "viel" << qint64(512000);
        QTest::newRow("size hex") << "MaxGroesseErr_Datei(kB)" << "$10" << qint64(16384);
        QTest::newRow("log lines 100") << "MaxZeilenZahlLog_Datei" << "100" << qint64(5000);
        QTest::newRow("log lines 20000") << "MaxZeilenZahlLog_Datei" << "20000" << qint64(10000);
        QTest::newRow("log lines 7000") << "MaxZeilenZahlLog_Datei" << "7000" << qint64(7000);
        QTest::newRow("err lines 10001") << "MaxZeilenZahlErr_Datei" << "10001" << qint64(10000);
        QTest::newRow("err lines bad") << "MaxZeilenZahlErr_Datei" << "x" << qint64(5000);
        QTest::newRow("text time") << "ShowTextTime" << "0x64" << qint64(100);
        QTest::newRow("text time bad") << "ShowTextTime" << "3 s" << qint64(3000);
        QTest::newRow("err time bad") << "ShowErrTime" << "" << qint64(5000);
        QTest::newRow("tcp timeout bad") << "TCPServerTimeOut" << "?" << qint64(400);
        QTest::newRow("tcp port bad") << "TCPWinPort" << "-" << qint64(4096);
        QTest::newRow("tcp port") << "TCPWinPort" << "8080" << qint64(8080);
    }
    void grenzen()
    {
        QFETCH(QString, key);
        QFETCH(QString, wert);
        QFETCH(qint64, ergebnis);
        // Keys starting with TCP are placed in [TCPIP], all others in [Messages]; the current
        // version keeps the file from being upgraded.
        const QString section = key.startsWith(QLatin1String("TCP")) ? QStringLiteral("TCPIP") : QStringLiteral("Messages");
        QVERIFY(DateiAnlegen(ini(), alteDatei("V.001.025", QStringLiteral("[%1]\r\n%2=%3\r\n").arg(section, key, wert).toLatin1())));
        qint64 ist = 0;
        // Each key is read through its own Get function, so the limits of each reader are tested;
        // any other key falls to GetTCPWinPort.
        if (key == QLatin1String("MaxGroesseErr_Datei(kB)"))
            ist = GetMaxGroesseErr();
        else if (key == QLatin1String("MaxZeilenZahlLog_Datei"))
            ist = GetMaxZeilenLog();
        else if (key == QLatin1String("MaxZeilenZahlErr_Datei"))
            ist = GetMaxZeilenErr();
        else if (key == QLatin1String("ShowTextTime"))
            ist = GetShowTextTime();
        else if (key == QLatin1String("ShowErrTime"))
            ist = GetShowErrTime();
        else if (key == QLatin1String("TCPServerTimeOut"))
            ist = GetTCPServerTimeOut();
        else
            ist = GetTCPWinPort();
        QCOMPARE(ist, ergebnis);
        // the stored text is kept as it was
        QVERIFY(zeilen().contains(key + QLatin1Char('=') + wert));
    }

    void alleLeserSchreibenVorgaben()
    {
        // Starting with no file, each reader adds its key with its default; the expected lists
        // show them in call order directly after their section lines.
        GetShowTextTime();
        GetShowErrTime();
        GetMaxZeilenLog();
        GetMaxZeilenErr();
        GetMaxGroesseErr();
        GetTCPServerTimeOut();
        GetTCPWinPort();
        const QStringList z = zeilen();
        const qsizetype m = z.indexOf(QStringLiteral("[Messages]"));
        QCOMPARE(z.mid(m, 7), (QStringList{"[Messages]", "ShowTextTime=3000", "ShowErrTime=5000",
                                           "MaxZeilenZahlLog_Datei=5000", "MaxZeilenZahlErr_Datei=5000",
                                           "MaxGroesseErr_Datei(kB)=500", ""}));
        const qsizetype t = z.indexOf(QStringLiteral("[TCPIP]"));
        QCOMPARE(z.mid(t, 4), (QStringList{"[TCPIP]", "TCPServerTimeOut=400", "TCPWinPort=4096", ""}));
    }

    void handaenderungWirdGesehen()
    {
        // The first call creates the file; a change made to it before the next call is returned by
        // that call.
        QCOMPARE(GetShowTextTime(), 3000);
        QByteArray d = inhalt();
        d.replace("ShowTextTime=3000", "ShowTextTime=1500");
        QVERIFY(DateiAnlegen(ini(), d));
        QCOMPARE(GetShowTextTime(), 1500);
    }

    void zufallsbytes()
    {
        // A fixed seed gives the same 64 KiB on every run, NUL and control bytes included, which
        // cannot be read as settings.
        QByteArray d(64 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(4711);
        for (char &c : d)
            c = char(gen.bounded(256));
        QVERIFY(DateiAnlegen(ini(), d));
        QCOMPARE(GetShowTextTime(), 3000);
        // The rewritten file is current, so the second read finds a readable file.
        QVERIFY(zeilen().contains(QStringLiteral("INI-Version=V.001.025")));
        QCOMPARE(GetShowErrTime(), 5000);
        // the shared file is kept whole before it is first rewritten, once
        QCOMPARE(DateiInhalt(ini() + QStringLiteral(".BAK")), d);
        // Exactly one log entry about the backup though two reads ran, since the second read finds
        // the rewritten file.
        QCOMPARE(logZeilen().filter(QStringLiteral("gesichert als Solvanor2004.INI.BAK")).size(), 1);
        // No NUL byte of the random input is left in the rewritten file.
        QVERIFY(!inhalt().contains('\0'));
    }

    // What cannot be read as settings (control bytes, no section) is kept as
    // "Solvanor2004.INI.BAK" with one log line before it is rewritten; a readable file gets
    // no copy.
    void unlesbareDateiGesichert_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("gesichert");
        const QByteArray gut = alteDatei("V.001.025", "[Messages]\r\nShowTextTime=1500\r\n\r\n");
        // The explicit length keeps the bytes after the embedded NULs; built from the literal
        // alone the array would end at the first NUL.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0[Messages]\r\n", 22) << true;
        // The value gets a NUL inside it, so the length 4 is given for the same reason.
        QTest::newRow("NUL in a value") << QByteArray(gut).replace("1500", QByteArray("15\0" "0", 4)) << true;
        QTest::newRow("text without sections") << QByteArray("ShowTextTime=1500\r\nnur Text\r\n") << true;
        QTest::newRow("UTF-8 mark, text without sections") << QByteArray("\xEF\xBB\xBF" "ShowTextTime=1500\r\n") << true;
        // Text before the first section would be dropped by the load.
        QTest::newRow("text before the first section") << QByteArray("x[KVD]\r\nFremd=42\r\n\r\n") + gut << true;
        // UTF-16 text holds NUL bytes between its characters and is counted as unreadable.
        QTest::newRow("UTF-16 with mark") << QByteArray("\xFF\xFE[\0M\0]\0\r\0\n\0", 12) << true;
        // A comment line, a doubled mark, LF line ends, an empty file or a missing last line break
        // still count as readable and get no copy.
        QTest::newRow("comment before the first section") << QByteArray("; nur Kommentar\r\n\r\n") + gut << false;
        QTest::newRow("doubled mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + gut << false;
        QTest::newRow("current file") << gut << false;
        QTest::newRow("older file without version") << QByteArray("[Messages]\r\nShowTextTime=1500\r\n") << false;
        QTest::newRow("LF line ends") << QByteArray(gut).replace("\r\n", "\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // as many text editors save a file
        QTest::newRow("last line without break") << gut.left(gut.size() - 4) << false;
    }
    void unlesbareDateiGesichert()
    {
        QFETCH(QByteArray, datei);
        QFETCH(bool, gesichert);
        QVERIFY(DateiAnlegen(ini(), datei));
        QVERIFY(DateiZeitVerschieben(ini(), -10)); // an empty file stood so long: no save in progress
        // Two reads, so the one log entry and the single backup show that the copy is made only
        // once.
        GetShowTextTime();
        GetShowErrTime();
        QCOMPARE(QFileInfo::exists(ini() + QStringLiteral(".BAK")), gesichert);
        if (gesichert)
            QCOMPARE(DateiInhalt(ini() + QStringLiteral(".BAK")), datei);
        QCOMPARE(logZeilen().filter(QStringLiteral(".BAK")).size(), gesichert ? 1 : 0);
        // Whether copied or not, the file is rewritten to the current version.
        QVERIFY(zeilen().contains(QStringLiteral("INI-Version=V.001.025")));
    }

    // A UTF-8 byte-order mark, as many editors save a file, is no part of the first line: the
    // file keeps its first section, its keys and the mark, the program's keys are added, and no
    // backup or log line is made. Other bytes are kept as found, a value in UTF-8 too.
    void utf8Marke_data()
    {
        QTest::addColumn<bool>("marke");
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("neuerKopf");       // a header is put in front (older file)
        QTest::addColumn<QStringList>("erwartet"); // lines after the mark, or after a new header
        QTest::addColumn<QString>("showTextTime");
        const QByteArray kvd = "[KVD]\r\nFremd=42\r\nAnderer=ja\r\n\r\n";
        const QByteArray eigene = "[VERSION]\r\nINI-Version=V.001.025\r\n\r\n[Messages]\r\nShowErrTime=777\r\n\r\n";
        const QString utf8Wert = QString::fromLatin1("Name=B\xC3\xA4" "ckerei \xE2\x82\xAC"); // the bytes as they stand
        // Each case runs without and with the mark in front; neuerKopf is set only for the file
        // without [VERSION], which is treated as older and gets the new header, its foreign
        // section moved after [VERSION].
        for (const bool marke : {false, true}) {
            const char *const mit = marke ? "with mark" : "without mark";
            QTest::addRow("another program's section first, %s", mit)
                << marke << kvd + eigene << false
                << QStringList{"[KVD]", "Fremd=42", "Anderer=ja", "", "[VERSION]", "INI-Version=V.001.025", "",
                               "[Messages]", "ShowErrTime=777", "ShowTextTime=3000", ""}
                << "3000";
            QTest::addRow("only another program's section, %s", mit)
                << marke << kvd << true
                << QStringList{"[VERSION]", "INI-Version=V.001.025", "", "[KVD]", "Fremd=42", "Anderer=ja", "",
                               "[Messages]", "ShowTextTime=3000", ""}
                << "3000";
            QTest::addRow("own header section first, %s", mit)
                << marke << alteDatei("V.001.025", "[Messages]\r\nShowTextTime=1500\r\n\r\n" + kvd) << false
                << QStringList{"[Solvanor.Ini]", "# old header", "", "[VERSION]", "INI-Version=V.001.025", "",
                               "[Messages]", "ShowTextTime=1500", "", "[KVD]", "Fremd=42", "Anderer=ja", ""}
                << "1500";
            QTest::addRow("value in UTF-8, %s", mit)
                << marke << "[KVD]\r\nFremd=42\r\n" + utf8Wert.toLatin1() + "\r\n\r\n" + eigene << false
                << QStringList{"[KVD]", "Fremd=42", utf8Wert, "", "[VERSION]", "INI-Version=V.001.025", "",
                               "[Messages]", "ShowErrTime=777", "ShowTextTime=3000", ""}
                << "3000";
        }
    }
    void utf8Marke()
    {
        QFETCH(bool, marke);
        QFETCH(QByteArray, datei);
        QFETCH(bool, neuerKopf);
        QFETCH(QStringList, erwartet);
        QFETCH(QString, showTextTime);
        const QByteArray bom = marke ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        QVERIFY(DateiAnlegen(ini(), bom + datei));

        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("3000")),
                 showTextTime);
        const QByteArray gelesen = inhalt();
        // The mark stays first and appears nowhere else, so a rewrite neither drops it nor repeats
        // it inside the text.
        QVERIFY2(gelesen.startsWith(bom), gelesen.left(16).toHex().constData());
        QVERIFY(!gelesen.mid(bom.size()).contains("\xEF\xBB\xBF"));
        QStringList z = CrLfZeilen(gelesen.mid(bom.size()));
        if (neuerKopf) {
            QCOMPARE(z.mid(0, 2), IniKopf(QDateTime::currentDateTime()).mid(0, 2));
            QCOMPARE(z.value(249), QString());
            z = z.mid(250);
        }
        QCOMPARE(z, erwartet);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Solvanor2004.INI")});
        // An empty log: none of these files leads to a backup or an error entry.
        QCOMPARE(logZeilen().join(QLatin1Char('\n')), QString());

        // the section is found where it stands, and a further read leaves the file as it is
        QCOMPARE(IniWertLesen(QStringLiteral("KVD"), QStringLiteral("Fremd"), QStringLiteral("0")), QStringLiteral("42"));
        QCOMPARE(inhalt(), gelesen);
    }

    // What shows nothing may stand around a section line: a doubled mark, a mark saved again as
    // text, a no-break space (Latin-1 or UTF-8), a zero-width space, a mark in front of a later
    // section. The line is still that section's: its keys are found there, a missing key is
    // added there, and every line the read does not change stays byte for byte, the section
    // line with what stands around it too. No backup, no log line.
    void zeichenUmAbschnitt_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QByteArray>("erwartet");   // the whole file after the read
        QTest::addColumn<QString>("showTextTime");
        const QByteArray version = "[VERSION]\r\nINI-Version=V.001.025\r\n\r\n";
        const QByteArray kvd = "[KVD]\r\nFremd=42\r\n\r\n";
        const QByteArray messages = "[Messages]\r\nShowErrTime=777\r\n";
        // The expected file: ShowTextTime=3000 added right after the existing key of [Messages],
        // before the section's empty line.
        const QByteArray mitSchluessel = messages + "ShowTextTime=3000\r\n";
        const QList<QPair<const char *, QByteArray>> vorn = {
            {"doubled mark", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")},
            {"mark saved as text", QByteArray("\xC3\xAF\xC2\xBB\xC2\xBF")},
            {"no-break space", QByteArray("\xA0")},
            {"no-break space in UTF-8", QByteArray("\xC2\xA0")},
            {"zero-width space", QByteArray("\xE2\x80\x8B")},
        };
        // Each unseen prefix is tried in front of the file's first section, in front of
        // [Messages], and in front of a [Messages] that already has the key, where the file must
        // stay byte for byte.
        for (const auto &[name, zeichen] : vorn) {
            QTest::addRow("%s, another program's section first", name)
                << zeichen + kvd + version + messages + "\r\n" << zeichen + kvd + version + mitSchluessel + "\r\n"
                << "3000";
            QTest::addRow("%s, in front of a later [Messages]", name)
                << kvd + version + zeichen + messages + "\r\n" << kvd + version + zeichen + mitSchluessel + "\r\n"
                << "3000";
            QTest::addRow("%s, key found", name)
                << kvd + version + zeichen + "[Messages]\r\nShowTextTime=1500\r\n\r\n"
                << kvd + version + zeichen + "[Messages]\r\nShowTextTime=1500\r\n\r\n" << "1500";
        }
        // A no-break space after the closing bracket still leaves the line as the [Messages]
        // section.
        QTest::newRow("no-break space behind [Messages]")
            << kvd + version + "[Messages]\xA0\r\nShowTextTime=1500\r\n\r\n"
            << kvd + version + "[Messages]\xA0\r\nShowTextTime=1500\r\n\r\n" << "1500";
        // The file's own mark and a no-break space together in front of the first section.
        QTest::newRow("file's own mark and a no-break space")
            << "\xEF\xBB\xBF\xA0" + kvd + version + messages + "\r\n"
            << "\xEF\xBB\xBF\xA0" + kvd + version + mitSchluessel + "\r\n" << "3000";
    }
    void zeichenUmAbschnitt()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QByteArray, erwartet);
        QFETCH(QString, showTextTime);
        QVERIFY(DateiAnlegen(ini(), datei));
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("3000")),
                 showTextTime);
        QCOMPARE(inhalt(), erwartet);
        QCOMPARE(IniWertLesen(QStringLiteral("KVD"), QStringLiteral("Fremd"), QStringLiteral("0")), QStringLiteral("42"));
        // ShowErrTime is 777 where the file holds it, else the default 5000.
        QCOMPARE(GetShowErrTime(), datei.contains("ShowErrTime=777") ? 777 : 5000);
        // A repeated read after the write-back must give the same value and not add the key again.
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("3000")),
                 showTextTime);
        // One section line only: a read that missed the marked [Messages] would append a second
        // one.
        QCOMPARE(inhalt().count("Messages]"), 1);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Solvanor2004.INI")});
        QCOMPARE(logZeilen().join(QLatin1Char('\n')), QString());
    }

    // An older file gets the new header in place of its own header section only: a section
    // after it whose line carries a mark is kept whole.
    void zeichenUmAbschnittBeimUpgrade()
    {
        // The header section has no [VERSION], so the file is upgraded; only that header section
        // is replaced, and the marked [KVD] and [Messages] after it come back with their prefixes.
        QVERIFY(DateiAnlegen(ini(), alteDatei(QString(), "\xEF\xBB\xBF[KVD]\r\nFremd=42\r\n\r\n"
                                                            "\xC2\xA0[Messages]\r\nShowTextTime=1500\r\n\r\n")));
        QCOMPARE(GetShowTextTime(), 1500);
        QCOMPARE(nachKopf(), (QStringList{"[VERSION]", "INI-Version=V.001.025", "",
                                          QString::fromLatin1("\xEF\xBB\xBF[KVD]"), "Fremd=42", "",
                                          QString::fromLatin1("\xC2\xA0[Messages]"), "ShowTextTime=1500", ""}));
    }

    void sicherungScheitert()
    {
        // the backup's place is held by a folder: the file is left as it is
        const QByteArray d("\x01\x02kaputt", 8);
        // The bytes hold control characters, so the file needs a backup before any rewrite.
        QVERIFY(DateiAnlegen(ini(), d));
        // A folder stands where the backup must go, and the subfolder x keeps it from being empty.
        QVERIFY(QDir().mkpath(ini() + QStringLiteral(".BAK/x")));
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("42")),
                 QStringLiteral("42"));
        // With no backup made, the read returns its default and leaves the file as it was, logging
        // error 03.
        QCOMPARE(inhalt(), d);
        QVERIFY(logHat(QStringLiteral("Solvanor-INI-Error 03")));
    }

    void riesigeZeile()
    {
        // A 4 MiB value of digits is far beyond int range and is rejected, giving the default
        // 3000; the next reader shows the file is still read after that.
        QVERIFY(DateiAnlegen(ini(), alteDatei("V.001.025", "[Messages]\r\nShowTextTime=" + QByteArray(4 * 1024 * 1024, '7') + "\r\n")));
        QCOMPARE(GetShowTextTime(), 3000);
        QCOMPARE(GetShowErrTime(), 5000);
    }

    void dateiIstOrdner()
    {
        // A folder stands at the settings file's path.
        QVERIFY(QDir().mkpath(ini()));
        QCOMPARE(GetShowTextTime(), 3000);
        // The default 500 kB gives 500 * 1024 = 512000 bytes.
        QCOMPARE(GetMaxGroesseErr(), qint64(512000));
        QVERIFY(QFileInfo(ini()).isDir());
        // one entry for each of the two reads
        QCOMPARE(logZeilen().filter(QStringLiteral(": Solvanor-INI-Error 03")).size(), 2);
        QVERIFY(!logHat(QStringLiteral("Solvanor-INI-Error 01")));
    }

    void anlegenScheitert()
    {
        // a plain file stands where the file's folder must be
        QVERIFY(DateiAnlegen(m_dir->filePath(QStringLiteral("kein_ordner")), "x"));
        // The parent of the file's path is a plain file, so the settings file can be neither
        // created nor written.
        P().ServerIniDatei = m_dir->filePath(QStringLiteral("kein_ordner/Solvanor2004.INI"));
        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("42")),
                 QStringLiteral("42"));
        QStringList eintraege;
        // z.mid drops whatever the log puts in front of each entry, so only the error texts are
        // compared, in the order they were written.
        for (const QString &z : logZeilen())
            if (z.contains(QStringLiteral("Solvanor-INI-Error")))
                eintraege << z.mid(z.indexOf(QStringLiteral("Solvanor")));
        QCOMPARE(eintraege, (QStringList{"Solvanor-INI-Error 01", "Solvanor-INI-Error 02", "Solvanor-INI-Error 03"}));
    }

    // The file lies on a full disk (the error log elsewhere): every read gives its default
    // and logs its error; the file is left byte for byte as it was, or missing when it was
    // missing, and no new file of the reader is left beside it.
    void vollerDatentraeger_data()
    {
        QTest::addColumn<QByteArray>("datei"); // empty: missing
        QTest::addColumn<QStringList>("fehler");
        const QStringList nur03{"Solvanor-INI-Error 03"};
        QTest::newRow("current file") << alteDatei("V.001.025", "[Messages]\r\nShowTextTime=1500\r\n\r\n"
                                                                 "[LX2100-Server]\r\nServerport=5020\r\n\r\n")
                                      << nur03;
        QTest::newRow("key missing") << alteDatei("V.001.025", "[LX2100-Server]\r\nServerport=5020\r\n\r\n") << nur03;
        QTest::newRow("older file") << alteDatei("V.001.024", "[Messages]\r\nShowTextTime=1500\r\n\r\n") << nur03;
        QTest::newRow("no settings text") << QByteArray("\x01\x02kaputt\r\n") << nur03;
        QTest::newRow("missing file") << QByteArray()
                                      << QStringList{"Solvanor-INI-Error 01", "Solvanor-INI-Error 02", "Solvanor-INI-Error 03"};
    }
    void vollerDatentraeger()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QStringList, fehler);
        // A small place of 256 KiB for the file; where it cannot be set up, the test is skipped
        // with the reason it gives.
        KleinerDatentraeger platte(256 * 1024);
        if (!platte.Bereit())
            QSKIP(qPrintable(platte.Grund()));
        P().ServerIniDatei = platte.Datei(QStringLiteral("Solvanor2004.INI"));
        if (!datei.isEmpty())
            QVERIFY(DateiAnlegen(ini(), datei));
        // The place is filled after the file is written, so the file itself is complete and only a
        // rewrite lacks room.
        QVERIFY(platte.Fuellen());
        // The listing includes hidden entries, so any new or temporary file left beside the
        // settings file shows in the comparison.
        const QStringList vorher = QDir(platte.Pfad()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QCOMPARE(IniWertLesen(QStringLiteral("Messages"), QStringLiteral("ShowTextTime"), QStringLiteral("3000")),
                 QStringLiteral("3000"));
        QCOMPARE(QFileInfo::exists(ini()), !datei.isEmpty());
        QCOMPARE(inhalt(), datei);
        QCOMPARE(QDir(platte.Pfad()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), vorher);
        QStringList eintraege;
        // A present file, whatever it needs, gives only error 03; a missing file gives 01, 02 and
        // 03.
        for (const QString &z : logZeilen())
            if (z.contains(QStringLiteral("Solvanor-INI-Error")))
                eintraege << z.mid(z.indexOf(QStringLiteral("Solvanor")));
        QCOMPARE(eintraege, fehler);

        // Once there is room again the same read writes the file.
        QVERIFY(QFile::remove(platte.Datei(QStringLiteral("fuellung"))));
        GetShowTextTime();
        QVERIFY(zeilen().contains(QStringLiteral("INI-Version=V.001.025")));
    }

    void fehlerUnterModulName()
    {
        // With a module name set, errors go to the log named after it instead of after the test
        // executable.
        P().ModulName = QStringLiteral("MiniQuorvel");
        QVERIFY(QDir().mkpath(ini()));
        GetShowTextTime();
        const QStringList z = CrLfZeilen(DateiInhalt(LogVerzeichnis(QDate::currentDate()) + QStringLiteral("MiniQuorvel.err")));
        // The last line of that log is the entry of the failed read.
        QVERIFY(z.last().endsWith(QStringLiteral(": Solvanor-INI-Error 03")));
    }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, which applicationFilePath in logZeilen needs; no
// test here builds widgets.
QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
