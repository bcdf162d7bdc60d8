// Seeded random input of every length and content through all decoders, encoders and text
// helpers. Each result is checked against a rule computed independently of the code under test.

#include "controller/uQuorvelKonstanten.h"
#include "support/Sammlung.h"
#include "support/uProgramm.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
constexpr quint32 Saat = 0x51A7C0DEu;
constexpr int Runden = 1500;

const QString HexZiffern = QStringLiteral("0123456789ABCDEF");

// Returns true for an empty text because the loop never runs, so callers that need digits also
// check the size: hexReferenz tests isEmpty, and the encoder checks require a size of at least 4.
bool nurHex(const QString &t)
{
    for (QChar c : t)
        if (!HexZiffern.contains(c))
            return false;
    return true;
}

// Reference reading of a whole decimal number (blanks in front, one sign, digits, 32 bits).
bool ganzzahl(const QString &t, qint64 &wert)
{
    // Blanks are allowed only in front, with none after the digits and none between sign and
    // digits. "  -12" passes, while "-12 " and "- 12" fail.
    static const QRegularExpression muster(QStringLiteral("^ *[+-]?[0-9]+$"));
    if (!muster.match(t).hasMatch())
        return false;
    QString s = t.trimmed();
    const bool negativ = s.startsWith(QLatin1Char('-'));
    if (s.startsWith(QLatin1Char('+')) || negativ)
        s.remove(0, 1);
    // Leading zeros are dropped but the last digit is kept, so "000" becomes "0" and the 112-zero
    // input reads as 0. The size test below then counts only significant digits.
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    // Eleven significant digits or fewer stay far inside qint64, so toLongLong cannot overflow.
    // The range test then rejects "2147483648" and accepts "-2147483648".
    if (s.size() > 11)
        return false;
    wert = s.toLongLong() * (negativ ? -1 : 1);
    return wert >= std::numeric_limits<qint32>::min() && wert <= std::numeric_limits<qint32>::max();
}

// Gives -1 for an empty text or any non-hex character. Otherwise the last 8 digits are read
// unsigned and reinterpreted as 32 bits, so "FFFFFFFF" gives -1 and "100000000" gives 0.
qint32 hexReferenz(const QString &t)
{
    if (t.isEmpty() || !nurHex(t))
        return -1;
    return qint32(t.right(8).toUInt(nullptr, 16));
}

// Nearest whole number to raw * 0.2 - 80 in integer arithmetic.
qint64 skaliertReferenz(qint64 roh)
{
    // Multiplying by 0.2 is dividing by 5, so raw * 0.2 - 80 equals (raw - 400) / 5 with no
    // floating point.
    const qint64 d = roh - 400;
    qint64 q = d / 5;
    qint64 r = d % 5;
    // C++ division truncates toward zero. This turns q and r into the floor quotient and a
    // remainder of 0 to 4. For raw 398, d is -2, which becomes q -1 and r 3.
    if (r < 0) {
        r += 5;
        --q;
    }
    // A remainder of 3 or 4 is a fraction of .6 or .8 and rounds up, while 1 or 2 rounds down;
    // exact halves cannot occur with divisor 5. Raw 398 gives -0.4 and so 0, and raw 403 gives 0.6
    // and so 1.
    return r >= 3 ? q + 1 : q;
}

// A decimal as the decoders must write it: anything ganzzahl accepts, except text with a leading
// blank or plus. Leading zeros such as "007" still pass.
bool istZahltext(const QString &t)
{
    qint64 w;
    return ganzzahl(t, w) && !t.startsWith(QLatin1Char(' ')) && !t.startsWith(QLatin1Char('+'));
}

// Wraps one QRandomGenerator and biases its output toward hex digits, time characters and the
// lengths the decoders branch on.
class Zufall
{
public:
    explicit Zufall(quint32 saat) : z(saat) {}

    int bis(int n) { return int(z.bounded(n)); }

