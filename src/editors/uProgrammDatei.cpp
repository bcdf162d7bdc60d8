/*
 * Builds and reads the text files that hold one Gaer or Nivorell program, or a list of ten, as hex
 * record lines. Writers turn programs into record texts, put the number or Init line first, end
 * every line with CR LF and hand the bytes to DateiSchreiben. Readers split a file into at most a
 * given number of lines through ProgrammDateiZeilenLesen and pass the lines after the first to the
 * record decoders. A line that fails the length and hex-digit test is decoded as the empty text.
 * The remaining helpers supply dialog filters, proposed names and the texts for failures and empty
 * places.
 */
#include "editors/uProgrammDatei.h"

#include "support/uDateiSchreiben.h"
#include "support/uProgramm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

// Description and pattern alternate, separated by |; a value outside the switch gives an empty
// filter.
QString ProgrammDateiFilter(TProgrammDateiArt Art)
{
    switch (Art) {
    case TProgrammDateiArt::GaerProgramm:
        return QStringLiteral("Quorvel Gärprogramme (*.QGP)|*.QGP|Alle Dateien (*.*)|*.*");
    case TProgrammDateiArt::GaerListe:
        return QStringLiteral("Quorvel Gär-Record (*.QGR)|*.QGR|Alle Dateien (*.*)|*.*");
    case TProgrammDateiArt::NivorellProgramm:
        return QStringLiteral("Quorvel Nivorell Programme (*.NVP)|*.NVP|Alle Dateien (*.*)|*.*");
    case TProgrammDateiArt::NivorellListe:
        return QStringLiteral("Quorvel Nivorell Programm-Records (*.NVR)|*.NVR|Alle Dateien (*.*)|*.*");
    }
    return QString();
}

QString ProgrammDateiEndung(TProgrammDateiArt Art)
{
    switch (Art) {
    case TProgrammDateiArt::GaerProgramm: return QStringLiteral("*.QGP");
    case TProgrammDateiArt::GaerListe: return QStringLiteral("*.QGR");
    case TProgrammDateiArt::NivorellProgramm: return QStringLiteral("*.NVP");
    case TProgrammDateiArt::NivorellListe: return QStringLiteral("*.NVR");
    }
    return QString();
}

QString ProgrammDateiVorschlag(TProgrammDateiArt Art, const QString &NummerText)
{
    switch (Art) {
    case TProgrammDateiArt::GaerProgramm:
    case TProgrammDateiArt::NivorellProgramm:
        return QStringLiteral("Programm") + NummerText;
    case TProgrammDateiArt::GaerListe: return QStringLiteral("GaerPrgRecord");
    case TProgrammDateiArt::NivorellListe: return QStringLiteral("NivorellPrgRecord");
    }
    return QString();
}

QString ProgrammNummerText(int Nummer)
{
    // The precision pads to at least two digits: 5 gives 05, and 123 stays 123.
    return QString::asprintf("%.2d", Nummer);
}

QStringList EinzelDateiZeilen(const QString &NummerText, const QString &Record)
{
    return {NummerText, Record};
}

QStringList ListenDateiZeilen(const QStringList &Records)
{
    // Init always comes first, so the record of place p lands on line index p.
    return QStringList{QStringLiteral("Init")} + Records;
}

QStringList GaerListeZeilen(const std::array<TQorGaerProg, 10> &Liste)
{
    QStringList records;
    for (const TQorGaerProg &p : Liste)
        records << GaerProgZuHex(p);
    return ListenDateiZeilen(records);
}

QStringList NivorellListeZeilen(const std::array<TQorNivorell, 10> &Liste)
{
    QStringList records;
    for (const TQorNivorell &p : Liste)
        records << NivorellZuHex(p);
    return ListenDateiZeilen(records);
}

QByteArray ProgrammDateiText(const QStringList &Zeilen)
{
    QByteArray text;
    for (const QString &z : Zeilen)
        text += z.toLatin1() + "\r\n";
    return text;
}