    // art picks the alphabet: 0 is hex, 1 is time characters, 2 is ASCII, 3 is a set of non-ASCII
    // characters and 4 is any UTF-16 unit. Any other value gives hex, with NUL one time in four.
    QChar zeichen(int art)
    {
        // The colon is listed twice, so it comes up twice as often as any other character.
        static const QString zeitZeichen = QStringLiteral("0123456789:: -+");
        static const QString fremd = QString::fromUtf8("äöüÄÖÜß€°µ\u00A0\u2007\uFF10\u0661");
        switch (art) {
        case 0: return HexZiffern.at(bis(16));
        case 1: return zeitZeichen.at(bis(zeitZeichen.size()));
        case 2: return QChar(char16_t(bis(128)));           // ASCII, NUL and controls included
        case 3: return fremd.at(bis(fremd.size()));
        case 4: return QChar(char16_t(bis(0x10000)));       // any UTF-16 unit, lone surrogates too
        default: return bis(4) ? HexZiffern.at(bis(16)) : QChar(0);
        }
    }

    // One time in ten the length is 10000, two in ten it is 0 to 299, and otherwise it is a listed
    // value. The list sits around 4, 56, 100 and 112, the lengths recordDecoder tests for.
    int laenge()
    {
        static const int typisch[] = {0, 1, 2, 3, 4, 5, 8, 51, 52, 53, 55, 56, 57, 99, 100, 101, 111, 112, 113};
        switch (bis(10)) {
        case 0: return 10000;
        case 1:
        case 2: return bis(300);
        default: return typisch[bis(int(std::size(typisch)))];
        }
    }

    QString text()
    {
        // Each text has one main alphabet. A character comes from a random alphabet 0 to 5
        // whenever bis(8) gives 0, so pure texts carry stray characters.
        const int n = laenge();
        const int art = bis(6);
        QString t;
        t.reserve(n);
        for (int i = 0; i < n; ++i)
            t += zeichen(bis(8) ? art : bis(6));
        return t;
    }

    // Encoder input: one time in six arbitrary text, one in six "FFFF", one in six any 64-bit
    // number (most of them beyond 32 bits), and otherwise a small number from -200 to 19799.
    QString zahlText()
    {
        switch (bis(6)) {
        case 0: return text();
        case 1: return QStringLiteral("FFFF");
        case 2: return QString::number(qint64(z.generate64()));
        default: return QString::number(bis(20000) - 200);
        }
    }

    // The whole 32-bit output is reinterpreted, so half the values are negative.
    qint32 ganz() { return qint32(z.generate()); }

    // One time in five this is a special value: signed zeros, infinities, NaN, the smallest
    // denormal and others. Otherwise it is a fraction in [0, 1) scaled by 2^-30 up to 2^9.
    double massstab()
    {
        static const double sonder[] = {0.0, -0.0, -1.0, 1e-300, 1e300, std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::denorm_min(), 29.5, 14.75};
        if (bis(5) == 0)
            return sonder[bis(int(std::size(sonder)))];
        return std::ldexp(z.generateDouble(), bis(40) - 30);
    }

private:
    QRandomGenerator z;
};

// Fixed inputs that every decoder must take.
QStringList feste()
{
    // Edge cases: empty and NUL-only texts, long runs of hex, NUL and non-ASCII characters, and 56
    // lone surrogates. Also NUL inside hex, 112 zeros and 100 nines.
    return {QString(),
            QStringLiteral("F"),
            QString(QChar(0)),
            QString(4, QChar(0)),
            QString(10000, QLatin1Char('F')),
            QString(10000, QChar(0)),
            QString(10000, QChar(0x00E4)),
            QString(56, QChar(0xD800)),
            QString::fromUtf8("Gärverzögern"),
            QStringLiteral("0001") + QChar(0) + QStringLiteral("03C"),
            QString(112, QLatin1Char('0')),
            QString(100, QLatin1Char('9'))};
}
} // namespace

// Each private slot is one Qt Test function. init and cleanup run around every one of them, so
// each test gets a new Programm.
class TestCodecsRobust : public QObject
{
    Q_OBJECT
    std::unique_ptr<Programm> programm;

    // QCOMPARE and QVERIFY only return from these helpers on failure, so the callers check
    // QTest::currentTestFailed after each round to stop and report.
    void feldDecoder(const QString &t);
    void recordDecoder(const QString &t);
    void textHelfer(const QString &t);

private slots:
    void init() { programm = std::make_unique<Programm>(); }
    void cleanup() { programm.reset(); }

    void festeEingaben();
    void zufallsTexte();
    void zufallsRecords();
    void zufallsZahlen();
};

void TestCodecsRobust::feldDecoder(const QString &t)
{
    // Every text, valid or not, must decode like the reference. HexZuZahl must print that same
    // number, and the temperature and humidity decoders must agree.
    const qint32 h = HexZuInt(t);
    QCOMPARE(h, hexReferenz(t));
    QCOMPARE(HexZuZahl(t), QString::number(h));
    const QString temp = HexZuTemp(t);
    QCOMPARE(HexZuFeuchte(t), temp);
    // "FFFF" passes through as text. Anything else is scaled, even invalid input: h -1 gives
    // -80.2, which rounds to "-80".
    if (t == QLatin1String("FFFF"))
        QCOMPARE(temp, t);
    else
        QCOMPARE(temp, QString::number(skaliertReferenz(h)));

    // 65535 is what the encoders must use for a non-number. ganzzahl may overwrite it before its
    // range test fails, hence the reset in the else branch.
    qint64 wert = 65535;
    const bool zahl = ganzzahl(t, wert);
    qint32 gelesen = 0;
    QCOMPARE(GanzzahlLesen(t, gelesen), zahl);
    if (zahl)
        QCOMPARE(qint64(gelesen), wert);
    else
        wert = 65535;

    const QString plain = ZahlZuHex(t);
    QVERIFY(plain.size() >= 4 && nurHex(plain));
    // The digits must hold the 32-bit pattern of the number: -1 needs FFFFFFFF, and a non-number
    // needs 65535.
    QCOMPARE(plain.toUInt(nullptr, 16), quint32(qint32(wert)));

    const QString skaliert = TempZuHex(t);
    QCOMPARE(FeuchteZuHex(t), skaliert);
    QVERIFY(skaliert.size() >= 4 && nurHex(skaliert));
    if (wert == 65535) {
        QCOMPARE(skaliert, QStringLiteral("FFFF"));
    } else {
        // The encoder inverts the decoder: value 20 gives raw 500. Four digits appear exactly for
        // values -80 to 13027. The round trip skips raw 0xFFFF because "FFFF" decodes as itself.
        const qint64 roh = 5 * (wert + 80);
        // A four-digit field always decodes back to the value it was made from.
        QCOMPARE(skaliert.size() == 4, roh >= 0 && roh <= 0xFFFF);
        if (skaliert.size() == 4 && roh != 0xFFFF)
            QCOMPARE(HexZuTemp(skaliert), QString::number(wert));
    }
}