namespace {

// Only uppercase A to F count, so a lowercase record fails; an empty view passes.
bool HexZiffern(QStringView Text)
{
    for (const QChar c : Text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

} // namespace

bool NivorellZeileGanz(const QString &Zeile)
{
    constexpr qsizetype laenge = 100;
    // Characters past the first 100 are allowed and not checked.
    return Zeile.size() >= laenge && HexZiffern(QStringView(Zeile).left(laenge));
}

bool GaerZeileGanz(const QString &Zeile)
{
    // The decoder reads the long layout from a line of exactly that length while it is in force,
    // every other line in the short one.
    const qsizetype laenge = Zeile.size() == Programm::GaerProgMaxLaenge && P().FirmwareAb352
                                 ? Programm::GaerProgMaxLaenge
                                 : Programm::GaerProgMaxLaenge - 4;
    return Zeile.size() >= laenge && HexZiffern(QStringView(Zeile).left(laenge));
}

TQorNivorell NivorellAusZeile(const QString &Zeile)
{
    // A line that fails the test is decoded as the empty text, never as its partial content.
    return HexZuNivorell(NivorellZeileGanz(Zeile) ? Zeile : QString());
}

TQorGaerProg GaerProgAusZeile(const QString &Zeile)
{
    return HexZuGaerProg(GaerZeileGanz(Zeile) ? Zeile : QString());
}

bool RecordSendbar(const QString &Record)
{
    // Only the prefix is examined: FFFF0012 is refused and 0012FFFF allowed.
    return !Record.isEmpty() && !Record.startsWith(QLatin1String("FFFF"));
}

qsizetype ErsterNichtSendbarer(const QStringList &Records)
{
    for (qsizetype i = 0; i < Records.size(); ++i)
        if (!RecordSendbar(Records.at(i)))
            return i;
    return -1;
}

QList<int> LeereProgramme(const QStringList &Records)
{
    QList<int> plaetze;
    for (qsizetype i = 0; i < Records.size(); ++i)
        if (Records.at(i).isEmpty())
            plaetze << int(i) + 1;
    return plaetze;
}

QString LeerGespeichertText(const QList<int> &Plaetze)
{
    QStringList nummern;
    for (int p : Plaetze)
        nummern << QString::number(p);
    // Exactly one place gives the singular text. None or several give the plural, with the numbers
    // joined by commas, as in Programme 2, 7.
    if (nummern.size() == 1)
        return QStringLiteral("Programm %1 enthält ungültige Werte!\r\nleer gespeichert").arg(nummern.first());
    return QStringLiteral("Programme %1 enthalten ungültige Werte!\r\nleer gespeichert").arg(nummern.join(QStringLiteral(", ")));
}

QString OeffnenFehler(const QString &Pfad, const QString &Grund)
{
    return QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(QDir::toNativeSeparators(Pfad), Grund);
}

QString ErstellenFehler(const QString &Pfad, const QString &Grund)
{
    return QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(QDir::toNativeSeparators(Pfad), Grund);
}

QString ListenindexFehler(int Index)
{
    return QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index);
}

bool ProgrammDateiSchreiben(const QString &Pfad, const QStringList &Zeilen, QString &Fehler)
{
    QString grund;
    if (DateiSchreiben(Pfad, ProgrammDateiText(Zeilen), &grund))
        return true;
    Fehler = ErstellenFehler(Pfad, grund);
    return false;
}

bool ProgrammDateiZeilenLesen(const QString &Pfad, int Anzahl, QStringList &Zeilen, QString &Fehler)
{
    // Cleared first, so on any failure the caller gets no lines.
    Zeilen.clear();
    QFile f(Pfad);
    // A folder opens on some systems; it is no file to read.
    const QFileInfo info(Pfad);
    if (info.isDir()) {
        Fehler = OeffnenFehler(Pfad, QStringLiteral("Ist ein Verzeichnis"));
        return false;
    }
    // A pipe would wait for a writer when opened, a device never end.
    if (info.exists() && !info.isFile()) {
        Fehler = OeffnenFehler(Pfad, QStringLiteral("Ist keine gewöhnliche Datei"));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        Fehler = OeffnenFehler(Pfad, f.errorString());
        return false;
    }
    // Zero or fewer wanted lines still require the file to open, so a missing file is reported.
    if (Anzahl <= 0)
        return true;

    QByteArray zeile;          // the current line, cut to ZeilenHoechstlaenge
    bool inZeile = false;      // characters of a line not yet ended were read
    bool nachCr = false;       // the last byte was CR: a following LF belongs to it
    qint64 gelesen = 0;
    // Lines are assembled across 64 KiB reads; zeile, inZeile and nachCr carry their state from
    // one block to the next.
    char puffer[65536];
    auto zeileFertig = [&]() {
        Zeilen << QString::fromLatin1(zeile);
        zeile.clear();
        inZeile = false;
    };
    // The byte limit is tested before each read, so up to one buffer more than LeseHoechstens can
    // be scanned.
    while (Zeilen.size() < Anzahl && gelesen < LeseHoechstens) {
        const qint64 n = f.read(puffer, qint64(sizeof puffer));
        if (n < 0) {
            Fehler = OeffnenFehler(Pfad, f.errorString());
            Zeilen.clear();
            return false;
        }
        if (n == 0)
            break;
        gelesen += n;
        const char *p = puffer;
        const char *ende = puffer + n;
        while (p < ende && Zeilen.size() < Anzahl) {
            // Swallows the LF of a CR LF pair, also when the CR ended the previous block.
            if (nachCr && *p == '\n') {
                nachCr = false;
                ++p;
                continue;
            }
            nachCr = false;
            // Up to the next line end in this block.
            const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(ende - p)));
            // The LF search stops at the first CR, so bruch is the earliest break. For AB, LF, CD,
            // CR the LF wins. For AB, CR, LF the CR ends the line and the LF is skipped on the
            // next round.
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(cr ? cr - p : ende - p)));
            const char *bruch = lf ? lf : cr;
            const char *stueckEnde = bruch ? bruch : ende;
            // Characters beyond ZeilenHoechstlaenge are dropped but still scanned, so the next
            // line starts after the real break.
            const qsizetype platz = ZeilenHoechstlaenge - zeile.size();
            if (platz > 0)
                zeile.append(p, qMin<qsizetype>(platz, stueckEnde - p));
            // inZeile marks a pending line that has content; an empty line between two breaks is
            // still stored by zeileFertig below.
            if (stueckEnde > p)
                inZeile = true;
            // No break in this block: the line continues with the next read.
            if (!bruch) {
                p = ende;
                break;
            }
            zeileFertig();
            nachCr = *bruch == '\r';
            p = bruch + 1;
        }
    }
    // A trailing line end leaves inZeile false, so no extra empty line is added. A partial line is
    // also dropped when the byte limit stopped the reading.
    if (Zeilen.size() < Anzahl && inZeile && gelesen < LeseHoechstens)
        zeileFertig(); // a last line without an end
    return true;
}