void TestCodecsRobust::recordDecoder(const QString &t)
{
    const TQorNivorell n = HexZuNivorell(t);
    // Shorter texts give the default record, and longer ones decode only their first 100
    // characters. Nr comes from characters 0 to 3, and step 8's Feu from 96 to 99.
    if (t.size() < 100) {
        QVERIFY(n == TQorNivorell());
    } else {
        QVERIFY(n == HexZuNivorell(t.left(100)));
        QCOMPARE(n.Nr, HexZuZahl(t.left(4)));
        QCOMPARE(n.Schritte[7].Feu, HexZuFeuchte(t.mid(96, 4)));
        // Garbage input must still give canonical numbers or "FFFF" in every field.
        QVERIFY(istZahltext(n.Nr));
        for (const auto &s : n.Schritte) {
            QVERIFY(istZahltext(s.Zeit));
            QVERIFY(s.Temp == QLatin1String("FFFF") || istZahltext(s.Temp));
            QVERIFY(s.Feu == QLatin1String("FFFF") || istZahltext(s.Feu));
        }
    }

    const TQorWochPrg w = HexZuWochPrg(t);
    // Only exactly 112 characters decode. Each of the 7 days takes 16 characters, with PRG in the
    // first field and EndZeit in the fourth.
    if (t.size() != 112) {
        QVERIFY(w == TQorWochPrg());
    } else {
        for (int d = 0; d < 7; ++d) {
            QCOMPARE(w[size_t(d)].PRG, HexZuZahl(t.mid(16 * d, 4)));
            QCOMPARE(w[size_t(d)].EndZeit, HexZuZahl(t.mid(16 * d + 12, 4)));
        }
    }

    // The layout is global, so both settings are tried here and true is restored at the end.
    for (bool ab352 : {true, false}) {
        GaerProgLayoutSetzen(ab352);
        const TQorGaerProg g = HexZuGaerProg(t);
        QVERIFY(g.Sch.Feu.isEmpty() && g.GU.Feu.isEmpty() && g.GU.Zeit.isEmpty());
        // Only the ab352 layout with exactly 56 characters reads AB.Zeit from field 11 and
        // Backofenvorlauf from field 14. Otherwise AB.Zeit is "0", field 11 is AB.Temp and field
        // 13 is Backofenvorlauf.
        const bool mitAbZeit = ab352 && t.size() == 56;
        // Fields are numbered from 1 with 4 characters each. Past the end mid gives a short or
        // empty slice, which the decoders must still take.
        const auto feld = [&t](int nr) { return t.mid(4 * (nr - 1), 4); };
        QCOMPARE(g.Nr, HexZuZahl(feld(1)));
        QCOMPARE(g.GA.Feu, HexZuFeuchte(feld(10)));
        if (mitAbZeit) {
            QCOMPARE(g.AB.Zeit, HexZuZahl(feld(11)));
            QCOMPARE(g.Backofenvorlauf, HexZuZahl(feld(14)));
        } else {
            QCOMPARE(g.AB.Zeit, QStringLiteral("0"));
            QCOMPARE(g.AB.Temp, HexZuTemp(feld(11)));
            QCOMPARE(g.Backofenvorlauf, HexZuZahl(feld(13)));
        }
        // Pointers let one loop check members of different sub-records.
        for (const QString *f : {&g.Nr, &g.Sch.Zeit, &g.GV.Zeit, &g.GA.Zeit, &g.Backofenvorlauf})
            QVERIFY(istZahltext(*f));
        for (const QString *f : {&g.Sch.Temp, &g.GU.Temp, &g.GV.Temp, &g.GV.Feu, &g.GA.Temp, &g.GA.Feu,
                                 &g.AB.Temp, &g.AB.Feu})
            QVERIFY(*f == QLatin1String("FFFF") || istZahltext(*f));
        // Whatever was decoded encodes to a text of the layout's length or to nothing.
        const QString neu = GaerProgZuHex(g);
        QVERIFY(neu.isEmpty() || (neu.size() == P().GaerProgLaenge && nurHex(neu)));
    }
    // Restores the layout so later calls start from the same setting.
    GaerProgLayoutSetzen(true);
}

void TestCodecsRobust::textHelfer(const QString &t)
{
    // ZeitNormieren: no blanks left; a 5-character result is a time of day or "24:00".
    static const QRegularExpression uhrzeit(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    const QString z = ZeitNormieren(t);
    QVERIFY(!z.contains(QLatin1Char(' ')));
    // Hours 00 to 23 and minutes 00 to 59. "24:00" is the only other five-character form allowed.
    if (z.size() == 5)
        QVERIFY2(z == QLatin1String("24:00") || uhrzeit.match(z).hasMatch(), qPrintable(z));
    QString ohneBlanks = t;
    ohneBlanks.remove(QLatin1Char(' '));
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{1,4}$"));
    // One to four digits, ignoring blanks, must give either nothing or a five-character time.
    if (ziffern.match(ohneBlanks).hasMatch())
        QVERIFY(z.isEmpty() || z.size() == 5);

    // DauerNormieren: empty, or a duration of at most 65535 minutes written as MinutenZuZeit
    // writes it, which it keeps.
    const QString d = DauerNormieren(t);
    if (!d.isEmpty()) {
        const qint32 dm = ZeitZuMinuten(d);
        QVERIFY2(dm >= 0 && dm <= 65535, qPrintable(d));
        // The duration must already be in the form MinutenZuZeit writes with its flag set, and
        // normalizing it again must change nothing.
        QCOMPARE(MinutenZuZeit(dm, true), d);
        QCOMPARE(DauerNormieren(d), d);
    }

    // ZeitZuMinuten takes anything; a text of the form hh:mm it reads exactly.
    const qint32 m = ZeitZuMinuten(t);
    static const QRegularExpression hhmm(QStringLiteral("^([0-9]{1,4}):([0-9]{2})$"));
    const auto treffer = hhmm.match(t);
    // One to four hour digits are allowed, so "130:05" must read as 7805.
    if (treffer.hasMatch())
        QCOMPARE(m, treffer.captured(1).toInt() * 60 + treffer.captured(2).toInt());

    // TeilString: part, separator and rest put together give the text again.
    for (QChar trenner : {QChar(u'.'), QChar(u' '), QChar(0), t.isEmpty() ? QChar(u':') : t.at(t.size() / 2)}) {
        QString rest = t;
        // teil starts as "x", so a call that leaves it untouched fails the isEmpty check.
        QString teil = QStringLiteral("x");
        TeilString(trenner, rest, teil);
        // The split is at the first separator. The middle character of t is always present, so
        // this branch runs for every non-empty text.
        if (t.contains(trenner)) {
            QVERIFY(!teil.contains(trenner));
            QCOMPARE(teil + trenner + rest, t);
        } else {
            QVERIFY(teil.isEmpty());
            QCOMPARE(rest, t);
        }
    }
}

void TestCodecsRobust::festeEingaben()
{
    for (const QString &t : feste()) {
        feldDecoder(t);
        recordDecoder(t);
        textHelfer(t);
        // Only the length is reported, since the input itself may be unprintable.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("input of length %1").arg(t.size())));
    }
}

void TestCodecsRobust::zufallsTexte()
{
    // The fixed seed makes a failing round reproducible from the round number in the message.
    Zufall z(Saat);
    for (int i = 0; i < Runden; ++i) {
        const QString t = z.text();
        feldDecoder(t);
        recordDecoder(t);
        textHelfer(t);
        // Slices of the size of one field, as the decoders see them.
        const QString f = t.left(4);
        feldDecoder(f);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1, length %2").arg(i).arg(t.size())));
    }
}

// Records made of arbitrary texts: every encoder gives its exact length or nothing, and what it
// gives decodes and encodes again to the same text.
void TestCodecsRobust::zufallsRecords()
{
    Zufall z(Saat + 1);
    const auto element = [&z] { return TQorProgElement{z.zahlText(), z.zahlText(), z.zahlText()}; };
    for (int i = 0; i < Runden; ++i) {
        // Alternates the layout each round, so both layouts meet the same kind of random records.
        GaerProgLayoutSetzen(i % 2 == 0);
        // Random texts in every field: the encoder must refuse with an empty result or give
        // exact-length hex, and re-encoding what was decoded must repeat it.
        TQorGaerProg g{z.zahlText(), element(), element(), element(), element(), element(), z.zahlText()};
        const QString hg = GaerProgZuHex(g);
        QVERIFY(hg.isEmpty() || (hg.size() == P().GaerProgLaenge && nurHex(hg)));
        if (!hg.isEmpty())
            QCOMPARE(GaerProgZuHex(HexZuGaerProg(hg)), hg);

        TQorNivorell n;
        n.Nr = z.zahlText();
        for (auto &s : n.Schritte)
            s = element();
        const QString hn = NivorellZuHex(n);
        QVERIFY(hn.isEmpty() || (hn.size() == 100 && nurHex(hn)));
        if (!hn.isEmpty())
            QCOMPARE(NivorellZuHex(HexZuNivorell(hn)), hn);

        TQorWochPrg w;
        for (auto &d : w)
            d = {z.zahlText(), z.zahlText(), z.zahlText(), z.zahlText()};
        const QString hw = WochPrgZuHex(w);
        QVERIFY(hw.isEmpty() || (hw.size() == 112 && nurHex(hw)));
        if (!hw.isEmpty())
            QCOMPARE(WochPrgZuHex(HexZuWochPrg(hw)), hw);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1").arg(i)));
    }
}

void TestCodecsRobust::zufallsZahlen()
{
    Zufall z(Saat + 2);
    // An optional "--" for negatives, at least two hour digits and two minute digits.
    static const QRegularExpression zeitForm(QStringLiteral("^(--)?([0-9]{2,}):([0-9]{2})$"));
    static const QList<qint32> reihe = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 200000};
    QList<qint32> zahlen = {0, 1, -1, 59, 60, 65535, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    // Adds two values per round: a full 32-bit value and one from -100000 to 99999.
    for (int i = 0; i < Runden; ++i)
        zahlen << z.ganz() << (z.bis(200000) - 100000);

    for (qint32 m : zahlen) {
        for (bool null : {false, true}) {
            const QString t = MinutenZuZeit(m, null);
            // Zero without the flag gives empty text; with the flag it is written as a time.
            if (m == 0 && !null) {
                QVERIFY(t.isEmpty());
                continue;
            }
            const auto treffer = zeitForm.match(t);
            QVERIFY2(treffer.hasMatch(), qPrintable(t));
            QCOMPARE(treffer.captured(1).isEmpty(), m >= 0);
            // The value is widened before negating, so the 32-bit minimum does not overflow.
            const qint64 betrag = m < 0 ? -qint64(m) : qint64(m);
            QCOMPARE(treffer.captured(2).toLongLong() * 60 + treffer.captured(3).toLongLong(), betrag);
            // "--" makes the hours no number, so only the minutes are read back.
            if (m >= 0)
                QCOMPARE(ZeitZuMinuten(t), m);
            // -61 is written "--01:01" and must read back as only 1.
            if (m < 0)
                QCOMPARE(qint64(ZeitZuMinuten(t)), betrag % 60);
        }

        const QString tag = WochentagName(m);
        // Days 0 to 7 get a real name. Any other value must be echoed in the form "-m-?".
        if (m >= 0 && m <= 7)
            QVERIFY(!tag.startsWith(QLatin1Char('-')));
        else
            QCOMPARE(tag, QStringLiteral("-%1-?").arg(m));

        QVERIFY(!BetriebsartName(m).isEmpty());
        QVERIFY(!PhasenName(m).isEmpty());
        QVERIFY(!StoerungText(m).isEmpty());
        if (m < 0 || m > 99)
            QCOMPARE(StoerungText(m), QString::fromUtf8("Unbekannte Störung"));
        if (m < 0 || m > 8)
            QCOMPARE(BetriebsartName(m), QStringLiteral("Error"));
        if (m < 0 || m > 7)
            QCOMPARE(PhasenName(m), QStringLiteral("Error"));
    }

    // AchsenSchritt: always one of the series, and never larger for a larger scale.
    QList<double> skalen;
    for (int i = 0; i < Runden; ++i)
        skalen << z.massstab();
    for (double s : skalen)
        QVERIFY(reihe.contains(AchsenSchritt(s)));
    // NaN would break the sort order, so it is dropped after the membership check.
    skalen.removeIf([](double s) { return std::isnan(s); });
    std::sort(skalen.begin(), skalen.end());
    // After an ascending sort, each step must be no larger than the one before.
    for (qsizetype i = 1; i < skalen.size(); ++i)
        QVERIFY(AchsenSchritt(skalen[i]) <= AchsenSchritt(skalen[i - 1]));
}

QTEST_GUILESS_MAIN(TestCodecsRobust)
#include "tst_codecs_robust.moc"