namespace {

// Reads the program lines Erste .. Erste + Anzahl - 1 and hands each to Nimm(place, line).
template<typename F>
bool ProgrammZeilenLesen(const QString &Pfad, int Erste, int Anzahl, QString &Fehler, F Nimm)
{
    QStringList zeilen;
    // Line indexes 0 to Erste + Anzahl - 1 are needed, because Erste counts from the file's first
    // line.
    if (!ProgrammDateiZeilenLesen(Pfad, Erste + Anzahl, zeilen, Fehler))
        return false;
    for (int i = Erste; i < Erste + Anzahl; ++i) {
        // Stops at the first missing line, and places already passed to Nimm keep their values.
        // With Erste 1, Anzahl 10 and a six-line file, places 0 to 4 are filled and the error
        // names index 6.
        if (i >= zeilen.size()) {
            Fehler = ListenindexFehler(i);
            return false;
        }
        Nimm(i - Erste, zeilen.at(i));
    }
    return true;
}

} // namespace

bool GaerEinzelLesen(const QString &Pfad, TQorGaerProg &Prog, QString &Fehler)
{
    // Uses line index 1 only; the number line is neither read nor checked.
    return ProgrammZeilenLesen(Pfad, 1, 1, Fehler, [&](int, const QString &z) { Prog = GaerProgAusZeile(z); });
}

bool GaerListeLesen(const QString &Pfad, std::array<TQorGaerProg, 10> &Liste, QString &Fehler)
{
    return ProgrammZeilenLesen(Pfad, 1, 10, Fehler,
                               [&](int i, const QString &z) { Liste[size_t(i)] = GaerProgAusZeile(z); });
}

bool NivorellEinzelLesen(const QString &Pfad, TQorNivorell &Prog, QString &Fehler)
{
    return ProgrammZeilenLesen(Pfad, 1, 1, Fehler, [&](int, const QString &z) { Prog = NivorellAusZeile(z); });
}

bool NivorellListeLesen(const QString &Pfad, std::array<TQorNivorell, 10> &Liste, QString &Fehler)
{
    return ProgrammZeilenLesen(Pfad, 1, 10, Fehler,
                               [&](int i, const QString &z) { Liste[size_t(i)] = NivorellAusZeile(z); });
}
